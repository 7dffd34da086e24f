// Pictures: the curve sheet of a pump, the coverage chart of a range, the lab-test charts.

#include "Arrangement.hpp"
#include "Cli.hpp"
#include "Progress.hpp"

#include "service/CalculatorService.hpp"
#include "service/ChartService.hpp"

#include "korvane/JsonNesting.hpp"
#include "korvane/korvane.hpp"
#include "korvane/render/render.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <iostream>

namespace korvane::cli {

namespace {

namespace fs = std::filesystem;

enum class Format { Png, Svg, Pdf };

// The picture format an output name asks for.
Format FormatOf(const std::string& path) {
    // Settled first, because "-" has no extension and would be refused below.
    if (path == "-") return Format::Png;  // standard output
    // Only the last extension counts, in either case: "pump.svg.PNG" is a PNG.
    std::string ext = fs::path(path).extension().string();
    for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".png") return Format::Png;
    if (ext == ".svg") return Format::Svg;
    if (ext == ".pdf") return Format::Pdf;
    // The callers in this file drop the returned format and call FormatOf for this exception, to
    // refuse a bad name before any work is done.
    throw UserError("-o: '" + path + "' must end in .png, .svg or .pdf");
}

// Reports where a picture went. For "-" it must print nothing, since the line would end up in the
// picture's own bytes. The path is made absolute and tidied as text, without resolving symbolic
// links.
void Written(const std::string& path) {
    if (path == "-") return;  // the picture itself went to standard output
    std::cout << "written " << fs::absolute(path).lexically_normal().string() << '\n';
}

// What the command line fills in for `sheet`. The width is text, default included, so that a given
// and a default width take the same way through ParseInt.
struct SheetArgs {
    std::string name, output, width = "900";
    DutyOptions duty;
    sCurveSheetOptions options;
    SystemArgs system;
    bool force = false;
};

// Builds and checks the request and the output name before the catalogue is opened, so a faulty
// command line fails without touching it. The drawing comes last.
void RunSheet(Context& ctx, const SheetArgs& a) {
    sSheetRequest r;
    r.name = a.name;
    r.duty = a.duty.Request();
    r.width = ParseInt(a.width, "--width");
    r.options = a.options;
    // Without system options the request carries no arrangement at all, rather than an empty one.
    if (a.system.Given()) r.arrangement = a.system.Request();
    ChartService::Check(r);
    const std::string output = a.output.empty() ? a.name + ".png" : a.output;
    FormatOf(output);
    ctx.OpenCatalogue();
    std::vector<std::string> notes;
    {
        // The inner block ends the progress display before the notes and the final message are
        // printed.
        Progress progress("drawing the curve sheet");
        // The callback draws on the path that WriteAtomically hands it, not on `output`. It also
        // fills `notes`, which outlives the block.
        WriteAtomically(
            output, [&](const std::string& file) { notes = ChartService::Sheet(r, file); }, a.force);
    }
    // Notes go to standard error, because standard output may be carrying the picture.
    for (const auto& note : notes) std::cerr << "korvane: note: " << note << '\n';
    Written(output);
}

// What the command line fills in for `coverage`; the numbers stay text until RunCoverage parses
// them, the defaults "1" and "0.5" included.
struct CoverageArgs {
    std::string type, speeds, viscosity = "1", brightness = "0.5", output;
    bool literal = false, force = false;
};

// Follows the same order as RunSheet: request, check, output name, catalogue, drawing.
void RunCoverage(Context& ctx, const CoverageArgs& a) {
    sCoverageRequest r;
    r.type = a.type;
    for (const auto& t : SplitList(a.speeds)) r.speeds.push_back(ParseInt(t, "--speeds"));
    r.viscosity = ParseNumber(a.viscosity, "--viscosity");
    r.brightness = ParseNumber(a.brightness, "--brightness");
    r.bLiteral = a.literal;
    ChartService::Check(r);
    // The default name is built from the type as typed: type "NK" gives "coverage-NK.png".
    const std::string output = a.output.empty() ? "coverage-" + a.type + ".png" : a.output;
    FormatOf(output);
    ctx.OpenCatalogue();
    {
        Progress progress("drawing the coverage chart");
        WriteAtomically(
            output, [&](const std::string& file) { ChartService::Coverage(r, file); }, a.force);
    }
    Written(output);
}

// ---- lab tests ----

// Draws a page of width x height on a PNG, SVG or PDF file, chosen by the file name; `force` replaces a
// read-only file.
void WritePicture(bool force, const std::string& output, std::int32_t width, std::int32_t height,
                  const std::function<void(Graphics&)>& draw) {
    // Refuses an unknown ending before WriteAtomically is entered.
    FormatOf(output);
    WriteAtomically(
        output, [&](const std::string& path) { ChartService::WritePage(path, width, height, draw); }, force);
}

// A lab test file after reading. Points hold the flow in X and the measured value in Y. `rated`
// means something only while `hasRated` is set; `tangent` stays at 0.5 unless the file gives one.
struct LabFile {
    std::vector<PointF> head, efficiency, power;
    std::vector<sLabTestPoint> headPoints, powerPoints;
    PointF rated{0, 0};
    bool hasRated = false;
    float tangent = 0.5f;
};

// Turns the JSON text of a lab test into a LabFile or throws a UserError. The reading methods pass
// down the path of the value they are at, so a message can name the exact spot.
class LabReader {
public:
    explicit LabReader(std::string source) : source_(std::move(source)) {}

