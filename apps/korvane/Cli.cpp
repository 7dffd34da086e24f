#include "Cli.hpp"
#include "Output.hpp"
#include "Project.hpp"

#include "Arrangement.hpp"
#include "service/SelectService.hpp"

#include "korvane/korvane.hpp"
#include "korvane/render/render.hpp"

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <locale>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>
#include <vector>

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
    CheckCatalogueFile(path, " (make it with 'korvane catalogue create " + path + "')");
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

sQuantity QuantityOption::Request() const {
    return sQuantity{ParseNumber(text, "--" + name), unit, text};
}

std::optional<sQuantity> QuantityOption::Optional() const {
    if (!Given()) return std::nullopt;
    return Request();
}

double QuantityOption::Value() const {
    return Quantities::Working(Request(), quantity, name);
}

std::shared_ptr<QuantityOption> AddQuantity(CLI::App& cmd, const std::string& name, Quantity quantity,
                                            const std::string& description, bool required) {
    auto q = std::make_shared<QuantityOption>();
    q->quantity = quantity;
    q->name = name;
    const auto units = Quantities::UnitNames(quantity);
    q->unit = units.empty() ? std::string() : units.front();
    q->option = cmd.add_option("--" + name, q->text, description);
    if (required) q->option->required();
    // One unit alone is still named, as the web's parameters name it.
    if (!units.empty()) {
        std::string list;
        for (const auto& u : units) list += (list.empty() ? "" : ", ") + u;
        RecordUnitOption(
            cmd.add_option("--" + name + "-unit", q->unit, "unit of --" + name + ": " + list)->capture_default_str(),
            quantity);
    }
    return q;
}

const sParameter& Described(const std::string& request, const std::string& name) {
    const sParameter* p = RequestParameters::Find(RequestParameters::Of(request), name);
    if (p == nullptr) throw std::logic_error(request + " describes no parameter " + name);
    return *p;
}

CLI::Option* AddFlag(CLI::App& cmd, const std::string& request, const std::string& name, bool& target) {
    const sParameter& p = Described(request, name);
    return cmd.add_flag("--" + p.name, target, p.help);
}

std::shared_ptr<QuantityOption> AddQuantity(CLI::App& cmd, const std::string& request, const std::string& name) {
    const sParameter& p = Described(request, name);
    return AddQuantity(cmd, p.name, p.unit.value(), p.help, p.bRequired);
}

void DutyOptions::Add(CLI::App& cmd, const std::string& request) {
    flow = AddQuantity(cmd, request, "flow");
    head = AddQuantity(cmd, request, "head");
    viscosity = AddQuantity(cmd, request, "viscosity");
    if (RequestParameters::Find(RequestParameters::Of(request), "density") != nullptr)
        density = AddQuantity(cmd, request, "density");
}

sDutyRequest DutyOptions::Request() const {
    sDutyRequest r;
    r.flow = flow->Request();
    r.head = head->Request();
    r.viscosity = viscosity->Optional();
    if (density) r.density = density->Optional();
    return r;
}

sPump FindPump(Context& ctx, const std::string& name) {
    ctx.OpenCatalogue();
    return SelectService::FindPump(name);
}

void AddJson(CLI::App& cmd, bool& json) {
    cmd.add_flag("--json", json, "print the result as JSON");
}

void AddCsv(CLI::App& cmd, bool& csv) {
    cmd.add_flag("--csv", csv, "print the table as CSV with a header row, for spreadsheets");
}

void CheckOneFormat(bool json, bool csv) {
    if (json && csv) throw UsageError("--json and --csv: choose one of the two");
}

void PrintJson(const Json& document) {
    std::cout << JsonDocument::Text(document);
}

void OnRun(CLI::App& cmd, Context& ctx, std::function<void()> run) {
    cmd.callback([&ctx, run = std::move(run)] { ctx.action = run; });
}

