/*
 * Draws the shaded band above a panel, with a caption at its left and a note set flush right. A
 * note that fits the right half keeps its normal type; a longer one gets the space the caption
 * leaves, then smaller type, then a shortened text ending in an ellipsis. The caption keeps its
 * size throughout. The returned bottom edge tells the caller where the next item may start.
 */
#include "korvane/charts/detail/SheetLayout.hpp"

#include <algorithm>

namespace korvane::detail {

namespace {

// Drops the last character, all bytes of it.
void DropLastCharacter(std::string& text) {
    unsigned char c = 0;
    // UTF-8 continuation bytes are 10xxxxxx, so popping goes on until a lead or ASCII byte has
    // gone: for C3 A9 both bytes go. The text must not be empty on entry.
    do {
        c = static_cast<unsigned char>(text.back());
        text.pop_back();
    } while (!text.empty() && (c & 0xC0) == 0x80);
}

}  // namespace

float DrawBand(Graphics& g, const SheetLayout& lay, std::int32_t width, float top, const std::string& caption,
               const std::string& note) {
    const float x = lay.margin;
    const float w = static_cast<float>(width) - 2 * lay.margin;
    g.FillRectangle(SolidBrush{kSheetBand}, x, top, w, lay.bandH);
    g.FillRectangle(SolidBrush{kSheetNavy}, x, top, static_cast<float>(4 * lay.s), lay.bandH);
    const double px = 13 * lay.s;
    const float ty = static_cast<float>(top + (lay.bandH - px * 1.15) / 2);
    const Font captionFont = Arial(px, FontStyle::Bold);
    g.DrawString(caption, captionFont, SolidBrush{kSheetNavy},
                 RectangleF{x + static_cast<float>(12 * lay.s), ty, w / 2, lay.bandH});
    if (note.empty()) return top + lay.bandH;
    Font font = Arial(12 * lay.s, FontStyle::Regular);
    RectangleF box{x + w / 2, ty, w / 2 - static_cast<float>(10 * lay.s), lay.bandH};
    std::string text = note;
    if (g.MeasureText(text, font) > box.Width) {
        // A long note takes the band beside the caption, in a smaller type or shortened if need be, so
        // that it stays on one line.
        const float right = box.X + box.Width;
        // 24 * s is the caption's 12 * s indent plus an equal gap after it.
        const float left = x + static_cast<float>(24 * lay.s) + static_cast<float>(g.MeasureText(caption, captionFont));
        box.X = left;
        box.Width = right - left;
        const double smallest = 9 * lay.s;
        while (font.Size > smallest && g.MeasureText(text, font) > box.Width)
            font.Size = static_cast<float>(std::max(smallest, font.Size - 0.5 * lay.s));
        for (std::string kept = note; !kept.empty() && g.MeasureText(text, font) > box.Width;) {
            // Cuts kept, not text, so the ellipsis is never cut or doubled; if nothing is left,
            // the ellipsis stands alone.
            DropLastCharacter(kept);
            while (!kept.empty() && kept.back() == ' ') kept.pop_back();
            text = kept + "…";
        }
        // smaller type stays centred on the caption's line
        box.Y = static_cast<float>(ty + (12 * lay.s - font.Size) * 1.15 / 2);
    }
    g.DrawString(text, font, SolidBrush{kSheetLabelGrey}, box, StringFormat{StringAlignment::Far});
    return top + lay.bandH;
}

}  // namespace korvane::detail
