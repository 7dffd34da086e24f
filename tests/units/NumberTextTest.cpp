#include "korvane/NumberText.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <locale>
#include <optional>

namespace korvane {
namespace {

// A German-style number format: decimal comma, points between groups of three.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

const std::locale kComma(std::locale::classic(), new CommaDecimal);
const std::locale kC = std::locale::classic();
constexpr std::optional<double> kNone = std::nullopt;

TEST(NumberTextTest, EachSourceReadsItsOwnForm) {
    struct Case {
        const char* text;
        NumberSource source;
        const std::locale& locale;
        std::optional<double> value;
    };
    const Case cases[] = {
        // Import fields: blanks and a sign around the number, ".5" in the "C" format, no group marks.
        {" +7.5\r", NumberSource::ImportField, kC, 7.5},
        {".5", NumberSource::ImportField, kC, 0.5},
        {"1,5", NumberSource::ImportField, kC, kNone},
        {"2,5", NumberSource::ImportField, kComma, 2.5},
        {"12 a", NumberSource::ImportField, kC, kNone},
        // Catalogue text: group marks only where the format groups digits, the float range.
        {" 18.5 ", NumberSource::CatalogueText, kC, 18.5},
        {"18,5", NumberSource::CatalogueText, kC, kNone},  // not 185
        {"1.234,5", NumberSource::CatalogueText, kComma, 1234.5},
        {"2.5e3", NumberSource::CatalogueText, kC, 2500},
        {"1e39", NumberSource::CatalogueText, kC, kNone},
        {"inf", NumberSource::CatalogueText, kC, kNone},
        {"1e-400", NumberSource::CatalogueText, kC, 0.0},  // too small for a double: a zero of its sign
        {"-1e-400", NumberSource::CatalogueText, kC, -0.0},
        {"-0,0001e-400", NumberSource::CatalogueText, kComma, -0.0},
        // Typed numbers: the locale's form, finite.
        {"2500,5", NumberSource::Typed, kComma, 2500.5},
        {"2500.5", NumberSource::Typed, kComma, kNone},
        {" 3 ", NumberSource::Typed, kC, 3},
        {"  ", NumberSource::Typed, kC, kNone},
        {"1e400", NumberSource::Typed, kC, kNone},
    };
    for (const Case& c : cases) {
        const std::optional<double> value = NumberText::Read(c.text, c.source, c.locale);
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
        if (value && c.value) {
            EXPECT_EQ(std::signbit(*value), std::signbit(*c.value)) << '"' << c.text << '"';
        }
    }
}

TEST(NumberTextTest, IntegersTakeOneSignAndTheThirtyTwoBitRange) {
    EXPECT_EQ(NumberText::ReadInteger(" -12\t"), -12);
    EXPECT_EQ(NumberText::ReadInteger("+2147483647"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(NumberText::ReadInteger("-2147483648"), std::numeric_limits<std::int32_t>::min());
    for (const char* bad : {"2147483648", "+-5", "1.0", "", "7x"})
        EXPECT_EQ(NumberText::ReadInteger(bad), std::nullopt) << bad;
}

TEST(NumberTextTest, TheHostsNumberTestTakesGroupMarksInAnyFormat) {
    EXPECT_TRUE(NumberText::IsNumber("1,000.25"));  // while catalogue text in the "C" format does not
    EXPECT_EQ(NumberText::Read("1,000.25", NumberSource::CatalogueText, kC), kNone);
}

}  // namespace
}  // namespace korvane
