// Selection and rating of catalogue pumps at a duty point.

#include "Arrangement.hpp"
#include "Batch.hpp"
#include "Cli.hpp"
#include "Progress.hpp"
#include "Table.hpp"

#include "service/CompareService.hpp"
#include "service/FieldLabels.hpp"
#include "service/SelectService.hpp"

#include "korvane/korvane.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string_view>

namespace korvane::cli {

// The set flags separated by spaces, or an empty text when there are none.
std::string FlagsText(const sPumpSpec& spec) {
    std::string out;
    for (const auto& flag : SelectService::Flags(spec)) out += (out.empty() ? "" : " ") + flag;
    return out;
}

namespace {

// The load steps of --profile FRACTION:HOURS options.
std::vector<sLoadPoint> ProfileSteps(const std::vector<std::string>& texts) {
    std::vector<sLoadPoint> steps;
    for (const auto& text : texts) {
        // The text is split at its first colon: "0.75:2000" becomes a load of 0.75 for 2000 hours.
        // A second colon stays in the hours part and is left to ParseNumber, whose error carries
        // the whole option text.
        const auto colon = text.find(':');
        if (colon == std::string::npos) throw UserError("--profile: expected FRACTION:HOURS, such as 0.75:2000");
        const std::string where = "--profile '" + text + "'";
        steps.push_back({static_cast<float>(ParseNumber(text.substr(0, colon), where)),
                         static_cast<float>(ParseNumber(text.substr(colon + 1), where))});
    }
    return steps;
}

std::string MarginText(const sMargins& m) {
    if (!m.bNPSHTested) return "-";
    if (!m.bNPSHChecked) return "not checked";
    std::string text = FormatNumber(m.NPSHMargin, 2);
    if (std::isfinite(m.NPSHRatio)) text += " (x" + FormatNumber(m.NPSHRatio, 2) + ")";
    return text;
}

std::string RankText(const std::string& rule) {
    if (rule == "value") return "ranking value";
    if (rule == "efficiency") return "efficiency";
    if (rule == "power") return "power";
    if (rule == "energy") return "energy a year";
    // Whatever is not named above ends here, so a new ranking rule needs a line of its own or it
    // will be announced as life-cycle cost.
    return "life-cycle cost";
}

void PrintNearMisses(const sSelectResult& result, const sDutyRequest& duty) {
    // The flag says whether near misses were looked for. Without it nothing is printed; with it,
    // an empty list is an answer worth telling.
    if (!result.bNearMisses) return;
    if (result.nearMisses.empty()) {
        std::cout << "No near misses.\n";
        return;
    }
    std::cout << "Near misses, closest first:\n";
    for (const sNearMiss& n : result.nearMisses)
        std::cout << "  " << NearMissText(n, duty.flow.unit, duty.head.unit) << '\n';
}

// The duty point, liquid and NPSH test of select and rate.
struct DutyArgs {
    DutyOptions duty;
    std::shared_ptr<QuantityOption> npsha;
    bool json = false;

    // Must run before Request, which reads the quantity option created here.
    void Add(CLI::App& cmd, const std::string& request) {
        duty.Add(cmd, request);
        npsha = AddQuantity(cmd, request, "npsha");
        AddJson(cmd, json);
    }

