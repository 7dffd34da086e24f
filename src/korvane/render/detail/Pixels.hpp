#pragma once

#include <cstdint>

#include "korvane/host/Color.hpp"

namespace korvane::detail {

// A colour channel scaled by alpha, rounded, as cairo image surfaces store it.
inline std::uint32_t Premultiply(std::uint8_t c, std::uint8_t a) {
    return (static_cast<std::uint32_t>(c) * a + 127) / 255;
}

// A colour as one premultiplied ARGB32 pixel of a cairo image surface.
inline std::uint32_t PremultipliedArgb(Color c) {
    return (static_cast<std::uint32_t>(c.A) << 24) | (Premultiply(c.R, c.A) << 16) | (Premultiply(c.G, c.A) << 8) |
           Premultiply(c.B, c.A);
}

}  // namespace korvane::detail
