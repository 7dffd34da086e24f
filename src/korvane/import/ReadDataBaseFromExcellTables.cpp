// The table readers: one line of the import file becomes one row of a catalogue table.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "korvane/catalogue/BasePlateOH1.hpp"
#include "korvane/catalogue/BasePlateOH2.hpp"
#include "korvane/catalogue/CorrosionResistance.hpp"
#include "korvane/catalogue/Couplings.hpp"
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
#include "korvane/catalogue/PumpTypes.hpp"
#include "korvane/catalogue/PumpWeightVS4.hpp"
#include "korvane/catalogue/SealArrangement.hpp"
#include "korvane/catalogue/SkidSize.hpp"
#include "korvane/catalogue/SqlQuery.hpp"
#include "korvane/catalogue/TechnicalOH1.hpp"
#include "korvane/catalogue/TechnicalOH2.hpp"
#include "korvane/catalogue/TechnicalSEW.hpp"
#include "korvane/catalogue/TechnicalVS4.hpp"
#include "korvane/import/ReadDataBaseFromExcell.hpp"
#include "korvane/import/detail/ImportFile.hpp"

namespace korvane {

// The library's internals, used here by their plain names.
using namespace detail;

// One value shared by the whole class and open to change at run time. The table readers below
// don't read it themselves; they only choose between Encoding::Utf8 and Encoding::Ansi.
std::string ReadDataBaseFromExcell::AnsiCodePage = "windows-1252";

// Without a space, find returns npos and substr then keeps the whole text, so "M24" stays "M24"
// while "M24 x 4" gives "M24". An empty text gives an empty result, and so does one that starts
// with a space. Only the space character splits; a tab does not.
std::string ReadDataBaseFromExcell::GetFirst(const std::string& text) {
    return text.substr(0, text.find(' '));
}

namespace {

using Encoding = ImportFile::Encoding;

// Replaces rows of one table with the lines of the import file, all or nothing: the file is read first,
// then the delete and every insert run in one transaction, so a failing line leaves the table as it was.
template <class Spec, class DeleteRows, class ReadLine>
void Import(Encoding encoding, DeleteRows&& deleteRows, ReadLine&& readLine) {
    // Comes before the transaction so that a file that can't be read stops the import before any
    // row is touched.
    ImportFile file(encoding);
    SqlTransaction transaction;
    // Has to run inside the transaction and before the first insert. Outside it, a failing line
    // could not bring the old rows back; after the inserts, it would take the new rows with it.
    deleteRows();
    {
        // The inner block ends the life of the insert before Commit is called.
        TableInsert<Spec> insert;
        // A file without lines skips the loop and still reaches Commit, so importing it leaves the
        // rows chosen by deleteRows deleted with nothing in their place.
        for (std::size_t i = 0; i < file.Lines().size(); ++i) {
            FieldReader line(file, i);
            // Value-initialised anew for each line, so a field that readLine leaves alone, such as
            // hp when ReadMotors is called without it, holds its default and not the figure of the
            // line before.
            typename Spec::Record record{};
            // The reader keeps a position and each read takes the next field. The order of the
            // calls in a readLine is therefore the column order of the file, and swapping two of
            // them swaps the data. The name passed along does not pick the column.
            readLine(line, record);
            insert.Add(record);
        }
    }
    // Reached only when every line was read and added; an exception from any of them leaves the
    // function before this point.
    transaction.Commit();
}

// Works for any record with these seven text members: the OH1 and VS4 tables use it as their whole
// line, OH2 as the first part of a longer one. It leaves the reader on field 7, counted from 0,
// and ReadTechnicalOH2 continues from there, so a column added here moves the columns of all three
// files.
template <class Record>
void ReadTechnicalTexts(FieldReader& line, Record& tech) {
    tech.Model = line.Text("Model");
    tech.BearingBracket = line.Text("BearingBracket");
    tech.BearingSizeMotorSide = line.Text("BearingSizeMotorSide");
    tech.BearingSizePumpSide = line.Text("BearingSizePumpSide");
    tech.ShaftDiameterSealChamber = line.Text("ShaftDiameterSealChamber");
    tech.ShaftDiameterCoupling = line.Text("ShaftDiameterCoupling");
    tech.ShaftSealingSize = line.Text("ShaftSealingSize");
}

// A template because the OH1 and OH2 plates are separate record types that share these member
// names. The l columns are read with FirstWord, not Number, so only the leading word of such a
// cell is kept.
template <class Record>
void ReadBasePlate(FieldReader& line, Record& plate) {
    plate.BasePlateNumber = line.Number("BasePlateNumber");
    plate.NumberOfHolesPerSide = line.Integer("NumberOfHolesPerSide");
    plate.l1 = line.FirstWord("l1");
    plate.l2 = line.FirstWord("l2");
    plate.l3 = line.FirstWord("l3");
    plate.l4 = line.FirstWord("l4");
    plate.l5 = line.FirstWord("l5");
    plate.l6 = line.FirstWord("l6");
    plate.Weight = line.Number("Weight");
}

// Counted from 0, the model is field 0, the eight suction loads are fields 1 to 8 and the eight
// discharge loads fields 9 to 16. Both OH nozzle load tables use this function, so their files
// must share that layout.
void ReadNozzleLoadOH(FieldReader& line, sPumpNozzleLoadOH& load) {
    load.Model = line.Text("Model");
    // The Fx columns, here and for the discharge side, go through Truncated while the other loads
    // go through Integer. Keep the difference when moving or copying these lines.
    load.SuctionFx = line.Truncated("SuctionFx");
    load.SuctionFy = line.Integer("SuctionFy");
    load.SuctionFz = line.Integer("SuctionFz");
    load.SuctionFr = line.Integer("SuctionFr");
    load.SuctionMx = line.Integer("SuctionMx");
    load.SuctionMy = line.Integer("SuctionMy");
    load.SuctionMz = line.Integer("SuctionMz");
    load.SuctionMr = line.Integer("SuctionMr");
    load.DischargeFx = line.Truncated("DischargeFx");
    load.DischargeFy = line.Integer("DischargeFy");
    load.DischargeFz = line.Integer("DischargeFz");
    load.DischargeFr = line.Integer("DischargeFr");
    load.DischargeMx = line.Integer("DischargeMx");
    load.DischargeMy = line.Integer("DischargeMy");
    load.DischargeMz = line.Integer("DischargeMz");
    load.DischargeMr = line.Integer("DischargeMr");
}

// Reads six figures from wherever the caller left the reader, so it must be called after the
// columns in front of them. In ReadSafeAreaDimensions it starts at field 6, counted from 0; in
// ReadMotorDimensions the start depends on which optional columns the file has.
template <class Record>
void ReadDimensionFigures(FieldReader& line, Record& dim) {
    dim.a = line.Number("a");
    dim.b = line.Number("b");
    dim.f = line.Number("f");
    dim.k = line.Number("k");
    dim.p = line.Number("p");
    dim.PhiD = line.Number("PhiD");
}

// A column of the file and the record field it fills.
template <class Record, class T>
struct Cell {
    // Handed to the reader along with the read. The position in the array, not this text, decides
    // which column is taken.
    const char* Column;
    // A pointer to member, applied to a record as record.*Member. All cells of one array share the
    // type T, so a member of another type does not compile into it.
    T Record::*Member;
};

// The material classes resisting a medium, in file order.
constexpr Cell<sCorrosionResistance, bool> ResistanceFlags[] = {
    {"I1", &sCorrosionResistance::I1}, {"I2", &sCorrosionResistance::I2}, {"S1", &sCorrosionResistance::S1},
    {"S3", &sCorrosionResistance::S3}, {"S4", &sCorrosionResistance::S4}, {"S5", &sCorrosionResistance::S5},
    {"S6", &sCorrosionResistance::S6}, {"S8", &sCorrosionResistance::S8}, {"C6", &sCorrosionResistance::C6},
    {"A7", &sCorrosionResistance::A7}, {"A8", &sCorrosionResistance::A8}, {"D1", &sCorrosionResistance::D1},
    {"D2", &sCorrosionResistance::D2}, {"R1", &sCorrosionResistance::R1}, {"P1", &sCorrosionResistance::P1},
    {"P2", &sCorrosionResistance::P2}, {"T1", &sCorrosionResistance::T1},
};

// The outline figures of an OH1 pump after its nozzles, in file order.
constexpr Cell<sPumpDimensionOH1, float> OH1Figures[] = {
    {"a", &sPumpDimensionOH1::a},   {"f", &sPumpDimensionOH1::f},   {"h1", &sPumpDimensionOH1::h1},
    {"h2", &sPumpDimensionOH1::h2}, {"b", &sPumpDimensionOH1::b},   {"m1", &sPumpDimensionOH1::m1},
    {"m2", &sPumpDimensionOH1::m2}, {"n1", &sPumpDimensionOH1::n1}, {"n2", &sPumpDimensionOH1::n2},
    {"n3", &sPumpDimensionOH1::n3}, {"w", &sPumpDimensionOH1::w},   {"s1", &sPumpDimensionOH1::s1},
    {"s2", &sPumpDimensionOH1::s2}, {"d", &sPumpDimensionOH1::d},   {"l", &sPumpDimensionOH1::l},
    {"x", &sPumpDimensionOH1::x},
};

}  // namespace

// ---------------------------------------------------------------- motors

void ReadDataBaseFromExcell::ReadMotors(const std::string& type, std::int32_t rpm, bool hp) {
    // Only the motors of this type and rpm are replaced. The same two values are written into each
    // new row, so running the import again with the same arguments replaces exactly what the last
    // run stored.
    Import<MotorTable>(
        Encoding::Utf8, [&] { Motor::DeleteAll(type, rpm); },
        [&](FieldReader& line, sMotor& motor) {
            motor.KW = line.Number("KW");
            // When hp is false the column must be absent from the file. Nothing is read and the
            // reader does not move, so Frame is then field 1 instead of field 2, counted from 0.
            if (hp) motor.hp = line.Number("hp");
            motor.Frame = line.Text("Frame");
            motor.Speed = line.Integer("Speed");
            motor.Etta = line.Number("Etta");
            motor.CosPhi = line.Number("CosPhi");
            motor.IN = line.Number("IN");
            motor.IS_IN = line.Number("IS_IN");
            motor.Mass = line.Number("Mass");
            // The type and rpm come from the arguments, not from the file, and must match those
            // given to DeleteAll above. Otherwise a later import would not find these rows and
            // would add a second set.
            motor.type = type;
            motor.rpm = rpm;
        });
}

void ReadDataBaseFromExcell::ReadMotorDimensions(const std::string& type, bool Pole8, bool FlangeSize) {
    // Replaces one type at a time, so a file must hold all the frames of that type; those left out
    // of it are gone after the import.
    Import<MotorDimensionsTable>(
        Encoding::Utf8, [&] { MotorDimensions::DeleteAll(type); },
        [&](FieldReader& line, sMotorDimensions& dim) {
            dim.Frame = line.Text("Frame");
            dim.Pole2 = line.Flag("Pole2");
            dim.Pole4 = line.Flag("Pole4");
            dim.Pole6 = line.Flag("Pole6");
            // Pole8 and FlangeSize tell which optional columns the file has. The six figures that
            // follow start at field 4, counted from 0, with neither column, at field 5 with one
            // and at field 6 with both. A wrong argument shifts every column after it.
            if (Pole8) dim.Pole8 = line.Flag("Pole8");
            if (FlangeSize) dim.FlangeSize = line.Text("FlangeSize");
            ReadDimensionFigures(line, dim);
            dim.type = type;
        });
}

void ReadDataBaseFromExcell::ReadSafeArea(std::int32_t rpm) {
    // Selected by rpm alone, so the rows of other speeds stay. Unlike ReadMotors there is no type,
    // and the hp column is always expected.
    Import<MotorSafeAreaTable>(
        Encoding::Utf8, [&] { MotorSafeArea::DeleteAll(rpm); },
        [&](FieldReader& line, sMotorSafeArea& motor) {
            motor.KW = line.Number("KW");
            motor.hp = line.Number("hp");
            motor.Frame = line.Text("Frame");
            motor.Speed = line.Integer("Speed");
            motor.Ett = line.Number("Ett");
            motor.Etta = line.Number("Etta");
            motor.CosPhi = line.Number("CosPhi");
            motor.IN = line.Number("IN");
            motor.IS_IN = line.Number("IS_IN");
            motor.Mass = line.Number("Mass");
            motor.NoiseData = line.Number("NoiseData");
            motor.rpm = rpm;
        });
}

void ReadDataBaseFromExcell::ReadSafeAreaDimensions() {
    // Replaces the whole table. The Pole8 and FlangeSize columns, optional in ReadMotorDimensions,
    // must both be present here.
    Import<MotorSafeAreaDimensionsTable>(
        Encoding::Utf8, [] { MotorSafeAreaDimensions::DeleteAll(); },
        [](FieldReader& line, sMotorSafeAreaDimensions& dim) {
            dim.Frame = line.Text("Frame");
            dim.Pole2 = line.Flag("Pole2");
            dim.Pole4 = line.Flag("Pole4");
            dim.Pole6 = line.Flag("Pole6");
            dim.Pole8 = line.Flag("Pole8");
            dim.FlangeSize = line.Text("FlangeSize");
            ReadDimensionFigures(line, dim);
        });
}

void ReadDataBaseFromExcell::ReadMotorDrivers(const std::string& type) {
    // Import is not used because the file is a grid: the first line names the drivers and each
    // cell below becomes a row of its own, so one line can give several rows or none.
    ImportFile file(Encoding::Utf8);
    SqlTransaction transaction;
    // Runs before the test for an empty file, and the commit at the end is outside that test, so
    // an empty file removes the drivers of this type.
    MotorDrivers::DeleteAll(type);
    if (!file.Lines().empty()) {
        TableInsert<MotorDriversTable> insert;
        FieldReader header(file, 0);
        // Holds one name per header field, in column order. Its index is the column number, which
        // is how a cell further down finds its driver.
        std::vector<std::string> names;
        while (names.size() < header.Count()) names.push_back(header.Text("Name"));
        for (std::size_t i = 1; i < file.Lines().size(); ++i) {
            FieldReader line(file, i);
            // The lookup names[k] below relies on this check, as a line longer than the header
            // would index past the end. A shorter line is accepted and gives no rows for the
            // columns it lacks.
            if (line.Count() > names.size())
                line.Fail(names.size(), "Name", line.Peek(names.size()),
                          "under a driver name: the header line has " + std::to_string(names.size()) +
                              (names.size() == 1 ? " field" : " fields"));
            for (std::size_t k = 0; k < line.Count(); ++k) {
                sMotorDriver driver;
                driver.Option = line.Text("Opsion");
                // An empty cell means no row. The text is read before this test, so the reader has
                // already moved on and stays in step with k: with three names and a line whose
                // middle cell is empty, the rows go under names[0] and names[2].
                if (driver.Option.empty()) continue;
                driver.type = type;
                driver.Name = names[k];
                insert.Add(driver);
            }
        }
    }
    transaction.Commit();
}

// ---------------------------------------------------------------- couplings and materials

void ReadDataBaseFromExcell::ReadCouplings() {
    // No type or speed narrows the delete, so the file has to be the full coupling list.
    Import<CouplingsTable>(
        Encoding::Utf8, [] { Couplings::DeleteAll(); },
        [](FieldReader& line, sCoupling& coupling) {
            coupling.size = line.Integer("Size");
            coupling.TkN = line.Integer("TkN");
            coupling.MotorSideBoreDia = line.Integer("MotorSideBoreDia");
            coupling.PumpSideBoreDia = line.Integer("PumpSideBoreDia");
            coupling.SpacerLZ = line.Integer("SpacerLZ");
            coupling.SpacerBetweenShaft = line.Integer("SpacerBetweenShaft");
            coupling.Weight = line.Number("Weight");
        });
}

void ReadDataBaseFromExcell::ReadCorrosionResistance() {
    // Follows the same steps as Import by hand, because the insert takes three values and the last
    // of them is computed from the flags instead of being a field of the record.
    ImportFile file(Encoding::Utf8);
    SqlTransaction transaction;
    CorrosionResistance::DeleteAll();
    {
        // The seventeen flags are stored packed in one column, as the table's Add does.
        PreparedInsert insert("CorrosionResistance", {"PumpMedium", "Formula", "Material"});
        for (std::size_t i = 0; i < file.Lines().size(); ++i) {
            FieldReader line(file, i);
            sCorrosionResistance medium;
            medium.PumpMedium = line.Text("PumpMedium");
            medium.Formula = line.Text("Formula");
            // The flags are fields 2 to 18, counted from 0, in the order of ResistanceFlags. A
            // class added to or removed from that array changes the layout the file must have.
            for (const auto& [name, flag] : ResistanceFlags) medium.*flag = line.Flag(name);
            // The values stand in the order of the column names given to the insert. GetMaterial
            // must come after the loop above, since it works from the flags set there.
            insert.Run({SqlValue(medium.PumpMedium), SqlValue(medium.Formula),
                        SqlValue(CorrosionResistance::GetMaterial(medium))});
        }
    }
    transaction.Commit();
}

void ReadDataBaseFromExcell::ReadMaterials() {
    // Every column is taken as text, figures such as Hardness and the percentages included, so no
    // cell is parsed as a number here.
    Import<MaterialsTable>(
        Encoding::Utf8, [] { Materials::DeleteAll(); },
        [](FieldReader& line, sMaterial& material) {
            material.MaterialName = line.Text("MateralName");
            material.MaterialNo = line.Text("MaterialNo");
            material.Category = line.Text("Category");
            material.Usage = line.Text("Usage");
            material.NACE_MR_0175 = line.Text("NACE_MR_0175");
            material.TempRange = line.Text("TempRange");
            material.YieldStress = line.Text("YieldStress");
            material.Hardness = line.Text("Hardness");
            material.CarbonPercentage = line.Text("CarbonPercentage");
            material.ChromePercentage = line.Text("ChromePercentage");
            material.NikelPercentage = line.Text("NikelPercentage");
            material.MolbidenPercentage = line.Text("MolibdenPercentage");
            material.MangiumPercentage = line.Text("MangiumPercentage");
        });
}

void ReadDataBaseFromExcell::ReadMaterialClass() {
    // The class columns run in the order of ResistanceFlags but without D2, and one text column
    // precedes them instead of two. R1 is therefore field 13 here, counted from 0, and field 15 in
    // the corrosion file. The cells are texts, not flags.
    Import<MaterialClassTable>(
        Encoding::Utf8, [] { MaterialClass::DeleteAll(); },
        [](FieldReader& line, sMaterialClass& row) {
            row.Part = line.Text("Part");
            row.I1 = line.Text("I1");
            row.I2 = line.Text("I2");
            row.S1 = line.Text("S1");
            row.S3 = line.Text("S3");
            row.S4 = line.Text("S4");
            row.S5 = line.Text("S5");
            row.S6 = line.Text("S6");
            row.S8 = line.Text("S8");
            row.C6 = line.Text("C6");
            row.A7 = line.Text("A7");
            row.A8 = line.Text("A8");
            row.D1 = line.Text("D1");
            row.R1 = line.Text("R1");
            row.P1 = line.Text("P1");
            row.P2 = line.Text("P2");
            row.T1 = line.Text("T1");
        });
}

void ReadDataBaseFromExcell::ReadMaterialClassSEW() {
    // Has its own reader because the SEW classes are a different set from those of
    // ReadMaterialClass: a part name and six class columns.
    Import<MaterialClassSEWTable>(
        Encoding::Utf8, [] { MaterialClassSEW::DeleteAll(); },
        [](FieldReader& line, sMaterialClassSEW& row) {
            row.Part = line.Text("Part");
            row.G = line.Text("G");
            row.D = line.Text("D");
            row.B = line.Text("B");
            row.N = line.Text("N");
            row.NAB = line.Text("NAB");
            row.S = line.Text("S");
        });
}

// ---------------------------------------------------------------- construction data

// ---------------------------------------------------------------- construction data

void ReadDataBaseFromExcell::ReadPumpDimensionsOH1() {
    Import<PumpDimensionOH1Table>(
        Encoding::Utf8, [] { PumpDimensionOH1::DeleteAll(); },
        [](FieldReader& line, sPumpDimensionOH1& dim) {
            dim.Model = line.Text("Model");
            dim.Weight = line.Number("Weight");
            dim.PhiInlet = line.Truncated("PhiInlet");
            dim.PhiOutlet = line.Truncated("PhiOutlet");
            // The sixteen figures are fields 4 to 19, counted from 0, right after the two nozzle
            // columns. In this list b follows h2, unlike in ReadDimensionFigures, where it comes
            // second, so the two layouts can't be swapped.
            for (const auto& [name, figure] : OH1Figures) dim.*figure = line.Number(name);
        });
}

void ReadDataBaseFromExcell::ReadPumpDimensionsOH2() {
    // The encoding is fixed for each reader and not detected here. This list is read as Ansi,
    // while the OH1 and VS4 ones are Utf8; a file saved the other way would have its characters
    // outside ASCII misread.
    Import<PumpDimensionOH2Table>(
        Encoding::Ansi, [] { PumpDimensionOH2::DeleteAll(); },
        [](FieldReader& line, sPumpDimensionOH2& dim) {
            dim.PumpSize = line.Text("PumpSize");
            dim.Weight = line.Number("Weight");
            dim.BearingBracket = line.Text("BearingBracket");
            dim.DN1 = line.Integer("DN1");
            dim.DN2 = line.Integer("DN2");
            dim.a = line.Integer("a");
            dim.f = line.Integer("f");
            dim.c = line.Integer("c");
            dim.h1 = line.Integer("h1");
            dim.h2 = line.Integer("h2");
            dim.d1 = line.Integer("d1");
        });
}

void ReadDataBaseFromExcell::ReadPumpDimensionsVS4() {
    Import<PumpDimensionVS4Table>(
        Encoding::Utf8, [] { PumpDimensionVS4::DeleteAll(); },
        [](FieldReader& line, sPumpDimensionVS4& dim) {
            dim.Model = line.Text("Model");
            dim.DN2 = line.Integer("DN2");
            dim.DN3 = line.Integer("DN3");
            dim.HMax = line.Integer("HMax");
            dim.HMin = line.Integer("HMin");
            dim.LLL = line.Integer("LLL");
            dim.xMin = line.Integer("xMin");
            dim.SkidSize = line.Integer("SkidSize");
        });
}

void ReadDataBaseFromExcell::ReadPumpDimensionsSEW() {
    // The speed is a column here and not an argument, so one file covers all speeds and the delete
    // takes the whole table.
    Import<PumpDimensionSEWTable>(
        Encoding::Ansi, [] { PumpDimensionSEW::DeleteAll(); },
        [](FieldReader& line, sPumpDimensionSEW& dim) {
            dim.Model = line.Text("Model");
            dim.KW = line.Number("KW");
            dim.rpm = line.Integer("rpm");
            dim.Frame = line.Text("Frame");
            dim.MotorSize = line.Integer("MotorSize");
            dim.DN1 = line.Integer("DN1");
            dim.DN2 = line.Integer("DN2");
            dim.DN3 = line.Integer("DN3");
            dim.A = line.Integer("A");
            dim.B = line.Integer("B");
            dim.C = line.Integer("C");
            dim.E = line.Integer("E");
            dim.F = line.Integer("F");
            dim.WeightP = line.Number("WeightP");
            dim.WeightS = line.Number("WeightS");
        });
}

void ReadDataBaseFromExcell::ReadBasePlateOH1() {
    // The record type is written out because Import takes any callable and can't deduce which
    // instance of a bare template name is meant.
    Import<BasePlateOH1Table>(
        Encoding::Utf8, [] { BasePlateOH1::DeleteAll(); }, ReadBasePlate<sBasePlateOH1>);
}

void ReadDataBaseFromExcell::ReadBasePlateOH2() {
    Import<BasePlateOH2Table>(
        Encoding::Utf8, [] { BasePlateOH2::DeleteAll(); }, ReadBasePlate<sBasePlateOH2>);
}

void ReadDataBaseFromExcell::ReadSkidSize() {
    // Size150 is kept as text among whole numbers, so it is the one column after the skid number
    // that need not be numeric.
    Import<SkidSizeTable>(
        Encoding::Utf8, [] { SkidSize::DeleteAll(); },
        [](FieldReader& line, sSkidSize& skid) {
            skid.SkidSize = line.Integer("Skid_Size");
            skid.Size150 = line.Text("Size150");
            skid.D = line.Integer("D");
            skid.D1 = line.Integer("D1");
            skid.NoHoles = line.Integer("NoHoles");
            skid.w = line.Integer("W");
            skid.w1 = line.Integer("W1");
            skid.l = line.Integer("L");
            skid.l1 = line.Integer("L1");
            skid.Thk = line.Integer("Thk");
        });
}

void ReadDataBaseFromExcell::ReadPumpWeightVS4() {
    // The weight columns are stored as text, as they stand in the file; code that calculates with
    // them has to convert them first.
    Import<PumpWeightVS4Table>(
        Encoding::Utf8, [] { PumpWeightVS4::DeleteAll(); },
        [](FieldReader& line, sPumpWeightVS4& weight) {
            weight.Model = line.Text("Model");
            weight.H1000 = line.Text("H1000");
            weight.H2000 = line.Text("H2000");
            weight.H3000 = line.Text("H3000");
            weight.H4000 = line.Text("H4000");
            weight.H5000 = line.Text("H5000");
            weight.H6000 = line.Text("H6000");
        });
}

void ReadDataBaseFromExcell::ReadPumpNozzleLoadVS4() {
    // One set of eight loads after the model, nine fields in all, where ReadNozzleLoadOH expects
    // seventeen. As there, Fx is the column read with Truncated.
    Import<PumpNozzleLoadVS4Table>(
        Encoding::Utf8, [] { PumpNozzleLoadVS4::DeleteAll(); },
        [](FieldReader& line, sPumpNozzleLoadVS4& load) {
            load.Model = line.Text("Model");
            load.Fx = line.Truncated("Fx");
            load.Fy = line.Integer("Fy");
            load.Fz = line.Integer("Fz");
            load.Fr = line.Integer("Fr");
            load.Mx = line.Integer("Mx");
            load.My = line.Integer("My");
            load.Mz = line.Integer("Mz");
            load.Mr = line.Integer("Mr");
        });
}

void ReadDataBaseFromExcell::ReadPumpNozzleLoadOH1() {
    Import<PumpNozzleLoadOH1Table>(
        Encoding::Utf8, [] { PumpNozzleLoadOH1::DeleteAll(); }, ReadNozzleLoadOH);
}

void ReadDataBaseFromExcell::ReadPumpNozzleLoadOH2() {
    Import<PumpNozzleLoadOH2Table>(
        Encoding::Utf8, [] { PumpNozzleLoadOH2::DeleteAll(); }, ReadNozzleLoadOH);
}

// ---------------------------------------------------------------- technical data and seals

void ReadDataBaseFromExcell::ReadTechnicalOH1() {
    Import<TechnicalOH1Table>(
        Encoding::Utf8, [] { TechnicalOH1::DeleteAll(); }, ReadTechnicalTexts<sTechnicalOH1>);
}

void ReadDataBaseFromExcell::ReadTechnicalOH2() {
    Import<TechnicalOH2Table>(
        Encoding::Ansi, [] { TechnicalOH2::DeleteAll(); },
        [](FieldReader& line, sTechnicalOH2& tech) {
            // Must come first: it consumes fields 0 to 6, and the two wear ring columns are read
            // from where it stops.
            ReadTechnicalTexts(line, tech);
            tech.ImpellerWearRing = line.Text("ImpellerWearRing");
            tech.CasingWearing = line.Text("CasingWearRing");
        });
}

void ReadDataBaseFromExcell::ReadTechnicalVS4() {
    Import<TechnicalVS4Table>(
        Encoding::Utf8, [] { TechnicalVS4::DeleteAll(); }, ReadTechnicalTexts<sTechnicalVS4>);
}

void ReadDataBaseFromExcell::ReadTechnicalSEW() {
    // Does not build on ReadTechnicalTexts, as this file has its own thirteen columns and no
    // bearing bracket or coupling diameter. Speed is stored as text here, unlike the whole-number
    // rpm of ReadPumpDimensionsSEW.
    Import<TechnicalSEWTable>(
        Encoding::Ansi, [] { TechnicalSEW::DeleteAll(); },
        [](FieldReader& line, sTechnicalSEW& tech) {
            tech.Model = line.Text("Model");
            tech.P1 = line.Text("P1");
            tech.P2 = line.Text("P2");
            tech.Speed = line.Text("Speed");
            tech.BearingSizeMotorSide = line.Text("BearingSizeMotorSide");
            tech.BearingSizePumpSide = line.Text("BearingSizePumpSide");
            tech.ShaftSealingSizeMotorSide = line.Text("ShaftSealingSizeMotorSide");
            tech.ShaftSealingSizePumpSide = line.Text("ShaftSealingSizePumpSide");
            tech.ImpellerType = line.Text("ImpellerType");
            tech.FreePassage = line.Text("FreePassage");
            tech.MaterialOptions = line.Text("MaterialOptions");
            tech.CableSizePower = line.Text("CableSizePower");
            tech.CableSizeControl = line.Text("CableSizeControl");
            // Not a column of the file: every row gets this same fixed text.
            tech.InstallationType = "S, P, D";
        });
}

void ReadDataBaseFromExcell::ReadSealArrangements() {
    Import<SealArrangementTable>(
        Encoding::Utf8, [] { SealArrangement::DeleteAll(); },
        [](FieldReader& line, sSealArrangement& seal) {
            seal.DesignationCode = line.Text("DesignationCode");
            seal.Description = line.Text("Description");
            seal.APIPlan = line.Text("APIPlan");
            seal.Explanation = line.Text("Explanation");
        });
}

void ReadDataBaseFromExcell::ReadPumpTypes() {
    // The whole file is turned into records before the transaction opens, so a line that can't be
    // read stops the import with the table untouched. A file without lines changes nothing, unlike
    // one passed to Import.
    ImportFile file(Encoding::Utf8);
    std::vector<sPumpType> types;
    for (std::size_t i = 0; i < file.Lines().size(); ++i) {
        FieldReader line(file, i);
        // The reference holds only until the next emplace_back, which may move the vector's
        // elements, so it must not be kept beyond this pass of the loop.
        sPumpType& type = types.emplace_back();
        type.Name = line.Text("Name");
        type.Desc = line.Text("Description");
        type.Catalogue = line.Text("Catalogue");
        type.Brochure = line.Text("Brochure");
        type.image = line.Text("Image");
    }
    // The table has no whole-table delete: each line replaces the rows of its own type code.
    SqlTransaction transaction;
    // All deletes run before the first add. In a single loop, a name found on two lines would have
    // its first new row deleted again by the second line; this way both rows are added. Types the
    // file does not name keep their rows.
    for (const sPumpType& type : types) PumpTypes::Delete(type.Name);
    for (const sPumpType& type : types) PumpTypes::Add(type);
    transaction.Commit();
}

}  // namespace korvane
