#pragma once

#include <string>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/project/sProjectArrangement.hpp"
#include "korvane/project/sProjectMaterials.hpp"
#include "korvane/project/sProjectMotorData.hpp"
#include "korvane/project/sProjectOffer.hpp"
#include "korvane/project/sProjectProcessData.hpp"
#include "korvane/project/sProjectPumpType.hpp"
#include "korvane/project/sProjectScopeOfSupply.hpp"
#include "korvane/project/sProjectSelector.hpp"
#include "korvane/project/sProjectShaftSealingSystem.hpp"
#include "korvane/project/sProjectSiteConditions.hpp"
#include "korvane/project/sProjectSpareParts.hpp"

namespace korvane {

// One pump item of a sales project; a new item is an OH1 pump with the OH1 presets.
struct KORVANE_EXPORT sProjectItem {
    sProjectPumpType PumpType;                      // the kind of pump asked for
    sProjectProcessData ProcessData;                // the duty
    sProjectSiteConditions SiteConditions;          // the site
    sProjectMotorData MotorData;                    // the driver
    sProjectSelector Selector;                      // the chosen pump
    sProjectShaftSealingSystem ShaftSealingSystem;  // the shaft seal
    sProjectMaterials Materials;                    // the material lists
    sProjectSpareParts SpareParts;                  // the spare-part list
    sProjectScopeOfSupply ScopeOfSupply;            // the scope of supply
    bool bCanExport = false;                        // the item is complete enough for an offer
    sProjectItemPrice Price;                        // tag, price, discount and options in the offer
    std::vector<sProjectDutyPoint> DutyPoints;      // further duty points beside the rated one
    sProjectArrangement Arrangement;                // set, drive, system curve and load profile
    sProjectLiquid Liquid;                          // water by temperature, or the vapour pressure given
    sProjectSuction Suction;                        // the suction side, for the NPSH available
    std::string Frequency;                          // "50" or "60" Hz; empty for the project's
    std::string NPSHRatio;                          // least NPSHa / NPSHr; empty for the project's rule

    friend bool operator==(const sProjectItem&, const sProjectItem&) = default;
};

}  // namespace korvane
