#include "korvane/equipment/MotorEfficiency.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace korvane {

namespace {

// eta = A (log10 P)^3 + B (log10 P)^2 + C log10 P + D, % for P in kW, per class and for 2, 4, 6 and 8 poles.
struct Fit {
    double a, b, c, d;
};

// The published fits hold from 0.75 to 200 kW.
constexpr std::array<std::array<Fit, 4>, 3> kFits{{
    {{{0.2972, -3.3454, 13.0651, 79.077},
      {0.0278, -1.9247, 10.4395, 80.9761},
      {0.0148, -2.4978, 13.247, 77.5603},
      {2.1311, -12.029, 26.719, 69.735}}},
    {{{0.3569, -3.3076, 11.6108, 82.2503},
      {0.0773, -1.8951, 9.2984, 83.7025},
      {0.1252, -2.613, 11.9963, 80.4769},
      {0.7189, -5.1678, 15.705, 77.074}}},
    {{{0.34, -3.0479, 10.293, 84.8208},
      {0.2412, -2.3608, 8.446, 86.8321},
      {0.3598, -3.2107, 10.7933, 84.107},
      {0.6556, -4.7229, 13.977, 80.247}}},
}};

// Small motors, 0.12 to 0.55 kW, have fits of their own.
constexpr std::array<std::array<Fit, 4>, 3> kSmallFits{{
    {{{22.4864, 27.7603, 37.8091, 82.458},
      {17.2751, 23.978, 35.5822, 84.9935},
      {-15.9218, -30.258, 16.6861, 79.1838},
      {6.4855, 9.4748, 36.852, 70.762}}},
    {{{6.8532, 6.2006, 25.1317, 84.0392},
      {7.6356, 4.8236, 21.0903, 86.0998},
      {-17.361, -44.538, -3.0554, 79.1318},
      {-0.5896, -25.526, 4.2884, 75.831}}},
    {{{-8.8538, -20.3352, 8.9002, 85.0641},
      {8.432, 2.6888, 14.6236, 87.6153},
      {-13.0355, -36.9497, -4.3621, 82.0009},
      {-4.9735, -21.453, 2.6653, 79.055}}},
}};

constexpr double kSmallMin = 0.12, kSmallMax = 0.55, kLargeMin = 0.75, kLargeMax = 200;

// The published 60 Hz minimum efficiencies of enclosed IE2 and IE3 motors, %, for 2, 4 and 6 poles, by
// rated power; 60 Hz motors are rated on the North American series, so the rows are not the 50 Hz ones.
struct Row60 {
    double kw;
    std::array<double, 3> ie2, ie3;
};

constexpr std::array<Row60, 19> kTable60{{
    {0.75, {75.5, 82.5, 80.0}, {77.0, 85.5, 82.5}}, {1.1, {82.5, 84.0, 85.5}, {84.0, 86.5, 87.5}},
    {1.5, {84.0, 84.0, 86.5}, {85.5, 86.5, 88.5}},  {2.2, {85.5, 87.5, 87.5}, {86.5, 89.5, 89.5}},
    {3.7, {87.5, 87.5, 87.5}, {88.5, 89.5, 89.5}},  {5.5, {88.5, 89.5, 89.5}, {89.5, 91.7, 91.0}},
    {7.5, {89.5, 89.5, 89.5}, {90.2, 91.7, 91.0}},  {11, {90.2, 91.0, 90.2}, {91.0, 92.4, 91.7}},
    {15, {90.2, 91.0, 90.2}, {91.0, 93.0, 91.7}},   {18.5, {91.0, 92.4, 91.7}, {91.7, 93.6, 93.0}},
    {22, {91.0, 92.4, 91.7}, {91.7, 93.6, 93.0}},   {30, {91.7, 93.0, 93.0}, {92.4, 94.1, 94.1}},
    {37, {92.4, 93.0, 93.0}, {93.0, 94.5, 94.1}},   {45, {93.0, 93.6, 93.6}, {93.6, 95.0, 94.5}},
    {55, {93.0, 94.1, 93.6}, {93.6, 95.4, 94.5}},   {75, {93.6, 94.5, 94.1}, {94.1, 95.4, 95.0}},
    {90, {94.5, 94.5, 94.1}, {95.0, 95.4, 95.0}},   {110, {94.5, 95.0, 95.0}, {95.0, 95.8, 95.8}},
    {150, {95.0, 95.0, 95.0}, {95.4, 96.2, 95.8}},
}};

// The row a rating takes: the higher of two neighbours from their midpoint up, the lower below it.
const Row60& RowOf(double kw) {
    for (std::size_t i = 1; i < kTable60.size(); ++i)
        if (kw < (kTable60[i - 1].kw + kTable60[i].kw) / 2) return kTable60[i - 1];
    return kTable60.back();
}

double Evaluate(const Fit& f, double kw) {
    const double x = std::log10(kw);
    return ((f.a * x + f.b) * x + f.c) * x + f.d;
}

}  // namespace