    // Being [[noreturn]], it serves as a guard: code after a call may rely on the tested
    // condition. A message reads like "test.json: measured.head[2]: expected [flow, value]"; an
    // empty path is left out.
    [[noreturn]] void Fail(const std::string& path, const std::string& problem) const {
        throw UserError(source_ + ": " + (path.empty() ? "" : path + ": ") + problem);
    }

    // Refuses fields it does not know, so a misspelt optional field is reported instead of being
    // ignored. It does not ask for fields that are absent; callers test for those they need.
    void Keys(const nlohmann::json& j, const std::string& path, std::initializer_list<const char*> keys) const {
        if (!j.is_object()) Fail(path, "expected an object");
        for (const auto& [k, v] : j.items())
            if (std::find_if(keys.begin(), keys.end(), [&k](const char* n) { return k == n; }) == keys.end())
                Fail(path, "unknown field \"" + k + "\"");
    }

    // Returns a finite float. By default 0 is accepted and anything below it refused; callers that
    // need more than 0 test that themselves.
    float Number(const nlohmann::json& j, const std::string& path, bool nonNegative = true) const {
        if (!j.is_number()) Fail(path, "expected a number");
        const double d = j.get<double>();
        // The largest float is about 3.4e38, so this limit keeps the cast below from overflowing.
        if (!std::isfinite(d) || std::fabs(d) > 3e38) Fail(path, "not a finite number");
        if (nonNegative && d < 0) Fail(path, "must be at least 0");
        return static_cast<float>(d);
    }

    // The fallback stands in for an absent key only. A key that is present with null or text still
    // fails in Number.
    float Optional(const nlohmann::json& j, const char* key, const std::string& path, float fallback) const {
        return j.contains(key) ? Number(j[key], path + "." + key) : fallback;
    }

    // Reads a measured curve: at least three [flow, value] pairs, none negative, with strictly
    // rising flows.
    std::vector<PointF> Points(const nlohmann::json& j, const std::string& path) const {
        if (!j.is_array()) Fail(path, "expected an array of [flow, value] points");
        if (j.size() < 3) Fail(path, "at least three measured points are needed");
        std::vector<PointF> out;
        for (std::size_t i = 0; i < j.size(); ++i) {
            const std::string p = path + "[" + std::to_string(i) + "]";
            if (!j[i].is_array() || j[i].size() != 2) Fail(p, "expected [flow, value]");
            out.push_back(PointF{Number(j[i][0], p + "[0]"), Number(j[i][1], p + "[1]")});
            // Written as a negated "greater" so that equal flows fail too. The comparison is made
            // on floats: 16777216 and 16777217 become the same float and are refused as not
            // rising.
            if (i > 0 && !(out[i].X > out[i - 1].X)) Fail(p, "flows must rise from point to point");
        }
        return out;
    }

