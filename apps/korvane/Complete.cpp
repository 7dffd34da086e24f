// The values the bash completion offers for an option or argument: unit names, pump types, speeds and
// pump names of the catalogue in use, and the words an option takes.

#include "Cli.hpp"

#include "service/CatalogueService.hpp"
#include "service/RequestParameters.hpp"
#include "service/SelectService.hpp"

#include <cctype>
#include <iostream>
#include <map>
#include <set>

namespace korvane::cli {

namespace {

std::map<const CLI::Option*, Quantity>& UnitOptionQuantities() {
    static std::map<const CLI::Option*, Quantity> options;
    return options;
}

// The quantity of a unit option: the one AddQuantity made, else one of the same name elsewhere.
std::optional<Quantity> UnitQuantity(const CLI::Option& option) {
    const auto& all = UnitOptionQuantities();
    if (const auto it = all.find(&option); it != all.end()) return it->second;
    for (const auto& [o, quantity] : all)
        if (o->get_name() == option.get_name()) return quantity;
    return std::nullopt;
}

// The catalogue's pumps; none when no catalogue can be opened, since completion must never complain.
std::vector<sPump> CataloguePumps(Context& ctx) {
    try {
        ctx.OpenCatalogue();
        return CatalogueService::ListPumps({});
    } catch (const std::exception&) {
        return {};
    }
}

std::vector<std::string> Speeds(Context& ctx) {
    std::set<std::int32_t> speeds;
    for (const auto& p : CataloguePumps(ctx)) speeds.insert(p.speed);
    if (speeds.empty())
        for (const auto s : Speeds::GetSpeeds()) speeds.insert(s);
    std::vector<std::string> out;
    for (const auto s : speeds) out.push_back(std::to_string(s));
    return out;
}

std::vector<std::string> PumpNames(Context& ctx) {
    std::vector<std::string> out;
    for (const auto& p : CataloguePumps(ctx)) out.push_back(p.GetPumpName());
    return out;
}

// The request parameter an option or argument of the command `path` stands for, if any.
const sParameter* DescribedParameter(const std::string& path, const std::string& name) {
    for (const auto& request : RequestParameters::All()) {
        if (request.command.empty() || path != "korvane " + request.command) continue;
        for (const auto& p : request.parameters) {
            std::string argument = p.name;
            for (char& c : argument) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (name == "--" + p.name || (p.bPositional && name == argument)) return &p;
        }
    }
    return nullptr;
}

std::vector<std::string> ValuesOf(Context& ctx, const sParameter& p) {
    switch (p.catalogueValues) {
        case ParameterValues::PumpTypes:
            return SelectService::PumpTypes();
        case ParameterValues::Speeds:
            return Speeds(ctx);
        case ParameterValues::PumpNames:
            return PumpNames(ctx);
        case ParameterValues::Free:
            break;
    }
    return p.values;
}

// What `option` of the command `path` ("korvane select") takes; nothing when its value is free.
std::vector<std::string> ValuesOf(Context& ctx, const std::string& path, const CLI::Option& option) {
    const std::string name = option.get_positional() ? option.get_name() : "--" + option.get_lnames().front();
    if (const sParameter* p = DescribedParameter(path, name)) return ValuesOf(ctx, *p);
    if (name.ends_with("-unit"))
        if (const auto quantity = UnitQuantity(option)) return Quantities::UnitNames(*quantity);
    // The --type of import is an area class or a driver type, not a pump type.
    if ((name == "--type" && path != "korvane import") || name == "--types" || name == "TYPE")
        return SelectService::PumpTypes();
    if (name == "--speed" || name == "--speeds") return Speeds(ctx);
    if (name == "NAME" || name == "--pump") return PumpNames(ctx);
    if (name == "TABLE") return ImportTableNames();
    if (name == "--color") return {"auto", "always", "never"};
    if (name == "--impeller") return {"largest", "trimmed"};
    return {};
}

// `korvane [--catalogue FILE] __values COMMAND... OPTION`: the values of OPTION (--flow-unit) or of a
// positional argument (NAME) of the command, one a line.
void PrintValues(CLI::App& app, Context& ctx, const std::vector<std::string>& words) {
    if (words.empty()) return;
    CLI::App* at = &app;
    std::string path = "korvane";
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        CLI::App* sub = nullptr;
        try {
            sub = at->get_subcommand(words[i]);
        } catch (const CLI::Error&) {
            return;
        }
        at = sub;
        path += " " + words[i];
    }
    const CLI::Option* option = at->get_option_no_throw(words.back());
    if (option == nullptr) option = app.get_option_no_throw(words.back());
    if (option == nullptr || (!option->get_positional() && option->get_lnames().empty())) return;
    for (const auto& v : ValuesOf(ctx, path, *option)) std::cout << v << '\n';
}

}  // namespace

void RecordUnitOption(const CLI::Option* option, Quantity quantity) {
    UnitOptionQuantities()[option] = quantity;
}

void AddValuesCommand(CLI::App& app, Context& ctx) {
    // Hidden: for the completion script only.
    auto* cmd = app.add_subcommand("__values", "values the completion offers for an option")->group("");
    cmd->fallthrough(false)->prefix_command()->allow_extras();
    cmd->callback([&app, &ctx, cmd] {
        const std::vector<std::string> words = cmd->remaining();
        ctx.action = [&app, &ctx, words] { PrintValues(app, ctx, words); };
    });
}

}  // namespace korvane::cli
