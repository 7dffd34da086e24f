/*
 * Writes document pages to PDF, PNG or SVG, picking the output by the file's extension. For a page
 * on paper, one placement fits the drawing between the margins, and the Cairo and SVG outputs both
 * use it, so the formats agree on layout. Surfaces are finished explicitly, because their
 * destructors finish silently and a failed write would go unreported.
 */
#include "korvane/render/DocumentFile.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "korvane/Error.hpp"
#include "korvane/render/CairoGraphics.hpp"
#include "korvane/render/SvgGraphics.hpp"

namespace korvane {

namespace {

// Compares in lower case, so "Sheet.PNG" passes; a path with no extension is refused like an
// unknown one.
std::string Extension(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext != ".png" && ext != ".svg" && ext != ".pdf")
        throw FileError(path, "a document is written as .pdf, .png or .svg, not '" + ext + "'");
    return ext;
}

// Where a drawing of its own size goes on the page's paper: (x, y, scale).
struct Placement {
    double x = 0, y = 0, scale = 1;
};

// The tighter direction sets the scale, which may also enlarge. On 800 x 1100 paper with margin
// 50, a 1000 x 1000 drawing gets min(700 / 1000, 1000 / 1000) = 0.7 and lands at x = (800 - 700) /
// 2 = 50, y = 50.
Placement Place(const sDocumentPage& page) {
    if (!page.Paper.IsSet() || page.Width <= 0 || page.Height <= 0) return {};
    const double m = page.PaperMargin;
    const double scale = std::min((page.Paper.Width - 2 * m) / page.Width, (page.Paper.Height - 2 * m) / page.Height);
    return {(page.Paper.Width - page.Width * scale) / 2, m, scale};
}

double PageWidth(const sDocumentPage& page) {
    return page.Paper.IsSet() ? page.Paper.Width : page.Width;
}

double PageHeight(const sDocumentPage& page) {
    return page.Paper.IsSet() ? page.Paper.Height : page.Height;
}

void DrawPlaced(CairoGraphics& g, const sDocumentPage& page) {
    if (page.Paper.IsSet()) {
        const Placement p = Place(page);
        g.Place(p.x, p.y, p.scale);
    }
    page.Draw(g);
}

}  // namespace

// Paper sizes in points (1/72 in) are exact; a pixel is 0.75 pt.
sPaper sPaper::A4() {
    return {210 / 25.4 * 96, 297 / 25.4 * 96};
}

sPaper sPaper::Letter() {
    return {8.5 * 96, 11.0 * 96};
}

sPaper sPaper::Named(const std::string& name) {
    std::string n = name;
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (n.empty() || n == "a4") return A4();
    if (n == "letter") return Letter();
    throw Error("paper '" + name + "': expected A4 or Letter");
}

std::vector<std::string> DocumentFile::PagePaths(const std::string& path, std::size_t count) {
    // The extension is checked first, so a bad one throws even for a single page.
    if (Extension(path) == ".pdf" || count == 1) return {path};
    const std::filesystem::path p(path);
    std::vector<std::string> out;
    for (std::size_t i = 1; i <= count; ++i)
        out.push_back(
            (p.parent_path() / (p.stem().string() + "-" + std::to_string(i) + p.extension().string())).string());
    return out;
}

void DocumentFile::WritePdf(const std::string& path, const std::vector<sDocumentPage>& pages) {
    if (pages.empty()) throw FileError(path, "a document needs at least one page");
    CairoGraphics g = CairoGraphics::Pdf(path, PageWidth(pages.front()), PageHeight(pages.front()));
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // The PDF opens with its first page already sized, so only later pages start a new one.
        if (i > 0) g.NewPage(PageWidth(pages[i]), PageHeight(pages[i]));
        DrawPlaced(g, pages[i]);
    }
    g.Finish();
}

void DocumentFile::WritePage(const std::string& path, const sDocumentPage& page) {
    const std::string ext = Extension(path);
    if (ext == ".png") {
        // Rounded up so a fractional edge is kept: A4, about 793.7 x 1122.5 px, becomes 794 x
        // 1123.
        CairoBitmap bitmap(static_cast<std::int32_t>(std::ceil(PageWidth(page))),
                           static_cast<std::int32_t>(std::ceil(PageHeight(page))));
        {
            CairoGraphics g(bitmap);
            // Must come before the placement, which would shift and scale this fill and leave the
            // margins uncovered.
            if (page.Paper.IsSet()) g.FillRectangle(SolidBrush{Colors::White}, 0, 0, bitmap.Width(), bitmap.Height());
            DrawPlaced(g, page);
            g.Finish();
        }
        bitmap.SavePng(path);
        return;
    }
    if (ext == ".svg") {
        // The drawing keeps its own coordinates here; paper only changes the view the file shows.
        SvgGraphics g(path, page.Width, page.Height);
        if (page.Paper.IsSet()) {
            const Placement p = Place(page);
            g.Place(page.Paper.Width, page.Paper.Height, p.x, p.y, p.scale);
        }
        page.Draw(g);
        g.Finish();
        return;
    }
    CairoGraphics g = CairoGraphics::Pdf(path, PageWidth(page), PageHeight(page));
    DrawPlaced(g, page);
    g.Finish();
}

}  // namespace korvane
