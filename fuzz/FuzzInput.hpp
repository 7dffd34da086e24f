#pragma once

// Reads typed values off the front of a fuzz input; past its end every read gives zero.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace korvane::fuzz {

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    bool Flag() { return (Byte() & 1) != 0; }
    std::int32_t Int(std::int32_t lo, std::int32_t hi) {
        std::uint32_t raw = 0;
        Bytes(&raw, sizeof raw);
        const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
        return static_cast<std::int32_t>(lo + static_cast<std::int64_t>(raw % span));
    }
    // Any float, NaN and infinities included.
    float AnyFloat() {
        float f = 0;
        Bytes(&f, sizeof f);
        return f;
    }
    // Mostly plausible engineering values, now and then a raw bit pattern (NaN, infinity, huge, tiny).
    float Float() {
        const std::uint8_t kind = Byte();
        if (kind < 16) return AnyFloat();
        return static_cast<float>(Int(-2000, 20000)) / 8.0f;
    }
    // Text of up to `max` bytes, length first.
    std::string Text(std::size_t max) {
        const std::size_t n = std::min<std::size_t>(Byte() % (max + 1), size_ - pos_);
        std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return s;
    }
    // Whatever is left.
    std::string Rest() {
        std::string s(reinterpret_cast<const char*>(data_ + pos_), size_ - pos_);
        pos_ = size_;
        return s;
    }

private:
    void Bytes(void* out, std::size_t n) {
        std::memset(out, 0, n);
        const std::size_t k = std::min(n, size_ - pos_);
        std::memcpy(out, data_ + pos_, k);
        pos_ += k;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// A broken property: report it and abort, so that libFuzzer keeps the input.
[[noreturn]] inline void Fail(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "property violated: %s %s\n", what, detail.c_str());
    std::abort();
}

}  // namespace korvane::fuzz
