/*
 * Runs SQL on SQLite catalogue files and converts values on both sides: parameters are bound from
 * SqlValue, and result columns come back as SqlValue with checked conversions that raise a
 * DatabaseError. A query opens a connection to SqlQuery::dataBaseName for itself, unless the
 * thread is inside a transaction or read scope on that path; then it borrows that connection. The
 * link between the two is the thread-local Connection::active, which SqlTransaction and
 * SqlReadScope fill after their BEGIN and empty before their connection closes. Readers hold their
 * connection and statement until they are closed or destroyed.
 */
#include "korvane/catalogue/SqlQuery.hpp"

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "korvane/Error.hpp"
#include "korvane/catalogue/detail/SqlConnection.hpp"

namespace korvane {

std::string SqlQuery::dataBaseName;
// Applied when a connection is opened, so a change does not reach connections that are already
// open.
std::int32_t SqlQuery::busyTimeoutMilliseconds = 3000;
// Read by Connection::Open only: a borrowed connection keeps the mode it was opened with, and
// CreateNew opens for writing regardless.
bool SqlQuery::bReadOnly = false;

// ---------------------------------------------------------------- values

std::string FloatText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Seven significant digits need at most 13 characters, as in -1.234567e-38, so the buffer
    // cannot run out and the result's error code needs no check.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
    return std::string(buffer, result.ptr);
}

// Widens a float by way of its 7-digit text, so that the file holds the number a person would
// read: 0.1f becomes 0.1, not 0.10000000149011612. The price is that digits beyond the seventh are
// lost: 16777216 is written as 1.677722e+07 and stored as 16777220.
double FloatStored(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    // A whole number of at most 7 digits is written exactly, so its text reads back as the value itself;
    // catalogue rows are full of them (zeros above all), and the round trip through text is skipped.
    if (std::abs(value) < 1e7f && std::trunc(value) == value) return static_cast<double>(value);
    std::string text = FloatText(value);
    double stored = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), stored);
    return stored;
}

SqlValue::SqlValue(float v) : value_(FloatStored(v)) {}

namespace {

// A value does not know which file it came from, so the error names the database chosen at the
// moment of the conversion.
[[noreturn]] void BadValue(std::string_view what, std::string_view problem) {
    throw DatabaseError(SqlQuery::dataBaseName, std::string(what) + " " + std::string(problem));
}

}  // namespace

// Accepts whole numbers stored as reals as well: 2900.0 gives 2900, while 2900.5 is an error. NaN
// fails the trunc comparison and infinity the range test, so neither reaches the cast.
std::int32_t SqlValue::ToInt32(std::string_view what) const {
    if (const auto* i = std::get_if<std::int64_t>(&value_)) {
        if (*i < std::numeric_limits<std::int32_t>::min() || *i > std::numeric_limits<std::int32_t>::max())
            BadValue(what, "does not fit a 32-bit integer");
        return static_cast<std::int32_t>(*i);
    }
    if (const auto* d = std::get_if<double>(&value_)) {
        if (std::trunc(*d) == *d && std::abs(*d) <= 2147483647.0) return static_cast<std::int32_t>(*d);
        BadValue(what, "is not an integer");
    }
    if (IsNull()) BadValue(what, "is null");
    BadValue(what, "is text, not an integer");
}

double SqlValue::ToDouble(std::string_view what) const {
    if (const auto* d = std::get_if<double>(&value_)) return *d;
    if (const auto* i = std::get_if<std::int64_t>(&value_)) return static_cast<double>(*i);
    if (IsNull()) BadValue(what, "is null");
    BadValue(what, "is text, not a number");
}

// Narrowing undoes FloatStored for values that fit in 7 digits: the stored 0.1 becomes 0.1f again.
float SqlValue::ToFloat(std::string_view what) const {
    return static_cast<float>(ToDouble(what));
}

// Only exactly 1 counts as true; 0, 2 and -1 all read as false. Null and text raise an error
// instead of reading as false.
bool SqlValue::ToFlag(std::string_view what) const {
    return ToDouble(what) == 1.0;
}

