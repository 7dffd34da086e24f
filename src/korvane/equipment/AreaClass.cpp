#include "korvane/equipment/AreaClass.hpp"

#include <array>
#include <utility>

namespace korvane {

const std::string AreaClass::SafeArea = "Safe Area";

std::string AreaClass::ToMotorClass(const std::string& name) {
    // The driver option "EExd, EExde II T4" reaches the user as two names; all three share one motor class.
    static const std::array<std::pair<const char*, const char*>, 5> classes{{
        {"EExd, EExde II T4", "EExd EExde II"},
        {"EExd II T4", "EExd EExde II"},
        {"EExde II T4", "EExd EExde II"},
        {"EExe II T3", "EExe II"},
        {"EExnA II T3", "EExnA II"},
    }};
    for (const auto& [given, motorClass] : classes) {
        if (name == given) return motorClass;
    }
    return name;
}

}  // namespace korvane
