/*
 * Turns a motor request into a checked set of sizing inputs, asks the catalogue pump for its
 * motor, and lists the ratings that could be offered instead. Size brings the duty, temperature
 * and altitude to working units first, because the derating checks, the motor choice and the shaft
 * power all read those values. A value that fails a check is thrown as a RequestError naming its
 * parameter, before the pump is looked up. ToJson does no sizing: it prints the finished result,
 * and reads the rating numbers back out of the option texts that Size wrote.
 */
#include "service/MotorService.hpp"

#include "service/RequestError.hpp"
#include "service/SelectService.hpp"

#include "korvane/NumberText.hpp"

#include <cmath>
#include <locale>
#include <optional>
#include <sstream>

namespace korvane {

namespace {

// The library quietly ignores a power text it cannot read; a typing mistake is better reported.
double CheckNumberText(const std::string& text, const std::string& parameter) {
    // Read gives no value for text it cannot parse, and that case becomes the error; range checks
    // are left to the caller.
    const auto value = NumberText::Read(text, NumberSource::Typed);
    if (!value) throw RequestError(parameter, "'" + text + "' is not a number");
    return *value;
}

}  // namespace

sMotorResult MotorService::Size(const sMotorRequest& r) {
    sMotorResult result;
    result.duty = Duty::Resolve(r.duty);
    sMotorSelector s;
    s.AreaClassification = r.area;
    s.Q = result.duty.Q;
    s.H = result.duty.H;
    s.viscosity = result.duty.viscosity;
    // Exactly 1 leaves the flag off; any other viscosity, thinner or thicker, sets it.
    s.bViscosity = s.viscosity != 1.0f;
    s.Density = result.duty.density;
    s.Temperature = r.temperature
                        ? static_cast<float>(Quantities::Working(*r.temperature, Quantity::Temperature, "temperature"))
                        : 20.0f;
    s.Altitude = r.altitude ? static_cast<float>(Quantities::Working(*r.altitude, Quantity::Length, "altitude")) : 0.0f;
    // The deratings fall linearly and reach nothing at about 173 C and 14 km; beyond, the sizing would
    // pick the smallest motor for a negative need.
    if (!(sPump::GetFT(s.Temperature) > 0))
        throw RequestError("temperature", "at " + Maths::FormatedString(s.Temperature, 2) +
                                              " C the temperature derating leaves no motor power");
    // Written as "not above 0" so that a NaN derating is refused as well as a zero or negative
    // one.
    if (!(sPump::GetFA(s.Altitude) > 0))
        throw RequestError("altitude", "at " + Maths::FormatedString(s.Altitude, 0) +
                                           " m the altitude derating leaves no motor power");
    s.bOpenValved = r.bOpenValve;
    s.bMotorSizingBasedOnEndCurve = r.bEndOfCurve;
    if (!r.derating.empty()) {
        // Taken as a single-precision number, as the sizing reads it: 1e-320 would become 0.
        const auto factor = static_cast<float>(CheckNumberText(r.derating, "derating"));
        if (!(factor > 0)) throw RequestError("derating", "the factor must be above 0");
        // A text such as 1e39 is a finite double but beyond the largest float (about 3.4e38), so
        // it is caught after the narrowing.
        if (!std::isfinite(factor)) throw RequestError("derating", "the factor is too large");
        // The selector holds the factor as text, so the number read above serves the checks and
        // the request's own text is passed on.
        s.DeratingFactor = r.derating;
    }
    // The text is split at its first space: "20 hp" gives the rating "20" and the unit "hp".
    // Number, unit and size are each checked here, so that an error names this parameter, and then
    // the whole text goes to PowerRating for the value the selector uses.
    if (!r.recommended.empty()) {
        const auto space = r.recommended.find(' ');
        if (space == std::string::npos)
            throw RequestError("recommended", "expected a rating and a unit, such as \"15 kw\" or \"20 hp\"");
        const double rating = CheckNumberText(r.recommended.substr(0, space), "recommended");
        Quantities::CheckUnit(Quantity::Power, r.recommended.substr(space + 1), "recommended");
        const auto kw = static_cast<float>(Quantities::ToWorking(rating, r.recommended.substr(space + 1)));
        if (!(kw > 0)) throw RequestError("recommended", "the rating must be above 0");
        if (!std::isfinite(kw)) throw RequestError("recommended", "the rating is too large");
        s.RecommendedPower = PowerRating::InKiloWatts(r.recommended);
    }
    // Checked before the catalogue is searched, so a wrong unit is reported even when the pump
    // name is wrong too; the conversions of the ratings below rely on it.
    Quantities::CheckUnit(Quantity::Power, r.powerUnit, "power-unit");

    const sPump pump = SelectService::FindPump(r.name);
    s.type = pump.type;
    s.Speed = pump.speed;
    result.name = pump.GetPumpName();
    result.area = r.area;
    result.motor = pump.SelectMotor(s);

    // The ratings offered instead: every motor at least as large as the shaft power.
    float shaft = pump.GetPower(s.Q, s.H, s.viscosity, s.Density);
    // Either flag moves the shaft power from the duty point to the end of the curve. Flow and head
    // are both replaced, since power at the end flow with the duty head would belong to no point
    // of the curve.
    if (s.bOpenValved || s.bMotorSizingBasedOnEndCurve) {
        const float qe = pump.GetQEnd(s.Q, s.H, s.viscosity), he = pump.GetHEnd(s.Q, s.H, s.viscosity);
        shaft = pump.GetPower(qe, he, s.viscosity, s.Density);
    }
    result.ShaftPower = shaft;
    MemoryComboBox options;
    Motor::SetPowerOptions(options, r.area, pump.speed, shaft, "kW");
    // One working unit converting to exactly 1 means the asked unit is the kilowatt itself, so
    // "kw" is shown as "kW"; another unit keeps the spelling of the request.
    result.powerUnit = Quantities::FromWorking(1, r.powerUnit) == 1 ? std::string("kW") : r.powerUnit;
    // Each item is a rating in kW followed by a space and its unit. From "18.5 kw" the part before
    // the space, 18.5, is read, converted to the shown unit and written with that unit's name. An
    // item whose number cannot be read is passed on unchanged.
    for (const auto& item : options.Items) {
        const auto kw = NumberText::Read(item.substr(0, item.find(' ')), NumberSource::CatalogueText);
        result.options.push_back(
            kw ? Maths::FormatedString(static_cast<float>(Quantities::FromWorking(*kw, result.powerUnit)), 2) + " " +
                     result.powerUnit
               : item);
    }
    return result;
}

Json MotorService::ToJson(const sMotorResult& r) {
    Json units = Duty::Units();
    for (const char* key : {"ShaftPower", "PNmin"}) units[key] = "W";
    units["KW"] = "kW";
    units["rpm"] = units["Speed"] = "rpm";
    units["IN"] = "A";
    units["Weight"] = "kg";
    units["PowerOptions"] = r.powerUnit;
    Json doc = JsonDocument::New(std::move(units));
    const sMotorSelected& m = r.motor;
    doc["name"] = r.name;
    doc["duty"] = Duty::ToJson(r.duty);
    doc["area"] = r.area;
    doc["ShaftPower"] = JsonFloat(r.ShaftPower);
    doc["PNmin"] = JsonFloat(m.PNmin);
    doc["KW"] = JsonFloat(m.KW);
    doc["rpm"] = m.rpm;
    doc["Speed"] = m.Speed;
    doc["Frame"] = m.Frame;
    doc["IN"] = JsonFloat(m.IN);
    doc["IS_IN"] = JsonFloat(m.IS_IN);
    doc["Weight"] = JsonFloat(m.Weight);
    doc["PhiD"] = JsonFloat(m.PhiD);
    doc["k"] = JsonFloat(m.k);
    // The ratings as numbers in the unit stated above, as shown (two decimals at most).
    Json ratings = Json::array();
    for (const auto& item : r.options) {
        // Reading the shown text keeps the JSON number equal to the rounded figure. An unreadable
        // item becomes null instead of being skipped, so the array stays in step with the options.
        const auto number = NumberText::Read(item.substr(0, item.find(' ')), NumberSource::Typed);
        ratings.push_back(number ? JsonFloat(static_cast<float>(*number)) : Json(nullptr));
    }
    doc["PowerOptions"] = std::move(ratings);
    return doc;
}

}  // namespace korvane
