// The maker's consistency checks of the pump catalogue against tab-separated pump lists.

#include "Cli.hpp"
#include "Progress.hpp"

#include "service/CatalogueService.hpp"

#include "korvane/korvane.hpp"

#include <iostream>

namespace korvane::cli {

namespace {

// Runs one of the maker's checks on a pump list file, printing its messages in order. What it
// stored for the lines before a failing one stays stored, as it does in the library.
void RunCheck(Context& ctx, const std::string& file, bool json, const std::function<void()>& check) {
    // "-" stands for standard input and is no path, so the folder check applies to real file names
    // alone.
    if (file != "-") RefuseFolder(file);
    const std::string catalogue = ctx.OpenCatalogue();
    std::vector<std::string> messages;
    // The handler keeps each message for the JSON document and, in text mode, also prints it at
    // once, so a long check shows its findings as they come. The handler it displaces is held for
    // the restore below.
    const auto previous =
        MessageBox::SetHandler([&messages, json](const std::string& text, const std::optional<std::string>&) {
            messages.push_back(text);
            if (!json) std::cout << text << '\n' << std::flush;
        });
    // The installed handler refers to `messages`, a local of this function, so it must be gone on
    // each way out, a throw included. Being declared after `messages`, this object is destroyed
    // first and puts the old handler back while the vector still exists.
    struct Restore {
        MessageBox::Handler h;
        ~Restore() { MessageBox::SetHandler(h); }
    } restore{previous};
    WithInputFile(file, [&](const std::string& input) {
        Progress progress("checking pumps");
        SqlTransaction transaction(catalogue);
        // `check` takes no path, so the list's path is handed over in this static member, which
        // must be set before the call.
        ReadDataBaseFromExcell::ImportFilePath = input;
        try {
            check();
        } catch (...) {
            transaction.Commit();
            throw;
        }
        transaction.Commit();
    });
    // A throw from the check leaves before this line, so with --json a failed check prints no
    // message list.
    if (json) PrintJson(CatalogueService::CheckJson(messages));
}

}  // namespace

void AddPumpCheckCommands(CLI::App& pumps, Context& ctx) {
    // One row for each subcommand. The lambdas capture nothing, which is what lets them convert to
    // the plain function pointer `run`.
    const struct {
        const char* name;
        const char* description;
        const char* typeHelp;
        const char* fileHelp;
        void (*run)(const std::string& type);
    } checks[] = {
        {"convert", "build the pumps of TYPE from OH1 pumps by a conversion list", "the pump type to build, e.g. OH2",
         "conversion list (tab-separated; - for standard input)",
         [](const std::string& t) { ReadDataBaseFromExcell::ConvertPumpName(t); }},
        {"check", "check the pumps of TYPE against a pump list and store their sizes", "pump type, e.g. OH1",
         "pump list (tab-separated; - for standard input)",
         [](const std::string& t) { ReadDataBaseFromExcell::CheckPumps(t); }},
        {"redundant", "report duplicated pumps of TYPE and pumps a pump list no longer names", "pump type, e.g. OH1",
         "pump list (tab-separated; - for standard input)",
         [](const std::string& t) { ReadDataBaseFromExcell::DeleteRedundantPumps(t); }},
    };
    for (const auto& c : checks) {
        auto* cmd = pumps.add_subcommand(c.name, c.description);
        auto type = std::make_shared<std::string>();
        auto file = std::make_shared<std::string>();
        auto json = std::make_shared<bool>(false);
        cmd->add_option("TYPE", *type, c.typeHelp)->required();
        cmd->add_option("FILE", *file, c.fileHelp)->required();
        AddJson(*cmd, *json);
        const bool conversion = std::string(c.name) == "convert";
        // The command runs after this function has returned, when the table is gone, so `run` is
        // copied out of it and the shared pointers keep the parsed values alive.
        OnRun(*cmd, ctx, [=, run = c.run, &ctx] {
            if (conversion && *type == "OH1")
                throw UserError("TYPE: the OH1 pumps are the source of the conversion; choose another type");
            RunCheck(ctx, *file, *json, [&] { run(*type); });
            if (conversion && !*json) {
                std::size_t n = 0;
                for (const auto& p : Pumps::GetAllDetails()) n += p.type == *type ? 1 : 0;
                std::cout << n << ' ' << *type << " pumps built from the OH1 curves\n";
            }
        });
    }
}

}  // namespace korvane::cli
