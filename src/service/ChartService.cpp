/*
 * Checks chart requests and draws them to a file whose extension picks the format. Sheet resolves
 * the duty and any arrangement, finds the pump, judges how well it fits the point and collects
 * notes before it draws the page. Coverage gets the range of the matching pumps, lays out the
 * chart, then draws it either straight to vector output or through a bitmap. Sheet relies on the
 * caller having run Check, while Coverage runs it itself.
 */
#include "service/ChartService.hpp"

#include "service/RequestError.hpp"
#include "service/SelectService.hpp"

#include "korvane/render/render.hpp"

#include <algorithm>
#include <filesystem>

namespace korvane {

namespace {

std::string Extension(const std::string& path) {
    // Lower-casing makes "A.PNG" count as ".png"; a path without an extension gives "". The cast
    // to unsigned char is needed because tolower is undefined for negative char values other than
    // EOF.
    std::string ext = std::filesystem::path(path).extension().string();
    for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

}  // namespace

void ChartService::Check(const sSheetRequest& r) {
    if (r.width < 300 || r.width > 10000) throw RequestError("width", "expected 300 to 10000 pixels");
    // An empty grade means none was asked for and passes; any other must be one that
    // OperatingRegions knows.
    if (!r.options.TestGrade.empty() && !OperatingRegions::Grade(r.options.TestGrade)) {
        std::string names;
        for (const auto& n : OperatingRegions::GradeNames()) names += (names.empty() ? "" : ", ") + n;
        throw RequestError("test-grade", "unknown acceptance grade '" + r.options.TestGrade + "' (use " + names + ")");
    }
    // The resolved duty is dropped. The call is made for its errors, so that a bad duty point is
    // reported before drawing starts.
    Duty::Resolve(r.duty);
}

void ChartService::Check(const sCoverageRequest& r) {
    SelectService::CheckPumpType(r.type, "type");
    if (r.speeds.empty()) throw RequestError("speeds", "give at least one speed");
    for (const auto speed : r.speeds)
        if (speed <= 0) throw RequestError("speeds", "a speed must be above 0");
    // The negated test refuses NaN as well as zero and negative values, so the upper limit below
    // needs only a plain comparison.
    if (!(r.viscosity > 0)) throw RequestError("viscosity", "the viscosity must be above 0 cSt");
    if (r.viscosity > 1e6) throw RequestError("viscosity", "expected a viscosity above 0 and at most 1000000 cSt");
    if (!(r.brightness >= 0 && r.brightness <= 1)) throw RequestError("brightness", "expected 0 to 1 (0.5 neutral)");
}

void ChartService::WritePage(const std::string& path, std::int32_t width, std::int32_t height,
                             const std::function<void(Graphics&)>& draw) {
    // The extension is tested before DocumentFile is called, so a wrong one is refused without
    // starting a page.
    const std::string ext = Extension(path);
    if (ext != ".png" && ext != ".svg" && ext != ".pdf")
        throw RequestError("output", "'" + path + "' must end in .png, .svg or .pdf");
    DocumentFile::WritePage(path, sDocumentPage{width, height, draw});
}

std::vector<std::string> ChartService::Sheet(const sSheetRequest& r, const std::string& path) {
    const sDuty duty = Duty::Resolve(r.duty);
    // With a system or a set, the sheet is that of each pump's share, and the system panel follows it.
    std::optional<sArrangement> arrangement;
    if (r.arrangement) arrangement = SystemService::Resolve(*r.arrangement, duty);
    // From here on, s is the duty of a single pump: its share of the set when there is an
    // arrangement, the whole duty otherwise. The fit tests, the notes and the drawing all use this
    // same selector.
    const sPumpSelector s = arrangement ? arrangement->Share(duty.Selector()) : duty.Selector();
    const sPump pump = SelectService::FindPump(r.name);
    const sPumpSpec spec = pump.GetPumpSpec(s);
    std::vector<std::string> notes;
    if (!pump.IsInside(s)) {
        // Far beyond the curve ends, the extrapolation gives figures no pump has; a sheet showing them would
        // mislead. Where no impeller reaches the point the sheet shows no rated figures at all.
        const bool rated = pump.HasTrimmedImpeller(s);
        // Applies only when a trimmed impeller reaches the point, as otherwise no rated figures
        // are shown. An extrapolated efficiency of 104 %, say, stops the sheet, and the negated
        // comparisons stop it for NaN too. The throw comes before any drawing, so no sheet is
        // written.
        if (rated && (!(spec.ImpSize > 0) || !(spec.Efficiency > 0 && spec.Efficiency <= 100) || !(spec.Power > 0)))
            throw Error("the duty point lies too far outside the curves of " + pump.GetPumpName() +
                        " to draw its sheet (see 'korvane select' for pumps that reach it)");
        notes.push_back("the duty point lies " + CurveSheetPage::OutsideNote(pump, s) + " of " + pump.GetPumpName() +
                        (rated ? ": the figures are extrapolated" : ": the sheet shows no rated curve"));
    }
    if (spec.DefectViscosityRange)
        notes.push_back(std::string(kViscosityRangeNote) + " for " + pump.GetPumpName() +
                        ": the figures are uncertain");
    // Notes on the set are built from the pump's share, and each gets the pump's name so that it
    // can be read on its own.
    if (arrangement)
        for (const auto& note :
             SystemService::Notes(SystemService::CheckSet(pump, s, duty.density, *arrangement), *arrangement))
            notes.push_back(note + " (" + pump.GetPumpName() + ")");
    if (arrangement) {
        const sSystemChart chart{arrangement->system, arrangement->parallel, arrangement->series};
        // The callback holds references to locals of this method, so it must run before Sheet
        // returns.
        WritePage(path, r.width, SystemCurveChart::PageHeight(r.width), [&](Graphics& g) {
            SystemCurveChart::DrawPage(g, pump, s, duty.density, r.width, chart, r.options);
        });
    } else {
        CurveSheetFile::Write(path, pump, s, duty.density, r.width, r.options);
    }
    return notes;
}

void ChartService::Coverage(const sCoverageRequest& r, const std::string& path) {
    Check(r);
    const std::string ext = Extension(path);
    // WritePage makes the same test, but the PNG and bitmap paths below do not go through it.
    // Testing here also refuses a bad extension before the catalogue is searched.
    if (ext != ".png" && ext != ".svg" && ext != ".pdf")
        throw RequestError("output", "'" + path + "' must end in .png, .svg or .pdf");
    const auto viscosity = static_cast<float>(r.viscosity);
    const sOverlappingMinMax range = PumpSelector::GetOverlappingCurvesMinMax({r.type}, r.speeds, viscosity);
    // A largest flow that is not above 0 is taken to mean that no pump matched the type and
    // speeds.
    if (!(range.qMax > 0)) {
        std::string speeds;
        for (const auto n : r.speeds) speeds += (speeds.empty() ? "" : ",") + std::to_string(n);
        throw NotFoundError("the catalogue holds no " + r.type + " pumps at " + speeds + " rpm");
    }
    // Laid out for 720 x 460 at (x, y): the axis titles reach 50/720 of the width left of x; the title sits above.
    // The literal chart has no title and keeps its old picture.
    constexpr std::int32_t x = 90, w = 1080, h = 690;
    const std::int32_t y = r.bLiteral ? 24 : 64;
    // The plot is 1.5 times the 720 x 460 layout, so the axis titles need 75 of the 90 px left of
    // x. The page is 1190 px wide and 814 px high, or 774 px high for the literal chart, whose top
    // margin is 24 instead of 64.
    const std::int32_t width = x + w + 20, height = y + h + 60;
    const Color bk = Colors::White;
    const auto brightness = static_cast<float>(r.brightness);
    std::vector<sPump> pumps = Pumps::GetAllDetails({r.type}, r.speeds);
    const sCoverageRanges ranges = CoveragePage::Ranges(range);
    if (ext != ".png" && !r.bLiteral) {
        // Vector output: the grid is drawn as lines and the text stays text.
        DocumentFile::WritePage(path, sDocumentPage{width, height, [&](Graphics& g) {
                                                        CoveragePage::Draw(g, std::move(pumps), r.speeds.front(),
                                                                           ranges, x, y, w, h, viscosity, brightness,
                                                                           bk);
                                                    }});
        return;
    }
    // The chart as the chart operation draws it toggles its grid pixel by pixel: its SVG and PDF carry the
    // picture.
    CairoBitmap bitmap(width, height, bk);
    {
        // The inner block ends the graphics object, after Finish, before the bitmap is saved or
        // drawn elsewhere.
        CairoGraphics g(bitmap);
        CoveragePage::Draw(g, bitmap, std::move(pumps), r.speeds.front(), ranges, x, y, w, h, viscosity, brightness, bk,
                           r.bLiteral);
        g.Finish();
    }
    // A PNG is the bitmap itself. What remains below is a literal chart as SVG or PDF.
    if (ext == ".png") {
        bitmap.SavePng(path);
        return;
    }
    DocumentFile::WritePage(
        path,
        sDocumentPage{width, height, [&](Graphics& g) {
                          // The target rectangle has the bitmap's own size, so the picture fills
                          // the page unscaled.
                          g.DrawImage(bitmap, RectangleF{0, 0, static_cast<float>(width), static_cast<float>(height)});
                      }});
}

}  // namespace korvane