// The reference points into this SqlValue, so it must not outlive it; callers holding a temporary
// have to copy the text.
const std::string& SqlValue::ToText(std::string_view what) const {
    if (const auto* s = std::get_if<std::string>(&value_)) return *s;
    if (IsNull()) BadValue(what, "is null");
    BadValue(what, "is a number, not text");
}

// ---------------------------------------------------------------- connections

namespace sqlite {

// One session per thread: work on another thread does not join this thread's transaction but opens
// its own connection.
thread_local Connection::Session Connection::active;

// The constructors call this after their BEGIN has run. When it throws, their Impl is destroyed,
// and closing its connection ends the transaction just begun; the outer session stays as it was.
void Connection::Session::Begin(sqlite3* connection, const std::string& file) {
    if (db != nullptr && path != file)
        throw std::logic_error("a catalogue transaction or read scope on " + QuoteText(file) +
                               " was begun inside one on " + QuoteText(path) +
                               "; nested ones must be on the same file");
    db = connection;
    path = file;
}

// The cached statements belong to the connection, so they are finalized here, while it is still
// open. Clearing ranOnce makes the next session run its ExecuteOnce statements again.
void Connection::Session::End() {
    for (auto& [sql, stmt] : statements) sqlite3_finalize(stmt);
    statements.clear();
    ranOnce.clear();
    db = nullptr;
    path.clear();
}

namespace {

// korvane_f7(x): the 7-significant-digit text of x narrowed to 32 bits; float keys compare in this form,
// so rows written with more digits by other tools are found again from the same field value.
void FloatKeyFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    // Numbers of either storage class give the same text, so 5 equals 5.0, and 0.1 equals
    // 0.10000000149011612. Null stays null and therefore matches nothing with "="; text and blobs
    // pass through unchanged.
    switch (sqlite3_value_type(argv[0])) {
        case SQLITE_NULL:
            sqlite3_result_null(context);
            return;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: {
            std::string text = FloatText(static_cast<float>(sqlite3_value_double(argv[0])));
            // The engine must copy the text, because the local string is gone when the function
            // returns.
            sqlite3_result_text(context, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            return;
        }
        default:
            sqlite3_result_value(context, argv[0]);
            return;
    }
}

// Without a handle there is no stored message, so the general text for the result code is used.
std::string EngineMessage(sqlite3* db, int rc) {
    if (db != nullptr) return sqlite3_errmsg(db);
    return sqlite3_errstr(rc);
}

}  // namespace

Connection Connection::OpenWith(const std::string& path, int flags) {
    // The engine's memory statistics take one lock for the whole process at every allocation, which
    // threads reading at once (a batch, the server) queue on; nothing here reads them. Only possible before
    // the engine is first used, so a program that used it before keeps its own setting.
    static const bool configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    (void)configured;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc == SQLITE_OK) {
        // A file another program is writing gets a few seconds' grace before "database is locked".
        sqlite3_busy_timeout(db, SqlQuery::busyTimeoutMilliseconds);
        sqlite3_extended_result_codes(db, 1);
        // Functions are registered per connection, so SQL that uses korvane_f7 works only on
        // connections opened through here.
        rc = sqlite3_create_function(db, "korvane_f7", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, FloatKeyFunction,
                                     nullptr, nullptr);
    }
    // The engine can hand back a handle even when opening fails, so it has to be closed here.
    // Message and code are read first, since they live in the handle.
    if (rc != SQLITE_OK) {
        std::string message = EngineMessage(db, rc);
        const int code = db != nullptr ? sqlite3_extended_errcode(db) : rc;
        sqlite3_close_v2(db);
        throw DatabaseError(path, message, code);
    }
    return Connection(db, path, true);
}

