// Ranks the catalogue pumps for a duty point and sizes the motor of the best one.
//
//   korvane_select_example CATALOGUE Q H [NPSHa]
//
// Q in m3/h, H in m, NPSHa (NPSH available) in m; water at 1000 kg/m3 and 20 degrees C.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "korvane/korvane.hpp"

int main(int argc, char** argv) {
    using namespace korvane;
    if (argc < 4) {
        std::cerr << "usage: korvane_select_example CATALOGUE Q H [NPSHa]\n";
        return 1;
    }
    SqlQuery::dataBaseName = argv[1];  // the catalogue file, without recording it in setting.cfg

    sPumpSelector duty;
    duty.Q = std::strtof(argv[2], nullptr);  // m3/h
    duty.H = std::strtof(argv[3], nullptr);  // m
    duty.types = PumpTypes::GetTypes();      // every family of the catalogue
    duty.speeds = Speeds::GetSpeeds();       // 960, 1450 and 2900 rpm
    duty.ImpellerType = "All";               // any impeller type for the submersible pumps
    if (argc > 4) {
        duty.bNPSH = true;
        duty.npsh = std::strtof(argv[4], nullptr);  // m
    }
    const float density = 1000;  // kg/m3

    try {
        const std::vector<sSelectedPump> candidates = PumpSelector::SelectPumps(duty, density);
        std::printf("%zu pumps for %.1f m3/h at %.1f m\n", candidates.size(), duty.Q, duty.H);
        for (const sSelectedPump& c : candidates) {
            const sPumpSpec& s = c.spec;
            std::printf("%s %-20s value %8.1f  impeller %6.1f mm  eff %5.1f %%  power %6.2f kW  NPSHr %5.2f m\n",
                        c.bRed ? "!" : " ", c.pump.GetPumpName().c_str(), s.value, s.ImpSize, s.Efficiency,
                        s.Power / 1000, s.NPSH);
        }
        if (candidates.empty()) return 0;

        // The motor for the best candidate, outside hazardous areas.
        const sPump& best = candidates.front().pump;
        sMotorSelector request;
        request.AreaClassification = AreaClass::SafeArea;
        request.Q = duty.Q;
        request.H = duty.H;
        request.viscosity = 1;      // cSt
        request.Density = density;  // kg/m3
        request.Temperature = 20;   // degrees C
        request.Altitude = 0;       // m
        const sMotorSelected motor = best.SelectMotor(request);
        std::printf("motor for %s: %.1f kW frame %s, %d rpm, %.1f A (%.2f kW required)\n", best.GetPumpName().c_str(),
                    motor.KW, motor.Frame.c_str(), motor.Speed, motor.IN, motor.PNmin / 1000);

        // The same list as a host list view shows it: red items carry a defect.
        MemoryListView list;
        PumpSelector::FillListBox(list, duty, density);
        std::printf("list view: %d items, first %s\n", list.Count(), list.Count() ? list.ItemText(0).c_str() : "-");
    } catch (const NotFoundError& e) {
        std::cerr << "korvane_select_example: " << e.what() << '\n';
        return 1;
    } catch (const Error& e) {
        std::cerr << "korvane_select_example: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
