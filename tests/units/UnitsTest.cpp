/*
 * Tests unit conversion, the unit lists offered for each kind of quantity, the standard speeds and
 * the check of unit names. Two families of conversion are held to different rules: Convert and
 * BackConvert work in float, are compared bit for bit and pass unknown names through, while
 * ToWorking and FromWorking work in double, are compared within a tolerance and throw on unknown
 * names. The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "korvane/Error.hpp"
#include "korvane/host/ComboBox.hpp"
#include "korvane/units/Conversion.hpp"
#include "korvane/units/Speeds.hpp"
#include "korvane/units/UnitNames.hpp"
#include "korvane/units/Units.hpp"

using namespace korvane;

namespace {

// Both results start from value, so backConverted is not the way back from converted. For hp, 348
// gives 348 * 0.75 = 261 one way and 348 / 0.75 = 464 the other.
struct ConversionCase {
    const char* unit;
    float value;
    float converted;      // Convert(value, unit)
    float backConverted;  // BackConvert(value, unit)
};

// Values chosen so that 32-bit arithmetic or double-precision factors would give other bits; the pressure
// rows use the physical constants in double, which single-precision ones would change.
const ConversionCase kConversions[] = {
    {"ft", 352.0f, 0x1.ad44bp+6f, 0x1.20a3d6p+10f},      {"lit/s", 25.6f, 0x1.70a3d6p+6f, 0x1.c71c74p+2f},
    {"lit/min", 87.3f, 0x1.4f3b64p+2f, 0x1.6bc002p+10f}, {"USgpm", 457.8f, 0x1.9faebp+6f, 0x1.f82f5ep+10f},
    {"F", 62.0f, 0x1.0aaaacp+4f, 0x1.1f3332p+7f},        {"hp", 348.0f, 261.0f, 464.0f},
    {"mm", 391.7f, 0x1.9119cep-2f, 0x1.7e85p+18f},       {"barg", 158.8f, 0x1.3fa062p+7f, 0x1.3b92d2p+7f},
    {"psia", 215.3f, 0x1.db057ap+3f, 0x1.86552ap+11f},   {"psig", 63.2f, 0x1.57ba2ep+2f, 0x1.c2f89ap+9f},
};

// Comparing the bit patterns catches a difference in the last bit and tells -0 from 0, which
// comparing the floats would treat as equal.
std::uint32_t Bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

}  // namespace

TEST(ConversionTest, EveryUnitConvertsBothWaysBitForBit) {
    for (const auto& c : kConversions) {
        SCOPED_TRACE(c.unit);
        EXPECT_EQ(Bits(Conversion::Convert(c.value, c.unit)), Bits(c.converted));
        EXPECT_EQ(Bits(Conversion::BackConvert(c.value, c.unit)), Bits(c.backConverted));
        // A round trip rounds twice, so it is held only to the few last-place units that
        // EXPECT_FLOAT_EQ allows, not to the same bits.
        EXPECT_FLOAT_EQ(Conversion::BackConvert(Conversion::Convert(c.value, c.unit), c.unit), c.value);
        EXPECT_FLOAT_EQ(Conversion::Convert(Conversion::BackConvert(c.value, c.unit), c.unit), c.value);
    }
}

TEST(ConversionTest, WorkedValues) {
    // (212 - 32) / 1.8 = 100, with no rounding error tolerated.
    EXPECT_EQ(Conversion::Convert(212.0f, "F"), 100.0f);
    EXPECT_EQ(Conversion::BackConvert(100.0f, "F"), 212.0f);
    // Pressures in bar absolute: a standard atmosphere of 14.7 psi is 1.0135 bara, a gauge reading of 0 one
    // atmosphere.
    EXPECT_NEAR(Conversion::Convert(14.7f, "psia"), 1.01353f, 1e-5);
    EXPECT_EQ(Conversion::Convert(0.0f, "psig"), 1.01325f);
    EXPECT_EQ(Conversion::Convert(0.0f, "barg"), 1.01325f);
    EXPECT_EQ(Conversion::Convert(1.0f, "barg"), 2.01325f);
    EXPECT_NEAR(Conversion::BackConvert(1.01325f, "psig"), 0.0f, 1e-6);
    // 2.01325 bara less one atmosphere of 1.01325 is 1 bar, or 14.5038 psi.
    EXPECT_NEAR(Conversion::BackConvert(2.01325f, "psig"), 14.5038f, 1e-4);
    EXPECT_EQ(Conversion::Convert(2500.0f, "mm"), 2.5f);
    EXPECT_EQ(Conversion::BackConvert(2.5f, "mm"), 2500.0f);
    // The float conversion takes a horsepower as 0.75 kW, while ToWorking uses the closer 0.7457,
    // so the two families differ for hp.
    EXPECT_EQ(Conversion::Convert(10.0f, "hp"), 7.5f);
}

TEST(ConversionTest, UnknownAndWorkingUnitsPassUnchanged) {
    // Names match exactly: "FT" and "Hp" are not the units "ft" and "hp".
    const char* names[] = {"m3/h", "m", "rpm", "C", "kg/m3", "bara", "cp", "cSt", "m2/s", "kw", "KW", "", "FT", "Hp"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Bits(Conversion::Convert(0.1f, name)), Bits(0.1f));
        EXPECT_EQ(Bits(Conversion::BackConvert(-7.3f, name)), Bits(-7.3f));
    }
}

TEST(UnitsTest, ListsInOrderAndNoneOutsideTheKinds) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Units::GetUnits(UnitType::FlowRate), (V{"m3/h", "lit/s", "lit/min", "USgpm"}));
    EXPECT_EQ(Units::GetUnits(UnitType::Head), (V{"m", "ft"}));
    EXPECT_EQ(Units::GetUnits(UnitType::Speed), (V{"rpm"}));
    EXPECT_EQ(Units::GetUnits(UnitType::Temperature), (V{"C", "F"}));
    EXPECT_EQ(Units::GetUnits(UnitType::Density), (V{"kg/m3"}));
    EXPECT_EQ(Units::GetUnits(UnitType::Viscosity), (V{"cp", "cSt", "m2/s"}));
    EXPECT_EQ(Units::GetUnits(UnitType::Pressure), (V{"bara", "barg", "psia", "psig"}));
    // Values outside the enumeration give an empty optional, not an empty list.
    EXPECT_FALSE(Units::GetUnits(static_cast<UnitType>(7)).has_value());
    EXPECT_FALSE(Units::GetUnits(static_cast<UnitType>(-1)).has_value());
}

TEST(UnitsTest, FillComboBoxReplacesItemsAndSelectsTheFirst) {
    MemoryComboBox combo;
    // A stale item, to show that filling clears the box first.
    combo.Items = {"old"};
    Units::FillComboBox(combo, UnitType::FlowRate);
    EXPECT_EQ(combo.Items, (std::vector<std::string>{"m3/h", "lit/s", "lit/min", "USgpm"}));
    EXPECT_EQ(combo.SelectedIndex, 0);

    Units::FillComboBox(combo, UnitType::Speed);
    EXPECT_EQ(combo.Items, (std::vector<std::string>{"rpm"}));
    EXPECT_EQ(combo.SelectedIndex, 0);

    // An unknown kind still clears the box, and the selection goes back to -1 because there is no
    // first item.
    Units::FillComboBox(combo, static_cast<UnitType>(42));
    EXPECT_TRUE(combo.Items.empty());
    EXPECT_EQ(combo.SelectedIndex, -1);
}

TEST(SpeedsTest, StandardSpeedsAndTheirList) {
    EXPECT_EQ(Speeds::GetSpeeds(), (std::vector<std::int32_t>{960, 1450, 2900}));
    MemoryComboBox combo;
    Speeds::FillComboBox(combo);
    // The second fill has to replace the first; appending would leave six items.
    Speeds::FillComboBox(combo);
    EXPECT_EQ(combo.Items, (std::vector<std::string>{"960", "1450", "2900"}));
    // Unlike the unit lists, the speeds are filled in with none selected.
    EXPECT_EQ(combo.SelectedIndex, -1);
}

TEST(ConversionTest, ExactDefinitionsBothWays) {
    const struct {
        const char* unit;
        double value, working;
    } cases[] = {
        {"ft", 10, 3.048},
        {"mm", 2500, 2.5},
        {"USgpm", 440.28675393024736, 100},
        {"lit/s", 25, 90},
        {"lit/min", 1000, 60},
        {"F", 212, 100},
        {"hp", 100, 74.569987158227022},
        {"barg", 1, 2.01325},
        {"psia", 14.503773773, 1},
        {"psi", 14.503773773, 1},
        {"psig", 0, 1.01325},
        {"atm", 2, 2.0265},
        {"kPa", 250, 2.5},
        {"MPa", 1.6, 16},
        {"kg/cm2", 10, 9.80665},
        // Working units, kilowatt names and viscosity names pass as they are.
        {"m3/h", 7.3, 7.3},
        {"kW", 7.3, 7.3},
        {"kw", 7.3, 7.3},
        {"cp", 7.3, 7.3},
        {"", 7.3, 7.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        // The tolerance is relative, but never below 1e-9 in absolute terms: a working value of 90
        // allows 9e-8, while an expected 0 would otherwise allow nothing.
        EXPECT_NEAR(Conversion::ToWorking(c.value, c.unit), c.working, 1e-9 * std::max(1.0, c.working));
        // Starts from the tabled working value, not from the result above, so that errors in the
        // two directions cannot cancel out.
        EXPECT_NEAR(Conversion::FromWorking(c.working, c.unit), c.value, 1e-9 * std::max(1.0, c.value));
    }
    // A name no quantity has is refused rather than taken as the working unit.
    for (const char* name : {"gpm", "feet", "ft ", "FT"}) EXPECT_THROW(Conversion::ToWorking(1, name), Error) << name;
    EXPECT_THROW(Conversion::FromWorking(1, "gpm"), Error);
}

TEST(UnitNamesTest, KnownNamesPerQuantityAndTheCheck) {
    using V = std::vector<std::string>;
    EXPECT_EQ(UnitNames::Known(Quantity::Flow), (V{"m3/h", "lit/s", "lit/min", "USgpm"}));
    EXPECT_EQ(UnitNames::Known(Quantity::Power).front(), "kW");
    for (const char* name : {"bara", "barg", "psia", "psig", "psi", "atm", "kPa", "MPa", "kg/cm2"})
        EXPECT_TRUE(UnitNames::IsKnown(Quantity::Pressure, name)) << name;
    // Names are known per quantity: mm is a length but not a head, and ft, a head, is not a flow.
    EXPECT_TRUE(UnitNames::IsKnown(Quantity::Length, "mm"));
    EXPECT_FALSE(UnitNames::IsKnown(Quantity::Head, "mm"));
    EXPECT_FALSE(UnitNames::IsKnown(Quantity::Flow, "ft"));
    // A quantity outside the enumeration knows no names, and asking about it does not throw.
    EXPECT_FALSE(UnitNames::IsKnown(static_cast<Quantity>(42), "m"));

    // The lower-case kw passes although the list starts with kW.
    EXPECT_NO_THROW(UnitNames::Check(Quantity::Power, "kw", "units.cfg line 3 (Power)"));
    const struct {
        Quantity quantity;
        const char* unit;
        const char* message;
    } refused[] = {
        {Quantity::Flow, "gpm",
         "units.cfg line 2 (FlowRate): unknown unit 'gpm' (known units: m3/h, lit/s, lit/min, USgpm)"},
        {Quantity::Head, "ft ", "units.cfg line 2 (FlowRate): unknown unit 'ft ' (known units: m, ft)"},
        {Quantity::Head, "feet", "units.cfg line 2 (FlowRate): unknown unit 'feet' (known units: m, ft)"},
        {Quantity::Temperature, "", "units.cfg line 2 (FlowRate): unknown unit '' (known units: C, F)"},
    };
    for (const auto& r : refused) {
        try {
            // The label is the same for every row, even for heads and temperatures, which shows
            // that it is copied into the message as given while the list of known names follows
            // the quantity.
            UnitNames::Check(r.quantity, r.unit, "units.cfg line 2 (FlowRate)");
            ADD_FAILURE() << r.unit << " passed";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), r.message);
        }
    }
}