Connection Connection::Open(const std::string& path) {
    if (path.empty()) throw DatabaseError(path, "no catalogue file is chosen");
    // The borrowed connection is marked as not owned, so releasing it leaves the session's handle
    // open. Queries made through it see the transaction's own uncommitted changes.
    if (active.Covers(path)) return Connection(active.db, path, false);
    std::error_code ec;
    // Checked beforehand so that the user gets a clear reason; the engine itself reports only that
    // it cannot open the file.
    if (!std::filesystem::exists(path, ec)) throw DatabaseError(path, "the catalogue file does not exist");
    if (std::filesystem::is_directory(path, ec)) throw DatabaseError(path, "this is a folder, not a catalogue file");
    // NOMUTEX turns off the engine's locking per connection, so one connection must not be used by
    // two threads at once.
    return OpenWith(path, (SqlQuery::bReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX);
}

Connection Connection::CreateNew(const std::string& path) {
    if (path.empty()) throw DatabaseError(path, "no file name is given for the new catalogue");
    std::error_code ec;
    if (std::filesystem::exists(path, ec))
        throw DatabaseError(path, "the file already exists; choose a new name for the new catalogue");
    return OpenWith(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
}

// The source is left with a null handle, so its destructor closes nothing and the handle has one
// owner.
Connection::Connection(Connection&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), path_(std::move(other.path_)), owned_(other.owned_) {}

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        Release();
        db_ = std::exchange(other.db_, nullptr);
        path_ = std::move(other.path_);
        owned_ = other.owned_;
    }
    return *this;
}

Connection::~Connection() {
    Release();
}

// Can be called repeatedly: the handle is nulled the first time. A borrowed handle is merely
// forgotten. sqlite3_close_v2 puts off the real closing until statements still open on the
// connection are finalized.
void Connection::Release() {
    if (db_ != nullptr && owned_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Reads the connection's latest error, so it must follow the failing call directly, with no other
// engine call in between.
void Connection::Fail() const {
    throw DatabaseError(path_, EngineMessage(db_, SQLITE_ERROR), db_ != nullptr ? sqlite3_extended_errcode(db_) : 0);
}

// The caller owns the returned statement and must finalize it; when binding fails it is finalized
// here, as the caller never gets it.
sqlite3_stmt* Connection::Prepare(const std::string& sql, const SqlParams& params) const {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) Fail();
    try {
        Bind(stmt, params);
    } catch (...) {
        sqlite3_finalize(stmt);
        throw;
    }
    return stmt;
}

// The number of values must match exactly; otherwise the engine would quietly treat unbound
// parameters as null. Its count is the highest parameter number, so a statement using ?1 twice
// takes one value.
void Connection::Bind(sqlite3_stmt* stmt, const SqlParams& params) const {
    if (sqlite3_bind_parameter_count(stmt) != static_cast<int>(params.size()))
        throw DatabaseError(path_, "statement expects " + std::to_string(sqlite3_bind_parameter_count(stmt)) +
                                       " values but " + std::to_string(params.size()) + " were given");
    for (std::size_t i = 0; i < params.size(); ++i) {
        int index = static_cast<int>(i) + 1;
        // Parameters are numbered from 1, the vector from 0. Text is copied by the engine, so the
        // caller's values may go away before the statement is stepped, as happens with a reader.
        int rc = std::visit(
            [&](const auto& v) -> int {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::monostate>)
                    return sqlite3_bind_null(stmt, index);
                else if constexpr (std::is_same_v<T, std::int64_t>)
                    return sqlite3_bind_int64(stmt, index, v);
                else if constexpr (std::is_same_v<T, double>) {
                    // The engine would store NaN as null, which no reader accepts.
                    if (std::isnan(v)) return SQLITE_MISMATCH;
                    return sqlite3_bind_double(stmt, index, v);
                } else
                    return sqlite3_bind_text(stmt, index, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
            },
            params[i].Raw());
        // This code comes from the NaN test above, not from the engine, so the connection holds no
        // message for it and Fail would report something unrelated.
        if (rc == SQLITE_MISMATCH)
            throw DatabaseError(path_, "value " + std::to_string(index) + " is not a number and cannot be stored");
        if (rc != SQLITE_OK) Fail();
    }
}

// Inside a session, statements are prepared once and kept by their SQL text until it ends, so a
// loop of inserts parses its SQL once. Changing values belong in params: written into the text,
// every different value would add another cached statement. Outside a session the statement is
// prepared, run and finalized on the spot.
void Connection::Execute(const std::string& sql, const SqlParams& params) const {
    if (db_ == nullptr || db_ != active.db) {
        Statement(*this, sql).Run(params);
        return;
    }
    auto found = active.statements.find(sql);
    if (found == active.statements.end()) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) Fail();
        found = active.statements.emplace(sql, stmt).first;
    }
    Run(found->second, params);
}