    // Reads the guaranteed points of the head test or, with `power`, of the power test; the two
    // differ in their field names. An empty array is accepted and gives no points.
    std::vector<sLabTestPoint> Guaranteed(const nlohmann::json& j, const std::string& path, bool power) const {
        if (!j.is_array()) Fail(path, "expected an array of guaranteed points");
        std::vector<sLabTestPoint> out;
        for (std::size_t i = 0; i < j.size(); ++i) {
            const std::string p = path + "[" + std::to_string(i) + "]";
            const nlohmann::json& g = j[i];
            sLabTestPoint t;
            if (power) {
                // A power point shares the type of a head point: P goes into PG.Y and the P
                // tolerances into HTolMin and HTolMax. There are no flow tolerances here, so
                // QTolMin and the like are refused as unknown.
                Keys(g, p, {"Q", "P", "PTolMin", "PTolMax"});
                if (!g.contains("Q") || !g.contains("P")) Fail(p, "needs \"Q\" and \"P\"");
                t.PG = PointF{Number(g["Q"], p + ".Q"), Number(g["P"], p + ".P")};
                t.HTolMin = Optional(g, "PTolMin", p, 0);
                t.HTolMax = Optional(g, "PTolMax", p, 0);
            } else {
                Keys(g, p, {"Q", "H", "QTolMin", "QTolMax", "HTolMin", "HTolMax"});
                if (!g.contains("Q") || !g.contains("H")) Fail(p, "needs \"Q\" and \"H\"");
                t.PG = PointF{Number(g["Q"], p + ".Q"), Number(g["H"], p + ".H")};
                t.QTolMin = Optional(g, "QTolMin", p, 0);
                t.QTolMax = Optional(g, "QTolMax", p, 0);
                t.HTolMin = Optional(g, "HTolMin", p, 0);
                t.HTolMax = Optional(g, "HTolMax", p, 0);
            }
            // Number lets 0 through, so the stricter rule is applied here, to both coordinates.
            if (!(t.PG.X > 0) || !(t.PG.Y > 0)) Fail(p, "the guaranteed point must lie above 0");
            out.push_back(t);
        }
        return out;
    }

