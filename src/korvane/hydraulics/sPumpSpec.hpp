#pragma once

#include <array>

#include "korvane/Export.hpp"

namespace korvane {

// Rating of one pump at one duty point.
struct KORVANE_EXPORT sPumpSpec {
    float tx = 0;                        // duty flow between the rated curve's first (0) and last (1) flow point
    float ty = 0;                        // duty point between the smallest (0) and largest (1) impeller
    float value = 0;                     // ranking value, higher is better
    float QBEP = 0;                      // best-efficiency flow of the rated impeller, m3/h
    float BEP = 0;                       // best efficiency of the rated impeller, %
    float ImpSize = 0;                   // diameter of the rated (trimmed) impeller
    float NPSH = 0;                      // NPSH required at the duty point, m
    float Efficiency = 0;                // efficiency at the duty point, %
    float Qmin = 0;                      // first flow point of the rated curve, m3/h
    float Qmax = 0;                      // last flow point (end) of the rated curve, m3/h
    float ShutOffHead = 0;               // head at the rated curve's first flow point, m
    float HEnd = 0;                      // head at the end of the rated curve, m
    std::array<float, 5> Coeff{};        // head quartic of the rated impeller for the liquid, m
    std::array<float, 5> Pcoeff{};       // water power quartic interpolated for the duty point, kW
    float NPSH_BEP = 0;                  // NPSH required at the best-efficiency point, m
    float HBEP = 0;                      // head of Coeff at QBEP, m
    float HMax = 0;                      // head of the largest impeller (for the liquid) at the duty flow, m
    float Power = 0;                     // shaft power at the duty point for 1000 kg/m3, W
    bool bRed = false;                   // at least one defect flag is set
    bool DefectNPSH = false;             // NPSH margin not met
    bool DefectAllowableRegion = false;  // duty flow outside 0.3 to 1.2 times QBEP
    bool DefectPreferedRegion = false;   // duty flow outside 0.7 to 1.1 times QBEP
    bool DefectFreelanceQH = false;      // head curve too flat at the duty flow
    bool DefectNotHExcessive5 = false;   // largest impeller gives less than 1.1 times the duty head
    bool DefectViscosityRange = false;   // the viscosity correction is outside its method's range here
    bool DefectOverLargest = false;      // the rated impeller is larger than the pump's largest
};

// The light rating: value and defect flags only.
struct KORVANE_EXPORT sPumpValue {
    float value = 0;                     // ranking value, higher is better
    bool bRed = false;                   // at least one defect flag is set
    bool DefectNPSH = false;             // NPSH margin not met
    bool DefectAllowableRegion = false;  // duty flow outside 0.3 to 1.2 times the best-efficiency flow
    bool DefectPreferedRegion = false;   // duty flow outside 0.7 to 1.1 times the best-efficiency flow
    bool DefectFreelanceQH = false;      // head curve too flat at the duty flow
    bool DefectNotHExcessive5 = false;   // largest impeller gives less than 1.1 times the duty head
    bool DefectViscosityRange = false;   // the viscosity correction is outside its method's range here
    bool DefectOverLargest = false;      // the rated impeller is larger than the pump's largest
};

}  // namespace korvane
