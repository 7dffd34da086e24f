/*
 * Translates a pump's model numbers between the old and the new numbering by looking them up in
 * one SQL table, then builds the name text from the result. GetNewName goes through FromOld and
 * GetOldName through FromNew, and both end in LastRow, which runs the query. When no row matches,
 * the given numbers go into the name unchanged, so a missing translation is not an error.
 */
#include "korvane/catalogue/TranslatePumpName.hpp"

#include <cstddef>
#include <optional>

#include "korvane/Error.hpp"
#include "korvane/catalogue/SqlQuery.hpp"
#include "korvane/catalogue/SqlTable.hpp"
#include "korvane/hydraulics/sPump.hpp"

namespace korvane {

namespace {

std::string Join(const std::string& type, std::int32_t a, std::int32_t b) {
    return type + "-" + std::to_string(a) + "-" + std::to_string(b);
}

// Used only to create the table; the two queries below spell the name out in their SQL text, so a
// rename must change all three places.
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

namespace {

// The numbers and prefix of the last row matching a query, when one matches.
struct Translation {
    std::int32_t Model1 = 0;
    std::int32_t Model2 = 0;
    std::string Prefix;
};

// Both callers order by rowid, so when several rows match, the one with the highest rowid wins.
// The select list must give two integers and then the prefix, in that order.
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

// The prefix is part of the lookup, so rows may share new numbers and differ only in Prefix. A row
// whose Prefix is NULL does not match, since SQL equality with NULL is not true.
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
    if (auto row = FromOld(type, model1, model2)) {
        name = Join(type, row->Model1, row->Model2);
        // Old 40, 200 stored as new 50, 210 with Prefix XL gives type-50-210-XL-speed; an empty
        // Prefix adds no extra dash.
        if (!row->Prefix.empty()) name += "-" + row->Prefix;
    }
    return name + "-" + std::to_string(speed);
}

std::string TranslatePumpName::GetNewName(const std::string& type, std::int32_t model1, std::int32_t model2) {
    if (type == "OH1") return Join(type, model1, model2);
    auto row = FromOld(type, model1, model2);
    // Here the prefix follows without a dash, as in type-50-210XL.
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
    // Takes the overload without speed and adds the speed itself, so an OH1 pump keeps its
    // numbers; the overload with speed would look OH1 up too.
    return TranslatePumpName::GetOldName(type, model1, model2, suffix) + "-" + std::to_string(speed);
}

}  // namespace korvane
