// Annual energy of a pump under throttling, impeller trim and variable speed.
#include "korvane/equipment/Energy.hpp"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>
#include <string>
#include <utility>

#include "korvane/Error.hpp"
#include "korvane/equipment/detail/Transmission.hpp"
#include "korvane/hydraulics/Maths.hpp"
#include "korvane/hydraulics/detail/PumpModel.hpp"

namespace korvane {

// The library's internals, used here by their plain names.
using namespace detail;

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
    bool reached = false;
    bool belowMinFlow = false;
    bool viscosityRange = false;
};

// The flags of a pump as it runs at (at.Q, d.head): the allowable region's lower edge and the viscosity
// correction's range move with the impeller and the speed.
void Mark(Duty& d, const sPump& asRun, const sPumpSelector& at) {
    const sPumpSpec s = asRun.GetPumpSpec(At(at, at.Q, d.head));
    d.belowMinFlow = at.Q < F(0.3f * static_cast<double>(s.QBEP));
    d.viscosityRange = s.DefectViscosityRange;
}

// A fixed-speed impeller at flow q: the valve takes what the pump gives above the system.
Duty Throttled(const sPump& pump, const sPumpSelector& at, const sIndexSelector& impeller, float systemHead,
               float viscosity, float Density) {
    Duty d;
    d.head = SpeedChange::GetImpellerHead(pump, at, impeller);
    d.speed = pump.speed;
    d.reached = SpeedChange::MeetsHead(d.head, systemHead);
    if (d.reached) {
        d.shaft = pump.GetPower(at.Q, d.head, viscosity, Density);
        Mark(d, pump, at);
    }
    return d;
}

void Check(bool ok, const std::string& message) {
    if (!ok) throw Error(message);
}

std::string Text(double v, int decimals) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(decimals) << v;
    return out.str();
}

// "load step 2 (50 % of the duty flow)", as the user counts the steps.
std::string StepName(std::size_t i, float fraction) {
    return "load step " + std::to_string(i + 1) + " (" + Text(fraction * 100.0, 0) + " % of the duty flow)";
}

// Representative efficiencies of PWM drives: rows by rating in hp, columns by load over the rating.
constexpr std::array<double, 11> kDriveHp{3, 5, 10, 20, 30, 50, 60, 75, 100, 200, 400};
constexpr std::array<double, 7> kDriveLoad{0.016, 0.125, 0.25, 0.42, 0.5, 0.75, 1.0};
constexpr std::array<std::array<double, 7>, 11> kDriveEfficiency{{
    {0.31, 0.77, 0.86, 0.90, 0.91, 0.93, 0.94},
    {0.35, 0.80, 0.88, 0.91, 0.92, 0.94, 0.95},
    {0.41, 0.83, 0.90, 0.93, 0.94, 0.95, 0.96},
    {0.47, 0.86, 0.93, 0.94, 0.95, 0.96, 0.97},
    {0.50, 0.88, 0.93, 0.95, 0.95, 0.96, 0.97},
    {0.46, 0.86, 0.92, 0.95, 0.95, 0.96, 0.97},
    {0.51, 0.87, 0.92, 0.95, 0.95, 0.96, 0.97},
    {0.47, 0.86, 0.93, 0.95, 0.96, 0.97, 0.97},
    {0.55, 0.89, 0.94, 0.95, 0.96, 0.97, 0.97},
    {0.61, 0.91, 0.95, 0.96, 0.96, 0.97, 0.97},
    {0.61, 0.91, 0.95, 0.96, 0.96, 0.97, 0.97},
}};
constexpr double kWattsPerHp = 745.69987;