// The text is remembered only after it succeeded, so a failed statement is tried again next time.
// Outside a session nothing is remembered and it runs on each call.
void Connection::ExecuteOnce(const std::string& sql) const {
    const bool inSession = db_ != nullptr && db_ == active.db;
    if (inSession && active.ranOnce.contains(sql)) return;
    Execute(sql);
    if (inSession) active.ranOnce.insert(sql);
}

// Steps to the end and discards any rows. The first reset is needed because the engine refuses to
// bind values to a statement that is in mid-run.
void Connection::Run(sqlite3_stmt* stmt, const SqlParams& params) const {
    sqlite3_reset(stmt);
    Bind(stmt, params);
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW) rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) {
        // Message and code are saved before the reset, and the reset comes before the throw, so a
        // cached statement is not left active and can be used again.
        std::string message = sqlite3_errmsg(db_);
        const int code = sqlite3_extended_errcode(db_);
        sqlite3_reset(stmt);
        throw DatabaseError(path_, message, code);
    }
    sqlite3_reset(stmt);
}

// A failed prepare leaves the statement null, so nothing leaks although the destructor does not
// run after this throw.
Statement::Statement(const Connection& connection, const std::string& sql) : connection_(connection) {
    if (sqlite3_prepare_v2(connection.Db(), sql.c_str(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK)
        connection.Fail();
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

void Statement::Run(const SqlParams& params) {
    connection_.Run(stmt_, params);
}

}  // namespace sqlite

// ---------------------------------------------------------------- reader

// The value is taken once from the row and read from there; the reader is used by one thread only.
SqlValue sqlite::ColumnValue(sqlite3_stmt* stmt, int index) {
    sqlite3_value* value = sqlite3_column_value(stmt, index);
    switch (sqlite3_value_type(value)) {
        case SQLITE_INTEGER:
            return SqlValue(static_cast<std::int64_t>(sqlite3_value_int64(value)));
        case SQLITE_FLOAT:
            return SqlValue(sqlite3_value_double(value));
        case SQLITE_NULL:
            return SqlValue();
        // Text and blobs both end here as raw bytes. The text must be asked for before the size,
        // because fetching it may convert the value and change its length. A null pointer, as for
        // an empty blob, gives an empty string.
        default: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
            int size = sqlite3_value_bytes(value);
            return SqlValue(std::string(text != nullptr ? text : "", static_cast<std::size_t>(size)));
        }
    }
}

namespace {

// Folds A to Z only and ignores the locale; other letters must match exactly.
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Column names match without regard to case; lookups by string_view allocate nothing.
struct NoCaseHash {
    using is_transparent = void;
    // Must fold case exactly as NoCaseEqual does: names that compare equal have to hash alike, or
    // the map would miss them.
    std::size_t operator()(std::string_view text) const {
        std::size_t h = 1469598103934665603ull;
        for (char c : text) h = (h ^ static_cast<unsigned char>(LowerAscii(c))) * 1099511628211ull;
        return h;
    }
};
struct NoCaseEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
        return true;
    }
};

}  // namespace

