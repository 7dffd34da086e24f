/*
 * Draws a pump's curve sheet as one page: a title block, three panels stacked down the page, and a
 * legend at the foot. Both Draw overloads end in DrawPage, which carries a running y coordinate
 * from block to block and clips each panel to its own block. A literal page goes straight to the
 * caller's Graphics with a null layer. Otherwise a LabelGraphics wraps that Graphics, gets its
 * text rules before drawing starts and is flushed at the end. The null layer also tells DrawPage
 * to leave out the extras of the published page.
 */
#include "korvane/charts/CurveSheetPage.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "korvane/charts/ChartText.hpp"
#include "korvane/charts/IsoEfficiency.hpp"
#include "korvane/charts/LabelGraphics.hpp"
#include "korvane/charts/OffsetGraphics.hpp"
#include "korvane/charts/OperatingRegions.hpp"
#include "korvane/charts/PanelLayout.hpp"
#include "korvane/charts/detail/SheetLayout.hpp"
#include "korvane/charts/detail/SheetPanels.hpp"
#include "korvane/hydraulics/ChartScales.hpp"
#include "korvane/hydraulics/Maths.hpp"
#include "korvane/hydraulics/sPump.hpp"

namespace korvane {

// The library's internals, used here by their plain names.
using namespace detail;

namespace {

const Color kRule = Color::FromRgb(190, 190, 190);

std::string Number(float v, std::int32_t decimals) {
    return Maths::FormatedString(v, decimals);
}

// A submersible pump works flooded: it carries no NPSH requirement.
bool HasNPSHRequirement(const sPump& pump) {
    // Only the exact type "SEW" counts as submersible; any other type, an empty one included, is
    // treated as having a requirement.
    return pump.type != "SEW";
}

// A line of grey text across the middle of a panel of plot plotW x plotH px.
void PanelNote(Graphics& panel, const SheetLayout& lay, std::int32_t plotH, const std::string& note) {
    // The text is centred on plotW plus 35/532 of it, not on plotW alone. At plotW 532 a note 200
    // px wide starts at (567 - 200) / 2 = 183.5.
    const Font font = Arial(14 * lay.s, FontStyle::Regular);
    panel.DrawString(note, font, SolidBrush{kSheetLabelGrey},
                     static_cast<float>((lay.plotW * (1 + 35.0 / 532.0) - panel.MeasureText(note, font)) / 2),
                     static_cast<float>(plotH / 2));
}

// A figure in its SI unit, or in the document's units where the options give them.
std::string Figure(const sCurveSheetOptions& options, float v, const char* unit, std::int32_t decimals) {
    // The callback gets the SI value together with its unit, so it can pick the conversion.
    // Testing it first matters because calling an empty std::function throws.
    if (options.Figure && !options.bLiteral) return options.Figure(v, unit, decimals);
    return Number(v, decimals) + " " + unit;
}

// Fills the header band, then sets two columns of label and value rows below it, and strokes the
// frame last so that the row shading cannot cover it.
void DrawTitleBlock(Graphics& g, const SheetLayout& lay, std::int32_t width, const sPump& pump,
                    const sPumpSelector& selector, float Density, const sCurveSheetOptions& options) {
    const std::string& heading = options.Heading;
    const float x = lay.margin;
    const float y = lay.margin;
    const float w = static_cast<float>(width) - 2 * lay.margin;
    const float headerH = static_cast<float>(std::round(34 * lay.s));
    const double s = lay.s;

    g.FillRectangle(SolidBrush{kSheetNavy}, x, y, w, headerH);
    const Font big = Arial(18 * s, FontStyle::Bold);
    // Centres one line of 18-unit type in the band, taking a line as 1.15 times the type size: at
    // s = 1 that is (34 - 20.7) / 2 = 6.65 px below the top.
    const float textTop = static_cast<float>(y + (headerH - 18 * s * 1.15) / 2);
    g.DrawString(heading, big, SolidBrush{Colors::White},
                 RectangleF{x + static_cast<float>(12 * s), textTop, w / 2, headerH});
    // A pump without a model shows its name here, and the name then appears again in the first row
    // of the left column.
    const std::string model = pump.GetModel().empty() ? pump.GetPumpName() : pump.GetModel();
    g.DrawString(model, big, SolidBrush{Colors::White},
                 RectangleF{x + w / 2, textTop, w / 2 - static_cast<float>(12 * s), headerH},
                 StringFormat{StringAlignment::Far});

    const sPumpSpec spec = pump.GetPumpSpec(selector);
    // With bViscosity off the block shows 1 cSt, and the exact comparison with 1.0f in the row
    // below then adds "(water)".
    const float viscosity = selector.bViscosity ? selector.viscosity : 1.0f;
    // The division by 1000 brings the result to the kW in which the row below writes it.
    const float power = static_cast<float>(pump.GetPower(selector.Q, selector.H, selector.viscosity, Density) / 1000.0);
    // Without a trimmed impeller through the duty point there are no rated figures to show.
    const bool rated = pump.HasTrimmedImpeller(selector);
    // Puts a dash in place of a rated figure when there is no rating. The argument is already
    // formatted when it arrives, so the callback in the options runs for unrated pumps as well.
    auto figure = [rated](const std::string& text) { return rated ? text : std::string("–"); };
    const std::vector<std::pair<std::string, std::string>> left = {
        {"Pump", pump.GetPumpName()},
        {"Speed", std::to_string(pump.speed) + " rpm"},
        {"Rated impeller", rated ? "Ø " + Figure(options, spec.ImpSize, "mm", 1) : "none at this duty point"},
        {"Viscosity", Number(viscosity, 2) + (viscosity == 1.0f ? " cSt (water)" : " cSt")},
        {"Density", Figure(options, Density, "kg/m3", 1)},
    };
    // Duty flow and head are the caller's input and are shown even without a rating; the rows
    // below them depend on the rated impeller.
    const std::vector<std::pair<std::string, std::string>> right = {
        {"Duty flow", Figure(options, selector.Q, "m3/h", 2)},
        {"Duty head", Figure(options, selector.H, "m", 2)},
        {"Efficiency", figure(Number(spec.Efficiency, 1) + " %")},
        {"Shaft power", figure(Figure(options, power, "kW", 2))},
        {"NPSH required", HasNPSHRequirement(pump) ? figure(Figure(options, spec.NPSH, "m", 2)) : "none (submersible)"},
    };

    const float bodyTop = y + headerH;
    // The 5 is the number of rows in each of the two lists above. A row added to either list needs
    // this divisor changed too, or it would fall below the frame.
    const float rowH = (lay.titleH - headerH) / 5;
    const Pen rule{kRule, static_cast<float>(std::max(1.0, s))};
    const Font label = Arial(12 * s, FontStyle::Regular);
    const Font value = Arial(13 * s, FontStyle::Bold);
    const float colW = w / 2;
    for (std::size_t column = 0; column < 2; ++column) {
        const auto& rows = column == 0 ? left : right;
        const float cx = x + colW * static_cast<float>(column);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const float ry = bodyTop + rowH * static_cast<float>(r);
            // Every second row is shaded, before its texts and rule are drawn, since the fill
            // would otherwise cover them.
            if (r % 2 == 1) g.FillRectangle(SolidBrush{Color::FromRgb(246, 247, 250)}, cx, ry, colW, rowH);
            const float ty = static_cast<float>(ry + (rowH - 13 * s * 1.15) / 2);
            g.DrawString(rows[r].first, label, SolidBrush{kSheetLabelGrey},
                         RectangleF{cx + static_cast<float>(12 * s), ty, colW * 0.45f, rowH});
            // Values start at 42% of the column and end at 97%, so in a column 400 px wide they
            // run from 168 to 388.
            g.DrawString(rows[r].second, value, SolidBrush{Colors::Black},
                         RectangleF{cx + colW * 0.42f, ty, colW * 0.55f, rowH});
            // The first row needs no rule, as the header band already closes it at the top.
            if (r > 0) g.DrawLine(rule, PointF{cx, ry}, PointF{cx + colW, ry});
        }
    }
    const Pen frame{kSheetNavy, static_cast<float>(std::max(1.0, 1.5 * s))};
    g.DrawLine(rule, PointF{x + colW, bodyTop}, PointF{x + colW, y + lay.titleH});
    g.DrawLine(frame, PointF{x, y}, PointF{x, y + lay.titleH});
    g.DrawLine(frame, PointF{x + w, y}, PointF{x + w, y + lay.titleH});
    g.DrawLine(frame, PointF{x, y + lay.titleH}, PointF{x + w, y + lay.titleH});
}

// A key to the line styles across the foot of the page.
void DrawLegend(Graphics& g, const SheetLayout& lay, std::int32_t width, float top, bool viscous, bool isoEfficiency,
                bool regions) {
    const double s = lay.s;
    const float x0 = lay.margin;
    const float w = static_cast<float>(width) - 2 * lay.margin;
    g.DrawLine(Pen{kRule, static_cast<float>(std::max(1.0, s))}, PointF{x0, top}, PointF{x0 + w, top});
    const float mid = top + lay.LegendH() / 2 + static_cast<float>(2 * s);
    const float sample = static_cast<float>(28 * s);
    // Line widths follow the plot width: 2 px at a plot 532 px wide, 4 px at 1064.
    const float lineW = static_cast<float>(2.0 * lay.plotW / 532.0);

    using Sample = std::function<void(float, float)>;
    // Each entry pairs a text with a function that draws its sample from a left edge and a centre
    // line. The functions capture locals by reference, so they must not outlive this call. The
    // order of insertion is the order on the page.
    std::vector<std::pair<std::string, Sample>> items;
    items.emplace_back("Catalogue impellers", [&](float lx, float ly) {
        g.DrawLine(Pen{Colors::Black, lineW}, PointF{lx, ly}, PointF{lx + sample, ly});
    });
    items.emplace_back("Rated impeller", [&](float lx, float ly) {
        g.DrawLine(Pen{Color::FromRgb(100, 0, 0), lineW}, PointF{lx, ly}, PointF{lx + sample, ly});
    });
    items.emplace_back("Duty point", [&](float lx, float ly) {
        // The dot is 8 px across at a plot width of 532 and sits in the middle of the sample's
        // width.
        const float d = static_cast<float>(8.0 * lay.plotW / 532.0);
        g.FillEllipse(SolidBrush{Color::FromRgb(0, 100, 0)}, lx + sample / 2 - d / 2, ly - d / 2, d, d);
    });
    items.emplace_back("Minimum and maximum flow", [&](float lx, float ly) {
        // A short slanted stroke over the middle 40% of the sample, which sets it apart from the
        // level lines of the impeller entries.
        g.DrawLine(Pen{Colors::Black, lineW}, PointF{lx + sample * 0.3f, ly + 6 * static_cast<float>(s)},
                   PointF{lx + sample * 0.7f, ly - 6 * static_cast<float>(s)});
    });
    if (viscous)
        items.emplace_back("Range with water", [&](float lx, float ly) {
            const float h = static_cast<float>(10 * s);
            g.FillRectangle(SolidBrush{Color{96, 0, 0, 128}}, lx, ly - h / 2, sample, h);
        });
    if (isoEfficiency)
        items.emplace_back("Equal efficiency", [&](float lx, float ly) {
            g.DrawLine(PanelLayout::PenOf(IsoEfficiency::LineColor(), lay.plotW, 1.2), PointF{lx, ly},
                       PointF{lx + sample, ly});
        });
    if (regions)
        items.emplace_back("Preferred / allowable region", [&](float lx, float ly) {
            const float h = static_cast<float>(8 * s);
            g.FillRectangle(SolidBrush{OperatingRegions::AllowableColor()}, lx, ly - h / 2, sample, h);
            // The preferred bar has half the width and half the height of the allowable one and is
            // drawn second, so that the allowable colour shows all round it.
            g.FillRectangle(SolidBrush{OperatingRegions::PreferredColor()}, lx + sample / 4, ly - h / 4, sample / 2,
                            h / 2);
        });

    // A legend too long for the page closes up its gaps, then takes smaller type, rather than run off the edge.
    double size = 12 * s;
    double gap = 24 * s;
    // Reads size and gap by reference, so each call measures the legend as it currently stands.
    // With four entries at s = 1 the fixed part is 12 + 3 * 24 = 84 px, and each entry adds 28 + 6
    // px and its text.
    auto needed = [&] {
        const Font font = Arial(size, FontStyle::Regular);
        double total = 12 * s + (static_cast<double>(items.size()) - 1) * gap;
        for (const auto& item : items) total += sample + 6 * s + g.MeasureText(item.first, font);
        return total;
    };
    // The gap shrinks in one step from 24 to 10 units. Only if that is not enough does the type go
    // down from 12 in steps of 0.5, and the lower limit of 9 ends the loop after six steps at
    // most.
    if (needed() > w) gap = 10 * s;
    while (needed() > w && size > 9 * s) size = std::max(9 * s, size - 0.5 * s);
    const Font font = Arial(size, FontStyle::Regular);
    const float textTop = static_cast<float>(mid - size * 0.6);
    float x = x0 + static_cast<float>(12 * s);
    // The advance of x adds up the same parts as needed() above: sample, 6 units, text width and
    // gap. Change one and the other must follow, or the fit is worked out for a different legend.
    for (const auto& [text, drawSample] : items) {
        drawSample(x, mid);
        x += sample + static_cast<float>(6 * s);
        g.DrawString(text, font, SolidBrush{kSheetLabelGrey}, x, textTop);
        x += static_cast<float>(g.MeasureText(text, font) + gap);
    }
}

// Every form in which the panels write the pump's diameters, each mapped to the one the page uses.
std::map<std::string, std::string> DiameterTexts(const sPump& pump, const sPumpSelector& selector) {
    // Collects the catalogue sizes and the rated size as both pump calls give it, so that a label
    // written from either source is found in the map.
    std::vector<float> sizes;
    for (const sPumpCurve& c : pump.pumpCurves) sizes.push_back(c.ImpSize);
    sizes.push_back(pump.GetPumpSpec(selector).ImpSize);
    sizes.push_back(pump.GetImpellerSize(selector.Q, selector.H, selector.viscosity));
    std::map<std::string, std::string> map;
    for (const float v : sizes) {
        const std::string wanted = "Ø " + Number(v, 1);
        // A size of 187.34 is entered as "Ø 187.34" and "Ø 187.3", both leading to "Ø 187.3".
        // emplace keeps an entry that is already there, so repeated sizes do no harm and the first
        // size to claim a form decides its text.
        for (const std::string& form : {Number(v, 2), Number(v, 1), ChartText::DefaultNumber(v)})
            map.emplace("Ø " + form, wanted);
    }
    return map;
}

// Lays the page out from top to bottom. For each panel the order is band, clip, panel, then the
// clip back to the whole page. A null layer means a literal page; otherwise layer is the same
// object as g.
void DrawPage(Graphics& g, sChartScales& scales, const sPump& pump, const sPumpSelector& selector, float Density,
              std::int32_t Width, const sCurveSheetOptions& options, LabelGraphics* layer) {
    const SheetLayout lay(Width);
    const float pageH = static_cast<float>(CurveSheetPage::PageHeight(Width));
    g.FillRectangle(SolidBrush{Colors::White}, 0, 0, static_cast<float>(Width), pageH);
    DrawTitleBlock(g, lay, Width, pump, selector, Density, options);

    // A viscosity of exactly 1 counts as water even when bViscosity is set.
    const std::string liquid = selector.bViscosity && selector.viscosity != 1.0f
                                   ? "corrected for " + Number(selector.viscosity, 2) + " cSt"
                                   : "water";
    // From here on top is the y where the next block starts; DrawBand takes it and returns the y
    // at which the panel's block begins.
    float top = lay.margin + lay.titleH + static_cast<float>(10 * lay.s);

    const sPumpSpec spec = pump.GetPumpSpec(selector);
    // A viscosity outside the method's range replaces the liquid's text, while a duty point
    // outside the curves is appended to it, as in "water; duty point above the largest impeller:
    // no rated curve".
    std::string headNote = liquid;
    if (spec.DefectViscosityRange)
        headNote = "viscosity correction for " + Number(selector.viscosity, 2) + " cSt outside the method's range";
    if (const std::string outside = CurveSheetPage::OutsideNote(pump, selector); !outside.empty())
        headNote += "; duty point " + outside + (pump.HasTrimmedImpeller(selector) ? "" : ": no rated curve");
    // Each panel is clipped to its own block, so that curves extrapolated far
    // beyond the pump's range do not run across the rest of the page.
    auto clipTo = [&](float blockTop, std::int32_t h) {
        // blockTop already lies below the band, hence the band's height is taken off the block's.
        // The layer is also told where the plot lies, in page coordinates, because it sits outside
        // the OffsetGraphics that shifts the panel.
        g.SetClip(Region{RectangleF{0, blockTop, static_cast<float>(Width), lay.Block(h) - lay.bandH}});
        if (layer != nullptr)
            layer->AddPlotArea(RectangleF{lay.margin + PanelLayout::Margin(lay.plotW), blockTop + lay.Above(h),
                                          static_cast<float>(lay.plotW), static_cast<float>(h)});
    };

    top = DrawBand(g, lay, Width, top, "Head", headNote);
    clipTo(top, lay.headH);
    {
        // Shifts the origin so that y = 0 is the top of the plot; drawing calls inside this scope
        // use panel coordinates.
        OffsetGraphics panel(g, lay.margin, top + lay.Above(lay.headH));
        // The lines of equal efficiency lie beneath the impeller curves; their labels come after the
        // curves' own, which keep the first choice of place. Without them the curves carry their
        // efficiency figures, so that a sheet always shows the efficiency.
        std::vector<IsoEfficiency::Label> isoLabels;
        // isoLabels stays empty on a literal page, with the option off, or when DrawLines returns
        // none. Its emptiness is what brings the percentages back onto the curves further down.
        if (layer != nullptr && options.bIsoEfficiency) {
            sAxis flow;
            sAxis head;
            // The scale is worked out here because these lines are drawn before DrawRatedCurves;
            // the regions and the overlay come after that call and use scales.linear instead.
            const sLinearScale scale = SheetPanels::HeadScale(pump, selector, lay.plotW, lay.headH, flow, head);
            isoLabels = IsoEfficiency::DrawLines(panel, scale, pump, selector, lay.plotW);
        }
        pump.DrawRatedCurves(panel, scales, lay.plotW, lay.headH, selector, options.bStandardCurves, options.bInner,
                             options.bRated, options.bWater,
                             options.bEfficiencies && (layer == nullptr || isoLabels.empty()), options.bImpSize,
                             options.bShowQmin, options.bShowQmax);
        IsoEfficiency::DrawLabels(panel, isoLabels, lay.plotW, lay.headH);
        if (layer != nullptr && options.bRated && (options.bRegions || !options.TestGrade.empty()))
            OperatingRegions::Draw(panel, scales.linear, pump, selector, lay.plotW, lay.headH, options.bRegions,
                                   OperatingRegions::Grade(options.TestGrade));
        if (options.HeadPanelOverlay) options.HeadPanelOverlay(panel, scales.linear, lay.plotW, lay.headH);
    }
    top += lay.Above(lay.headH) + static_cast<float>(lay.headH) + lay.Below(lay.headH);

    // The next band lies outside the head panel's clip, so the clip must be opened to the whole
    // page before it is drawn.
    g.SetClip(Region{RectangleF{0, 0, static_cast<float>(Width), pageH}});
    const bool npshRequired = HasNPSHRequirement(pump);
    top = DrawBand(g, lay, Width, top, "NPSH required", npshRequired ? "" : "none for a submersible pump");
    clipTo(top, lay.smallH);
    {
        // A submersible pump gets a note in place of curves, but its block keeps its height, so
        // the page height depends on the width alone.
        OffsetGraphics panel(g, lay.margin, top + lay.Above(lay.smallH));
        if (npshRequired && layer != nullptr)
            SheetPanels::DrawNPSH(pump, panel, scales, lay.plotW, lay.smallH, selector, options.bStandardCurves,
                                  options.bInner, options.bRated, options.bImpSize);
        else if (npshRequired)
            pump.DrawNPSH(panel, scales, lay.plotW, lay.smallH, selector, options.bStandardCurves, options.bInner,
                          options.bRated, options.bImpSize);
        else
            PanelNote(panel, lay, lay.smallH, "A submersible pump works flooded and has no NPSH requirement");
    }
    top += lay.Above(lay.smallH) + static_cast<float>(lay.smallH) + lay.Below(lay.smallH);

    g.SetClip(Region{RectangleF{0, 0, static_cast<float>(Width), pageH}});
    top = DrawBand(g, lay, Width, top, "Shaft power", "density " + Figure(options, Density, "kg/m3", 1));
    clipTo(top, lay.smallH);
    {
        // The power calls take bRated before bInner, whereas the NPSH calls take bInner before
        // bRated. All of them are bool, so the compiler would not notice a swap.
        OffsetGraphics panel(g, lay.margin, top + lay.Above(lay.smallH));
        if (layer != nullptr)
            SheetPanels::DrawPower(pump, panel, scales, lay.plotW, lay.smallH, selector, Density,
                                   options.bStandardCurves, options.bRated, options.bInner, options.bImpSize);
        else
            pump.DrawPower(panel, scales, lay.plotW, lay.smallH, selector, Density, options.bStandardCurves,
                           options.bRated, options.bInner, options.bImpSize);
        // The power panel stays empty without a rating or power data; say why.
        if (spec.BEP == 0 || pump.GetMaxPowerRated(selector.viscosity, Density) == 0)
            PanelNote(panel, lay, lay.smallH, "No shaft power for this duty point");
    }
    // The legend lies below the power block and would be cut off by its clip.
    g.SetClip(Region{RectangleF{0, 0, static_cast<float>(Width), pageH}});
    top += lay.Above(lay.smallH) + static_cast<float>(lay.smallH) + lay.Below(lay.smallH);
    // The conditions for the equal-efficiency and region entries repeat those under which the head
    // panel draws them, so the key must change with the panel. A test grade without bRegions gets
    // no entry.
    DrawLegend(g, lay, Width, top, options.bWater && selector.bViscosity && selector.viscosity > 1,
               layer != nullptr && options.bIsoEfficiency, layer != nullptr && options.bRated && options.bRegions);
}

}  // namespace

