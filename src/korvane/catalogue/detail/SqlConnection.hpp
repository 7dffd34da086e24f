#pragma once

// Internal to the catalogue access layer: the open file behind a statement.

#include <sqlite3.h>

#include <string>

#include "korvane/catalogue/SqlQuery.hpp"

namespace korvane::sqlite {

// An open catalogue file. Borrowed while a transaction on the same path is running, owned otherwise.
class Connection {
public:
    // Opens an existing catalogue file; a missing file, an empty name or an engine failure is a DatabaseError.
    static Connection Open(const std::string& path);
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

// While it lives, the reads on `path` share one open file and one consistent view of it, so a run of
// many small reads parses the catalogue's layout once. Nothing is to be written while it lives. Inside a
// transaction on the same path it does nothing.
class ReadScope {
public:
    explicit ReadScope(const std::string& path = SqlQuery::dataBaseName);
    ~ReadScope();
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;

private:
    Connection connection_;
    bool joined_ = false;
};

}  // namespace korvane::sqlite