struct SqlReader::Impl {
    sqlite::Connection connection;
    sqlite3_stmt* stmt = nullptr;
    bool onRow = false;
    // Set at the end of the rows, after a failure and on closing; from then on Read returns false.
    bool done = false;
    std::unordered_map<std::string, int, NoCaseHash, NoCaseEqual> ordinals;  // column name -> position
    std::vector<std::string> names;                                          // column names by position
    int last = -1;  // position found last; columns are mostly read in order

    static inline thread_local Impl* latest =
        nullptr;  // the reader of the last ExecuteReader, which SqlQuery::Close releases

    explicit Impl(sqlite::Connection c) : connection(std::move(c)) {}
    ~Impl() { Close(); }

    void Close();
    // There is no row before the first Read, after the last one or after closing.
    void CheckRow() const {
        if (!onRow) throw DatabaseError(connection.Path(), "no current row to read");
    }
    std::string ColumnName(int index) const {
        const char* name = sqlite3_column_name(stmt, index);
        return name != nullptr ? name : std::to_string(index);
    }
};

// Finalizes the statement before letting go of the connection it belongs to. It may run several
// times, by hand and from the destructor. Clearing latest keeps SqlQuery::Close from following a
// pointer to a destroyed reader.
void SqlReader::Impl::Close() {
    if (stmt != nullptr) sqlite3_finalize(stmt);
    stmt = nullptr;
    onRow = false;
    done = true;
    connection.Release();
    if (latest == this) latest = nullptr;
}

