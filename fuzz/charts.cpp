// The curve-sheet panels and page, the coverage area and the lab-test charts of fuzzed data, drawn on
// the recording surface (now and then the page also on a small Cairo image): nothing may crash, hang or
// throw, except the surface's own refusal of a spline with fewer than two points (GraphicsError),
// which a panel meets when the flow range it is asked for is empty.

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "FuzzPump.hpp"
#include "korvane/charts/CurveSheetPage.hpp"
#include "korvane/charts/Graphics.hpp"
#include "korvane/charts/sLabTestPoint.hpp"
#include "korvane/render/CairoBitmap.hpp"
#include "korvane/render/CairoGraphics.hpp"
#include "korvane/render/RecordingGraphics.hpp"

using namespace korvane;
using korvane::fuzz::FuzzInput;

namespace {

// Each distinct refusal once on stderr, so that a run shows which panels meet them.
void Note(const char* panel, const GraphicsError& e) {
    static std::set<std::string> seen;
    std::string key = std::string(panel) + ": " + e.what();
    if (seen.insert(key).second) std::fprintf(stderr, "refused spline in %s\n", key.c_str());
}

template <class DrawFn>
void Panel(const char* name, DrawFn draw) {
    try {
        draw();
    } catch (const GraphicsError& e) {
        Note(name, e);
    } catch (const std::exception& e) {
        fuzz::Fail(name, e.what());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    const sPump pump = fuzz::MakePump(in);
    const sPumpSelector s = fuzz::MakeSelector(in);
    const float density = in.Float();
    const std::int32_t W = in.Int(0, 2000);
    const std::int32_t H = in.Int(0, 1500);
    const std::uint8_t flags = in.Byte();
    auto on = [&](int bit) { return (flags >> bit & 1) != 0; };

    RecordingGraphics g;
    Panel("DrawRatedCurves",
          [&] { pump.DrawRatedCurves(g, W, H, s, on(0), on(1), on(2), on(3), on(4), on(5), on(6), on(7)); });
    Panel("DrawNPSH", [&] { pump.DrawNPSH(g, W, H, s, on(0), on(1), on(2), on(5)); });
    Panel("DrawPower", [&] { pump.DrawPower(g, W, H, s, density, on(0), on(2), on(1), on(5)); });
    sCurveSheetOptions options;
    options.bStandardCurves = on(0);
    options.bInner = on(1);
    options.bRated = on(2);
    options.bWater = on(3);
    options.bEfficiencies = on(4);
    options.bImpSize = on(5);
    options.bShowQmin = on(6);
    options.bShowQmax = on(7);
    const std::int32_t pageWidth = in.Flag() ? CurveSheetPage::DefaultWidth : in.Int(0, 3000);
    Panel("CurveSheetPage", [&] { CurveSheetPage::Draw(g, pump, s, density, pageWidth, options); });
    if (in.Byte() < 8) {
        // The real surface, on an image small enough to stay quick.
        CairoBitmap bitmap(160, 200);
        CairoGraphics cairo(bitmap);
        Panel("CurveSheetPage on Cairo", [&] { CurveSheetPage::Draw(cairo, pump, s, density, 160, options); });
    }

    const float maxQ = in.Float();
    const float maxH = in.Float();
    const float minH = in.Float();
    const std::int32_t x0 = in.Int(-100, 1000);
    const std::int32_t y0 = in.Int(-100, 1000);
    Panel("coverage Draw", [&] {
        pump.Draw(g, SolidBrush{Colors::Black}, Pen{Colors::Black, 1}, maxQ, maxH, minH, W, H, x0, y0, on(3),
                  s.viscosity);
    });

    std::vector<PointF> points(in.Byte() % 10);
    for (auto& p : points) p = PointF{in.Float(), in.Float()};
    std::vector<sLabTestPoint> lab(in.Byte() % 4);
    for (auto& t : lab)
        t = sLabTestPoint{PointF{in.Float(), in.Float()}, in.Float(), in.Float(), in.Float(), in.Float()};
    const float c = in.Float();
    const PointF pg{in.Float(), in.Float()};
    Panel("lab charts", [&] {
        sPump::DrawLabCurve(g, W, H, points, lab);
        sPump::DrawLabEfficiencyCurve(g, W, H, points, lab);
        sPump::DrawLabPowerCurve(g, W, H, points, lab);
        volatile bool accepted = sPump::IsLabCurveAcceptable(points, c, lab);
        accepted = sPump::IsLabPowerCurveAcceptable(points, c, lab, points, pg);
        (void)accepted;
        volatile float q = sPump::LabFindIntersectionPointToHQ(points, pg);
        (void)q;
    });
    return 0;
}

// Fontconfig keeps its configuration until the process ends; that is not a leak of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
