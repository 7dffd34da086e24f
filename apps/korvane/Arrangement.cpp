// The system curve, sets of pumps and the variable-speed drive in select and rate.

#include "Arrangement.hpp"
#include "Batch.hpp"
#include "Progress.hpp"
#include "Table.hpp"

#include <algorithm>
#include <iostream>

namespace korvane::cli {

namespace {

// Empty text stands for an option that was left out and gives no value, which keeps it apart from
// a typed 0. Other text goes to ParseInt with the option's name.
std::optional<std::int32_t> OptionalInt(const std::string& text, const std::string& name) {
    if (text.empty()) return std::nullopt;
    return ParseInt(text, name);
}

std::string SystemText(const sSystemCurve& s) {
    return "system curve H = " + FormatNumber(s.StaticHead, 2) + " m + " + FormatFloat(s.Friction) + " m/(m3/h)2 x Q2";
}

// Parallel is tested before series, so the text names one way of coupling at most; a count of 1 in
// both reads "one pump".
std::string SetText(const sArrangement& a) {
    if (a.parallel > 1) return std::to_string(a.parallel) + " pumps in parallel";
    if (a.series > 1) return std::to_string(a.series) + " pumps in series";
    return "one pump";
}

// Gives "-" when `shown` is false, whatever `v` holds: 3.14159 with 2 decimals and `shown` false
// prints "-", not a stale figure. The callers pass the status of the operating point as `shown`.
std::string Number(float v, int decimals, bool shown = true) {
    return shown ? FormatNumber(v, decimals) : "-";
}

}  // namespace

// Registers --static-head in any case and the others where the request describes them. Series is
// added on the strength of parallel alone, so a request that describes one must describe both. The
// pointers of options not added stay null, which Given and Request test for.
void SystemArgs::Add(CLI::App& cmd, const std::string& request) {
    const auto& described = RequestParameters::Of(request);
    staticHead = AddQuantity(cmd, request, "static-head");
    if (RequestParameters::Find(described, "friction") != nullptr)
        frictionOption = AddParameter(cmd, request, "friction", friction);
    if (RequestParameters::Find(described, "parallel") != nullptr) {
        parallelOption = AddParameter(cmd, request, "parallel", parallel);
        seriesOption = AddParameter(cmd, request, "series", series);
    }
}

// Add must have run first, as staticHead is dereferenced without a test; the three raw pointers
// may be null.
bool SystemArgs::Given() const {
    const auto given = [](const CLI::Option* o) { return o != nullptr && o->count() > 0; };
    return staticHead->Given() || given(frictionOption) || given(parallelOption) || given(seriesOption);
}

// Fields whose options were not given keep the defaults of sArrangementRequest. The test is on the
// option's count and not on its text, so an option given with an empty value still reaches the
// parser instead of being passed over.
sArrangementRequest SystemArgs::Request() const {
    sArrangementRequest r;
    r.staticHead = staticHead->Optional();
    if (frictionOption != nullptr && frictionOption->count() > 0) r.friction = ParseNumber(friction, "--friction");
    if (parallelOption != nullptr && parallelOption->count() > 0) r.parallel = ParseInt(parallel, "--parallel");
    if (seriesOption != nullptr && seriesOption->count() > 0) r.series = ParseInt(series, "--series");
    return r;
}

// Of the four options only --max-speed depends on the request; where it is not added, maxSpeed
// stays empty and Request leaves the limit unset.
void SpeedArgs::Add(CLI::App& cmd, const std::string& request) {
    AddFlag(cmd, request, "variable-speed", variable);
    if (RequestParameters::Find(RequestParameters::Of(request), "max-speed") != nullptr)
        AddParameter(cmd, request, "max-speed", maxSpeed);
    AddParameter(cmd, request, "min-speed", minSpeed);
    AddParameter(cmd, request, "impeller", impeller);
}

// Goes by the text and not by the option's count, unlike SystemArgs::Request: an empty speed
// counts as not given. The impeller word is passed on as typed, "largest" by default.
sDriveRequest SpeedArgs::Request() const {
    sDriveRequest r;
    r.variableSpeed = variable;
    r.maxSpeed = OptionalInt(maxSpeed, "--max-speed");
    r.minSpeed = OptionalInt(minSpeed, "--min-speed");
    r.impeller = impeller;
    return r;
}

namespace {

// The candidates as CSV data, in the columns of the table: plain numbers, empty where there is none.
void PrintArrangedCsv(const sArrangedSelectResult& result) {
    const sArrangement& a = result.arrangement;
    // The 'running' columns need both a system curve and more than one pump: without a curve there
    // is no flow to find for a part of the set.
    const bool vs = result.variableSpeed, running = a.system && a.Count() > 1;
    // The header and the rows are built under the same conditions in the same order. A column
    // added here needs its field at the same place in the row below, or the later fields slide
    // under the wrong names.
    std::vector<std::string> header{"rank",
                                    "name",
                                    vs ? "speed_rpm" : "value",
                                    "red",
                                    "impeller_mm",
                                    "efficiency_pct",
                                    a.Count() > 1 ? "power_each_kW" : "power_kW",
                                    "npshr_m"};
    if (vs) header.emplace_back("q_qbep_pct");
    if (a.Count() > 1) header.emplace_back("power_total_kW");
    if (running)
        for (std::int32_t k = 1; k < a.Count(); ++k) header.push_back("running_" + std::to_string(k) + "_m3h");
    // The flag columns come last; FlagCsvFields fills them in the same order, as both go by one
    // list of names.
    for (auto& f : FlagCsvHeader()) header.push_back(std::move(f));
    std::cout << CsvRecord(header);
    for (std::size_t i = 0; i < result.candidates.size(); ++i) {
        const auto& c = result.candidates[i];
        // Shaft power is held in watts, so 7500 is written as 7.5. NPSH is left empty for type SEW
        // and for a figure not above 0, so that a missing value does not read as a requirement of
        // zero.
        std::vector<std::string> row{std::to_string(i + 1),
                                     c.name,
                                     vs ? std::to_string(c.speed) : CsvNumber(c.spec.value),
                                     CsvFlag(c.bRed),
                                     CsvNumber(c.spec.ImpSize),
                                     CsvNumber(c.spec.Efficiency),
                                     CsvNumber(static_cast<float>(c.ShaftPower / 1000.0)),
                                     c.type != "SEW" && c.spec.NPSH > 0 ? CsvNumber(c.spec.NPSH) : ""};
        // Compares the flow of one pump, not of the whole set, with its best-efficiency flow: a
        // share of 45 m3/h against a QBEP of 50 gives 90.
        if (vs) row.push_back(CsvNumber(static_cast<float>(100.0 * result.shareQ / c.spec.QBEP)));
        if (a.Count() > 1) row.push_back(CsvNumber(static_cast<float>(c.ShaftPower * a.Count() / 1000.0)));
        // Leaves out the last entry, so c.running must hold one entry per pump of the set to match
        // the header: 3 entries fill running_1 and running_2. Writing `k + 1 <` instead of `size()
        // - 1` keeps an empty list from wrapping round to a huge unsigned bound.
        for (std::size_t k = 0; running && k + 1 < c.running.size(); ++k)
            row.push_back(c.running[k].point.Status == OperatingPointStatus::Found ? CsvNumber(c.running[k].point.Q)
                                                                                   : "");
        for (auto& f : FlagCsvFields(c.spec)) row.push_back(std::move(f));
        std::cout << CsvRecord(row);
    }
}

}  // namespace

// Selects once, then writes the result as JSON, CSV or a table with notes. JSON wins where both
// flags are set.
void RunArrangedSelect(const sArrangedSelectRequest& request, bool json, bool csv) {
    sArrangedSelectResult result;
    {
        // The inner block ends the progress display before the first line of the result is
        // written.
        Progress progress("selecting pumps");
        result = SystemService::Select(request);
    }
    if (json) {
        PrintJson(SystemService::ToJson(result));
        return;
    }
    const sArrangement& a = result.arrangement;
    const bool vs = result.variableSpeed, running = a.system && a.Count() > 1;
    // Returns ahead of the test for an empty result, so a CSV without candidates is still a valid
    // file with its header row.
    if (csv) return PrintArrangedCsv(result);
    const std::string what = vs ? "Variable-speed selection" : "Selection";
    const std::string duty = FormatFloat(result.duty.Q) + " m3/h at " + FormatFloat(result.duty.H) + " m";
    // Finding no pump is an answer and not an error: it prints a sentence and returns normally.
    if (result.candidates.empty()) {
        std::cout << what << ": no pump of the catalogue reaches " << duty
                  << (a.Count() > 1 ? " as " + SetText(a) : std::string()) << ".\n";
        return;
    }
    std::vector<std::string> headers{"rank", "pump"};
    std::vector<bool> right{true, false};
    // Headings and alignments go in together, so the two lists keep the same length whichever
    // optional columns are added.
    const auto column = [&](const std::string& h, bool r) {
        headers.push_back(h);
        right.push_back(r);
    };
    column(vs ? "speed rpm" : "value", true);
    for (const char* h : {"impeller mm", "eff %", a.Count() > 1 ? "kW each" : "power kW", "NPSHr m"}) column(h, true);
    if (vs) column("Q/QBEP %", true);
    if (a.Count() > 1) column("kW total", true);
    if (running)
        for (std::int32_t k = 1; k < a.Count(); ++k) column(std::to_string(k) + " running m3/h", true);
    column("flags", false);

    const bool colour = !csv && ColourOutput();
    TextTable table(headers, right);
    for (std::size_t i = 0; i < result.candidates.size(); ++i) {
        const auto& c = result.candidates[i];
        // The rank of a red candidate carries the mark itself, as in "!3", so that it can be told
        // without colour.
        std::vector<std::string> row{(c.bRed ? "!" : "") + std::to_string(i + 1),
                                     c.name,
                                     vs ? std::to_string(c.speed) : FormatNumber(c.spec.value, 1),
                                     FormatNumber(c.spec.ImpSize, 1),
                                     FormatNumber(c.spec.Efficiency, 1),
                                     FormatNumber(c.ShaftPower / 1000.0, 2),
                                     Number(c.spec.NPSH, 2, c.type != "SEW" && c.spec.NPSH > 0)};
        // Where the duty lies against the best-efficiency point, which moves with the speed.
        if (vs) row.push_back(FormatNumber(100.0 * result.shareQ / c.spec.QBEP, 0));
        if (a.Count() > 1) row.push_back(FormatNumber(c.ShaftPower * a.Count() / 1000.0, 2));
        // Same bound as in the CSV, with "-" where no operating point was found.
        for (std::size_t k = 0; running && k + 1 < c.running.size(); ++k)
            row.push_back(Number(c.running[k].point.Q, 1, c.running[k].point.Status == OperatingPointStatus::Found));
        std::string flags;
        // Asks for the flags of the whole candidate, whereas the CSV columns are filled from its
        // spec alone.
        for (const auto& f : SystemService::Flags(c)) flags += (flags.empty() ? "" : " ") + f;
        row.push_back(flags);
        table.Add(row, colour && c.bRed);
    }
    std::cout << what << ": " << Counted(result.candidates.size(), "pump") << " for " << duty;
    if (a.Count() > 1)
        std::cout << " as " << SetText(a) << ", each at " << FormatFloat(result.shareQ) << " m3/h and "
                  << FormatFloat(result.shareH) << " m";
    if (vs) {
        // A limit of 0 means none was set. MaxSpeed 3600 with MinSpeed 0 reads "up to 3600 rpm";
        // MaxSpeed 0 with MinSpeed 900 reads "up to its catalogue speed, from 900 rpm".
        const auto& d = result.drive;
        std::cout << ", each driven at the speed at which its "
                  << (d.Impeller == SpeedImpeller::Largest ? "largest" : "trimmed") << " impeller meets the duty ("
                  << (d.MaxSpeed > 0 ? "up to " + std::to_string(d.MaxSpeed) + " rpm"
                                     : std::string("up to its catalogue speed"))
                  << (d.MinSpeed > 0 ? ", from " + std::to_string(d.MinSpeed) + " rpm" : std::string()) << ")";
    }
    std::cout << ", best first:\n";
    table.Print(std::cout);
    if (vs) std::cout << "Ranked by efficiency at the duty point, red candidates last. ";
    std::cout << "! marks a red candidate (a defect flag is set). Power at " << FormatFloat(result.duty.density)
              << " kg/m3.\n";
    // Each explanation below is printed once, and only if a candidate in the table calls for it.
    const auto any = [&](auto test) { return std::any_of(result.candidates.begin(), result.candidates.end(), test); };
    if (any([](const sArrangedPump& c) { return c.spec.DefectViscosityRange; }))
        std::cout << "viscosity-range: " << kViscosityRangeNote << "; the figures of those pumps are uncertain.\n";
    if (any([](const sArrangedPump& c) { return c.bOverspeed; }))
        std::cout << "overspeed: the pump runs above its catalogue speed; check that its maker allows it.\n";
    if (a.system)
        std::cout << "On the " << SystemText(*a.system)
                  << (running ? "; 'k running' is the total flow with only k of the pumps at work.\n"
                              : std::string(".\n"));
    // Takes a pointer to member, so one helper can test either flag of a candidate's set check.
    const auto has = [&](bool sPumpSetCheck::*flag) {
        return std::any_of(result.candidates.begin(), result.candidates.end(),
                           [&](const sArrangedPump& c) { return c.set.*flag; });
    };
    if (has(&sPumpSetCheck::DefectRunOut))
        std::cout << "run-out: with fewer of the pumps at work each runs out beyond the end of its curve (see 'korvane "
                     "rate' for the motor and the NPSH there).\n";
    if (has(&sPumpSetCheck::DefectShutOff))
        std::cout << "shut-off: the static head is at or above the pump's shut-off head: it cannot open its check "
                     "valve.\n";
}

// The result must hold a system curve, as it is dereferenced untested. The first table has a line
// per impeller with the whole set at work; the second has fewer pumps running.
void PrintOperatingPoints(const sOperatingResult& r) {
    const sArrangement& a = r.arrangement;
    std::cout << "\nOn the " << SystemText(*a.system);
    if (a.Count() > 1) std::cout << ", as " << SetText(a);
    std::cout << ":\n";
    TextTable t({"impeller", "mm", "Q m3/h", "H m", "eff %", a.Count() > 1 ? "kW each" : "power kW", "note"},
                {false, true, true, true, true, true, false});
    for (const auto& i : r.impellers) {
        // Without an operating point the figures mean nothing, so this one test turns all of them
        // into "-"; the impeller's size is still shown and the note gives the reason.
        const bool found = i.point.Status == OperatingPointStatus::Found;
        t.Add({i.impeller, FormatNumber(i.ImpSize, 1), Number(i.point.Q, 1, found), Number(i.point.H, 1, found),
               Number(i.Efficiency, 1, found), Number(i.ShaftPower / 1000.0f, 2, found),
               SystemService::Reason(i.point.Status)});
    }
    t.Print(std::cout);
    // Ends here for a result without part-running points, so the notes on the set appear only
    // together with the second table.
    if (r.running.empty()) return;
    // In series the flow would have to pass through a stopped pump, hence the bypass in the
    // wording.
    std::cout << "\nWith fewer of the pumps running (the others stopped" << (a.series > 1 ? " and bypassed" : "")
              << "):\n";
    TextTable s({"running", "Q m3/h", "H m", "each m3/h", "each m", "eff %", "kW each", "flags"},
                {true, true, true, true, true, true, true, false});
    for (const auto& k : r.running) {
        const bool found = k.point.Status == OperatingPointStatus::Found;
        // The last column serves two ends: the flags of the rating where a point was found,
        // otherwise why there is none.
        s.Add({std::to_string(k.running), Number(k.point.Q, 1, found), Number(k.point.H, 1, found),
               Number(k.eachQ, 1, found), Number(k.eachH, 1, found), Number(k.spec.Efficiency, 1, found),
               Number(k.ShaftPower / 1000.0f, 2, found),
               found ? FlagsText(k.spec) : SystemService::Reason(k.point.Status)});
    }
    s.Print(std::cout);
    const std::vector<std::string> notes = SystemService::Notes(r.set, a);
    // Only the heading depends on the set being red; the notes follow in either case.
    if (r.set.bRed) std::cout << "\nThe set is red:\n";
    for (const auto& note : notes) std::cout << "  " << note << ".\n";
}

}  // namespace korvane::cli
