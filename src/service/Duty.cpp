/*
 * Turns a duty request into checked values in working units, and those into a pump selector or
 * JSON. Resolve comes first and throws a RequestError naming the parameter it refuses; an absent
 * optional leaves the default of sDuty in place. Selector and ToJson use the values without
 * checking them again.
 */
#include "service/Duty.hpp"

#include "service/RequestError.hpp"

namespace korvane {

namespace {

float Positive(const sQuantity& q, Quantity quantity, const std::string& parameter, const std::string& reason) {
    const auto v = static_cast<float>(Quantities::Working(q, quantity, parameter));
    // Tested after narrowing to float, so a value such as 1e-60, which becomes 0, is refused as
    // well as NaN.
    if (!(v > 0)) throw RequestError(parameter, reason);
    return v;
}

}  // namespace

sPumpSelector sDuty::Selector() const {
    sPumpSelector s;
    s.Q = Q;
    s.H = H;
    s.viscosity = viscosity;
    // An exact comparison: 1 leaves the flag off, 1.01 sets it.
    s.bViscosity = viscosity != 1.0f;
    s.ImpellerType = "All";
    if (npsha) {
        s.bNPSH = true;
        s.npsh = *npsha;
    }
    return s;
}

sDuty Duty::Resolve(const sDutyRequest& r) {
    sDuty d;
    d.Q = Positive(r.flow, Quantity::Flow, "flow", "the duty flow must be above 0");
    d.H = Positive(r.head, Quantity::Head, "head", "the duty head must be above 0");
    if (r.viscosity)
        d.viscosity = Positive(*r.viscosity, Quantity::Viscosity, "viscosity", "the viscosity must be above 0 cSt");
    if (r.density) d.density = Positive(*r.density, Quantity::Density, "density", "the density must be above 0");
    if (r.npsha) d.npsha = Positive(*r.npsha, Quantity::Head, "npsha", "the NPSH available must be above 0");
    return d;
}

Json Duty::ToJson(const sDuty& d) {
    // These keys match those of Units, so a field added here needs its unit there.
    return Json{{"flow", JsonFloat(d.Q)},
                {"head", JsonFloat(d.H)},
                {"viscosity", JsonFloat(d.viscosity)},
                {"density", JsonFloat(d.density)},
                {"npsha", d.npsha ? JsonFloat(*d.npsha) : Json(nullptr)}};
}

Json Duty::Units() {
    return Json{{"flow", "m3/h"}, {"head", "m"}, {"viscosity", "cSt"}, {"density", "kg/m3"}, {"npsha", "m"}};
}

}  // namespace korvane
