// Every table class of the motor, construction, materials, coupling, base plate, technical and seal data:
// its schema as SQLite sees it, and the common operations on rows filled in every column.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "catalogue/TablesFixture.hpp"
#include "korvane/catalogue/BasePlateOH1.hpp"
#include "korvane/catalogue/BasePlateOH2.hpp"
#include "korvane/catalogue/CorrosionResistance.hpp"
#include "korvane/catalogue/Couplings.hpp"
#include "korvane/catalogue/DataBase.hpp"
#include "korvane/catalogue/MaterialClass.hpp"
#include "korvane/catalogue/MaterialClassSEW.hpp"
#include "korvane/catalogue/Materials.hpp"
#include "korvane/catalogue/Motor.hpp"
#include "korvane/catalogue/MotorDimensions.hpp"
#include "korvane/catalogue/MotorDrivers.hpp"
#include "korvane/catalogue/MotorSafeArea.hpp"
#include "korvane/catalogue/MotorSafeAreaDimensions.hpp"
#include "korvane/catalogue/PumpDimensionOH1.hpp"
#include "korvane/catalogue/PumpDimensionOH2.hpp"
#include "korvane/catalogue/PumpDimensionSEW.hpp"
#include "korvane/catalogue/PumpDimensionVS4.hpp"
#include "korvane/catalogue/PumpNozzleLoadOH1.hpp"
#include "korvane/catalogue/PumpNozzleLoadOH2.hpp"
#include "korvane/catalogue/PumpNozzleLoadVS4.hpp"
#include "korvane/catalogue/PumpWeightVS4.hpp"
#include "korvane/catalogue/SealArrangement.hpp"
#include "korvane/catalogue/SkidSize.hpp"
#include "korvane/catalogue/TechnicalOH1.hpp"
#include "korvane/catalogue/TechnicalOH2.hpp"
#include "korvane/catalogue/TechnicalSEW.hpp"
#include "korvane/catalogue/TechnicalVS4.hpp"