std::string CurveSheetPage::OutsideNote(const sPump& pump, const sPumpSelector& selector) {
    if (pump.IsInside(selector)) return "";
    // The flow range tested below runs from 0 to this flow on the largest curve, converted for the
    // selector's liquid. The test is written as a negated range so that a NaN flow also counts as
    // beyond the end.
    const float end = pump.pumpCurves[static_cast<std::size_t>(pump.GetLargestCurve())].ConvertToViscosQ(selector, 4);
    // Beyond the flow range the extrapolated curves say nothing about above or below.
    if (pump.HasTrimmedImpeller(selector) || !(selector.Q >= 0 && selector.Q <= end))
        return "beyond the end of the curves";
    // Reached only for a flow within the range and without a trimmed impeller, so the point can
    // only be too high or too low; a ty of exactly 1 counts as below.
    return pump.GetPumpSpec(selector).ty > 1 ? "above the largest impeller" : "below the smallest impeller";
}

std::int32_t CurveSheetPage::PageHeight(std::int32_t Width) {
    // Rounds up, so that a fraction of a pixel at the foot still lies on the page.
    return static_cast<std::int32_t>(std::ceil(SheetLayout(Width).Height()));
}

void CurveSheetPage::Draw(Graphics& g, const sPump& pump, const sPumpSelector& selector, float Density,
                          std::int32_t Width, const sCurveSheetOptions& options) {
    // Scales that live for this call only, for callers that do not need them after the page is
    // drawn.
    sChartScales scales;
    Draw(g, scales, pump, selector, Density, Width, options);
}

