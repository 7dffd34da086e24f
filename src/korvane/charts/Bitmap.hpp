#pragma once

#include <cstdint>

#include "korvane/Export.hpp"
#include "korvane/host/Color.hpp"

namespace korvane {

// Pixel access to the picture a surface draws on. A read returns what the
// surface has drawn so far. Coordinates outside the bitmap read as
// transparent and writes there are ignored.
class KORVANE_EXPORT Bitmap {
public:
    virtual ~Bitmap() = default;

    // width in pixels
    virtual std::int32_t Width() const = 0;
    // height in pixels
    virtual std::int32_t Height() const = 0;
    // colour of pixel (x, y), not premultiplied
    virtual Color GetPixel(std::int32_t x, std::int32_t y) const = 0;
    // sets pixel (x, y) to the colour, replacing what was there
    virtual void SetPixel(std::int32_t x, std::int32_t y, Color color) = 0;

protected:
    Bitmap() = default;
    Bitmap(const Bitmap&) = default;
    Bitmap& operator=(const Bitmap&) = default;
};

}  // namespace korvane
