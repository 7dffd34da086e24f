// What can be wrong with a catalogue file, said plainly, and `catalogue check`, which looks for it.

#include "Cli.hpp"

#include "korvane/korvane.hpp"
#include "korvane/units/TextFile.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

namespace korvane::cli {

namespace fs = std::filesystem;

namespace {

std::string Waited() {
    return FormatNumber(SqlQuery::busyTimeoutMilliseconds / 1000.0, SqlQuery::busyTimeoutMilliseconds % 1000 ? 1 : 0) +
           " s";
}

// Points the library at another file for a while and back again, for the one check that needs a connection
// that may write (reading goes through a Catalogue handle).
class CatalogueSwitch {
public:
    explicit CatalogueSwitch(const std::string& file) : previous_(SqlQuery::dataBaseName) {
        SqlQuery::dataBaseName = file;
    }
    ~CatalogueSwitch() { SqlQuery::dataBaseName = previous_; }
    CatalogueSwitch(const CatalogueSwitch&) = delete;
    CatalogueSwitch& operator=(const CatalogueSwitch&) = delete;

private:
    std::string previous_;
};

// The columns of a table in the catalogue being read, with their declared types, in order.
std::vector<std::pair<std::string, std::string>> Columns(const std::string& table) {
    std::vector<std::pair<std::string, std::string>> out;
    SqlReader reader = SqlQuery::ExecuteReader("SELECT name, type FROM pragma_table_info(?)", {table});
    while (reader.Read()) out.emplace_back(reader.GetText(0), reader.GetText(1));
    reader.Close();
    return out;
}

std::string Lower(std::string text) {
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A new, empty catalogue in the temporary folder: the layout every catalogue must have.
class ReferenceCatalogue {
public:
    ReferenceCatalogue()
        : path_((fs::temp_directory_path() / ("korvane-layout-" + std::to_string(getpid()) + ".db")).string()) {
        std::error_code ec;
        fs::remove(path_, ec);
        DataBase::CreateNewDataBase(path_);
    }
    ~ReferenceCatalogue() {
        std::error_code ec;
        fs::remove(path_, ec);
    }
    ReferenceCatalogue(const ReferenceCatalogue&) = delete;
    ReferenceCatalogue& operator=(const ReferenceCatalogue&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// A failure met while checking, as a problem line: a damaged file is what is being looked for.
std::string Finding(const DatabaseError& e) {
    return e.Failure() == DatabaseFailure::Corrupt ? "integrity: " + e.EngineMessage() : CatalogueProblem(e);
}

// One line per problem in the catalogue being read: the engine's integrity check, then every table and
// column of `expected` with its type. More tables, columns or indexes than those are no problem.
std::vector<std::string> ProblemsOf(const std::vector<std::vector<std::pair<std::string, std::string>>>& expected) {
    std::vector<std::string> problems;
    try {
        SqlReader reader = SqlQuery::ExecuteReader("PRAGMA integrity_check");
        // A finding may span lines; each is a problem of its own, the heading naming the schema is none.
        while (reader.Read())
            for (const std::string& line : TextFile::SplitLines(reader.GetText(0)))
                if (line != "ok" && !line.starts_with("*** in database ")) problems.push_back("integrity: " + line);
        reader.Close();
    } catch (const DatabaseError& e) {
        // Nothing further can be read from a file the engine does not take.
        problems.push_back(Finding(e));
        return problems;
    }
    const auto& tables = DataBase::TableNames();
    for (std::size_t t = 0; t < tables.size(); ++t) {
        std::vector<std::pair<std::string, std::string>> found;
        try {
            found = Columns(tables[t]);
        } catch (const DatabaseError& e) {
            problems.push_back(Finding(e));
            return problems;
        }
        if (found.empty()) {
            problems.push_back("table " + tables[t] + " is missing");
            continue;
        }
        for (const auto& [name, type] : expected[t]) {
            const auto it = std::find_if(found.begin(), found.end(),
                                         [&name](const auto& column) { return Lower(column.first) == Lower(name); });
            if (it == found.end())
                problems.push_back("table " + tables[t] + ": column " + name + " is missing");
            else if (Lower(it->second) != Lower(type))
                problems.push_back("table " + tables[t] + ": column " + name + " is " +
                                   (it->second.empty() ? "untyped" : it->second) + ", not " + type);
        }
    }
    return problems;
}

// The problems of a catalogue file against the layout of a new one, each file read through a handle of its
// own, so that the catalogue the program works on stays as it is.
std::vector<std::string> Problems(const std::string& file) {
    std::vector<std::vector<std::pair<std::string, std::string>>> expected;
    {
        const ReferenceCatalogue reference;
        Catalogue(reference.Path()).Read([&] {
            for (const auto& table : DataBase::TableNames()) expected.push_back(Columns(table));
        });
    }
    try {
        const Catalogue catalogue(file);
        return catalogue.Read([&] { return ProblemsOf(expected); });
    } catch (const DatabaseError& e) {
        // The file would not open or give a view of itself.
        return {Finding(e)};
    }
}

void RunCheck(const std::string& file, bool json) {
    CheckCatalogueFile(file, "");
    const std::vector<std::string> problems = Problems(file);
    if (json)
        std::cout << Json{{"catalogue", file}, {"problems", problems}}.dump(2) << '\n';
    else
        for (const auto& p : problems) std::cout << p << '\n';
    if (!problems.empty())
        throw UserError("catalogue " + Quoted(file) + ": " + Counted(problems.size(), "problem") + " found");
    if (!json)
        std::cout << "catalogue " << file << ": integrity ok, " << DataBase::TableNames().size()
                  << " tables with every column in place\n";
}

}  // namespace

void CheckCatalogueFile(const std::string& path, const std::string& missingHint) {
    const fs::file_status status = fs::status(path);
    if (fs::is_directory(status)) throw UserError("catalogue " + Quoted(path) + " is a folder, not a catalogue file");
    if (!fs::exists(status)) throw UserError("catalogue " + Quoted(path) + " not found" + missingHint);
    if (!fs::is_regular_file(status))
        throw UserError("catalogue " + Quoted(path) +
                        " is not a regular file (a pipe, device or socket cannot be a catalogue)");
}

std::string CatalogueProblem(const DatabaseError& e) {
    const std::string file = Quoted(e.File());
    switch (e.Failure()) {
        case DatabaseFailure::Busy:
        case DatabaseFailure::Locked:
            return "catalogue " + file + " is locked by another program (waited " + Waited() +
                   "); try again when it has finished";
        case DatabaseFailure::ReadOnly:
            return "catalogue " + file + " cannot be written: the file or its folder is read-only";
        case DatabaseFailure::CannotOpen:
            if (access(e.File().c_str(), R_OK) != 0)
                return "catalogue " + file + " cannot be opened: " + std::strerror(errno);
            return "catalogue " + file + " cannot be opened: " + e.EngineMessage();
        case DatabaseFailure::NotADatabase:
            return file + " is not a catalogue file: it is not a database at all";
        case DatabaseFailure::Corrupt:
            return "catalogue " + file + " is damaged (" + e.EngineMessage() + "); 'korvane catalogue check " +
                   e.File() + "' lists what is wrong";
        case DatabaseFailure::Full:
            return "catalogue " + file + " cannot be written: the disk is full";
        case DatabaseFailure::Other:
            break;
    }
    return e.what();
}

void RefuseIfInUse(const std::string& file) {
    const CatalogueSwitch use(file);
    try {
        // Only one connection can hold the file exclusively; released as the statement's connection closes.
        SqlQuery::ExecuteNonQuery("BEGIN EXCLUSIVE");
    } catch (const DatabaseError& e) {
        if (e.Failure() == DatabaseFailure::Busy || e.Failure() == DatabaseFailure::Locked)
            throw UserError(Quoted(file) + " is in use by another program (waited " + Waited() +
                            "); it was not replaced");
        // Any other file (no database, a damaged one) may be replaced.
    }
}

void AddCatalogueCheckCommand(CLI::App& catalogue, Context& ctx) {
    auto* cmd = catalogue.add_subcommand(
        "check", "check a catalogue file: the engine's integrity check and every table and column in place");
    auto file = std::make_shared<std::string>();
    auto json = std::make_shared<bool>(false);
    cmd->add_option("FILE", *file, "the catalogue file")->required();
    AddJson(*cmd, *json);
    OnRun(*cmd, ctx, [file, json] { RunCheck(*file, *json); });
}

}  // namespace korvane::cli
