/*
 * Turns a byte string into base64 text by packing three bytes at a time into 24 bits and reading
 * them out as four 6-bit digits.
 */
#pragma once

#include <cstdint>
#include <string>

namespace korvane {

// The bytes in standard base64 with padding, as a data: URL carries them.
inline std::string Base64(const std::string& bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const auto byte = [&](std::size_t k) -> std::uint32_t {
            return k < bytes.size() ? static_cast<unsigned char>(bytes[k]) : 0u;
        };
        // Bytes past the end count as 0; "A" gives 0x410000, digits 16 and 16, then padding:
        // "QQ==".
        const std::uint32_t n = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
        out += digits[n >> 18 & 63];
        out += digits[n >> 12 & 63];
        out += i + 1 < bytes.size() ? digits[n >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? digits[n & 63] : '=';
    }
    return out;
}

}  // namespace korvane
