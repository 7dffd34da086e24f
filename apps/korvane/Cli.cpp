#include "Cli.hpp"

#include "korvane/korvane.hpp"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <locale>

namespace korvane::cli {

namespace fs = std::filesystem;

std::string Context::OpenCatalogue() {
    std::string path = catalogue;
    if (path.empty())
        if (const char* env = std::getenv("KORVANE_CATALOGUE"); env != nullptr) path = env;
    // setting.cfg is only read when it is there: a command-line run must not leave a fresh one behind.
    if (path.empty() && fs::is_regular_file("setting.cfg")) {
        Settings::LoadSettings();
        path = Settings::DataBaseName;
    }
    if (path.empty())
        throw UserError(
            "no catalogue chosen: pass --catalogue FILE, set KORVANE_CATALOGUE, or run 'korvane use FILE' "
            "(make a new one with 'korvane catalogue create FILE')");
    if (fs::is_directory(path)) throw UserError("catalogue '" + path + "' is a folder, not a catalogue file");
    if (!fs::is_regular_file(path))
        throw UserError("catalogue '" + path + "' not found (make it with 'korvane catalogue create " + path + "')");
    SqlQuery::dataBaseName = path;
    // Any other file would fail later with the engine's words ("file is not a database", "no such table").
    bool catalogueFile = false;
    try {
        catalogueFile =
            SqlQuery::ExecuteInt("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'Pumps'") > 0;
    } catch (const DatabaseError& e) {
        // Locked, unreadable, damaged or no database at all: each said as it is.
        throw UserError(CatalogueProblem(e));
    }
    if (!catalogueFile)
        throw UserError("'" + path + "' is not a catalogue file: it is a database without a Pumps table");
    return path;
}

double QuantityOption::Value() const {
    CheckUnit(quantity, unit, "--" + name + "-unit");
    const double value = ToWorking(ParseNumber(text, "--" + name), unit);
    if (!std::isfinite(value)) throw UserError("--" + name + ": '" + text + "' " + unit + " is too large");
    return value;
}

std::shared_ptr<QuantityOption> AddQuantity(CLI::App& cmd, const std::string& name, Quantity quantity,
                                            const std::string& description, bool required) {
    auto q = std::make_shared<QuantityOption>();
    q->quantity = quantity;
    q->name = name;
    const auto units = UnitNames(quantity);
    q->unit = units.empty() ? std::string() : units.front();
    q->option = cmd.add_option("--" + name, q->text, description);
    if (required) q->option->required();
    if (units.size() > 1) {
        std::string list;
        for (const auto& u : units) list += (list.empty() ? "" : ", ") + u;
        cmd.add_option("--" + name + "-unit", q->unit, "unit of --" + name + ": " + list)->capture_default_str();
    }
    return q;
}

void DutyOptions::Add(CLI::App& cmd, bool withDensity) {
    flow = AddQuantity(cmd, "flow", Quantity::Flow, "duty flow", true);
    head = AddQuantity(cmd, "head", Quantity::Head, "duty head", true);
    viscosityOption =
        cmd.add_option("--viscosity", viscosityText, "kinematic viscosity of the liquid, cSt (default 1, water)");
    if (withDensity)
        density = AddQuantity(cmd, "density", Quantity::Density, "liquid density, kg/m3 (default 1000)", false);
}

float DutyOptions::Q() const {
    const auto q = static_cast<float>(flow->Value());
    if (!(q > 0)) throw UserError("--flow: the duty flow must be above 0");
    return q;
}

float DutyOptions::H() const {
    const auto h = static_cast<float>(head->Value());
    if (!(h > 0)) throw UserError("--head: the duty head must be above 0");
    return h;
}

float DutyOptions::Viscosity() const {
    if (viscosityOption->count() == 0) return 1.0f;
    const auto v = static_cast<float>(ParseNumber(viscosityText, "--viscosity"));
    if (!(v > 0)) throw UserError("--viscosity: the viscosity must be above 0 cSt");
    return v;
}

float DutyOptions::Density() const {
    if (!density || !density->Given()) return 1000.0f;
    const auto d = static_cast<float>(density->Value());
    if (!(d > 0)) throw UserError("--density: the density must be above 0");
    return d;
}

sPumpSelector DutyOptions::Selector() const {
    sPumpSelector s;
    s.Q = Q();
    s.H = H();
    s.viscosity = Viscosity();
    s.bViscosity = s.viscosity != 1.0f;
    s.ImpellerType = "All";
    return s;
}

sPump FindPump(Context& ctx, const std::string& name) {
    ctx.OpenCatalogue();
    // A damaged row is named as such, not taken for a missing pump.
    std::optional<sPump> pump = Pumps::ReadDetails(name);
    if (!pump) throw UserError("unknown pump '" + name + "' (see 'korvane pumps list')");
    return std::move(*pump);
}

void AddJson(CLI::App& cmd, bool& json) {
    cmd.add_flag("--json", json, "print the result as JSON");
}

void OnRun(CLI::App& cmd, Context& ctx, std::function<void()> run) {
    cmd.callback([&ctx, run = std::move(run)] { ctx.action = run; });
}

namespace {

// The user's number format for everything the tool reads and prints; C functions keep the classic
// form, which the catalogue's internal text relies on.
void ApplyLocale(const std::string& name) {
    std::locale loc = std::locale::classic();
    try {
        loc = std::locale(name.empty() ? "" : name.c_str());
    } catch (const std::runtime_error&) {
        if (!name.empty())
            throw UserError("--locale: the locale '" + name +
                            "' is not installed here (see 'locale -a'; C always works)");
    }
    std::locale::global(loc);
    std::setlocale(LC_ALL, "C");
    std::cout.imbue(loc);
}

// "korvane pumps import": the command words given so far, for pointing at the right help.
std::string CommandPath(const CLI::App& app) {
    std::string path = app.get_name();
    const CLI::App* at = &app;
    while (true) {
        const auto subs = at->get_subcommands();
        if (subs.empty()) break;
        at = subs.front();
        path += " " + at->get_name();
    }
    return path;
}

// The first word nobody took, named for what it looks like: a command, an option or a stray value.
std::string Unexpected(const CLI::App& app) {
    const std::vector<std::string> extras = app.remaining(true);
    if (extras.empty()) return "unexpected arguments";
    const std::string& word = extras.front();
    if (word.starts_with("-")) return "unknown option '" + word.substr(0, word.find('=')) + "'";
    // The innermost command given; a word where it expects one of its own commands names no command.
    const CLI::App* at = &app;
    while (!at->get_subcommands().empty()) at = at->get_subcommands().front();
    const bool takesCommands = !at->get_subcommands([](const CLI::App*) { return true; }).empty();
    if (takesCommands && at->get_options([](const CLI::Option* o) { return o->get_positional(); }).empty())
        return "unknown command '" + word + "'";
    return "unexpected argument '" + word + "'";
}

// "--flow: 1 required TEXT missing" and "--flow: At Most 1 required but received 2" in plain words.
std::string Mismatch(const std::string& what) {
    const auto colon = what.find(':');
    if (colon == std::string::npos || !what.starts_with("-")) return what;
    const std::string option = what.substr(0, colon);
    if (what.find("missing") != std::string::npos) return option + ": a value is missing";
    if (what.find("At Most") != std::string::npos) return option + ": given more than once";
    return what;
}

}  // namespace

namespace {

// One line on standard error, whatever bytes the message quotes.
void Say(const std::string& message) {
    std::cerr << "korvane: " << EscapeControls(message) << '\n';
}

}  // namespace

int Run(int argc, char** argv) {
    CLI::App app{"korvane - centrifugal pump selection, curve sheets and motor sizing", "korvane"};
    // Commands are checked after parsing, so that an unknown command word is named in the error.
    app.require_subcommand(0, 1);
    app.fallthrough();
    Context ctx;
    app.add_option("--catalogue", ctx.catalogue,
                   "catalogue file (else $KORVANE_CATALOGUE, else the one recorded in ./setting.cfg)");
    app.add_option("--locale", ctx.locale, "number format of typed and printed numbers, e.g. C or de_DE.UTF-8");
    app.footer("Run 'korvane COMMAND --help' for the options of a command.");
    // Every value is read as text and checked by the command; "TEXT" would say nothing.
    app.get_formatter()->label("TEXT", "VALUE");

    AddCatalogueCommands(app, ctx);
    AddImportCommand(app, ctx);
    AddPumpCommands(app, ctx);
    AddSelectCommands(app, ctx);
    AddChartCommands(app, ctx);
    AddEquipmentCommands(app, ctx);
    AddCalculatorCommands(app, ctx);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ExtrasError&) {
        Say(Unexpected(app) + " (see '" + CommandPath(app) + " --help')");
        return 1;
    } catch (const CLI::ArgumentMismatch& e) {
        Say(Mismatch(e.what()) + " (see '" + CommandPath(app) + " --help')");
        return 1;
    } catch (const CLI::ParseError& e) {
        Say(e.what() + (" (see '" + CommandPath(app) + " --help')"));
        return 1;
    } catch (const std::exception& e) {
        Say(std::string("internal error: ") + e.what());
        return 2;
    }

    try {
        if (!ctx.action) throw UserError("a command is required (see '" + CommandPath(app) + " --help')");
        ApplyLocale(ctx.locale);
        ctx.action();
        std::cout.flush();
        return 0;
    } catch (const UserError& e) {
        Say(e.what());
    } catch (const DatabaseError& e) {
        Say(CatalogueProblem(e));
    } catch (const korvane::Error& e) {
        // The library's failures (missing file, bad import line, unknown record, catalogue error)
        // describe what the user gave it.
        Say(e.what());
    } catch (const std::filesystem::filesystem_error& e) {
        // A name the system refuses (a part over 255 bytes, a loop of links) is the user's to mend.
        Say(e.path1().empty() ? e.code().message() : Quoted(e.path1().string()) + ": " + e.code().message());
    } catch (const std::exception& e) {
        Say(std::string("internal error: ") + e.what());
        return 2;
    }
    return 1;
}

}  // namespace korvane::cli
