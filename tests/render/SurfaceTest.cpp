/*
 * Checks the drawing surfaces by making ordinary drawing calls and looking at the outcome:
 * RecordingGraphics through its list of recorded calls, CairoGraphics through the pixels of the
 * CairoBitmap beneath it or the files it writes. The spline test compares CardinalToBezier with
 * control points worked out by hand. Pixel tests draw on a small bitmap, then read single pixels
 * or count dark ones, with slack for antialiased edges. The file test calls Finish before it reads
 * anything back. The last test replaces the picture loader, a setting that outlives the test, and
 * has to restore it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "korvane/catalogue/SealArrangement.hpp"
#include "korvane/render/render.hpp"
#include "support/TempDir.hpp"

namespace korvane {
namespace {

// Each channel must be below 128, so black on white counts as ink once it covers about half a
// pixel, while fainter antialiased edges and pure red do not. Alpha is not looked at: a colour of
// 0, 0, 0 is ink even at alpha 0.
bool IsInk(Color c) {
    return c.R < 128 && c.G < 128 && c.B < 128;
}

// Counts ink in a half-open box: x1 and y1 are excluded, so a box from 0 to 9 covers columns 0 to
// 8 and neighbouring boxes share no pixel.
int InkIn(const Bitmap& bmp, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += IsInk(bmp.GetPixel(x, y)) ? 1 : 0;
    return n;
}

std::string ReadAll(const std::filesystem::path& p) {
    // Binary mode keeps the bytes as written, which matters for a PDF, where line ends must not be
    // translated.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(CardinalSpline, PassesThroughEveryPointWithNeighbourChordTangents) {
    const std::vector<PointF> pts{{0, 0}, {10, 10}, {20, 0}, {30, 10}};
    const auto open = CardinalToBezier(pts, false);
    ASSERT_EQ(open.size(), 3u);
    for (std::size_t i = 0; i < open.size(); ++i) {
        EXPECT_EQ(open[i].P0, pts[i]);
        EXPECT_EQ(open[i].P3, pts[i + 1]);
    }
    // At an inner point the tangent is 0.5 times the chord of its neighbours,
    // and the curve is smooth: both control points lie on that tangent.
    EXPECT_FLOAT_EQ(open[0].C2.X, 10 - 0.5f * 20 / 3);
    // The neighbours (0, 0) and (20, 0) lie at the same height, so the tangent at (10, 10) is
    // horizontal and both control points keep Y = 10. In X they sit 10 / 3 to either side, at
    // about 6.67 and 13.33.
    EXPECT_FLOAT_EQ(open[0].C2.Y, 10);
    EXPECT_FLOAT_EQ(open[1].C1.X, 10 + 0.5f * 20 / 3);
    EXPECT_FLOAT_EQ(open[1].C1.Y, 10);
    // An open end takes the end point as its missing neighbour.
    EXPECT_FLOAT_EQ(open[0].C1.X, 0.5f * 10 / 3);
    EXPECT_FLOAT_EQ(open[0].C1.Y, 0.5f * 10 / 3);

    const auto closed = CardinalToBezier(pts, true);
    // Closing the curve adds a fourth segment, from the last point back to the first.
    ASSERT_EQ(closed.size(), 4u);
    EXPECT_EQ(closed.back().P3, pts.front());
    // On a closed curve the first point has the last one as its neighbour, so the chord runs from
    // X = 30 to X = 10 and the control point lies at about -3.33, on the other side of the point
    // than in the open curve.
    EXPECT_FLOAT_EQ(closed[0].C1.X, 0 + 0.5f * (10 - 30) / 3);
}

TEST(Surfaces, SplinesOfFewerThanTwoPointsAreAnError) {
    CairoBitmap bmp(20, 20);
    CairoGraphics cairo(bmp);
    RecordingGraphics recording;
    const std::vector<PointF> one{{1, 1}};
    // The casts give both list elements the one type that a braced list in a range-based for
    // needs.
    for (Graphics* g : {static_cast<Graphics*>(&cairo), static_cast<Graphics*>(&recording)}) {
        EXPECT_THROW(g->DrawCurve(Pen{}, one), GraphicsError);
        EXPECT_THROW(g->DrawClosedCurve(Pen{}, std::span<const PointF>{}), GraphicsError);
        EXPECT_THROW(g->FillClosedCurve(SolidBrush{}, one), GraphicsError);
        EXPECT_NO_THROW(g->DrawCurve(Pen{}, {{1, 1}, {5, 5}}));
    }
    // Only the valid two-point curve is in the list, so a rejected call must throw before it is
    // recorded.
    EXPECT_EQ(recording.Calls().size(), 1u);
}

TEST(RecordingGraphics, RecordsCallsWithArgumentsAndMeasuresByRule) {
    RecordingGraphics g;
    const Font font{"Arial", 10, FontStyle::Bold, GraphicsUnit::Pixel};
    g.DrawLine(Pen{Colors::Red, 2}, {1, 2}, {3, 4});
    g.DrawString("ab", font, SolidBrush{Colors::Black}, RectangleF{1, 2, 30, 16}, StringFormat{StringAlignment::Far});
    g.FillRectangle(HatchBrush{HatchStyle::ForwardDiagonal, Colors::Black, Colors::Transparent}, 1, 2, 3, 4);
    // The first letter takes two bytes in UTF-8, so counting bytes would give 30 instead of 25.
    EXPECT_EQ(g.MeasureText("Ø 250", font), 25);  // five code points of half an em
    // 9 points are 12 pixels at 96 dpi, and half of that is 6: the size is converted to pixels
    // before the rule is applied.
    EXPECT_EQ(g.MeasureText("x", Font{"Arial", 9, FontStyle::Regular, GraphicsUnit::Point}), 6);

    // Measuring is recorded like drawing, so the two MeasureText calls follow the three drawing
    // calls at indexes 3 and 4.
    ASSERT_EQ(g.Calls().size(), 5u);
    const auto& line = g.Calls()[0];
    EXPECT_EQ(line.Op, GraphicsOp::DrawLine);
    EXPECT_EQ(line.pen, (Pen{Colors::Red, 2}));
    EXPECT_EQ(line.Points, (std::vector<PointF>{{1, 2}, {3, 4}}));
    const RecordedCall text = g.CallsOf(GraphicsOp::DrawStringInBox).at(0);
    EXPECT_EQ(text.Text, "ab");
    EXPECT_EQ(text.Rect, (RectangleF{1, 2, 30, 16}));
    EXPECT_EQ(text.Format.Alignment, StringAlignment::Far);
    EXPECT_EQ(text.font, font);
    EXPECT_TRUE(std::holds_alternative<HatchBrush>(g.Calls()[2].brush));
    EXPECT_STREQ(ToString(g.Calls()[3].Op), "MeasureText");
}

TEST(CairoGraphics, DrawsOnItsBitmapAndPixelsReadBack) {
    CairoBitmap bmp(40, 30, Colors::White);
    EXPECT_EQ(bmp.Width(), 40);
    EXPECT_EQ(bmp.Height(), 30);
    CairoGraphics g(bmp);
    g.DrawLine(Pen{Colors::Black, 2}, {0, 10}, {40, 10});
    // A pen 2 wide centred on y = 10 covers the pixel rows 9 and 10.
    EXPECT_TRUE(IsInk(bmp.GetPixel(20, 10)));
    EXPECT_EQ(bmp.GetPixel(20, 20), Colors::White);

    bmp.SetPixel(5, 25, Color{255, 164, 164, 164});
    EXPECT_EQ(bmp.GetPixel(5, 25), (Color{255, 164, 164, 164}));
    // Drawing after a pixel write composes over it.
    g.FillRectangle(SolidBrush{Colors::Red}, 4, 24, 3, 3);
    EXPECT_EQ(bmp.GetPixel(5, 25), Colors::Red);
    // Outside the bitmap reads are transparent and writes are ignored.
    EXPECT_EQ(bmp.GetPixel(40, 0), Colors::Transparent);
    EXPECT_EQ(bmp.GetPixel(-1, 0), Colors::Transparent);
    bmp.SetPixel(100, 100, Colors::Black);
}

// A cairo context that has entered an error state stays in it and ignores later drawing. Bad
// coordinates must therefore be turned away before they reach it, or one bad call would silence
// the ones after it.
TEST(CairoGraphics, NonFiniteCoordinatesAreSkippedWithoutSpoilingTheSurface) {
    CairoBitmap bmp(40, 30, Colors::White);
    CairoGraphics g(bmp);
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    g.DrawLine(Pen{Colors::Black, 2}, {nan, 0}, {10, 10});
    g.DrawCurve(Pen{Colors::Black, 2}, {{0, 0}, {inf, 5}, {10, 10}});
    g.FillRectangle(SolidBrush{Colors::Black}, 0, 0, inf, 10);
    // The numbers here are finite, but a width of 0 leaves no area to fill.
    g.FillEllipse(SolidBrush{Colors::Black}, 0, 0, 0, 10);
    g.DrawString("x", Font{"Arial", nan}, SolidBrush{Colors::Black}, 0, 0);
    // This pixel lies inside the rectangle of infinite width, so it would be black had that width
    // been cut down to the bitmap instead of the call being skipped.
    EXPECT_EQ(bmp.GetPixel(5, 5), Colors::White);
    // A good line after the bad calls shows that the surface still draws.
    g.DrawLine(Pen{Colors::Black, 2}, {0, 20}, {40, 20});
    EXPECT_TRUE(IsInk(bmp.GetPixel(20, 20)));
    EXPECT_NO_THROW(g.Finish());
}

TEST(CairoGraphics, HatchOnTransparentGroundLeavesGroundVisible) {
    CairoBitmap bmp(32, 32, Colors::Red);
    CairoGraphics g(bmp);
    // The ground colour has alpha 0 but grey channels, so the test also fails if the grey shows
    // through.
    g.FillRectangle(HatchBrush{HatchStyle::ForwardDiagonal, Colors::Black, Color{0, 230, 230, 230}}, 0, 0, 32, 32);
    int black = 0, red = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const Color c = bmp.GetPixel(x, y);
            black += c == Colors::Black;
            red += c == Colors::Red;
        }
    // The hatch sets one pixel in eight: four in each row of 32, 128 in all. The red count must
    // make up the other 896, which leaves no room for blended colours at the edges of the hatch
    // lines.
    EXPECT_EQ(black, 32 * 32 / 8);
    EXPECT_EQ(red, 32 * 32 - black);
    // Forward diagonal: top-left to bottom-right.
    EXPECT_EQ(bmp.GetPixel(3, 3), Colors::Black);
    EXPECT_EQ(bmp.GetPixel(3, 4), Colors::Red);
}

TEST(CairoGraphics, ClosedCurvesFillEvenOddAndClipLimitsDrawing) {
    CairoBitmap bmp(200, 200, Colors::White);
    CairoGraphics g(bmp);
    // A five-pointed star drawn in one stroke: its inner pentagon is covered twice.
    std::vector<PointF> star;
    // Taking every second corner of a pentagon gives the star. The angle starts at -pi / 2, which
    // is the top because y grows downwards.
    for (int k : {0, 2, 4, 1, 3}) {
        const double a = -std::numbers::pi / 2 + k * 2 * std::numbers::pi / 5;
        star.push_back(PointF{static_cast<float>(100 + 90 * std::cos(a)), static_cast<float>(100 + 90 * std::sin(a))});
    }
    g.FillClosedCurve(SolidBrush{Colors::Black}, star);
    // The outline winds twice around the centre. Even-odd filling leaves it white, where the
    // nonzero winding rule would paint it black.
    EXPECT_EQ(bmp.GetPixel(100, 100), Colors::White);
    EXPECT_EQ(bmp.GetPixel(100, 30), Colors::Black);  // inside the top point

    g.SetClip(Region{RectangleF{0, 0, 50, 200}});
    g.FillRectangle(SolidBrush{Colors::Red}, 0, 150, 200, 50);
    EXPECT_EQ(bmp.GetPixel(25, 190), Colors::Red);
    EXPECT_EQ(bmp.GetPixel(150, 190), Colors::White);
    // A new clip replaces the earlier one. If the two were intersected, the second fill would
    // still stop at x = 50 and the pixel at x = 150 would stay white.
    g.SetClip(Region{RectangleF{0, 0, 30000, 30000}});
    g.FillRectangle(SolidBrush{Colors::Red}, 0, 150, 200, 50);
    EXPECT_EQ(bmp.GetPixel(150, 190), Colors::Red);
}

TEST(CairoGraphics, EllipseIsInscribedInItsRectangle) {
    CairoBitmap bmp(100, 60, Colors::White);
    CairoGraphics g(bmp);
    g.FillEllipse(SolidBrush{Colors::Black}, 10, 10, 80, 40);
    EXPECT_EQ(bmp.GetPixel(50, 30), Colors::Black);
    EXPECT_EQ(bmp.GetPixel(12, 12), Colors::White);  // corner of the box
    EXPECT_EQ(bmp.GetPixel(50, 8), Colors::White);
    // The box spans y from 10 to 50, so at mid-width the ellipse begins at 10: row 12 is inside
    // and row 8 is above it.
    EXPECT_EQ(bmp.GetPixel(50, 12), Colors::Black);
}

TEST(CairoGraphics, TextIsMeasuredInWholePixelsConsistentlyWithDrawing) {
    CairoBitmap bmp(300, 60, Colors::White);
    CairoGraphics g(bmp);
    const Font px16{"Arial", 16, FontStyle::Bold, GraphicsUnit::Pixel};
    const Font pt12{"Arial", 12, FontStyle::Bold, GraphicsUnit::Point};
    const int w = g.MeasureText("Qmin 120", px16);
    EXPECT_GT(w, 0);
    EXPECT_EQ(g.MeasureText("Qmin 120", px16), w);
    EXPECT_EQ(g.MeasureText("Qmin 120", pt12), w);  // 12 pt at 96 dpi is 16 px
    EXPECT_GT(g.MeasureText("Qmin 1200", px16), w);
    EXPECT_EQ(g.MeasureText("", px16), 0);

    // The text drawn at a point stays inside its measured width.
    g.DrawString("Qmin 120", px16, SolidBrush{Colors::Black}, 10, 5);
    // The limits derive from the measured width w, not from fixed numbers, so they hold whatever
    // the widths of the resolved font are. One or two columns at each end are left to
    // antialiasing.
    EXPECT_GT(InkIn(bmp, 10, 5, 10 + w + 1, 30), 20);
    EXPECT_EQ(InkIn(bmp, 10 + w + 2, 0, 300, 60), 0);
    EXPECT_EQ(InkIn(bmp, 0, 0, 9, 60), 0);
}

TEST(CairoGraphics, TextInBoxAlignsNearOrFarAndIsClipped) {
    CairoBitmap bmp(200, 80, Colors::White);
    CairoGraphics g(bmp);
    const Font font{"Arial", 12, FontStyle::Bold, GraphicsUnit::Pixel};
    const SolidBrush black{Colors::Black};
    const int w = g.MeasureText("88", font);
    g.DrawString("88", font, black, RectangleF{0, 0, 100, 16}, StringFormat{StringAlignment::Far});
    // Right-aligned text may touch only the last w + 1 columns of the box, so everything to their
    // left must be blank.
    EXPECT_EQ(InkIn(bmp, 0, 0, 100 - w - 1, 16), 0);
    EXPECT_GT(InkIn(bmp, 100 - w - 1, 0, 100, 16), 5);

    // Without a StringFormat the text starts at the left edge of the box.
    g.DrawString("88", font, black, RectangleF{0, 20, 100, 16});
    EXPECT_GT(InkIn(bmp, 0, 20, w + 1, 36), 5);
    EXPECT_EQ(InkIn(bmp, w + 1, 20, 200, 36), 0);

    // Wrapped onto a second line, which the box height cuts off.
    g.DrawString("88 88 88", font, black, RectangleF{0, 40, static_cast<float>(w + 2), 15});
    // The box is w + 2 wide, room for one "88" but not for two, and 15 high, too low for two lines
    // of a 12 pixel font. Ink below y = 55 would mean that the second line had escaped the box.
    EXPECT_GT(InkIn(bmp, 0, 40, w + 2, 55), 5);
    EXPECT_EQ(InkIn(bmp, 0, 55, 200, 80), 0);
    EXPECT_EQ(InkIn(bmp, w + 3, 40, 200, 80), 0);
}

TEST(CairoGraphics, FontsResolveToMetricCompatibleFaces) {
    // This depends on the fonts of the machine: Arial has to resolve to Liberation Sans, whose
    // glyph widths match those of Arial.
    EXPECT_NE(CairoGraphics::ResolveFontFile(Font{"Arial"}).find("LiberationSans"), std::string::npos);
    EXPECT_NE(CairoGraphics::ResolveFontFile(Font{"Arial", 12, FontStyle::Bold}).find("Bold"), std::string::npos);
    EXPECT_FALSE(CairoGraphics::ResolveFontFile(Font{"Microsoft Sans Serif"}).empty());
}

TEST(CairoGraphics, WritesPngSvgAndPdfThatReopen) {
    test::TempDir dir;
    auto draw = [](Graphics& g) {
        g.DrawCurve(Pen{Colors::Black, 2}, {{10, 50}, {50, 10}, {90, 50}});
        g.DrawString("Ø 250", Font{"Arial", 12, FontStyle::Bold, GraphicsUnit::Pixel}, SolidBrush{Colors::Black}, 10,
                     60);
    };
    const auto png = dir.Path() / "a.png";
    {
        CairoBitmap bmp(100, 80);
        CairoGraphics g(bmp);
        draw(g);
        g.Finish();
        bmp.SavePng(png.string());
    }
    const CairoBitmap back = CairoBitmap::FromPng(png.string());
    EXPECT_EQ(back.Width(), 100);
    EXPECT_EQ(back.Height(), 80);
    EXPECT_GT(InkIn(back, 0, 0, 100, 80), 50);
    EXPECT_THROW(CairoBitmap::FromPng((dir.Path() / "missing.png").string()), FileError);

    const auto svg = dir.Path() / "a.svg";
    const auto pdf = dir.Path() / "a.pdf";
    {
        auto s = CairoGraphics::Svg(svg.string(), 100, 80);
        draw(s);
        auto p = CairoGraphics::Pdf(pdf.string(), 100, 80);
        draw(p);
        // The closing parts of both formats are looked for below, so each surface is finished, and
        // then destroyed with this block, before its file is read.
        s.Finish();
        p.Finish();
    }
    const std::string svgText = ReadAll(svg);
    EXPECT_NE(svgText.find("<svg"), std::string::npos);
    // The closing quote is left out of the pattern so that a unit may follow the number.
    EXPECT_NE(svgText.find("width=\"100"), std::string::npos);
    EXPECT_NE(svgText.find("</svg>"), std::string::npos);
    const std::string pdfText = ReadAll(pdf);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(pdfText.rfind("%PDF-", 0), 0u);
    EXPECT_NE(pdfText.find("%%EOF"), std::string::npos);
    // A path that cannot be opened is reported when the surface is created, not at the first
    // drawing call or at Finish.
    EXPECT_THROW(CairoGraphics::Svg((dir.Path() / "no/such/dir/a.svg").string(), 10, 10), FileError);
}

TEST(MemoryBitmap, HoldsPixelsAndIgnoresWritesOutside) {
    MemoryBitmap bmp(3, 2, Colors::White);
    bmp.SetPixel(2, 1, Colors::Red);
    // Valid columns are 0 to 2, so x = 3 is the first one outside.
    bmp.SetPixel(3, 1, Colors::Black);
    EXPECT_EQ(bmp.GetPixel(2, 1), Colors::Red);
    EXPECT_EQ(bmp.GetPixel(0, 0), Colors::White);
    EXPECT_EQ(bmp.GetPixel(3, 1), Colors::Transparent);
}

}  // namespace
}  // namespace korvane

namespace korvane {
TEST(CairoBitmap, LoadsSealPicturesAsTheInstalledPictureLoader) {
    test::TempDir dir;
    std::filesystem::create_directory(dir.Path() / "SealImages");
    CairoBitmap png(3, 2, Colors::White);
    png.SetPixel(2, 1, Colors::Red);
    png.SavePng((dir.Path() / "SealImages" / "plan 11.png").string());

    // The seal picture is found through the current folder, under SealImages. This object is
    // declared after dir and so is destroyed before it.
    test::ScopedCurrentDir cwd(dir.Path());
    auto previous = Picture::SetLoader(CairoBitmap::LoadPicture);
    sSealArrangement seal;
    seal.SealImage = "plan 11.png";
    std::optional<Picture> picture = seal.GetSealImage();
    seal.SealImage = "missing.png";
    EXPECT_THROW(seal.GetSealImage(), FileError);
    // The loader is restored before the ASSERT below, which leaves the test at once when it fails
    // and would otherwise pass this loader on to later tests.
    Picture::SetLoader(previous);

    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->Width(), 3);
    EXPECT_EQ(picture->Height(), 2);
    EXPECT_EQ(picture->GetPixel(2, 1), Colors::Red);
    EXPECT_EQ(picture->GetPixel(0, 0), Colors::White);
}
}  // namespace korvane