std::int32_t MotorEfficiency::GetPoles(std::int32_t speed) {
    if (speed >= 2000) return 2;
    if (speed >= 1200) return 4;
    if (speed >= 850) return 6;
    return 8;
}

std::int32_t MotorEfficiency::GetPoles(std::int32_t speed, std::int32_t frequency) {
    if (frequency != 60) return GetPoles(speed);
    // The 50 Hz bounds, each between two synchronous speeds, scale with the supply.
    if (speed >= 2400) return 2;
    if (speed >= 1440) return 4;
    if (speed >= 1020) return 6;
    return 8;
}

float MotorEfficiency::GetNominal(MotorClass motorClass, std::int32_t poles, float ratedPower, std::int32_t frequency) {
    const bool tabled = frequency == 60 && (motorClass == MotorClass::IE2 || motorClass == MotorClass::IE3) &&
                        poles >= 2 && poles <= 6 && ratedPower >= kLargeMin;
    if (!tabled) return GetNominal(motorClass, poles, ratedPower);
    const Row60& row = RowOf(ratedPower);
    const std::size_t column = poles <= 2 ? 0 : poles <= 4 ? 1 : 2;
    return static_cast<float>(motorClass == MotorClass::IE2 ? row.ie2[column] : row.ie3[column]);
}

float MotorEfficiency::GetNominal(MotorClass motorClass, std::int32_t poles, float ratedPower) {
    const auto cls = static_cast<std::size_t>(std::clamp(static_cast<std::int32_t>(motorClass), 2, 4) - 2);
    const std::size_t column = poles <= 2 ? 0 : poles <= 4 ? 1 : poles <= 6 ? 2 : 3;
    const Fit& large = kFits[cls][column];
    const Fit& small = kSmallFits[cls][column];
    const double kw = ratedPower;
    double eta = 0;
    if (!(kw > kSmallMax)) {
        eta = Evaluate(small, std::max(kw, kSmallMin));
    } else if (kw < kLargeMin) {
        // No rating of the series lies between the two ranges; a motor there takes the straight line
        // between their end figures rather than either fit outside its range.
        const double t = (kw - kSmallMax) / (kLargeMin - kSmallMax);
        eta = Evaluate(small, kSmallMax) * (1 - t) + Evaluate(large, kLargeMin) * t;
    } else {
        eta = Evaluate(large, std::min(kw, kLargeMax));
    }
    return static_cast<float>(eta);
}

float MotorEfficiency::GetAtLoad(float ratedEfficiency, float load) {
    const double eta = ratedEfficiency / 100.0, x = load;
    // Written as negated comparisons so that NaN also returns 0.
    if (!(eta > 0) || !(x > 0)) return 0;
    const double losses = 1 / eta - 1;
    // At 90 % and half load the losses are 0.111 * (0.35 + 0.65 * 0.25) = 0.057, giving 0.5 /
    // 0.557 = 89.8 %. At load 1 the rated figure comes back.
    return static_cast<float>(100 * x / (x + losses * (FixedLossShare + (1 - FixedLossShare) * x * x)));
}

}  // namespace korvane
