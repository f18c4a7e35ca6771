#include "HardNumbers.h"
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace kwtest {

namespace {

// The double nearest a decimal text ("12345e-7"), as a reader of typed numbers gives it.
double decimal(const std::string& text)
{
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

double pow10Text(int k) { return decimal("1e" + std::to_string(k)); }

// n + fraction at the position digits (2 the hundredths, -1 the tens), formed as the rules form
// such a value: divided by a power of ten, or multiplied by one.
double at(double n, double fraction, int digits)
{
    const double p = std::pow(10.0, std::abs(digits));
    return digits >= 0 ? (n + fraction) / p : (n + fraction) * p;
}

} // namespace

std::vector<double> HardNumbers(std::size_t randomRounds, std::uint64_t seed)
{
    std::vector<double> v;
    v.reserve(randomRounds * 80 + 4000);
    const auto withNeighbours = [&v](double x, int steps) {
        v.push_back(x);
        double up = x, down = x;
        for (int i = 0; i < steps; ++i) {
            up = std::nextafter(up, std::numeric_limits<double>::infinity());
            down = std::nextafter(down, -std::numeric_limits<double>::infinity());
            v.push_back(up);
            v.push_back(down);
        }
    };

    // Special, tiny and huge values.
    for (double x : {0.0, 5e-324, DBL_MIN, 1e-300, 1e-20, 1e-9, 9.9999999999999995e-9, 1e-8, 1e15, 1e16, 1e17, 1e22, 1e23,
                     1e300, DBL_MAX, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
        withNeighbours(x, 2);
    // Powers of ten and what lies close to them: a few units of the last place, a half, a tenth and
    // nine tenths of a unit below and above, at every scale a double holds them.
    for (int k = -25; k <= 25; ++k) {
        const double p = pow10Text(k);
        withNeighbours(p, 4);
        for (double f : {0.5, 0.1, 0.9, 0.05, 0.005, 0.0005})
            for (int d = -3; d <= 4; ++d) {
                const double u = std::pow(10.0, -d) * f;
                withNeighbours(p - u, 1);
                withNeighbours(p + u, 1);
            }
    }
    // Whole numbers at the edges of fourteen, fifteen and sixteen digits and of the exact doubles.
    for (double x : {99999999999999.0, 1e14 - 1, 1e14, 1e14 + 1, 999999999999999.0, 1e15 - 2, 100000000000001.0,
                     123456789012345.0, 140737488355328.0 /* 2^47 */, 4503599627370496.0 /* 2^52 */,
                     9007199254740992.0 /* 2^53 */, 9007199254740994.0, 9223372036854775808.0})
        for (double f : {0.0, 0.5, 0.9, 0.1, 0.25, 0.75, 0.05, 0.95})
            withNeighbours(x + f, 1);
    // The examples of the rounding rules and the noise they remove.
    for (double x : {1234.5, 1235.0, 1234.0, 1.005, 1231.0, 1230.5, 0.01, 1.11, 1239.0, 1234567.0, 4.35, 3208765.4,
                     127649.99999999999, 100.99999999999999, 434.99999999999994, 0.1 + 0.2, 1500000 * 0.0851,
                     1500000 * 8.51 / 100, 1234560.05, 12345678901234.5, 9999999999999.99, 99999999999.9999})
        withNeighbours(x, 3);

    std::mt19937_64 gen(seed);
    std::uniform_int_distribution<long long> money(0, 1'000'000'000), bigMoney(0, 1'000'000'000'000LL),
        whole15(0, 999'999'999'999'999LL), whole53(0, 9'007'199'254'740'992LL), wage(9'000, 100'000);
    std::uniform_int_distribution<int> rateBp(1, 5000), position(-4, 8), powerOf(-12, 16), steps(1, 6), hundredths(0, 9999),
        magnitude(-9, 16), significant(15, 17), far(9, 320), band(-10, 17);
    std::uniform_int_distribution<std::uint64_t> bits;
    std::uniform_real_distribution<double> unit(1.0, 10.0);
    for (std::size_t r = 0; r < randomRounds; ++r) {
        // Premiums and taxes as the pay rules form them, and a wage times hours with decimals.
        const double pay = double(money(gen)), rate = rateBp(gen) / 100.0;
        v.push_back(pay * rate / 100);
        v.push_back(pay * (rate / 100));
        v.push_back(double(bigMoney(gen)) * rate / 100);
        v.push_back(double(wage(gen)) * (hundredths(gen) / 100.0));
        // A half, a tenth and nine tenths of a unit at a position, and their neighbours.
        const int d = position(gen);
        const double n = std::floor(double(money(gen)) * std::pow(10.0, std::min(d, 5)));
        withNeighbours(at(n, 0.5, d), 1);
        withNeighbours(at(n, 0.1, d), 1);
        withNeighbours(at(n, 0.9, d), 1);
        // 15, 16 and 17 significant digits from 1e-10 to 1e16, and a half at the sixteenth digit.
        const int s = significant(gen);
        std::uniform_int_distribution<long long> mantissa((long long)std::pow(10.0, s - 1), (long long)std::pow(10.0, s) - 1);
        const long long m = mantissa(gen);
        const int e = magnitude(gen) - s;   // the value lies below 10^magnitude
        withNeighbours(decimal(std::to_string(m) + "e" + std::to_string(e)), 1);
        const long long m15 = m / (long long)std::pow(10.0, s - 15);
        v.push_back(decimal(std::to_string(m15) + "5e" + std::to_string(e)));
        // Close to a power of ten.
        const double p = std::pow(10.0, powerOf(gen));
        double near = p;
        for (int i = steps(gen); i > 0; --i) near = std::nextafter(near, r % 2 ? 0.0 : 1e300);
        v.push_back(near);
        v.push_back(p * (1 - steps(gen) * DBL_EPSILON));
        // Whole numbers of fifteen digits and past them, any magnitude from 1e-10 to 1e17, tiny
        // values and random bit patterns, in every fourth round: most of them are read back through
        // the text form at most positions, which is the same code before and after.
        if (r % 4 == 0) {
            v.push_back(double(whole15(gen)));
            v.push_back(double(whole53(gen)));
            v.push_back(double(whole53(gen)) * 1000);
            v.push_back(unit(gen) * std::pow(10.0, band(gen)));
            v.push_back(unit(gen) * std::pow(10.0, -far(gen)));
            v.push_back(std::bit_cast<double>(bits(gen)));
        }
    }
    const std::size_t positive = v.size();
    for (std::size_t i = 0; i < positive; ++i) v.push_back(-v[i]);
    return v;
}

} // namespace kwtest
