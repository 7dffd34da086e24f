#pragma once

#include <cstdint>
#include <string>

#include "korvane/Export.hpp"

namespace korvane {

// Maps the model numbers of a pump family between its old and its new numbering ("TranslatePumpName").
// Names join the type code and the numbers with "-", as pump names do.
class KORVANE_EXPORT TranslatePumpName {
public:
    // Creates the table in the file named by the connection text.
    static void CreateTable(const std::string& conString);

    // Replaces the rows of one type with the lines of the import file: OldModel1, OldModel2, NewModel1,
    // NewModel2 (integers) and Prefix. A failing line leaves the table as it was.
    static void LoadValues(const std::string& type);

    // New-style name with speed of a pump given by old numbers: type-new1-new2[-Prefix]-speed.
    static std::string GetNewName(const std::string& type, std::int32_t model1, std::int32_t model2,
                                  std::int32_t speed);
    // New-style name without speed: type-new1-new2 followed directly by Prefix; OH1 is never translated.
    static std::string GetNewName(const std::string& type, std::int32_t model1, std::int32_t model2);
    // Old-style name with speed of a pump given by new numbers and suffix: type-old1-old2-speed.
    static std::string GetOldName(const std::string& type, std::int32_t model1, std::int32_t model2,
                                  const std::string& Prefix, std::int32_t speed);
    // Old-style name without speed: type-old1-old2; OH1 is never translated.
    static std::string GetOldName(const std::string& type, std::int32_t model1, std::int32_t model2,
                                  const std::string& Prefix);
};

}  // namespace korvane
