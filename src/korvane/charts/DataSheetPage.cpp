#include "korvane/charts/DataSheetPage.hpp"

#include <algorithm>
#include <cmath>

#include "korvane/charts/detail/SheetLayout.hpp"

namespace korvane {

// The library's internals, used here by their plain names.
using namespace detail;

namespace {

const Color kRule = Color::FromRgb(170, 176, 186);
const Color kLabelShade = Color::FromRgb(246, 247, 250);
const Color kGrey = Color::FromRgb(80, 80, 80);

// One line that Fitter has already fitted: font is the size it was measured at, perhaps the shrunk
// one, and box is one line high.
struct Text {
    std::string line;
    Font font;
    Color color;
    RectangleF box;
};

struct Fill {
    RectangleF rect;
    Color color;
};

// A laid-out part of the page in its own coordinates, moved into place once its neighbours are known.
struct Block {
    // Set by the code that finishes a stacked part; neither Append nor Fitter::Cell updates it, so
    // it stays 0 in the small blocks a row is assembled from.
    float height = 0;
    std::vector<Fill> fills;
    std::vector<RectangleF> cells;
    std::vector<Text> texts;

    // Moves every piece of geometry the block holds; a new list of positioned items has to be
    // added both here and in Append.
    void Shift(float dx, float dy) {
        for (auto& f : fills) f.rect.X += dx, f.rect.Y += dy;
        for (auto& c : cells) c.X += dx, c.Y += dy;
        for (auto& t : texts) t.box.X += dx, t.box.Y += dy;
    }
    void Append(Block other, float dx, float dy) {
        other.Shift(dx, dy);
        fills.insert(fills.end(), other.fills.begin(), other.fills.end());
        cells.insert(cells.end(), other.cells.begin(), other.cells.end());
        texts.insert(texts.end(), other.texts.begin(), other.texts.end());
    }
};

// UTF-8 code points of a word, for breaking one wider than its cell.
std::vector<std::string> CodePoints(const std::string& word) {
    std::vector<std::string> out;
    for (unsigned char c : word) {
        // Bytes of the form 10xxxxxx continue a character: of the two bytes C3 A9, C3 opens an
        // entry and A9 joins it. A continuation byte at the very start opens an entry too, since
        // there is no last entry to extend.
        if ((c & 0xC0) != 0x80 || out.empty())
            out.emplace_back(1, static_cast<char>(c));
        else
            out.back() += static_cast<char>(c);
    }
    return out;
}

class Fitter {
public:
    Fitter(Graphics& g, double s) : g_(g), s_(s) {}

    double s() const { return s_; }

    // The text in lines no wider than `width`: as it is, a little smaller, or wrapped at the smaller size.
    std::pair<Font, std::vector<std::string>> Fit(const std::string& text, Font font, float width) {
        if (Width(text, font) <= width) return {font, {text}};
        // font is a copy, so the reduced size (11 becomes 9.35) serves the second try, the
        // wrapping and the returned font alike. Callers must take the line height from that font,
        // not from the one they passed.
        font.Size = static_cast<float>(font.Size * 0.85);
        if (Width(text, font) <= width) return {font, {text}};
        std::vector<std::string> lines;
        std::string line;
        std::size_t pos = 0;
        // pos may equal text.size() after a trailing blank; substr then gives an empty word and
        // the loop ends at the break.
        while (pos <= text.size()) {
            const auto blank = text.find(' ', pos);
            std::string word = text.substr(pos, blank == std::string::npos ? blank : blank - pos);
            const std::string candidate = line.empty() ? word : line + " " + word;
            if (Width(candidate, font) <= width) {
                line = candidate;
            } else {
                // The word does not fit behind the current line, so that line is finished. The
                // loop below then rebuilds the word on a fresh line, which leaves it whole if it
                // fits there; its last piece stays in line so the next word can follow it.
                if (!line.empty()) lines.push_back(line);
                line.clear();
                // A word wider than the cell is broken between characters.
                for (const auto& ch : CodePoints(word)) {
                    // The test for an empty line lets a character wider than the cell stand alone,
                    // so no empty lines are produced.
                    if (!line.empty() && Width(line + ch, font) > width) {
                        lines.push_back(line);
                        line.clear();
                    }
                    line += ch;
                }
            }
            if (blank == std::string::npos) break;
            pos = blank + 1;
        }
        if (!line.empty() || lines.empty()) lines.push_back(line);
        return {font, lines};
    }

    float LineHeight(const Font& font) const { return std::ceil(font.SizeInPixels() * 1.3f); }
    float Pad() const { return static_cast<float>(std::round(4 * s_)); }