// The interval of a sorted axis that holds x (held to the axis) and the place in it, 0 to 1.
template <std::size_t N>
std::pair<std::size_t, double> Place(const std::array<double, N>& axis, double x) {
    x = std::clamp(x, axis.front(), axis.back());
    std::size_t i = 0;
    while (i + 2 < N && x > axis[i + 1]) ++i;
    return {i, (x - axis[i]) / (axis[i + 1] - axis[i])};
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

float Energy::GetDriveEfficiency(float ratedPower, float load) {
    const auto [r, u] = Place(kDriveHp, ratedPower * 1000.0 / kWattsPerHp);
    const auto [c, v] = Place(kDriveLoad, load);
    const auto row = [&](std::size_t k) {
        return kDriveEfficiency[k][c] + (kDriveEfficiency[k][c + 1] - kDriveEfficiency[k][c]) * v;
    };
    return F(row(r) + (row(r + 1) - row(r)) * u);
}

bool Energy::HoldsDuty(const sPump& pump, const sPumpSelector& selector) {
    if (pump.IsInside(selector)) return true;
    const std::int32_t largest = pump.GetLargestCurve();
    if (largest != pump.GetSmallestCurve() ||
        Maths::IsZeroArray(pump.pumpCurves[static_cast<std::size_t>(largest)].Coeff))
        return false;
    const sPumpCurve& curve = pump.pumpCurves[static_cast<std::size_t>(largest)];
    return selector.Q > 0 && selector.Q <= curve.ConvertToViscosQ(selector, 4) &&
           SpeedChange::MeetsHead(SpeedChange::GetImpellerHead(pump, selector, {largest, largest, 1.0f}), selector.H);
}

sEnergyComparison Energy::Compare(const sPump& pump, const sPumpSelector& selector, float Density,
                                  const sEnergyQuery& query) {
    Check(!query.Profile.empty(), "the load profile is empty");
    double hours = 0;
    for (std::size_t i = 0; i < query.Profile.size(); ++i) {
        const sLoadPoint& step = query.Profile[i];
        Check(step.FlowFraction >= kMinFlowFraction && step.FlowFraction <= 1,
              "load step " + std::to_string(i + 1) + ": the flow fraction must be at least " +
                  Text(kMinFlowFraction, 2) + " and at most 1");
        Check(step.Hours >= 0 && std::isfinite(step.Hours),
              "load step " + std::to_string(i + 1) + ": the hours must be 0 or more");
        hours += step.Hours;
    }
    Check(hours <= 8784, "the load profile holds more hours than a year");
    Check(query.Tariff >= 0 && std::isfinite(query.Tariff), "the tariff must be 0 or more");
    Check(query.DriveEfficiency > 0 && query.DriveEfficiency <= 1,
          "the drive efficiency must be above 0 and at most 1");
    Check(query.MotorEfficiency >= 0 && query.MotorEfficiency < 100, "the motor efficiency must be below 100 %");
    Check(query.MotorRating >= 0 && std::isfinite(query.MotorRating), "the motor rating must be above 0");
    Check(selector.Q > 0 && selector.H > 0, "the duty point needs a flow and a head above 0");
    Check(query.StaticHead >= 0 && query.StaticHead < selector.H, "the static head must lie below the duty head");
    if (!HoldsDuty(pump, selector)) throw Error("the duty point lies outside the curves of " + pump.GetPumpName());
    // With one impeller curve there is nothing to trim between: the trim drops out and the drive turns that
    // impeller.
    const bool trims = pump.IsInside(selector);
    if (!trims && query.Impeller == SpeedImpeller::Trimmed)
        throw Error(pump.GetPumpName() + " has one impeller curve: there is no trimmed impeller for the drive to turn");

    sEnergyComparison out;
    out.System = SystemCurve::FromDutyPoint(query.StaticHead, selector.Q, selector.H);
    out.Methods[1].bApplies = trims;
    const float viscosity = PumpModel::LiquidViscosity(selector);
    const sIndexSelector largest = SpeedChange::GetImpeller(pump, selector, SpeedImpeller::Largest);
    const sIndexSelector trimmed = trims ? SpeedChange::GetImpeller(pump, selector, SpeedImpeller::Trimmed) : largest;
    const sIndexSelector driven = query.Impeller == SpeedImpeller::Largest ? largest : trimmed;

    // Shaft side first: the motor is sized for the largest power any method draws, at the duty point (the
    // last of the fractions) or at a step.
    std::vector<float> fractions;
    for (const auto& step : query.Profile) fractions.push_back(step.FlowFraction);
    fractions.push_back(1);
    std::array<std::vector<Duty>, 3> duties;
    std::vector<float> flows, systemHeads;  // of each load step, m3/h and m
    float peak = 0;
    for (std::size_t i = 0; i < fractions.size(); ++i) {
        const float q = flows.emplace_back(F(static_cast<double>(selector.Q) * fractions[i]));
        const float hs = systemHeads.emplace_back(SystemCurve::GetHead(out.System, q));
        const sPumpSelector at = At(selector, q, hs);
        duties[0].push_back(Throttled(pump, at, largest, hs, viscosity, Density));
        duties[1].push_back(trims ? Throttled(pump, at, trimmed, hs, viscosity, Density) : Duty{});
        Duty vs;
        const sSpeedRating r = SpeedChange::RateAtSpeed(pump, at, driven, query.MinSpeed, pump.speed);
        if (r.Status == SpeedStatus::Found) {
            vs = {hs, r.Speed, r.pump.GetPower(q, hs, viscosity, Density), true};
            Mark(vs, r.pump, at);
        } else if (r.Status == SpeedStatus::BelowMinSpeed) {
            // Held at its lowest speed, the drive leaves the rest to the valve.
            vs = Throttled(SpeedChange::ScalePump(pump, query.MinSpeed), at, driven, hs, viscosity, Density);
        }
        duties[2].push_back(vs);
        for (std::size_t m = 0; m < 3; ++m) {
            const Duty& d = duties[m].back();
            if (!out.Methods[m].bApplies) continue;
            // A method that cannot deliver a step has no figure for it; leaving the step out would make the
            // method look cheaper than it is.
            if (!d.reached)
                throw Error((i < query.Profile.size() ? StepName(i, fractions[i]) : std::string("the duty point")) +
                            ": " +
                            (m == 0   ? "throttling"
                             : m == 1 ? "the trimmed impeller"
                                      : "the drive") +
                            " of " + pump.GetPumpName() + " cannot deliver " + Text(q, 1) +
                            " m3/h against the system's " + Text(hs, 2) + " m");
            if (std::isfinite(d.shaft)) peak = std::max(peak, d.shaft);
        }
    }
    out.PeakShaftPower = peak;
    out.MotorRating = query.MotorRating > 0 ? query.MotorRating : GetMotorRating(peak);
    out.MotorEfficiency =
        query.MotorEfficiency > 0
            ? query.MotorEfficiency
            : MotorEfficiency::GetNominal(query.Class, MotorEfficiency::GetPoles(pump.speed, query.Frequency),
                                          out.MotorRating, query.Frequency);

    for (std::size_t m = 0; m < 3; ++m) {
        sEnergyResult& result = out.Methods[m];
        result.Method = static_cast<ControlMethod>(m);
        result.bReached = result.bApplies;
        if (!result.bApplies) continue;
        double energy = 0;
        for (std::size_t i = 0; i < query.Profile.size(); ++i) {
            const Duty& d = duties[m][i];
            sLoadResult p;
            p.FlowFraction = query.Profile[i].FlowFraction;
            p.Hours = query.Profile[i].Hours;
            p.Q = flows[i];
            p.SystemHead = systemHeads[i];
            p.bReached = d.reached;
            p.bBelowMinFlow = d.belowMinFlow;
            p.bViscosityRange = d.viscosityRange;
            p.H = d.head;
            p.Speed = d.speed;
            p.ShaftPower = d.shaft;
            const double motorOut = d.shaft / kTransmissionDouble;
            p.MotorLoad = F(motorOut / (out.MotorRating * 1000.0));
            p.MotorEfficiency = MotorEfficiency::GetAtLoad(out.MotorEfficiency, p.MotorLoad);
            if (m == 2)
                p.DriveEfficiency =
                    query.bDriveTable ? GetDriveEfficiency(out.MotorRating, p.MotorLoad) : query.DriveEfficiency;
            const double drive = m == 2 ? p.DriveEfficiency : 1.0;
            if (p.MotorEfficiency > 0) p.InputPower = F(motorOut / (p.MotorEfficiency / 100.0) / drive);
            p.Energy = F(p.InputPower / 1000.0 * p.Hours);
            energy += p.Energy;
            result.Points.push_back(p);
        }
        result.Energy = F(energy);
        result.Cost = F(energy * query.Tariff);
    }
    // The duty point counts as much as any step.
    for (std::size_t m = 0; m < 3; ++m)
        if (out.Methods[m].bApplies)
            for (const Duty& d : duties[m]) out.bViscosityRange = out.bViscosityRange || d.viscosityRange;
    return out;
}

}  // namespace korvane
