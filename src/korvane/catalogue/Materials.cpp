#include "korvane/catalogue/Materials.hpp"

namespace korvane {

void Materials::NewMaterial() {
    AddPlaceholder([&](sMaterial& row) { row.MaterialName = "#Material Name"; });
}

namespace {
// The same table read in the order its rows were added.
struct MaterialsAddedOrder {
    using Record = sMaterial;
    static constexpr std::string_view Name = MaterialsTable::Name;
    static constexpr auto Columns = MaterialsTable::Columns;
};
}  // namespace

sMaterial Materials::GetDetails_Freer(const std::string& Name) {
    sMaterial result;
    for (sMaterial& row : Table<MaterialsAddedOrder>::GetAllDetails())
        if (Name.find(row.MaterialName) != std::string::npos) result = std::move(row);
    return result;
}

}  // namespace korvane
