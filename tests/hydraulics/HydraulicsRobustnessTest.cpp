#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "korvane/hydraulics/Maths.hpp"

namespace korvane {
namespace {

// Numbers at the edge of the float range: what rounds to the largest float is a number, what rounds
// beyond it is not, and the label of the largest float reads back.
TEST(IsFloatRange, AcceptsWhatRoundsToTheLargestFloat) {
    struct Case {
        const char* text;
        bool accepted;
    };
    for (const Case c : {Case{"3.4028235e+38", true}, Case{"-3.4028235e+38", true}, Case{"3.40282356e38", true},
                         Case{"340282346638528859811704183484516925440", true}, Case{"3.4028236e38", false},
                         Case{"-3.5e38", false}, Case{"1e39", false}})
        EXPECT_EQ(Maths::IsFloat(c.text), c.accepted) << c.text;
    for (const float v : {FLT_MAX, -FLT_MAX})
        for (const std::int32_t decimals : {0, 2}) EXPECT_TRUE(Maths::IsFloat(Maths::FormatedString(v, decimals)));
}

// Beyond the double range a number is too large (not a float) or too small (reads as zero); the text
// alone tells which, since the parsed value is not available then.
TEST(IsFloatRange, TellsOverflowFromUnderflowBeyondTheDoubleRange) {
    struct Case {
        const char* text;
        bool accepted;
    };
    for (const Case c :
         {Case{"1e400", false}, Case{"-1e400", false}, Case{"123456e99999999999999999999", false},
          Case{"0.0001e312", false}, Case{"1e-400", true}, Case{"-2.5e-999", true}, Case{"0.000e99999", true},
          Case{"12345.6e-330", true}, Case{"1000e-99999999999999999999", true}})
        EXPECT_EQ(Maths::IsFloat(c.text), c.accepted) << c.text;
}

}  // namespace
}  // namespace korvane
