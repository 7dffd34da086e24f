// The tab-separated table imports on fuzzed file contents. Properties: line splitting keeps every byte
// but the tabs and the trimmed blanks; every import either succeeds or throws ImportError or FileError,
// and after a failure its table holds exactly the rows it held before.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "FuzzDir.hpp"
#include "FuzzInput.hpp"
#include "korvane/Error.hpp"
#include "korvane/catalogue/BasePlateOH1.hpp"
#include "korvane/catalogue/BasePlateOH2.hpp"
#include "korvane/catalogue/DataBase.hpp"
#include "korvane/catalogue/Pumps.hpp"
#include "korvane/catalogue/SqlQuery.hpp"
#include "korvane/host/MessageBox.hpp"
#include "korvane/import/ReadDataBaseFromExcell.hpp"

using namespace korvane;
using korvane::fuzz::Fail;
using R = ReadDataBaseFromExcell;

namespace {

// What a failed run must leave of its table.
enum class OnFailure { Unchanged, EarlierLinesKept, NeverChanges };

// One import under test. The table must be the one that read changes, because the snapshots around
// the call look at nothing else.
struct Reader {
    const char* table;
    std::function<void()> read;
    std::string seed;  // one good line, so that the table has rows to lose
    OnFailure failure = OnFailure::Unchanged;
};

// Some seeds carry the single byte \x96 in this place instead, so both forms go through the
// imports.
const std::string kDash = "\xE2\x80\x93";

// The first input byte picks an entry by position: with these 32 entries, byte 33 gives 33 % 32 =
// 1, the second Motors import. Adding, removing or reordering entries therefore makes stored
// inputs exercise a different import.
const std::vector<Reader>& Readers() {
    static const std::vector<Reader> readers = {
        {"Motors", [] { R::ReadMotors("EExd EExde II", 2900, true); },
         "11\t15\tD160M\t2935\t91.2\t0.88\t19.8\t7.4\t140\n"},
        {"Motors", [] { R::ReadMotors("EExe II", 1450, false); }, "0.37\tE71M\t1405\t78\t0.73\t0.9\t5.8\t10\n"},
        {"MotorDimensions", [] { R::ReadMotorDimensions("EExd EExde II", true, true); },
         "D225M\t1\t0\t1\t1\tFF400\t356\t311\t110\t972\t450\t55\n"},
        {"MotorDimensions", [] { R::ReadMotorDimensions("EExe II", false, false); },
         "E80M\t1\t1\t1\t125\t100\t40\t283\t200\t19\n"},
        {"MotorSafeArea", [] { R::ReadSafeArea(2900); }, "15\t20\t160M\t2930\t92.2\t91.9\t0.88\t26.8\t7.5\t119\t69\n"},
        {"MotorSafeAreaDimensions", [] { R::ReadSafeAreaDimensions(); },
         "315S\t0\t1\t1\t1\tFF600\t508\t406\t170\t1180\t660\t80\n"},
        {"MotorDrivers", [] { R::ReadMotorDrivers("Electric Motor"); }, "A\tB\nx\ty\nz\t\n"},
        {"Couplings", [] { R::ReadCouplings(); }, "3\t200\t42\t38\t140\t141\t5.2\n"},
        {"CorrosionResistance", [] { R::ReadCorrosionResistance(); },
         "Sea water\tH2O + NaCl\t1\t0\t0\t0\t0\t1\t0\t0\t0\t0\t0\t0\t1\t0\t0\t0\t1\n"},
        {"Materials", [] { R::ReadMaterials(); },
         "1.4408\tNo\tCat\tUse\tYes\t-196 to 400\t185\t200 HB\t0.07\t19\t10.5\t2.3\t1.5\n"},
        {"MaterialClass", [] { R::ReadMaterialClass(); },
         "Shaft\ti1\ti2\ts1\ts3\ts4\ts5\ts6\ts8\tc6\ta7\ta8\td1\tr1\tp1\tp2\tt1\n"},
        {"MaterialClassSEW", [] { R::ReadMaterialClassSEW(); }, "Impeller\tg\td\tb\tn\tnab\ts\n"},
        {"PumpDimensionOH1", [] { R::ReadPumpDimensionsOH1(); },
         "OH1 50 " + kDash + " 200\t58\t65.0\t50.7\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13\t14\t15\t16\n"},
        {"PumpDimensionOH2", [] { R::ReadPumpDimensionsOH2(); },
         "80 \x96 315\t340.5\tBB3\t100\t80\t140\t600\t340\t315\t375\t48\r\n"},
        {"PumpDimensionVS4", [] { R::ReadPumpDimensionsVS4(); },
         "80 " + kDash + " 250\t100\t80\t6000\t1000\t350\t250\t1\n"},
        {"PumpDimensionSEW", [] { R::ReadPumpDimensionsSEW(); },
         "65 \x96 200\t5.5\t1450\t132S\t132\t65\t65\t80\t1\t2\t3\t4\t5\t88.5\t176\r\n"},
        {"BasePlateOH1", [] { R::ReadBasePlateOH1(); }, "2\t2\t1000 mm\t360\t70\t880 (x2)\t290\t18\t58\n"},
        {"BasePlateOH2", [] { R::ReadBasePlateOH2(); }, "2.5\t4\t1200 (x2)\t560\t120\t1530\t480\t26\t205\n"},
        {"SkidSize", [] { R::ReadSkidSize(); }, "2\t6\" 150#\t279\t241\t8\t800\t700\t1000\t900\t20\n"},
        {"PumpWeightVS4", [] { R::ReadPumpWeightVS4(); }, "150 " + kDash + " 350\t\t780\t890\t1000\t1110\t1220\n"},
        {"PumpNozzleLoadVS4", [] { R::ReadPumpNozzleLoadVS4(); },
         "80 " + kDash + " 250\t1070.9\t890\t1330\t1930\t950\t470\t720\t1330\n"},
        {"PumpNozzleLoadOH1", [] { R::ReadPumpNozzleLoadOH1(); },
         "m\t-1.5\t2\t3\t4\t5\t6\t7\t8\t9.9\t10\t11\t12\t13\t14\t15\t16\n"},
        {"PumpNozzleLoadOH2", [] { R::ReadPumpNozzleLoadOH2(); },
         "m\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13\t14\t15\t16\n"},
        {"TechnicalOH1", [] { R::ReadTechnicalOH1(); },
         "OH1 32 " + kDash + " 160\tBB1\t6306 C3\t3306 C3\t35\t24\t35x\n"},
        {"TechnicalOH2", [] { R::ReadTechnicalOH2(); },
         "50 \x96 250\tBB2\tb1\tb2\t50\t42\t50\t\xD8 150\t\xD8 150.5\r\n"},
        {"TechnicalVS4", [] { R::ReadTechnicalVS4(); }, "80 " + kDash + " 250\tLB1\tb1\tb2\t50\t42\t50\n"},
        {"TechnicalSEW", [] { R::ReadTechnicalSEW(); },
         "50 \x96 160/11\t12.1\t11\t2900\tm\tp\tsm\tsp\tChannel, Vortex\t50 mm\tG, D\t4G4\t7x1.5\r\n"},
        {"SealArrangement", [] { R::ReadSealArrangements(); }, "2CW-CW\tDual seals\t11/52\tBuffer liquid\n"},
        {"PumpTypes", [] { R::ReadPumpTypes(); }, "OH2\tProcess pump\tcat.pdf\tbro.pdf\toh2.png\n"},
        // The pump checks work on the pumps stored at start; the sizes a check stores stay stored.
        {"Pumps", [] { R::ConvertPumpName("OH3"); },
         "32\t160\t50\t160\tA\t\t\t0\t1\t1\n40\t200\t65\t200\t\t\t\t\t\t1\n"},
        {"Pumps", [] { R::CheckPumps("OH2"); }, "1\tdesc\t32\t160\t\t\t\t1\t1\t0\t\t80\t50\n",
         OnFailure::EarlierLinesKept},
        {"Pumps", [] { R::DeleteRedundantPumps("OH2"); }, "1\tdesc\t32\t160\t\t\t\t1\t1\t0\t\t80\t50\n",
         OnFailure::NeverChanges},
    };
    return readers;
}

using Rows = std::vector<std::vector<SqlValue>>;

// Reads every column of every row into memory, so two snapshots can be compared with ==. Ordering
// by rowid makes that comparison depend on row order as well as on values, so a rollback has to
// restore both.
Rows Snapshot(const std::string& table) {
    Rows rows;
    SqlReader r = SqlQuery::ExecuteReader("SELECT * FROM " + SqlQuery::QuoteName(table) + " ORDER BY rowid");
    while (r.Read()) {
        std::vector<SqlValue> row;
        for (std::int32_t i = 0; i < r.FieldCount(); ++i) row.push_back(r.Item(i));
        rows.push_back(std::move(row));
    }
    return rows;
}

// A pump with five complete curves, as a catalogue holds them.
sPump StoredPump(const std::string& type, std::int32_t speed, std::int32_t model1, std::int32_t model2) {
    sPump pump;
    pump.type = type;
    pump.speed = speed;
    pump.model1 = model1;
    pump.model2 = model2;
    for (std::size_t i = 0; i < pump.pumpCurves.size(); ++i) {
        sPumpCurve& c = pump.pumpCurves[i];
        // Runs 1, 0.95, 0.9, 0.85, 0.8 over the five curves, which takes the impeller from 200
        // down to 160.
        const float scale = 1.0f - 0.05f * static_cast<float>(i);
        c.ImpSize = c.ImpSizeNPSH = 200 * scale;
        for (std::size_t k = 0; k < 5; ++k) {
            // Flow shrinks with the scale and head with its square, as the pump affinity laws have
            // it. The last point of the smallest curve is Q = 40 * 0.8 = 32 and H = (50 - 16) *
            // 0.64 = 21.76.
            c.Q[k] = c.QPower[k] = 10.0f * static_cast<float>(k) * scale;
            c.H[k] = (50.0f - static_cast<float>(k * k)) * scale * scale;
            c.Power[k] = 2.0f + static_cast<float>(k);
            c.QNPSH[k] = c.Q[k] + 2;
            c.NPSH[k] = 1.0f + 0.5f * static_cast<float>(k);
        }
        // This puts the best point exactly on the curve's fourth point, k = 3: Q = 10 * 3 and H =
        // 50 - 9 = 41, both before scaling.
        c.QBEP = 30 * scale;
        c.HBEP = 41 * scale * scale;
        c.BEP = 70;
    }
    return pump;
}

// The temporary stream closes at the end of the statement, so the bytes are on disk before an
// import opens the file. Binary mode keeps line ends as given, and truncation removes the previous
// input.
void WriteImport(const std::string& bytes) {
    std::ofstream(R::ImportFilePath, std::ios::binary | std::ios::trunc) << bytes;
}

// Prepares the one catalogue that all inputs of this process share. The database name has to be
// set before the first query, and the tables and import path before any reader runs.
void Setup() {
    MessageBox::SetHandler([](const std::string&, const std::optional<std::string>&) {});
    const std::string catalogue = (fuzz::ScratchDir() / "catalogue.sdf").string();
    DataBase::CreateNewDataBase(catalogue);
    SqlQuery::dataBaseName = catalogue;
    const std::string con = "Data Source='" + catalogue + "'";
    // Creates these two tables only where the new catalogue lacks them; without them Snapshot
    // would have nothing to select from.
    for (auto [name, create] :
         {std::pair{"BasePlateOH1", &BasePlateOH1::CreateTable}, std::pair{"BasePlateOH2", &BasePlateOH2::CreateTable}})
        if (SqlQuery::ExecuteInt("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?",
                                 {SqlValue(name)}) == 0)
            create(con);
    R::ImportFilePath = (fuzz::ScratchDir() / "import.txt").string();
    // The OH2 32-160 pump is added twice on purpose of the redundancy check, which needs a
    // duplicate to find.
    for (const sPump& pump :
         {StoredPump("OH1", 1450, 32, 160), StoredPump("OH1", 2900, 40, 200), StoredPump("OH2", 2900, 32, 160),
          StoredPump("OH2", 2900, 32, 160), StoredPump("OH3", 2900, 99, 999)})
        Pumps::Add(pump);
}

// Checks the splitter by counting alone, without a second implementation to compare with. An empty
// line must still give one field, since it has no tabs.
void CheckSplit(const std::string& line) {
    const std::vector<std::string> items = R::GetSeperatedItems(line);
    std::size_t tabs = 0;
    for (char ch : line) tabs += ch == '\t';
    if (items.size() != tabs + 1) Fail("one field per tab plus one expected");
    std::size_t kept = 0;
    for (const auto& item : items) {
        if (item.find('\t') != std::string::npos) Fail("a field holds a tab");
        if (!item.empty() && (item.front() == ' ' || item.back() == ' ')) Fail("a field is not trimmed");
        kept += item.size();
    }
    std::size_t blanks = 0;
    for (char ch : line) blanks += ch == ' ';
    // Blanks inside a field are counted twice, in kept and in blanks, so the sum may exceed the
    // line length but not fall below it. For "a b" it is 3 + 0 + 1 = 4 against 3 bytes. A carriage
    // return counts as neither tab nor blank, so it has to survive in a field.
    if (kept + tabs + blanks < line.size()) Fail("split lost bytes other than tabs and blanks");
}

// Called after an import has thrown one of its permitted errors. Only EarlierLinesKept is exempt
// from the comparison; NeverChanges is held to it just like Unchanged.
void Failed(const Reader& reader, const Rows& before) {
    if (reader.failure != OnFailure::EarlierLinesKept && Snapshot(reader.table) != before)
        Fail("a failed import changed table", reader.table);
}

}  // namespace

