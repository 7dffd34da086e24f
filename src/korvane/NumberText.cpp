#include "korvane/NumberText.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

namespace korvane {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Whether a plain number that from_chars finds out of range is below the smallest double rather than above
// the largest.
bool Underflows(std::string_view plain) {
    const std::size_t e = plain.find('e');
    const std::string_view mantissa = plain.substr(0, e);
    std::int64_t exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view digits = plain.substr(e + 1);
        const bool negative = !digits.empty() && digits.front() == '-';
        if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
        for (char ch : digits) exponent = std::min<std::int64_t>(exponent * 10 + (ch - '0'), 1'000'000'000'000);
        if (negative) exponent = -exponent;
    }
    // Decimal order of the first significant digit of the mantissa.
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) return true;  // zero
    const std::int64_t order =
        first < point ? static_cast<std::int64_t>(point - first) - 1 : -static_cast<std::int64_t>(first - point);
    return order + exponent < 0;
}

// The value of the text when it is a number in the locale's format within the float range; one too small
// for a double is a zero of its sign. Group marks count only where the locale groups digits, unless
// `anyGroupMark`: the host's number test also takes "1,000.5" in the "C" format.
std::optional<double> PlainNumber(std::string_view s, const std::locale& loc, bool anyGroupMark) {
    const auto& punct = std::use_facet<std::numpunct<char>>(loc);
    const char dp = punct.decimal_point();
    const char group = anyGroupMark || !punct.grouping().empty() ? punct.thousands_sep() : dp;
    std::string_view t = Trim(s);
    std::string plain;  // the number with '.' as separator and no group separators
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) plain += t[i++];
    auto digit = [](char ch) { return ch >= '0' && ch <= '9'; };
    std::size_t mantissaDigits = 0;
    for (; i < t.size(); ++i) {
        if (digit(t[i])) {
            plain += t[i];
            ++mantissaDigits;
        } else if (t[i] == group && group != dp && mantissaDigits > 0) {
            continue;
        } else {
            break;
        }
    }
    if (i < t.size() && t[i] == dp) {
        plain += '.';
        for (++i; i < t.size() && digit(t[i]); ++i, ++mantissaDigits) plain += t[i];
    }
    if (mantissaDigits == 0) return std::nullopt;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        plain += 'e';
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) plain += t[i++];
        std::size_t exponentDigits = 0;
        for (; i < t.size() && digit(t[i]); ++i, ++exponentDigits) plain += t[i];
        if (exponentDigits == 0) return std::nullopt;
    }
    if (i != t.size()) return std::nullopt;
    const char* first = plain.data();
    if (*first == '+') ++first;  // from_chars takes no plus sign
    double value = 0;
    auto [end, ec] = std::from_chars(first, plain.data() + plain.size(), value);
    if (end != plain.data() + plain.size()) return std::nullopt;
    // On either overflow or underflow the value is left as it was, so the text itself tells which.
    if (ec == std::errc::result_out_of_range) {
        if (!Underflows(plain)) return std::nullopt;
        return plain.front() == '-' ? -0.0 : 0.0;
    }
    // Up to half a step beyond the largest float still rounds to it: its own shortest text, 3.4028235e+38, reads.
    if (ec != std::errc() || std::fabs(value) >= 0x1.ffffffp+127) return std::nullopt;
    return value;
}

// A plain number, with an optional sign, as a double; nothing unless the whole text reads and is in range.
std::optional<double> FromChars(std::string_view s) {
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty() || !((s.front() >= '0' && s.front() <= '9') || s.front() == '.')) return std::nullopt;
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return negative ? -v : v;
}

// The whole text as a stream imbued with the locale reads it.
std::optional<double> FromStream(std::string_view text, const std::locale& loc, bool finite) {
    thread_local std::istringstream stream;
    if (stream.getloc() != loc) stream.imbue(loc);
    stream.clear();
    stream.str(std::string(text));
    double v = 0;
    stream >> v;
    if (stream.fail()) return std::nullopt;
    stream >> std::ws;
    if (!stream.eof() || (finite && !std::isfinite(v))) return std::nullopt;
    return v;
}

}  // namespace

std::optional<double> NumberText::Read(std::string_view text, NumberSource source, const std::locale& locale) {
    switch (source) {
        case NumberSource::ImportField:
            // The "C" format needs no stream: same syntax, much faster on large files.
            if (locale == std::locale::classic()) return FromChars(Trim(text));
            return FromStream(text, locale, false);
        case NumberSource::CatalogueText:
            return PlainNumber(text, locale, false);
        case NumberSource::Typed: {
            const std::string_view t = Trim(text);
            if (t.empty()) return std::nullopt;
            return FromStream(t, locale, true);
        }
    }
    return std::nullopt;
}

std::optional<std::int32_t> NumberText::ReadInteger(std::string_view text) {
    std::string_view s = Trim(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty() || s.front() < '0' || s.front() > '9') return std::nullopt;
    std::int64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    const std::int64_t v = negative ? -magnitude : magnitude;
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(v);
}

bool NumberText::IsNumber(std::string_view text) {
    return PlainNumber(text, std::locale(), true).has_value();
}

std::vector<std::string> NumberText::SplitAtSpaces(const std::string& text) {
    std::vector<std::string> pieces;
    std::string::size_type start = 0;
    for (;;) {
        const auto space = text.find(' ', start);
        pieces.push_back(text.substr(start, space - start));
        if (space == std::string::npos) return pieces;
        start = space + 1;
    }
}

}  // namespace korvane
