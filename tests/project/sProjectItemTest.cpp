/*
 * Pins what project records contain straight after construction. The units come from process-wide
 * statics in DefaultUnits and the dates from a replaceable clock in FarsiDate, so the fixture sets
 * both to known values before a test and puts them back afterwards. Some tests read a plainly
 * constructed record; others change the statics first and then construct, since that order decides
 * which units a record carries. StateTest needs no fixture, as it only compares enumerators with
 * fixed numbers.
 */
#include "korvane/project/sProject.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "korvane/project/FarsiDate.hpp"
#include "korvane/project/State.hpp"
#include "korvane/units/DefaultUnits.hpp"

namespace korvane {
namespace {

using namespace std::chrono;

class ProjectRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        DefaultUnits::Reset();
        // 21 March 2011 is the first day of the Persian year 1390, which is why the order date is
        // expected as "90/01/01". Without the fixed clock the result would change from day to day.
        FarsiDate::SetClock([] { return local_days{2011y / March / 21} + hours{9}; });
    }
    void TearDown() override {
        DefaultUnits::Reset();
        // The clock is static and outlives the fixture, so the fixed one is taken out here;
        // otherwise later tests in the same program would still see 2011.
        FarsiDate::SetClock({});
    }
};

TEST_F(ProjectRecordsTest, NewProjectIsDatedTodayWithOneEmptyCustomer) {
    const sProject project;
    EXPECT_EQ(project.ProjectInformation.OrderDate, "90/01/01");
    EXPECT_EQ(project.ProjectInformation.ArrangementTime, "90/01/01");
    EXPECT_EQ(project.ProjectInformation.RevNo, "A0");
    EXPECT_TRUE(project.ProjectInformation.ProjectNo.empty());
    EXPECT_TRUE(project.CustomerInformation.Name.empty());
    EXPECT_TRUE(project.ProjectItems.empty());
}

TEST_F(ProjectRecordsTest, NewItemTakesTheDefaultUnitsAndFixedDefaults) {
    const sProjectItem item;
    const sProjectProcessData& p = item.ProcessData;
    EXPECT_EQ(p.UnitRatedFlow, "m3/h");
    EXPECT_EQ(p.UnitDiffHead, "m");
    EXPECT_EQ(p.UnitNPSHa, "m");
    EXPECT_EQ(p.UnitPumpLength, "mm");
    EXPECT_EQ(p.UnitFluidTemp, "C");
    EXPECT_EQ(p.UnitSuctionPressureMax, "bara");
    EXPECT_EQ(p.UnitDischargePressure, "bara");
    EXPECT_EQ(p.UnitDensity, "kg/m3");
    EXPECT_EQ(p.UnitViscosity, "cp");
    EXPECT_EQ(p.Speed, "All");
    EXPECT_EQ(p.Continuity, "Intermittent");
    EXPECT_TRUE(p.RatedFlow.empty());
    // The size is checked along with the flags because none_of is also true for an empty range.
    EXPECT_EQ(p.Options.size(), 5u);
    EXPECT_TRUE(std::none_of(p.Options.begin(), p.Options.end(), [](bool b) { return b; }));

    EXPECT_EQ(item.SiteConditions.UnitAmbTemperature, "C");
    EXPECT_EQ(item.SiteConditions.UnitAltitude, "m");
    EXPECT_TRUE(item.SiteConditions.Altitude.empty());
    EXPECT_TRUE(item.SiteConditions.AmbTemperature.empty());

    EXPECT_EQ(item.PumpType.PumpType, "OH1");
    EXPECT_EQ(item.MotorData.DriverSuppliedBy, "Dorvik");
    EXPECT_FALSE(item.MotorData.bMotorSizingBasedOnEndCurve);
    EXPECT_EQ(item.ShaftSealingSystem.SealManufacturer, "Seal Tek");
    EXPECT_EQ(item.Materials.CouplingManufacturer, "Dorvik");
    EXPECT_TRUE(item.Selector.SelectedPumpName.empty());
    EXPECT_FALSE(item.bCanExport);

    EXPECT_EQ(item.Materials.CouplingMaterial.size(), 2u);
    EXPECT_EQ(item.Materials.MotorMaterial.size(), 2u);
    EXPECT_EQ(item.Materials.SealMaterial.size(), 8u);
    EXPECT_EQ(item.SpareParts.SparePart.size(), 8u);
    EXPECT_EQ(item.SpareParts.SparePart.front().PartName, "Shaft");  // the OH1 list
    EXPECT_FALSE(item.SpareParts.bSelectRecommended);
    EXPECT_EQ(item.ScopeOfSupply.items.size(), 20u);
    EXPECT_FALSE(item.ScopeOfSupply.SelectAll);
    EXPECT_TRUE(
        std::none_of(item.ScopeOfSupply.items.begin(), item.ScopeOfSupply.items.end(), [](bool b) { return b; }));
}

TEST_F(ProjectRecordsTest, UnitsAreCopiedWhenTheRecordIsCreated) {
    // Must come before the construction below: the record takes its units at that moment. One
    // length default feeds the pump length, the head and the altitude alike.
    DefaultUnits::Length = "ft";
    const sProjectItem feet;
    EXPECT_EQ(feet.ProcessData.UnitPumpLength, "ft");
    EXPECT_EQ(feet.ProcessData.UnitDiffHead, "ft");
    EXPECT_EQ(feet.SiteConditions.UnitAltitude, "ft");

    // Later changes of the defaults leave existing records alone.
    DefaultUnits::Length = "m";
    // The record was built while the pressure default was still "bara", so "psig" must not show up
    // in it.
    DefaultUnits::Pressure = "psig";
    EXPECT_EQ(feet.ProcessData.UnitNPSHa, "ft");
    EXPECT_EQ(feet.ProcessData.UnitDischargePressure, "bara");
}

TEST_F(ProjectRecordsTest, BeforeTheDefaultUnitsAreLoadedUnitFieldsAreEmpty) {
    // The list holds pointers so that the loop clears the statics themselves and not copies.
    // TearDown fills them again through Reset.
    for (std::string* unit :
         {&DefaultUnits::Length, &DefaultUnits::FlowRate, &DefaultUnits::Power, &DefaultUnits::Temperature,
          &DefaultUnits::Density, &DefaultUnits::Viscosity, &DefaultUnits::Pressure})
        unit->clear();
    const sProjectItem item;
    EXPECT_TRUE(item.ProcessData.UnitRatedFlow.empty());
    EXPECT_TRUE(item.ProcessData.UnitPumpLength.empty());
    EXPECT_TRUE(item.SiteConditions.UnitAltitude.empty());
}

TEST(StateTest, StoredValues) {
    // The numbers are part of the contract: an enumerator inserted in the middle would shift the
    // later ones and fail here.
    EXPECT_EQ(static_cast<std::int32_t>(State::None), 0);
    EXPECT_EQ(static_cast<std::int32_t>(State::Load), 1);
    EXPECT_EQ(static_cast<std::int32_t>(State::Save), 2);
    EXPECT_EQ(static_cast<std::int32_t>(State::Update), 3);
}

}  // namespace
}  // namespace korvane