namespace korvane {
namespace {

using Columns = std::vector<std::pair<std::string, std::string>>;

// The declared column types as the CREATE TABLE statements spell them. The schema test compares
// these texts, so a table that declares a column with another length or type name fails even where
// SQLite would store the same values.
const std::string T = "nvarchar(128)";
const std::string L = "nvarchar(1024)";
const std::string I = "int";
const std::string F = "float";

// Appends one column per name, all of the same type, after the columns already in head. Although
// head is the last argument, its columns come first: Named({"Weight"}, F, Named({"Size", "TkN"},
// I)) gives Size, TkN, Weight. Calls are nested this way to build a table of mixed types in its
// real column order. head is taken by value, so a shared list passed in stays as it was.
Columns Named(const std::vector<std::string>& names, const std::string& type, Columns head = {}) {
    for (const auto& name : names) head.emplace_back(name, type);
    return head;
}

// One table for the schema tests: the name to look up in the file, the class's own CreateTable,
// which takes the connection string, and the columns expected in order as name and declared type.
struct SchemaCase {
    std::string table;
    std::function<void(const std::string&)> create;
    Columns columns;
};

// Builds the 26 expected schemas written out by hand, independently of the Spec::Columns lists
// that the typed tests below rely on. A change to a table's columns therefore has to be made here
// as well, or both schema tests fail.
std::vector<SchemaCase> SchemaCases() {
    // Twelve columns: the six in the head (Frame, the four pole counts, FlangeSize) and then the
    // six floats. MotorSafeAreaDimensions uses this list as it is.
    const Columns motorDimensions =
        Named({"a", "b", "f", "k", "p", "PhiD"}, F,
              {{"Frame", T}, {"Pole2", I}, {"Pole4", I}, {"Pole6", I}, {"Pole8", I}, {"FlangeSize", T}});
    // MotorDimensions has the same twelve columns behind a leading type column, thirteen in all,
    // so the list is built by putting type first and appending the shared ones.
    Columns hazardousDimensions = {{"type", T}};
    hazardousDimensions.insert(hazardousDimensions.end(), motorDimensions.begin(), motorDimensions.end());
    // Shared by TechnicalOH1 and TechnicalVS4 unchanged. TechnicalOH2 passes it as the head, so
    // its two wear ring columns follow these seven.
    const Columns technical = Named({"Model", "BearingBracket", "BearingSizeMotorSide", "BearingSizePumpSide",
                                     "ShaftDiameterSealChamber", "ShaftDiameterCoupling", "ShaftSealingSize"},
                                    T);
    // Model first, then eight suction and eight discharge loads, seventeen columns; the OH1 and
    // OH2 nozzle tables are expected to be identical.
    const Columns nozzleOH = Named({"SuctionFx", "SuctionFy", "SuctionFz", "SuctionFr", "SuctionMx", "SuctionMy",
                                    "SuctionMz", "SuctionMr", "DischargeFx", "DischargeFy", "DischargeFz",
                                    "DischargeFr", "DischargeMx", "DischargeMy", "DischargeMz", "DischargeMr"},
                                   I, {{"Model", T}});
    // BasePlateNumber is a float column although it serves as a number of the plate, which is why
    // the base plate placeholder further down is marked with 1.0f and not with a text.
    const Columns basePlate =
        Named({"l1", "l2", "l3", "l4", "l5", "l6", "Weight"}, F, {{"BasePlateNumber", F}, {"NumberOfHolesPerSide", I}});
    return {
        {"Motors",
         &Motor::CreateTable,
         {{"type", T},
          {"Frame", T},
          {"rpm", I},
          {"KW", F},
          {"hp", F},
          {"Speed", I},
          {"Etta", F},
          {"CosPhi", F},
          {"_IN", F},
          {"IS_IN", F},
          {"Mass", F}}},
        {"MotorDimensions", &MotorDimensions::CreateTable, hazardousDimensions},
        {"MotorSafeArea",
         &MotorSafeArea::CreateTable,
         {{"Frame", T},
          {"rpm", I},
          {"KW", F},
          {"hp", F},
          {"Speed", I},
          {"Ett", F},
          {"Etta", F},
          {"CosPhi", F},
          {"_IN", F},
          {"IS_IN", F},
          {"Mass", F},
          {"NoiseData", F}}},
        {"MotorSafeAreaDimensions", &MotorSafeAreaDimensions::CreateTable, motorDimensions},
        {"MotorDrivers", &MotorDrivers::CreateTable, {{"type", T}, {"Name", T}, {"Opsion", T}}},
        {"Couplings", &Couplings::CreateTable,
         Named({"Weight"}, F,
               Named({"Size", "TkN", "MotorSideBoreDia", "PumpSideBoreDia", "SpacerLZ", "SpacerBetweenShaft"}, I))},
        {"CorrosionResistance",
         &CorrosionResistance::CreateTable,
         {{"PumpMedium", T}, {"Formula", T}, {"Material", I}}},
        {"Materials", &Materials::CreateTable,
         Named(
             {"MateralName", "MaterialNo", "Category", "Usage", "NACE_MR_0175", "TempRange", "YieldStress", "Hardness",
              "CarbonPercentage", "ChromePercentage", "NikelPercentage", "MolibdenPercentage", "MangiumPercentage"},
             T)},
        {"MaterialClass", &MaterialClass::CreateTable,
         Named({"Part", "I1", "I2", "S1", "S3", "S4", "S5", "S6", "S8", "C6", "A7", "A8", "D1", "R1", "P1", "P2", "T1"},
               T)},
        {"MaterialClassSEW", &MaterialClassSEW::CreateTable, Named({"Part", "G", "D", "B", "N", "NAB", "S"}, T)},
        {"PumpDimensionOH1", &PumpDimensionOH1::CreateTable,
         Named({"a", "f", "h1", "h2", "b", "m1", "m2", "n1", "n2", "n3", "w", "s1", "s2", "d", "l", "x"}, F,
               {{"Model", T}, {"Weight", F}, {"PhiInlet", I}, {"PhiOutlet", I}})},
        {"PumpDimensionOH2", &PumpDimensionOH2::CreateTable,
         Named({"DN1", "DN2", "a", "c", "f", "h1", "h2", "d1"}, I,
               {{"PumpSize", T}, {"Weight", F}, {"BearingBracket", T}})},
        {"PumpDimensionVS4", &PumpDimensionVS4::CreateTable,
         Named({"DN2", "DN3", "HMax", "HMin", "LLL", "xMin", "SkidSize"}, I, {{"Model", T}})},
        {"PumpDimensionSEW", &PumpDimensionSEW::CreateTable,
         Named({"WeightP", "WeightS"}, F,
               Named({"MotorSize", "DN1", "DN2", "DN3", "A", "B", "C", "E", "F"}, I,
                     {{"Model", T}, {"KW", F}, {"rpm", I}, {"Frame", T}}))},
        {"SkidSize", &SkidSize::CreateTable,
         Named({"D", "D1", "NoHoles", "W", "W1", "L", "L1", "Thk"}, I, {{"Skid_Size", I}, {"Size150", T}})},
        {"PumpWeightVS4", &PumpWeightVS4::CreateTable,
         Named({"Model", "H1000", "H2000", "H3000", "H4000", "H5000", "H6000"}, T)},
        {"PumpNozzleLoadVS4", &PumpNozzleLoadVS4::CreateTable,
         Named({"Fx", "Fy", "Fz", "Fr", "Mx", "My", "Mz", "Mr"}, I, {{"Model", T}})},
        {"PumpNozzleLoadOH1", &PumpNozzleLoadOH1::CreateTable, nozzleOH},
        {"PumpNozzleLoadOH2", &PumpNozzleLoadOH2::CreateTable, nozzleOH},
        {"TechnicalOH1", &TechnicalOH1::CreateTable, technical},
        {"TechnicalOH2", &TechnicalOH2::CreateTable, Named({"ImpellerWearRing", "CasingWearRing"}, T, technical)},
        {"TechnicalVS4", &TechnicalVS4::CreateTable, technical},
        {"TechnicalSEW", &TechnicalSEW::CreateTable,
         Named({"Model", "P1", "P2", "Speed", "BearingSizeMotorSide", "BearingSizePumpSide",
                "ShaftSealingSizeMotorSide", "ShaftSealingSizePumpSide", "ImpellerType", "FreePassage",
                "InsallationType", "MaterialOptions", "CableSizePower", "CableSizeControl"},
               T)},
        {"SealArrangement", &SealArrangement::CreateTable,
         Named({"DesignationCode", "Description", "APIPlan", "Explanation", "img"}, L)},
        {"BasePlateOH1", &BasePlateOH1::CreateTable, basePlate},
        {"BasePlateOH2", &BasePlateOH2::CreateTable, basePlate},
    };
}

using CatalogueSchemaTest = test::CatalogueFile;

// The tables are created one after another in the same catalogue file, so each CreateTable must
// also cope with a file that already holds others.
TEST_F(CatalogueSchemaTest, EveryTableHasItsColumnsInOrderAndStartsEmpty) {
    const auto cases = SchemaCases();
    for (const auto& c : cases) {
        // Names the table in a failure, which would otherwise point at the same line for all 26
        // cases.
        SCOPED_TRACE(c.table);
        c.create(conString);
        EXPECT_TRUE(test::HasColumns(path, c.table, c.columns));
        EXPECT_EQ(test::RowCount(path, c.table), 0);
    }
    // As many tables as cases: a CreateTable that made a second table, or none, would change the
    // count.
    EXPECT_EQ(test::TableNames(path).size(), cases.size());
}

// Goes through DataBase::CreateNewDataBase instead of the single CreateTable calls, and so shows
// that the two ways lead to the same schemas. It uses a directory of its own because the fixture's
// file is not needed.
TEST(NewCatalogueTest, HoldsAllTwentyNineTablesInOrderWithTheirColumns) {
    test::TempDir dir;
    const std::string path = dir.File("new.sdf");
    DataBase::CreateNewDataBase(path);
    // Compares the whole list of names, so an extra table, a table left out and a changed order
    // all fail here. The loop below then checks columns and emptiness for the tables listed in
    // SchemaCases.
    EXPECT_EQ(test::TableNames(path), test::kCatalogueTables);
    for (const auto& c : SchemaCases()) {
        EXPECT_TRUE(test::HasColumns(path, c.table, c.columns));
        EXPECT_EQ(test::RowCount(path, c.table), 0) << c.table;
    }
}

// Fields whose names differ from their columns, or that sit beside a look-alike, each land in their own column.
TEST_F(CatalogueSchemaTest, FieldsLandInTheirNamedColumns) {
    // One column to check: add stores a row through the class under test, and stored is the text a
    // plain SELECT of that column must then give.
    struct Case {
        std::string table;
        std::string column;
        std::function<void()> add;
        std::string stored;
    };
    // The expected texts show the storage type too: the float column hp gives "15.0" for 15, while
    // the int column Size gives "4". A float must also come back in its short form: 0.9f widened
    // to double is about 0.899999976, yet "0.9" is expected.
    const std::vector<Case> cases = {
        {"Motors", "_IN",
         [] {
             // The member IN belongs to the column _IN, with IS_IN as its look-alike. IS_IN is
             // left at its default, so a mix-up would not read 21.5.
             sMotor m;
             m.IN = 21.5f, m.KW = 11, m.hp = 15;
             Motor::Add(m);
         },
         "21.5"},
        {"Motors", "hp",
         [] {
             // KW and hp get different values, so a swap of the two would read "11.0" here.
             sMotor m;
             m.IN = 21.5f, m.KW = 11, m.hp = 15;
             Motor::Add(m);
         },
         "15.0"},
        {"MotorSafeArea", "Ett",
         [] {
             // Ett and Etta differ by one letter and are both float columns; 0.9 against 0.8 tells
             // which of them was written.
             sMotorSafeArea m;
             m.Ett = 0.9f, m.Etta = 0.8f, m.NoiseData = 72;
             MotorSafeArea::Add(m);
         },
         "0.9"},
        {"MotorSafeArea", "NoiseData",
         [] {
             sMotorSafeArea m;
             m.Ett = 0.9f, m.Etta = 0.8f, m.NoiseData = 72;
             MotorSafeArea::Add(m);
         },
         "72.0"},
        {"MotorDrivers", "Opsion",
         [] {
             // The braces fill the record by position, so this case also depends on the member
             // order type, Name, Opsion.
             MotorDrivers::Add({"Electric", "E1", "EExe II T3"});
         },
         "EExe II T3"},
        {"Couplings", "Size",
         [] {
             sCoupling c;
             c.size = 4, c.TkN = 9;
             Couplings::Add(c);
         },
         "4"},
        {"Materials", "MateralName",
         [] {
             sMaterial m;
             m.MaterialName = "1.4408";
             Materials::Add(m);
         },
         "1.4408"},
        {"Materials", "MolibdenPercentage",
         [] {
             sMaterial m;
             m.MolbidenPercentage = "2.5";
             Materials::Add(m);
         },
         "2.5"},
        {"SkidSize", "Skid_Size",
         [] {
             // The three SkidSize cases store the same row and read a different column each time.
             // With 3, 400 and 6 as values, a column that took its neighbour's member is
             // recognised by its number.
             sSkidSize k;
             k.SkidSize = 3, k.w = 400, k.NoHoles = 6;
             SkidSize::Add(k);
         },
         "3"},
        {"SkidSize", "W",
         [] {
             sSkidSize k;
             k.SkidSize = 3, k.w = 400, k.NoHoles = 6;
             SkidSize::Add(k);
         },
         "400"},
        {"SkidSize", "NoHoles",
         [] {
             sSkidSize k;
             k.SkidSize = 3, k.w = 400, k.NoHoles = 6;
             SkidSize::Add(k);
         },
         "6"},
        {"TechnicalOH2", "CasingWearRing",
         [] {
             // The member CasingWearing goes to the column CasingWearRing. The other ring is
             // filled with a different text, so that crossed columns would read "IW-1".
             sTechnicalOH2 t;
             t.CasingWearing = "CW-2", t.ImpellerWearRing = "IW-1";
             TechnicalOH2::Add(t);
         },
         "CW-2"},
        {"TechnicalSEW", "InsallationType",
         [] {
             sTechnicalSEW t;
             t.InstallationType = "wet well";
             TechnicalSEW::Add(t);
         },
         "wet well"},
        {"SealArrangement", "img",
         [] {
             sSealArrangement a;
             a.SealImage = "plan 11.png";
             SealArrangement::Add(a);
         },
         "plan 11.png"},
        {"PumpNozzleLoadOH1", "DischargeMr",
         [] {
             // The suction and discharge columns repeat the same endings; the 1 in SuctionMr would
             // show up here if the two sides were exchanged.
             sPumpNozzleLoadOH n;
             n.DischargeMr = 950, n.SuctionMr = 1;
             PumpNozzleLoadOH1::Add(n);
         },
         "950"},
    };
    // The tables are made up front because several cases share one and the DELETE below needs it
    // to exist.
    for (const auto& c : SchemaCases()) c.create(conString);
    test::RawDb raw(path);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table + "." + c.column);
        // Empties the table first, since Motors, MotorSafeArea, Materials and SkidSize occur in
        // more than one case and the comparison expects exactly one row.
        raw.Exec("DELETE FROM \"" + c.table + "\"");
        c.add();
        EXPECT_EQ(raw.Rows("SELECT \"" + c.column + "\" FROM \"" + c.table + "\""),
                  (std::vector<std::vector<std::string>>{{c.stored}}));
    }
}

