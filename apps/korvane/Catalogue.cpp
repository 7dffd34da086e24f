// Catalogue files: creating one, choosing one, and what it holds.

#include "Cli.hpp"
#include "Table.hpp"

#include "service/CatalogueService.hpp"

#include "korvane/korvane.hpp"

#include <filesystem>
#include <iostream>

namespace korvane::cli {

namespace fs = std::filesystem;

namespace {

// Creates the file only after every refusal has had its chance: a missing folder, a folder of that
// name, an existing file without --force, a file in use.
void RunCreate(const std::string& file, bool force) {
    // A bare name has no parent path, so the current folder is tested instead: "data/pumps.db"
    // gives "data", "pumps.db" gives ".".
    const fs::path folder = fs::path(file).has_parent_path() ? fs::path(file).parent_path() : fs::path(".");
    if (!fs::is_directory(folder)) throw UserError("the folder '" + folder.string() + "' does not exist");
    // Tested before the existence check, so that --force never gets as far as removing a folder.
    if (fs::is_directory(file)) throw UserError("'" + file + "' is a folder");
    if (fs::exists(file)) {
        if (!force) throw UserError("'" + file + "' already exists (pass --force to replace it)");
        // Must come before the removal: on POSIX systems an open file can be removed, and the
        // other program would go on working with a file that no longer has a name.
        RefuseIfInUse(file);
        std::error_code ec;
        // The error_code overload does not throw on a file system error, so the message can say
        // which file could not be replaced.
        fs::remove(file, ec);
        if (ec) throw UserError("cannot replace '" + file + "': " + ec.message());
    }
    DataBase::CreateNewDataBase(file);
    // The tool's catalogues carry the (empty) envelope index from the start, where the engine can hold one.
    if (Pumps::CanIndexEnvelopes()) {
        // IndexEnvelopes takes no file name and works on the one in SqlQuery::dataBaseName, which
        // the whole program shares. It is set to the new file for this call and put back on both
        // ways out.
        const std::string previous = SqlQuery::dataBaseName;
        SqlQuery::dataBaseName = file;
        try {
            Pumps::IndexEnvelopes();
        } catch (...) {
            SqlQuery::dataBaseName = previous;
            throw;
        }
        SqlQuery::dataBaseName = previous;
    }
    std::cout << "catalogue " << file << " created\n";
}

void RunInfo(Context& ctx, bool json) {
    const std::string file = ctx.OpenCatalogue();
    const TableCounts counts = CatalogueService::CountTables();
    if (json) {
        PrintJson(CatalogueService::InfoJson(file, counts));
        return;
    }
    std::cout << "catalogue " << file << '\n';
    TextTable table({"table", "rows"}, {false, true});
    // A table without a count is listed as missing, which differs from an empty table with 0 rows.
    for (const auto& [t, n] : counts) table.Add({t, n ? std::to_string(*n) : "missing"});
    table.Print(std::cout);
    std::cout << "envelope index: "
              << (Pumps::HasEnvelopeIndex() ? "up to date"
                                            : "none or out of date ('korvane catalogue index' builds it)")
              << '\n';
}

void RunIndex(Context& ctx) {
    const std::string file = ctx.OpenCatalogue();
    const std::int64_t pumps = Pumps::IndexEnvelopes();
    std::cout << "catalogue " << file << ": envelope index of " << pumps << (pumps == 1 ? " pump" : " pumps")
              << " built\n";
}

void RunUse(Context& ctx, const std::string& file) {
    ctx.catalogue = file;
    ctx.OpenCatalogue();
    Settings::SetDataBaseName(file);
    std::cout << "setting.cfg now names " << file << '\n';
}

}  // namespace

// The run callbacks hold `ctx` by reference, so it must outlive the parsing and running of `app`;
// the option values are shared pointers held by copy.
void AddCatalogueCommands(CLI::App& app, Context& ctx) {
    auto* cat = app.add_subcommand("catalogue", "create a catalogue file or show what it holds");
    // At most one subcommand is taken, and none is accepted too.
    cat->require_subcommand(0, 1);
    {
        auto* cmd = cat->add_subcommand("create", "create a new, empty catalogue file");
        auto file = std::make_shared<std::string>();
        auto force = std::make_shared<bool>(false);
        cmd->add_option("FILE", *file, "the new catalogue file")->required();
        cmd->add_flag("--force", *force, "replace the file if it exists");
        OnRun(*cmd, ctx, [file, force] { RunCreate(*file, *force); });
    }
    {
        auto* cmd = cat->add_subcommand("info", "the tables of the catalogue and their row counts");
        auto json = std::make_shared<bool>(false);
        AddJson(*cmd, *json);
        OnRun(*cmd, ctx, [json, &ctx] { RunInfo(ctx, *json); });
    }
    {
        auto* cmd = cat->add_subcommand(
            "index", "build the envelope index of the pumps, by which selection reads only the pumps that may fit");
        OnRun(*cmd, ctx, [&ctx] { RunIndex(ctx); });
    }
    AddCatalogueCheckCommand(*cat, ctx);
    // Added to `app`, not to `cat`, so it is called as `korvane use FILE`.
    auto* use = app.add_subcommand("use", "record FILE in ./setting.cfg as the catalogue to use");
    auto file = std::make_shared<std::string>();
    use->add_option("FILE", *file, "catalogue file")->required();
    OnRun(*use, ctx, [file, &ctx] { RunUse(ctx, *file); });
}

}  // namespace korvane::cli
