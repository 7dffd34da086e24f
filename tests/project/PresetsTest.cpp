/*
 * Checks the preset material and spare part lists that new records hold and that the Set calls put
 * in their place. The two Of overloads flatten a list into pairs of name and text, so one
 * comparison with an expected constant covers content, order and length. The first two tests read
 * the lists of fresh records and take one spare parts record through its Set calls. The last test
 * fills in user data, switches both records and tells apart what is replaced and what survives.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "korvane/project/sProjectMaterials.hpp"
#include "korvane/project/sProjectSpareParts.hpp"

namespace korvane {
namespace {

using Lines = std::vector<std::pair<std::string, std::string>>;

Lines Of(const std::vector<sProjectMaterial>& list) {
    Lines lines;
    for (const auto& m : list) lines.emplace_back(m.Part, m.Material);
    return lines;
}

// Name and number of each line; the user's columns must come out empty.
Lines Of(const std::vector<sProjectSparePartItem>& list) {
    Lines lines;
    for (const auto& s : list) {
        // A failed EXPECT is recorded and the loop goes on, so the caller still compares the whole
        // list. ASSERT would not compile here, because it returns without a value.
        EXPECT_TRUE(s.StartUp.empty() && s.FiveYears.empty() && s.Price.empty()) << s.PartName;
        lines.emplace_back(s.PartName, s.PartNo);
    }
    return lines;
}

const Lines kSealOH1OH2VS4 = {{"Seal face (stationary)", ""},
                              {"Seal face (rotating)", ""},
                              {"Elastomer parts", ""},
                              {"Metal parts", ""},
                              {"Piping", ""},
                              {"Gland", ""},
                              {"Soft packed", ""},
                              {"Lantern ring", ""}};
// These four names are also the first four of the longer seal list, so the materials and the
// missing last four lines are what tell the two lists apart.
const Lines kSealSEW = {{"Seal face (stationary)", "Silicon Carbide"},
                        {"Seal face (rotating)", "Silicon Carbide"},
                        {"Elastomer parts", "NBR"},
                        {"Metal parts", "1.4571"}};
const Lines kSpareOH1 = {{"Shaft", "210"},
                         {"Shaft sleeve", "220"},
                         {"Impeller", "230"},
                         {"Case wear ring", "502.01"},
                         {"Shaft sealing assembly", "443"},
                         {"Bearing - outboard", "320.01"},
                         {"Bearing - inboard", "320.02"},
                         {"Set of gasket", "932"}};
// The number alone does not identify a part: 932 is the gasket set in the OH1 list and the O-ring
// set here. That is why name and number are compared together.
const Lines kSpareSEW = {{"Rotor", "380"},
                         {"Impeller", "230"},
                         {"Suction bush", "502"},
                         {"Shaft seal - motor side", "433.01"},
                         {"Shaft seal - pump side", "433.02"},
                         {"Bearing - outboard", "320.01"},
                         {"Bearing - inboard", "320.02"},
                         {"Set of O-rings", "932"}};

TEST(PresetsTest, NewMaterialsHoldTheOverhungAndVerticalLists) {
    const sProjectMaterials m;
    EXPECT_EQ(Of(m.CouplingMaterial), (Lines{{"Metal Parts", ""}, {"Elastomer Parts", "NBR"}}));
    EXPECT_EQ(Of(m.MotorMaterial), (Lines{{"Frame", ""}, {"Terminal Box", ""}}));
    EXPECT_EQ(Of(m.SealMaterial), kSealOH1OH2VS4);
    EXPECT_EQ(m.CouplingManufacturer, "Dorvik");
    EXPECT_TRUE(m.PumpMaterial.empty() && m.BaseplateMaterial.empty() && m.BearingLubrication.empty());
}

TEST(PresetsTest, EverySparePartListInOrder) {
    sProjectSpareParts s;
    // No Set call has run yet, so this pins the OH1 list as the one a new record starts with.
    EXPECT_EQ(Of(s.SparePart), kSpareOH1);
    s.SetOH2();
    EXPECT_EQ(Of(s.SparePart), (Lines{{"Shaft", "210"},
                                      {"Shaft sleeve", "220"},
                                      {"Impeller", "230"},
                                      {"Case wear ring", "502.01"},
                                      {"Impeller wear ring", "502.02"},
                                      {"Throat bushing", "552"},
                                      {"Shaft sealing assembly", "443"},
                                      {"Bearing - outboard", "320.01"},
                                      {"Bearing - inboard", "320.02"},
                                      {"Set of gasket", "932"}}));
    // The same record goes from ten lines to nine here, so a setter that appended or left old
    // lines behind would fail the comparison.
    s.SetVS4();
    EXPECT_EQ(Of(s.SparePart), (Lines{{"Impeller", "230"},
                                      {"Impeller wear ring", "502.02"},
                                      {"Shaft sealing assembly", "433"},
                                      {"Bearing - outboard", "320.01"},
                                      {"Bearing - inboard", "320.02"},
                                      {"Set of gasket", "932"},
                                      {"Coupling hubs", "115"},
                                      {"Mid couplings", "116"},
                                      {"Plain bearings", "330"}}));
    s.SetSEW();
    EXPECT_EQ(Of(s.SparePart), kSpareSEW);
    s.SetOH1();
    EXPECT_EQ(Of(s.SparePart), kSpareOH1);
}

TEST(PresetsTest, SwitchingToSewReplacesOnlyTheSealListAndSpareParts) {
    sProjectMaterials m;
    sProjectSpareParts s;
    // What the user filled in before the switch.
    m.PumpMaterial = "S-6";
    m.BaseplateMaterial = "Steel";
    m.BearingLubrication = "Oil";
    m.CouplingManufacturer = "Other";
    m.CouplingMaterial[0].Material = "Steel";
    m.MotorMaterial[1].Material = "Aluminium";
    // Index 4 is "Piping", a line the four-line SEW list does not have, so this entry has nowhere
    // to go in the switch.
    m.SealMaterial[4].Material = "316L";
    s.bSelectRecommended = true;
    s.SparePart[0].StartUp = "2";
    // A ninth line after the eight of the OH1 list. If it outlived SetSEW the list would be too
    // long, and the "2" left in StartUp would trip the check inside Of.
    s.SparePart.push_back({"Extra", "999", "1", "1", "10"});

    m.SetSealMaterialSEW();
    s.SetSEW();

    EXPECT_EQ(Of(m.SealMaterial), kSealSEW);  // the user's seal entries are gone
    EXPECT_EQ(Of(s.SparePart), kSpareSEW);    // so are the extra line and the quantities
    EXPECT_EQ(Of(m.CouplingMaterial), (Lines{{"Metal Parts", "Steel"}, {"Elastomer Parts", "NBR"}}));
    EXPECT_EQ(Of(m.MotorMaterial), (Lines{{"Frame", ""}, {"Terminal Box", "Aluminium"}}));
    EXPECT_EQ(m.PumpMaterial, "S-6");
    EXPECT_EQ(m.BaseplateMaterial, "Steel");
    EXPECT_EQ(m.BearingLubrication, "Oil");
    EXPECT_EQ(m.CouplingManufacturer, "Other");
    EXPECT_TRUE(s.bSelectRecommended);

    // And back: the overhung seal list returns with empty materials.
    m.SetSealMaterialOH1OH2VS4();
    EXPECT_EQ(Of(m.SealMaterial), kSealOH1OH2VS4);
}

}  // namespace
}  // namespace korvane