SqlReader::SqlReader() = default;
SqlReader::SqlReader(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SqlReader::SqlReader(SqlReader&&) noexcept = default;
SqlReader& SqlReader::operator=(SqlReader&&) noexcept = default;
SqlReader::~SqlReader() = default;

bool SqlReader::Read() {
    // Stepping a finished statement would start the query over from its first row, so the end is
    // remembered.
    if (!impl_ || impl_->done) return false;
    int rc = sqlite3_step(impl_->stmt);
    if (rc == SQLITE_ROW) {
        impl_->onRow = true;
        return true;
    }
    impl_->onRow = false;
    impl_->done = true;
    if (rc != SQLITE_DONE) {
        // Message, code and path are copied first, because Close releases the connection they are
        // read from.
        std::string message = sqlite3_errmsg(impl_->connection.Db());
        const int code = sqlite3_extended_errcode(impl_->connection.Db());
        std::string path = impl_->connection.Path();
        impl_->Close();
        throw DatabaseError(path, message, code);
    }
    return false;
}

std::int32_t SqlReader::FieldCount() const {
    return impl_ && impl_->stmt != nullptr ? sqlite3_column_count(impl_->stmt) : 0;
}

std::int32_t SqlReader::Ordinal(std::string_view column) const {
    if (!impl_ || impl_->stmt == nullptr) throw DatabaseError(SqlQuery::dataBaseName, "the reader is closed");
    Impl& impl = *impl_;
    // The names are collected at the first lookup, so readers used by index alone do not pay for
    // it. For a repeated name the map keeps the first position.
    if (impl.names.empty()) {
        int count = sqlite3_column_count(impl.stmt);
        for (int i = 0; i < count; ++i) {
            impl.names.push_back(impl.ColumnName(i));
            impl.ordinals.emplace(impl.names.back(), i);
        }
    }
    // Tries the column after the last one found before hashing: with last at 1, a request for
    // column 2 costs one comparison. The first column of the next row falls outside this guess and
    // goes through the map.
    int next = impl.last + 1;
    if (next < static_cast<int>(impl.names.size()) && NoCaseEqual{}(impl.names[static_cast<std::size_t>(next)], column))
        return impl.last = next;
    auto it = impl.ordinals.find(column);
    if (it == impl.ordinals.end())
        throw DatabaseError(impl.connection.Path(), "no column named " + std::string(column) + " in the result");
    return impl.last = it->second;
}

SqlValue SqlReader::Item(std::string_view column) const {
    return Item(Ordinal(column));
}

// The row check comes first and also covers a closed reader, whose statement is null. The range is
// checked here because the engine leaves a wrong index undefined.
SqlValue SqlReader::Item(std::int32_t index) const {
    if (!impl_) throw DatabaseError(SqlQuery::dataBaseName, "the reader is closed");
    impl_->CheckRow();
    if (index < 0 || index >= sqlite3_column_count(impl_->stmt))
        throw DatabaseError(impl_->connection.Path(), "column " + std::to_string(index) + " is out of range");
    return sqlite::ColumnValue(impl_->stmt, index);
}

namespace {
std::string Describe(const SqlReader::Impl& impl, std::int32_t index) {
    return "column " + impl.ColumnName(index);
}
}  // namespace

// The column is only described for the error of a value of the wrong kind.
std::int32_t SqlReader::GetInt32(std::int32_t index) const {
    SqlValue value = Item(index);
    // Integers in range return at once. The rest goes to ToInt32, which still accepts a whole real
    // such as 2900.0 and raises the error for other values.
    if (const auto* i = std::get_if<std::int64_t>(&value.Raw()); i != nullptr &&
                                                                 *i >= std::numeric_limits<std::int32_t>::min() &&
                                                                 *i <= std::numeric_limits<std::int32_t>::max())
        return static_cast<std::int32_t>(*i);
    return value.ToInt32(Describe(*impl_, index));
}
float SqlReader::GetFloat(std::int32_t index) const {
    SqlValue value = Item(index);
    if (value.IsDouble() || value.IsInteger()) return value.ToFloat();
    return value.ToFloat(Describe(*impl_, index));
}
bool SqlReader::GetFlag(std::int32_t index) const {
    SqlValue value = Item(index);
    if (value.IsDouble() || value.IsInteger()) return value.ToFlag();
    return value.ToFlag(Describe(*impl_, index));
}
std::string SqlReader::GetText(std::int32_t index) const {
    SqlValue value = Item(index);
    if (value.IsText()) return value.ToText();
    return value.ToText(Describe(*impl_, index));
}

void SqlReader::Close() {
    if (impl_) impl_->Close();
}

// ---------------------------------------------------------------- queries

void SqlQuery::ExecuteNonQuery(const std::string& sql, const SqlParams& params) {
    // The connection lasts for this one statement. Outside a transaction the engine commits the
    // statement by itself, so several related writes need a SqlTransaction around them.
    sqlite::Connection::Open(dataBaseName).Execute(sql, params);
}

// The first column of the first row; further rows are ignored. An empty result gives a null value,
// which cannot be told apart from a stored null, and ExecuteInt turns both into an error.
SqlValue SqlQuery::ExecuteObject(const std::string& sql, const SqlParams& params) {
    SqlReader reader = ExecuteReader(sql, params);
    SqlValue value;
    if (reader.Read()) value = reader.Item(0);
    reader.Close();
    return value;
}

std::int32_t SqlQuery::ExecuteInt(const std::string& sql, const SqlParams& params) {
    return ExecuteObject(sql, params).ToInt32("result");
}

SqlReader SqlQuery::ExecuteReader(const std::string& sql, const SqlParams& params) {
    auto impl = std::make_unique<SqlReader::Impl>(sqlite::Connection::Open(dataBaseName));
    impl->stmt = impl->connection.Prepare(sql, params);
    // Recorded only once the statement is prepared. The Impl lives on the heap, so the pointer
    // stays valid when the SqlReader is moved.
    SqlReader::Impl::latest = impl.get();
    return SqlReader(std::move(impl));
}

// Closes only the reader this thread opened last; earlier ones that are still open are not
// touched.
void SqlQuery::Close() {
    if (SqlReader::Impl::latest != nullptr) SqlReader::Impl::latest->Close();
}

void SqlQuery::ReadSeries(const SqlReader& reader, std::span<float> values, std::string_view name, std::int32_t first,
                          std::int32_t last) {
    // Both ends are inclusive and values is indexed by column number, so last = 9 needs at least
    // 10 values, and first = 1 leaves values[0] as it was. A last below first reads nothing.
    if (first < 0 || (last >= first && static_cast<std::size_t>(last) >= values.size()))
        throw DatabaseError(dataBaseName, "series " + std::string(name) + " does not fit its " +
                                              std::to_string(values.size()) + " values");
    std::string column(name);
    for (std::int32_t i = first; i <= last; ++i) {
        // Cuts the previous number off again, so the string goes from name9 to name10 and not to
        // name910.
        column.resize(name.size());
        column += std::to_string(i);
        values[static_cast<std::size_t>(i)] = reader.Item(column).ToFloat(column);
    }
}

std::string SqlQuery::QuoteName(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        // A quote inside the name is doubled, so a"b becomes "a""b" and cannot end the identifier
        // early.
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

std::string SqlQuery::PathFromConString(const std::string& conString) {
    const std::string prefix = "Data Source='";
    // The extra character makes sure the closing quote is not the opening one: the bare prefix
    // also ends in a quote, and its length would underflow in substr. Text in another form is
    // returned unchanged, so a plain path works too.
    if (conString.size() >= prefix.size() + 1 && conString.compare(0, prefix.size(), prefix) == 0 &&
        conString.back() == '\'')
        return conString.substr(prefix.size(), conString.size() - prefix.size() - 1);
    return conString;
}

// ---------------------------------------------------------------- transactions

struct SqlTransaction::Impl {
    sqlite::Connection connection;
    bool joined = false;  // runs inside an outer transaction on the same file
    bool finished = false;
    explicit Impl(sqlite::Connection c) : connection(std::move(c)) {}
};

SqlTransaction::SqlTransaction(const std::string& path) {
    // Asked before this object starts a session of its own, which would make every transaction
    // look joined.
    const bool joined = sqlite::Connection::active.Covers(path);
    impl_ = std::make_unique<Impl>(sqlite::Connection::Open(path));
    impl_->joined = joined;
    if (joined) return;
    // IMMEDIATE takes the write lock at once, so a busy file is reported here and not halfway
    // through the writes.
    impl_->connection.Execute("BEGIN IMMEDIATE");
    sqlite::Connection::active.Begin(impl_->connection.Db(), path);
}

void SqlTransaction::Commit() {
    // A joined transaction leaves the decision to the outer one: its Commit writes nothing to disk
    // by itself, and leaving it without Commit undoes nothing.
    if (impl_->joined || impl_->finished) return;
    // When this throws, finished stays false and the destructor rolls back.
    impl_->connection.Execute("COMMIT");
    sqlite::Connection::active.End();
    impl_->finished = true;
}

SqlTransaction::~SqlTransaction() {
    if (impl_->joined || impl_->finished) return;
    // The cached statements are finalized before the rollback. ROLLBACK goes straight to the
    // engine because Execute can throw, which a destructor must not do.
    sqlite::Connection::active.End();
    sqlite3_exec(impl_->connection.Db(), "ROLLBACK", nullptr, nullptr, nullptr);
}

// ---------------------------------------------------------------- read scopes

struct SqlReadScope::Impl {
    sqlite::Connection connection;
    bool joined = false;  // runs inside a transaction or scope on the same file
    explicit Impl(sqlite::Connection c) : connection(std::move(c)) {}
};

SqlReadScope::SqlReadScope(const std::string& path) {
    const bool joined = sqlite::Connection::active.Covers(path);
    impl_ = std::make_unique<Impl>(sqlite::Connection::Open(path));
    impl_->joined = joined;
    if (joined) return;
    // A plain BEGIN takes no lock yet; the first read fixes the state of the file that later reads
    // in the scope see.
    impl_->connection.Execute("BEGIN");
    sqlite::Connection::active.Begin(impl_->connection.Db(), path);
}

SqlReadScope::~SqlReadScope() {
    if (impl_->joined) return;
    sqlite::Connection::active.End();
    // Nothing was written; ending the view only releases the file.
    if (sqlite3_exec(impl_->connection.Db(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(impl_->connection.Db(), "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace korvane
