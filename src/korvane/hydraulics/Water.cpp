#include "korvane/hydraulics/Water.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "korvane/Error.hpp"
#include "korvane/hydraulics/Maths.hpp"

namespace korvane {

namespace {

// Region 1 of the formulation: exponents I and J and coefficients n of its Gibbs energy.
struct Term {
    int I;
    int J;
    double n;
};

constexpr std::array<Term, 34> kRegion1 = {{
    {0, -2, 0.14632971213167},        {0, -1, -0.84548187169114},       {0, 0, -0.37563603672040e1},
    {0, 1, 0.33855169168385e1},       {0, 2, -0.95791963387872},        {0, 3, 0.15772038513228},
    {0, 4, -0.16616417199501e-1},     {0, 5, 0.81214629983568e-3},      {1, -9, 0.28319080123804e-3},
    {1, -7, -0.60706301565874e-3},    {1, -1, -0.18990068218419e-1},    {1, 0, -0.32529748770505e-1},
    {1, 1, -0.21841717175414e-1},     {1, 3, -0.52838357969930e-4},     {2, -3, -0.47184321073267e-3},
    {2, 0, -0.30001780793026e-3},     {2, 1, 0.47661393906987e-4},      {2, 3, -0.44141845330846e-5},
    {2, 17, -0.72694996297594e-15},   {3, -4, -0.31679644845054e-4},    {3, 0, -0.28270797985312e-5},
    {3, 6, -0.85205128120103e-9},     {4, -5, -0.22425281908000e-5},    {4, -2, -0.65171222895601e-6},
    {4, 10, -0.14342885306980e-12},   {5, -8, -0.40516996860117e-6},    {8, -11, -0.12734301741641e-8},
    {8, -6, -0.17424871230634e-9},    {21, -29, -0.68762131295531e-18}, {23, -31, 0.14478078148014e-19},
    {29, -38, 0.26335781662795e-22},  {30, -39, -0.11947622640071e-22}, {31, -40, 0.18228094581404e-23},
    {32, -41, -0.93537087292458e-25},
}};

// Coefficients of the saturation-pressure equation.
constexpr std::array<double, 10> kSaturation = {
    0.11670521452767e4, -0.72421316703206e6, -0.17073846940092e2, 0.12020824702470e5, -0.32325550322333e7,
    0.14915108613530e2, -0.48232657361591e4, 0.40511340542057e6,  -0.23855557567849,  0.65017534844798e3};

constexpr double kGasConstant = 0.461526;  // specific gas constant of water, kJ/(kg K)
constexpr double kAtmosphere = 0.101325;   // MPa

}  // namespace

double Water::SaturationPressure(double T) {
    const auto& n = kSaturation;
    const double theta = T + n[8] / (T - n[9]);
    const double A = theta * theta + n[0] * theta + n[1];
    const double B = n[2] * theta * theta + n[3] * theta + n[4];
    const double C = n[5] * theta * theta + n[6] * theta + n[7];
    const double x = 2.0 * C / (-B + std::sqrt(B * B - 4.0 * A * C));
    return x * x * x * x;
}

double Water::SpecificVolume(double p, double T) {
    const double pi = p / 16.53;
    const double tau = 1386.0 / T;
    double gammaPi = 0;
    for (const Term& t : kRegion1)
        if (t.I > 0) gammaPi -= t.n * t.I * std::pow(7.1 - pi, t.I - 1) * std::pow(tau - 1.222, t.J);
    // v = pi * gamma_pi * R T / p, with R in kJ/(kg K) and p in MPa giving m3/kg after the factor 1e-3.
    return pi * gammaPi * kGasConstant * T / p * 1e-3;
}

sLiquidState Water::AtTemperature(float celsius) {
    if (!(celsius >= MinTemperature && celsius <= MaxTemperature))
        throw Error("water at " + Maths::FormatedString(celsius, 1) + " C: the water properties cover " +
                    Maths::FormatedString(static_cast<float>(MinTemperature), 0) + " to " +
                    Maths::FormatedString(static_cast<float>(MaxTemperature), 0) + " C");
    const double T = static_cast<double>(celsius) + 273.15;
    const double saturation = SaturationPressure(T);
    // An open tank holds the liquid at the atmosphere's pressure at least; the difference is a few
    // parts in a million of the density, but the state stays a liquid one.
    const double p = std::max(saturation, kAtmosphere);
    sLiquidState s;
    s.Temperature = celsius;
    s.Density = static_cast<float>(1.0 / SpecificVolume(p, T));
    s.VapourPressure = static_cast<float>(saturation * 1000.0);
    return s;
}

}  // namespace korvane
