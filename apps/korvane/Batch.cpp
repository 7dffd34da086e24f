/*
 * Runs a pump selection for each row of a CSV file and prints the ranked candidates as one JSON
 * document per line or as a single CSV table. RunBatch drives it: the first line that is not blank
 * becomes the columns through ReadHeader, and later ones become enquiries through ReadRow. Only
 * then is the catalogue opened and read once, for all types and speeds asked for together. Threads
 * share that list without changing it, and each fills only the enquiries it has claimed. Ranking,
 * cutting and printing follow after the join, in file order.
 */
#include "Batch.hpp"

#include "Table.hpp"

#include "service/SelectService.hpp"

#include "service/Quantities.hpp"
#include "service/RequestError.hpp"

#include "korvane/korvane.hpp"

#include <atomic>
#include <iostream>
#include <set>
#include <sstream>
#include <thread>

namespace korvane::cli {

namespace {

// Fields of one CSV line; a field in double quotes may hold commas, and "" stands for one quote.
std::vector<std::string> CsvFields(const std::string& line) {
    // Starting with one empty field keeps out.back() valid from the first character. A comma opens
    // the next field, so "a,b," gives three fields, the last one empty.
    std::vector<std::string> out(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // The doubled quote has to be tested before the closing one, or "6"" pipe" would end
            // after the 6; the extra step skips the second quote of the pair.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                out.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                out.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    for (auto& f : out) {
        // Trimming comes after the quotes are gone, so blanks at the ends of a quoted field go
        // too. A field of blanks only is handled apart, because substr throws when it starts at
        // npos. For "  OH1 " the first and last positions are 2 and 4, giving a length of 3.
        const auto first = f.find_first_not_of(" \t");
        f = first == std::string::npos ? "" : f.substr(first, f.find_last_not_of(" \t") - first + 1);
    }
    return out;
}

// A list inside one field: "OH1 OH2", "OH1;OH2" or a quoted "OH1,OH2".
std::vector<std::string> Words(const std::string& text) {
    std::string t = text;
    for (auto& c : t)
        if (c == ';' || c == ' ') c = ',';
    return SplitList(t);
}

// ReadHeader fills in a unit for each numeric column, the default one if the header names none; it
// stays empty for types, speeds and impeller-type.
struct Column {
    std::string name, unit;
};

// A row is either readable, with an empty error and a filled selector, or it carries an error and
// is passed over by the selection, so found stays empty.
struct Enquiry {
    std::size_t line = 0;
    sPumpSelector selector;
    // Holds when the density column is absent or its field is blank.
    float density = 1000;
    std::string error;  // why the row cannot be selected for
    std::vector<sSelectedPump> found;
};

// A type of its own lets RunBatch apply keepGoing to faults of a single row only; header faults
// are not caught there and end the run.
class RowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Fields are matched to columns by position, so the counts must agree before any field is read.
Enquiry ReadRow(const std::string& file, std::size_t line, const std::vector<Column>& columns,
                const std::vector<std::string>& fields) {
    Enquiry e;
    e.line = line;
    if (fields.size() != columns.size())
        throw RowError(file + " line " + std::to_string(line) + ": expected " + std::to_string(columns.size()) +
                       " fields, found " + std::to_string(fields.size()));
    sPumpSelector& s = e.selector;
    // These values stand when the viscosity and impeller-type columns are absent or blank.
    s.viscosity = 1;
    s.ImpellerType = "All";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::string where =
            file + " line " + std::to_string(line) + " field " + std::to_string(i + 1) + " (" + columns[i].name + ")";
        const std::string& text = fields[i];
        const std::string& name = columns[i].name;
        // A blank optional field keeps its default, but a blank flow or head is not skipped, since
        // a duty point has no default.
        if (text.empty() && name != "flow" && name != "head") continue;
        try {
            // The value is converted to the working unit before it is tested. Writing !(v > 0)
            // also turns away NaN, which fails every comparison, and isfinite turns away infinity.
            const auto positive = [&] {
                const double v = Quantities::ToWorking(ParseNumber(text, "value"), columns[i].unit);
                if (!(v > 0) || !std::isfinite(v)) throw UserError("'" + text + "' must be above 0");
                return static_cast<float>(v);
            };
            if (name == "flow") {
                s.Q = positive();
            } else if (name == "head") {
                s.H = positive();
            } else if (name == "npsha") {
                // The flag tells a given NPSH from none; the JSON output tests it before including
                // the value.
                s.bNPSH = true;
                s.npsh = positive();
            } else if (name == "viscosity") {
                s.viscosity = positive();
                // A viscosity of 1 is treated like a missing column: 1 leaves the flag false, 30
                // sets it.
                s.bViscosity = s.viscosity != 1.0f;
            } else if (name == "density") {
                e.density = positive();
            } else if (name == "types") {
                for (const auto& t : Words(text)) {
                    const auto& all = SelectService::PumpTypes();
                    if (std::find(all.begin(), all.end(), t) == all.end())
                        throw UserError("unknown pump type '" + t + "'");
                    // A type named twice is kept twice, which does no harm because Select only
                    // searches the list.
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
            // The parsers were given "value" and "speed" as labels; these are cut off because the
            // message already names the file, line, field and column.
            std::string what = err.what();
            for (const char* prefix : {"value: ", "speed: "})
                if (what.rfind(prefix, 0) == 0) what = what.substr(std::string(prefix).size());
            throw RowError(where + ": " + what);
        }
    }
    // An empty list means no restriction. It has to be filled in, because Select drops any pump
    // whose type or speed is not listed.
    if (s.types.empty()) s.types = SelectService::PumpTypes();
    if (s.speeds.empty()) s.speeds = Speeds::GetSpeeds();
    return e;
}

// Returns the columns in file order, which ReadRow relies on. On return each name is known and
// occurs once, and flow and head are present.
std::vector<Column> ReadHeader(const std::string& file, const std::string& line) {
    static const std::set<std::string> known = {"flow",    "head",  "npsha",  "viscosity",
                                                "density", "types", "speeds", "impeller-type"};
    static const std::set<std::string> withUnit = {"flow", "head", "npsha", "density"};
    std::vector<Column> columns;
    for (const auto& f : CsvFields(line)) {
        Column c;
        const auto open = f.find('[');
        c.name = f.substr(0, open);
        if (open != std::string::npos) {
            // The field contains at least the opening bracket here, so back() is valid.
            if (f.back() != ']' || !withUnit.contains(c.name))
                throw UserError(file + " line 1: '" + f +
                                "': only flow, head, npsha and density take a unit, as flow[USgpm]");
            // In "flow[USgpm]" the bracket is at 4 and the size is 11, so the unit is the 11 - 4 -
            // 2 = 5 characters from position 5.
            c.unit = f.substr(open + 1, f.size() - open - 2);
        }
        if (!known.contains(c.name))
            throw UserError(file + " line 1: unknown column '" + f +
                            "' (use flow, head, npsha, viscosity, density, types, speeds, impeller-type)");
        if (withUnit.contains(c.name) || c.name == "viscosity") {
            // Only head and npsha are left for the last branch; both are measured as a head.
            const auto q = c.name == "flow"        ? Quantity::Flow
                           : c.name == "density"   ? Quantity::Density
                           : c.name == "viscosity" ? Quantity::Viscosity
                                                   : Quantity::Head;
            // A unit is checked here, once: a bad one would otherwise fail every row alike.
            if (c.unit.empty()) {
                c.unit = Quantities::UnitNames(q).front();
            } else {
                try {
                    Quantities::CheckUnit(q, c.unit, c.name);
                } catch (const RequestError& e) {
                    throw UserError(file + " line 1: '" + f + "': " + e.what());
                }
            }
        }
        if (std::any_of(columns.begin(), columns.end(), [&c](const Column& o) { return o.name == c.name; }))
            throw UserError(file + " line 1: column '" + c.name + "' given twice");
        columns.push_back(c);
    }
    for (const char* required : {"flow", "head"})
        if (std::none_of(columns.begin(), columns.end(), [required](const Column& c) { return c.name == required; }))
            throw UserError(file + " line 1: the header needs a '" + std::string(required) + "' column");
    return columns;
}

// The candidates of one enquiry among pumps read once, exactly as a selection of its own would find them.
void Select(Enquiry& e, const std::vector<sPump>& catalogue) {
    // The catalogue holds pumps read for all enquiries together, so type and speed are filtered
    // again for this one. The simple tests come first, and RateCandidate fills c, which is kept
    // only if it returns true.
    const sPumpSelector& s = e.selector;
    for (const auto& pump : catalogue) {
        if (std::find(s.types.begin(), s.types.end(), pump.type) == s.types.end()) continue;
        if (std::find(s.speeds.begin(), s.speeds.end(), pump.speed) == s.speeds.end()) continue;
        if (!pump.IsInside(s)) continue;
        sSelectedPump c;
        if (PumpSelector::RateCandidate(pump, s, e.density, c)) e.found.push_back(std::move(c));
    }
}

}  // namespace

// The option is kept so that Given can count it; file and keepGoing are bound by reference and
// must outlive the parsing.
void BatchOptions::Add(CLI::App& cmd) {
    option = cmd.add_option("--batch", file,
                            "CSV of enquiries with a header row: flow, head and optionally npsha, viscosity, density, "
                            "types, speeds, impeller-type; units as flow[USgpm]");
    cmd.add_flag("--keep-going", keepGoing, "with --batch, report a bad row in the output and go on");
}

// The whole file is read before the catalogue is opened, so without keepGoing a bad row ends the
// run before any result is printed.
void RunBatch(Context& ctx, const BatchOptions& batch, std::size_t limit, bool json) {
    const std::vector<std::string> lines = ReadLines(batch.file);
    std::vector<Column> columns;
    std::vector<Enquiry> enquiries;
    // Blank lines are skipped but still counted, so the numbers in messages and output are those
    // of the file.
    for (std::size_t number = 1; number <= lines.size(); ++number) {
        std::string line = lines[number - 1];
        // A UTF-8 byte order mark would otherwise become part of the first column name and make it
        // unknown.
        if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        if (line.find_first_not_of(" \t,") == std::string::npos) continue;
        // Empty columns mean that the header is still to come; ReadHeader cannot return an empty
        // list, as it insists on flow and head.
        if (columns.empty()) {
            columns = ReadHeader(batch.file, line);
            continue;
        }
        try {
            enquiries.push_back(ReadRow(batch.file, number, columns, CsvFields(line)));
        } catch (const RowError& e) {
            if (!batch.keepGoing) throw UserError(e.what());
            // The bad row takes its place among the enquiries, so its error is printed in file
            // order.
            Enquiry bad;
            bad.line = number;
            bad.error = e.what();
            enquiries.push_back(bad);
        }
    }
    if (columns.empty()) throw UserError(batch.file + ": the file has no header row");

    ctx.OpenCatalogue();
    // One read of every pump any enquiry may ask for; each enquiry then picks its types and speeds.
    std::set<std::string> types;
    std::set<std::int32_t> speeds;
    // The union can be wider than any one enquiry: OH1 at 1450 and OH2 at 2900 also bring in OH1
    // at 2900, which Select then drops.
    for (const auto& e : enquiries) {
        types.insert(e.selector.types.begin(), e.selector.types.end());
        speeds.insert(e.selector.speeds.begin(), e.selector.speeds.end());
    }
    const std::vector<sPump> catalogue =
        enquiries.empty() ? std::vector<sPump>{}
                          : Pumps::GetAllDetails(std::vector<std::string>(types.begin(), types.end()),
                                                 std::vector<std::int32_t>(speeds.begin(), speeds.end()));
    // Ratings run on every core; a submersible pump's impeller-type filter reads its technical rows through
    // the thread's own connection.
    std::atomic<std::size_t> next{0};
    // The atomic next++ hands each index to exactly one thread, so no two threads write to the
    // same enquiry and no lock is needed. The enquiries vector must not be resized while this
    // runs.
    const auto work = [&] {
        for (std::size_t i; (i = next++) < enquiries.size();)
            if (enquiries[i].error.empty()) Select(enquiries[i], catalogue);
    };
    std::vector<std::thread> threads;
    // hardware_concurrency may return 0, hence the lower bound of 1. With 8 cores and 3 enquiries
    // n is 3: two new threads and the calling one, which is why the loop below starts at 1.
    const std::size_t n =
        std::max<std::size_t>(1, std::min<std::size_t>(std::thread::hardware_concurrency(), enquiries.size()));
    for (std::size_t t = 1; t < n; ++t) threads.emplace_back(work);
    work();
    for (auto& t : threads) t.join();
    for (auto& e : enquiries) {
        // Ranking has to come before the cut, or the limit would keep whichever candidates were
        // found first.
        PumpSelector::Rank(e.found);
        if (e.found.size() > limit) e.found.resize(limit);
    }

    if (json) {
        for (const auto& e : enquiries) {
            Json out{{"version", JsonDocument::Version()}, {"line", e.line}};
            if (!e.error.empty()) {
                out["error"] = Json{{"kind", "input"}, {"message", e.error}};
            } else {
                // The document `select --json` prints for the row alone, with the row's line.
                sSelectResult result;
                result.duty = {e.selector.Q, e.selector.H, e.selector.viscosity, e.density,
                               e.selector.bNPSH ? std::optional<float>(e.selector.npsh) : std::nullopt};
                for (const auto& c : e.found)
                    result.candidates.push_back({c, c.pump.GetPowerRated(e.selector, e.density)});
                Json doc = SelectService::ToJson(result);
                // The row's own document is merged in after the line number; for a key that both
                // hold, its value replaces the earlier one.
                for (auto& [key, value] : doc.items()) out[key] = std::move(value);
            }
            JsonDocument::KeepUsedUnits(out);
            std::cout << out.dump() << '\n';
        }
        return;
    }
    std::cout << "line,rank,name,value,red,impeller_mm,efficiency_pct,power_kW,npshr_m,qbep_m3h,flags,note\n";
    for (const auto& e : enquiries) {
        if (!e.error.empty() || e.found.empty()) {
            // A row with no candidates still gets one output line, with only the line number and
            // the note filled in.
            std::cout << e.line << ",,,,,,,,,,,"
                      << CsvField(e.error.empty() ? "no pump reaches the duty point" : e.error) << '\n';
            continue;
        }
        for (std::size_t r = 0; r < e.found.size(); ++r) {
            const auto& c = e.found[r];
            const float power = c.pump.GetPowerRated(e.selector, e.density);
            // The NPSH cell stays empty for type SEW and for values not above 0, and the note is
            // empty for a candidate.
            std::cout << e.line << ',' << r + 1 << ',' << CsvField(c.pump.GetPumpName()) << ','
                      << JsonFloat(c.value).dump() << ',' << (c.bRed ? "true" : "false") << ','
                      << JsonFloat(c.spec.ImpSize).dump() << ',' << JsonFloat(c.spec.Efficiency).dump() << ','
                      << JsonFloat(static_cast<float>(power / 1000.0)).dump() << ','
                      << (c.pump.type == "SEW" || !(c.spec.NPSH > 0) ? "" : JsonFloat(c.spec.NPSH).dump()) << ','
                      << JsonFloat(c.spec.QBEP).dump() << ',' << CsvField(FlagsText(c.spec)) << ",\n";
        }
    }
}

}  // namespace korvane::cli
