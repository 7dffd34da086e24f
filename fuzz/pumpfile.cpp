// The pump curve file read from fuzzed JSON text. Properties: reading succeeds or fails with the tool's
// user error, never otherwise; what it accepts is written back as a file that reads again to the same
// pumps, and their curves can be fitted.

#include <cstdint>
#include <string>
#include <vector>

#include "FuzzInput.hpp"
#include "PumpFile.hpp"
#include "service/CatalogueService.hpp"

using namespace korvane;
using korvane::fuzz::Fail;

namespace {

bool SameCurves(const sPump& a, const sPump& b) {
    for (std::size_t k = 0; k < a.pumpCurves.size(); ++k) {
        const sPumpCurve& x = a.pumpCurves[k];
        const sPumpCurve& y = b.pumpCurves[k];
        if (x.ImpSize != y.ImpSize || x.Q != y.Q || x.H != y.H || x.QPower != y.QPower || x.Power != y.Power ||
            x.QNPSH != y.QNPSH || x.NPSH != y.NPSH)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<sPump> pumps;
    try {
        pumps = cli::ParsePumpFile(text, "pumps.json");
    } catch (const cli::UserError& e) {
        const std::string message = e.what();
        if (message.find('\n') != std::string::npos) Fail("a refusal spans lines:", message);
        return 0;
    } catch (const std::exception& e) {
        Fail("the pump file reader threw:", e.what());
    }
    std::vector<sPump> again;
    try {
        const Json file = CatalogueService::PumpFile(pumps);
        const std::string written = file.dump(-1, ' ', false, Json::error_handler_t::replace);
        again = cli::ParsePumpFile(written, "again.json");
    } catch (const std::exception& e) {
        Fail("an accepted file does not read back:", e.what());
    }
    if (again.size() != pumps.size()) Fail("the written file holds another number of pumps");
    for (std::size_t i = 0; i < pumps.size(); ++i) {
        if (again[i].GetPumpName() != pumps[i].GetPumpName()) Fail("a pump name changed:", pumps[i].GetPumpName());
        if (!SameCurves(again[i], pumps[i])) Fail("the curves changed:", pumps[i].GetPumpName());
        pumps[i].ComputeCoeff();
    }
    return 0;
}