    // A ruled cell of the given width at (x, 0) holding the text; its height is what the lines need.
    float Cell(Block& b, float x, float width, float minHeight, const std::string& text, const Font& font, Color color,
               std::optional<Color> shade) {
        const float pad = Pad();
        auto [f, lines] = Fit(text, font, width - 2 * pad);
        const float lh = LineHeight(f);
        // With a padding of 4, a line height of 20 and two lines this gives 48, unless minHeight
        // is larger.
        const float height = std::max(minHeight, 2 * pad + lh * static_cast<float>(lines.size()));
        if (shade) b.fills.push_back({RectangleF{x, 0, width, height}, *shade});
        b.cells.push_back(RectangleF{x, 0, width, height});
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (!lines[i].empty())
                b.texts.push_back(
                    {lines[i], f, color, RectangleF{x + pad, pad + lh * static_cast<float>(i), width - 2 * pad, lh}});
        return height;
    }

private:
    float Width(const std::string& text, const Font& font) { return static_cast<float>(g_.MeasureText(text, font)); }

    Graphics& g_;
    double s_;
};

// Cells of one row side by side; every cell of the row takes the height of the tallest, at least minHeight.
struct Row {
    struct Spec {
        std::string text;
        Font font;
        Color color;
        std::optional<Color> shade;
        float width;
    };
    static Block Make(Fitter& fit, const std::vector<Spec>& specs, float minHeight = 0) {
        Block b;
        float x = 0, height = 0;
        std::vector<Block> parts;
        for (const auto& s : specs) {
            Block part;
            // Each cell is measured first, because the height of the row is known only after the
            // last one.
            height = std::max(height, fit.Cell(part, x, s.width, minHeight, s.text, s.font, s.color, s.shade));
            parts.push_back(std::move(part));
            x += s.width;
        }
        for (auto& part : parts) {
            for (auto& c : part.cells) c.Height = height;
            for (auto& f : part.fills) f.rect.Height = height;
            b.Append(std::move(part), 0, 0);
        }
        b.height = height;
        return b;
    }
};

// A section as its heading and rows, each a block of its own so that a page may break between rows.
std::vector<Block> SectionRows(Fitter& fit, const sDataSheetSection& section, float width) {
    const double s = fit.s();
    std::vector<Block> b;
    const auto add = [&b](Block row) { b.push_back(std::move(row)); };
    add(Row::Make(fit, {{section.Heading, Arial(13 * s, FontStyle::Bold), kSheetNavy, kSheetBand, width}}));

    const Font body = Arial(11 * s);
    if (!section.Columns.empty()) {
        // The first column names the line and gets the room a name needs.
        const std::size_t n = section.Columns.size();
        const float unit = width / (static_cast<float>(n) + 1.2f);
        std::vector<float> widths(n, unit);
        widths[0] = width - unit * static_cast<float>(n - 1);
        if (section.ColumnWeights.size() == n) {
            float sum = 0;
            for (const float w : section.ColumnWeights) sum += w;
            for (std::size_t i = 0; i < n; ++i) widths[i] = width * section.ColumnWeights[i] / sum;
        }
        std::vector<Row::Spec> titles;
        for (std::size_t i = 0; i < n; ++i)
            titles.push_back(
                {section.Columns[i], Arial(10.5 * s, FontStyle::Bold), kSheetNavy, kLabelShade, widths[i]});
        add(Row::Make(fit, titles));
        for (const auto& r : section.Rows) {
            std::vector<Row::Spec> cells;
            for (std::size_t i = 0; i < n; ++i)
                cells.push_back({i < r.size() ? r[i] : "", body, Colors::Black, std::nullopt, widths[i]});
            add(Row::Make(fit, cells, static_cast<float>(section.RowHeight * s)));
        }
        return b;
    }
    const float labelW = std::round(width * 0.44f);
    for (const auto& r : section.Rows) {
        if (r.size() == 1) {
            add(Row::Make(fit, {{r[0], body, kGrey, std::nullopt, width}}));
            continue;
        }
        add(Row::Make(fit, {{r[0], body, kGrey, kLabelShade, labelW},
                            {r.size() > 1 ? r[1] : "", Arial(11 * s, FontStyle::Bold), Colors::Black, std::nullopt,
                             width - labelW}}));
    }
    return b;
}

// Where blocks go down a page, or down pages of a given height: a block that would cross the foot of a
// page starts the next one below its header band.
struct Pager {
    float pageH = 0;   // 0: one page as tall as its content
    float margin = 0;  // clear at the foot (and head) of each page
    float top = 0;     // where the content of a continued page starts, from the page's top

