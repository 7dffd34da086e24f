// The coupling, baseplate, dimensions, bearings and weight that follow from a chosen pump and motor.
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "korvane/NumberText.hpp"
#include "korvane/catalogue/BasePlateOH1.hpp"
#include "korvane/catalogue/BasePlateOH2.hpp"
#include "korvane/catalogue/Couplings.hpp"
#include "korvane/catalogue/PumpDimensionOH1.hpp"
#include "korvane/catalogue/PumpDimensionOH2.hpp"
#include "korvane/catalogue/PumpWeightVS4.hpp"
#include "korvane/catalogue/TechnicalOH1.hpp"
#include "korvane/catalogue/TechnicalOH2.hpp"
#include "korvane/equipment/sPumpDimensionOH.hpp"
#include "korvane/equipment/sTechnicalOH.hpp"
#include "korvane/host/MessageBox.hpp"
#include "korvane/hydraulics/sPump.hpp"

namespace korvane {

namespace {

// The plate with the least room to spare over both lengths; the first stored plate when none is large enough.
template <typename Plate>
std::optional<Plate> SelectPlate(const std::vector<Plate>& plates, float L1, float L2) {
    if (plates.empty()) return std::nullopt;
    const Plate* best = nullptr;
    // Also a ceiling: a plate with this much slack or more is passed over like one that is too
    // small.
    std::int32_t bestSlack = 1000000;
    for (const auto& plate : plates) {
        // Written as a negated test so that a length that is not a number rejects the plate; with
        // such a request the first stored plate is returned.
        if (!(plate.l1 >= L1 && plate.l2 >= L2)) continue;
        const double slack = ((static_cast<double>(plate.l1) - L1) + plate.l2) - L2;
        // Compared before truncation so that a huge plate cannot wrap round to a small slack.
        if (!(slack < bestSlack)) continue;
        // Slacks of 10.2 and 10.9 both count as 10, and the plate stored first is kept.
        const auto whole = static_cast<std::int32_t>(slack);  // fractions of a unit do not tell plates apart
        if (whole < bestSlack) {
            bestSlack = whole;
            best = &plate;
        }
    }
    // Returns a copy, since the callers pass the list straight from GetAllDetails and best points
    // into it. The fallback plate may be shorter than asked, and the result does not mark it as
    // such.
    return best ? *best : plates.front();
}

struct WeightPoint {
    float length = 0;  // mm
    float weight = 0;
};

}  // namespace

// Picks the coupling whose two bores are both large enough with the smallest total excess. For
// bores of 38 and 32, a 40/38 coupling (2 + 6 = 8) beats a 42/42 one (4 + 10 = 14). When none is
// large enough the first stored coupling is returned, so only an empty table gives no value.
std::optional<sCoupling> Couplings::SelectCoupling(std::int32_t motorSide, std::int32_t pumpSide) {
    const auto couplings = GetAllDetails();
    if (couplings.empty()) return std::nullopt;
    const sCoupling* best = nullptr;
    std::int64_t bestSlack = 10000000;
    for (const auto& coupling : couplings) {
        if (coupling.MotorSideBoreDia < motorSide || coupling.PumpSideBoreDia < pumpSide) continue;
        // 64-bit so that extreme bores cannot overflow into a small slack.
        const std::int64_t slack =
            (std::int64_t{coupling.MotorSideBoreDia} - motorSide) + (std::int64_t{coupling.PumpSideBoreDia} - pumpSide);
        // Strictly less, so of two couplings with equal slack the one stored first stays.
        if (slack < bestSlack) {
            bestSlack = slack;
            best = &coupling;
        }
    }
    return best ? *best : couplings.front();
}

std::optional<sBasePlateOH1> BasePlateOH1::SelectBasePlate(float L1, float L2) {
    return SelectPlate(GetAllDetails(), L1, L2);
}

std::optional<sBasePlateOH2> BasePlateOH2::SelectBasePlate(float L1, float L2) {
    return SelectPlate(GetAllDetails(), L1, L2);
}

// Brings the two catalogue tables, whose columns differ in name and type, into one structure. Any
// other pump type gets the structure as constructed, without a table lookup.
sPumpDimensionOH sPump::GetPumpDimensionOH() const {
    sPumpDimensionOH dimension;
    if (type == "OH1") {
        const auto row = PumpDimensionOH1::GetDetails(GetModel());
        dimension.PhiInlet = row.PhiInlet;
        dimension.PhiOutlet = row.PhiOutlet;
        dimension.Weight = row.Weight;
        dimension.d = row.d;
        dimension.f = row.f;
        dimension.a = row.a;
        // L5 comes from n1 here but from c for OH2; keep both branches in step when a field is
        // added.
        dimension.L5 = row.n1;
        dimension.h1 = row.h1;
        dimension.h2 = row.h2;
    } else if (type == "OH2") {
        const auto row = PumpDimensionOH2::GetDetails(GetModel());
        dimension.PhiInlet = row.DN1;
        dimension.PhiOutlet = row.DN2;
        dimension.Weight = row.Weight;
        dimension.d = static_cast<float>(row.d1);
        dimension.f = static_cast<float>(row.f);
        dimension.a = static_cast<float>(row.a);
        dimension.L5 = static_cast<float>(row.c);
        dimension.h1 = static_cast<float>(row.h1);
        dimension.h2 = static_cast<float>(row.h2);
    }
    return dimension;
}

// Chooses the table by type as GetPumpDimensionOH does, and fills only the two bearing sizes.
sTechnicalOH sPump::GetTechnicalOH() const {
    sTechnicalOH technical;
    if (type == "OH1") {
        const auto row = TechnicalOH1::GetDetails(GetModel());
        technical.BearingSizeMotorSide = row.BearingSizeMotorSide;
        technical.BearingSizePumpSide = row.BearingSizePumpSide;
    } else if (type == "OH2") {
        const auto row = TechnicalOH2::GetDetails(GetModel());
        technical.BearingSizeMotorSide = row.BearingSizeMotorSide;
        technical.BearingSizePumpSide = row.BearingSizePumpSide;
    }
    return technical;
}

// Weight for a length Hm in metres, read from a piecewise linear curve through the catalogue
// weights at 1000 to 6000 mm. A result of 0 can also mean a wrong pump type or a row without
// weights.
float sPump::GetWeightVS4(float Hm) const {
    if (type != "VS4") {
        MessageBox::Show("Internal Error: Expected VS4 pump form GetWeightVS4 pump", "Velmor 2");
        return 0;
    }
    const float L = static_cast<float>(static_cast<double>(Hm) * 1000.0);
    const auto row = PumpWeightVS4::GetDetails(GetModel());
    const std::array<const std::string*, 6> texts{&row.H1000, &row.H2000, &row.H3000,
                                                  &row.H4000, &row.H5000, &row.H6000};
    std::vector<WeightPoint> tabulated;  // ascending length
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Text that yields no number counts as 0, and a zero weight is left out, so a gap is
        // bridged by its neighbours. With 150 at 2000 mm, nothing at 3000 and 250 at 4000, a
        // length of 3000 mm gives 200.
        const auto weight = static_cast<float>(NumberText::Read(*texts[i], NumberSource::CatalogueText).value_or(0.0));
        if (weight != 0) tabulated.push_back({static_cast<float>(1000 * (i + 1)), weight});
    }
    // Without any weight there is no line to follow.
    if (tabulated.empty()) return 0;

