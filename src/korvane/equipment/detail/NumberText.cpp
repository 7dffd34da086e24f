/*
 * Reads numbers in the global locale's format by rewriting them into the fixed form
 * std::from_chars expects, and cuts text at spaces.
 */
#include "korvane/equipment/detail/NumberText.hpp"

#include <charconv>
#include <locale>

#include "korvane/hydraulics/Maths.hpp"

namespace korvane {

std::optional<float> NumberText::ReadNumber(const std::string& text) {
    // The same test as everywhere else in the library decides what is a number.
    if (!Maths::IsFloat(text)) return std::nullopt;
    const auto& punct = std::use_facet<std::numpunct<char>>(std::locale());
    const char decimal = punct.decimal_point();
    const char group = punct.thousands_sep();
    std::string plain;  // '.' as separator, no group separators, no leading plus
    for (const char ch : text) {
        // std::from_chars takes no leading plus or blank, so both are dropped. With ',' as group
        // mark, "+1,234.5" becomes "1234.5".
        if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '+') continue;
        if (ch == decimal) {
            plain += '.';
        } else if (ch != group) {
            plain += ch;
        }
    }
    double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // Stopping before the end means that only a prefix was a number, which counts as unreadable.
    if (error != std::errc() || end != plain.data() + plain.size()) return std::nullopt;
    return static_cast<float>(value);
}

std::vector<std::string> NumberText::SplitAtSpaces(const std::string& text) {
    std::vector<std::string> pieces;
    std::string::size_type start = 0;
    for (;;) {
        const auto space = text.find(' ', start);
        // For the last piece space is npos, and substr cuts the huge length to the rest. "15 kw"
        // gives "15" and "kw"; empty text gives one empty piece.
        pieces.push_back(text.substr(start, space - start));
        if (space == std::string::npos) return pieces;
        start = space + 1;
    }
}

}  // namespace korvane
