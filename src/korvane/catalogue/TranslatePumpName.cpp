/*
 * Translates pump names between old and new model numbers with the rows of one table, which an
 * import replaces one type at a time. The name builders look up a row by type and numbers, take
 * the translated numbers from it, and fall back to the numbers they were given when no row
 * matches. Going from new to old also needs the prefix to match. The overloads without a speed
 * return OH1 names untranslated, while those with a speed look up every type.
 */
#include "korvane/catalogue/TranslatePumpName.hpp"

#include "korvane/detail/NumberText.hpp"

#include <cstddef>
#include <optional>

#include "korvane/Error.hpp"
#include "korvane/catalogue/SqlQuery.hpp"
#include "korvane/catalogue/SqlTable.hpp"
#include "korvane/hydraulics/sPump.hpp"
#include "korvane/import/ReadDataBaseFromExcell.hpp"
#include "korvane/import/detail/ImportFile.hpp"

namespace korvane {

namespace {

std::string Join(const std::string& type, std::int32_t a, std::int32_t b) {
    return type + "-" + std::to_string(a) + "-" + std::to_string(b);
}

// A decimal integer with an optional sign and white space around it; anything else is an ImportError.
std::int32_t ReadInteger(const std::vector<std::string>& fields, std::size_t index, std::int32_t line,
                         const char* column) {
    const std::string& text = fields[index];
    const auto value = NumberText::ReadInteger(text);
    // The error counts fields from 1, so index 2 is reported as field 3.
    if (!value)
        throw ImportError(ReadDataBaseFromExcell::ImportFilePath, line, static_cast<std::int32_t>(index) + 1, column,
                          text, "an integer");
    return *value;
}

const char* const kTable = "TranslatePumpName";

}  // namespace

void TranslatePumpName::CreateTable(const std::string& conString) {
    SqlTable table(conString, kTable);
    table.AddColumn("type", "nvarchar(128)");
    table.AddColumn("OldModel1", "int");
    table.AddColumn("OldModel2", "int");
    table.AddColumn("NewModel1", "int");
    table.AddColumn("NewModel2", "int");
    table.AddColumn("Prefix", "nvarchar(128)");
    table.Create();
}

void TranslatePumpName::LoadValues(const std::string& type) {
    // Read the whole file first, and replace the rows in one transaction, so a bad line loses nothing.
    std::vector<std::string> lines = ReadDataBaseFromExcell::ReadImportLines();
    SqlTransaction transaction;
    // Deleting inside the transaction ties the removal to the Commit at the end, which an
    // ImportError thrown in the loop never reaches. Rows of other types are untouched.
    SqlQuery::ExecuteNonQuery("DELETE FROM TranslatePumpName WHERE type = ?", {type});
    static const char* const columns[] = {"OldModel1", "OldModel2", "NewModel1", "NewModel2", "Prefix"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto line = static_cast<std::int32_t>(i) + 1;
        std::vector<std::string> fields = ReadDataBaseFromExcell::GetSeperatedItems(lines[i]);
        // The field count is also the index of the first absent column: a line with 3 fields is
        // reported at field 4, NewModel2. Fields past the fifth are ignored.
        if (fields.size() < 5) {
            std::size_t missing = fields.size();
            throw ImportError(ReadDataBaseFromExcell::ImportFilePath, line, static_cast<std::int32_t>(missing) + 1,
                              columns[missing], "",
                              "present (the line has only " + std::to_string(missing) + " fields of 5)");
        }
        // Values are added in the order of the INSERT's placeholders: type, the four integers,
        // then Prefix.
        SqlParams row = {type};
        for (std::size_t f = 0; f < 4; ++f) row.emplace_back(ReadInteger(fields, f, line, columns[f]));
        if (!importtext::IsUtf8(fields[4]))
            throw ImportError(ReadDataBaseFromExcell::ImportFilePath, line, 5, columns[4], fields[4],
                              "UTF-8 text (save the sheet as UTF-8 or Unicode text)");
        row.emplace_back(fields[4]);
        SqlQuery::ExecuteNonQuery(
            "INSERT INTO TranslatePumpName (type, OldModel1, OldModel2, NewModel1, NewModel2, Prefix) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            row);
    }
    transaction.Commit();
}

namespace {

// The numbers and prefix of the last row matching a query, when one matches.
struct Translation {
    std::int32_t Model1 = 0;
    std::int32_t Model2 = 0;
    std::string Prefix;
};

// Reads through all the rows and overwrites the result each time; as both queries sort by rowid,
// the duplicate with the highest rowid wins. Columns are read by position, so a query must select
// the two numbers first and the prefix third. Without a match the result is empty.
std::optional<Translation> LastRow(const std::string& sql, const SqlParams& params) {
    std::optional<Translation> last;
    SqlReader reader = SqlQuery::ExecuteReader(sql, params);
    while (reader.Read()) last = Translation{reader.GetInt32(0), reader.GetInt32(1), reader.GetText(2)};
    reader.Close();
    return last;
}

std::optional<Translation> FromOld(const std::string& type, std::int32_t model1, std::int32_t model2) {
    return LastRow(
        "SELECT NewModel1, NewModel2, Prefix FROM TranslatePumpName "
        "WHERE type = ? AND OldModel1 = ? AND OldModel2 = ? ORDER BY rowid",
        {type, model1, model2});
}

// The prefix is part of the match, so the same new numbers can lead to different old ones under
// different prefixes.
std::optional<Translation> FromNew(const std::string& type, std::int32_t model1, std::int32_t model2,
                                   const std::string& prefix) {
    return LastRow(
        "SELECT OldModel1, OldModel2, Prefix FROM TranslatePumpName "
        "WHERE type = ? AND NewModel1 = ? AND NewModel2 = ? AND Prefix = ? ORDER BY rowid",
        {type, model1, model2, prefix});
}

}  // namespace

std::string TranslatePumpName::GetNewName(const std::string& type, std::int32_t model1, std::int32_t model2,
                                          std::int32_t speed) {
    std::string name = Join(type, model1, model2);
    // If a row maps OH2 40-200 to 50-250 with prefix "A", speed 2900 gives "OH2-50-250-A-2900"; an
    // empty prefix adds no extra dash.
    if (auto row = FromOld(type, model1, model2)) {
        name = Join(type, row->Model1, row->Model2);
        if (!row->Prefix.empty()) name += "-" + row->Prefix;
    }
    return name + "-" + std::to_string(speed);
}

std::string TranslatePumpName::GetNewName(const std::string& type, std::int32_t model1, std::int32_t model2) {
    if (type == "OH1") return Join(type, model1, model2);
    auto row = FromOld(type, model1, model2);
    // The prefix follows without a dash here: that same row gives "OH2-50-250A".
    return row ? Join(type, row->Model1, row->Model2) + row->Prefix : Join(type, model1, model2);
}

std::string TranslatePumpName::GetOldName(const std::string& type, std::int32_t model1, std::int32_t model2,
                                          const std::string& Prefix, std::int32_t speed) {
    auto row = FromNew(type, model1, model2, Prefix);
    return (row ? Join(type, row->Model1, row->Model2) : Join(type, model1, model2)) + "-" + std::to_string(speed);
}

std::string TranslatePumpName::GetOldName(const std::string& type, std::int32_t model1, std::int32_t model2,
                                          const std::string& Prefix) {
    if (type == "OH1") return Join(type, model1, model2);
    auto row = FromNew(type, model1, model2, Prefix);
    return row ? Join(type, row->Model1, row->Model2) : Join(type, model1, model2);
}

std::string sPump::GetOldName() const {
    // Calls the overload without speed and appends the speed itself, so an OH1 pump keeps its own
    // numbers here, whereas the overload taking a speed would look them up.
    return TranslatePumpName::GetOldName(type, model1, model2, suffix) + "-" + std::to_string(speed);
}

}  // namespace korvane