// ---- the common operations, on rows with a distinct value in every column

// Row `seed` holds a value of its own in every column; key texts carry quotes and SQL text, which must be stored
// verbatim. The column named `descending` runs against the seed, so that an order by any other column shows.
template <class Spec>
typename Spec::Record Sample(int seed, std::string_view descending = {}) {
    // Value-initialised, so a member that no column refers to keeps its default instead of an
    // indeterminate value.
    typename Spec::Record record{};
    for (std::size_t c = 0; c < Spec::Columns.size(); ++c) {
        const auto& column = Spec::Columns[c];
        const int n = static_cast<int>(c);
        // Seeds 1, 2, 3 become 9, 8, 7 in the descending column. This keeps the values distinct
        // for seeds 1 to 9 and reverses their order in that column alone.
        const int s = column.Name == descending ? 10 - seed : seed;
        switch (column.Kind) {
            case ColumnKind::Text:
                // The leading "k" and digit make texts sort like the seed. For seed 1 and column
                // Frame of Motors the result is k1 it's "Frame"; DROP TABLE "Motors"; -- so both
                // quote characters, a statement end and a comment start pass through the insert
                // and the key lookups.
                record.*column.TextMember = "k" + std::to_string(s) + " it's \"" + std::string(column.Name) +
                                            "\"; DROP TABLE \"" + std::string(Spec::Name) + "\"; --";
                break;
            case ColumnKind::Int:
                // Seed in the hundreds, column index below: seed 2, column 3 gives 203. Values of
                // different seeds cannot meet as long as a table has fewer than 100 columns.
                record.*column.IntMember = s * 100 + n;
                break;
            case ColumnKind::Float:
                // The fraction reveals a float that passed through an integer on its way. The sum
                // is a double narrowed to float here, and StoredAsSample has to narrow in the same
                // way to get the same digits.
                record.*column.FloatMember = static_cast<float>(s * 100 + n + 0.37);
                break;
            case ColumnKind::Flag:
                // Neighbouring columns and consecutive seeds get opposite flags: seed 1 gives
                // false in column 1 and true in column 2. Two seeds of equal parity share the same
                // flags, so a flag alone does not identify a row.
                record.*column.FlagMember = (s + n) % 2 == 1;
                break;
        }
    }
    return record;
}

