#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/charts/Graphics.hpp"

namespace korvane {

// A surface over another that holds back the text a chart draws, places it so
// that no label covers another, and draws it when flushed. Everything else
// goes straight through to the inner surface.
//
// Fixed text (axis labels, titles) keeps its place; where two fixed labels of
// one scale crowd each other, the end label of the scale goes (its tick
// stays), and a number always yields to a title. Movable text (a curve's
// labels: by default text drawn in a white box) keeps its side of its anchor
// on the nearest curve, slides along that curve or moves to the nearest free
// spot on that side, gets a thin leader line when it moved far, and is left
// out only when no free spot on its side exists. Text on a fill gets black or white when its own colour
// reads at a contrast ratio below 4.5 against that fill.
class KORVANE_EXPORT LabelGraphics : public Graphics {
public:
    // how text drawn from now on is treated
    enum class TextRole : std::int32_t {
        Auto = 0,     // text in an opaque white box moves, other text is fixed
        Fixed = 1,    // never moves; may be left out where it crowds its scale
        Movable = 2,  // moves to a free spot
    };

    // draws on inner, which must outlive this surface
    explicit LabelGraphics(Graphics& inner) : inner_(inner) {}
    // flushes what is still held; a failure of the inner surface is not reported here
    ~LabelGraphics() override;
    LabelGraphics(const LabelGraphics&) = delete;
    LabelGraphics& operator=(const LabelGraphics&) = delete;

    // the role of text drawn from now on
    void SetTextRole(TextRole role) { role_ = role; }
    // whether movable labels keep clear of the curves drawn (on by default)
    void SetAvoidCurves(bool avoid) { avoidCurves_ = avoid; }
    // a plot frame: a movable label stays wholly inside the frame its anchor lies in, and no label is moved across one
    void AddPlotArea(const RectangleF& area) { areas_.push_back(area); }
    // texts replaced as they are drawn, e.g. one form of a diameter for every panel of a page
    void SetTextMap(std::map<std::string, std::string> map) { textMap_ = std::move(map); }
    // movable texts (as replaced) that take their places before all others, e.g. the rated impeller's name,
    // so that the label at the end of its curve is its own
    void SetFirstTexts(std::set<std::string> texts) { firstTexts_ = std::move(texts); }
    // places and draws the text held so far
    void Flush();

    // the area a text's glyphs take: the text starts at left (or ends at
    // left + width for a far-aligned box) with its layout box's top at top;
    // measured is the text's width in px
    static RectangleF InkBox(const Font& font, float left, float top, float measured);
    // contrast ratio of two colours by relative luminance, 1 to 21
    static double ContrastRatio(Color a, Color b);

protected:
    void DoDrawLine(const Pen& pen, PointF p1, PointF p2) override;
    void DoDrawCurve(const Pen& pen, std::span<const PointF> points) override;
    void DoDrawClosedCurve(const Pen& pen, std::span<const PointF> points) override;
    void DoFillClosedCurve(const Brush& brush, std::span<const PointF> points) override;
    void DoDrawString(const std::string& text, const Font& font, const Brush& brush, float x, float y) override;
    void DoDrawString(const std::string& text, const Font& font, const Brush& brush, const RectangleF& box,
                      const StringFormat& format) override;
    void DoFillRectangle(const Brush& brush, const RectangleF& rect) override;
    void DoFillEllipse(const Brush& brush, const RectangleF& rect) override;
    void DoDrawEllipse(const Pen& pen, const RectangleF& rect) override;
    void DoSetClip(const Region& region) override;
    std::int32_t DoMeasureText(const std::string& text, const Font& font) override;
    void DoDrawImage(const Bitmap& image, const RectangleF& box) override;

private:
    struct Label {
        std::string Text;
        Font font;
        Color color;
        RectangleF Box;                       // layout box (text in a box) or origin and measured width
        bool bInBox = false;                  // drawn in a box rather than at a point
        StringFormat Format;                  // alignment in the box
        bool bWhiteBox = false;               // drawn on an opaque white box of Box
        std::optional<Pen> LeaderPen;         // the chart's own leader line
        std::optional<PointF> Leader;         // where that leader line starts, by the text
        std::optional<PointF> Anchor;         // the curve point the label belongs to
        std::optional<std::size_t> OwnCurve;  // the open curve drawn just before the label, in curves_
        bool bMovable = false;
        std::optional<Region> Clip;  // clip in force when it was drawn
        RectangleF Ink;              // glyph area at the original place
        float Dx = 0, Dy = 0;        // move from the original place
        bool bKept = true;
    };
    struct Fill {
        std::vector<PointF> Polygon;
        Color color;
    };
    // what one flush looks things up in, by where they lie
    struct Index;

    void Hold(Label label);
    void ReleasePending();
    void PlaceFixed();
    void PlaceMovable(Index& index);
    bool IsFree(const Index& index, const Label& label, const RectangleF& ink) const;
    Color Background(const Index& index, PointF p) const;
    Color ReadableColor(const Index& index, const Label& label) const;
    void BuildIndex(Index& index) const;
    void DrawLabel(const Index& index, const Label& label);

    Graphics& inner_;
    TextRole role_ = TextRole::Auto;
    bool avoidCurves_ = true;
    std::vector<RectangleF> areas_;
    std::map<std::string, std::string> textMap_;
    std::set<std::string> firstTexts_;
    std::optional<std::size_t> lastOpenCurve_;  // the curve last drawn, when it was open
    std::optional<Region> clip_;

    std::optional<RectangleF> pendingBox_;  // a white box that may belong to the next text
    std::optional<std::pair<Pen, std::pair<PointF, PointF>>> pendingLine_;

    std::vector<Label> labels_;
    std::vector<std::vector<PointF>> curves_;
    std::vector<RectangleF> marks_;  // dots and hatched squares of duty points, pictures
    std::vector<Fill> fills_;
};

}  // namespace korvane
