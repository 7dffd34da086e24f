#pragma once

// A small sample catalogue, written through the library's own table classes: a handful of pumps of every family,
// motors with their dimension rows, overhung dimensions and bearings, VS4 weights, couplings, base plates and
// submersible technical rows. Used by the selection and equipment suites and by the selection benchmark, so it
// does not depend on the test framework.

#include <array>
#include <cstdint>
#include <string>

#include "korvane/catalogue/BasePlateOH1.hpp"
#include "korvane/catalogue/BasePlateOH2.hpp"
#include "korvane/catalogue/Couplings.hpp"
#include "korvane/catalogue/DataBase.hpp"
#include "korvane/catalogue/Motor.hpp"
#include "korvane/catalogue/MotorDimensions.hpp"
#include "korvane/catalogue/MotorSafeArea.hpp"
#include "korvane/catalogue/MotorSafeAreaDimensions.hpp"
#include "korvane/catalogue/PumpDimensionOH1.hpp"
#include "korvane/catalogue/PumpDimensionOH2.hpp"
#include "korvane/catalogue/PumpWeightVS4.hpp"
#include "korvane/catalogue/Pumps.hpp"
#include "korvane/catalogue/SqlQuery.hpp"
#include "korvane/catalogue/TechnicalOH1.hpp"
#include "korvane/catalogue/TechnicalOH2.hpp"
#include "korvane/catalogue/TechnicalSEW.hpp"
#include "korvane/hydraulics/sPump.hpp"