// Whether the stored row holds, column by column, what Sample(seed) put into that column: a field written by two
// columns, or a column left out, shows here.
template <class Spec>
::testing::AssertionResult StoredAsSample(const std::vector<std::string>& raw, int seed) {
    // The loop indexes the raw row and Spec::Columns in parallel, so their sizes must agree before
    // it starts.
    if (raw.size() != Spec::Columns.size()) return ::testing::AssertionFailure() << raw.size() << " columns";
    for (std::size_t c = 0; c < raw.size(); ++c) {
        const auto& column = Spec::Columns[c];
        const int n = static_cast<int>(c);
        std::string expected;
        // The expected texts are worked out from the column's position and not read from a Sample
        // record. Two columns bound to one member would otherwise agree with themselves. Only rows
        // made without a descending column match these formulas.
        switch (column.Kind) {
            case ColumnKind::Text:
                expected = "k" + std::to_string(seed) + " it's \"" + std::string(column.Name) + "\"; DROP TABLE \"" +
                           std::string(Spec::Name) + "\"; --";
                break;
            case ColumnKind::Int:
                expected = std::to_string(seed * 100 + n);
                break;
            case ColumnKind::Float:
                // Uses the same float rendering as the raw reader's text, after the same narrowing
                // as in Sample; comparing with the text of the double would differ in the last
                // digits.
                expected = FloatText(static_cast<float>(seed * 100 + n + 0.37));
                break;
            case ColumnKind::Flag:
                // Flags are expected in the database as the integers 1 and 0.
                expected = (seed + n) % 2 == 1 ? "1" : "0";
                break;
        }
        if (raw[c] != expected)
            return ::testing::AssertionFailure() << column.Name << " holds " << raw[c] << ", expected " << expected;
    }
    return ::testing::AssertionSuccess();
}