namespace {

// Edits between two words (insert, delete, replace, swap two neighbours), for suggestions.
std::size_t Distance(const std::string& a, const std::string& b) {
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

}  // namespace

// "; did you mean '--flow'?" when one of `known` is a slip away from `word` (or the only one it begins),
// else nothing.
std::string Suggestion(const std::string& word, const std::vector<std::string>& known) {
    // No name is this long: a pasted text is no slip, and the edit count would cost its length squared.
    if (word.size() > 64) return {};
    std::string best;
    std::size_t bestDistance = std::max<std::size_t>(1, std::min<std::size_t>(2, word.size() / 3));
    for (const auto& k : known) {
        const std::size_t d = Distance(word, k);
        if (d <= bestDistance && (best.empty() || d < bestDistance)) {
            best = k;
            bestDistance = d;
        }
    }
    if (best.empty() && word.find_first_not_of('-') != std::string::npos &&
        word.size() - word.find_first_not_of('-') >= 3) {
        std::vector<std::string> starting;
        for (const auto& k : known)
            if (k.starts_with(word)) starting.push_back(k);
        if (starting.size() == 1) best = starting.front();
    }
    return best.empty() ? std::string() : "; did you mean '" + best + "'?";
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

void ApplyColour(const std::string& when) {
    if (when == "auto") return SetColourWhen(ColourWhen::Auto);
    if (when == "always") return SetColourWhen(ColourWhen::Always);
    if (when == "never") return SetColourWhen(ColourWhen::Never);
    throw UsageError("--color: expected auto, always or never, not " + Quoted(when));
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

// The innermost command given.
const CLI::App& Innermost(const CLI::App& app) {
    const CLI::App* at = &app;
    while (!at->get_subcommands().empty()) at = at->get_subcommands().front();
    return *at;
}

// The long options a command takes, its own and the global ones.
std::vector<std::string> KnownOptions(const CLI::App& app) {
    std::vector<std::string> out;
    for (const CLI::App* at : {&Innermost(app), &app})
        for (const CLI::Option* o : at->get_options())
            for (const auto& name : o->get_lnames()) out.push_back("--" + name);
    return out;
}

// The first word nobody took that looks like an option, if any.
std::optional<std::string> UnknownOption(const CLI::App& app) {
    for (const auto& word : app.remaining(true))
        if (word.size() > 1 && word.starts_with("-")) return word.substr(0, word.find('='));
    return std::nullopt;
}

// The first word nobody took, named for what it looks like: a command, an option or a stray value.
std::string Unexpected(const CLI::App& app) {
    const std::vector<std::string> extras = app.remaining(true);
    if (extras.empty()) return "unexpected arguments";
    const std::string& word = extras.front();
    if (word.size() > 1 && word.starts_with("-")) {
        const std::string option = word.substr(0, word.find('='));
        return "unknown option " + Quoted(option) + Suggestion(option, KnownOptions(app));
    }
    // A word where the innermost command expects one of its own commands names no command.
    const CLI::App& at = Innermost(app);
    const auto commands = at.get_subcommands([](const CLI::App* c) { return !c->get_group().empty(); });
    if (!commands.empty() && at.get_options([](const CLI::Option* o) { return o->get_positional(); }).empty()) {
        std::vector<std::string> names;
        for (const CLI::App* c : commands) names.push_back(c->get_name());
        return "unknown command " + Quoted(word) + Suggestion(word, names);
    }
    return "unexpected argument " + Quoted(word);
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

// The value name help shows after an option (--flow FLOW): the option's name in capitals, unless the
// value is a file, a count, a unit or has a form of its own.
std::string ValueName(const std::string& option) {
    static const std::map<std::string, std::string> kNames = {
        {"catalogue", "FILE"},
        {"batch", "FILE"},
        {"units", "FILE"},
        {"logo", "FILE"},
        {"output", "FILE"},
        {"profile-file", "FILE"},
        {"limit", "N"},
        {"parallel", "N"},
        {"series", "N"},
        {"threads", "N"},
        {"item", "N"},
        {"qty", "N"},
        {"max-size", "MIB"},
        {"color", "WHEN"},
        {"bind", "ADDRESS"},
        {"power-unit", "UNIT"},
        {"profile", "FRACTION:HOURS"},
        {"shafts", "MOTOR,PUMP"},
        {"baseplate", "L1,L2"},
        {"recommended", "RATING"},
        {"derating", "FACTOR"},
    };
    if (const auto it = kNames.find(option); it != kNames.end()) return it->second;
    if (option.ends_with("-unit")) return "UNIT";
    std::string name = option;
    for (char& c : name) c = c == '-' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// Names the values of every option of `cmd` and its commands; a positional argument is its own name.
void NameValues(CLI::App& cmd) {
    // Only values still named as CLI11 names any text; a command may name its own.
    const auto unnamed = [](const CLI::Option* o) {
        return o->get_items_expected_max() != 0 && o->get_type_name() == "TEXT";
    };
    for (CLI::Option* o : cmd.get_options(unnamed)) {
        if (o->get_positional())
            o->type_name("");
        else if (!o->get_lnames().empty())
            o->type_name(ValueName(o->get_lnames().front()));
    }
    for (CLI::App* sub : cmd.get_subcommands([](const CLI::App*) { return true; })) NameValues(*sub);
}

// Commands that never open a catalogue; their help leaves --catalogue out.
const std::set<std::string> kWithoutCatalogue = {"korvane convert", "korvane viscosity", "korvane labtest",
                                                 "korvane catalogue create"};

// Every command's help ends with the global options that apply to it, which CLI11 shows only at the top.
void ShowGlobalOptions(CLI::App& cmd, const std::string& path, const CLI::App& app) {
    for (CLI::App* sub : cmd.get_subcommands([](const CLI::App*) { return true; })) {
        const std::string subPath = path + " " + sub->get_name();
        std::string text = "Global options (before or after the command):\n";
        for (const char* name : {"--catalogue", "--locale", "--color"}) {
            if (std::string(name) == "--catalogue" && kWithoutCatalogue.contains(subPath)) continue;
            const CLI::Option* o = app.get_option(name);
            // Lined up with the options above.
            std::string label = "  " + std::string(name) + " " + o->get_type_name();
            label.resize(std::max(label.size() + 1, app.get_formatter()->get_column_width()), ' ');
            text += label + o->get_description() + "\n";
        }
        sub->footer(text);
        ShowGlobalOptions(*sub, subPath, app);
    }
}

// How a parameter of a request is written on the command line: the option of that name in the command
// given, else its positional argument (NAME, UNIT).
std::string ParameterName(const CLI::App& app, const std::string& parameter) {
    const CLI::App* at = &app;
    while (!at->get_subcommands().empty()) at = at->get_subcommands().front();
    if (at->get_option_no_throw("--" + parameter) == nullptr) {
        std::string upper = parameter;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (at->get_option_no_throw(upper) != nullptr) return upper;
    }
    return "--" + parameter;
}

// Whether the user asked for JSON: then errors are JSON on stderr too, also those of parsing itself.
bool WantsJson(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") break;
        if (arg == "--json") return true;
    }
    return false;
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
    app.add_option("--color", ctx.colour,
                   "colour red candidates in tables: auto (on a terminal, unless NO_COLOR is set), always or never");
    app.set_version_flag("--version", std::string("korvane ") + korvane::Version, "print the version and exit");
    app.footer("Run 'korvane COMMAND --help' for the options of a command.");

    AddCatalogueCommands(app, ctx);
    AddImportCommand(app, ctx);
    AddPumpCommands(app, ctx);
    AddSelectCommands(app, ctx);
    AddChartCommands(app, ctx);
    AddEquipmentCommands(app, ctx);
    AddEnergyCommand(app, ctx);
    AddCalculatorCommands(app, ctx);
    AddProjectCommands(app, ctx);
    AddDataSheetCommand(app, ctx);
    AddServeCommand(app, ctx);
    AddValuesCommand(app, ctx);
    NameValues(app);
    ShowGlobalOptions(app, "korvane", app);

    const bool json = WantsJson(argc, argv);
    // One line on stderr either way: "korvane: message", or the error document on one line.
    // Whatever bytes a message quotes, it stays one line and sends nothing raw to the terminal; text that
    // is not UTF-8 cannot go into JSON as it stands.
    const auto fail = [json](const Json& document, int code) {
        if (json)
            std::cerr << document.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
        else
            std::cerr << "korvane: " << EscapeControls(document["error"]["message"].get<std::string>()) << '\n';
        return code;
    };
    const auto usage = [&](const std::string& message) {
        return fail(JsonDocument::Error("usage", message + " (see '" + CommandPath(app) + " --help')"), kExitUsage);
    };

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ExtrasError&) {
        return usage(Unexpected(app));
    } catch (const CLI::ParseError& e) {
        // A mistyped option is the fault, not the required option it was meant to be.
        if (const auto option = UnknownOption(app))
            return usage("unknown option " + Quoted(*option) + Suggestion(*option, KnownOptions(app)));
        if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) != nullptr) return usage(Mismatch(e.what()));
        return usage(e.what());
    } catch (const std::exception& e) {
        return fail(JsonDocument::Error(e), kExitInternal);
    }

    try {
        if (!ctx.action) return usage("a command is required");
        ApplyLocale(ctx.locale);
        ApplyColour(ctx.colour);
        // Pictures (a project's logo) are PNG files read by the drawing surfaces.
        Picture::SetLoader(CairoBitmap::LoadPicture);
        ctx.action();
        CloseOutput();
        return 0;
    } catch (const UsageError& e) {
        return usage(e.what());
    } catch (const UserError& e) {
        return fail(JsonDocument::Error("input", e.what()), kExitFailure);
    } catch (const DatabaseError& e) {
        // Locked, read-only, unreadable, damaged or no database: said plainly.
        Json document = JsonDocument::Error(e);
        document["error"]["message"] = CatalogueProblem(e);
        return fail(document, kExitFailure);
    } catch (const std::filesystem::filesystem_error& e) {
        // A name the system refuses (a part over 255 bytes, a loop of links) is the user's to mend.
        return fail(
            JsonDocument::Error("file", e.path1().empty() ? e.code().message()
                                                          : Quoted(e.path1().string()) + ": " + e.code().message()),
            kExitFailure);
    } catch (const std::exception& e) {
        // The library's failures (missing file, bad import line, unknown record, catalogue error)
        // describe what the user gave it; anything else is the tool's own fault.
        const Json document = JsonDocument::Error(e, [&app](const std::string& p) { return ParameterName(app, p); });
        return fail(document, document["error"]["kind"] == "internal" ? kExitInternal : kExitFailure);
    } catch (...) {
        return fail(JsonDocument::Error("internal", "an unknown failure"), kExitInternal);
    }
}

}  // namespace korvane::cli
