// Rates a five-impeller end-suction pump at a duty point and prints the rating.
//
//   korvane_rate_example [Q H [viscosity [NPSHa]]]
//
// Q in m3/h, H in m, viscosity in cSt (1 = water), NPSHa (NPSH available) in m.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "korvane/korvane.hpp"

namespace {

// Catalogue points of one impeller; entries pair up by position, so H[i] and P[i] belong to Q[i],
// and N[i] to QN[i]. The table below fills it by member order, so swapping two float members would
// still compile but put the figures in the wrong places.
struct CurveData {
    float impSize;
    float Q[5], H[5], P[5];  // m3/h, m, kW
    // NPSH has its own flows because its points do not start at zero flow: the 266 mm row begins
    // at 20 m3/h.
    float QN[6], N[6];       // m3/h, m
    float QBEP, HBEP, BEP;   // m3/h, m, %
};

// Catalogue curves of an OH2 80-250 at 1450 rpm, largest impeller first.
const CurveData kCurves[5] = {
    {266,
     {0, 35, 70, 105, 140},
     {22.5f, 22.3f, 20.99f, 18.59f, 15.08f},
     {2.1f, 4.4f, 6.26f, 7.68f, 8.65f},
     {20, 45, 70, 95, 120, 140},
     {1.05f, 1.24f, 1.59f, 2.08f, 2.73f, 3.35f},
     110.5f,
     18.11f,
     69.4f},
    {250,
     {0, 32.9f, 65.8f, 98.7f, 131.6f},
     {19.87f, 19.7f, 18.55f, 16.42f, 13.32f},
     {1.76f, 3.69f, 5.25f, 6.44f, 7.26f},
     {18.8f, 42.3f, 65.8f, 89.3f, 112.8f, 131.6f},
     {0.93f, 1.1f, 1.4f, 1.84f, 2.41f, 2.96f},
     103.9f,
     16.0f,
     68.7f},
    {235,
     {0, 30.9f, 61.8f, 92.8f, 123.7f},
     {17.56f, 17.4f, 16.39f, 14.51f, 11.77f},
     {1.49f, 3.11f, 4.43f, 5.43f, 6.12f},
     {17.7f, 39.8f, 61.8f, 83.9f, 106, 123.7f},
     {0.82f, 0.97f, 1.24f, 1.63f, 2.13f, 2.62f},
     97.6f,
     14.14f,
     67.7f},
    {220,
     {0, 28.9f, 57.9f, 86.8f, 115.8f},
     {15.39f, 15.25f, 14.36f, 12.72f, 10.32f},
     {1.24f, 2.59f, 3.69f, 4.52f, 5.1f},
     {16.5f, 37.2f, 57.9f, 78.6f, 99.2f, 115.8f},
     {0.72f, 0.85f, 1.09f, 1.42f, 1.87f, 2.29f},
     91.4f,
     12.39f,
     66.6f},
    {205,
     {0, 27, 53.9f, 80.9f, 107.9f},
     {13.36f, 13.24f, 12.47f, 11.04f, 8.96f},
     {1.02f, 2.14f, 3.05f, 3.74f, 4.21f},
     {15.4f, 34.7f, 53.9f, 73.2f, 92.5f, 107.9f},
     {0.62f, 0.74f, 0.94f, 1.24f, 1.62f, 1.99f},
     85.2f,
     10.76f,
     65.2f},
};

// Copies the table row by row into the pump, keeping largest impeller first; main prints entries 0
// and 4 as the largest and smallest, so that order must hold.
korvane::sPump CataloguePump() {
    korvane::sPump pump;
    pump.type = "OH2";
    pump.model1 = 80;
    pump.model2 = 250;
    pump.speed = 1450;
    for (std::size_t c = 0; c < 5; ++c) {
        const CurveData& d = kCurves[c];
        korvane::sPumpCurve& curve = pump.pumpCurves[c];
        curve.ImpSize = curve.ImpSizeNPSH = d.impSize;
        for (std::size_t i = 0; i < 5; ++i) {
            // Head and power were read at the same flows, so one Q column serves both abscissas:
            // for 266 mm, 70 m3/h pairs with 20.99 m and 6.26 kW.
            curve.Q[i] = curve.QPower[i] = d.Q[i];
            curve.H[i] = d.H[i];
            curve.Power[i] = d.P[i];
        }
        for (std::size_t i = 0; i < 6; ++i) {
            curve.QNPSH[i] = d.QN[i];
            curve.NPSH[i] = d.N[i];
        }
        curve.QBEP = d.QBEP;
        curve.HBEP = d.HBEP;
        curve.BEP = d.BEP;
    }
    // Comes after the loop so that it works on five filled curves.
    pump.ComputeCoeff();
    return pump;
}

// Arguments can only be left out from the right, since a missing position takes its fallback. The
// whole word must be a number: "90x" stops the parse at x, an empty word consumes nothing, and
// both end the program with status 1.
float Argument(int argc, char** argv, int i, float fallback) {
    if (i >= argc) return fallback;
    char* end = nullptr;
    const float v = std::strtof(argv[i], &end);
    if (end == argv[i] || *end != '\0') {
        std::fprintf(stderr, "korvane_rate_example: '%s' is not a number\n", argv[i]);
        std::exit(1);
    }
    return v;
}

std::string Flags(const korvane::sPumpSpec& s) {
    std::string out;
    auto add = [&](bool set, const char* name) {
        if (!set) return;
        // The separator goes in before every entry but the first, so one flag prints without a
        // comma.
        if (!out.empty()) out += ", ";
        out += name;
    };
    add(s.DefectNPSH, "NPSH margin not met");
    add(s.DefectAllowableRegion, "outside allowable region");
    add(s.DefectPreferedRegion, "outside preferred region");
    add(s.DefectFreelanceQH, "head curve too flat");
    add(s.DefectNotHExcessive5, "less than 10 % head reserve");
    return out.empty() ? "none" : out;
}

}  // namespace