// Turns a record into its column values so that two records can be compared with == without an
// operator on each record type. The comparison sees just what the columns cover.
template <class Spec>
SqlParams Row(const typename Spec::Record& record) {
    return Table<Spec>::Values(record);
}

// The field of key column K; const for a const record.
template <class Spec, std::size_t K, class R>
auto& KeyField(R& record) {
    // Looks up the column named by Spec::Key[K] at compile time. It must be constexpr so that Kind
    // can steer the if constexpr below: a single return is left per column, and auto& can then be
    // a different type for each key.
    constexpr const auto& column = Spec::Columns[table_detail::ColumnIndex<Spec>(Spec::Key[K])];
    if constexpr (column.Kind == ColumnKind::Text)
        return record.*column.TextMember;
    else if constexpr (column.Kind == ColumnKind::Int)
        return record.*column.IntMember;
    else if constexpr (column.Kind == ColumnKind::Float)
        return record.*column.FloatMember;
    else
        return record.*column.FlagMember;
}

// make_tuple copies the key values, so the tuple stays valid when the record was a temporary such
// as Sample<Spec>(1). The order is that of Spec::Key.
template <class Spec, std::size_t... K>
auto KeyOf(const typename Spec::Record& record, std::index_sequence<K...>) {
    return std::make_tuple(KeyField<Spec, K>(record)...);
}

// Supplies the indices 0 up to the number of key columns minus one, so callers need not know how
// many columns a table's key has.
template <class Spec>
auto KeyOf(const typename Spec::Record& record) {
    return KeyOf<Spec>(record, std::make_index_sequence<Spec::Key.size()>());
}

// Row `record` changed in key column K only.
template <class Spec, std::size_t K>
typename Spec::Record OtherIn(typename Spec::Record record) {
    // Works on the by-value parameter, so the caller's row is untouched. The change is the
    // smallest that gives a different key: a text gets an "x" at its end, a flag is inverted, a
    // number grows by one.
    auto& field = KeyField<Spec, K>(record);
    if constexpr (std::is_same_v<std::decay_t<decltype(field)>, std::string>)
        field += "x";
    else if constexpr (std::is_same_v<std::decay_t<decltype(field)>, bool>)
        field = !field;
    else
        field += 1;
    return record;
}

// The key columns of `from` in `to`.
template <class Spec, std::size_t... K>
void CopyKey(const typename Spec::Record& from, typename Spec::Record& to, std::index_sequence<K...>) {
    ((KeyField<Spec, K>(to) = KeyField<Spec, K>(from)), ...);
}

// Gives a second row the same key while its other columns keep their own values, which is how the
// duplicate test makes two rows that can be told apart.
template <class Spec>
void CopyKey(const typename Spec::Record& from, typename Spec::Record& to) {
    CopyKey<Spec>(from, to, std::make_index_sequence<Spec::Key.size()>());
}

// What each class adds and how its placeholder row looks; the rest follows from the class.
template <class C, class S, const char* OrderBy, bool HasIsAvailable = true>
struct Case {
    using Class = C;
    using Spec = S;
    static constexpr std::string_view kOrderBy = OrderBy;  // the column GetAllDetails orders by; empty: order added
    static constexpr bool kHasIsAvailable = HasIsAvailable;
};

// Named arrays because a string literal cannot be a template argument. Each name must be spelled
// like the column in the Spec: Sample looks for it there, and if nothing matched, no column would
// be reversed and the expected order 3, 2, 1 would not come about.
constexpr char kAdded[] = "";
constexpr char kKW[] = "KW";
constexpr char kSize[] = "Size";
constexpr char kMaterialName[] = "MateralName";

