// Text parsing: integer and number recognition, label formatting of what was recognised, and unit
// conversion by name. Properties: IsInt and IsFloat agree with the C library on what they accept, a
// formatted label reads back as a number within its rounding, and a conversion round-trips.

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzInput.hpp"
#include "korvane/hydraulics/Maths.hpp"
#include "korvane/units/Conversion.hpp"

using korvane::Conversion;
using korvane::Maths;
using korvane::fuzz::Fail;
using korvane::fuzz::FuzzInput;

namespace {

void CheckInt(const std::string& s) {
    const bool accepted = Maths::IsInt(s);
    // strtoll takes leading blanks and a sign, as IsInt does; trailing blanks are allowed too.
    errno = 0;
    char* stop = nullptr;
    const long long v = std::strtoll(s.c_str(), &stop, 10);
    const char* end = stop;
    const bool digitsFollow = end != s.c_str() && std::isdigit(static_cast<unsigned char>(end[-1]));
    const bool onlyBlanksAfter =
        std::all_of(end, s.c_str() + s.size(), [](char ch) { return std::isspace(static_cast<unsigned char>(ch)); });
    const bool expected = s.find('\0') == std::string::npos && digitsFollow && onlyBlanksAfter && errno == 0 &&
                          v >= INT32_MIN && v <= INT32_MAX;
    if (accepted != expected) Fail("IsInt disagrees with strtoll on", "'" + s + "'");
}

void CheckFormat(float value, std::int32_t n) {
    const std::string label = Maths::FormatedString(value, n);
    if (label.empty()) Fail("FormatedString gave no text");
    if (!std::isfinite(value)) return;
    if (!Maths::IsFloat(label)) Fail("FormatedString gave a text IsFloat refuses:", label);
    const double back = std::strtod(label.c_str(), nullptr);
    const double step = std::pow(10.0, -std::clamp(n, 0, 30));
    const double tolerance = step / 2 + std::fabs(static_cast<double>(value)) * 1e-6 + 1e-30;
    if (std::floor(value) != value && std::fabs(back - value) > tolerance)
        Fail("FormatedString strays beyond its rounding:", label);
    if (std::floor(value) == value && static_cast<float>(back) != value) Fail("whole number changed:", label);
}

void CheckConversion(float value, const std::string& unit) {
    const float to = Conversion::Convert(value, unit);
    const float from = Conversion::BackConvert(value, unit);
    if (std::isnan(value) && (!std::isnan(to) || !std::isnan(from))) Fail("NaN not passed on for unit", unit);
    if (!std::isfinite(value) || !std::isfinite(to) || std::fabs(value) > 1e30f || std::fabs(value) < 1e-30f) return;
    const float round = Conversion::BackConvert(to, unit);
    const double scale = std::max(std::fabs(static_cast<double>(value)), 1.0);
    if (std::fabs(static_cast<double>(round) - value) > scale * 1e-5)
        Fail("conversion does not round-trip for unit", unit);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    const std::int32_t decimals = in.Int(-3, 12);
    const std::string unit = in.Text(12);
    const std::string text = in.Rest();

    CheckInt(text);
    const bool number = Maths::IsFloat(text);
    if (number) {
        // The classic locale groups with ',', which strtod does not know.
        std::string plain = text;
        std::erase(plain, ',');
        const double v = std::strtod(plain.c_str(), nullptr);
        // Half a step beyond the largest float still rounds to it.
        if (!std::isfinite(v) || std::fabs(v) >= 0x1.ffffffp+127)
            Fail("IsFloat accepted an out-of-range number:", text);
        CheckFormat(static_cast<float>(v), decimals);
        CheckConversion(static_cast<float>(v), unit);
    }
    // Every bit pattern formats and converts, NaN and infinities included.
    if (size >= 4) {
        float raw;
        std::memcpy(&raw, data, sizeof raw);
        CheckFormat(raw, decimals);
        CheckConversion(raw, unit);
    }
    return 0;
}
