// Motor sizing of a chosen pump: power margin, deratings, overrides and the choice of motor.
#include <cmath>
#include <optional>
#include <string>

#include "korvane/Error.hpp"
#include "korvane/NumberText.hpp"
#include "korvane/catalogue/Motor.hpp"
#include "korvane/catalogue/MotorSafeArea.hpp"
#include "korvane/equipment/AreaClass.hpp"
#include "korvane/equipment/detail/Transmission.hpp"
#include "korvane/equipment/sMotorSelected.hpp"
#include "korvane/equipment/sMotorSelector.hpp"
#include "korvane/hydraulics/Maths.hpp"
#include "korvane/hydraulics/sPump.hpp"
#include "korvane/units/Conversion.hpp"

namespace korvane {

// The library's internals, used here by their plain names.
using namespace detail;

namespace {

// Whether a power, margin or rating can size a motor at all.
bool Positive(float v) {
    return v > 0 && std::isfinite(v);
}

// A rating text "15 kw": the number in the named unit, converted to kW; nothing when it does not read in
// full or is no positive power.
std::optional<float> ReadRating(const std::string& text) {
    const auto pieces = NumberText::SplitAtSpaces(text);
    if (pieces.size() < 2) return std::nullopt;
    const auto number = NumberText::Read(pieces[0], NumberSource::CatalogueText);
    if (!number) return std::nullopt;
    const float kw = Conversion::Convert(static_cast<float>(*number), pieces[1]);
    if (!Positive(kw)) return std::nullopt;
    return kw;
}

template <typename M>
void CopyMotor(const M& motor, sMotorSelected& selected) {
    selected.KW = motor.KW;
    selected.rpm = motor.rpm;
    selected.Speed = motor.Speed;
    selected.Frame = motor.Frame;
    selected.IN = motor.IN;
    selected.IS_IN = motor.IS_IN;
    selected.Weight = motor.Mass;
    const auto dimensions = motor.GetMotorDimensions();
    selected.PhiD = dimensions.PhiD;
    selected.k = dimensions.k;
}

// Fills the motor fields from the smallest motor of the class and speed rated at least PNmin (W).
void ChooseMotor(const std::string& areaClassification, std::int32_t speed, float PNmin, sMotorSelected& selected) {
    if (areaClassification == AreaClass::SafeArea) {
        if (const auto motor = MotorSafeArea::SelectMotor(speed, PNmin)) {
            CopyMotor(*motor, selected);
            return;
        }
    } else if (const auto motor = Motor::SelectMotor(areaClassification, speed, PNmin)) {
        CopyMotor(*motor, selected);
        return;
    }
    const float need = static_cast<float>(static_cast<double>(PNmin) / 1000.0);
    throw NotFoundError("No motor of area class '" + areaClassification + "' for " + std::to_string(speed) +
                        " rpm is rated at " + Maths::FormatedString(need, 2) + " kW or more.");
}

}  // namespace

sMotorSelected sPump::SelectMotor(const sMotorSelector& selector) const {
    // Outside the curves the figures are extrapolated: a negative or an enormous power would choose a
    // motor that is plainly wrong, so nothing is sized there.
    sPumpSelector duty;
    duty.Q = selector.Q;
    duty.H = selector.H;
    duty.bViscosity = selector.viscosity != 1.0f;
    duty.viscosity = selector.viscosity;
    const std::string point =
        Maths::FormatedString(selector.Q, 2) + " m3/h at " + Maths::FormatedString(selector.H, 2) + " m";
    if (!IsInside(duty))
        throw Error("The duty point " + point + " lies outside the curves of " + GetPumpName() +
                    ": no motor is sized for it.");
    float power = GetPower(selector.Q, selector.H, selector.viscosity, selector.Density);
    if (selector.bOpenValved || selector.bMotorSizingBasedOnEndCurve) {
        const float qEnd = GetQEnd(selector.Q, selector.H, selector.viscosity);
        const float hEnd = GetHEnd(selector.Q, selector.H, selector.viscosity);
        power = GetPower(qEnd, hEnd, selector.viscosity, selector.Density);
    }
    if (!Positive(power))
        throw Error("The shaft power of " + GetPumpName() + " for " + point + " is " +
                    Maths::FormatedString(static_cast<float>(power / 1000.0), 2) + " kW: no motor is sized for it.");
    float FS = GetFS(power);
    const float FT = GetFT(selector.Temperature);
    const float FA = GetFA(selector.Altitude);
    if (!selector.bMotorSizingBasedOnEndCurve) {
        // A margin of nothing or less is no margin: it is ignored like a text that does not read.
        if (const auto margin = NumberText::Read(selector.DeratingFactor, NumberSource::CatalogueText);
            margin && Positive(*margin))
            FS = static_cast<float>(*margin);
    }
    float PNmin = static_cast<float>(static_cast<double>(power) / kTransmission * FS / (static_cast<double>(FA) * FT));
    if (!Positive(PNmin))
        throw Error("At " + Maths::FormatedString(selector.Temperature, 2) + " C and " +
                    Maths::FormatedString(selector.Altitude, 0) +
                    " m the deratings leave no motor power: no motor is sized for it.");
    if (!selector.RecommendedPower.empty() && !selector.bMotorSizingBasedOnEndCurve) {
        // The chosen rating is taken as shown to the user, with two decimals at most.
        if (const auto rating = ReadRating(selector.RecommendedPower)) {
            if (const auto shown = NumberText::Read(Maths::FormatedString(*rating, 2), NumberSource::CatalogueText)) {
                PNmin = static_cast<float>(static_cast<double>(static_cast<float>(*shown)) * 1000.0);
            }
        }
    }
    sMotorSelected selected;
    ChooseMotor(selector.AreaClassification, speed, PNmin, selected);
    selected.PNmin = PNmin;
    return selected;
}

sMotorSelected sPump::SelectRecommendedMotor(const std::string& AreaClassification, const std::string& RecommendedPower,
                                             std::int32_t speed) const {
    const auto rating = ReadRating(RecommendedPower);
    if (!rating) {
        throw Error("'" + RecommendedPower +
                    "' is not a motor rating: expected a positive number, a space and a unit, "
                    "such as '15 kw'.");
    }
    sMotorSelected selected;
    ChooseMotor(AreaClassification, speed, static_cast<float>(static_cast<double>(*rating) * 1000.0), selected);
    return selected;
}

}  // namespace korvane
