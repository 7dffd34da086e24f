#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/catalogue/BasePlateOH1.hpp"
#include "korvane/catalogue/Couplings.hpp"
#include "korvane/equipment/Energy.hpp"
#include "korvane/equipment/sMotorSelected.hpp"
#include "korvane/equipment/sMotorSelector.hpp"
#include "korvane/equipment/sPumpDimensionOH.hpp"
#include "korvane/equipment/sTechnicalOH.hpp"
#include "korvane/hydraulics/NpshAvailable.hpp"
#include "korvane/hydraulics/PumpSet.hpp"
#include "korvane/hydraulics/SpeedChange.hpp"
#include "korvane/hydraulics/SystemCurve.hpp"
#include "korvane/hydraulics/sPump.hpp"
#include "korvane/hydraulics/sPumpSelector.hpp"
#include "korvane/hydraulics/sPumpSpec.hpp"
#include "korvane/project/sProjectArrangement.hpp"
#include "korvane/project/sProjectItem.hpp"

namespace korvane {

// One duty point of an item, rated on the pump as it runs there.
struct KORVANE_EXPORT sItemPoint {
    std::string Name;        // what the point is, e.g. "Normal"
    float Q = 0;             // flow of each pump at work, m3/h
    float H = 0;             // head asked of each pump, m
    float HGiven = 0;        // head the pump gives at Q; a valve takes what is above H, m
    std::int32_t Speed = 0;  // running speed, rpm
    bool bReached = false;   // the pump gives at least the head asked at that flow
    sPumpSpec Spec;          // rating at (Q, HGiven), on the rated impeller
    float ShaftPower = 0;    // shaft power of each pump at the liquid's density, W
};

// What the catalogue says about a project item's chosen pump at the item's duty: the rating, the motor,
// the coupling and baseplate and the construction data, as an offer shows them.
struct KORVANE_EXPORT sItemRating {
    sPump Pump;                              // the chosen pump
    sPumpSelector Selector;                  // the item's duty in working units (m3/h, m, cSt)
    float Density = 1000;                    // liquid density, kg/m3
    float Temperature = 20;                  // ambient temperature for the motor derating, degrees C
    float Altitude = 0;                      // site altitude for the motor derating, m
    bool bInside = false;                    // the duty point lies inside the pump's curves
    bool bFiguresUsable = false;             // inside, or near enough that the extrapolated figures make sense
    sPumpSpec Spec;                          // the rating at the duty point (density 1000)
    float ShaftPower = 0;                    // shaft power at the duty point for the liquid, W
    float FS = 1, FT = 1, FA = 1;            // power margin, temperature and altitude deratings
    std::optional<sMotorSelected> Motor;     // the motor; none when it could not be sized
    std::string MotorNote;                   // why no motor was sized; empty when one was
    std::optional<sCoupling> Coupling;       // the coupling for the motor and pump shafts
    bool bCouplingFits = false;              // the coupling's bores take both shafts
    std::optional<sBasePlateOH1> BasePlate;  // the baseplate of an overhung pump set
    sPumpDimensionOH Dimensions;             // main dimensions of an overhung pump
    sTechnicalOH Bearings;                   // bearing sizes of an overhung pump
    std::optional<float> WeightVS4;          // weight of a VS4 pump at the item's pump length
    float SizingPower = 0;                   // shaft power the motor is sized on (duty or end of curve), W
    float SizingMargin = 1;                  // power margin the sizing applies (its own or the one given)
    float Transmission = 1;                  // transmission efficiency the sizing divides by
    float EndPower = 0;                      // shaft power at the end of the rated curve, W
    float LargestPower = 0;                  // largest shaft power of the largest impeller (at its end), W
    std::vector<std::pair<std::string, std::string>> PumpMaterials;  // part and material of the material class

    sPump Running;                            // the pump as it runs: at the item's frequency and drive speed
    std::int32_t Frequency = 50;              // mains frequency, Hz
    sPumpSelector Whole;                      // the whole item's rated duty; Selector is each pump's share
    std::int32_t Working = 1;                 // pumps at work together
    std::int32_t Standby = 0;                 // standby pumps
    bool bSeries = false;                     // the pumps at work run in series, not in parallel
    bool bVariableSpeed = false;              // a drive sets the speed
    SpeedStatus Speed = SpeedStatus::Found;   // how the drive's speed search ended
    std::optional<sSystemCurve> System;       // the system curve, when its static head is given
    sPumpSetCheck Set;                        // run-out and shut-off of a set on its system
    std::vector<sItemPoint> Points;           // the further duty points, in the item's order
    std::string SizingPoint;                  // the point the motor is sized for: empty for the rated one
    bool bWater = false;                      // density and vapour pressure are water's at its temperature
    std::optional<float> VapourPressure;      // vapour pressure of the liquid, kPa absolute
    std::optional<sNpshAvailable> Suction;    // NPSH available worked out from the suction side
    float NPSHRatio = 0;                      // least NPSHa / NPSHr of the NPSH test; 0 for the fixed margin
    std::optional<sEnergyComparison> Energy;  // the year's energy over the load profile, when one is stored
    float Tariff = 0;                         // price of a kWh of the energy figures
    std::string EnergyNote;                   // why a stored profile has no energy figures
};

// Works out an item's rating from its typed values and the catalogue.
class KORVANE_EXPORT ItemRating {
public:
    // The item's duty in working units: flow, head, NPSH available, viscosity, speeds and impeller type;
    // Error naming the field when a value does not read. Numbers are written with a decimal point.
    static sPumpSelector ReadDuty(const sProjectItem& item, const sProjectBasis& basis = {});
    // The item's mains frequency, 50 or 60 Hz: its own, else the project's; Error for any other.
    static std::int32_t ReadFrequency(const sProjectItem& item, const sProjectBasis& basis = {});
    // A catalogue speed (rpm, at 50 Hz) at `frequency` Hz: at 60 Hz the motor of the same poles runs at its
    // 60 Hz rated speed, so 2900 -> 3500, 1450 -> 1750, 960 -> 1160 and 720 -> 870 rpm, other speeds of a
    // pole count in proportion; a speed of no pole count scales with 60/50.
    static std::int32_t SpeedAt(std::int32_t speed, std::int32_t frequency);
    // Error naming the field when the value at `path` (a record path, "ProcessData.RatedFlow") would not
    // read: a number, the unit of a value (one the library converts, or empty), the speeds, the quantity,
    // and for the duty fields the duty as a whole. Fields no rating reads are any text.
    static void CheckField(const sProjectItem& item, const std::string& path);
    // Error naming the field when a value of the item's set, drive, system, load profile, further duty
    // points, liquid, suction side, frequency or NPSH ratio would not read.
    static void CheckArrangement(const sProjectItem& item, const sProjectBasis& basis = {});
    // Liquid density of the item, kg/m3: water's at its temperature when the item says it is water, else as
    // typed; 1000 when the item gives none.
    static float ReadDensity(const sProjectItem& item);
    // The item's motor sizing request for its duty, site and motor data.
    static sMotorSelector MotorRequest(const sProjectItem& item);
    // The item rated on its chosen pump; NotFoundError when the catalogue has no pump of that name.
    // A motor that cannot be sized (duty outside the pump's curves, no motor large enough) leaves
    // Motor empty and says why in MotorNote.
    static sItemRating Rate(const sProjectItem& item, const sProjectBasis& basis = {});
};

}  // namespace korvane
