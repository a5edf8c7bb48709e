// Decimal sums: parsing, float entry through 7 digits, exact addition and plain text.

#include "platform/engine/Decimal.h"

#include <gtest/gtest.h>

namespace kiko {
namespace {

// Checks that float amounts become short decimals whose sums do not drift, and that parsing takes
// whole numbers, fractions and exponents but refuses other text.
TEST(Decimal, SumsOfFloatAmountsStayExact) {
    // The quotient has no exact float form; rounding to 7 digits gives 0.004, so three steps make
    // exactly 0.012.
    const Decimal step = Decimal::FromFloat(4000.0f / 1000000.0f);
    Decimal total = *Decimal::Parse("0");
    total = total + step;
    EXPECT_EQ(total.ToString(), "0.004");
    total = total + step;
    EXPECT_EQ(total.ToString(), "0.008");
    const Decimal cent = *Decimal::Parse("0.01");
    EXPECT_FALSE(total >= cent);
    total = total + step;
    EXPECT_TRUE(total >= cent);
    EXPECT_EQ(total.ToString(), "0.012");
    EXPECT_DOUBLE_EQ(total.ToDouble(), 0.012);
    // Trailing zeros must not affect the comparison, although the two texts have different numbers
    // of decimals.
    EXPECT_TRUE(*Decimal::Parse("0.010") >= cent);
}

TEST(Decimal, ParsingAcceptsNumbersOnly) {
    const struct {
        const char* text;
        const char* value;  // nullptr: not a number
    } cases[] = {{" 0.5 ", "0.5"}, {"-1.25", "-1.25"}, {"+2", "2"}, {"1.5e-3", "0.0015"}, {"12", "12"},
                 {"", nullptr},    {"abc", nullptr},   {"1,5", nullptr}, {"nan", nullptr}, {"inf", nullptr}};
    for (const auto& c : cases) {
        const auto parsed = Decimal::Parse(c.text);
        if (c.value)
            EXPECT_EQ(parsed ? parsed->ToString() : "(none)", c.value) << c.text;
        else
            EXPECT_FALSE(parsed) << c.text;
    }
}

}  // namespace
}  // namespace kiko
