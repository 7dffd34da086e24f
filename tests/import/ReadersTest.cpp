/*
 * Runs the table readers on small hand-written texts and looks at what the catalogue holds
 * afterwards. A test writes a text with UseFile, calls a reader that opens it through
 * ImportFilePath, and reads the rows back with GetAllDetails or GetDetails. The first test pins
 * down the column layouts; the others cover trimming, failed imports, number formats, which rows
 * an import replaces, and encodings. The database lives as long as one test, so the cases of a
 * loop see the rows that earlier cases stored.
 */
#include <gtest/gtest.h>

#include <functional>
#include <locale>
#include <string>
#include <vector>

#include "ImportFixture.hpp"
#include "korvane/Error.hpp"
#include "korvane/import/ReadDataBaseFromExcell.hpp"

namespace korvane {
namespace {

using test::ImportFixture;
using R = ReadDataBaseFromExcell;

class ReadersTest : public ImportFixture {};

// Every reader with one line in its layout; the checks cover each field's kind and the last column, so a
// shifted or missing column shows.
struct ReaderCase {
    const char* name;
    std::string file;
    // Carries the arguments of its reader, so that readers with different parameters fit into one
    // table.
    std::function<void()> read;
    // Runs after read has returned and sees the rows of the earlier cases as well as its own.
    std::function<void()> check;
};

TEST_F(ReadersTest, EveryReaderStoresItsLayout) {
    const std::string dash = "\xE2\x80\x93";  // en dash in UTF-8
    // The order of the cases matters, because they share one database. The OH2 base plate and
    // nozzle load cases look for the OH1 rows stored just before them, which shows that an import
    // for one family leaves the other alone.
    const std::vector<ReaderCase> cases = {
        {"motors with hp", "11\t15\tD160M\t2935\t91.2\t0.88\t19.8\t7.4\t140\n",
         [] { R::ReadMotors("EExd EExde II", 2900, true); },
         [] {
             auto m = Motor::GetAllDetails().at(0);
             EXPECT_EQ(m.type, "EExd EExde II");
             // Type and rpm come from the reader's arguments, not from the file. The file's own
             // Speed column is a separate value, 2935 here.
             EXPECT_EQ(m.rpm, 2900);
             EXPECT_FLOAT_EQ(m.KW, 11);
             EXPECT_FLOAT_EQ(m.hp, 15);
             EXPECT_EQ(m.Frame, "D160M");
             EXPECT_EQ(m.Speed, 2935);
             EXPECT_FLOAT_EQ(m.Etta, 91.2f);
             EXPECT_FLOAT_EQ(m.CosPhi, 0.88f);
             EXPECT_FLOAT_EQ(m.IN, 19.8f);
             EXPECT_FLOAT_EQ(m.IS_IN, 7.4f);
             EXPECT_FLOAT_EQ(m.Mass, 140);
         }},
        {"motors without hp", "0.37\tE71M\t1405\t78\t0.73\t0.9\t5.8\t10\n",
         [] { R::ReadMotors("EExe II", 1450, false); },
         [] {
             // Row 0 although the 11 kW motor of the case before is still stored: GetAllDetails
             // does not return the rows in the order of their import.
             auto m = Motor::GetAllDetails().at(0);
             EXPECT_FLOAT_EQ(m.KW, 0.37f);
             // Without an hp column the reader stores 0, and Frame is the second field instead of
             // the third.
             EXPECT_FLOAT_EQ(m.hp, 0);
             EXPECT_EQ(m.Frame, "E71M");
             EXPECT_EQ(m.Speed, 1405);
             EXPECT_FLOAT_EQ(m.Mass, 10);
         }},
        {"motor dimensions, both optional columns", "D225M\t1\t0\t1\t1\tFF400\t356\t311\t110\t972\t450\t55\n",
         [] { R::ReadMotorDimensions("EExd EExde II", true, true); },
         [] {
             auto d = MotorDimensions::GetAllDetails().at(0);
             EXPECT_EQ(d.type, "EExd EExde II");
             EXPECT_EQ(d.Frame, "D225M");
             // Pole4 is the only 0 among the four flags, so a reader that mixed it up with a
             // neighbour would fail here.
             EXPECT_TRUE(d.Pole2);
             EXPECT_FALSE(d.Pole4);
             EXPECT_TRUE(d.Pole6);
             EXPECT_TRUE(d.Pole8);
             EXPECT_EQ(d.FlangeSize, "FF400");
             EXPECT_FLOAT_EQ(d.a, 356);
             EXPECT_FLOAT_EQ(d.k, 972);
             EXPECT_FLOAT_EQ(d.PhiD, 55);
         }},
        {"motor dimensions, neither optional column", "E80M\t1\t1\t1\t125\t100\t40\t283\t200\t19\n",
         [] { R::ReadMotorDimensions("EExe II", false, false); },
         [] {
             // The row of the case before is still in the table, so this one is taken from the
             // end.
             auto d = MotorDimensions::GetAllDetails().back();
             // Both optional columns are absent: Pole8 is stored as false, FlangeSize as empty
             // text, and a is read from the field right behind Pole6.
             EXPECT_FALSE(d.Pole8);
             EXPECT_EQ(d.FlangeSize, "");
             EXPECT_FLOAT_EQ(d.a, 125);
             EXPECT_FLOAT_EQ(d.PhiD, 19);
         }},
        {"safe area", "15\t20\t160M\t2930\t92.2\t91.9\t0.88\t26.8\t7.5\t119\t69\n", [] { R::ReadSafeArea(2900); },
         [] {
             auto m = MotorSafeArea::GetAllDetails().at(0);
             EXPECT_EQ(m.rpm, 2900);
             EXPECT_FLOAT_EQ(m.KW, 15);
             EXPECT_FLOAT_EQ(m.hp, 20);
             EXPECT_EQ(m.Frame, "160M");
             EXPECT_EQ(m.Speed, 2930);
             // Ett and Etta are neighbouring columns with close values, 92.2 and 91.9, so swapped
             // columns would look plausible and show only in an exact comparison.
             EXPECT_FLOAT_EQ(m.Ett, 92.2f);
             EXPECT_FLOAT_EQ(m.Etta, 91.9f);
             EXPECT_FLOAT_EQ(m.NoiseData, 69);
         }},
        {"safe area dimensions", "315S\t0\t1\t1\t1\tFF600\t508\t406\t170\t1180\t660\t80\n",
         [] { R::ReadSafeAreaDimensions(); },
         [] {
             auto d = MotorSafeAreaDimensions::GetAllDetails().at(0);
             EXPECT_EQ(d.Frame, "315S");
             EXPECT_FALSE(d.Pole2);
             EXPECT_TRUE(d.Pole8);
             EXPECT_EQ(d.FlangeSize, "FF600");
             EXPECT_FLOAT_EQ(d.PhiD, 80);
         }},
        {"couplings", "3\t200\t42\t38\t140\t141\t5.2\n", [] { R::ReadCouplings(); },
         [] {
             auto c = Couplings::GetAllDetails().at(0);
             EXPECT_EQ(c.size, 3);
             EXPECT_EQ(c.TkN, 200);
             EXPECT_EQ(c.MotorSideBoreDia, 42);
             EXPECT_EQ(c.PumpSideBoreDia, 38);
             EXPECT_EQ(c.SpacerLZ, 140);
             EXPECT_EQ(c.SpacerBetweenShaft, 141);
             EXPECT_FLOAT_EQ(c.Weight, 5.2f);
         }},
        {"corrosion resistance", "Sea water\tH2O + NaCl\t1\t0\t0\t0\t0\t1\t0\t0\t0\t0\t0\t0\t1\t0\t0\t0\t1\n",
         [] { R::ReadCorrosionResistance(); },
         [] {
             auto c = CorrosionResistance::GetAllDetails().at(0);
             EXPECT_EQ(c.PumpMedium, "Sea water");
             EXPECT_EQ(c.Formula, "H2O + NaCl");
             // GetMaterial packs the 17 flag columns into one number, with the first column as bit
             // 0. Columns 1, 6, 13 and 17 are set, which gives 1 + 32 + 4096 + 65536.
             EXPECT_EQ(CorrosionResistance::GetMaterial(c), 1 + 32 + 4096 + 65536);
         }},
        {"materials", "1.4408\tNo\tCat\tUse\tYes\t-196 to 400\t185\t200 HB\t0.07\t19\t10.5\t2.3\t1.5\n",
         [] { R::ReadMaterials(); },
         [] {
             auto m = Materials::GetAllDetails().at(0);
             EXPECT_EQ(m.MaterialName, "1.4408");
             EXPECT_EQ(m.TempRange, "-196 to 400");
             // The percentages are kept as text, so 2.3 comes back with the characters of the
             // file.
             EXPECT_EQ(m.MolbidenPercentage, "2.3");
             EXPECT_EQ(m.MangiumPercentage, "1.5");
         }},
        {"material class", "Shaft\ti1\ti2\ts1\ts3\ts4\ts5\ts6\ts8\tc6\ta7\ta8\td1\tr1\tp1\tp2\tt1\n",
         [] { R::ReadMaterialClass(); },
         [] {
             auto m = MaterialClass::GetAllDetails().at(0);
             EXPECT_EQ(m.Part, "Shaft");
             EXPECT_EQ(m.I1, "i1");
             EXPECT_EQ(m.D1, "d1");
             EXPECT_EQ(m.R1, "r1");
             EXPECT_EQ(m.T1, "t1");
         }},
        {"material class SEW", "Impeller\tg\td\tb\tn\tnab\ts\n", [] { R::ReadMaterialClassSEW(); },
         [] {
             auto m = MaterialClassSEW::GetAllDetails().at(0);
             EXPECT_EQ(m.Part, "Impeller");
             EXPECT_EQ(m.G, "g");
             EXPECT_EQ(m.NAB, "nab");
             EXPECT_EQ(m.S, "s");
         }},
        {"pump dimensions OH1",
         "OH1 50 " + dash + " 200\t58\t65.0\t50.7\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13\t14\t15\t16\n",
         [] { R::ReadPumpDimensionsOH1(); },
         [dash] {
             auto d = PumpDimensionOH1::GetAllDetails().at(0);
             EXPECT_EQ(d.Model, "OH1 50 " + dash + " 200");
             EXPECT_FLOAT_EQ(d.Weight, 58);
             EXPECT_EQ(d.PhiInlet, 65);
             // 50.7 is cut to 50 and not rounded to 51.
             EXPECT_EQ(d.PhiOutlet, 50);
             EXPECT_FLOAT_EQ(d.a, 1);
             EXPECT_FLOAT_EQ(d.n3, 10);
             EXPECT_FLOAT_EQ(d.x, 16);
         }},
        {"pump dimensions OH2 (ANSI)", "80 \x96 315\t340.5\tBB3\t100\t80\t140\t600\t340\t315\t375\t48\r\n",
         [] { R::ReadPumpDimensionsOH2(); },
         [dash] {
             auto d = PumpDimensionOH2::GetAllDetails().at(0);
             // In the file the dash is the single windows-1252 byte 0x96; it is stored as the
             // three UTF-8 bytes of an en dash. The CR before the line feed belongs to the line
             // end and must not stick to the last number.
             EXPECT_EQ(d.PumpSize, "80 " + dash + " 315");
             EXPECT_FLOAT_EQ(d.Weight, 340.5f);
             EXPECT_EQ(d.BearingBracket, "BB3");
             EXPECT_EQ(d.DN1, 100);
             EXPECT_EQ(d.a, 140);
             EXPECT_EQ(d.f, 600);  // f comes before c in the file
             EXPECT_EQ(d.c, 340);
             EXPECT_EQ(d.d1, 48);
         }},
        {"pump dimensions VS4", "80 " + dash + " 250\t100\t80\t6000\t1000\t350\t250\t1\n",
         [] { R::ReadPumpDimensionsVS4(); },
         [] {
             auto d = PumpDimensionVS4::GetAllDetails().at(0);
             EXPECT_EQ(d.DN2, 100);
             EXPECT_EQ(d.HMax, 6000);
             EXPECT_EQ(d.SkidSize, 1);
         }},
        {"pump dimensions SEW (ANSI)", "65 \x96 200\t5.5\t1450\t132S\t132\t65\t65\t80\t1\t2\t3\t4\t5\t88.5\t176\r\n",
         [] { R::ReadPumpDimensionsSEW(); },
         [dash] {
             auto d = PumpDimensionSEW::GetAllDetails().at(0);
             EXPECT_EQ(d.Model, "65 " + dash + " 200");
             EXPECT_FLOAT_EQ(d.KW, 5.5f);
             EXPECT_EQ(d.rpm, 1450);
             EXPECT_EQ(d.Frame, "132S");
             EXPECT_EQ(d.MotorSize, 132);
             EXPECT_EQ(d.F, 5);
             EXPECT_FLOAT_EQ(d.WeightP, 88.5f);
             EXPECT_FLOAT_EQ(d.WeightS, 176);
         }},
        {"base plate OH1", "2\t2\t1000 mm\t360\t70\t880 (x2)\t290\t18\t58\n", [] { R::ReadBasePlateOH1(); },
         [] {
             auto b = BasePlateOH1::GetAllDetails().at(0);
             EXPECT_FLOAT_EQ(b.BasePlateNumber, 2);
             EXPECT_EQ(b.NumberOfHolesPerSide, 2);
             EXPECT_FLOAT_EQ(b.l1, 1000);
             // Only the first word of the cell is the number. The remark (x2) is dropped and not
             // applied, so 880 is not doubled; in the same way l1 loses its mm.
             EXPECT_FLOAT_EQ(b.l4, 880);
             EXPECT_FLOAT_EQ(b.l6, 18);
             EXPECT_FLOAT_EQ(b.Weight, 58);
         }},
        {"base plate OH2", "2.5\t4\t1200 (x2)\t560\t120\t1530\t480\t26\t205\n", [] { R::ReadBasePlateOH2(); },
         [] {
             auto b = BasePlateOH2::GetAllDetails().at(0);
             // Plate numbers need not be whole, so 2.5 has to survive where an integer column
             // would refuse it.
             EXPECT_FLOAT_EQ(b.BasePlateNumber, 2.5f);
             EXPECT_FLOAT_EQ(b.l1, 1200);
             EXPECT_FLOAT_EQ(b.Weight, 205);
             EXPECT_FLOAT_EQ(BasePlateOH1::GetAllDetails().at(0).l1, 1000);  // the other family's plates stay
         }},
        {"skid size", "2\t6\" 150#\t279\t241\t8\t800\t700\t1000\t900\t20\n", [] { R::ReadSkidSize(); },
         [] {
             auto s = SkidSize::GetAllDetails().at(0);
             EXPECT_EQ(s.SkidSize, 2);
             // The inch mark stays in the text: fields are split at tabs alone, and a quotation
             // mark has no special meaning.
             EXPECT_EQ(s.Size150, "6\" 150#");
             EXPECT_EQ(s.NoHoles, 8);
             EXPECT_EQ(s.l1, 900);
             EXPECT_EQ(s.Thk, 20);
         }},
        {"pump weight VS4", "150 " + dash + " 350\t\t780\t890\t1000\t1110\t1220\n", [] { R::ReadPumpWeightVS4(); },
         [] {
             auto w = PumpWeightVS4::GetAllDetails().at(0);
             // The weights are text columns, so an empty cell is stored as it stands. In a number
             // column it would fail the import.
             EXPECT_EQ(w.H1000, "");
             EXPECT_EQ(w.H2000, "780");
             EXPECT_EQ(w.H6000, "1220");
         }},
        {"nozzle load VS4", "80 " + dash + " 250\t1070.9\t890\t1330\t1930\t950\t470\t720\t1330\n",
         [] { R::ReadPumpNozzleLoadVS4(); },
         [] {
             auto n = PumpNozzleLoadVS4::GetAllDetails().at(0);
             // A decimal is accepted and cut off, so 1070.9 becomes 1070.
             EXPECT_EQ(n.Fx, 1070);
             EXPECT_EQ(n.Fy, 890);
             EXPECT_EQ(n.Mr, 1330);
         }},
        {"nozzle load OH1", "m\t-1.5\t2\t3\t4\t5\t6\t7\t8\t9.9\t10\t11\t12\t13\t14\t15\t16\n",
         [] { R::ReadPumpNozzleLoadOH1(); },
         [] {
             auto n = PumpNozzleLoadOH1::GetAllDetails().at(0);
             EXPECT_EQ(n.SuctionFx, -1);  // toward zero
             EXPECT_EQ(n.SuctionMr, 8);
             // Fields 2 to 9 hold the eight suction loads and fields 10 to 17 the eight discharge
             // loads. This one is the first behind the boundary, and 9.9 is cut to 9.
             EXPECT_EQ(n.DischargeFx, 9);
             EXPECT_EQ(n.DischargeMr, 16);
         }},
        {"nozzle load OH2", "m\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13\t14\t15\t16\n",
         [] { R::ReadPumpNozzleLoadOH2(); },
         [] {
             auto n = PumpNozzleLoadOH2::GetAllDetails().at(0);
             EXPECT_EQ(n.SuctionFx, 1);
             EXPECT_EQ(n.DischargeMx, 13);
             EXPECT_EQ(n.DischargeMr, 16);
             EXPECT_EQ(PumpNozzleLoadOH1::GetAllDetails().at(0).SuctionFx, -1);  // the other family's loads stay
         }},
        {"technical OH1", "OH1 32 " + dash + " 160\tBB1\t6306 C3\t3306 C3\t35\t24\t35x\n",
         [] { R::ReadTechnicalOH1(); },
         [] {
             auto t = TechnicalOH1::GetAllDetails().at(0);
             EXPECT_EQ(t.BearingBracket, "BB1");
             EXPECT_EQ(t.BearingSizePumpSide, "3306 C3");
             // Sealing sizes are text, so 35x is kept where a number column would refuse it.
             EXPECT_EQ(t.ShaftSealingSize, "35x");
         }},
        {"technical OH2 (ANSI)", "50 \x96 250\tBB2\tb1\tb2\t50\t42\t50\t\xD8 150\t\xD8 150.5\r\n",
         [] { R::ReadTechnicalOH2(); },
         [] {
             auto t = TechnicalOH2::GetAllDetails().at(0);
             EXPECT_EQ(t.ShaftSealingSize, "50");
             // Byte 0xD8 is the slashed O of windows-1252 and becomes the two bytes C3 98 in
             // UTF-8.
             EXPECT_EQ(t.ImpellerWearRing, "\xC3\x98 150");
             EXPECT_EQ(t.CasingWearing, "\xC3\x98 150.5");
         }},
        {"technical VS4", "80 " + dash + " 250\tLB1\tb1\tb2\t50\t42\t50\n", [] { R::ReadTechnicalVS4(); },
         [] {
             auto t = TechnicalVS4::GetAllDetails().at(0);
             EXPECT_EQ(t.BearingBracket, "LB1");
             EXPECT_EQ(t.ShaftSealingSize, "50");
         }},
        {"technical SEW (ANSI)",
         "50 \x96 160/11\t12.1\t11\t2900\tm\tp\tsm\tsp\tChannel, Vortex\t50 mm\tG, D\t4G4\t7x1.5\r\n",
         [] { R::ReadTechnicalSEW(); },
         [dash] {
             auto t = TechnicalSEW::GetAllDetails().at(0);
             EXPECT_EQ(t.Model, "50 " + dash + " 160/11");
             EXPECT_EQ(t.P2, "11");
             EXPECT_EQ(t.Speed, "2900");
             EXPECT_EQ(t.ImpellerType, "Channel, Vortex");
             EXPECT_EQ(t.MaterialOptions, "G, D");
             EXPECT_EQ(t.CableSizeControl, "7x1.5");
             // This text does not come from the file: the line ends with CableSizeControl, its
             // thirteenth field.
             EXPECT_EQ(t.InstallationType, "S, P, D");
         }},
        {"seal arrangements", "2CW-CW\tDual seals\t11/52\tBuffer liquid\n", [] { R::ReadSealArrangements(); },
         [] {
             auto s = SealArrangement::GetAllDetails().at(0);
             EXPECT_EQ(s.DesignationCode, "2CW-CW");
             EXPECT_EQ(s.APIPlan, "11/52");
             EXPECT_EQ(s.Explanation, "Buffer liquid");
             // The line has four fields and none for the image, which is left empty.
             EXPECT_EQ(s.SealImage, "");
         }},
        {"pump types", "OH2\tProcess pump\tcat.pdf\tbro.pdf\toh2.png\n", [] { R::ReadPumpTypes(); },
         [] {
             auto t = PumpTypes::GetDetails("OH2");
             EXPECT_EQ(t.Desc, "Process pump");
             EXPECT_EQ(t.Brochure, "bro.pdf");
             EXPECT_EQ(t.image, "oh2.png");
         }},
    };
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        UseFile(c.file);
        // A failed read ends the test at once, because check would ask for a row that is not there
        // and later cases rely on the rows of earlier ones.
        ASSERT_NO_THROW(c.read());
        c.check();
    }
}

TEST_F(ReadersTest, FieldsAreTrimmedOfBlanksOnly) {
    // " 12.5  " reads as 12.5, a field of blanks is empty text, two tabs give an empty field, and a
    // non-breaking space is not trimmed.
    UseFile(
        "   Water  \t   \t1\t\t1\t0\tyes\t1 \t\t\t\t\t\t\t\t\t\t\t1\n"
        "\xC2\xA0Oil\tf\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\n");
    R::ReadCorrosionResistance();
    auto media = CorrosionResistance::GetAllDetails();
    // Ends the test if a line is missing, since the checks below index both rows.
    ASSERT_EQ(media.size(), 2u);
    EXPECT_EQ(media[0].PumpMedium, "Water");
    EXPECT_EQ(media[0].Formula, "");
    // Of the 17 flags the 1st, 3rd, 6th and 17th are set, which gives 1 + 4 + 32 + 65536. An empty
    // cell, a 0 and the word yes all count as not set and do not fail the line.
    EXPECT_EQ(CorrosionResistance::GetMaterial(media[0]), 1 + 4 + 32 + 65536);  // "yes" is no flag, "1 " is
    EXPECT_EQ(media[1].PumpMedium, "\xC2\xA0Oil");

    UseFile(" 12.5  \t D71M \t 2800\t76\t0.8\t0.9\t6.2\t14\n");
    R::ReadMotors("EExe II", 2900, false);
    auto m = Motor::GetAllDetails().at(0);
    EXPECT_FLOAT_EQ(m.KW, 12.5f);
    EXPECT_EQ(m.Frame, "D71M");
    EXPECT_EQ(m.Speed, 2800);
}

// A bad field fails the import with the file, line, field, column, text and kind, and leaves the table as
// it was, whole-table readers and slice readers alike.
struct FailureCase {
    const char* name;
    std::string file;
    std::function<void()> read;
    // Both count from 1. For a line that is too short, field is the first one that is absent.
    std::int32_t line, field;
    const char* column;
    // The content of the failing cell, or empty text when the cell is empty or absent.
    const char* text;
    // The words that follow "is not" in the message, as in "is not an integer" or "is not given:
    // the line has only 4 fields".
    const char* expected;
};

TEST_F(ReadersTest, AFailingLineLeavesTheTableAsItWas) {
    // Two motors and one coupling are stored first as the state that each failing case below has
    // to preserve.
    const std::string motors = "11\tD160M\t2935\t91.2\t0.88\t19.8\t7.4\t140\n";
    UseFile(motors + "15\tD160M\t2935\t91.9\t0.89\t26\t7.4\t150\n");
    R::ReadMotors("EExe II", 2900, false);
    UseFile("1\t2\t42\t38\t140\t140\t5\n");
    R::ReadCouplings();

    // Several cases put a good line ahead of the bad one, so that a reader which stored rows as it
    // went would be caught. The case that expects hp uses a text that is valid without the flag:
    // with the flag, D160M falls into the hp column. The short line has four fields, so the fifth,
    // CosPhi, is reported. ReadCorrosionResistance takes UTF-8, where the lone byte 0x96 is no
    // valid text.
    const std::vector<FailureCase> cases = {
        {"integer with decimals", motors + "15\tD160M\t2935.0\t91.9\t0.89\t26\t7.4\t150\n",
         [] { R::ReadMotors("EExe II", 2900, false); }, 2, 3, "Speed", "2935.0", "an integer"},
        {"empty number", "\tD160M\t2935\t91.9\t0.89\t26\t7.4\t150\n", [] { R::ReadMotors("EExe II", 2900, false); }, 1,
         1, "KW", "", "a number"},
        {"letters after a number", motors + "15\tD160M\t14x0\t91.9\t0.89\t26\t7.4\t150\n",
         [] { R::ReadMotors("EExe II", 2900, false); }, 2, 3, "Speed", "14x0", "an integer"},
        {"short line", motors + "15\tD160M\t2935\t91.9\n", [] { R::ReadMotors("EExe II", 2900, false); }, 2, 5,
         "CosPhi", "", "given: the line has only 4 fields"},
        {"extra empty line at the end", motors + "\n", [] { R::ReadMotors("EExe II", 2900, false); }, 2, 1, "KW", "",
         "a number"},
        {"hp column expected", motors, [] { R::ReadMotors("EExe II", 2900, true); }, 1, 2, "hp", "D160M", "a number"},
        {"couplings", "1\t2\t42\t38\t140\t140\t5\n2\t3\t48\t42\t140\t140\t7,5\n", [] { R::ReadCouplings(); }, 2, 7,
         "Weight", "7,5", "a number"},
        {"integer out of range", "1\t2\t42\t38\t140\t99999999999\t5\n", [] { R::ReadCouplings(); }, 1, 6,
         "SpacerBetweenShaft", "99999999999", "an integer"},
        {"first word", "1\t2\tabout 800\t1\t1\t1\t1\t1\t1\n", [] { R::ReadBasePlateOH1(); }, 1, 3, "l1", "about 800",
         "a number followed by an optional remark"},
        {"text that is not UTF-8", "Sea \x96 water\tH2O\n", [] { R::ReadCorrosionResistance(); }, 1, 1, "PumpMedium",
         "Sea \x96 water", "UTF-8 text (save the sheet as UTF-8 or Unicode text)"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases use the same name, whatever the table, so that one expected path serves them
        // all.
        UseFile(c.file, "motors.txt");
        try {
            c.read();
            ADD_FAILURE() << "no failure";
        } catch (const ImportError& e) {
            EXPECT_EQ(e.File(), dir.File("motors.txt"));
            EXPECT_EQ(e.Line(), c.line);
            EXPECT_EQ(e.Field(), c.field);
            EXPECT_EQ(e.Column(), c.column);
            EXPECT_EQ(e.Text(), c.text);
            EXPECT_EQ(e.Expected(), c.expected);
        }
        auto stored = Motor::GetAllDetails();
        // A half-done import, with the old rows deleted and only the first line stored, would
        // leave one motor here instead of two.
        ASSERT_EQ(stored.size(), 2u);
        EXPECT_FLOAT_EQ(stored[1].KW, 15);
        ASSERT_EQ(Couplings::GetAllDetails().size(), 1u);
        // This table and the next were never filled in this test, so a single row would have to
        // come from a failed import.
        EXPECT_TRUE(BasePlateOH1::GetAllDetails().empty());
        EXPECT_TRUE(CorrosionResistance::GetAllDetails().empty());
    }

    UseFile(motors + "15\tD160M\t14x0\t91.9\t0.89\t26\t7.4\t150\n", "motors.txt");
    try {
        R::ReadMotors("EExe II", 2900, false);
    } catch (const ImportError& e) {
        // The message names the file without its folder, while File() above gives the whole path.
        EXPECT_STREQ(e.what(), "motors.txt line 2 field 3 (Speed): '14x0' is not an integer");
    }

    // A file that cannot be opened changes nothing either.
    ReadDataBaseFromExcell::ImportFilePath = dir.File("missing.txt");
    EXPECT_THROW(R::ReadMotors("EExe II", 2900, false), FileError);
    EXPECT_EQ(Motor::GetAllDetails().size(), 2u);
}

TEST_F(ReadersTest, TruncatedAcceptsDecimalsWhereIntegerRefusesThem) {
    // Fills the 16 columns behind PhiOutlet, so that the lines below differ only in the two
    // columns under test.
    const std::string tail = "\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13\t14\t15\t16\n";
    UseFile("a\t1\t80.0\t80.7" + tail + "b\t1\t-80.7\t79.999999999" + tail);
    R::ReadPumpDimensionsOH1();
    auto oh1 = PumpDimensionOH1::GetAllDetails();
    ASSERT_EQ(oh1.size(), 2u);
    EXPECT_EQ(oh1[0].PhiInlet, 80);
    EXPECT_EQ(oh1[0].PhiOutlet, 80);
    EXPECT_EQ(oh1[1].PhiInlet, -80);  // toward zero
    // Singles near 80 lie about 0.0000076 apart, so 79.999999999 is nearest to 80 itself and
    // cutting leaves 80. Read as a double it would be cut to 79.
    EXPECT_EQ(oh1[1].PhiOutlet, 80);  // read as a single (80.0f) before it is cut

    UseFile("a\t1\tBB1\t80.0\t50\t1\t1\t1\t1\t1\t1\n");
    try {
        R::ReadPumpDimensionsOH2();
        ADD_FAILURE() << "DN1 80.0 was accepted";
    } catch (const ImportError& e) {
        // DN1 is an integer column, which refuses 80.0 although its value is whole. Model, weight
        // and bracket come before it, hence field 4.
        EXPECT_EQ(e.Field(), 4);
        EXPECT_EQ(e.Column(), "DN1");
        EXPECT_EQ(e.Text(), "80.0");
    }
    EXPECT_TRUE(PumpDimensionOH2::GetAllDetails().empty());
}

TEST_F(ReadersTest, MotorsReplaceOnlyTheirClassAndSpeed) {
    const std::string line = "11\tD160M\t2935\t91.2\t0.88\t19.8\t7.4\t140\n";
    UseFile(line);
    R::ReadMotors("EExe II", 2900, false);
    R::ReadMotors("EExe II", 1450, false);
    R::ReadMotors("EExd EExde II", 2900, false);
    UseFile(line + line);
    R::ReadMotors("EExe II", 2900, false);
    // EExe II at 2900 has two rows, EExe II at 1450 and EExd EExde II at 2900 have one each.
    // Replacing by type alone or by speed alone would leave 3 rows, replacing the whole table 2,
    // and no replacing 5.
    EXPECT_EQ(Motor::GetAllDetails().size(), 4u);

    UseFile("D80M\t1\t1\t1\t1\t2\t3\t4\t5\t6\n");
    R::ReadMotorDimensions("EExe II", false, false);
    R::ReadMotorDimensions("EExd EExde II", false, false);
    R::ReadMotorDimensions("EExe II", false, false);
    // Dimensions have no speed argument and are replaced by type: the third import takes the place
    // of the first.
    EXPECT_EQ(MotorDimensions::GetAllDetails().size(), 2u);

    UseFile("15\t20\t160M\t2930\t92.2\t91.9\t0.88\t26.8\t7.5\t119\t69\n");
    R::ReadSafeArea(2900);
    R::ReadSafeArea(1450);
    R::ReadSafeArea(2900);
    // The safe area has a single motor type, so its rows are replaced by speed alone.
    EXPECT_EQ(MotorSafeArea::GetAllDetails().size(), 2u);
}

TEST_F(ReadersTest, DriverOptionsAreReadByColumn) {
    // The first line holds the names, and the cells below a name are its options. Here Diesel has
    // the one option Safe Area.
    UseFile("Diesel\nSafe Area\n");  // another kind stays
    R::ReadMotorDrivers("Other");
    UseFile("A\tB\nx\ty\n\nz\t\n");  // an empty line holds no option
    R::ReadMotorDrivers("Electric Motor");
    auto drivers = MotorDrivers::GetDetails("Electric Motor");
    ASSERT_EQ(drivers.size(), 3u);
    std::vector<std::string> got;
    for (const auto& d : drivers) got.push_back(d.Name + "/" + d.Option);
    // The empty cell next to z is no option either, so B has only y. The options come back grouped
    // by name and not line by line.
    EXPECT_EQ(got, (std::vector<std::string>{"A/x", "A/z", "B/y"}));

    // A line longer than the header fails and keeps the options as they were.
    UseFile("A\tB\nx\ty\tw\n");
    try {
        R::ReadMotorDrivers("Electric Motor");
        ADD_FAILURE() << "no failure";
    } catch (const ImportError& e) {
        EXPECT_EQ(e.Line(), 2);
        EXPECT_EQ(e.Field(), 3);
        EXPECT_EQ(e.Text(), "w");
    }
    EXPECT_EQ(MotorDrivers::GetDetails("Electric Motor").size(), 3u);

    // An empty file only deletes.
    UseFile("");
    R::ReadMotorDrivers("Electric Motor");
    EXPECT_TRUE(MotorDrivers::GetDetails("Electric Motor").empty());
    EXPECT_EQ(MotorDrivers::GetDetails("Other").size(), 1u);
}

// UTF-16 text of plain ASCII, as Excel writes "Unicode text".
std::string Utf16(const std::string& ascii, bool bigEndian) {
    // Each input byte becomes the low half of a code unit with a zero high half. This also holds
    // for bytes from 0x80 up, where 0xE9 becomes U+00E9; a case of the next test uses that.
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : ascii) {
        // Appended as a character, because the literal "\0" would count as empty text and add
        // nothing.
        if (bigEndian) out += '\0';
        out += c;
        if (!bigEndian) out += '\0';
    }
    return out;
}

TEST_F(ReadersTest, LineEndsAndByteOrderMarks) {
    struct Case {
        const char* name;
        std::string file;
        bool ansi;  // read by an ANSI reader
        std::vector<std::string> codes;
    };
    // Eight more fields behind the model, which makes the nine columns that ReadTechnicalOH2
    // expects.
    const std::string ansiTail = "\tx\tx\tx\tx\tx\tx\tx\tx";
    // In the last case the UTF-8 mark outranks the ANSI code page: C3 A9 stays one letter, where
    // windows-1252 would turn it into two.
    const std::vector<Case> cases = {
        {"LF, a last line end adds no row", "a\tx\tx\tx\nb\tx\tx\tx\n", false, {"a", "b"}},
        {"CR LF and CR, no last line end", "a\tx\tx\tx\r\nb\tx\tx\tx\rc\tx\tx\tx", false, {"a", "b", "c"}},
        {"UTF-8 mark",
         "\xEF\xBB\xBF"
         "a\tx\tx\tx\n",
         false,
         {"a"}},
        {"UTF-16 LE mark", Utf16("\xE9\tx\tx\tx\r\n", false), false, {"\xC3\xA9"}},
        {"UTF-16 BE mark", Utf16("a\tx\tx\tx", true), false, {"a"}},
        {"ANSI", "\xE9t\xE9" + ansiTail + "\r\n", true, {"\xC3\xA9t\xC3\xA9"}},
        {"ANSI reader, UTF-8 mark", "\xEF\xBB\xBF\xC3\xA9" + ansiTail + "\n", true, {"\xC3\xA9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseFile(c.file);
        std::vector<std::string> got;
        if (c.ansi) {
            R::ReadTechnicalOH2();
            for (const auto& t : TechnicalOH2::GetAllDetails()) got.push_back(t.Model);
        } else {
            R::ReadSealArrangements();
            for (const auto& t : SealArrangement::GetAllDetails()) got.push_back(t.DesignationCode);
        }
        // The lists hold only the codes of the current file although the cases share two tables,
        // so each import also has to replace what the one before it stored.
        EXPECT_EQ(got, c.codes);
    }
}

TEST_F(ReadersTest, AnsiCodePageIsConfigurable) {
    UseFile("50 \x96 250\tBB2\t\xCE\xE1\tb\tc\td\te\tf\tg\n");
    // A static setting that later tests share, so it is put back to windows-1252 before the
    // checks.
    ReadDataBaseFromExcell::AnsiCodePage = "windows-1253";  // Greek
    R::ReadTechnicalOH2();
    ReadDataBaseFromExcell::AnsiCodePage = "no-such-code-page";
    // The unknown code page has to fail before the table is touched, since the checks below still
    // expect the row of the Greek import.
    EXPECT_THROW(R::ReadTechnicalOH2(), FileError);
    ReadDataBaseFromExcell::AnsiCodePage = "windows-1252";
    auto t = TechnicalOH2::GetAllDetails().at(0);
    // Byte 0x96 is the en dash in windows-1253 as well as in windows-1252; the Greek letters are
    // what tells the two code pages apart.
    EXPECT_EQ(t.Model, "50 \xE2\x80\x93 250");
    EXPECT_EQ(t.BearingSizeMotorSide, "\xCE\x9E\xCE\xB1");  // Greek capital xi, small alpha
}

// Numbers in the user's format: a decimal comma and a point between thousands.
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The string is read as a list of group sizes, so the character with value 3 means groups of
    // three digits.
    std::string do_grouping() const override { return "\3"; }
};

TEST_F(ReadersTest, NumbersFollowTheRegionalFormat) {
    // The locale takes over the facet created with new and deletes it with the last locale that
    // uses it. The global locale applies to the whole process, so the previous one is kept and put
    // back below.
    std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    UseFile("12,5\tD160M\t2935\t1.234,5\t0,88\t1e1\t7\t140\n");
    // The EXPECT macros catch what a reader throws and go on, so a failing read does not skip the
    // line that restores the locale.
    EXPECT_NO_THROW(R::ReadMotors("EExe II", 2900, false));
    // With this format the point separates thousands and must be followed by three digits, so 12.5
    // is refused and not taken for 125. In the text before, 1.234,5 is correctly grouped and means
    // 1234.5.
    UseFile("12.5\tD160M\t2935\t1\t1\t1\t1\t1\n");
    EXPECT_THROW(R::ReadMotors("EExd EExde II", 2900, false), ImportError);
    std::locale::global(previous);

    // The only motor in the table, because the refused import for the other type stored nothing.
    auto m = Motor::GetAllDetails().at(0);
    EXPECT_FLOAT_EQ(m.KW, 12.5f);
    EXPECT_FLOAT_EQ(m.Etta, 1234.5f);
    EXPECT_FLOAT_EQ(m.CosPhi, 0.88f);
    // The exponent form 1e1 is accepted and gives 10.
    EXPECT_FLOAT_EQ(m.IN, 10);
}

}  // namespace
}  // namespace korvane
