#pragma once

// Internal to the catalogue access layer: the open file behind a statement.

#include <sqlite3.h>

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "korvane/catalogue/SqlQuery.hpp"

namespace korvane::detail::sqlite {

// An open catalogue file. Borrowed while a transaction or read scope on the same path is running, owned
// otherwise.
class Connection {
public:
    // The transaction or read scope running on one file: statements on that file share its connection, and
    // the statements run on it are prepared once and kept until it ends, since imports run the same few
    // thousands of times.
    struct Session {
        sqlite3* db = nullptr;
        std::string path;
        std::unordered_map<std::string, sqlite3_stmt*> statements;  // SQL text -> prepared statement
        std::unordered_set<std::string> ranOnce;                    // SQL texts ExecuteOnce has run
        bool bDefault = false;  // a Catalogue handle's: it stands in for the process-wide catalogue too

        // The file's statements join it from now. Statements are kept by their text alone, so one on another
        // file while this one runs is refused (std::logic_error), as it would run on this file's statements.
        void Begin(sqlite3* connection, const std::string& file);
        void End();  // finalizes its statements
        bool Covers(const std::string& file) const {
            return db != nullptr && (path == file || (bDefault && file == SqlQuery::dataBaseName));
        }
    };
    // At most one per thread: each thread that reads (a server's request, say) has its own connection.
    static thread_local Session active;

    // Opens an existing catalogue file; a missing file, an empty name or an engine failure is a DatabaseError.
    static Connection Open(const std::string& path);
    // The same, for reading only whatever SqlQuery::bReadOnly says, and never borrowed.
    static Connection OpenForReading(const std::string& path);
    // Creates a new, empty catalogue file; refuses a path that already exists.
    static Connection CreateNew(const std::string& path);

    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    sqlite3* Db() const { return db_; }
    const std::string& Path() const { return path_; }
    void Release();  // closes the file if owned

    // Prepares a statement and binds its parameters; the caller finalizes it.
    sqlite3_stmt* Prepare(const std::string& sql, const SqlParams& params) const;
    // Binds the values, in order, to every parameter of a prepared statement; the count must match.
    void Bind(sqlite3_stmt* stmt, const SqlParams& params) const;
    // Runs a statement that returns no rows; inside a transaction the prepared statement is kept for reuse.
    void Execute(const std::string& sql, const SqlParams& params = {}) const;
    // Runs a statement that needs to run only once in a transaction or read scope (each time outside one).
    void ExecuteOnce(const std::string& sql) const;
    // Binds the values to a prepared statement and runs it to its end, leaving it reset for the next run.
    void Run(sqlite3_stmt* stmt, const SqlParams& params) const;
    [[noreturn]] void Fail() const;  // throws DatabaseError with the engine's last message

private:
    Connection(sqlite3* db, std::string path, bool owned) : db_(db), path_(std::move(path)), owned_(owned) {}
    static Connection OpenWith(const std::string& path, int flags);
    sqlite3* db_ = nullptr;
    std::string path_;
    bool owned_ = false;
};

// One statement prepared once on an open file and run as often as wanted, each time with new values.
class Statement {
public:
    Statement(const Connection& connection, const std::string& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void Run(const SqlParams& params);  // binds the values and runs it to its end; no rows are returned

private:
    const Connection& connection_;
    sqlite3_stmt* stmt_ = nullptr;
};

// The value of column `index` of the statement's current row, taken once from the row.
SqlValue ColumnValue(sqlite3_stmt* stmt, int index);

}  // namespace korvane::detail::sqlite
