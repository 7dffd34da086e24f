/*
 * Sets two or more pumps side by side at one duty point, as data or as a chart. Compare resolves
 * the duty once, then rates each named pump and adds its margins, motor and, where asked for, its
 * price and energy use. Figures that cannot be had stay empty, so one weak candidate does not
 * spoil the comparison. Rows and ToJson turn that result into table rows and a JSON document.
 * Chart starts from the request again and takes only the duty, the pumps and an optional system
 * curve.
 */
#include "service/CompareService.hpp"

#include "service/ChartService.hpp"
#include "service/EnergyService.hpp"
#include "service/MotorService.hpp"
#include "service/RequestError.hpp"
#include "service/SetPrice.hpp"

#include <charconv>
#include <cmath>

namespace korvane {

namespace {

// The shortest text that reads back as the same 32-bit value, "" when not finite.
std::string Number(float v) {
    if (!std::isfinite(v)) return "";
    char buf[64];
    // to_chars writes no terminating zero, so the text is cut at res.ptr. It also ignores the
    // locale, so the decimal sign is always a point: 0.1f gives "0.1".
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

std::string Optional(const std::optional<float>& v) {
    return v ? Number(*v) : "";
}

std::string Money(const std::optional<double>& v) {
    // An absent price becomes blank, not 0, which would read as free of charge. The amount stays a
    // double and is not narrowed as the other figures are.
    if (!v) return "";
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, *v);
    return std::string(buf, res.ptr);
}

}  // namespace

sPumpSelector CompareService::Query(const sCompareRequest& r, const sDuty& duty) {
    sPumpSelector s = duty.Selector();
    // Shared by Compare and Chart, so both judge the pumps by the same rule. Without a ratio, the
    // selector keeps the value it got from the duty. The negated range test also refuses NaN.
    if (r.npshRatio && !(*r.npshRatio >= 1 && *r.npshRatio <= 10))
        throw RequestError("npsh-ratio", "expected a ratio NPSHa / NPSHr from 1 to 10");
    if (r.npshRatio) s.npshRatio = static_cast<float>(*r.npshRatio);
    return s;
}

sCompareResult CompareService::Compare(const sCompareRequest& r) {
    if (r.names.size() < 2) throw RequestError("names", "name two or more pumps to compare");
    sCompareResult result;
    result.duty = Duty::Resolve(r.duty);
    const sPumpSelector s = Query(r, result.duty);
    // Set only when the request gave a ratio, as ToJson reads its presence as the ratio rule and
    // its absence as the margin rule. The value is taken from the selector, so it is the rounded
    // float that was applied.
    if (r.npshRatio) result.npshRatio = s.npshRatio;
    if (r.prices) result.currency = r.prices->Currency;
    // Either the hours or a load profile is enough to ask for energy figures.
    const bool energy = r.hours || !r.profile.empty();
    // Checked also without the hours, which alone make the cost.
    if (!(r.tariff >= 0 && std::isfinite(r.tariff)))
        throw RequestError("tariff", "the price of a kWh must be 0 or more");
    for (const auto& name : r.names) {
        // An error from FindPump is not caught here, so one bad name ends the whole comparison.
        const sPump pump = SelectService::FindPump(name);
        sComparedPump c;
        c.rate = SelectService::RateAt(pump, s, result.duty.density);
        // RateAt gets only the selector and the density, so the complete duty is put in
        // afterwards.
        c.rate.duty = result.duty;
        c.type = pump.type;
        c.speed = pump.speed;
        c.PowerRated = pump.GetPowerRated(s, result.duty.density);
        c.margins = NearMiss::Margins(pump, c.rate.spec, s);
        // Without a price list, both the price and the unpriced parts stay empty.
        if (r.prices) {
            sSetPrice set = SetPrice::At(pump, result.duty, *r.prices);
            c.price = set.price;
            c.unpriced = std::move(set.unpriced);
        }
        // The motor and energy requests get a copy of the duty without the available NPSH. The
        // rating and the margins above still use the duty with it.
        sDutyRequest plain = r.duty;
        plain.npsha.reset();
        try {
            // The motor is sized for AreaClass::SafeArea whatever the request says, so the column
            // compares the pumps on equal terms.
            sMotorRequest m;
            m.name = name;
            m.duty = plain;
            m.area = AreaClass::SafeArea;
            c.motor = MotorService::Size(m).motor.KW;
        } catch (const DatabaseError&) {
            // A database failure ends the comparison instead of showing up as a blank motor. This
            // handler must stay ahead of the general one, which swallows what it catches.
            throw;
        } catch (const Error&) {
            // outside the curves, or no catalogue motor large enough: the column says so by its blank
        }
        // A pump outside its curves at the duty point has no energy to speak of.
        if (energy && Energy::HoldsDuty(pump, s)) {
            sEnergyRequest e;
            e.name = name;
            e.duty = plain;
            e.profile = r.profile;
            e.hours = r.hours;
            e.tariff = r.tariff;
            try {
                const sEnergyAnswer a = EnergyService::Compare(e);
                const auto& methods = a.comparison.Methods;
                // The second method is used when it applies to this pump, the first otherwise.
                const sEnergyResult& used = methods[1].bApplies ? methods[1] : methods[0];
                // Energy and cost are taken over together and only when the method reached the
                // duty; otherwise both stay blank.
                if (used.bReached) c.energy = used.Energy, c.cost = used.Cost;
            } catch (const RequestError&) {
                // The hours, the profile and the tariff are the same for every pump, so a request
                // error is passed on and not treated as a shortcoming of this one.
                throw;
            } catch (const Error&) {
                // a load step the pump cannot deliver: no figure
            }
        }
        // The pumps keep the order of the names given, and a name given twice appears twice.
        result.pumps.push_back(std::move(c));
    }
    return result;
}

std::vector<CompareService::sRow> CompareService::Rows(const sCompareResult& result) {
    std::vector<sRow> rows;
    // Calls the function once per pump in result order, so every row has as many values as there
    // are pumps and a column belongs to the same pump throughout. The order of the calls below is
    // the order of the rows.
    const auto add = [&rows, &result](std::string field, std::string unit, auto value) {
        sRow row{std::move(field), std::move(unit), {}};
        for (const auto& p : result.pumps) row.values.push_back(value(p));
        rows.push_back(std::move(row));
    };
    add("type", "", [](const sComparedPump& p) { return p.type; });
    add("speed", "rpm", [](const sComparedPump& p) { return std::to_string(p.speed); });
    add("inside", "", [](const sComparedPump& p) { return std::string(p.rate.bInside ? "true" : "false"); });
    // Pointers to members let one loop read all the plain float figures; a new one needs only a
    // line here.
    const struct {
        const char* name;
        const char* unit;
        float sPumpSpec::*field;
    } fields[] = {
        {"ImpSize", "mm", &sPumpSpec::ImpSize},
        {"value", "", &sPumpSpec::value},
        {"tx", "", &sPumpSpec::tx},
        {"ty", "", &sPumpSpec::ty},
        {"Efficiency", "%", &sPumpSpec::Efficiency},
        {"Power", "W (water)", &sPumpSpec::Power},
        {"NPSH", "m", &sPumpSpec::NPSH},
        {"QBEP", "m3/h", &sPumpSpec::QBEP},
        {"HBEP", "m", &sPumpSpec::HBEP},
        {"BEP", "%", &sPumpSpec::BEP},
        {"NPSH_BEP", "m", &sPumpSpec::NPSH_BEP},
        {"Qmin", "m3/h", &sPumpSpec::Qmin},
        {"Qmax", "m3/h", &sPumpSpec::Qmax},
        {"ShutOffHead", "m", &sPumpSpec::ShutOffHead},
        {"HEnd", "m", &sPumpSpec::HEnd},
        {"HMax", "m", &sPumpSpec::HMax},
    };
    // Capturing f by reference is fine because add calls the function before the loop moves on.
    for (const auto& f : fields)
        add(f.name, f.unit, [&f](const sComparedPump& p) { return Number(p.rate.spec.*(f.field)); });
    add("PowerRated", "W", [](const sComparedPump& p) { return Number(p.PowerRated); });
    add("red", "", [](const sComparedPump& p) { return std::string(p.rate.spec.bRed ? "true" : "false"); });
    add("flags", "", [](const sComparedPump& p) {
        std::string out;
        for (const auto& flag : SelectService::Flags(p.rate.spec)) out += (out.empty() ? "" : " ") + flag;
        return out;
    });
    add("NPSH test", "", [](const sComparedPump& p) { return SelectService::NPSHStatus(p.margins); });
    // When NPSH was not checked, the margin holds no finding, so the cell is left blank. The ratio
    // row follows the same rule.
    add("NPSH margin", "m",
        [](const sComparedPump& p) { return p.margins.bNPSHChecked ? Number(p.margins.NPSHMargin) : std::string(); });
    add("NPSH ratio", "",
        [](const sComparedPump& p) { return p.margins.bNPSHChecked ? Number(p.margins.NPSHRatio) : std::string(); });
    add("head reserve", "m", [](const sComparedPump& p) { return Number(p.margins.HeadReserve); });
    add("motor", "kW", [](const sComparedPump& p) { return Optional(p.motor); });
    add("energy", "kWh/a", [](const sComparedPump& p) { return Optional(p.energy); });
    add("energy cost", "/a", [](const sComparedPump& p) { return Optional(p.cost); });
    // The currency stands in the unit column. Without a price list it is blank, and so are the
    // prices.
    add("price", result.currency.value_or(""), [](const sComparedPump& p) { return Money(p.price); });
    add("price on request", "", [](const sComparedPump& p) {
        std::string out;
        // The parts are parted by "; " and not by a space as the flags are, so names of several
        // words can be told apart.
        for (const auto& part : p.unpriced) out += (out.empty() ? "" : "; ") + part;
        return out;
    });
    return rows;
}

Json CompareService::ToJson(const sCompareResult& result) {
    // Starts from the units of the rating's own figures and adds those of the fields that the
    // comparison brings in.
    Json units = SelectService::SpecUnits();
    units["speed"] = "rpm";
    units["PowerRated"] = "W";
    units["motor"] = "kW";
    units["energy"] = "kWh";
    Json doc = JsonDocument::New(std::move(units));
    doc["duty"] = Duty::ToJson(result.duty);
    doc["npshRule"] =
        result.npshRatio ? Json{{"rule", "ratio"}, {"ratio", JsonFloat(*result.npshRatio)}} : Json{{"rule", "margin"}};
    Json pumps = Json::array();
    for (const auto& p : result.pumps) {
        // Absent figures become null here, where Rows leaves a blank. The motor, energy and cost
        // are written as floats, while the price keeps its double precision.
        Json j{{"name", p.rate.name},
               {"type", p.type},
               {"speed", p.speed},
               {"bInside", p.rate.bInside},
               {"flags", SelectService::Flags(p.rate.spec)},
               {"PowerRated", JsonFloat(p.PowerRated)},
               {"spec", SelectService::SpecJson(p.rate.spec)},
               {"margins", SelectService::MarginsJson(p.margins)},
               {"motor", p.motor ? JsonFloat(*p.motor) : Json(nullptr)},
               {"energy", p.energy ? JsonFloat(*p.energy) : Json(nullptr)},
               {"energyCost", p.cost ? JsonFloat(*p.cost) : Json(nullptr)},
               {"price", p.price ? Json(*p.price) : Json(nullptr)},
               {"unpriced", p.unpriced}};
        pumps.push_back(std::move(j));
    }
    doc["pumps"] = std::move(pumps);
    doc["currency"] = result.currency ? Json(*result.currency) : Json(nullptr);
    return doc;
}

void CompareService::Chart(const sCompareRequest& r, const std::string& path) {
    // Repeats the test in Compare, because Chart does not go through it. It needs no motor, price
    // or energy figures.
    if (r.names.size() < 2) throw RequestError("names", "name two or more pumps to compare");
    const sDuty duty = Duty::Resolve(r.duty);
    const sPumpSelector s = Query(r, duty);
    std::vector<sPump> pumps;
    for (const auto& name : r.names) pumps.push_back(SelectService::FindPump(name));
    std::optional<sSystemCurve> system;
    if (r.staticHead) {
        // The limits apply to the converted head. With a duty head of 50 m, 0 and 49.9 pass but 50
        // does not, since the system curve would then have no rise left between zero flow and the
        // duty flow.
        const auto head = static_cast<float>(Quantities::Working(*r.staticHead, Quantity::Head, "static-head"));
        if (!(head >= 0 && head < duty.H))
            throw RequestError("static-head", "the static head must be 0 or more and below the duty head");
        system = SystemCurve::FromDutyPoint(head, duty.Q, duty.H);
    }
    const std::int32_t width = CompareChart::DefaultWidth;
    // The height follows from the width, so both must come from the same value. Without a static
    // head, system is empty and is handed on as such.
    ChartService::WritePage(path, width, CompareChart::PageHeight(width),
                            [&](Graphics& g) { CompareChart::Draw(g, pumps, s, duty.density, width, system); });
}

}  // namespace korvane