    // Reads the whole document. Only "measured" with its "head" curve is required; the checks that
    // tie several parts together come last, when all of them have been read.
    LabFile Read(const std::string& text) const {
        // Nesting is judged on the raw text, before the parser builds a document from it.
        if (const auto deep = JsonNesting::TooDeep(text)) Fail("", JsonNesting::Problem(*deep));
        nlohmann::json doc;
        try {
            doc = nlohmann::json::parse(text);
        } catch (const nlohmann::json::exception& e) {
            std::string what = e.what();
            // The library starts its messages with a tag such as "[json.exception.parse_error.101]
            // "; the text up to and including "] " is cut off.
            if (const auto pos = what.find("] "); pos != std::string::npos) what = what.substr(pos + 2);
            Fail("", "not valid JSON: " + what);
        }
        // Also refuses a document that is not an object, which the look-ups by key below rely on.
        Keys(doc, "", {"rated", "tangent", "measured", "guaranteed"});
        LabFile f;
        if (!doc.contains("measured")) Fail("", "missing \"measured\"");
        // A const reference: look-up with [] on a const JSON object needs the key to exist, so
        // each access to `m` comes after a contains test. The same goes for `g` and `r` further
        // down.
        const auto& m = doc["measured"];
        Keys(m, "measured", {"head", "efficiency", "power"});
        if (!m.contains("head")) Fail("measured", "missing \"head\"");
        f.head = Points(m["head"], "measured.head");
        if (m.contains("efficiency")) f.efficiency = Points(m["efficiency"], "measured.efficiency");
        if (m.contains("power")) f.power = Points(m["power"], "measured.power");
        if (doc.contains("guaranteed")) {
            const auto& g = doc["guaranteed"];
            Keys(g, "guaranteed", {"head", "power"});
            if (g.contains("head")) f.headPoints = Guaranteed(g["head"], "guaranteed.head", false);
            if (g.contains("power")) f.powerPoints = Guaranteed(g["power"], "guaranteed.power", true);
        }
        if (doc.contains("rated")) {
            const auto& r = doc["rated"];
            Keys(r, "rated", {"Q", "H"});
            if (!r.contains("Q") || !r.contains("H")) Fail("rated", "needs \"Q\" and \"H\"");
            f.rated = PointF{Number(r["Q"], "rated.Q"), Number(r["H"], "rated.H")};
            if (!(f.rated.X > 0) || !(f.rated.Y > 0)) Fail("rated", "the rated point must lie above 0");
            f.hasRated = true;
        } else if (!f.headPoints.empty()) {
            // Without a "rated" entry the first guaranteed head point stands in: a first point of
            // Q 100 and H 32 gives the rated point (100, 32). The order of the points in the file
            // therefore matters.
            f.rated = f.headPoints.front().PG;
            f.hasRated = true;
        }
        if (doc.contains("tangent")) f.tangent = Number(doc["tangent"], "tangent");
        // Guaranteed power can be judged only against a measured power curve and at a rated point.
        // This must follow the block above, since the rated point may have come from the head
        // points.
        if (!f.powerPoints.empty()) {
            if (f.power.empty()) Fail("measured", "guaranteed power points need \"power\" points");
            if (!f.hasRated) Fail("", "guaranteed power points need the \"rated\" point");
        }
        return f;
    }

private:
    std::string source_;
};

// The three lab charts one above the other, each with a caption band, on one page.
struct LabPage {
    // The layout derives from this width and the margin; plotW and plotH have no initial values
    // and are set by the constructor.
    std::int32_t width = 900;
    float margin = 24, band = 22;
    std::int32_t plotW, plotH;
    // With the width of 900 and margins of 24, 852 remain, and 852 / (1 + 110/532) gives a plotW
    // of 706.
    LabPage() {
        // A linear panel needs 35/532 of its plot width left of the plot and about 75/532 right of it.
        plotW = static_cast<std::int32_t>((width - 2 * margin) / (1 + 110.0 / 532.0));
        // For a plotW of 706 this is 706 x 0.6 x 283/532 = 225.3, rounded to 225. It needs plotW,
        // so the two lines cannot change places.
        plotH = static_cast<std::int32_t>(std::lround(plotW * 0.6 * 283.0 / 532.0));
    }
    // Room between the caption band and the plot, scaled with the plot height: 40 x 225/283 + 8,
    // about 39.8.
    float Above() const { return static_cast<float>(40.0 * plotH / 283.0 + 8); }
    // Room under the plot, partly scaled with its height and partly with its width: about 14.3 +
    // 20.7 + 10 = 45.0.
    float Below() const { return static_cast<float>(18.0 * plotH / 283.0 + 12.0 * plotW / 532.0 * 1.3 + 10); }
    // The height one chart takes with its caption: 22 + 39.8 + 225 + 45.0, about 331.8. The
    // drawing loop moves down by the same amount, so page height and chart positions stay in step.
    float Block() const { return band + Above() + static_cast<float>(plotH) + Below(); }
    // Rounded up so that the lower margin is not cut short: three charts need 48 + 995.4 and get
    // 1044, one chart gets 380.
    std::int32_t Height(int charts) const {
        return static_cast<std::int32_t>(std::ceil(2 * margin + charts * Block()));
    }
};

// Reads and judges the test, draws the picture and only then reports, so a failed write leaves no
// verdict printed. A test that fails is a result, not an error: the picture is still drawn and the
// function returns normally.
void RunLabTest(const std::string& file, const std::string& outputOption, bool json, bool force) {
    const LabFile lab = LabReader(InputName(file)).Read(ReadInput(file));
    std::string output = outputOption;
    // The folder of the input is dropped, so the picture goes to the current folder:
    // "data/p12.json" gives "p12.png". Standard input has no name to build on.
    if (output.empty())
        output = file == "-" ? "labtest.png" : fs::path(file).filename().replace_extension(".png").string();
    FormatOf(output);
    // Both would be written to standard output and neither could be read back.
    if (output == "-" && json) throw UserError("-o -: the picture takes standard output; --json cannot share it");
    // With the picture on standard output the verdicts go to standard error.
    std::ostream& report = output == "-" ? std::cerr : std::cout;

    // Computed even without guaranteed head points; both reports below then leave the value out.
    const bool headOk = sPump::IsLabCurveAcceptable(lab.head, lab.tangent, lab.headPoints);
    // Empty means that the power test was not made, which is reported differently from a failure.
    std::optional<bool> powerOk;
    std::optional<float> crossing;
    // `crossing` and `powerOk` are set together here and nowhere else, so the report may
    // dereference `crossing` whenever `powerOk` holds a value.
    if (!lab.power.empty() && lab.hasRated) {
        crossing = sPump::LabFindIntersectionPointToHQ(lab.head, lab.rated);
        powerOk = sPump::IsLabPowerCurveAcceptable(lab.power, lab.tangent, lab.powerPoints, lab.head, lab.rated);
    }

    const LabPage page;
    struct Chart {
        std::string caption;
        std::function<void(Graphics&)> draw;
    };
    // The list is completed before drawing starts, since its length sets the page height. The
    // lambdas hold `page` and `lab` by reference, which is sound because they are used only within
    // this function.
    std::vector<Chart> charts;
    charts.push_back(
        {"Head", [&](Graphics& g) { sPump::DrawLabCurve(g, page.plotW, page.plotH, lab.head, lab.headPoints); }});
    // A curve that was not measured gets no place on the page, so the page holds one to three
    // charts.
    if (!lab.efficiency.empty())
        charts.push_back({"Efficiency", [&](Graphics& g) {
                              // The efficiency chart is given the guaranteed head points as well;
                              // they are not efficiency values.
                              sPump::DrawLabEfficiencyCurve(g, page.plotW, page.plotH, lab.efficiency, lab.headPoints);
                          }});
    if (!lab.power.empty())
        charts.push_back({"Shaft power", [&](Graphics& g) {
                              sPump::DrawLabPowerCurve(g, page.plotW, page.plotH, lab.power, lab.powerPoints);
                          }});
    WritePicture(force, output, page.width, page.Height(static_cast<int>(charts.size())), [&](Graphics& g) {
        const Font caption{"Arial", 15, FontStyle::Bold, GraphicsUnit::Pixel};
        // `top` is the upper edge of the current caption band: 24 for the first chart, then about
        // 355.8 and 687.6.
        float top = page.margin;
        for (const auto& c : charts) {
            g.FillRectangle(SolidBrush{Color::FromRgb(232, 236, 242)}, page.margin, top,
                            static_cast<float>(page.width) - 2 * page.margin, page.band);
            g.DrawString(c.caption, caption, SolidBrush{Color::FromRgb(0, 51, 102)}, page.margin + 8, top + 2);
            // Moves the origin to the plot's corner, below the band and the room above the plot,
            // so that each chart draws from (0, 0) wherever it stands on the page.
            OffsetGraphics panel(g, page.margin, top + page.band + page.Above());
            c.draw(panel);
            top += page.Block();
        }
    });

    // The head verdict is left empty when nothing was guaranteed, as in the text report. The path
    // is the absolute one, and by now the picture has been written.
    if (json) {
        PrintJson(CalculatorService::LabTestJson(lab.headPoints.empty() ? std::nullopt : std::optional<bool>(headOk),
                                                 powerOk, crossing, fs::absolute(output).lexically_normal().string()));
        return;
    }
    // With nothing guaranteed the test has nothing to pass; "passed" would read as an acceptance.
    if (lab.headPoints.empty())
        report << "Head test: not made (no guaranteed head points)\n";
    else
        report << "Head test (measured curve through every tolerance box of "
               << Counted(lab.headPoints.size(), "guaranteed point") << "): " << (headOk ? "passed" : "FAILED") << '\n';
    if (powerOk)
        report << "Power test (power where the head curve meets the line through the rated point, at "
               << FormatNumber(*crossing, 1) << " m3/h): " << (*powerOk ? "passed" : "FAILED") << '\n';
    else
        report << "Power test: not made (no measured power points)\n";
    Written(output);
}

}  // namespace

