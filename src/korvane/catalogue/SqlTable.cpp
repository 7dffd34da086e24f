/*
 * Collects column definitions in memory and turns them into one CREATE TABLE statement. Nothing
 * reaches the catalogue file until Create, so the columns have to be added before it is called.
 */
#include "korvane/catalogue/SqlTable.hpp"

#include "korvane/Error.hpp"
#include "korvane/catalogue/SqlQuery.hpp"
#include "korvane/catalogue/detail/SqlConnection.hpp"

namespace korvane {

// The library's internals, used here by their plain names.
using namespace detail;

SqlTable::SqlTable(std::string conString, std::string tableName)
    : conString_(std::move(conString)), tableName_(std::move(tableName)) {}

void SqlTable::AddColumn(std::string name, std::string type) {
    columns_.emplace_back(std::move(name), std::move(type));
}

void SqlTable::AddSeries(const std::string& name, std::int32_t first, std::int32_t last, const std::string& type) {
    // Both ends are included: name "Q" with first 1 and last 3 adds Q1, Q2 and Q3, while a first
    // above last adds nothing.
    for (std::int32_t i = first; i <= last; ++i) AddColumn(name + std::to_string(i), type);
}

void SqlTable::Create() {
    std::string path = SqlQuery::PathFromConString(conString_);
    if (columns_.empty()) throw DatabaseError(path, "table " + tableName_ + " has no columns");
    // The type goes into the SQL unquoted, so only these four exact spellings pass; names go
    // through QuoteName instead.
    for (const auto& [name, type] : columns_)
        if (type != "nvarchar(128)" && type != "nvarchar(1024)" && type != "int" && type != "float")
            throw DatabaseError(path, "column " + name + " of table " + tableName_ + " has the unknown type " + type);
    // The declared types are written as they are named so that other tools show them unchanged.
    std::string sql = "CREATE TABLE " + SqlQuery::QuoteName(tableName_) + " (";
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (i > 0) sql += ", ";
        sql += SqlQuery::QuoteName(columns_[i].first) + " " + columns_[i].second;
    }
    sql += ")";
    sqlite::Connection::Open(path).Execute(sql);
}

}  // namespace korvane