int main(int argc, char** argv) {
    korvane::sPumpSelector duty;
    // The default duty lies between the curves: at 90 m3/h, straight lines between table points
    // give about 19.6 m for 266 mm and 10.3 m for 205 mm, around the 15 m asked.
    duty.Q = Argument(argc, argv, 1, 90.0f);
    duty.H = Argument(argc, argv, 2, 15.0f);
    duty.viscosity = Argument(argc, argv, 3, 1.0f);
    // An exact comparison works here because both the fallback and a typed "1" give exactly 1.0f.
    duty.bViscosity = duty.viscosity != 1.0f;
    duty.npsh = Argument(argc, argv, 4, 5.0f);
    duty.bNPSH = true;

    const korvane::sPump pump = CataloguePump();
    const korvane::sPumpSpec spec = pump.GetPumpSpec(duty);
    // Only picks the wording of the envelope line; the rating is printed either way.
    const bool inside = pump.IsInside(duty);

    std::printf("Pump         %s  (model %s, %d rpm, nozzles %s)\n", pump.GetPumpName().c_str(),
                pump.GetModel().c_str(), pump.speed, pump.GetNozzleSpecification().c_str());
    const std::string liquid =
        duty.bViscosity ? korvane::Maths::FormatedString(duty.viscosity, 2) + " cSt" : std::string("water");
    std::printf("Duty point   %.1f m3/h at %.1f m, %s, NPSH available %.1f m\n", duty.Q, duty.H, liquid.c_str(),
                duty.npsh);
    std::printf("Envelope     %s\n", inside ? "the duty point lies within the impeller range"
                                            : "outside the impeller range: figures are extrapolated");
    std::printf("Impeller     %.1f mm (largest %.0f, smallest %.0f)\n", spec.ImpSize, pump.pumpCurves[0].ImpSize,
                pump.pumpCurves[4].ImpSize);
    std::printf("Efficiency   %.1f %%  (best %.1f %% at %.1f m3/h, %.1f m)\n", spec.Efficiency, spec.BEP, spec.QBEP,
                spec.HBEP);
    // The rating holds power in watts, hence the division, while the table above is in kW.
    std::printf("Power        %.2f kW at 1000 kg/m3 (rated %.2f kW)\n", spec.Power / 1000,
                pump.GetPowerRated(duty, 1000) / 1000);
    std::printf("NPSH         %.2f m required (%.2f m at best efficiency)\n", spec.NPSH, spec.NPSH_BEP);
    std::printf("Curve        %.1f to %.1f m3/h, shut-off %.1f m, end %.1f m\n", spec.Qmin, spec.Qmax, spec.ShutOffHead,
                spec.HEnd);
    // The red mark is read from its own field, not derived from the flag text.
    std::printf("Flags        %s%s\n", Flags(spec).c_str(), spec.bRed ? "  [red]" : "");
    std::printf("Value        %.1f\n", spec.value);
    return 0;
}
