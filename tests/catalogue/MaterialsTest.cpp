/*
 * Checks the material tables of a catalogue: pump media with their corrosion classes, material
 * records, and the parts lists of two material class tables. Rows go in through the table classes
 * and come back through their queries, with raw SQL used where the stored form itself matters.
 * Corrosion classes are flags in memory but a single integer in the table, so the same table of
 * bits drives both directions of that check. Parts lists turn rows, one per part, into a struct
 * with a field per part, filled from the column named by the class.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "catalogue/TablesFixture.hpp"
#include "korvane/Error.hpp"
#include "korvane/catalogue/CorrosionResistance.hpp"
#include "korvane/catalogue/MaterialClass.hpp"
#include "korvane/catalogue/MaterialClassSEW.hpp"
#include "korvane/catalogue/Materials.hpp"
#include "korvane/host/ComboBox.hpp"

namespace korvane {
namespace {

// Runs the base set-up first, then creates the four tables in the catalogue file through the
// inherited conString, so each test starts with them empty.
class MaterialsTablesTest : public test::CatalogueFile {
protected:
    void SetUp() override {
        CatalogueFile::SetUp();
        Materials::CreateTable(conString);
        MaterialClass::CreateTable(conString);
        MaterialClassSEW::CreateTable(conString);
        CorrosionResistance::CreateTable(conString);
    }
};

// Expected bit for each flag, doubling from 1 to 65536 over 17 entries, so the sum is 131071.
// SetBits walks this table in order, which is why expected lists elsewhere are written in
// ascending order.
const std::vector<std::pair<bool sCorrosionResistance::*, std::int32_t>> kBits = {
    {&sCorrosionResistance::I1, 1},     {&sCorrosionResistance::I2, 2},     {&sCorrosionResistance::S1, 4},
    {&sCorrosionResistance::S3, 8},     {&sCorrosionResistance::S4, 16},    {&sCorrosionResistance::S5, 32},
    {&sCorrosionResistance::S6, 64},    {&sCorrosionResistance::S8, 128},   {&sCorrosionResistance::C6, 256},
    {&sCorrosionResistance::A7, 512},   {&sCorrosionResistance::A8, 1024},  {&sCorrosionResistance::D1, 2048},
    {&sCorrosionResistance::D2, 4096},  {&sCorrosionResistance::R1, 8192},  {&sCorrosionResistance::P1, 16384},
    {&sCorrosionResistance::P2, 32768}, {&sCorrosionResistance::T1, 65536},
};

// Lists the bits of the flags that are set, so that a failed comparison prints which classes
// differ instead of a bare true or false.
std::vector<std::int32_t> SetBits(const sCorrosionResistance& c) {
    std::vector<std::int32_t> bits;
    for (const auto& [flag, bit] : kBits)
        if (c.*flag) bits.push_back(bit);
    return bits;
}

TEST(CorrosionResistanceTest, EachClassIsItsOwnBit) {
    for (const auto& [flag, bit] : kBits) {
        sCorrosionResistance c;
        c.*flag = true;
        EXPECT_EQ(CorrosionResistance::GetMaterial(c), bit);
        sCorrosionResistance back;
        back.I1 = true;  // cleared first
        CorrosionResistance::SetMaterials(back, bit);
        EXPECT_EQ(SetBits(back), std::vector<std::int32_t>{bit});
    }
    sCorrosionResistance all;
    // -1 has every bit of the integer set, so the 17 known flags come on and packing them again
    // gives 131071, with nothing left of the higher bits.
    CorrosionResistance::SetMaterials(all, -1);  // higher bits are ignored
    EXPECT_EQ(SetBits(all).size(), 17u);
    EXPECT_EQ(CorrosionResistance::GetMaterial(all), 131071);
    // 1 << 17 is 131072, the first bit above the known ones. The flags set just before must all go
    // off, which shows that unpacking clears as well as sets.
    CorrosionResistance::SetMaterials(all, 1 << 17);
    EXPECT_TRUE(SetBits(all).empty());
}

TEST_F(MaterialsTablesTest, MediumStoresItsClassesPackedAndReadsThemBack) {
    sCorrosionResistance acid;
    // The apostrophes would end an SQL string literal early if the name were pasted into the
    // statement as it is, so this name covers adding, finding and updating with quotes in the key.
    acid.PumpMedium = "Sulphuric acid 'dilute'";
    acid.Formula = "H2SO4";
    acid.S5 = acid.D2 = acid.T1 = true;
    CorrosionResistance::Add(acid);
    // Reads the column directly to fix the stored number, here 32 + 4096 + 65536 = 69664. A round
    // trip alone would also pass if packing and unpacking shared the same mistake.
    EXPECT_EQ(test::RawDb(path).Rows("SELECT Material FROM CorrosionResistance"),
              (std::vector<std::vector<std::string>>{{std::to_string(32 + 4096 + 65536)}}));
    const sCorrosionResistance back = CorrosionResistance::GetDetails("Sulphuric acid 'dilute'");
    EXPECT_EQ(back.Formula, "H2SO4");
    EXPECT_EQ(SetBits(back), (std::vector<std::int32_t>{32, 4096, 65536}));
    EXPECT_TRUE(CorrosionResistance::IsAvailable("Sulphuric acid 'dilute'"));
    // A medium with no row gives a record with no class set; it does not throw.
    EXPECT_TRUE(SetBits(CorrosionResistance::GetDetails("Water")).empty());

    // An update changes the medium's row, its name included.
    sCorrosionResistance renamed = back;
    renamed.PumpMedium = "Sulphuric acid";
    renamed.D2 = false;
    renamed.I1 = true;
    // The first argument is the name the row has now, the record holds the new one. Dropping D2
    // (4096) and adding I1 (1) turns 32, 4096, 65536 into 1, 32, 65536.
    CorrosionResistance::Update("Sulphuric acid 'dilute'", renamed);
    EXPECT_FALSE(CorrosionResistance::IsAvailable("Sulphuric acid 'dilute'"));
    EXPECT_EQ(SetBits(CorrosionResistance::GetDetails("Sulphuric acid")), (std::vector<std::int32_t>{1, 32, 65536}));

    CorrosionResistance::NewCorrosion();
    const auto all = CorrosionResistance::GetAllDetails();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].PumpMedium, "#Pumped Medium");  // ordered by medium
    EXPECT_EQ(all[0].Formula, "Formula");
    EXPECT_TRUE(SetBits(all[0]).empty());

    MemoryComboBox combo;
    // The stale entry shows that filling replaces the old items; no entry is selected afterwards.
    combo.Items = {"stale"};
    CorrosionResistance::FillFluidNameComboBox(combo);
    EXPECT_EQ(combo.Items, (std::vector<std::string>{"#Pumped Medium", "Sulphuric acid"}));
    EXPECT_EQ(combo.SelectedIndex, -1);
    CorrosionResistance::Delete("#Pumped Medium");
    CorrosionResistance::DeleteAll();
    EXPECT_TRUE(CorrosionResistance::GetAllDetails().empty());
}

sMaterial Material(const std::string& name, const std::string& molybdenum = "") {
    sMaterial m;
    m.MaterialName = name;
    m.MolbidenPercentage = molybdenum;
    return m;
}

// The lookup runs in reverse of a usual search: the stored name must occur inside the given text.
// Both CF8M and CF8 occur in "CF8M bar", and CF8 is returned because it was added last. When no
// name occurs, the record comes back with an empty name.
TEST_F(MaterialsTablesTest, MaterialWhoseNameOccursInALongerText) {
    Materials::Add(Material("CF8M", "2.5"));
    Materials::Add(Material("CF8", "0"));  // added later, sorts first: the order added decides
    Materials::Add(Material("A216 WCB"));
    EXPECT_EQ(Materials::GetDetails_Freer("ASTM A216 WCB cast, grade 2").MaterialName, "A216 WCB");
    EXPECT_EQ(Materials::GetDetails_Freer("CF8M bar").MaterialName, "CF8");
    EXPECT_EQ(Materials::GetDetails_Freer("cf8m bar").MaterialName, "");  // case counts
    EXPECT_EQ(Materials::GetDetails_Freer("Duplex 1.4462").MaterialName, "");
    Materials::NewMaterial();
    sMaterial unnamed = Material("");
    unnamed.Category = "unnamed";
    Materials::Add(unnamed);  // an empty name occurs in every text
    EXPECT_EQ(Materials::GetDetails_Freer("Duplex 1.4462").Category, "unnamed");
    // Three named materials, the row from NewMaterial and the unnamed one make five.
    EXPECT_EQ(Materials::GetAllDetails().size(), 5u);

    // An update by name changes only that row, and the molybdenum figure goes with it.
    sMaterial changed = Material("CF8M", "2.6");
    changed.Hardness = "HB 150";
    Materials::Update("CF8M", changed);
    EXPECT_EQ(Materials::GetDetails("CF8M").MolbidenPercentage, "2.6");
    EXPECT_EQ(Materials::GetDetails("CF8M").Hardness, "HB 150");
    EXPECT_EQ(Materials::GetDetails("CF8").MolbidenPercentage, "0");
}

// Adds a part row with just the S5, P1 and P2 columns given; the rest keep their defaults.
void AddPart(const std::string& part, const std::string& s5, const std::string& p1 = "", const std::string& p2 = "") {
    sMaterialClass row;
    row.Part = part;
    row.S5 = s5;
    row.P1 = p1;
    row.P2 = p2;
    MaterialClass::Add(row);
}

TEST_F(MaterialsTablesTest, PartsListOfAClassColumn) {
    // With no rows in the table an unknown class yields empty parts. Once rows exist, an unknown
    // class such as X9 throws instead.
    EXPECT_EQ(MaterialClass::GetParts("no such class").Impeller, "");  // nothing read, nothing to fail
    AddPart("Casing & Seal Chamber", "12% Cr");
    AddPart("Impeller", "12% Cr", "Duplex", "Super duplex");
    AddPart("Impeller", "CA6NM");  // the later row wins
    AddPart("Column (Only for VS4 Pumps)", "Carbon steel");
    AddPart("Wetted fasteners (bolts)", "4140");
    AddPart("Bearing housing", "Cast iron");  // not a listed part
    const sParts s5 = MaterialClass::GetParts("S5");
    EXPECT_EQ(s5.CaseAndSealChamber, "12% Cr");
    EXPECT_EQ(s5.Impeller, "CA6NM");
    EXPECT_EQ(s5.OnlyForVS4Pumps, "Carbon steel");
    EXPECT_EQ(s5.WettedFasteners, "4140");
    EXPECT_EQ(s5.Shaft, "");
    // The second Impeller row has no P2 value, and its empty text replaces "Super duplex" from the
    // first. The later row wins even when it is blank.
    EXPECT_EQ(MaterialClass::GetParts("p2").Impeller, "");  // class names in any case, as the engine's columns
    EXPECT_THROW(MaterialClass::GetParts("X9"), DatabaseError);
    // A class name holding a quote and further SQL is refused like any unknown column. The count
    // below confirms that the table still exists with its six rows, the duplicate Impeller and the
    // unlisted bearing housing included.
    EXPECT_THROW(MaterialClass::GetParts("S5\" FROM MaterialClass; DROP TABLE MaterialClass; --"), DatabaseError);
    EXPECT_EQ(test::RowCount(path, "MaterialClass"), 6);

    // P1 and P2 are columns of their own.
    sMaterialClass impeller = MaterialClass::GetDetails("Casing & Seal Chamber");
    impeller.P1 = "Duplex";
    impeller.P2 = "Super duplex";
    MaterialClass::Update("Casing & Seal Chamber", impeller);
    EXPECT_EQ(MaterialClass::GetParts("P1").CaseAndSealChamber, "Duplex");
    EXPECT_EQ(MaterialClass::GetParts("P2").CaseAndSealChamber, "Super duplex");
}

TEST_F(MaterialsTablesTest, SubmersiblePartsListCoversEveryPart) {
    // Pairs the text stored in the Part column with the struct field it must land in.
    const std::vector<std::pair<std::string, std::string sPartsSEW::*>> parts = {
        {"Casing / seal chamber", &sPartsSEW::CasingAndSealChamber},
        {"Impeller", &sPartsSEW::Impeller},
        {"Suction bush", &sPartsSEW::SuctionBush},
        {"Shaft", &sPartsSEW::Shaft},
        {"Motor frame", &sPartsSEW::MotorFrame},
        {"Mechanical seal", &sPartsSEW::MechanicalSeal},
        {"Motor Terminal box", &sPartsSEW::MotorTerminalBox},
        {"Cable gland", &sPartsSEW::CableGland},
        {"Cable", &sPartsSEW::Cable},
        {"Dock foot", &sPartsSEW::DockFoot},
        {"Cooling jacket", &sPartsSEW::CoolingJacket},
        {"Chain", &sPartsSEW::Chain},
        {"Guide rail", &sPartsSEW::GuideRail},
        {"Case and gland std / Wetted fasteners", &sPartsSEW::CaseAndGlandStudAndWettedFasteners},
    };
    for (std::size_t i = 0; i < parts.size(); ++i) {
        sMaterialClassSEW row;
        row.Part = parts[i].first;
        // Each row gets its own number in NAB, so a part text routed to the wrong field shows up
        // as a wrong number. The shared value in G could not reveal that.
        row.NAB = "NAB-" + std::to_string(i);
        row.G = "grey";
        MaterialClassSEW::Add(row);
    }
    const sPartsSEW nab = MaterialClassSEW::GetParts("NAB");
    for (std::size_t i = 0; i < parts.size(); ++i) EXPECT_EQ(nab.*parts[i].second, "NAB-" + std::to_string(i));
    EXPECT_EQ(MaterialClassSEW::GetParts("G").Chain, "grey");

    sMaterialClassSEW chain = MaterialClassSEW::GetDetails("Chain");
    chain.S = "316";
    MaterialClassSEW::Update("Chain", chain);
    EXPECT_EQ(MaterialClassSEW::GetParts("S").Chain, "316");
    // Only the Chain row was given an S value, so Cable must remain empty in that column.
    EXPECT_EQ(MaterialClassSEW::GetParts("S").Cable, "");
}

// OH2 and VS4 share one list; OH1 has its own, without S4, S8, C6 and A7 but with T1. SEW offers
// descriptive texts instead of bare codes. The lower-case oh1 gets nothing because the type is
// compared with case, and an unlisted type still empties the box.
TEST(MaterialClassTest, ClassesOfferedPerPumpType) {
    const std::vector<std::string> oh2 = {"I1", "I2", "S1", "S3", "S4", "S5", "S6", "S8", "C6", "A7", "A8", "D1"};
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"OH1", {"I1", "I2", "S1", "S3", "S5", "S6", "A8", "D1", "T1"}},
        {"OH2", oh2},
        {"VS4", oh2},
        {"SEW",
         {"G (Grey Cast Iron)", "D (Ductile Iron)", "B (Bronze)", "N (Ni-Resist)", "NAB (Ni-Al-Bronze)",
          "S (Stainless Steel)"}},
        {"OH3", {}},
        {"oh1", {}},
    };
    for (const auto& [type, items] : cases) {
        MemoryComboBox combo;
        combo.Items = {"stale"};
        MaterialClass::FillOptionMaterialComboBox(type, combo);
        EXPECT_EQ(combo.Items, items) << type;
        EXPECT_EQ(combo.SelectedIndex, -1) << type;
    }
}

}  // namespace
}  // namespace korvane
