#include "korvane/catalogue/TranslatePumpName.hpp"

#include <cstddef>
#include <string>
#include <vector>

#include "korvane/Error.hpp"
#include "korvane/NumberText.hpp"
#include "korvane/catalogue/SqlQuery.hpp"
#include "korvane/import/ReadDataBaseFromExcell.hpp"
#include "korvane/import/detail/ImportFile.hpp"

// The translation table's loader, beside the other readers of import files.

namespace korvane {

// The library's internals, used here by their plain names.
using namespace detail;

namespace {

// A decimal integer with an optional sign and white space around it; anything else is an ImportError.
std::int32_t ReadInteger(const std::vector<std::string>& fields, std::size_t index, std::int32_t line,
                         const char* column) {
    const std::string& text = fields[index];
    const auto value = NumberText::ReadInteger(text);
    if (!value)
        throw ImportError(ReadDataBaseFromExcell::ImportFilePath, line, static_cast<std::int32_t>(index) + 1, column,
                          text, "an integer");
    return *value;
}

}  // namespace

void TranslatePumpName::LoadValues(const std::string& type) {
    // Read the whole file first, and replace the rows in one transaction, so a bad line loses nothing.
    std::vector<std::string> lines = ReadDataBaseFromExcell::ReadImportLines();
    SqlTransaction transaction;
    SqlQuery::ExecuteNonQuery("DELETE FROM TranslatePumpName WHERE type = ?", {type});
    static const char* const columns[] = {"OldModel1", "OldModel2", "NewModel1", "NewModel2", "Prefix"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto line = static_cast<std::int32_t>(i) + 1;
        std::vector<std::string> fields = ReadDataBaseFromExcell::GetSeperatedItems(lines[i]);
        if (fields.size() < 5) {
            std::size_t missing = fields.size();
            throw ImportError(ReadDataBaseFromExcell::ImportFilePath, line, static_cast<std::int32_t>(missing) + 1,
                              columns[missing], "",
                              "present (the line has only " + std::to_string(missing) + " fields of 5)");
        }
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

}  // namespace korvane
