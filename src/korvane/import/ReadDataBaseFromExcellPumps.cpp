// The pump catalogue against the maker's pump lists: deriving a family from the OH1 curves, checking
// the stored pumps and reporting duplicated or unlisted ones.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "korvane/catalogue/Pumps.hpp"
#include "korvane/catalogue/SqlQuery.hpp"
#include "korvane/host/MessageBox.hpp"
#include "korvane/hydraulics/sPump.hpp"
#include "korvane/import/ReadDataBaseFromExcell.hpp"
#include "korvane/import/detail/ImportFile.hpp"

namespace korvane {

// The library's internals, used here by their plain names.
using namespace detail;

namespace {

// The speeds a pump list marks, each with the position of its "1" field.
constexpr std::array<std::pair<std::int32_t, std::size_t>, 3> ListSpeeds{{{960, 7}, {1450, 8}, {2900, 9}}};

// Whether the line marks the model at each of 960, 1450 and 2900 rpm.
std::array<bool, 3> SpeedFlags(FieldReader& line) {
    // The Seek makes the result independent of what was read before. The three reads then take
    // fields 7, 8 and 9, the positions in ListSpeeds, so flags[s] belongs to ListSpeeds[s]; keep
    // both in the same order.
    line.Seek(7);
    std::array<bool, 3> flags{};
    flags[0] = line.Flag("960 rpm");
    flags[1] = line.Flag("1450 rpm");
    flags[2] = line.Flag("2900 rpm");
    return flags;
}

// A line whose first field is "NAN" is a header or a withdrawn model.
bool IsSkipped(const FieldReader& line) {
    // Peek leaves the reading position alone, so a line that is kept can still be read from its
    // start. The match is exact: "nan" is not skipped.
    return line.Peek(0) == "NAN";
}

// The name of a listed pump, the suffix slot always present: OH2-32-160--2900.
std::string GetPumpName(const std::string& type, std::int32_t m1, std::int32_t m2, const std::string& suffix,
                        std::int32_t speed) {
    return type + "-" + std::to_string(m1) + "-" + std::to_string(m2) + "-" + suffix + "-" + std::to_string(speed);
}

// Checks one listed pump at one speed: it must exist; its sizes are stored; every curve with head points
// needs its impeller diameters.
void CheckPump(const std::string& type, FieldReader& line, std::int32_t speed) {
    // CheckPumps passes the same reader once for each marked speed, so both Seeks are needed to
    // put it back. Fields 2 to 4 name the pump, and fields 11 and 12 hold its sizes.
    line.Seek(2);
    const std::int32_t m1 = line.Integer("model1");
    const std::int32_t m2 = line.Integer("model2");
    const std::string suffix = line.Text("suffix");
    line.Seek(11);
    const std::int32_t s1 = line.Integer("size1");
    const std::int32_t s2 = line.Integer("size2");

    const std::string name = GetPumpName(type, m1, m2, suffix, speed);
    std::optional<sPump> pump = Pumps::GetDetails(type, speed, m1, m2, suffix);
    // A missing pump is reported and passed over rather than thrown, so one run can go on to the
    // other speeds and lines.
    if (!pump) {
        MessageBox::Show(name + " is not available");
        return;
    }
    pump->size1 = s1;
    pump->size2 = s2;
    // The sizes are stored before the curves are looked at, so a pump with missing diameters still
    // gets them.
    Pumps::Update(type, speed, m1, m2, suffix, *pump);

    for (std::size_t i = 0; i < pump->pumpCurves.size(); ++i) {
        const sPumpCurve& curve = pump->pumpCurves[i];
        if (curve.H[0] == 0) continue;  // an absent curve
        // Curves are numbered from 0 and absent ones keep their number, so "curve:2" is
        // pumpCurves[2].
        if (curve.ImpSize == 0) MessageBox::Show(name + " - curve:" + std::to_string(i) + " has zero Imp");
        // The NPSH diameter is asked for only where the curve has NPSH points; one curve can give
        // both messages.
        if (curve.NPSH[0] != 0 && curve.ImpSizeNPSH == 0)
            MessageBox::Show(name + " - curve:" + std::to_string(i) + " has zero NPSH Imp");
    }
}

}  // namespace

void ReadDataBaseFromExcell::ConvertPumpName(const std::string& type) {
    // Reading the file before the transaction opens means an unreadable file ends the call with no
    // row deleted.
    ImportFile file(ImportFile::Encoding::Utf8);
    // All or nothing: a source pump missing on any line leaves the family as it was.
    SqlTransaction transaction;
    // The source pumps are looked up after this delete, so `type` must be a family other than OH1.
    SqlQuery::ExecuteNonQuery(
        "DELETE FROM " + SqlQuery::QuoteName("Pumps") + " WHERE " + SqlQuery::QuoteName("Type") + " = ?",
        {SqlValue(type)});
    for (std::size_t i = 0; i < file.Lines().size(); ++i) {
        FieldReader line(file, i);
        // Fields 0 and 1 name the OH1 source, fields 2 to 4 the new pump. A line starting 32, 160,
        // 40, 200 with an empty suffix and "1" in field 8 copies OH1-32-160 at 1450 rpm to model
        // 40-200 of `type`.
        const std::int32_t source1 = line.Integer("OH1 model1");
        const std::int32_t source2 = line.Integer("OH1 model2");
        const std::int32_t model1 = line.Integer("model1");
        const std::int32_t model2 = line.Integer("model2");
        const std::string suffix = line.Text("suffix");
        const std::array<bool, 3> flags = SpeedFlags(line);
        for (std::size_t s = 0; s < ListSpeeds.size(); ++s) {
            if (!flags[s]) continue;
            const std::int32_t speed = ListSpeeds[s].first;
            std::optional<sPump> pump = Pumps::GetDetails("OH1", speed, source1, source2, "");
            // Fail has to leave by throwing, because the lines below use *pump without another
            // test; the throw also skips the Commit.
            if (!pump)
                line.Fail(
                    0, "OH1 model1",
                    "OH1-" + std::to_string(source1) + "-" + std::to_string(source2) + "-" + std::to_string(speed),
                    "a pump of the catalogue");
            // Only the four naming fields change. Speed, curves and the other data stay those of
            // the OH1 pump.
            pump->type = type;
            pump->model1 = model1;
            pump->model2 = model2;
            pump->suffix = suffix;
            Pumps::Add(*pump);
        }
    }
    transaction.Commit();
}

void ReadDataBaseFromExcell::CheckPumps(const std::string& type) {
    ImportFile file(ImportFile::Encoding::Utf8);
    // No transaction is opened around this loop: sizes are written line by line as the pumps are
    // found.
    for (std::size_t i = 0; i < file.Lines().size(); ++i) {
        FieldReader line(file, i);
        if (IsSkipped(line)) continue;
        const std::array<bool, 3> flags = SpeedFlags(line);
        for (std::size_t s = 0; s < ListSpeeds.size(); ++s)
            if (flags[s]) CheckPump(type, line, ListSpeeds[s].first);
    }
    MessageBox::Show("Operation done");
}

void ReadDataBaseFromExcell::DeleteRedundantPumps(const std::string& type) {
    struct Entry {
        std::string model1, model2, suffix;
        std::array<std::string, 3> speeds;  // the 960, 1450 and 2900 rpm fields
    };
    // The fields are kept as text and later compared as text, so a model listed as "032" does not
    // match pump model 32.
    std::vector<Entry> list;
    {
        ImportFile file(ImportFile::Encoding::Utf8);
        for (std::size_t i = 0; i < file.Lines().size(); ++i) {
            FieldReader line(file, i);
            if (IsSkipped(line)) continue;
            Entry& entry = list.emplace_back();
            line.Seek(2);
            entry.model1 = line.Text("model1");
            entry.model2 = line.Text("model2");
            entry.suffix = line.Text("suffix");
            line.Seek(7);
            entry.speeds[0] = line.Text("960 rpm");
            entry.speeds[1] = line.Text("1450 rpm");
            entry.speeds[2] = line.Text("2900 rpm");
        }
    }

    // The whole catalogue is fetched once, and both passes below filter it by `type`.
    const std::vector<sPump> pumps = Pumps::GetAllDetails();
    for (std::size_t i = 0; i < pumps.size(); ++i) {
        const sPump& a = pumps[i];
        if (a.type != type) continue;
        // Each pair is compared once, so a pump stored three times gives three messages: first
        // with second, first with third, second with third.
        for (std::size_t j = i + 1; j < pumps.size(); ++j) {
            const sPump& b = pumps[j];
            if (b.type == a.type && b.speed == a.speed && b.suffix == a.suffix && b.model1 == a.model1 &&
                b.model2 == a.model2)
                MessageBox::Show(a.GetPumpName() + " duplicated");
        }
    }

    for (const sPump& pump : pumps) {
        if (pump.type != type) continue;
        // The index follows Entry::speeds. A speed other than 1450 or 2900 is looked up in the 960
        // rpm field.
        const std::size_t flag = pump.speed == 1450 ? 1 : pump.speed == 2900 ? 2 : 0;
        const std::string model1 = std::to_string(pump.model1);
        const std::string model2 = std::to_string(pump.model2);
        bool listed = false;
        for (const Entry& entry : list) {
            // The name and the speed mark must be on the same line; a model that is listed but not
            // marked "1" at this speed counts as unlisted.
            if (entry.model1 == model1 && entry.model2 == model2 && entry.suffix == pump.suffix &&
                entry.speeds[flag] == "1") {
                listed = true;
                break;
            }
        }
        if (!listed) MessageBox::Show(pump.GetPumpName() + " is Redundant!!");
    }
    MessageBox::Show("Operation done");
}

}  // namespace korvane
