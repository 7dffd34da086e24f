#pragma once

// Looks at a catalogue file through SQLite itself, independent of the library's access layer.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace korvane::test {

// Every table of a new catalogue, in creation order: the 27 tables, then the two base plate tables.
inline const std::vector<std::string> kCatalogueTables = {"PumpTypes",
                                                          "Pumps",
                                                          "Motors",
                                                          "MotorDimensions",
                                                          "MotorSafeArea",
                                                          "MotorSafeAreaDimensions",
                                                          "MotorDrivers",
                                                          "Couplings",
                                                          "CorrosionResistance",
                                                          "Materials",
                                                          "MaterialClass",
                                                          "MaterialClassSEW",
                                                          "PumpDimensionOH1",
                                                          "PumpDimensionOH2",
                                                          "PumpDimensionVS4",
                                                          "PumpDimensionSEW",
                                                          "SkidSize",
                                                          "PumpWeightVS4",
                                                          "PumpNozzleLoadVS4",
                                                          "PumpNozzleLoadOH1",
                                                          "PumpNozzleLoadOH2",
                                                          "TechnicalOH1",
                                                          "TechnicalOH2",
                                                          "TechnicalVS4",
                                                          "TechnicalSEW",
                                                          "SealArrangement",
                                                          "TranslatePumpName",
                                                          "BasePlateOH1",
                                                          "BasePlateOH2"};

// Opens a file with the engine directly; closes it on destruction.
class RawDb {
public:
    explicit RawDb(const std::string& path, bool create = false) {
        int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "cannot open " << path << ": " << sqlite3_errmsg(db_);
        }
    }
    ~RawDb() { sqlite3_close_v2(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    // Runs statements without parameters; a failure is a test failure.
    void Exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << (error ? error : "?");
            sqlite3_free(error);
        }
    }

    // Every row of a query, each column as text ("NULL" for a null).
    std::vector<std::vector<std::string>> Rows(const std::string& sql, const std::vector<std::string>& params = {}) {
        std::vector<std::vector<std::string>> rows;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
            return rows;
        }
        for (std::size_t i = 0; i < params.size(); ++i)
            sqlite3_bind_text(stmt, static_cast<int>(i) + 1, params[i].c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            auto& row = rows.emplace_back();
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                row.push_back(text ? text : "NULL");
            }
        }
        sqlite3_finalize(stmt);
        return rows;
    }

    sqlite3* Get() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// Makes an empty database file.
inline void CreateEmptyDatabase(const std::string& path) {
    RawDb db(path, true);
    db.Exec("PRAGMA user_version = 0");
}

// Table names in creation order.
inline std::vector<std::string> TableNames(const std::string& path) {
    std::vector<std::string> names;
    RawDb db(path);
    for (auto& row : db.Rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"))
        names.push_back(row[0]);
    return names;
}

// (name, declared type) of every column of a table, in position order.
inline std::vector<std::pair<std::string, std::string>> TableColumns(const std::string& path,
                                                                     const std::string& table) {
    std::vector<std::pair<std::string, std::string>> columns;
    RawDb db(path);
    for (auto& row : db.Rows("SELECT name, type FROM pragma_table_info(?) ORDER BY cid", {table}))
        columns.emplace_back(row[0], row[1]);
    return columns;
}

// Number of rows of a table.
inline std::int64_t RowCount(const std::string& path, const std::string& table) {
    RawDb db(path);
    auto rows = db.Rows("SELECT COUNT(*) FROM \"" + table + "\"");
    return rows.empty() ? -1 : std::stoll(rows[0][0]);
}

inline std::string LowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Whether the table in the file has exactly these columns and types in this order. Names compare exactly;
// types without case, as the engine reports "int" as INT while keeping the declared text in the schema.
inline ::testing::AssertionResult HasColumns(const std::string& path, const std::string& table,
                                             const std::vector<std::pair<std::string, std::string>>& expected) {
    auto actual = TableColumns(path, table);
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure()
               << table << " has " << actual.size() << " columns, expected " << expected.size();
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (actual[i].first != expected[i].first || LowerAscii(actual[i].second) != LowerAscii(expected[i].second))
            return ::testing::AssertionFailure()
                   << table << " column " << i + 1 << " is " << actual[i].first << " " << actual[i].second
                   << ", expected " << expected[i].first << " " << expected[i].second;
    return ::testing::AssertionSuccess();
}

}  // namespace korvane::test
