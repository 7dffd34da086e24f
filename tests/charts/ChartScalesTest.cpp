// The drawing operations on a drawing's own scales against the same operations on the process-wide ones:
// the same calls on the surface bit for bit, the process-wide scales left as the facade leaves them, and
// untouched by a drawing that carries its own.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "CoveragePumps.hpp"
#include "korvane/charts/Chart.hpp"
#include "korvane/charts/sLabTestPoint.hpp"
#include "korvane/hydraulics/ChartScales.hpp"
#include "korvane/hydraulics/Maths.hpp"
#include "korvane/hydraulics/sPump.hpp"
#include "korvane/render/RecordingGraphics.hpp"
#include "support/ExamplePump.hpp"

namespace korvane {
namespace {

// Every call with its arguments, floats as exact hexadecimal.
std::string Recorded(const RecordingGraphics& g) {
    std::string out;
    char buffer[64];
    auto put = [&](float v) {
        // Widening a float to double is exact, so equal text means equal values: 1.5f gives
        // "0x1.8p+0 ". Unlike ==, the text tells -0 from 0 and lets a NaN match a NaN of the same
        // sign.
        std::snprintf(buffer, sizeof buffer, "%a ", static_cast<double>(v));
        out += buffer;
    };
    for (const RecordedCall& c : g.Calls()) {
        out += std::string(ToString(c.Op)) + " " + c.Text + " ";
        for (const PointF p : c.Points) {
            put(p.X);
            put(p.Y);
        }
        // Of the pen and font only the width and size enter the text. Colours, brushes and font
        // names take no part in the comparison.
        for (const float v : {c.Rect.X, c.Rect.Y, c.Rect.Width, c.Rect.Height, c.pen.Width, c.font.Size}) put(v);
        out += "\n";
    }
    return out;
}

// Exact equality over the six linear and seven logarithmic fields listed here. A field added to
// either scale has to be added here too, or a difference in it goes unnoticed. A NaN in one of
// them makes a set of scales differ even from itself.
bool Same(const sChartScales& a, const sChartScales& b) {
    const sLinearScale &p = a.linear, &q = b.linear;
    const sLogScale &r = a.log, &s = b.log;
    return p.minH == q.minH && p.maxH == q.maxH && p.minQ == q.minQ && p.maxQ == q.maxQ && p.Width == q.Width &&
           p.Height == q.Height && r.x0 == s.x0 && r.y0 == s.y0 && r.CurveH0 == s.CurveH0 && r.CurveTQ == s.CurveTQ &&
           r.CurveTH == s.CurveTH && r.CURVE_XMAX == s.CURVE_XMAX && r.CURVE_YMAX == s.CURVE_YMAX;
}

TEST(ChartScales, EachDrawingOnItsOwnScalesDrawsAsTheStaticFacadeDoesAndLeavesItAlone) {
    const sPump pump = test::ExamplePump();
    const sPump coverage = test::CoveragePump("OH1", 50, 200, "", 2900, 100, 60);
    sPumpSelector duty;
    duty.Q = 100;
    duty.H = 50;
    sPumpSelector viscous = duty;
    // The same duty point with a viscous liquid: the head and power panels take this one, the NPSH
    // panel the plain duty.
    viscous.bViscosity = true;
    viscous.viscosity = 80;
    const std::vector<PointF> measured = {{0, 60}, {40, 58}, {80, 52}, {120, 40}};
    const std::vector<sLabTestPoint> tests = {{{80, 52}, 5, 5, 3, 3}};
    const Pen pen{Colors::Black, 1.5f};
    using Draw = std::function<void(Graphics&, sChartScales*)>;  // with the drawing's scales, or without any
    // Each entry makes the same calls with the same arguments in both branches, so the scales
    // pointer is the only difference between the two runs.
    const struct {
        const char* name;
        Draw draw;
    } cases[] = {
        {"head panel",
         [&](Graphics& g, sChartScales* s) {
             s ? pump.DrawRatedCurves(g, *s, 532, 283, viscous, true, true, true, true, true, true, true, true)
               : pump.DrawRatedCurves(g, 532, 283, viscous, true, true, true, true, true, true, true, true);
         }},
        {"NPSH panel",
         [&](Graphics& g, sChartScales* s) {
             s ? pump.DrawNPSH(g, *s, 532, 150, duty, true, true, true, true)
               : pump.DrawNPSH(g, 532, 150, duty, true, true, true, true);
         }},
        {"power panel",
         [&](Graphics& g, sChartScales* s) {
             s ? pump.DrawPower(g, *s, 532, 150, viscous, 850, true, true, true, true)
               : pump.DrawPower(g, 532, 150, viscous, 850, true, true, true, true);
         }},
        {"coverage area and name",
         [&](Graphics& g, sChartScales* s) {
             // The area and its name share one scales object, so the final comparison sees what
             // both calls together leave in it.
             if (s) {
                 coverage.Draw(g, *s, SolidBrush{Colors::Red}, pen, 1000, 200, 5, 720, 460, 50, 20, true, 1);
                 coverage.DrawPumpName(g, *s, 1000, 200, 5, 720, 460, 50, 20, 1, true, true);
             } else {
                 coverage.Draw(g, SolidBrush{Colors::Red}, pen, 1000, 200, 5, 720, 460, 50, 20, true, 1);
                 coverage.DrawPumpName(g, 1000, 200, 5, 720, 460, 50, 20, 1, true, true);
             }
         }},
        {"lab head curve",
         [&](Graphics& g, sChartScales* s) {
             s ? sPump::DrawLabCurve(g, *s, 532, 283, measured, tests)
               : sPump::DrawLabCurve(g, 532, 283, measured, tests);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Scales that no drawing here would set.
        sPump::SetScales(1, 2, 3, 4, 5, 6);
        Maths::SetScaling(7, 8, 9, 10, 11, 12, 13);
        // A copy, not a reference, so it keeps the starting values while the static ones change
        // later.
        const sChartScales before = sChartScales::Default();
        RecordingGraphics own;
        // Starting from the same values as the static scales matters for the last check: fields a
        // drawing doesn't set then agree on both sides.
        sChartScales scales = before;
        c.draw(own, &scales);
        // Has to come before the facade run, which writes the static scales itself.
        EXPECT_TRUE(Same(sChartScales::Default(), before)) << "a drawing on its own scales set the static ones";
        // Keeps the check above from passing merely because the drawing sets no scales at all.
        EXPECT_FALSE(Same(scales, before)) << "the drawing set no scale";
        RecordingGraphics facade;
        // The static scales still hold the starting values here, so both runs begin alike.
        c.draw(facade, nullptr);
        EXPECT_EQ(Recorded(facade), Recorded(own));
        EXPECT_TRUE(Same(sChartScales::Default(), scales)) << "the facade left other scales than the drawing set";
    }
}

}  // namespace
}  // namespace korvane