// The pattern for the cases below: Placeholder stores a row through the class, and Expected
// changes a default record into what that row must hold. Here type and rpm come from the arguments
// and Frame gets the marker.
struct MotorCase : Case<Motor, MotorTable, kKW> {
    static void Placeholder() { Motor::NewMotor("EExe II", 2900); }
    static void Expected(sMotor& r) { r.type = "EExe II", r.rpm = 2900, r.Frame = "#Frame"; }
};
struct MotorSafeAreaCase : Case<MotorSafeArea, MotorSafeAreaTable, kKW> {
    static void Placeholder() { MotorSafeArea::NewMotorSafeArea(960); }
    static void Expected(sMotorSafeArea& r) { r.rpm = 960, r.Frame = "#Frame"; }
};
struct MotorDimensionsCase : Case<MotorDimensions, MotorDimensionsTable, kAdded> {
    static void Placeholder() { MotorDimensions::NewMotorDimension("EExnA II"); }
    static void Expected(sMotorDimensions& r) { r.type = "EExnA II", r.Frame = "#Frame"; }
};
struct MotorSafeAreaDimensionsCase : Case<MotorSafeAreaDimensions, MotorSafeAreaDimensionsTable, kAdded> {
    static void Placeholder() { MotorSafeAreaDimensions::NewMotorSafeAreaDimensions(); }
    static void Expected(sMotorSafeAreaDimensions& r) { r.Frame = "#Frame"; }
};
struct CouplingsCase : Case<Couplings, CouplingsTable, kSize> {
    static void Placeholder() { Couplings::NewCoupling(); }
    static void Expected(sCoupling& r) { r.size = 0; }
};
struct MaterialsCase : Case<Materials, MaterialsTable, kMaterialName> {
    static void Placeholder() { Materials::NewMaterial(); }
    static void Expected(sMaterial& r) { r.MaterialName = "#Material Name"; }
};
// The marker says material name although it is stored in Part; the SEW class uses the same text.
struct MaterialClassCase : Case<MaterialClass, MaterialClassTable, kAdded> {
    static void Placeholder() { MaterialClass::NewMaterialClass(); }
    static void Expected(sMaterialClass& r) { r.Part = "#Material Name"; }
};
struct MaterialClassSEWCase : Case<MaterialClassSEW, MaterialClassSEWTable, kAdded> {
    static void Placeholder() { MaterialClassSEW::NewMaterialClass(); }
    static void Expected(sMaterialClassSEW& r) { r.Part = "#Material Name"; }
};
// For the pump dimension classes that share the call NewDimension and a marker in Model.
// PumpDimensionOH2 has the same call but marks PumpSize, so it has a case of its own.
template <class C, class S, class R>
struct ModelCase : Case<C, S, kAdded> {
    static void Placeholder() { C::NewDimension(); }
    static void Expected(R& r) { r.Model = "#Model"; }
};
struct PumpDimensionOH2Case : Case<PumpDimensionOH2, PumpDimensionOH2Table, kAdded> {
    static void Placeholder() { PumpDimensionOH2::NewDimension(); }
    static void Expected(sPumpDimensionOH2& r) { r.PumpSize = "#PumpSize"; }
};
// This placeholder carries no marker: the row equals a default record, so its key is zero.
struct SkidSizeCase : Case<SkidSize, SkidSizeTable, kAdded> {
    static void Placeholder() { SkidSize::NewSkidSize(); }
    static void Expected(sSkidSize&) {}
};
struct PumpWeightVS4Case : Case<PumpWeightVS4, PumpWeightVS4Table, kAdded> {
    static void Placeholder() { PumpWeightVS4::NewWeight(); }
    static void Expected(sPumpWeightVS4& r) { r.Model = "#Model"; }
};
template <class C, class S, class R>
struct NozzleCase : Case<C, S, kAdded> {
    static void Placeholder() { C::NewNozzle(); }
    static void Expected(R& r) { r.Model = "#Model"; }
};
// The false switches off the IsAvailable checks, which the fixture then does not even compile for
// these classes.
template <class C, class S, class R>
struct TechnicalCase : Case<C, S, kAdded, false> {
    static void Placeholder() { C::NewTechnical(); }
    static void Expected(R& r) { r.Model = "#Model"; }
};
template <class C, class S, class R>
struct BasePlateCase : Case<C, S, kAdded> {
    static void Placeholder() { C::NewBasePlate(); }
    static void Expected(R& r) { r.BasePlateNumber = 1.0f; }
};

// Adapts the classes to one set of tests. Their keys differ in number and type, so the helpers
// take a whole record, draw the key from it and pass its parts as separate arguments.
template <class T>
class CommonOperationsTest : public test::CatalogueFile {
protected:
    using Class = typename T::Class;
    using Spec = typename T::Spec;
    using Record = typename Spec::Record;

    void SetUp() override {
        // The base fixture provides conString, so it is set up before the table is created. The
        // file then holds only the table under test.
        test::CatalogueFile::SetUp();
        Class::CreateTable(conString);
    }
    static Record Get(const Record& keyOf) {
        // std::apply spreads the key tuple over the parameters: for a key of model and speed this
        // becomes GetDetails(model, rpm). The parameters must therefore follow the order of
        // Spec::Key. Fields of keyOf outside the key have no influence.
        return std::apply([](const auto&... key) { return Class::GetDetails(key...); }, KeyOf<Spec>(keyOf));
    }
    static void Delete(const Record& keyOf) {
        std::apply([](const auto&... key) { Class::Delete(key...); }, KeyOf<Spec>(keyOf));
    }
    static void Update(const Record& keyOf, const Record& record) {
        // keyOf selects the rows by their old key, while record holds the new content, including a
        // possibly different key.
        std::apply([&](const auto&... key) { Class::Update(key..., record); }, KeyOf<Spec>(keyOf));
    }
    static void ExpectAvailable(const Record& keyOf, bool expected) {
        // The condition depends on the template parameter, so the discarded branch is not
        // instantiated and a class without IsAvailable still compiles. For such a class the helper
        // checks nothing.
        if constexpr (T::kHasIsAvailable) {
            EXPECT_EQ(std::apply([](const auto&... key) { return Class::IsAvailable(key...); }, KeyOf<Spec>(keyOf)),
                      expected);
        }
    }
};

