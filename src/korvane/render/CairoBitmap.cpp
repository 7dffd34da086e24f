/*
 * Wraps one cairo ARGB32 image surface that a bitmap object owns alone, and moves pixels between
 * it, PNG data and plain colours. Cairo stores colour multiplied by alpha, so reading divides the
 * alpha out again and writing multiplies it in. Direct pixel access flushes pending cairo drawing
 * first and reports changes afterwards, which lets it mix with drawing on the same surface. A
 * moved-from bitmap holds no surface and measures 0 by 0.
 */
#include "korvane/render/CairoBitmap.hpp"

#include <cairo.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "korvane/Error.hpp"
#include "korvane/render/detail/Pixels.hpp"

namespace korvane {

// The library's internals, used here by their plain names.
using namespace detail;

namespace {

// Divides alpha back out of a channel, rounding to nearest: c = 64 at a = 128 gives (16320 + 64) /
// 128 = 128. Alpha 0 carries no colour and would divide by zero, so it yields 0; the cap at 255
// keeps a channel larger than its alpha from wrapping in the cast.
std::uint8_t Unpremultiply(std::uint32_t c, std::uint32_t a) {
    return static_cast<std::uint8_t>(a == 0 ? 0 : std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
}

}  // namespace

CairoBitmap::CairoBitmap(std::int32_t width, std::int32_t height, Color background)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(width, 0), std::max(height, 0))) {
    cairo_t* cr = cairo_create(surface_);
    cairo_set_source_rgba(cr, background.R / 255.0, background.G / 255.0, background.B / 255.0, background.A / 255.0);
    // SOURCE stores the background's own alpha in the pixels, so a translucent background stays
    // translucent.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
}

CairoBitmap CairoBitmap::FromPng(const std::string& path) {
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    const cairo_status_t status = cairo_surface_status(png);
    if (status != CAIRO_STATUS_SUCCESS) {
        // Cairo reports failure through an error surface rather than null, and that object needs
        // releasing before the throw too.
        cairo_surface_destroy(png);
        throw FileError(path, cairo_status_to_string(status));
    }
    // Keep one pixel format so that pixel access needs only one code path.
    cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(png),
                                                       cairo_image_surface_get_height(png));
    cairo_t* cr = cairo_create(argb);
    cairo_set_source_surface(cr, png, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(png);
    // The private constructor takes over this one reference; the destructor gives it back.
    return CairoBitmap(argb);
}

Picture CairoBitmap::LoadPicture(const std::string& path) {
    const CairoBitmap bitmap = FromPng(path);
    std::vector<Color> pixels;
    pixels.reserve(static_cast<std::size_t>(bitmap.Width()) * static_cast<std::size_t>(bitmap.Height()));
    // Row by row from the top, left to right, giving Width * Height colours.
    for (std::int32_t y = 0; y < bitmap.Height(); ++y)
        for (std::int32_t x = 0; x < bitmap.Width(); ++x) pixels.push_back(bitmap.GetPixel(x, y));
    return Picture(bitmap.Width(), bitmap.Height(), std::move(pixels));
}

CairoBitmap::~CairoBitmap() {
    if (surface_) cairo_surface_destroy(surface_);
}

CairoBitmap::CairoBitmap(CairoBitmap&& other) noexcept
    : Bitmap(other), surface_(std::exchange(other.surface_, nullptr)) {}

CairoBitmap& CairoBitmap::operator=(CairoBitmap&& other) noexcept {
    if (this != &other) {
        if (surface_) cairo_surface_destroy(surface_);
        // Taking the pointer and leaving null behind keeps two objects from releasing the same
        // surface.
        surface_ = std::exchange(other.surface_, nullptr);
    }
    return *this;
}

std::int32_t CairoBitmap::Width() const {
    return surface_ ? cairo_image_surface_get_width(surface_) : 0;
}

std::int32_t CairoBitmap::Height() const {
    return surface_ ? cairo_image_surface_get_height(surface_) : 0;
}

Color CairoBitmap::GetPixel(std::int32_t x, std::int32_t y) const {
    // This test also covers a moved-from bitmap: its size is 0 by 0, so no null surface is read.
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return Colors::Transparent;
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    const std::uint32_t px = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
    // A pixel is one native 32-bit word with alpha in the top byte, then red, green and blue.
    const std::uint32_t a = px >> 24;
    return Color{static_cast<std::uint8_t>(a), Unpremultiply((px >> 16) & 0xFF, a), Unpremultiply((px >> 8) & 0xFF, a),
                 Unpremultiply(px & 0xFF, a)};
}

void CairoBitmap::SetPixel(std::int32_t x, std::int32_t y, Color color) {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return;
    cairo_surface_flush(surface_);
    unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    *reinterpret_cast<std::uint32_t*>(data + y * stride + x * 4) = PremultipliedArgb(color);
    // Cairo must be told of pixels changed behind its back, or it may go on using cached contents.
    cairo_surface_mark_dirty_rectangle(surface_, x, y, 1, 1);
}

void CairoBitmap::SavePng(const std::string& path) const {
    cairo_surface_flush(surface_);
    const cairo_status_t status = cairo_surface_write_to_png(surface_, path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) throw FileError(path, cairo_status_to_string(status));
}

std::string CairoBitmap::PngBytes() const {
    cairo_surface_flush(surface_);
    std::string bytes;
    // Cairo hands over the PNG in pieces; its closure pointer carries the string that collects
    // them. The lambda captures nothing, so it converts to the C callback type.
    const auto append = [](void* out, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    };
    const cairo_status_t status = cairo_surface_write_to_png_stream(surface_, append, &bytes);
    if (status != CAIRO_STATUS_SUCCESS)
        throw Error(std::string("cannot encode the PNG: ") + cairo_status_to_string(status));
    return bytes;
}

}  // namespace korvane
