#include "core/text/modRound.h"
#include <cmath>
#include "QtPrint.h"
#include <gtest/gtest.h>

namespace {

struct Case {
    const char* fn;
    double value;
    double digits;
    double expected;
};

double apply(const Case& c)
{
    const std::string f = c.fn;
    if (f == "off") return RoundOff(c.value, c.digits);
    if (f == "up") return RoundUp(c.value, c.digits);
    return RoundDown(c.value, c.digits);
}

} // namespace

TEST(Rounding, TableOfCases)
{
    const Case cases[] = {
        // premium of 8.51 % on 1,500,000 won cut to 10 won: the product is 127649.99999999999
        {"down", 1500000 * 0.0851, -1, 127650},
        {"down", 1500000 * 8.51 / 100, -1, 127650},
        {"off", 1234.5, 0, 1235},
        {"off", -1234.5, 0, -1235},
        {"off", 1235, -1, 1240},
        {"off", 1234, -1, 1230},
        {"off", 1.005, 2, 1.01},
        {"off", 0, 0, 0},
        {"off", 0, -3, 0},
        {"off", 0, 2, 0},
        {"up", 1231, -1, 1240},
        {"up", 1230, -1, 1230},
        {"up", 1230.5, -1, 1230},
        {"up", 0.01, 0, 0},
        {"up", 1.11, 1, 1.2},
        {"up", -1231, -1, -1240},
        {"down", 1239, -1, 1230},
        {"down", -1239, -1, -1230},
        {"down", 1234567, -3, 1234000},
        {"down", 4.35, 2, 4.35},
        // pension base cut to 1,000 won
        {"down", 3208765.4, -3, 3208000},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(apply(c), c.expected) << c.fn << "(" << c.value << ", " << c.digits << ")";
}

TEST(Rounding, WholeWonResultsAreExact)
{
    // Results at tens and thousands come back as exact whole numbers, not 127649.99999999999.
    EXPECT_EQ(RoundDown(1500000 * 0.0851, -1), 127650.0);
    EXPECT_EQ(RoundUp(98761, -1), 98770.0);
    EXPECT_EQ(RoundOff(98765, -1), 98770.0);
    EXPECT_FALSE(std::signbit(RoundDown(-0.4, 0)));
}
