/*
 * Checks the translation from the host's area names to the motor classes of the catalogue with a
 * table of pairs, in which the three EExd and EExde names meet in one class.
 */
#include "korvane/equipment/AreaClass.hpp"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(AreaClass, TranslatesHostNamesToMotorClasses) {
    const struct {
        const char* given;
        const char* motorClass;
    } cases[] = {
        {"EExd, EExde II T4", "EExd EExde II"},
        {"EExd II T4", "EExd EExde II"},
        {"EExde II T4", "EExd EExde II"},
        {"EExe II T3", "EExe II"},
        {"EExnA II T3", "EExnA II"},
        // Unknown names, a different case and the safe area pass unchanged.
        {"EExe II", "EExe II"},
        {"eexe ii t3", "eexe ii t3"},
        {"Safe Area", "Safe Area"},
        {"", ""},
    };
    // The given name is printed on failure, as the rows share one assertion.
    for (const auto& c : cases) EXPECT_EQ(AreaClass::ToMotorClass(c.given), c.motorClass) << c.given;
}

}  // namespace
}  // namespace korvane
