#include "core/text/modRound.h"
#include "core/text/VbConv.h"
#include <QString>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>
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
        // Fifteen digits that need no rounding stay as they are: the half or nine tenths added
        // must not carry into a sixteenth digit read back as one more.
        {"off", 100000000000001, 0, 100000000000001},
        {"off", 123456789012345, 0, 123456789012345},
        {"up", 100000000000001, 0, 100000000000001},
        {"off", -123456789012345, 0, -123456789012345},
        {"off", 9999999999999.99, 2, 9999999999999.99},
        {"off", 99999999999.9999, 4, 99999999999.9999},
        {"up", 12345678901234.5, 0, 12345678901235},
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

// The 15-significant-digit normalisation is computed on the number itself; it must give exactly
// the double that writing the value with 15 significant digits and reading it back gives.
TEST(Rounding, FifteenDigitsAgreeWithTheTextForm)
{
    const auto byText = [](double v) { return QString::number(v, 'g', 15).toDouble(); };
    const auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    std::vector<double> values = {
        100.99999999999999, 434.99999999999994, 127649.99999999999, 0.1 + 0.2, 1e15, 999999999999999.9,
        99999999999999.95, 9999999999999.995, 1e14, 1e-8, 9.9999999999999995e-9, 123456789012345678.0, 5e-324,
        1.7976931348623157e308, -0.0, 12345678901234.5, 2.384185791015625e-07,   // exact halves at the 16th digit
        0.30000000000000004, 1234567.8900000001, 8.51, 4.35, 1.005,
    };
    std::mt19937_64 gen(20240501);
    std::uniform_int_distribution<long long> money(0, 100'000'000);
    std::uniform_int_distribution<int> rateBp(1, 5000), digits(-8, 16), bits(1, 60);
    std::uniform_real_distribution<double> unit(1.0, 10.0);
    for (int i = 0; i < 200'000; ++i) {
        const double pay = double(money(gen));
        const double rate = rateBp(gen) / 100.0;
        values.push_back(pay * rate / 100.0);                      // premiums and taxes as the engine forms them
        values.push_back(pay * (rate / 100.0));
        values.push_back(-pay / 1000.0);
        values.push_back(unit(gen) * std::pow(10.0, digits(gen)));   // any magnitude
        // n + 1/2 scaled by a power of two: exact halves and near-halves at the 16th digit
        const double half = (double(money(gen)) * 1'000'000 + 0.5) / std::ldexp(1.0, bits(gen) % 8);
        values.push_back(half);
        values.push_back(std::nextafter(half, 0.0));
        values.push_back(std::nextafter(half, 1e300));
        // next to a power of ten
        const double p10 = std::pow(10.0, digits(gen));
        values.push_back(std::nextafter(p10, 0.0));
        values.push_back(std::nextafter(p10, 1e300));
    }
    int mismatches = 0;
    for (double v : values) {
        if (!same(kw::text::Round15(v), byText(v))) {
            if (++mismatches <= 10)
                ADD_FAILURE() << "Round15(" << QString::number(v, 'g', 17).toStdString() << ") = "
                              << QString::number(kw::text::Round15(v), 'g', 17).toStdString() << ", the text form gives "
                              << QString::number(byText(v), 'g', 17).toStdString();
        }
    }
    EXPECT_EQ(mismatches, 0) << "of " << values.size();
}

// The lenient number reader gives, for a plain number text, exactly the double the platform's text
// conversion gives, and keeps its lenient rules for the rest.
TEST(NumberReading, ValAgreesWithTheTextConversion)
{
    const struct { const char* text; double value; } cases[] = {
        {"1234560.05", 1234560.05}, {" 1 234 ", 1234}, {"-20", -20}, {"+7.5", 7.5}, {".5", 0.5}, {"5.", 5},
        {"1.5e3", 1500}, {"2D2", 200}, {"3e", 3}, {"12abc", 12}, {"&H1f", 31}, {"&O17", 15}, {"&X1", 0},
        {"", 0}, {"-", 0}, {"1e999", 0}, {"1\t2\n3", 123}, {"１２", 0}, {"12원", 12},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kw::text::Val(QString::fromUtf8(c.text)), c.value) << c.text;

    std::mt19937_64 gen(7);
    std::uniform_int_distribution<long long> whole(-100'000'000'000LL, 100'000'000'000LL);
    std::uniform_int_distribution<int> frac(0, 999'999), places(0, 6), exp(-30, 30);
    int mismatches = 0;
    for (int i = 0; i < 100'000; ++i) {
        QString t = QString::number(whole(gen));
        const int p = places(gen);
        if (p > 0) t += QLatin1Char('.') + QString::number(frac(gen)).rightJustified(6, QLatin1Char('0')).left(p);
        if (i % 5 == 0) t += QStringLiteral("e%1").arg(exp(gen));
        const double v = kw::text::Val(t), expected = t.toDouble();
        if (std::memcmp(&v, &expected, sizeof v) != 0 && ++mismatches <= 5) ADD_FAILURE() << t.toStdString();
    }
    EXPECT_EQ(mismatches, 0);
}