    float Fit(float y, float h) const {
        if (pageH <= 0) return y;
        const float page = std::floor(y / pageH);
        if (y + h <= page * pageH + pageH - margin) return y;
        return (page + 1) * pageH + top;
    }
    // Places the rows of a section at y; the heading stays with the first row (a table's with its column
    // titles and first row), and a table that runs on to another page repeats its column titles there.
    // Returns the y below the section.
    float Place(Block& b, std::vector<Block> rows, float x, float y, bool table) const {
        const std::size_t keep = std::min(rows.size(), std::size_t{table ? 3u : 2u});
        const std::optional<Block> titles = table && rows.size() > 1 ? std::optional(rows[1]) : std::nullopt;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            float h = rows[i].height;
            if (i == 0)
                for (std::size_t k = 1; k < keep; ++k) h += rows[k].height;
            const float at = Fit(y, h);
            if (at != y && titles && i >= keep) {
                y = Fit(at, titles->height + h);
                b.Append(*titles, x, y);
                y += titles->height;
            } else {
                y = at;
            }
            const float rh = rows[i].height;
            b.Append(std::move(rows[i]), x, y);
            y += rh;
        }
        return y;
    }
};

struct Page {
    Block block;
    std::optional<RectangleF> logo;
    float pageH = 0;         // height of one page when the sheet runs over pages, px; 0 for one page
    std::int32_t count = 1;  // pages
};

Page Lay(Graphics& g, const sDataSheet& sheet, std::int32_t width, std::int32_t pageHeight = 0) {
    const double s = width / 900.0;
    Fitter fit(g, s);
    // Printed pages keep about half an inch clear for the printer; a screen page needs less.
    const float margin = static_cast<float>(std::round((pageHeight > 0 ? 48 : 30) * s));
    const float inner = static_cast<float>(width) - 2 * margin;
    Page page;
    Block& b = page.block;
    float y = margin;
    Block bandCopy;

    // Header band: the title left, the subtitle right, each in its half.
    {
        const float half = inner / 2;
        Block band = Row::Make(fit,
                               {{sheet.Title, Arial(20 * s, FontStyle::Bold), Colors::White, kSheetNavy, half},
                                {sheet.Subtitle, Arial(14 * s, FontStyle::Bold), Colors::White, kSheetNavy, half}},
                               static_cast<float>(std::round(40 * s)));
        bandCopy = band;
        const float height = band.height;
        b.Append(std::move(band), margin, y);
        y += height;
    }
    const float space = static_cast<float>(std::round(10 * s));
    const Pager pager{static_cast<float>(pageHeight), margin, margin + bandCopy.height + space};

    // Title block: boxes of a small label over the value, three to a row, the logo to their right.
    {
        const float logoW = sheet.Logo ? static_cast<float>(std::round(180 * s)) : 0;
        const float boxW = (inner - logoW) / 3;
        Block grid;
        float gy = 0;
        for (std::size_t i = 0; i < sheet.TitleBlock.size(); i += 3) {
            float rowH = 0;
            std::vector<Block> boxes;
            for (std::size_t k = i; k < std::min(i + 3, sheet.TitleBlock.size()); ++k) {
                Block label, value;
                const float x = boxW * static_cast<float>(k - i);
                const float lh = fit.Cell(label, x, boxW, 0, sheet.TitleBlock[k].first, Arial(9.5 * s), kGrey, {});
                const float vh = fit.Cell(value, x, boxW, 0, sheet.TitleBlock[k].second, Arial(13 * s, FontStyle::Bold),
                                          Colors::Black, {});
                // Label and value share one ruled box.
                label.cells.clear();
                Block box;
                box.Append(std::move(label), 0, 0);
                box.Append(std::move(value), 0, lh - fit.Pad());
                box.cells.back() = RectangleF{x, 0, boxW, lh + vh - fit.Pad()};
                rowH = std::max(rowH, box.cells.back().Height);
                boxes.push_back(std::move(box));
            }
            for (auto& box : boxes) {
                box.cells.back().Height = rowH;
                grid.Append(std::move(box), 0, gy);
            }
            gy += rowH;
        }
        grid.height = gy;
        if (sheet.Logo) {
            const float h = std::max(gy, static_cast<float>(std::round(80 * s)));
            const float lx = inner - logoW;
            grid.cells.push_back(RectangleF{lx, 0, logoW, h});
            // The logo keeps its proportions inside the cell.
            const float pad = fit.Pad();
            const float iw = static_cast<float>(std::max(1, sheet.Logo->Width()));
            const float ih = static_cast<float>(std::max(1, sheet.Logo->Height()));
            const float scale = std::min((logoW - 2 * pad) / iw, (h - 2 * pad) / ih);
            page.logo =
                RectangleF{margin + lx + (logoW - iw * scale) / 2, y + (h - ih * scale) / 2, iw * scale, ih * scale};
            grid.height = h;
        }
        b.Append(std::move(grid), margin, y);
        y += grid.height + static_cast<float>(std::round(14 * s));
    }

    // Narrow sections fill two columns, each going to the shorter one; wide tables follow across the page.
    const float gap = static_cast<float>(std::round(16 * s));
    const float colW = (inner - gap) / 2;
    float column[2] = {y, y};
    for (const auto& section : sheet.Sections) {
        if (section.bWide) continue;
        const int c = column[1] < column[0] ? 1 : 0;
        column[c] = pager.Place(b, SectionRows(fit, section, colW), margin + static_cast<float>(c) * (colW + gap),
                                column[c], !section.Columns.empty()) +
                    space;
    }
    y = std::max(column[0], column[1]);
    for (const auto& section : sheet.Sections) {
        if (!section.bWide) continue;
        y = pager.Place(b, SectionRows(fit, section, inner), margin, y, !section.Columns.empty()) + space;
    }

    if (!sheet.Footer.empty()) {
        Block foot;
        const float h = fit.Cell(foot, 0, inner, 0, sheet.Footer, Arial(9 * s), kGrey, {});
        y = pager.Fit(y, h);
        b.Append(std::move(foot), margin, y);
        y += h;
    }
    if (pageHeight > 0) {
        // Every page after the first repeats the header band, so a loose page still names its pump.
        page.pageH = static_cast<float>(pageHeight);
        page.count = std::max(1, static_cast<std::int32_t>(std::ceil((y - 1) / page.pageH)));
        for (std::int32_t p = 1; p < page.count; ++p) b.Append(bandCopy, margin, page.pageH * p + margin);
        b.height = page.pageH * static_cast<float>(page.count);
        return page;
    }
    b.height = std::max(static_cast<float>(DataSheetPage::MinimumHeight(width)), y + margin);
    return page;
}

sDataSheetLayout Result(const Page& page) {
    return {page.block.height, page.block.cells};
}

}  // namespace

