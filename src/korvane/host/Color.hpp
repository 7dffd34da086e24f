#pragma once

#include <cstdint>

#include "korvane/Export.hpp"

namespace korvane {

// An 8-bit alpha, red, green, blue colour; three components give an opaque colour.
struct KORVANE_EXPORT Color {
    std::uint8_t A = 255;
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;

    static constexpr Color FromArgb(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return Color{a, r, g, b};
    }
    static constexpr Color FromRgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return Color{255, r, g, b}; }

    friend constexpr bool operator==(const Color&, const Color&) = default;
};

namespace Colors {
inline constexpr Color Black{255, 0, 0, 0};
inline constexpr Color White{255, 255, 255, 255};
inline constexpr Color Red{255, 255, 0, 0};
inline constexpr Color Transparent{0, 255, 255, 255};
}  // namespace Colors

}  // namespace korvane