// The first byte chooses the import and the rest becomes the file. Tables keep their rows from one
// input to the next, so the outcome can depend on inputs run earlier in the same process.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The comma expression runs Setup once, when the static is first initialised.
    static const bool ready = (Setup(), true);
    (void)ready;
    if (size == 0) return 0;
    const Reader& reader = Readers()[data[0] % Readers().size()];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    std::size_t start = 0;
    // Lines end at '\n' only. What follows the last one is checked after the loop, even when it is
    // empty.
    for (std::size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1)
        CheckSplit(bytes.substr(start, end - start));
    CheckSplit(bytes.substr(start));

    try {
        // An empty table could not show a lost row, so the seed goes in first. A seed that is
        // refused counts as a failure of its own, as the later checks would then prove little.
        if (Snapshot(reader.table).empty()) {
            WriteImport(reader.seed);
            reader.read();
        }
    } catch (const Error& e) {
        Fail("the seed line no longer imports:", e.what());
    }
    // Taken after seeding and before the fuzzed file is read, so that only the fuzzed import can
    // account for a difference.
    const Rows before = Snapshot(reader.table);
    WriteImport(bytes);
    try {
        reader.read();
        // A successful import may change its table freely, unless the entry is marked
        // NeverChanges.
        if (reader.failure == OnFailure::NeverChanges && Snapshot(reader.table) != before)
            Fail("a check that deletes nothing changed table", reader.table);
    } catch (const ImportError&) {
        Failed(reader, before);
    } catch (const FileError&) {
        Failed(reader, before);
    } catch (const std::exception& e) {
        // Handlers are tried in order, so this general one has to come after the two permitted
        // errors.
        Fail("an import threw something other than ImportError or FileError:", e.what());
    }
    return 0;
}
