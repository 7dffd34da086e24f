#pragma once

#include "korvane/Export.hpp"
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

    friend bool operator==(const sProjectItem&, const sProjectItem&) = default;
};

}  // namespace korvane
