// The rounding takes its powers of ten from a table and its decimal scale from the binary exponent,
// and rounds a whole product without the text step. The figures must be those of the rounding as it
// was first written (std::pow for the power, log10 for the scale, every product through the
// fifteen-digit step), which is kept here as the reference: both run over a fixed seeded set of
// hard numbers at every decimal position and must agree bit for bit.
#include "core/text/modRound.h"
#include "core/text/VbConv.h"
#include "HardNumbers.h"
#include "platform/os/NumberDigits.h"
#include <QString>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <gtest/gtest.h>

namespace reference {

constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

double round15ByText(double value) { return QString::number(value, 'g', 15).toDouble(); }

double Round15(double value)
{
    if (!std::isfinite(value)) return value;
    if (value == 0) return 0.0;
    const double a = std::fabs(value);
    if (a < 1e15 && std::floor(a) == a) return value;
    if (!(a >= 1e-8 && a < 1e15)) return round15ByText(value);
    int k = 14 - int(std::floor(std::log10(a)));
    if (k < 0) k = 0;
    if (k > 22) k = 22;
    double p = a * kPow10[k];
    double err = std::fma(a, kPow10[k], -p);
    while (k > 0 && (p > 1e15 || (p == 1e15 && err >= 0))) {
        --k;
        p = a * kPow10[k];
        err = std::fma(a, kPow10[k], -p);
    }
    while (k < 22 && (p < 1e14 || (p == 1e14 && err < 0))) {
        ++k;
        p = a * kPow10[k];
        err = std::fma(a, kPow10[k], -p);
    }
    if (!(p >= 1e14 && p <= 1e15)) return round15ByText(value);
    const double whole = std::floor(p);
    const double above = (p - whole) - 0.5;
    const double n = (above > 0 || (above == 0 && err >= 0)) ? whole + 1 : whole;
    const double r = n / kPow10[k];
    return value < 0 ? -r : r;
}

double roundAt(double value, double digits, double bump)
{
    const int d = int(std::lround(digits));
    const double power = std::pow(10.0, std::abs(d));
    double product = d >= 0 ? value * power : value / power;
    const double noiseless = std::fabs(product) >= 1e14 ? Round15(product) : product;
    double cut = noiseless;
    if (std::trunc(noiseless) != noiseless || std::fabs(product) < 1e14) {
        if (bump != 0) product += value >= 0 ? bump : -bump;
        cut = std::trunc(Round15(product));
    }
    const double result = d >= 0 ? cut / power : cut * power;
    return result == 0 ? 0.0 : result;
}

double RoundOff(double value, double digits) { return roundAt(value, digits, 0.5); }
double RoundUp(double value, double digits) { return roundAt(value, digits, 0.9); }
double RoundDown(double value, double digits) { return roundAt(value, digits, 0.0); }

double RoundHalfEven(double value)
{
    const double v = std::nearbyint(Round15(value));
    return v == 0 ? 0.0 : v;
}

} // namespace reference

namespace {

std::uint64_t bitsOf(double v) { return std::bit_cast<std::uint64_t>(v); }

std::string text(double v) { return QString::number(v, 'g', 17).toStdString(); }

// Counts the disagreements and names the first few.
struct Disagreements {
    long checked = 0, count = 0;
    void compare(const char* what, double value, double digits, double got, double expected)
    {
        ++checked;
        if (bitsOf(got) == bitsOf(expected)) return;
        if (++count <= 10)
            ADD_FAILURE() << what << "(" << text(value) << ", " << digits << ") = " << text(got) << ", the reference gives "
                          << text(expected);
    }
};

} // namespace

TEST(RoundingReference, EveryFunctionAgreesWithTheReferenceBitForBit)
{
    const std::vector<double> values = kwtest::HardNumbers(40'000, 20261217);
    ASSERT_GT(values.size(), 1'500'000u);
    // The positions the callers use: the tens of won and the units for every value, and in turn
    // the thousands of won or the amount and working-hour decimals 1 to 4; every position a double
    // scales exactly and beyond, and positions that are not whole numbers, for every 256th value.
    const double others[] = {-3, 1, 2, 3, 4};
    std::vector<double> every;
    for (int d = -25; d <= 25; ++d) every.push_back(d);
    for (double d : {-400.0, -309.0, 309.0, 400.0, 0.4, 0.5, -0.5, -1.5, 2.5000001, 1e10,
                     std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        every.push_back(d);

    Disagreements off;
    const auto compareAt = [&](double v, double d) {
        off.compare("RoundOff", v, d, RoundOff(v, d), reference::RoundOff(v, d));
        off.compare("RoundUp", v, d, RoundUp(v, d), reference::RoundUp(v, d));
        off.compare("RoundDown", v, d, RoundDown(v, d), reference::RoundDown(v, d));
    };
    for (size_t i = 0; i < values.size(); ++i) {
        const double v = values[i];
        off.compare("Round15", v, 0, kw::text::Round15(v), reference::Round15(v));
        off.compare("RoundHalfEven", v, 0, RoundHalfEven(v), reference::RoundHalfEven(v));
        compareAt(v, -1);
        compareAt(v, 0);
        compareAt(v, others[i % 5]);
        if (i % 256 == 0)
            for (double d : every) compareAt(v, d);
    }
    EXPECT_EQ(off.count, 0) << "of " << off.checked << " roundings of " << values.size() << " values";
}

// A number as stored is written from its digits when it is whole; the general form (fifteen
// significant digits, never an exponent) must give the same text for every hard number.
TEST(RoundingReference, ANumberAsStoredIsTheGeneralForm)
{
    const std::vector<double> values = kwtest::HardNumbers(2'000, 20261218);
    int wrong = 0;
    for (const double v : values) {
        if (!std::isfinite(v)) continue;
        const QString expected = kw::os::PlainDigits(v);
        if (kw::text::NumberAsStored(v) != expected && ++wrong <= 10)
            ADD_FAILURE() << text(v) << ": " << kw::text::NumberAsStored(v).toStdString() << ", the general form "
                          << expected.toStdString();
    }
    EXPECT_EQ(wrong, 0) << "of " << values.size();
}
