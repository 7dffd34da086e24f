/*
 * Turns pages, each a size and a drawing callback, into files. The extension picks the surface:
 * cairo over a bitmap for PNG, the SVG writer, or a cairo PDF. In each case the page is drawn
 * first and Finish then completes the output.
 */
#include "korvane/render/DocumentFile.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "korvane/Error.hpp"
#include "korvane/render/CairoGraphics.hpp"
#include "korvane/render/SvgGraphics.hpp"

namespace korvane {

namespace {

std::string Extension(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    // Lower case makes ".PDF" and ".pdf" the same choice.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext != ".png" && ext != ".svg" && ext != ".pdf")
        throw FileError(path, "a document is written as .pdf, .png or .svg, not '" + ext + "'");
    return ext;
}

}  // namespace

std::vector<std::string> DocumentFile::PagePaths(const std::string& path, std::size_t count) {
    // Extension runs first, so an unsupported extension throws even for a single page.
    if (Extension(path) == ".pdf" || count == 1) return {path};
    const std::filesystem::path p(path);
    std::vector<std::string> out;
    // Numbers start at 1 and the extension keeps its case: "out/a.SVG" with 2 pages gives
    // "out/a-1.SVG" and "out/a-2.SVG".
    for (std::size_t i = 1; i <= count; ++i)
        out.push_back(
            (p.parent_path() / (p.stem().string() + "-" + std::to_string(i) + p.extension().string())).string());
    return out;
}

void DocumentFile::WritePdf(const std::string& path, const std::vector<sDocumentPage>& pages) {
    if (pages.empty()) throw FileError(path, "a document needs at least one page");
    CairoGraphics g = CairoGraphics::Pdf(path, pages.front().Width, pages.front().Height);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // Pdf already opened the first page at its own size, so only later pages need NewPage.
        if (i > 0) g.NewPage(pages[i].Width, pages[i].Height);
        pages[i].Draw(g);
    }
    g.Finish();
}

void DocumentFile::WritePage(const std::string& path, const sDocumentPage& page) {
    const std::string ext = Extension(path);
    if (ext == ".png") {
        CairoBitmap bitmap(page.Width, page.Height);
        {
            // The inner scope ends the surface before its bitmap is saved; Finish has flushed the
            // drawing into the bitmap by then.
            CairoGraphics g(bitmap);
            page.Draw(g);
            g.Finish();
        }
        bitmap.SavePng(path);
        return;
    }
    if (ext == ".svg") {
        SvgGraphics g(path, page.Width, page.Height);
        page.Draw(g);
        g.Finish();
        return;
    }
    CairoGraphics g = CairoGraphics::Pdf(path, page.Width, page.Height);
    page.Draw(g);
    g.Finish();
}

}  // namespace korvane
