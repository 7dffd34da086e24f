#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/charts/Bitmap.hpp"
#include "korvane/host/Color.hpp"

namespace korvane {

// A picture file's pixels, held in memory for the host to show. Pictures are
// read through a loader that the drawing layer installs (the library itself
// decodes no image format).
class KORVANE_EXPORT Picture : public Bitmap {
public:
    // Reads a picture file into a Picture; fails with FileError.
    using Loader = std::function<Picture(const std::string& path)>;

    // width x height px of row-major pixels; a pixel count that does not match is an Error
    Picture(std::int32_t width, std::int32_t height, std::vector<Color> pixels);
    Picture(const Picture&) = default;
    Picture(Picture&&) noexcept = default;
    Picture& operator=(const Picture&) = default;
    Picture& operator=(Picture&&) noexcept = default;

    std::int32_t Width() const override { return width_; }
    std::int32_t Height() const override { return height_; }
    // colour of pixel (x, y); outside the picture transparent
    Color GetPixel(std::int32_t x, std::int32_t y) const override;
    // sets pixel (x, y); ignored outside the picture
    void SetPixel(std::int32_t x, std::int32_t y, Color color) override;

    // Reads the picture file at path with the installed loader; FileError when it is missing or unreadable,
    // or when no loader is installed.
    static Picture Load(const std::string& path);
    // Installs a loader and returns the previous one; an empty loader removes it.
    static Loader SetLoader(Loader loader);

private:
    std::int32_t width_;
    std::int32_t height_;
    std::vector<Color> pixels_;

    static Loader loader;
};

}  // namespace korvane