using Cases =
    ::testing::Types<MotorCase, MotorSafeAreaCase, MotorDimensionsCase, MotorSafeAreaDimensionsCase, CouplingsCase,
                     MaterialsCase, MaterialClassCase, MaterialClassSEWCase,
                     ModelCase<PumpDimensionOH1, PumpDimensionOH1Table, sPumpDimensionOH1>, PumpDimensionOH2Case,
                     ModelCase<PumpDimensionVS4, PumpDimensionVS4Table, sPumpDimensionVS4>,
                     ModelCase<PumpDimensionSEW, PumpDimensionSEWTable, sPumpDimensionSEW>, SkidSizeCase,
                     PumpWeightVS4Case, NozzleCase<PumpNozzleLoadVS4, PumpNozzleLoadVS4Table, sPumpNozzleLoadVS4>,
                     NozzleCase<PumpNozzleLoadOH1, PumpNozzleLoadOH1Table, sPumpNozzleLoadOH>,
                     NozzleCase<PumpNozzleLoadOH2, PumpNozzleLoadOH2Table, sPumpNozzleLoadOH>,
                     TechnicalCase<TechnicalOH1, TechnicalOH1Table, sTechnicalOH1>,
                     TechnicalCase<TechnicalOH2, TechnicalOH2Table, sTechnicalOH2>,
                     TechnicalCase<TechnicalVS4, TechnicalVS4Table, sTechnicalVS4>,
                     BasePlateCase<BasePlateOH1, BasePlateOH1Table, sBasePlateOH1>,
                     BasePlateCase<BasePlateOH2, BasePlateOH2Table, sBasePlateOH2>>;
// Runs the five tests below once for each of the 22 cases, each run with a fresh fixture. A new
// table class joins them by a case in this list.
TYPED_TEST_SUITE(CommonOperationsTest, Cases);

TYPED_TEST(CommonOperationsTest, AddReadBackAndOrder) {
    using Spec = typename TestFixture::Spec;
    using Class = typename TestFixture::Class;
    // The row is checked twice: first by a raw SELECT, then through GetDetails. Reading back
    // through the class alone would hide two columns exchanged in the same way on writing and
    // reading.
    Class::Add(Sample<Spec>(1));
    const auto raw = test::RawDb(this->path).Rows("SELECT * FROM \"" + std::string(Spec::Name) + "\"");
    ASSERT_EQ(raw.size(), 1u);
    EXPECT_TRUE(StoredAsSample<Spec>(raw[0], 1));
    // Get is reached through this-> because the fixture is a dependent base class, where an
    // unqualified name would not be found.
    EXPECT_EQ(Row<Spec>(this->Get(Sample<Spec>(1))), Row<Spec>(Sample<Spec>(1)));
    this->ExpectAvailable(Sample<Spec>(1), true);

    Class::DeleteAll();
    constexpr std::string_view order = TypeParam::kOrderBy;
    // Added as 3, 1, 2, which is neither rising nor falling, so neither expected order can arise
    // by chance. For Motors, KW is column 3 and holds 703.37, 903.37 and 803.37 in that sequence;
    // sorted upwards this gives the seeds 3, 2, 1, whereas the other numbers would sort as 1, 2,
    // 3.
    for (int seed : {3, 1, 2}) Class::Add(Sample<Spec>(seed, order));
    std::vector<SqlParams> all;
    for (const auto& row : Class::GetAllDetails()) all.push_back(Row<Spec>(row));
    // Ordered by the column that runs against the seed, or in the order added.
    const std::vector<int> seeds = order.empty() ? std::vector<int>{3, 1, 2} : std::vector<int>{3, 2, 1};
    ASSERT_EQ(all.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(all[i], Row<Spec>(Sample<Spec>(seeds[i], order))) << i;

    // A key that is not stored reads as a default record.
    EXPECT_EQ(Row<Spec>(this->Get(Sample<Spec>(6))), Row<Spec>({}));
    // Seed 6 lies clear of the plain seeds 1 to 3 and of the reversed values 7 to 9, so it misses
    // even where the ordering column is also the key, as a coupling's size may be.
    this->ExpectAvailable(Sample<Spec>(6), false);
}

TYPED_TEST(CommonOperationsTest, EveryKeyColumnTellsRowsApart) {
    using Spec = typename TestFixture::Spec;
    using Class = typename TestFixture::Class;
    const auto row = Sample<Spec>(1);
    // A lambda called at once with the key indices; the fold over the comma operator runs the
    // inner lambda for one key column after the other, from left to right.
    [&]<std::size_t... K>(std::index_sequence<K...>) {
        (
            [&] {
                // Ends with the inner lambda, so a failure names just the key column being tried.
                SCOPED_TRACE(Spec::Key[K]);
                Class::DeleteAll();
                // The stored row agrees with the wanted one in all columns but this key column. A
                // WHERE clause that left the column out would find it, report it as available and
                // delete it, and each of the checks below would notice.
                Class::Add(OtherIn<Spec, K>(row));
                EXPECT_EQ(Row<Spec>(this->Get(row)), Row<Spec>({}));
                this->ExpectAvailable(row, false);
                // Deleting a key that is not stored must leave the near match in place and must
                // not throw.
                this->Delete(row);
                EXPECT_EQ(Class::GetAllDetails().size(), 1u);
            }(),
            ...);
    }
    (std::make_index_sequence<Spec::Key.size()>());
}

TYPED_TEST(CommonOperationsTest, DuplicateKeysAreKeptAndDeletedTogether) {
    using Spec = typename TestFixture::Spec;
    using Class = typename TestFixture::Class;
    const auto first = Sample<Spec>(1);
    // Seed 5 differs from seed 1 in the columns outside the key, so after the key is copied the
    // lookup still shows which of the two rows it returned.
    auto second = Sample<Spec>(5);
    CopyKey<Spec>(first, second);
    Class::Add(first);
    Class::Add(second);
    // A row with another key, there to show that the deletion below is limited to the matching
    // key.
    Class::Add(Sample<Spec>(2));
    EXPECT_EQ(Class::GetAllDetails().size(), 3u);
    EXPECT_EQ(Row<Spec>(this->Get(first)), Row<Spec>(second));  // the later row wins
    this->ExpectAvailable(first, true);

    // One call removes both rows of the shared key; had it taken only one, the availability check
    // or the count of one would fail.
    this->Delete(first);
    this->ExpectAvailable(first, false);
    const auto left = Class::GetAllDetails();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(Row<Spec>(left[0]), Row<Spec>(Sample<Spec>(2)));

    Class::DeleteAll();
    EXPECT_TRUE(Class::GetAllDetails().empty());
}

TYPED_TEST(CommonOperationsTest, UpdateSetsEveryColumnAndCanMoveTheKey) {
    using Spec = typename TestFixture::Spec;
    using Class = typename TestFixture::Class;
    Class::Add(Sample<Spec>(1));
    Class::Add(Sample<Spec>(2));
    // The record brings a new key, so the row moves from key 1 to key 3. The old key must then
    // read as a default record and the new one must hold all of the new values.
    this->Update(Sample<Spec>(1), Sample<Spec>(3));
    EXPECT_EQ(Row<Spec>(this->Get(Sample<Spec>(1))), Row<Spec>({}));
    EXPECT_EQ(Row<Spec>(this->Get(Sample<Spec>(3))), Row<Spec>(Sample<Spec>(3)));
    // The second row proves that the update was confined to the old key.
    EXPECT_EQ(Row<Spec>(this->Get(Sample<Spec>(2))), Row<Spec>(Sample<Spec>(2)));
    this->Update(Sample<Spec>(8), Sample<Spec>(4));  // a missing key changes nothing
    // Two rows as before: an update that finds nothing must not insert the record instead.
    EXPECT_EQ(Class::GetAllDetails().size(), 2u);
    EXPECT_EQ(Row<Spec>(this->Get(Sample<Spec>(4))), Row<Spec>({}));
}

TYPED_TEST(CommonOperationsTest, PlaceholderRowHoldsItsMarkerAndDefaultsElsewhere) {
    using Spec = typename TestFixture::Spec;
    using Class = typename TestFixture::Class;
    TypeParam::Placeholder();
    // Starts from a default record, so a column the placeholder fills beyond those set in Expected
    // makes the comparison fail.
    typename Spec::Record expected{};
    TypeParam::Expected(expected);
    const auto rows = Class::GetAllDetails();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Row<Spec>(rows[0]), Row<Spec>(expected));
    // Texts are stored as empty text, never as null.
    EXPECT_EQ(test::RawDb(this->path)
                  .Rows("SELECT COUNT(*) FROM \"" + std::string(Spec::Name) + "\" WHERE " +
                        [] {
                            // Joins one test per column, for example "Frame" IS NULL OR "rpm" IS
                            // NULL, and so counts rows with a null anywhere. The class's own read
                            // could not show this if it turned null into an empty text.
                            std::string any;
                            for (const auto& c : Spec::Columns)
                                any += (any.empty() ? "\"" : " OR \"") + std::string(c.Name) + "\" IS NULL";
                            return any;
                        }()),
              (std::vector<std::vector<std::string>>{{"0"}}));
}

