// The project file read from fuzzed JSON text. Properties: reading succeeds or fails with the library's
// own error on one line, never otherwise; what it accepts is written back as a file that reads again to
// the same text, and every item's values are read or refused with the library's error, never otherwise.

#include <cstdint>
#include <string>

#include "FuzzInput.hpp"
#include "korvane/Error.hpp"
#include "korvane/project/ItemRating.hpp"
#include "korvane/project/ProjectFile.hpp"

using namespace korvane;
using korvane::fuzz::Fail;

namespace {

// Paths whose values a rating reads, as `project item set` checks them.
constexpr const char* kChecked[] = {
    "ProcessData.RatedFlow",   "ProcessData.UnitRatedFlow",     "ProcessData.DiffHead",     "ProcessData.NPSHa",
    "ProcessData.Density",     "ProcessData.Viscosity",         "ProcessData.Speed",        "ProcessData.PumpLength",
    "SiteConditions.Altitude", "SiteConditions.AmbTemperature", "MotorData.DeratingFactor", "PumpType.QTY"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    sProject project;
    try {
        project = ProjectFile::Parse(text, "p.kvp");
    } catch (const Error& e) {
        const std::string message = e.what();
        if (message.find('\n') != std::string::npos) Fail("a refusal spans lines:", message);
        return 0;
    } catch (const std::exception& e) {
        Fail("the project reader threw:", e.what());
    }
    std::string written;
    try {
        written = ProjectFile::Format(project);
        if (ProjectFile::Format(ProjectFile::Parse(written, "again.kvp")) != written)
            Fail("an accepted project does not read back the same");
    } catch (const std::exception& e) {
        Fail("an accepted project cannot be written and read back:", e.what());
    }
    for (const sProjectItem& item : project.ProjectItems) {
        try {
            (void)ItemRating::ReadDuty(item);
            (void)ItemRating::MotorRequest(item);
        } catch (const Error&) {
        } catch (const std::exception& e) {
            Fail("reading an item's duty threw:", e.what());
        }
        for (const char* path : kChecked) {
            try {
                ItemRating::CheckField(item, path);
            } catch (const Error&) {
            } catch (const std::exception& e) {
                Fail("checking a field threw:", std::string(path) + ": " + e.what());
            }
        }
    }
    return 0;
}
