#include "service/SetPrice.hpp"

#include "korvane/project/ItemRating.hpp"
#include "korvane/project/Quotation.hpp"

#include <array>
#include <charconv>

namespace korvane {

sSetPrice SetPrice::At(const sPump& pump, const sDuty& duty, const sPriceList& prices) {
    return At(pump.GetPumpName(), pump.type, pump.speed, duty, prices);
}

sSetPrice SetPrice::At(const std::string& name, const std::string& type, std::int32_t speed, const sDuty& duty,
                       const sPriceList& prices) {
    // The set is sized as an offer item for this pump alone would be: safe area, 20 degrees C, sea level;
    // the shortest text that reads back as the same float, so that the item rates at the very duty.
    const auto Exact = [](float v) {
        std::array<char, 32> buf{};
        return std::string(buf.data(), std::to_chars(buf.data(), buf.data() + buf.size(), v).ptr);
    };
    sProjectItem item;
    item.Selector.SelectedPumpName = name;
    item.PumpType.PumpType = type;
    auto& d = item.ProcessData;
    d.RatedFlow = Exact(duty.Q);
    d.UnitRatedFlow = "m3/h";
    d.DiffHead = Exact(duty.H);
    d.UnitDiffHead = "m";
    d.Speed = std::to_string(speed);
    d.Density = Exact(duty.density);
    if (duty.viscosity != 1.0f) d.Viscosity = Exact(duty.viscosity);
    const sItemRating rating = ItemRating::Rate(item);
    sSetPrice out;
    out.price = Quotation::SetPrice(rating, prices, out.unpriced);
    // A set without its motor is no set: its price would be the pump's alone.
    if (!rating.Motor) {
        out.unpriced.push_back("the motor (" + rating.MotorNote + ")");
        out.price.reset();
    }
    return out;
}

}  // namespace korvane
