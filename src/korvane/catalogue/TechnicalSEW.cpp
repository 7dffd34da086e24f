/*
 * Picks a pump row by model, speed and motor power from columns that hold their numbers as text.
 * Both lookups fetch rows through the generic table selects, then parse and compare the numbers
 * here, because SQL would see only text.
 */
#include "korvane/catalogue/TechnicalSEW.hpp"

#include "korvane/NumberText.hpp"

#include <cmath>
#include <optional>
#include <string_view>

#include "korvane/Error.hpp"

namespace korvane {

void TechnicalSEW::NewTechnical() {
    AddPlaceholder([&](sTechnicalSEW& row) { row.Model = "#Model"; });
}

namespace {

double Number(const sTechnicalSEW& row, const std::string& text, const char* column) {
    const auto value = NumberText::Read(text, NumberSource::CatalogueText);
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
        // P2 is narrowed to float like the limit, so equal powers compare equal: 370 W gives
        // 0.37f, and a P2 read as 0.37 does not exceed it.
        const float p2 = static_cast<float>(Number(row, row.P2, "P2"));
        if (speed == rpm && p2 > limit) result = std::move(row);
    }
    return result;
}

sTechnicalSEW TechnicalSEW::GetDetailsBySEWModel(const std::string& Model, std::int32_t rpm, float power) {
    const float limit = LimitKW(power);
    for (sTechnicalSEW& row : GetAllDetails()) {
        // A model without "/" is compared whole, since find then returns npos. Other models are
        // skipped before their numbers are parsed, so unreadable text there raises no error.
        if (std::string_view(row.Model).substr(0, row.Model.find('/')) != Model) continue;
        const double speed = Number(row, row.Speed, "Speed");
        const float p2 = static_cast<float>(Number(row, row.P2, "P2"));
        if (speed == rpm && p2 > limit) return row;
    }
    return {};
}

}  // namespace korvane
