#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "korvane/Export.hpp"

namespace korvane {

// One value passed to or read from the catalogue engine: null, integer, double or text.
// A float becomes the double of its 7-significant-digit decimal form, so 0.37f is stored as 0.37.
class KORVANE_EXPORT SqlValue {
public:
    SqlValue() = default;                                               // the engine's null marker
    SqlValue(std::int32_t v) : value_(static_cast<std::int64_t>(v)) {}  // int column
    SqlValue(std::int64_t v) : value_(v) {}                             // int column
    SqlValue(bool v) : value_(static_cast<std::int64_t>(v ? 1 : 0)) {}  // flag, stored as 1 or 0
    SqlValue(float v);                                                  // float column, 7 significant digits
    SqlValue(double v) : value_(v) {}                                   // float column, unchanged
    SqlValue(std::string v) : value_(std::move(v)) {}                   // nvarchar column
    SqlValue(const char* v) : value_(std::string(v)) {}                 // nvarchar column
    SqlValue(std::string_view v) : value_(std::string(v)) {}            // nvarchar column

    bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }
    bool IsInteger() const { return std::holds_alternative<std::int64_t>(value_); }
    bool IsDouble() const { return std::holds_alternative<double>(value_); }
    bool IsText() const { return std::holds_alternative<std::string>(value_); }

    // Conversions; a null or a text where a number is wanted throws DatabaseError naming `what`.
    std::int32_t ToInt32(std::string_view what = "value") const;
    double ToDouble(std::string_view what = "value") const;
    float ToFloat(std::string_view what = "value") const;              // the stored double narrowed to 32 bits
    bool ToFlag(std::string_view what = "value") const;                // true only for a stored 1
    const std::string& ToText(std::string_view what = "value") const;  // a null is an error

    friend bool operator==(const SqlValue&, const SqlValue&) = default;

    using Variant = std::variant<std::monostate, std::int64_t, double, std::string>;
    const Variant& Raw() const { return value_; }

private:
    Variant value_;
};

// Parameter values of one statement, bound in order to its "?" placeholders.
using SqlParams = std::vector<SqlValue>;

// The 7-significant-digit decimal text of a 32-bit float in the "C" locale ("0.37", "7.5", "1e+10").
KORVANE_EXPORT std::string FloatText(float value);
// The double that a float is stored as: the value of FloatText(value).
KORVANE_EXPORT double FloatStored(float value);

// A forward-only reader over the rows of one SELECT. It holds the catalogue file open until Close
// (or its destruction).
class KORVANE_EXPORT SqlReader {
public:
    SqlReader();
    SqlReader(SqlReader&&) noexcept;
    SqlReader& operator=(SqlReader&&) noexcept;
    ~SqlReader();

    bool Read();                                          // moves to the next row; false after the last
    SqlValue Item(std::string_view column) const;         // current row's value by column name, any case
    SqlValue Item(std::int32_t index) const;              // current row's value by 0-based position
    std::int32_t FieldCount() const;                      // number of result columns
    std::int32_t Ordinal(std::string_view column) const;  // position of a column name, any case; throws if absent
    void Close();                                         // ends the reader and releases the file

    // Typed reads of the current row by position; a null or mistyped value throws DatabaseError.
    std::int32_t GetInt32(std::int32_t index) const;
    float GetFloat(std::int32_t index) const;
    bool GetFlag(std::int32_t index) const;
    std::string GetText(std::int32_t index) const;

    struct Impl;

private:
    friend class SqlQuery;
    explicit SqlReader(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Runs statements on the catalogue file named by dataBaseName. Every value is a bound parameter;
// nothing a caller passes as a value is ever made part of the SQL text.
class KORVANE_EXPORT SqlQuery {
public:
    static std::string dataBaseName;  // path of the working catalogue file
    static bool bReadOnly;            // open catalogue files for reading only (a server that only answers)
    // How long a statement waits for a lock another connection holds on the file before it fails, ms.
    static std::int32_t busyTimeoutMilliseconds;

    static void ExecuteNonQuery(const std::string& sql, const SqlParams& params = {});     // INSERT, UPDATE, DELETE
    static std::int32_t ExecuteInt(const std::string& sql, const SqlParams& params = {});  // first column of first row
    static SqlValue ExecuteObject(const std::string& sql, const SqlParams& params = {});   // null when no value
    static SqlReader ExecuteReader(const std::string& sql, const SqlParams& params = {});  // forward-only rows
    static void Close();  // releases what the last ExecuteReader holds open

    // values[i] for i in first..last = column name+i of the current row, narrowed to 32 bits.
    static void ReadSeries(const SqlReader& reader, std::span<float> values, std::string_view name, std::int32_t first,
                           std::int32_t last);

    // Double-quoted SQL identifier for a table or column name.
    static std::string QuoteName(std::string_view name);

    // The file path inside a connection text "Data Source='path'" (a bare path is taken as it is).
    static std::string PathFromConString(const std::string& conString);
};

// Runs the statements made while it lives on `path` in one transaction: Commit stores them,
// destruction without Commit rolls every one of them back. Inside a transaction or read scope on the same
// path it joins that one; on another path it is refused with a std::logic_error.
class KORVANE_EXPORT SqlTransaction {
public:
    explicit SqlTransaction(const std::string& path = SqlQuery::dataBaseName);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;

    void Commit();  // stores the changes

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// While it lives, the reads on `path` share one open file and one consistent view of it, so a run of
// many small reads opens the file and parses the catalogue's layout once. Nothing is to be written while
// it lives. Inside a transaction or another scope on the same path it does nothing; on another path it is
// refused with a std::logic_error.
class KORVANE_EXPORT SqlReadScope {
public:
    explicit SqlReadScope(const std::string& path = SqlQuery::dataBaseName);
    ~SqlReadScope();
    SqlReadScope(const SqlReadScope&) = delete;
    SqlReadScope& operator=(const SqlReadScope&) = delete;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace korvane
