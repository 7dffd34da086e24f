#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/catalogue/Table.hpp"

namespace korvane {

class ComboBox;

// One pump family of the "PumpTypes" table.
struct KORVANE_EXPORT sPumpType {
    std::string Name;       // type code, as "OH2"
    std::string Desc;       // description
    std::string Catalogue;  // file name of the family's catalogue document in folder "Catalogues"
    std::string Brochure;   // file name of the family's brochure in folder "Brochures"
    std::string image;      // the family's image reference, stored and returned only

    // Opens the family's catalogue document, working directory/Catalogues/Catalogue, without waiting.
    void ExecuteCatalogue() const;
    // Opens the family's brochure, working directory/Brochures/Brochure, without waiting.
    void ExecuteBrochure() const;

    // Path of a family document: working directory/folder/file; a name that would leave the folder is a FileError.
    static std::string DocumentPath(const std::string& folder, const std::string& file);
};

struct KORVANE_EXPORT PumpTypesTable {
    using Record = sPumpType;
    static constexpr std::string_view Name = "PumpTypes";
    static constexpr auto Columns = std::to_array<Column<sPumpType>>({
        NVarChar128("Name", &sPumpType::Name),
        NVarChar1024("Description", &sPumpType::Desc),
        NVarChar1024("Catalogue", &sPumpType::Catalogue),
        NVarChar1024("Brochure", &sPumpType::Brochure),
        NVarChar1024("Image", &sPumpType::image),
    });
    static constexpr auto Key = std::to_array<std::string_view>({"Name"});
    static constexpr auto OrderBy = std::to_array<std::string_view>({"Name"});
};

// The pump families: key Name, listed by Name.
class KORVANE_EXPORT PumpTypes : public Table<PumpTypesTable> {
public:
    // Clears the list's items and appends every type's Name in name order; selects nothing.
    static void FillComboBox(ComboBox& combo);
    // Every type's Name, in name order.
    static std::vector<std::string> GetTypes();
};

}  // namespace korvane