std::int32_t DataSheetPage::MinimumHeight(std::int32_t Width) {
    // Multiplying by 297.0 first keeps this in floating point; 900 gives 1272.86 and so 1273.
    return static_cast<std::int32_t>(std::ceil(Width * 297.0 / 210.0));
}

sDataSheetLayout DataSheetPage::Layout(Graphics& g, const sDataSheet& sheet, std::int32_t Width) {
    return Result(Lay(g, sheet, Width));
}

namespace {

// Draws what of the laid-out sheet lies on page `index` (all of it when the sheet is one page), moved up
// to the page's top.
void Paint(Graphics& g, const Page& page, const sDataSheet& sheet, std::int32_t Width, std::int32_t index) {
    const double s = Width / 900.0;
    const float top = page.pageH * static_cast<float>(index);
    const float height = page.pageH > 0 ? page.pageH : page.block.height;
    const auto on = [&](float y) { return page.pageH <= 0 || (y >= top && y < top + page.pageH); };
    g.FillRectangle(SolidBrush{Colors::White}, 0, 0, static_cast<float>(Width), height);
    for (const auto& f : page.block.fills)
        if (on(f.rect.Y)) g.FillRectangle(SolidBrush{f.color}, f.rect.X, f.rect.Y - top, f.rect.Width, f.rect.Height);
    const Pen rule{kRule, static_cast<float>(std::max(1.0, 0.8 * s))};
    for (const auto& c : page.block.cells) {
        if (!on(c.Y)) continue;
        const float y = c.Y - top;
        const PointF a{c.X, y}, b{c.X + c.Width, y}, d{c.X + c.Width, y + c.Height}, e{c.X, y + c.Height};
        g.DrawLine(rule, a, b);
        g.DrawLine(rule, b, d);
        g.DrawLine(rule, d, e);
        g.DrawLine(rule, e, a);
    }
    for (const auto& t : page.block.texts)
        if (on(t.box.Y))
            g.DrawString(t.line, t.font, SolidBrush{t.color},
                         RectangleF{t.box.X, t.box.Y - top, t.box.Width, t.box.Height});
    if (page.logo && index == 0) g.DrawImage(*sheet.Logo, *page.logo);
}

}  // namespace

sDataSheetLayout DataSheetPage::Draw(Graphics& g, const sDataSheet& sheet, std::int32_t Width) {
    const Page page = Lay(g, sheet, Width);
    Paint(g, page, sheet, Width, 0);
    return Result(page);
}

std::int32_t DataSheetPage::PageCount(Graphics& g, const sDataSheet& sheet, std::int32_t Width,
                                      std::int32_t PageHeight) {
    return Lay(g, sheet, Width, PageHeight).count;
}

void DataSheetPage::DrawPage(Graphics& g, const sDataSheet& sheet, std::int32_t Width, std::int32_t PageHeight,
                             std::int32_t Index) {
    const Page page = Lay(g, sheet, Width, PageHeight);
    Paint(g, page, sheet, Width, Index);
}

}  // namespace korvane
