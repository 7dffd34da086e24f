/*
 * Keeps a picture as one row-by-row array of colours and reads files through a replaceable loader
 * shared by all pictures. The constructor ensures width x height pixels, which the index in
 * GetPixel and SetPixel relies on. SetLoader must run before Load.
 */
#include "korvane/charts/Picture.hpp"

#include <filesystem>
#include <utility>

#include "korvane/Error.hpp"

namespace korvane {

Picture::Loader Picture::loader;

Picture::Picture(std::int32_t width, std::int32_t height, std::vector<Color> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {
    // Negative sizes are tested first, since the casts would turn them into huge numbers.
    if (width < 0 || height < 0 || pixels_.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        throw Error("A picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels cannot hold " +
                    std::to_string(pixels_.size()) + " pixels.");
}

Color Picture::GetPixel(std::int32_t x, std::int32_t y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Colors::Transparent;
    // In a picture 4 wide, pixel (1, 2) is entry 2 * 4 + 1 = 9.
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

void Picture::SetPixel(std::int32_t x, std::int32_t y, Color color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = color;
}

Picture Picture::Load(const std::string& path) {
    if (!loader) throw FileError(path, "no picture loader is installed");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) throw FileError(path, "the picture file does not exist");
    return loader(path);
}

Picture::Loader Picture::SetLoader(Loader next) {
    // Returns the previous loader, so a caller can put it back later.
    return std::exchange(loader, std::move(next));
}

}  // namespace korvane