// As with the calculators, each command's arguments live on the heap and are kept alive by its
// callbacks; `ctx` is held by reference and must outlive them.
void AddChartCommands(CLI::App& app, Context& ctx) {
    {
        auto* cmd = app.add_subcommand("sheet", "draw the curve sheet of a pump at a duty point");
        auto a = std::make_shared<SheetArgs>();
        AddParameter(*cmd, "sheet", "name", a->name);
        a->duty.Add(*cmd, "sheet");
        cmd->add_option("-o,--output", a->output, "picture file: .png, .svg or .pdf (default NAME.png)");
        AddForce(*cmd, a->force);
        AddParameter(*cmd, "sheet", "width", a->width);
        AddFlag(*cmd, "sheet", "iso-efficiency", a->options.bIsoEfficiency);
        // Writes false to the very field that the flag above is bound to, so the two options are
        // opposites. --no-regions further down works the same way.
        cmd->add_flag_callback(
            "--no-iso-efficiency", [a] { a->options.bIsoEfficiency = false; },
            "leave out the lines of equal efficiency");
        AddFlag(*cmd, "sheet", "literal", a->options.bLiteral);
        AddFlag(*cmd, "sheet", "regions", a->options.bRegions);
        cmd->add_flag_callback(
            "--no-regions", [a] { a->options.bRegions = false; },
            "leave out the shading of the preferred and allowable regions along the rated curve");
        AddParameter(*cmd, "sheet", "test-grade", a->options.TestGrade);
        a->system.Add(*cmd, "sheet");
        OnRun(*cmd, ctx, [a, &ctx] { RunSheet(ctx, *a); });
    }
    {
        auto* cmd = app.add_subcommand("coverage", "draw the coverage chart of a pump range");
        auto a = std::make_shared<CoverageArgs>();
        for (auto [name, target] : {std::pair{"type", &a->type},
                                    {"speeds", &a->speeds},
                                    {"viscosity", &a->viscosity},
                                    {"brightness", &a->brightness}})
            AddParameter(*cmd, "coverage", name, *target);
        cmd->add_option("-o,--output", a->output,
                        "picture file: .png, or .svg or .pdf for a vector chart with text (default coverage-TYPE.png)");
        AddForce(*cmd, a->force);
        AddFlag(*cmd, "coverage", "literal", a->literal);
        OnRun(*cmd, ctx, [a, &ctx] { RunCoverage(ctx, *a); });
    }
    {
        auto* cmd = app.add_subcommand("labtest", "acceptance tests and charts of a pump's lab test");
        auto file = std::make_shared<std::string>();
        auto output = std::make_shared<std::string>();
        auto json = std::make_shared<bool>(false);
        auto force = std::make_shared<bool>(false);
        cmd->add_option("FILE", *file, "lab test file (JSON; - for standard input)")->required();
        cmd->add_option("-o,--output", *output, "picture file: .png, .svg or .pdf (default: FILE with .png)");
        AddForce(*cmd, *force);
        AddJson(*cmd, *json);
        // labtest takes no context in its callback: it works from the input file alone and opens
        // no catalogue.
        OnRun(*cmd, ctx, [=] { RunLabTest(*file, *output, *json, *force); });
    }
}

}  // namespace korvane::cli
