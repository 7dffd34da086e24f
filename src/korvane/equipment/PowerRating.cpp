#include "korvane/equipment/PowerRating.hpp"

#include <cmath>
#include <limits>

#include "korvane/NumberText.hpp"
#include "korvane/hydraulics/Maths.hpp"
#include "korvane/units/Conversion.hpp"
#include "korvane/units/UnitNames.hpp"

namespace korvane {

std::string PowerRating::InKiloWatts(const std::string& text) {
    const auto pieces = NumberText::SplitAtSpaces(text);
    if (pieces.size() < 2 || !UnitNames::IsKnown(Quantity::Power, pieces[1])) return text;
    const auto number = NumberText::Read(pieces[0], NumberSource::CatalogueText);
    if (!number) return text;
    const double kw = Conversion::ToWorking(*number, pieces[1]);
    if (!std::isfinite(kw) || std::fabs(kw) > std::numeric_limits<float>::max()) return text;
    // Six decimals keep every figure the sizing rounds to two.
    return Maths::FormatedString(static_cast<float>(kw), 6) + " kw";
}

}  // namespace korvane
