#include "korvane/catalogue/TechnicalSEW.hpp"

#include <charconv>
#include <cmath>
#include <locale>
#include <optional>
#include <string_view>

#include "korvane/Error.hpp"

namespace korvane {

void TechnicalSEW::NewTechnical() {
    AddPlaceholder([&](sTechnicalSEW& row) { row.Model = "#Model"; });
}

namespace {

// A number stored as text, in the process's number format; blanks around it are allowed.
std::optional<double> ReadNumber(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    const auto& punct = std::use_facet<std::numpunct<char>>(std::locale());
    const bool grouped = !punct.grouping().empty();
    std::string plain;
    for (const char ch : text) {
        if (ch == punct.decimal_point())
            plain += '.';
        else if (grouped && ch == punct.thousands_sep())
            continue;
        else if (ch == '.')
            return std::nullopt;  // a point that is not the decimal separator
        else
            plain += ch;
    }
    if (!plain.empty() && plain.front() == '+') plain.erase(0, 1);
    double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (plain.empty() || error != std::errc() || end != plain.data() + plain.size()) return std::nullopt;
    return value;
}

double Number(const sTechnicalSEW& row, const std::string& text, const char* column) {
    const auto value = ReadNumber(text);
    if (!value)
        throw DatabaseError(SqlQuery::dataBaseName,
                            "TechnicalSEW model '" + row.Model + "': " + column + " '" + text + "' is not a number");
    return *value;
}

// The motor power limit in kW for a shaft power in W.
float LimitKW(float power) {
    return static_cast<float>(static_cast<double>(power) / 1000.0);
}

}  // namespace

sTechnicalSEW TechnicalSEW::GetDetails(const std::string& Model, std::int32_t rpm, float power) {
    const float limit = LimitKW(power);
    sTechnicalSEW result;
    for (sTechnicalSEW& row : SelectWhere({{"Model", Model}})) {
        const double speed = Number(row, row.Speed, "Speed");
        if (std::floor(speed) != speed)
            throw DatabaseError(SqlQuery::dataBaseName, "TechnicalSEW model '" + row.Model + "': Speed '" + row.Speed +
                                                            "' is not a whole number");
        const float p2 = static_cast<float>(Number(row, row.P2, "P2"));
        if (speed == rpm && p2 > limit) result = std::move(row);
    }
    return result;
}

sTechnicalSEW TechnicalSEW::GetDetailsBySEWModel(const std::string& Model, std::int32_t rpm, float power) {
    const float limit = LimitKW(power);
    for (sTechnicalSEW& row : GetAllDetails()) {
        if (std::string_view(row.Model).substr(0, row.Model.find('/')) != Model) continue;
        const double speed = Number(row, row.Speed, "Speed");
        const float p2 = static_cast<float>(Number(row, row.P2, "P2"));
        if (speed == rpm && p2 > limit) return row;
    }
    return {};
}

}  // namespace korvane
