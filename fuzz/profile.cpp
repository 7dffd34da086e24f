// The load profile file of `korvane energy` read from fuzzed bytes. Properties: reading succeeds or fails
// with the tool's user error on one line, never otherwise; every step it accepts has a flow fraction above
// 0 and at most 1 and finite hours of 0 or more.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzInput.hpp"
#include "ProfileFile.hpp"

using namespace korvane;
using korvane::fuzz::Fail;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::vector<sLoadPoint> steps;
    try {
        steps = cli::ParseProfile(bytes, "profile.csv");
    } catch (const cli::UserError& e) {
        const std::string message = e.what();
        if (message.find('\n') != std::string::npos) Fail("a refusal spans lines:", message);
        return 0;
    } catch (const std::exception& e) {
        Fail("the profile reader threw:", e.what());
    }
    if (steps.empty()) Fail("a profile without steps was accepted");
    for (const sLoadPoint& s : steps) {
        if (!(s.FlowFraction > 0 && s.FlowFraction <= 1)) Fail("a flow fraction out of range was accepted");
        if (!(s.Hours >= 0) || !std::isfinite(s.Hours)) Fail("hours out of range were accepted");
    }
    return 0;
}
