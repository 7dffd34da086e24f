/*
 * Converts between the public record, with one bool for each material class, and the stored row,
 * which packs them into one integer. Writes pass through ToRow and GetMaterial, reads through
 * FromRow and SetMaterials, and the generic table code behind Rows sees only the packed form. Both
 * directions walk kFlags, so a flag is read back from the same bit it was written to.
 */
#include "korvane/catalogue/CorrosionResistance.hpp"

#include <array>
#include <string_view>

#include "korvane/catalogue/Table.hpp"
#include "korvane/host/ComboBox.hpp"

namespace korvane {

namespace {

// The row as stored: the classes packed into "Material".
struct sCorrosionRow {
    std::string PumpMedium;
    std::string Formula;
    // Bit n holds the flag at index n of kFlags. The order of that array is therefore part of the
    // file format: moving an entry would change the meaning of rows already stored.
    std::int32_t Material = 0;
};

struct CorrosionResistanceTable {
    using Record = sCorrosionRow;
    static constexpr std::string_view Name = "CorrosionResistance";
    static constexpr auto Columns = std::to_array<Column<sCorrosionRow>>({
        NVarChar128("PumpMedium", &sCorrosionRow::PumpMedium),
        NVarChar128("Formula", &sCorrosionRow::Formula),
        Int("Material", &sCorrosionRow::Material),
    });
    static constexpr auto Key = std::to_array<std::string_view>({"PumpMedium"});
    static constexpr auto OrderBy = std::to_array<std::string_view>({"PumpMedium"});
};

using Rows = Table<CorrosionResistanceTable>;

// The flags in bit order.
constexpr std::array<bool sCorrosionResistance::*, 17> kFlags{
    &sCorrosionResistance::I1, &sCorrosionResistance::I2, &sCorrosionResistance::S1, &sCorrosionResistance::S3,
    &sCorrosionResistance::S4, &sCorrosionResistance::S5, &sCorrosionResistance::S6, &sCorrosionResistance::S8,
    &sCorrosionResistance::C6, &sCorrosionResistance::A7, &sCorrosionResistance::A8, &sCorrosionResistance::D1,
    &sCorrosionResistance::D2, &sCorrosionResistance::R1, &sCorrosionResistance::P1, &sCorrosionResistance::P2,
    &sCorrosionResistance::T1,
};

sCorrosionRow ToRow(const sCorrosionResistance& corrosion) {
    return {corrosion.PumpMedium, corrosion.Formula, CorrosionResistance::GetMaterial(corrosion)};
}

// Takes the row by value so that a caller done with it can move its strings in rather than copy
// them.
sCorrosionResistance FromRow(sCorrosionRow row) {
    sCorrosionResistance corrosion;
    corrosion.PumpMedium = std::move(row.PumpMedium);
    corrosion.Formula = std::move(row.Formula);
    CorrosionResistance::SetMaterials(corrosion, row.Material);
    return corrosion;
}

}  // namespace

void CorrosionResistance::CreateTable(const std::string& conString) {
    Rows::CreateTable(conString);
}

sCorrosionResistance CorrosionResistance::GetDetails(const std::string& PumpMedium) {
    return FromRow(Rows::GetDetails(PumpMedium));
}

std::vector<sCorrosionResistance> CorrosionResistance::GetAllDetails() {
    std::vector<sCorrosionResistance> result;
    // The reference is not const because each row is emptied into its result.
    for (sCorrosionRow& row : Rows::GetAllDetails()) result.push_back(FromRow(std::move(row)));
    return result;
}

bool CorrosionResistance::IsAvailable(const std::string& PumpMedium) {
    return Rows::IsAvailable(PumpMedium);
}

void CorrosionResistance::Add(const sCorrosionResistance& corrosion) {
    Rows::Add(ToRow(corrosion));
}

void CorrosionResistance::Delete(const std::string& PumpMedium) {
    Rows::Delete(PumpMedium);
}

void CorrosionResistance::DeleteAll() {
    Rows::DeleteAll();
}

void CorrosionResistance::Update(const std::string& PumpMedium, const sCorrosionResistance& corrosion) {
    Rows::Update(PumpMedium, ToRow(corrosion));
}

void CorrosionResistance::NewCorrosion() {
    sCorrosionResistance corrosion;
    corrosion.PumpMedium = "#Pumped Medium";
    corrosion.Formula = "Formula";
    Add(corrosion);
}

void CorrosionResistance::FillFluidNameComboBox(ComboBox& combo) {
    // The media are read before the list is cleared, so if the read throws, the combo box keeps
    // its old items.
    const std::vector<sCorrosionResistance> media = GetAllDetails();
    combo.Clear();
    for (const sCorrosionResistance& medium : media) combo.AddItem(medium.PumpMedium);
}

// A record with only I2 and S3 set gives bits 1 and 3, so 2 + 8 = 10. The last flag, T1, is bit
// 16, which leaves the sign bit unused.
std::int32_t CorrosionResistance::GetMaterial(const sCorrosionResistance& corrosion) {
    std::int32_t material = 0;
    for (std::size_t bit = 0; bit < kFlags.size(); ++bit)
        if (corrosion.*kFlags[bit]) material |= std::int32_t{1} << bit;
    return material;
}

// Each flag is overwritten, so classes set earlier in the record do not survive. For 10, shifting
// by 1 gives 5, which is odd and sets I2, while shifting by 2 gives 2, which is even and clears
// S1.
void CorrosionResistance::SetMaterials(sCorrosionResistance& corrosion, std::int32_t material) {
    for (std::size_t bit = 0; bit < kFlags.size(); ++bit) corrosion.*kFlags[bit] = (material >> bit) & 1;
}

}  // namespace korvane
