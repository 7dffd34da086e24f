#pragma once

#include <cstdint>
#include <string>

#include "korvane/Export.hpp"
#include "korvane/charts/Bitmap.hpp"
#include "korvane/charts/Picture.hpp"

struct _cairo_surface;

namespace korvane {

// A 32-bit image surface with alpha: the bitmap a CairoGraphics draws on, with
// pixel access and PNG input and output.
class KORVANE_EXPORT CairoBitmap : public Bitmap {
public:
    // width, height in pixels, filled with background
    CairoBitmap(std::int32_t width, std::int32_t height, Color background = Colors::White);
    // reads a PNG file; a missing or unreadable file throws FileError
    static CairoBitmap FromPng(const std::string& path);
    // reads a PNG file into a Picture; the loader to install with Picture::SetLoader
    static Picture LoadPicture(const std::string& path);
    ~CairoBitmap() override;
    CairoBitmap(CairoBitmap&& other) noexcept;
    CairoBitmap& operator=(CairoBitmap&& other) noexcept;
    CairoBitmap(const CairoBitmap&) = delete;
    CairoBitmap& operator=(const CairoBitmap&) = delete;

    std::int32_t Width() const override;
    std::int32_t Height() const override;
    Color GetPixel(std::int32_t x, std::int32_t y) const override;
    void SetPixel(std::int32_t x, std::int32_t y, Color color) override;

    // writes the picture as PNG; a failure throws FileError
    void SavePng(const std::string& path) const;
    // the picture as the bytes of a PNG file
    std::string PngBytes() const;

    // the underlying cairo image surface, for CairoGraphics
    _cairo_surface* Surface() const { return surface_; }

private:
    explicit CairoBitmap(_cairo_surface* surface) : surface_(surface) {}
    _cairo_surface* surface_ = nullptr;
};

}  // namespace korvane
