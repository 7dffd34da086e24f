/*
 * Turns tab-separated price text into a sPriceList and formats sums of money for print. Read hands
 * a file's text to Parse, which splits each line into fields and lets the first one choose the
 * table or heading value that the rest goes to. Parse stops with an Error at the first line that
 * does not fit, so a caller never gets a half-read list. No state is kept between calls.
 */
#include "korvane/project/PriceList.hpp"

#include <charconv>
#include <cmath>
#include <vector>

#include "korvane/Error.hpp"
#include "korvane/units/TextFile.hpp"

namespace korvane {

namespace {

// Starts with one empty field, so the result has at least one and Parse may look at f[0]
// unchecked. Empty fields count: "pump", a tab, "A" and a tab give three, the last empty.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> out(1);
    for (char c : line) {
        if (c == '\t')
            out.emplace_back();
        else
            out.back() += c;
    }
    for (auto& f : out) {
        const auto a = f.find_first_not_of(' ');
        const auto b = f.find_last_not_of(' ');
        f = a == std::string::npos ? std::string() : f.substr(a, b - a + 1);
    }
    return out;
}

}  // namespace

std::optional<double> PriceList::ReadPrice(const std::string& text) {
    // from_chars alone would also take a minus sign, an exponent or "inf"; this test keeps them
    // out.
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos) return std::nullopt;
    double v = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    // "1.2.3" passes the character test, but reading stops at the second point, short of the end.
    if (res.ec != std::errc() || res.ptr != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::string PriceList::Money(double amount) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::round(amount * 100) / 100, std::chars_format::fixed, 2);
    std::string digits(buf, res.ptr);
    const bool negative = !digits.empty() && digits[0] == '-';
    if (negative) digits.erase(0, 1);
    const auto point = digits.find('.');
    std::string whole = digits.substr(0, point);
    // The index is signed because it runs below zero: "1234567" gets commas at 4 and 1, then -2
    // ends the loop.
    for (auto i = static_cast<std::ptrdiff_t>(whole.size()) - 3; i > 0; i -= 3)
        whole.insert(static_cast<std::size_t>(i), ",");
    return (negative ? "-" : "") + whole + digits.substr(point);
}

sPriceList PriceList::Parse(const std::string& text, const std::string& source) {
    sPriceList list;
    const auto lines = TextFile::SplitLines(text);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string where = source + " line " + std::to_string(n + 1);
        const auto f = Fields(lines[n]);
        if (f.size() == 1 && f[0].empty()) continue;
        if (!f[0].empty() && f[0][0] == '#') continue;
        if (f[0] == "currency" || f[0] == "valid until") {
            if (f.size() != 2 || f[1].empty()) throw Error(where + ": expected '" + f[0] + "', a tab and its value");
            (f[0] == "currency" ? list.Currency : list.ValidUntil) = f[1];
            continue;
        }
        std::map<std::string, double>* table = f[0] == "pump"        ? &list.Pumps
                                               : f[0] == "motor"     ? &list.Motors
                                               : f[0] == "coupling"  ? &list.Couplings
                                               : f[0] == "baseplate" ? &list.BasePlates
                                               : f[0] == "option"    ? &list.Options
                                                                     : nullptr;
        if (!table)
            throw Error(where + ": '" + f[0] +
                        "' is not a kind of price (pump, motor, coupling, baseplate, option, currency, valid until)");
        if (f.size() != 3 || f[1].empty()) throw Error(where + ": expected KIND, KEY and PRICE separated by tabs");
        const auto price = ReadPrice(f[2]);
        if (!price) throw Error(where + ": '" + f[2] + "' is not a price (digits and a decimal point)");
        if (!table->emplace(f[1], *price).second) throw Error(where + ": " + f[0] + " '" + f[1] + "' is priced twice");
    }
    // Tested after the loop, since the currency line may stand anywhere.
    if (list.Currency.empty()) throw Error(source + ": the price list names no currency (a line 'currency<TAB>EUR')");
    return list;
}

sPriceList PriceList::Read(const std::string& path) {
    return Parse(TextFile::Read(path, true), path);
}

}  // namespace korvane