void CurveSheetPage::Draw(Graphics& g, sChartScales& scales, const sPump& pump, const sPumpSelector& selector,
                          float Density, std::int32_t Width, const sCurveSheetOptions& options) {
    // Literal pages skip the layer altogether, so the panels' labels keep their own wording and
    // places.
    if (options.bLiteral) {
        DrawPage(g, scales, pump, selector, Density, Width, options, nullptr);
        return;
    }
    LabelGraphics layer(g);
    auto texts = DiameterTexts(pump, selector);
    // Assigning by index overwrites an existing entry, unlike the emplace that built the map.
    texts["kw"] = "kW";  // the power panel's unit as the page writes power everywhere else
    // The limit lines mark the allowable region; a rating's Qmin and Qmax are the rated curve's ends.
    texts["Qmin"] = "min. allowable flow";
    texts["Qmax"] = "max. allowable flow";
    // The rated curve ends among the catalogue curves it lies between: its name takes its place first, so
    // that the label at its end is its own.
    if (options.bRated && pump.HasTrimmedImpeller(selector)) {
        // The names are written with one decimal, the form that DiameterTexts maps every diameter
        // to. Being a set, it holds one name when both calls agree to that decimal.
        std::set<std::string> rated;
        for (const float v :
             {pump.GetPumpSpec(selector).ImpSize, pump.GetImpellerSize(selector.Q, selector.H, selector.viscosity)})
            rated.insert("Ø " + Number(v, 1));
        layer.SetFirstTexts(std::move(rated));
    }
    layer.SetTextMap(std::move(texts));
    // The layer goes in twice: as the Graphics that everything is drawn on, and as a pointer
    // through which DrawPage registers the plot areas.
    DrawPage(layer, scales, pump, selector, Density, Width, options, &layer);
    // Must come after the whole page, when every label and plot area has been handed to the layer.
    layer.Flush();
}

}  // namespace korvane