    sDutyRequest Request() const {
        sDutyRequest r = duty.Request();
        r.npsha = npsha->Optional();
        return r;
    }
};

// Most values stay as typed text until RunSelect parses them, so that an error can name its option
// and an empty text can mean "not given". For the limit that question goes to limitOption instead.
struct SelectArgs {
    DutyArgs duty;
    std::string types, speeds;
    std::string impellerType = "All", limit;
    CLI::Option* limitOption = nullptr;
    std::string near, npshRatio, rank = "value", hours, tariff = "0", years = "10", discount = "0", prices;
    std::vector<std::string> profile;
    bool margins = true;  // the margin columns of the CSV
    bool csv = false;
    SpeedArgs speed;
    SystemArgs system;
    BatchOptions batch;
};

// The document of `select --json`, written candidate by candidate as JsonDocument::Text would write it
// whole, so that a long list is never held as one document: every candidate has the same fields, so the
// units the document keeps are those of the first alone.
void PrintSelectJson(const sSelectResult& result) {
    // With no more than one candidate there is nothing to write piecemeal.
    if (result.candidates.size() <= 1) {
        PrintJson(SelectService::ToJson(result));
        return;
    }
    // A copy of the result with the first candidate alone; the frame of the document is taken from
    // it. A field added to sSelectResult that ToJson writes must be copied here too, or it will be
    // missing from lists of two or more candidates.
    sSelectResult first;
    first.duty = result.duty;
    first.candidates.push_back(result.candidates.front());
    first.rank = result.rank;
    first.npshRatio = result.npshRatio;
    first.bNearMisses = result.bNearMisses;
    first.nearMisses = result.nearMisses;
    first.currency = result.currency;
    const std::string text = JsonDocument::Text(SelectService::ToJson(first));
    // The list is a member of the document, so its end is the first line after its key that closes an
    // array at the document's own indent.
    const std::size_t key = text.find("\n  \"candidates\": [");
    const std::size_t end = key == std::string::npos ? key : text.find("\n  ]", key);
    // If the layout is not the expected one, the document is written whole: more memory, but the
    // same content.
    if (end == std::string::npos) {
        PrintJson(SelectService::ToJson(result));
        return;
    }
    // This stops right after the closing brace of the first candidate, before the line break, so
    // each further candidate can begin with its own comma.
    std::cout << std::string_view(text).substr(0, end);
    for (std::size_t i = 1; i < result.candidates.size(); ++i) {
        // The number passed is the rank counted from 1. Rank 1 is already out with the frame, so i
        // = 1 writes rank 2.
        const std::string candidate =
            SelectService::CandidateJson(i + 1, result.candidates[i], result.currency.has_value()).dump(2);
        std::cout << ",\n    ";
        // dump(2) indents as if the candidate stood alone. In the document it sits two levels
        // deep, so four spaces follow each line break.
        for (const char ch : candidate) {
            std::cout << ch;
            if (ch == '\n') std::cout << "    ";
        }
    }
    std::cout << std::string_view(text).substr(end);
}

// Runs `select` along one of three paths: a batch file, a selection with a drive or system curve,
// or a plain selection at the catalogue speeds. The first two hand over and return early. The
// plain one prints its result as JSON, CSV or a table, or explains why no pump was found. Options
// that a path does not support are refused before it starts.
void RunSelect(Context& ctx, const SelectArgs& a) {
    CheckOneFormat(a.duty.json, a.csv);
    // The rules that only a single selection at the catalogue speeds knows.
    const bool explained =
        a.rank != "value" || !a.npshRatio.empty() || !a.hours.empty() || !a.profile.empty() || !a.prices.empty();
    // This branch comes before a.duty.Request() because with --batch the flow and head may be
    // missing from the command line.
    if (a.batch.Given()) {
        if (a.speed.Request().variableSpeed || a.system.Given())
            throw UserError("--batch selects at the catalogue speeds, without --variable-speed or a system curve");
        if (explained)
            throw UserError("--batch ranks by value with the fixed NPSH margin, without --rank or --npsh-ratio");
        // A batch keeps one pump for each duty point unless --limit says otherwise. The sign is
        // checked before the conversion to size_t below, where -1 would turn into an enormous
        // count.
        std::int64_t limit = 1;
        if (a.limitOption->count() > 0) limit = ParseInt(a.limit, "--limit");
        if (limit <= 0) throw UserError("--limit: expected a count above 0");
        // 0 means that no near misses were asked for. A typed 0 is refused, so the two cannot be
        // confused.
        std::int64_t near = 0;
        if (!a.near.empty()) near = ParseInt(a.near, "--near");
        if (!a.near.empty() && near <= 0) throw UserError("--near: expected a count above 0");
        RunBatch(ctx, a.batch, static_cast<std::size_t>(limit), a.duty.json, static_cast<std::size_t>(near), a.margins);
        return;
    }
    sSelectRequest r;
    r.duty = a.duty.Request();
    r.types = SplitList(a.types);
    for (const auto& text : SplitList(a.speeds)) r.speeds.push_back(ParseInt(text, "--speeds"));
    r.impellerType = a.impellerType;
    if (a.limitOption->count() > 0) r.limit = ParseInt(a.limit, "--limit");
    if (!a.near.empty()) r.near = ParseInt(a.near, "--near");
    if (!a.npshRatio.empty()) r.npshRatio = ParseNumber(a.npshRatio, "--npsh-ratio");
    r.rank = a.rank;
    r.profile = ProfileSteps(a.profile);
    if (!a.hours.empty()) r.hours = ParseNumber(a.hours, "--hours");
    r.tariff = ParseNumber(a.tariff, "--tariff");
    r.years = ParseNumber(a.years, "--years");
    r.discount = ParseNumber(a.discount, "--discount");
    if (!a.prices.empty()) r.prices = PriceList::Read(a.prices);
    const sDriveRequest drive = a.speed.Request();
    SystemService::Resolve(drive);  // refuses drive options without the drive
    ctx.OpenCatalogue();
    // `r` already holds the ranking, ratio and near-miss settings at this point, so the
    // combination is refused rather than passed on to the arranged selection.
    if ((drive.variableSpeed || a.system.Given()) && (explained || !a.near.empty()))
        throw UserError(
            "--rank, --npsh-ratio and --near apply to a selection at the catalogue speeds, "
            "without --variable-speed or a system curve");
    if (drive.variableSpeed || a.system.Given())
        return RunArrangedSelect({r, a.system.Request(), drive}, a.duty.json, a.csv);
    sSelectResult result;
    {
        Progress progress("selecting pumps");
        result = SelectService::Select(r);
    }
    if (a.duty.json) {
        PrintSelectJson(result);
        return;
    }
    const auto& found = result.candidates;
    const sDuty& d = result.duty;
    if (a.csv) {
        std::cout << CsvRecord(CandidateCsvHeader(a.margins));
        // The header and the rows must both follow a.margins, or the columns would shift; a null
        // pointer leaves the margin fields out.
        for (std::size_t i = 0; i < found.size(); ++i)
            std::cout << CsvRecord(CandidateCsvFields(i + 1, found[i], a.margins ? &found[i].margins : nullptr));
        return;
    }
    if (found.empty()) {
        // Say whether the impeller type, not the duty point, ruled every pump out.
        sSelectRequest anyImpeller = r;
        anyImpeller.impellerType = "All";
        // The second selection runs only when an impeller type was asked for, since with "All" it
        // would repeat the first. It keeps the duty point and the other conditions, so a candidate
        // found now was ruled out by its impeller type alone.
        const bool anyReaches = r.impellerType != "All" && !SelectService::Select(anyImpeller).candidates.empty();
        if (anyReaches)
            std::cout << "No pump with impeller type " << Quoted(r.impellerType) << " reaches " << FormatFloat(d.Q)
                      << " m3/h at " << FormatFloat(d.H) << " m; pumps with other impeller types do.\n";
        else
            std::cout << "No pump of the catalogue reaches " << FormatFloat(d.Q) << " m3/h at " << FormatFloat(d.H)
                      << " m.\n";
        // The impeller sentence already names what ruled the pumps out; the near misses follow it only when asked.
        if (!anyReaches || r.near) PrintNearMisses(result, r.duty);
        return;
    }
    const bool colour = !a.csv && ColourOutput();
    // The energy column belongs to both rules, because the life-cycle cost is built on the yearly
    // energy.
    const bool costed = result.rank == "energy" || result.rank == "cost";
    std::vector<std::string> heads{"rank", "pump", "value", "impeller mm", "eff %", "power kW", "NPSHr m"};
    std::vector<bool> right{true, false, true, true, true, true, true};
    for (const char* h : {"NPSH margin m", "reserve m"}) heads.emplace_back(h), right.push_back(true);
    if (costed) heads.emplace_back("energy kWh/a"), right.push_back(true);
    // `currency` does two jobs: its presence means that a price list was used and turns the price
    // column on, and its text, which may be empty, is added to the headings.
    const std::string cur = result.currency && !result.currency->empty() ? " " + *result.currency : "";
    // The optional columns are added under the same conditions and in the same order as the cells
    // in `row` below. A change to one needs the same change to the other, or figures end up under
    // the wrong heading.
    if (result.currency) heads.emplace_back("price" + cur), right.push_back(true);
    if (result.rank == "cost") heads.emplace_back("cost" + cur), right.push_back(true);
    heads.emplace_back("flags");
    right.push_back(false);
    // The rows are made as they are written (and once before, for the widths), so that a long list is
    // never held a second time as text.
    const TextTable table(heads, right);
    // Called more than once for the same index, for the widths and again for the output, so it
    // must give the same cells each time and change nothing outside `cells`.
    const auto row = [&](std::size_t i, std::vector<std::string>& cells) {
        const auto& c = found[i];
        const auto npsh = RatingFigures::NPSHRequired(c.type, c.spec);
        // The "!" marks a red candidate in plain text too, so the mark survives where colour is
        // off. The assignment replaces the cells of the row before.
        cells = {(c.bRed ? "!" : "") + std::to_string(i + 1),
                 c.name,
                 FormatNumber(c.value, 1),
                 FormatNumber(c.spec.ImpSize, 1),
                 FormatNumber(c.spec.Efficiency, 1),
                 FormatNumber(c.PowerRated / 1000.0, 2),
                 npsh ? FormatNumber(*npsh, 2) : "-",
                 MarginText(c.margins),
                 FormatNumber(c.margins.HeadReserve, 2)};
        if (costed) cells.push_back(c.energy ? FormatNumber(*c.energy, 0) : "-");
        // Inside a priced list, a missing price means that some part of the set has none; the note
        // under the table names those parts.
        if (result.currency) cells.push_back(c.price ? FormatNumber(*c.price, 0) : "on request");
        if (result.rank == "cost") cells.push_back(c.cost ? FormatNumber(*c.cost, 0) : "-");
        cells.push_back(FlagsText(c.spec));
        // The return value tells the table whether to colour the row.
        return colour && c.bRed;
    };
    std::cout << found.size() << " pump" << (found.size() == 1 ? "" : "s") << " for " << FormatFloat(d.Q) << " m3/h at "
              << FormatFloat(d.H) << " m, best first by " << RankText(result.rank) << ":\n";
    table.Stream(std::cout, found.size(), row);
    std::cout << "! marks a red candidate (a defect flag is set). Power at " << FormatFloat(d.density)
              << " kg/m3; NPSHr is the NPSH required at the duty point (- without an NPSH requirement: a submersible "
                 "pump or no NPSH curve).\n";
    std::cout << "NPSH margin is NPSHa - NPSHr";
    // The rule quoted follows the test in force: none without an available NPSH, the ratio if one
    // was given, and the fixed margin otherwise.
    if (!d.npsha)
        std::cout << " (- without --npsha)";
    else if (result.npshRatio)
        std::cout << "; the NPSH test asks NPSHa >= " << FormatFloat(*result.npshRatio) << " x NPSHr";
    else
        std::cout << "; the NPSH test asks NPSHa > NPSHr + 0.6 m (0.15 x NPSHa below 1 m)";
    std::cout << "; reserve is the head of the largest impeller above the duty head (10 % asked).\n";
    // These notes depend on the candidates listed, so a wording of the table is explained only
    // where it can occur.
    if (std::any_of(found.begin(), found.end(),
                    [](const sRankedCandidate& c) { return c.margins.bNPSHTested && !c.margins.bNPSHChecked; }))
        std::cout << "not checked: the pump type carries no NPSH requirement (a submersible pump works flooded).\n";
    if (result.rank == "cost" && !result.currency)
        std::cout << "cost is the present value of the energy over the years at the tariff and discount rate; "
                     "the pump's price is not included (give --prices).\n";
    if (result.currency) {
        std::cout << "cost is the set's list price (pump, motor, coupling, baseplate) plus the present value of the "
                     "energy over the years at the tariff and discount rate; a set with a price on request is "
                     "costed by its energy alone and ranked after the priced ones.\n";
        for (const auto& c : found)
            for (const auto& part : c.unpriced) std::cout << c.name << ": price on request for " << part << ".\n";
    }
    PrintNearMisses(result, r.duty);
    if (std::any_of(found.begin(), found.end(), [](const sRankedCandidate& c) { return c.bViscosityRange; }))
        std::cout << "viscosity-range: " << kViscosityRangeNote << "; the figures of those pumps are uncertain.\n";
}

// Rates one named pump, alone or as part of a system, and prints the figures. Both cases meet in
// `result`, so the table below serves either; what only a system has is printed from `operating`,
// in the heading and at the end.
void RunRate(Context& ctx, const std::string& name, const DutyArgs& a, const SystemArgs& system) {
    const sRateRequest r{name, a.Request()};
    ctx.OpenCatalogue();
    // With a system the pump is rated at its share of the duty, and its operating points follow.
    std::optional<sOperatingResult> operating;
    if (system.Given()) operating = SystemService::Rate({r, system.Request()});
    // The system's own rating is used when there is one, because its duty is the share of a single
    // pump and not the duty typed.
    const sRateResult result = operating ? operating->rate : SelectService::Rate(r);
    if (a.json) {
        PrintJson(operating ? SystemService::ToJson(*operating) : SelectService::ToJson(result));
        return;
    }
    const sDuty& d = result.duty;
    const sPumpSpec& spec = result.spec;
    std::cout << result.name << " at " << FormatFloat(d.Q) << " m3/h, " << FormatFloat(d.H) << " m";
    if (d.viscosity != 1.0f) std::cout << ", " << FormatFloat(d.viscosity) << " cSt";
    // The line so far shows one pump's share, so with several pumps the duty of the whole set is
    // added from `whole`.
    if (operating && operating->arrangement.Count() > 1)
        std::cout << " (one of " << operating->arrangement.Count() << " pumps for " << FormatFloat(operating->whole.Q)
                  << " m3/h at " << FormatFloat(operating->whole.H) << " m)";
    std::cout << '\n';
    // A point outside the curves is still rated; the warning stands above the table so that the
    // figures are not read as measured ones.
    if (!result.bInside)
        std::cout << "The duty point lies outside the pump's curves (" << result.outside
                  << "): the figures are extrapolated.\n";
    if (spec.DefectOverLargest)
        std::cout << "The rated impeller, Ø " << FormatNumber(spec.ImpSize, 1)
                  << " mm, is larger than the pump's largest, Ø " << FormatNumber(result.LargestImpSize, 1) << " mm.\n";
    TextTable t({"field", "value", "unit"}, {false, true, false});
    // Adds a row with a fixed number of decimals. Units are not converted here, so powers are
    // divided by 1000 at the call to turn watts into kilowatts.
    const auto row = [&t](const char* field, double v, int decimals, const char* unit) {
        t.Add({field, FormatNumber(v, decimals), unit});
    };
    row("ImpSize", spec.ImpSize, 1, "mm");
    row("value", spec.value, 1, "");
    row("tx", spec.tx, 3, "");
    row("ty", spec.ty, 3, "");
    row("Efficiency", spec.Efficiency, 1, "%");
    row("Power", spec.Power / 1000.0, 2, "kW (water)");
    // The liquid's power only where it differs from water's, so that a water rating reads as it did.
    if (d.density != 1000.0f) row("PowerRated", result.PowerRated / 1000.0, 2, "kW (liquid)");
    // An absent value is shown as "-" with its reason rather than as 0, which would read as a pump
    // that needs no suction head.
    if (result.NPSHRequired)
        row("NPSH", *result.NPSHRequired, 2, "m");
    else
        t.Add({"NPSH", "-",
               result.pumpType == "SEW" ? "m (a submersible pump has no NPSH requirement)"
                                        : "m (the pump has no NPSH curve)"});
    row("QBEP", spec.QBEP, 1, "m3/h");
    row("HBEP", spec.HBEP, 1, "m");
    row("BEP", spec.BEP, 1, "%");
    row("NPSH_BEP", spec.NPSH_BEP, 2, "m");
    row("Qmin", spec.Qmin, 1, "m3/h");
    row("Qmax", spec.Qmax, 1, "m3/h");
    // By the rule printed under the table, a QBEP of 100 m3/h allows 30 to 120 m3/h, and a curve
    // that ends at 110 lowers the upper limit to 110.
    const sFlowRange allowable = RatingFigures::AllowableFlow(spec);
    row("QAllowableMin", allowable.Min, 1, "m3/h");
    row("QAllowableMax", allowable.Max, 1, "m3/h");
    row("ShutOffHead", spec.ShutOffHead, 1, "m");
    row("HEnd", spec.HEnd, 1, "m");
    row("HMax", spec.HMax, 1, "m");
    t.Print(std::cout);
    // The rated curve's ends and the allowable region are different flows, named apart.
    std::cout << "Qmin and Qmax are the first and last flow of the rated curve; QAllowableMin and QAllowableMax the "
                 "allowable flow (0.3 and 1.2 x QBEP, at most the curve's end).\n";
    if (spec.DefectViscosityRange) std::cout << "Note: " << kViscosityRangeNote << ": the figures are uncertain.\n";
    const std::string flags = FlagsText(spec);
    std::cout << (spec.bRed ? "red: " + flags : std::string("no defect")) << '\n';
    if (operating) PrintOperatingPoints(*operating);
}

struct CompareArgs {
    std::vector<std::string> names;
    DutyArgs duty;
    std::shared_ptr<QuantityOption> staticHead;
    std::string npshRatio, hours, tariff = "0", output, prices;
    std::vector<std::string> profile;
    bool csv = false, force = false;
};

// Rates several pumps at one duty point and draws their chart or prints them as JSON, CSV or a
// table. One request serves all of these, so chart and figures rest on the same input; CSV and
// table also share the rows made by CompareService::Rows.
void RunCompare(Context& ctx, const CompareArgs& a) {
    CheckOneFormat(a.duty.json, a.csv);
    sCompareRequest r;
    r.names = a.names;
    r.duty = a.duty.Request();
    if (!a.npshRatio.empty()) r.npshRatio = ParseNumber(a.npshRatio, "--npsh-ratio");
    r.profile = ProfileSteps(a.profile);
    if (!a.hours.empty()) r.hours = ParseNumber(a.hours, "--hours");
    r.tariff = ParseNumber(a.tariff, "--tariff");
    if (!a.prices.empty()) r.prices = PriceList::Read(a.prices);
    // Without --static-head this stays empty, and no system curve is asked for.
    r.staticHead = a.staticHead->Optional();
    ctx.OpenCatalogue();
    if (!a.output.empty()) {
        std::string ext = std::filesystem::path(a.output).extension().string();
        // Lower case lets ".PNG" pass. The cast is needed because tolower is undefined for
        // negative char values, such as the bytes of a UTF-8 name.
        for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The ending is checked before WriteAtomically starts, so a wrong one leaves an existing
        // file alone.
        if (ext != ".png" && ext != ".svg" && ext != ".pdf")
            throw UserError("-o: '" + a.output + "' must end in .png, .svg or .pdf");
        WriteAtomically(
            a.output, [&r](const std::string& file) { CompareService::Chart(r, file); }, a.force);
        std::cout << "written " << std::filesystem::absolute(a.output).lexically_normal().string() << '\n';
        return;
    }
    const sCompareResult result = CompareService::Compare(r);
    if (a.duty.json) {
        PrintJson(CompareService::ToJson(result));
        return;
    }
    const auto rows = CompareService::Rows(result);
    if (a.csv) {
        // The layout is turned round from that of `select`: one record for each field and one
        // column for each pump. The values go out as the rows hold them, without the rounding of
        // the table below.
        std::vector<std::string> header{"field", "unit"};
        for (const auto& p : result.pumps) header.push_back(p.rate.name);
        std::cout << CsvRecord(header);
        for (const auto& row : rows) {
            std::vector<std::string> fields{row.field, row.unit};
            fields.insert(fields.end(), row.values.begin(), row.values.end());
            std::cout << CsvRecord(fields);
        }
        return;
    }
    const sDuty& d = result.duty;
    std::cout << "At " << FormatFloat(d.Q) << " m3/h and " << FormatFloat(d.H) << " m";
    if (d.npsha) std::cout << ", NPSHa " << FormatFloat(*d.npsha) << " m";
    std::cout << ":\n";
    std::vector<std::string> heads{"field"};
    std::vector<bool> right{false};
    for (const auto& p : result.pumps) heads.push_back(p.rate.name), right.push_back(true);
    heads.emplace_back("unit");
    right.push_back(false);
    TextTable table(heads, right);
    for (const auto& row : rows) {
        // Named as the page names them; the CSV keeps the fields' own names.
        std::vector<std::string> cells{FieldLabels::Of(row.field).label};
        for (const auto& v : row.values) {
            // Numbers for the eye: a few decimals; words as they are.
            char* end = nullptr;
            // strtod reports where it stopped, and the text counts as a number only if that is its
            // very end: "12.5" does, "12.5 kW" does not. For an empty text it is not called, `end`
            // stays null and the cell becomes "-".
            const double x = v.empty() ? 0 : std::strtod(v.c_str(), &end);
            // The speed is kept as written, since the rounding below would give 2900 a decimal it
            // does not need.
            const bool number = !v.empty() && end != nullptr && *end == '\0' && row.field != "speed";
            // Large figures need fewer decimals: 123.456 is shown as 123.5, but 12.3456 as 12.346.
            // Prices have two whatever their size.
            const int decimals = row.field == "price" ? 2 : std::fabs(x) >= 100 ? 1 : 3;
            cells.push_back(v.empty() ? "-" : number ? FormatNumber(x, decimals) : v);
        }
        cells.push_back(row.unit);
        table.Add(cells, false);
    }
    table.Print(std::cout);
    std::cout << "NPSH test: "
              << (result.npshRatio ? "NPSHa >= " + FormatFloat(*result.npshRatio) + " x NPSHr"
                                   : std::string("NPSHa > NPSHr + 0.6 m"))
              << "; motor: the catalogue's safe-area motor for the duty point; energy with --hours or --profile; "
                 "price with --prices: the set's list price (pump, motor, coupling, baseplate).\n";
}

}  // namespace

// Registers compare, select and rate. Each keeps its options in a shared object, because the
// parser fills them and the command reads them after this function has returned. AddParameter and
// AddQuantity get the command's name, so an option used by several commands can be described for
// each.
void AddSelectCommands(CLI::App& app, Context& ctx) {
    {
        auto* cmd = app.add_subcommand("compare", "rate pumps side by side at a duty point");
        auto a = std::make_shared<CompareArgs>();
        // At least two names, with no upper limit, as one pump alone gives nothing to compare.
        AddParameter(*cmd, "compare", "names", a->names)->expected(2, -1);
        a->duty.Add(*cmd, "compare");
        AddParameter(*cmd, "compare", "npsh-ratio", a->npshRatio);
        AddParameter(*cmd, "compare", "hours", a->hours);
        AddParameter(*cmd, "compare", "profile", a->profile);
        AddParameter(*cmd, "compare", "tariff", a->tariff);
        cmd->add_option("--prices", a->prices, "price list file (TSV) for the price of each pump set");
        a->staticHead = AddQuantity(*cmd, "static-head", Quantity::Head,
                                    "static head of a system curve through the duty point, drawn on the chart", false);
        AddCsv(*cmd, a->csv);
        cmd->add_option("-o,--output", a->output,
                        "draw the pumps' curves over each other on a .png, .svg or .pdf file instead");
        cmd->add_flag("--force", a->force, "replace a read-only output file");
        OnRun(*cmd, ctx, [a, &ctx] { RunCompare(ctx, *a); });
    }
    {
        auto* cmd = app.add_subcommand("select", "rank the catalogue pumps for a duty point");
        auto a = std::make_shared<SelectArgs>();
        a->duty.Add(*cmd, "select");
        AddParameter(*cmd, "select", "types", a->types);
        AddParameter(*cmd, "select", "speeds", a->speeds);
        AddParameter(*cmd, "select", "impeller-type", a->impellerType);
        // The option itself is kept, because RunSelect has to know whether --limit was typed: a
        // batch and a single selection treat its absence differently.
        a->limitOption = AddParameter(*cmd, "select", "limit", a->limit);
        AddParameter(*cmd, "select", "near", a->near);
        AddParameter(*cmd, "select", "npsh-ratio", a->npshRatio);
        AddParameter(*cmd, "select", "rank", a->rank);
        AddParameter(*cmd, "select", "hours", a->hours);
        AddParameter(*cmd, "select", "profile", a->profile);
        AddParameter(*cmd, "select", "tariff", a->tariff);
        AddParameter(*cmd, "select", "years", a->years);
        AddParameter(*cmd, "select", "discount", a->discount);
        cmd->add_option("--prices", a->prices, "price list file (TSV), adding the set prices to --rank cost");
        a->batch.Add(*cmd);
        // A batch file carries its own duty points; a single selection needs both, as a usage error.
        for (const auto* q : {a->duty.duty.flow.get(), a->duty.duty.head.get()}) q->option->required(false);
        // Runs once the command's arguments are parsed, when it is known whether --batch was among
        // them. The RequiredError makes a missing value look like any other missing option; the
        // flow is tested first, so it is the one named when both are absent.
        cmd->parse_complete_callback([a] {
            if (a->batch.Given()) return;
            for (const auto* q : {a->duty.duty.flow.get(), a->duty.duty.head.get()})
                if (!q->Given()) throw CLI::RequiredError("--" + q->name);
        });
        AddCsv(*cmd, a->csv);
        a->speed.Add(*cmd, "select");
        a->system.Add(*cmd, "select");
        OnRun(*cmd, ctx, [a, &ctx] { RunSelect(ctx, *a); });
    }
    {
        auto* cmd = app.add_subcommand("rate", "rate one pump at a duty point");
        auto name = std::make_shared<std::string>();
        auto a = std::make_shared<DutyArgs>();
        AddParameter(*cmd, "rate", "name", *name);
        a->Add(*cmd, "rate");
        // RunRate asks system->Given() whether any of these were typed; without them the pump is
        // rated alone at the full duty.
        auto system = std::make_shared<SystemArgs>();
        system->Add(*cmd, "rate");
        OnRun(*cmd, ctx, [a, name, system, &ctx] { RunRate(ctx, *name, *a, *system); });
    }
}

}  // namespace korvane::cli
