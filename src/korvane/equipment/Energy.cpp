// Annual energy of a pump under throttling, impeller trim and variable speed.
#include "korvane/equipment/Energy.hpp"

#include <algorithm>
#include <cmath>

#include "korvane/Error.hpp"
#include "korvane/equipment/detail/Transmission.hpp"
#include "korvane/hydraulics/detail/PumpModel.hpp"

namespace korvane {

namespace {

// Works out a year's energy and cost of one pump under each control method. The comparison checks
// the query, lays a system curve through the duty point and finds, for every load step and method,
// the head, speed and shaft power. Only then is the motor settled, because a rating left open is
// sized from the highest shaft power over all three methods. A second pass turns shaft power into
// electrical input, since motor load, and with it motor efficiency, depends on that rating.
constexpr std::array<float, 26> kRatings{0.37f, 0.55f, 0.75f, 1.1f, 1.5f, 2.2f, 3,  4,   5.5f, 7.5f, 11,  15,  18.5f,
                                         22,    30,    37,    45,   55,   75,   90, 110, 132,  160,  200, 250, 315};

float F(double v) {
    return static_cast<float>(v);
}

// Moves the design point to one load step; everything but Q, H and bNPSH carries over from the
// design selector.
sPumpSelector At(const sPumpSelector& design, float Q, float H) {
    sPumpSelector s = design;
    s.Q = Q;
    s.H = H;
    s.bNPSH = false;
    return s;
}

// Where the pump runs for one load step under one method, before the motor.
struct Duty {
    float head = 0;
    std::int32_t speed = 0;
    float shaft = 0;
    // Stays false, with a shaft power of 0, for a step the method cannot deliver; the motor sizing
    // and the energy sum both skip such steps.
    bool reached = false;
};

// A fixed-speed impeller at flow q: the valve takes what the pump gives above the system.
Duty Throttled(const sPump& pump, const sPumpSelector& at, const sIndexSelector& impeller, float systemHead,
               float viscosity, float Density) {
    Duty d;
    d.head = SpeedChange::GetImpellerHead(pump, at, impeller);
    d.speed = pump.speed;
    // A head that is not a number compares false here, so the step counts as not delivered.
    d.reached = d.head >= systemHead;
    // Power is taken at the pump's own head, not the system head, because the surplus burnt in the
    // valve still has to be paid for at the shaft.
    if (d.reached) d.shaft = pump.GetPower(at.Q, d.head, viscosity, Density);
    return d;
}

void Check(bool ok, const std::string& message) {
    if (!ok) throw Error(message);
}

}  // namespace

// The margin is chosen by the shaft power itself, before the coupling loss is added: 30000 W takes
// 1.15, so 34500 W divided by the transmission factor.
double Energy::GetRequiredPower(float shaftPower) {
    return shaftPower / kTransmissionDouble * sPump::GetFS(shaftPower);
}

float Energy::GetMotorRating(float shaftPower) {
    const double need = GetRequiredPower(shaftPower) / 1000.0;
    // Relies on the ratings standing in ascending order: a need of 16 kW passes over 15 and stops
    // at 18.5.
    for (float r : kRatings)
        if (r >= need) return r;
    // Above the largest listed rating the need is rounded up to a whole kW, so 320.4 gives 321.
    return F(std::ceil(need));
}

sEnergyComparison Energy::Compare(const sPump& pump, const sPumpSelector& selector, float Density,
                                  const sEnergyQuery& query) {
    Check(!query.Profile.empty(), "the load profile is empty");
    double hours = 0;
    for (const auto& step : query.Profile) {
        // The conditions state what is allowed, so a value that is not a number fails them and
        // raises the error.
        Check(step.FlowFraction > 0 && step.FlowFraction <= 1,
              "a flow fraction of the load profile must be above 0 and at most 1");
        Check(step.Hours >= 0 && std::isfinite(step.Hours), "the hours of a load step must be 0 or more");
        hours += step.Hours;
    }
    // 8784 is 366 days of 24 hours; a profile may cover less than a year.
    Check(hours <= 8784, "the load profile holds more hours than a year");
    Check(query.Tariff >= 0 && std::isfinite(query.Tariff), "the tariff must be 0 or more");
    Check(query.DriveEfficiency > 0 && query.DriveEfficiency <= 1,
          "the drive efficiency must be above 0 and at most 1");
    Check(query.MotorEfficiency >= 0 && query.MotorEfficiency < 100, "the motor efficiency must be below 100 %");
    Check(query.MotorRating >= 0 && std::isfinite(query.MotorRating), "the motor rating must be above 0");
    Check(selector.Q > 0 && selector.H > 0, "the duty point needs a flow and a head above 0");
    Check(query.StaticHead >= 0 && query.StaticHead < selector.H, "the static head must lie below the duty head");
    // Trimming needs a trim: the duty point between the catalogue impellers.
    if (!pump.IsInside(selector)) throw Error("the duty point lies outside the curves of " + pump.GetPumpName());

    sEnergyComparison out;
    out.System = SystemCurve::FromDutyPoint(query.StaticHead, selector.Q, selector.H);
    const float viscosity = PumpModel::LiquidViscosity(selector);
    const sIndexSelector largest = SpeedChange::GetImpeller(pump, selector, SpeedImpeller::Largest);
    const sIndexSelector trimmed = SpeedChange::GetImpeller(pump, selector, SpeedImpeller::Trimmed);
    const sIndexSelector driven = query.Impeller == SpeedImpeller::Largest ? largest : trimmed;

    // Shaft side first: the motor is sized for the largest power any method draws.
    std::array<std::vector<Duty>, 3> duties;
    // Both run parallel to the profile, as does each list in `duties`; the second pass reads all
    // of them with one index.
    std::vector<float> flows, systemHeads;  // of each load step, m3/h and m
    float peak = 0;
    for (const auto& step : query.Profile) {
        const float q = flows.emplace_back(F(static_cast<double>(selector.Q) * step.FlowFraction));
        const float hs = systemHeads.emplace_back(SystemCurve::GetHead(out.System, q));
        const sPumpSelector at = At(selector, q, hs);
        duties[0].push_back(Throttled(pump, at, largest, hs, viscosity, Density));
        duties[1].push_back(Throttled(pump, at, trimmed, hs, viscosity, Density));
        // Remains not reached for any status other than the two handled below.
        Duty vs;
        const sSpeedRating r = SpeedChange::RateAtSpeed(pump, at, driven, query.MinSpeed, pump.speed);
        if (r.Status == SpeedStatus::Found) {
            // At the speed found the pump head is taken as the system head, so nothing is left for
            // a valve.
            vs = {hs, r.Speed, r.pump.GetPower(q, hs, viscosity, Density), true};
        } else if (r.Status == SpeedStatus::BelowMinSpeed) {
            // Held at its lowest speed, the drive leaves the rest to the valve.
            vs = Throttled(SpeedChange::ScalePump(pump, query.MinSpeed), at, driven, hs, viscosity, Density);
        }
        duties[2].push_back(vs);
        // Looks at the duty each method has just added. A power that is not finite is left out so
        // that it cannot spoil the sizing.
        for (const auto& d : duties)
            if (d.back().reached && std::isfinite(d.back().shaft)) peak = std::max(peak, d.back().shaft);
    }
    // With no step delivered the peak is 0, and sizing gives the smallest rating, 0.37 kW.
    out.MotorRating = query.MotorRating > 0 ? query.MotorRating : GetMotorRating(peak);
    out.MotorEfficiency =
        query.MotorEfficiency > 0
            ? query.MotorEfficiency
            : MotorEfficiency::GetNominal(query.Class, MotorEfficiency::GetPoles(pump.speed), out.MotorRating);

    // The index serves as ControlMethod value, as place in `duties` and as place in Methods, so
    // all three must keep the same order.
    for (std::size_t m = 0; m < 3; ++m) {
        sEnergyResult& result = out.Methods[m];
        result.Method = static_cast<ControlMethod>(m);
        result.bReached = true;
        const double drive = m == 2 ? query.DriveEfficiency : 1.0;
        double energy = 0;
        for (std::size_t i = 0; i < query.Profile.size(); ++i) {
            const Duty& d = duties[m][i];
            sLoadResult p;
            p.FlowFraction = query.Profile[i].FlowFraction;
            p.Hours = query.Profile[i].Hours;
            p.Q = flows[i];
            p.SystemHead = systemHeads[i];
            p.bReached = d.reached;
            result.bReached = result.bReached && d.reached;
            // An undelivered step keeps its zeros and adds no energy, so the total of a method
            // with bReached false covers only the steps it delivers.
            if (d.reached) {
                p.H = d.head;
                p.Speed = d.speed;
                p.ShaftPower = d.shaft;
                const double motorOut = d.shaft / kTransmissionDouble;
                // The rating is in kW and the output in W: 9000 W on a 15 kW motor is a load of
                // 0.6.
                p.MotorLoad = F(motorOut / (out.MotorRating * 1000.0));
                p.MotorEfficiency = MotorEfficiency::GetAtLoad(out.MotorEfficiency, p.MotorLoad);
                // The test avoids a division by zero. With 9000 W, 90 % and a drive of 0.97 the
                // input is about 10309 W, and 2000 hours of it make about 20619 kWh.
                if (p.MotorEfficiency > 0) p.InputPower = F(motorOut / (p.MotorEfficiency / 100.0) / drive);
                p.Energy = F(p.InputPower / 1000.0 * p.Hours);
                energy += p.Energy;
            }
            result.Points.push_back(p);
        }
        result.Energy = F(energy);
        result.Cost = F(energy * query.Tariff);
    }
    return out;
}

}  // namespace korvane
