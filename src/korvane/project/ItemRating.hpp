#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/catalogue/BasePlateOH1.hpp"
#include "korvane/catalogue/Couplings.hpp"
#include "korvane/equipment/sMotorSelected.hpp"
#include "korvane/equipment/sMotorSelector.hpp"
#include "korvane/equipment/sPumpDimensionOH.hpp"
#include "korvane/equipment/sTechnicalOH.hpp"
#include "korvane/hydraulics/sPump.hpp"
#include "korvane/hydraulics/sPumpSelector.hpp"
#include "korvane/hydraulics/sPumpSpec.hpp"
#include "korvane/project/sProjectItem.hpp"

namespace korvane {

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
};

// Works out an item's rating from its typed values and the catalogue.
class KORVANE_EXPORT ItemRating {
public:
    // The item's duty in working units: flow, head, NPSH available, viscosity, speeds and impeller type;
    // Error naming the field when a value does not read. Numbers are written with a decimal point.
    static sPumpSelector ReadDuty(const sProjectItem& item);
    // Error naming the field when the value at `path` (a record path, "ProcessData.RatedFlow") would not
    // read: a number, the unit of a value (one the library converts, or empty), the speeds, the quantity,
    // and for the duty fields the duty as a whole. Fields no rating reads are any text.
    static void CheckField(const sProjectItem& item, const std::string& path);
    // Liquid density of the item, kg/m3; 1000 when the item gives none.
    static float ReadDensity(const sProjectItem& item);
    // The item's motor sizing request for its duty, site and motor data.
    static sMotorSelector MotorRequest(const sProjectItem& item);
    // The item rated on its chosen pump; NotFoundError when the catalogue has no pump of that name.
    // A motor that cannot be sized (duty outside the pump's curves, no motor large enough) leaves
    // Motor empty and says why in MotorNote.
    static sItemRating Rate(const sProjectItem& item);
};

}  // namespace korvane
