/*
 * Reads a CSV of enquiries and turns one row at a time into a selector ready for rating. The
 * header fixes the columns, their names and units in file order, and each later row is matched to
 * them by position. Rewinding drops the columns too, so the header is read afresh on the second
 * pass. A bad header throws UserError, as no row could be read under it; a bad row throws
 * BatchRowError, which a caller may catch before asking for the next.
 */
#include "BatchFile.hpp"

#include "service/Quantities.hpp"
#include "service/RequestError.hpp"
#include "service/SelectService.hpp"

#include <algorithm>
#include <cmath>
#include <set>

namespace korvane::cli {

namespace {

// A list inside one field: "OH1 OH2", "OH1;OH2" or a quoted "OH1,OH2" (or one per line).
std::vector<std::string> Words(const std::string& text) {
    // Each separator becomes its own comma, so "OH1; OH2" reaches SplitList as "OH1,,OH2".
    std::string t = text;
    for (auto& c : t)
        if (c == ';' || c == ' ' || c == '\t' || c == '\r' || c == '\n') c = ',';
    return SplitList(t);
}

// Also true for a row with no fields at all, since all_of holds for an empty range.
bool Empty(const std::vector<std::string>& fields) {
    return std::all_of(fields.begin(), fields.end(), [](const std::string& f) { return f.empty(); });
}

}  // namespace

BatchFile::BatchFile(const std::string& path) : reader_(path) {}

BatchFile::BatchFile(std::string_view text, const std::string& name) : reader_(text, name) {}

// The columns are dropped even if the reader cannot go back, so ask before the header is read, as
// CheckRowsAndOpen does.
bool BatchFile::Rewind() {
    columns_.clear();
    return reader_.Rewind();
}

void BatchFile::ReadHeader() {
    static const std::set<std::string> known = {"flow",    "head",  "npsha",  "viscosity",
                                                "density", "types", "speeds", "impeller-type"};
    static const std::set<std::string> withUnit = {"flow", "head", "npsha", "density"};
    // Blank rows ahead of the header are skipped; reaching the end of the file here means there is
    // none.
    do {
        if (!reader_.Next(fields_)) throw UserError(Name() + ": the file has no header row");
    } while (Empty(fields_));
    const std::string where = Name() + " line " + std::to_string(reader_.Line()) + ": ";
    for (const auto& f : fields_) {
        Column c;
        const auto open = f.find('[');
        // Without a bracket `open` is npos and substr takes the whole field.
        c.name = f.substr(0, open);
        if (open != std::string::npos) {
            if (f.back() != ']' || !withUnit.contains(c.name))
                throw UserError(where + Quoted(f) + ": only flow, head, npsha and density take a unit, as flow[USgpm]");
            // For "flow[USgpm]", `open` is 4 and the size 11, so 5 characters from position 5 give
            // "USgpm".
            c.unit = f.substr(open + 1, f.size() - open - 2);
        }
        if (!known.contains(c.name))
            throw UserError(where + "unknown column " + Quoted(f) +
                            " (use flow, head, npsha, viscosity, density, types, speeds, impeller-type)");
        if (withUnit.contains(c.name) || c.name == "viscosity") {
            // Head also covers npsha. Viscosity takes no unit in the header, so it gets the
            // default one.
            const auto q = c.name == "flow"        ? Quantity::Flow
                           : c.name == "density"   ? Quantity::Density
                           : c.name == "viscosity" ? Quantity::Viscosity
                                                   : Quantity::Head;
            // A unit is checked here, once: a bad one would otherwise fail every row alike.
            if (c.unit.empty()) {
                // With a unit filled in for each numeric column, ReadRow can convert without
                // asking whether one was given.
                c.unit = Quantities::UnitNames(q).front();
            } else {
                try {
                    Quantities::CheckUnit(q, c.unit, c.name);
                } catch (const RequestError&) {
                    std::string list;
                    for (const auto& n : Quantities::UnitNames(q)) list += (list.empty() ? "" : ", ") + n;
                    throw UserError(where + Quoted(f) + ": unknown unit (use one of " + list + ")");
                }
            }
        }
        // Compares names without their units, so "flow" and "flow[USgpm]" together are refused.
        if (std::any_of(columns_.begin(), columns_.end(), [&c](const Column& o) { return o.name == c.name; }))
            throw UserError(where + "column " + Quoted(c.name) + " given twice");
        columns_.push_back(c);
    }
    for (const char* required : {"flow", "head"})
        if (std::none_of(columns_.begin(), columns_.end(), [required](const Column& c) { return c.name == required; }))
            throw UserError(where + "the header needs a '" + std::string(required) + "' column");
}

// Skips blank rows and returns false at the end of the file. When ReadRow throws, `enquiry` is
// left as it was, but the row has been consumed, so the next call goes on with the one after it.
bool BatchFile::Next(sBatchEnquiry& enquiry) {
    Start();
    do {
        if (!reader_.Next(fields_)) return false;
    } while (Empty(fields_));
    enquiry = ReadRow();
    return true;
}

sBatchEnquiry BatchFile::ReadRow() const {
    sBatchEnquiry e;
    e.line = reader_.Line();
    const std::string at = Name() + " line " + std::to_string(e.line);
    if (fields_.size() != columns_.size())
        throw BatchRowError(at + ": expected " + std::to_string(columns_.size()) + " fields, found " +
                            std::to_string(fields_.size()));
    sPumpSelector& s = e.selector;
    s.viscosity = 1;
    s.ImpellerType = "All";
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const std::string& text = fields_[i];
        const std::string& name = columns_[i].name;
        // An empty optional field keeps its default; flow and head have none and go on to be
        // parsed.
        if (text.empty() && name != "flow" && name != "head") continue;
        try {
            const auto positive = [&] {
                const double v = Quantities::ToWorking(ParseNumber(text, "value"), columns_[i].unit);
                // Checks the converted value. Written as !(v > 0), the test refuses NaN as well,
                // and isfinite refuses infinity.
                if (!(v > 0) || !std::isfinite(v)) throw UserError(Quoted(text) + " must be above 0");
                return static_cast<float>(v);
            };
            if (name == "flow") {
                s.Q = positive();
            } else if (name == "head") {
                s.H = positive();
            } else if (name == "npsha") {
                s.bNPSH = true;
                s.npsh = positive();
            } else if (name == "viscosity") {
                s.viscosity = positive();
                // A viscosity of 1 is the default, so typing it selects just as leaving the field
                // empty does.
                s.bViscosity = s.viscosity != 1.0f;
            } else if (name == "density") {
                e.density = positive();
            } else if (name == "types") {
                for (const auto& t : Words(text)) {
                    const auto& all = SelectService::PumpTypes();
                    if (std::find(all.begin(), all.end(), t) == all.end())
                        throw UserError("unknown pump type " + Quoted(t));
                    s.types.push_back(t);
                }
            } else if (name == "speeds") {
                for (const auto& t : Words(text)) {
                    const auto n = ParseInt(t, "speed");
                    if (n <= 0) throw UserError("a speed must be above 0");
                    s.speeds.push_back(n);
                }
            } else if (name == "impeller-type") {
                s.ImpellerType = text;
            }
        } catch (const std::runtime_error& err) {
            // The parser's own label is cut off, as the message built below already names the
            // field. Fields are counted from 1, and the first bad one ends the row.
            std::string what = err.what();
            for (const char* prefix : {"value: ", "speed: "})
                if (what.rfind(prefix, 0) == 0) what = what.substr(std::string(prefix).size());
            throw BatchRowError(at + " field " + std::to_string(i + 1) + " (" + name + "): " + what);
        }
    }
    // No restriction given means all pump types and, likewise, all speeds from GetSpeeds.
    if (s.types.empty()) s.types = SelectService::PumpTypes();
    if (s.speeds.empty()) s.speeds = Speeds::GetSpeeds();
    return e;
}

}  // namespace korvane::cli
