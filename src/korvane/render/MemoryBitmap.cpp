/*
 * Keeps the pixels row by row in one vector, with (x, y) at y * width + x. Reads and writes share
 * that index and the same bounds check.
 */
#include "korvane/render/MemoryBitmap.hpp"

#include <algorithm>

namespace korvane {

// Negative sizes become 0 before the product is taken, which relies on width_ and height_ being
// declared before pixels_.
MemoryBitmap::MemoryBitmap(std::int32_t width, std::int32_t height, Color background)
    : width_(std::max<std::int32_t>(width, 0)),
      height_(std::max<std::int32_t>(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), background) {}

Color MemoryBitmap::GetPixel(std::int32_t x, std::int32_t y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Colors::Transparent;
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

void MemoryBitmap::SetPixel(std::int32_t x, std::int32_t y, Color color) {
    // Writes outside the bitmap are dropped.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = color;
}

}  // namespace korvane
