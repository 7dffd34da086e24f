#pragma once

#include <cstdint>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/charts/Bitmap.hpp"

namespace korvane {

// A bitmap held in memory, for charts that read and write pixels without a
// real surface (tests, headless use).
class KORVANE_EXPORT MemoryBitmap : public Bitmap {
public:
    // width, height in pixels, every pixel set to background
    MemoryBitmap(std::int32_t width, std::int32_t height, Color background = Colors::White);

    std::int32_t Width() const override { return width_; }
    std::int32_t Height() const override { return height_; }
    Color GetPixel(std::int32_t x, std::int32_t y) const override;
    void SetPixel(std::int32_t x, std::int32_t y, Color color) override;

private:
    std::int32_t width_;
    std::int32_t height_;
    std::vector<Color> pixels_;
};

}  // namespace korvane
