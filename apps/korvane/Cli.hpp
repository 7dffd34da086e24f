#pragma once

// The command-line tool's command table and the state shared by its commands.

#include "Support.hpp"

#include "service/Duty.hpp"
#include "service/RequestParameters.hpp"
#include "service/SelectService.hpp"

#include "korvane/korvane.hpp"

#include <CLI/CLI.hpp>

#include <cctype>
#include <functional>
#include <memory>
#include <string>

namespace korvane::cli {

// Global options and what the chosen command will do once parsing has finished.
struct Context {
    std::string catalogue;         // --catalogue FILE
    std::string locale;            // --locale NAME, empty for the user's environment
    std::string colour = "auto";   // --color WHEN: auto, always or never
    std::function<void()> action;  // the chosen command, run after every option is read

    // Resolves the catalogue (--catalogue, KORVANE_CATALOGUE, setting.cfg) and points the library at it.
    std::string OpenCatalogue();
};

// A quantity typed by the user with its unit option, e.g. --flow 440 --flow-unit USgpm.
struct QuantityOption {
    Quantity quantity;
    std::string name;  // option name without dashes, for messages
    std::string text;  // as typed
    std::string unit;  // as typed, the working unit by default
    CLI::Option* option = nullptr;

    bool Given() const { return option != nullptr && option->count() > 0; }
    // The quantity as typed, for a request; a user error when the number is bad.
    sQuantity Request() const;
    // The same when given.
    std::optional<sQuantity> Optional() const;
    // The value in the working unit; a user error when the number or the unit is bad.
    double Value() const;
};

// Adds --NAME and --NAME-unit to a command.
std::shared_ptr<QuantityOption> AddQuantity(CLI::App& cmd, const std::string& name, Quantity quantity,
                                            const std::string& description, bool required);

// The description of a parameter of `request`; a logic error when it has none, since the names are the tool's.
const sParameter& Described(const std::string& request, const std::string& name);

// The option (--NAME) or argument (NAME) of a described parameter, with its help text, its default shown where
// it has one and required where it is.
template <typename T>
CLI::Option* AddParameter(CLI::App& cmd, const std::string& request, const std::string& name, T& target) {
    const sParameter& p = Described(request, name);
    std::string word = p.bPositional ? p.name : "--" + p.name;
    if (p.bPositional)
        for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    CLI::Option* o = cmd.add_option(word, target, p.help);
    if (!p.defaultValue.empty()) o->capture_default_str();
    if (p.bRequired) o->required();
    return o;
}

// A described flag: --NAME, and --NAME on by default.
CLI::Option* AddFlag(CLI::App& cmd, const std::string& request, const std::string& name, bool& target);

// --NAME and --NAME-unit of a described quantity.
std::shared_ptr<QuantityOption> AddQuantity(CLI::App& cmd, const std::string& request, const std::string& name);

// The duty point and liquid of a command: --flow, --head, --viscosity and, where it applies, --density,
// each with its unit option.
struct DutyOptions {
    std::shared_ptr<QuantityOption> flow, head, viscosity, density;

    // Adds the options `request` describes: --density only where it takes one.
    void Add(CLI::App& cmd, const std::string& request);
    // The duty point and liquid as typed (no NPSH test), for a request.
    sDutyRequest Request() const;
    // The same checked, in working units.
    sDuty Resolve() const { return Duty::Resolve(Request()); }
    float Density() const { return Resolve().density; }  // kg/m3, 1000 when not given
    // A query with the duty point and the liquid, any impeller type, no NPSH test.
    sPumpSelector Selector() const { return Resolve().Selector(); }
};

// Opens the catalogue and finds the pump of that name; a not-found error naming it when there is none.
sPump FindPump(Context& ctx, const std::string& name);

// The TABLE names of `korvane import`, one per reader.
std::vector<std::string> ImportTableNames();

// Adds --max-size MiB to a command that reads an input file whole.
void AddMaxSize(CLI::App& cmd, std::string& text);

// Raises (or lowers) the input file size limit to the --max-size given; nothing when it was not.
void ApplyMaxSize(const std::string& text);

// The catalogue failure said plainly: locked, read-only, unreadable, not a database, damaged.
std::string CatalogueProblem(const DatabaseError& e);

// Fails with a user error unless `path` names a regular file: a folder, a missing name (`missingHint` is
// added to that message) and a pipe or device, which the engine would wait on or take for an empty
// database, are refused.
void CheckCatalogueFile(const std::string& path, const std::string& missingHint);

// Fails with a user error while another connection holds `file` locked, so that it is not replaced.
void RefuseIfInUse(const std::string& file);

// Adds --json to a command.
void AddJson(CLI::App& cmd, bool& json);

// Adds --csv to a command that prints a table.
void AddCsv(CLI::App& cmd, bool& csv);

// The defect flags of a rating in words, as the tables show them ("NPSH preferred").
std::string FlagsText(const sPumpSpec& spec);

// A user error when both --json and --csv are given.
void CheckOneFormat(bool json, bool csv);

// Prints a JSON document on standard output.
void PrintJson(const Json& document);

// "; did you mean '--flow'?" when one of `known` is a slip away from `word` (or the only one it begins),
// else nothing.
std::string Suggestion(const std::string& word, const std::vector<std::string>& known);

// Sets what the command does; it runs after parsing, with the locale applied.
void OnRun(CLI::App& cmd, Context& ctx, std::function<void()> run);

// Notes that `option` takes a unit of `quantity`, so that completion offers the unit names.
void RecordUnitOption(const CLI::Option* option, Quantity quantity);

// The commands, one group per source file.
void AddCatalogueCommands(CLI::App& app, Context& ctx);
void AddCatalogueCheckCommand(CLI::App& catalogue, Context& ctx);
void AddImportCommand(CLI::App& app, Context& ctx);
void AddChartCommands(CLI::App& app, Context& ctx);
void AddEquipmentCommands(CLI::App& app, Context& ctx);
void AddPumpCommands(CLI::App& app, Context& ctx);
void AddPumpCheckCommands(CLI::App& pumps, Context& ctx);
void AddSelectCommands(CLI::App& app, Context& ctx);
void AddCalculatorCommands(CLI::App& app, Context& ctx);
void AddServeCommand(CLI::App& app, Context& ctx);
void AddValuesCommand(CLI::App& app, Context& ctx);

// Exit codes, as jq and ripgrep have them: the work failed (bad input, a file, the catalogue), the command
// line was wrong, or the tool itself is at fault (the sysexits code of an internal error).
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitInternal = 70;

// Runs the tool; returns the exit code (0 done, else one of the above).
int Run(int argc, char** argv);

}  // namespace korvane::cli