using ConstructionTablesTest = test::CatalogueFile;

TEST_F(ConstructionTablesTest, SewDimensionsPerModelAndSpeed) {
    PumpDimensionSEW::CreateTable(conString);
    // Two rows with the same model, so only the speed separates them. Each gets its own power, 7.5
    // or 30, which tells the rows apart; both are exact as floats and can be compared with ==.
    for (std::int32_t rpm : {1450, 2900}) {
        sPumpDimensionSEW d;
        d.Model = "80-250";
        d.rpm = rpm;
        d.KW = rpm == 1450 ? 7.5f : 30.0f;
        PumpDimensionSEW::Add(d);
    }
    EXPECT_EQ(PumpDimensionSEW::GetDetails("80-250", 1450).KW, 7.5f);
    EXPECT_EQ(PumpDimensionSEW::GetDetails("80-250", 2900).KW, 30.0f);
    // Removes one speed of the model; the other must remain available.
    PumpDimensionSEW::Delete("80-250", 1450);
    EXPECT_FALSE(PumpDimensionSEW::IsAvailable("80-250", 1450));
    EXPECT_TRUE(PumpDimensionSEW::IsAvailable("80-250", 2900));
}

TEST_F(ConstructionTablesTest, SkidSizePlaceholdersShareSizeZero) {
    SkidSize::CreateTable(conString);
    SkidSize::NewSkidSize();
    SkidSize::NewSkidSize();
    EXPECT_TRUE(SkidSize::IsAvailable(0));
    // Takes a copy of one of the two equal rows; the stored rows change only with the Update,
    // which gets the old size 0 as a separate argument.
    sSkidSize moved = SkidSize::GetDetails(0);
    moved.SkidSize = 4;
    moved.NoHoles = 8;
    SkidSize::Update(0, moved);  // moves both rows
    EXPECT_FALSE(SkidSize::IsAvailable(0));
    EXPECT_EQ(SkidSize::GetDetails(4).NoHoles, 8);
    // Both rows now carry size 4, so this one deletion has to empty the table. A row left behind
    // at size 0 or 4 would show in the last check.
    SkidSize::Delete(4);
    EXPECT_TRUE(SkidSize::GetAllDetails().empty());
}

}  // namespace
}  // namespace korvane
