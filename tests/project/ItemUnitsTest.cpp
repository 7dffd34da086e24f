/*
 * Checks that unit names typed into a project item are validated field by field, and that the
 * rating converts the typed values by them. The first test breaks or sets one unit field at a time
 * and compares the whole error text; the second sends US units through the motor request and then
 * spoils one of them. Both reset the default units first, since that state is shared and an empty
 * unit field falls back on the working unit.
 */
#include <gtest/gtest.h>

#include <string>

#include "korvane/Error.hpp"
#include "korvane/project/ItemRating.hpp"
#include "korvane/project/ItemUnits.hpp"
#include "korvane/units/DefaultUnits.hpp"

namespace korvane {
namespace {

TEST(ItemUnitsTest, EveryUnitFieldIsCheckedAgainstItsQuantity) {
    DefaultUnits::Reset();
    EXPECT_NO_THROW(ItemUnits::Check(sProjectItem()));
    const struct {
        // A plain function pointer suffices because the lambdas capture nothing.
        void (*set)(sProjectItem&);
        const char* message;  // empty when accepted
    } cases[] = {
        {[](sProjectItem& i) { i.ProcessData.UnitRatedFlow = "gpm"; },
         "ProjectItems[3].ProcessData.UnitRatedFlow: unknown unit 'gpm' (known units: m3/h, lit/s, lit/min, USgpm)"},
        {[](sProjectItem& i) { i.ProcessData.UnitDiffHead = "ft "; },
         "ProjectItems[3].ProcessData.UnitDiffHead: unknown unit 'ft ' (known units: m, ft)"},
        {[](sProjectItem& i) { i.ProcessData.UnitNPSHa = "mm"; },
         "ProjectItems[3].ProcessData.UnitNPSHa: unknown unit 'mm' (known units: m, ft)"},
        {[](sProjectItem& i) { i.SiteConditions.UnitAltitude = "feet"; },
         "ProjectItems[3].SiteConditions.UnitAltitude: unknown unit 'feet' (known units: m, ft, mm)"},
        {[](sProjectItem& i) { i.ProcessData.UnitDischargePressure = "bar"; },
         "ProjectItems[3].ProcessData.UnitDischargePressure: unknown unit 'bar' (known units: bara, barg, psia, psig, "
         "psi, atm, kPa, MPa, kg/cm2)"},
        {[](sProjectItem& i) { i.ProcessData.UnitPumpLength = "ft"; }, ""},
        {[](sProjectItem& i) { i.ProcessData.UnitSuctionPressureMax = "kg/cm2"; }, ""},
        {[](sProjectItem& i) { i.ProcessData.UnitRatedFlow = ""; }, ""},  // the working unit
    };
    for (const auto& c : cases) {
        // A fresh item for each case keeps one case's unit from leaking into the next.
        sProjectItem item;
        c.set(item);
        std::string message;
        try {
            ItemUnits::Check(item, "ProjectItems[3].");
        } catch (const Error& e) {
            message = e.what();
        }
        // With no exception the message stays empty, so accepted cases match their "" and a
        // missing error fails the others.
        EXPECT_EQ(message, c.message);
    }
    EXPECT_EQ(ItemUnits::QuantityOf("ProcessData.UnitRatedFlow"), Quantity::Flow);
    EXPECT_EQ(ItemUnits::QuantityOf("SiteConditions.UnitAmbTemperature"), Quantity::Temperature);
    // A field holding a value rather than a unit has no quantity.
    EXPECT_FALSE(ItemUnits::QuantityOf("ProcessData.RatedFlow").has_value());
}

TEST(ItemUnitsTest, TheRatingReadsTypedValuesByTheExactDefinitionsAndRefusesUnknownNames) {
    DefaultUnits::Reset();
    sProjectItem item;
    item.PumpType.PumpType = "OH1";
    item.ProcessData.RatedFlow = "440";
    item.ProcessData.UnitRatedFlow = "USgpm";
    item.ProcessData.DiffHead = "164";
    item.ProcessData.UnitDiffHead = "ft";
    item.SiteConditions.Altitude = "5000";
    item.SiteConditions.UnitAltitude = "ft";
    item.MotorData.RecommendedPower = "20 hp";
    const sMotorSelector request = ItemRating::MotorRequest(item);
    // 440 USgpm × 0.2271247 = 99.934868 m3/h; the head is 164 × 0.3048 = 49.9872 m and the
    // altitude 5000 × 0.3048 = 1524 m.
    EXPECT_FLOAT_EQ(request.Q, 99.934868f);
    EXPECT_FLOAT_EQ(request.H, 49.9872f);
    EXPECT_FLOAT_EQ(request.Altitude, 1524);
    // The power stays text with its unit: 20 × 0.7456999 = 14.913998.
    EXPECT_EQ(request.RecommendedPower, "14.913998 kw");

    item.ProcessData.UnitRatedFlow = "gpm";
    try {
        ItemRating::ReadDuty(item);
        // Reached only if nothing was thrown, which would otherwise pass unnoticed.
        ADD_FAILURE() << "gpm read as a flow unit";
    } catch (const Error& e) {
        // rfind from position 0 tests for a prefix, so the list of known units is not compared
        // here.
        EXPECT_EQ(std::string(e.what()).rfind("ProcessData.UnitRatedFlow: unknown unit 'gpm'", 0), 0u) << e.what();
    }
}

}  // namespace
}  // namespace korvane