    // Starting from the origin makes short lengths proportional: with 100 at 1000 mm, 500 mm gives
    // 50.
    WeightPoint lower;  // the origin unless a tabulated length lies at or below L
    const WeightPoint* upper = nullptr;
    for (const auto& point : tabulated) {
        if (point.length <= L) {
            lower = point;
        } else {
            upper = &point;
            break;
        }
    }
    if (upper) {
        // The divisor cannot be 0, because upper is the first point longer than L and lower is the
        // tabulated point before it or the origin. At a tabulated length t is 0 and that weight
        // comes back.
        const float t = static_cast<float>((static_cast<double>(L) - lower.length) /
                                           (static_cast<double>(upper->length) - lower.length));
        return static_cast<float>(static_cast<double>(lower.weight) * (1.0 - t) +
                                  static_cast<double>(upper->weight) * t);
    }
    // At or beyond the longest length: extend the last segment whose weights differ.
    const WeightPoint first = tabulated.back();
    // Stays at the origin when all tabulated weights are equal, as with a single entry: 300 at
    // 6000 mm alone gives a slope of 0.05, so 350 at 7000 mm.
    WeightPoint second;
    for (auto it = tabulated.rbegin(); it != tabulated.rend(); ++it) {
        // Skipping equal weights keeps the slope from being 0. With 250, 300 and 300 at 4000, 5000
        // and 6000 mm the slope is 50 / 2000 = 0.025.
        if (it->weight != first.weight) {
            second = *it;
            break;
        }
    }
    const float slope = static_cast<float>((static_cast<double>(first.weight) - second.weight) /
                                           (static_cast<double>(first.length) - second.length));
    // The line starts at the longest tabulated length, so L equal to it returns its weight; in the
    // case above 7000 mm gives 325.
    return static_cast<float>((static_cast<double>(L) - first.length) * slope + first.weight);
}

}  // namespace korvane