namespace korvane::test {

// A pump whose five impellers follow the affinity laws from the largest one: flows scale with the diameter ratio
// r, heads with r^2, powers with r^3. The largest impeller runs from zero flow to qEnd (m3/h) and from
// shutOff (m) down to 65 % of it; its best efficiency (78 %) lies at 70 % of qEnd.
inline sPump MakePump(const std::string& type, std::int32_t model1, std::int32_t model2, std::int32_t speed, float qEnd,
                      float shutOff, const std::string& suffix = "") {
    sPump pump;
    pump.type = type;
    pump.model1 = model1;
    pump.model2 = model2;
    pump.speed = speed;
    pump.suffix = suffix;
    const double bepShare = 0.7;
    const double headAtBep = 1 - 0.35 * bepShare * bepShare;
    // Shaft power at the largest impeller's best-efficiency point for 78 % efficiency, kW.
    const double bepPower = 9.81 * (bepShare * qEnd / 3600) * shutOff * headAtBep / 0.78;
    const double p0 = bepPower / (0.55 + 0.45 * bepShare);
    for (int i = 0; i < 5; ++i) {
        sPumpCurve& curve = pump.pumpCurves[i];
        const double r = 1 - 0.07 * i;
        curve.ImpSize = static_cast<float>(250 * r);
        curve.ImpSizeNPSH = curve.ImpSize;
        for (int k = 0; k < 5; ++k) {
            const double x = k / 4.0;
            curve.Q[k] = static_cast<float>(r * qEnd * x);
            curve.H[k] = static_cast<float>(r * r * shutOff * (1 - 0.35 * x * x));
            curve.QPower[k] = curve.Q[k];
            curve.Power[k] = static_cast<float>(r * r * r * p0 * (0.55 + 0.45 * x));
            curve.QNPSH[k] = curve.Q[k];
            curve.NPSH[k] = static_cast<float>(1.5 + 3 * x * x);
        }
        curve.QBEP = static_cast<float>(r * qEnd * bepShare);
        curve.HBEP = static_cast<float>(r * r * shutOff * headAtBep);
        curve.BEP = 78;
    }
    pump.ComputeCoeff();
    return pump;
}

// The base-plate tables, unless the new catalogue file already has them.
inline void CreateBasePlateTables(const std::string& path) {
    const std::string conString = "Data Source='" + path + "'";
    const auto has = [](const char* table) {
        return SqlQuery::ExecuteInt("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?", {table}) >
               0;
    };
    if (!has("BasePlateOH1")) BasePlateOH1::CreateTable(conString);
    if (!has("BasePlateOH2")) BasePlateOH2::CreateTable(conString);
}

// The pump for motor sizing: every impeller absorbs 6 kW plus 0.08 kW per m3/h up to its end at 100 m3/h, so it
// takes 10 kW at 50 m3/h and 14 kW at the end of its curves.
inline sPump MakeMotorTestPump() {
    sPump pump;
    pump.type = "OH3";
    pump.model1 = 65;
    pump.model2 = 160;
    pump.speed = 2900;
    for (int i = 0; i < 5; ++i) {
        sPumpCurve& curve = pump.pumpCurves[i];
        curve.ImpSize = static_cast<float>(200 - 10 * i);
        for (int k = 0; k < 5; ++k) {
            curve.Q[k] = static_cast<float>(25 * k);
            curve.H[k] = static_cast<float>(60 - 4 * i - 0.002 * 625 * k * k);
            curve.QPower[k] = curve.Q[k];
            curve.Power[k] = static_cast<float>(6 + 0.08 * 25 * k);
        }
        curve.QBEP = 70;
        curve.HBEP = curve.H[3];
        curve.BEP = 75;
    }
    pump.ComputeCoeff();
    return pump;
}

// The duty point inside the envelopes of the fixture's 2900 rpm pumps.
inline constexpr float kDutyFlow = 60;  // m3/h
inline constexpr float kDutyHead = 40;  // m

// Creates the catalogue file at `path` with every table, base plates included, and makes it the working one.
inline void CreateCatalogue(const std::string& path) {
    DataBase::CreateNewDataBase(path);
    SqlQuery::dataBaseName = path;
    CreateBasePlateTables(path);
}

inline void AddPumps() {
    Pumps::Add(MakePump("OH1", 32, 160, 2900, 100, 50));  // holds the duty point
    Pumps::Add(MakePump("OH1", 32, 200, 2900, 40, 50));   // ends before the duty flow
    Pumps::Add(MakePump("OH2", 40, 250, 2900, 200, 48));  // holds it far below its best flow: a defect
    Pumps::Add(MakePump("VS4", 50, 315, 2900, 110, 52));  // holds the duty point
    Pumps::Add(MakePump("OH1", 40, 160, 1450, 100, 50));  // another speed
    Pumps::Add(MakePump("SEW", 50, 160, 2900, 100, 50));  // technical rows by power
    Pumps::Add(MakePump("SEW", 65, 200, 2900, 105, 51));  // no technical row
    Pumps::Add(MakePump("SEW", 80, 250, 2900, 110, 52));  // an unreadable technical row
    Pumps::Add(MakeMotorTestPump());
}

inline sTechnicalSEW TechnicalRow(const std::string& model, const std::string& speed, const std::string& p2,
                                  const std::string& impellerTypes) {
    sTechnicalSEW row;
    row.Model = model;
    row.Speed = speed;
    row.P2 = p2;
    row.ImpellerType = impellerTypes;
    return row;
}

// The first row serves a shaft power below 12 kW, the second up to 100 kW.
inline void AddTechnicalSEW() {
    TechnicalSEW::Add(TechnicalRow("50 – 160", "2900", "12", " Vortex ,Channel "));
    TechnicalSEW::Add(TechnicalRow("50 – 160/B", "2900", "100", "Cutter"));
    TechnicalSEW::Add(TechnicalRow("80 – 250", "fast", "100", "Cutter"));
}

inline sMotor MakeMotor(const std::string& type, const std::string& frame, std::int32_t rpm, float kw,
                        std::int32_t speed, float in, float isIn, float mass) {
    sMotor motor;
    motor.type = type;
    motor.Frame = frame;
    motor.rpm = rpm;
    motor.KW = kw;
    motor.hp = static_cast<float>(kw / 0.75);
    motor.Speed = speed;
    motor.Etta = 0.9f;
    motor.CosPhi = 0.86f;
    motor.IN = in;
    motor.IS_IN = isIn;
    motor.Mass = mass;
    return motor;
}

inline sMotorSafeArea MakeSafeAreaMotor(const std::string& frame, std::int32_t rpm, float kw, std::int32_t speed,
                                        float in, float isIn, float mass) {
    sMotorSafeArea motor;
    motor.Frame = frame;
    motor.rpm = rpm;
    motor.KW = kw;
    motor.hp = static_cast<float>(kw / 0.75);
    motor.Speed = speed;
    motor.Ett = 0.89f;
    motor.Etta = 0.9f;
    motor.CosPhi = 0.86f;
    motor.IN = in;
    motor.IS_IN = isIn;
    motor.Mass = mass;
    motor.NoiseData = 70;
    return motor;
}

// Motors of 11, 15 and 18.5 kW at 2900 rpm, stored out of rating order; two 15 kW motors of the flameproof class.
inline void AddMotors() {
    MotorSafeArea::Add(MakeSafeAreaMotor("180M", 2900, 18.5f, 2940, 33, 7.1f, 160));
    MotorSafeArea::Add(MakeSafeAreaMotor("160M", 2900, 11, 2930, 20, 7.0f, 110));
    MotorSafeArea::Add(MakeSafeAreaMotor("160L", 2900, 15, 2935, 27, 7.2f, 125));
    MotorSafeArea::Add(MakeSafeAreaMotor("71A", 1450, 0.37f, 1380, 1.1f, 4.5f, 6));
    MotorSafeArea::Add(MakeSafeAreaMotor("71B", 1450, 0.55f, 1390, 1.5f, 4.8f, 7));

    const std::string flameproof = "EExd EExde II";
    Motor::Add(MakeMotor(flameproof, "D180M", 2900, 18.5f, 2945, 34, 7.3f, 210));
    Motor::Add(MakeMotor(flameproof, "D160M", 2900, 11, 2925, 21, 6.9f, 150));
    Motor::Add(MakeMotor(flameproof, "D160L", 2900, 15, 2930, 28, 7.0f, 170));
    Motor::Add(MakeMotor(flameproof, "D160LX", 2900, 15, 2932, 27.5f, 7.4f, 172));  // same rating, added last
    Motor::Add(MakeMotor("EExe II", "E160M", 2900, 11, 2920, 21, 6.5f, 140));

    // Dimension rows: the 2900 rpm row of a frame carries the two-pole flag.
    auto safeDims = [](const std::string& frame, bool pole2, bool pole4, float phiD, float k) {
        sMotorSafeAreaDimensions row;
        row.Frame = frame;
        row.Pole2 = pole2;
        row.Pole4 = pole4;
        row.PhiD = phiD;
        row.k = k;
        MotorSafeAreaDimensions::Add(row);
    };
    safeDims("160L", true, false, 42, 645);
    safeDims("160L", false, true, 48, 650);
    safeDims("180M", true, false, 48, 700);
    auto dims = [&](const std::string& frame, bool pole2, float phiD, float k) {
        sMotorDimensions row;
        row.type = flameproof;
        row.Frame = frame;
        row.Pole2 = pole2;
        row.PhiD = phiD;
        row.k = k;
        MotorDimensions::Add(row);
    };
    dims("D160LX", true, 42, 710);
    dims("D160LX", false, 48, 720);
}

// A base plate of number `number` with lengths l1 and l2 into the plate table T (records R).
template <class T, class R>
void AddPlate(float number, float l1, float l2) {
    R row;
    row.BasePlateNumber = number;
    row.l1 = l1;
    row.l2 = l2;
    T::Add(row);
}

inline void AddConstruction() {
    sPumpDimensionOH1 oh1;
    oh1.Model = "OH1 32 – 160";
    oh1.Weight = 72.5f;
    oh1.PhiInlet = 50;
    oh1.PhiOutlet = 32;
    oh1.a = 80;
    oh1.f = 385;
    oh1.h1 = 132;
    oh1.h2 = 160;
    oh1.n1 = 50;
    oh1.d = 24;
    oh1.b = 1;  // columns not copied keep other values, to show they are not taken
    PumpDimensionOH1::Add(oh1);

    sPumpDimensionOH2 oh2;
    oh2.PumpSize = "40 – 250";
    oh2.Weight = 310;
    oh2.BearingBracket = "B2";
    oh2.DN1 = 65;
    oh2.DN2 = 40;
    oh2.a = 100;
    oh2.c = 110;
    oh2.f = 470;
    oh2.h1 = 250;
    oh2.h2 = 280;
    oh2.d1 = 42;
    PumpDimensionOH2::Add(oh2);

    sTechnicalOH1 tech1;
    tech1.Model = "OH1 32 – 160";
    tech1.BearingSizeMotorSide = "6307";
    tech1.BearingSizePumpSide = "6306";
    TechnicalOH1::Add(tech1);
    sTechnicalOH2 tech2;
    tech2.Model = "40 – 250";
    tech2.BearingSizeMotorSide = "7310 BEP";
    tech2.BearingSizePumpSide = "NU 310";
    TechnicalOH2::Add(tech2);

    auto weights = [](const std::string& model, std::array<const char*, 6> w) {
        sPumpWeightVS4 row;
        row.Model = model;
        row.H1000 = w[0];
        row.H2000 = w[1];
        row.H3000 = w[2];
        row.H4000 = w[3];
        row.H5000 = w[4];
        row.H6000 = w[5];
        PumpWeightVS4::Add(row);
    };
    weights("50 – 315", {"100", "150", "190", "240", "280", "330"});
    weights("65 – 315", {"", "n/a", "", "", "", "330"});
    weights("80 – 315", {"", "", "", "", "", ""});

    // Couplings stored out of size order: the catalogue lists them by size.
    auto coupling = [](std::int32_t size, std::int32_t motorBore, std::int32_t pumpBore) {
        sCoupling c;
        c.size = size;
        c.TkN = 10 * size;
        c.MotorSideBoreDia = motorBore;
        c.PumpSideBoreDia = pumpBore;
        c.Weight = static_cast<float>(size);
        Couplings::Add(c);
    };
    coupling(5, 26, 30);
    coupling(3, 38, 38);
    coupling(4, 30, 26);
    coupling(2, 28, 28);
    coupling(1, 24, 24);

    AddPlate<BasePlateOH1, sBasePlateOH1>(1.1f, 1000.8f, 500);
    AddPlate<BasePlateOH1, sBasePlateOH1>(1.2f, 1000.3f, 500);
    AddPlate<BasePlateOH1, sBasePlateOH1>(2.1f, 2000, 900);
    AddPlate<BasePlateOH2, sBasePlateOH2>(3.1f, 100, 100);
    AddPlate<BasePlateOH2, sBasePlateOH2>(3.2f, 3e9f, 3e9f);  // so large that its slack leaves the counted range
}

// The rows of the sample catalogue, into the working catalogue made by CreateCatalogue.
inline void FillSampleCatalogue() {
    AddPumps();
    AddTechnicalSEW();
    AddMotors();
    AddConstruction();
}

}  // namespace korvane::test
