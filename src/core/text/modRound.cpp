#include "core/text/modRound.h"
#include "platform/os/Pow10.h"
#include "core/text/VbConv.h"
#include <cmath>

namespace {

// The decimal position as a whole number: a whole position as it is (every caller's), any other
// taken to the nearest.
int position(double digits)
{
    if (std::fabs(digits) <= 400 && std::trunc(digits) == digits) return int(digits);
    return int(std::lround(digits));
}

double roundAt(double value, double digits, double bump)
{
    // Negative positions divide by a whole power of ten rather than multiply by 0.1, 0.01...,
    // so whole-won results come back exact.
    const int d = position(digits);
    const double power = kw::os::Pow10(std::abs(d));
    double product = d >= 0 ? value * power : value / power;
    // A whole product of up to fifteen digits is its own rounding: below 1e14 a half added is exact
    // beside it and nine tenths stay below the next unit at fifteen digits, so the cut gives it
    // back; from 1e14 on nothing is added (below). Most amounts (whole won at the units) are such.
    if (std::fabs(product) < 1e15 && std::trunc(product) == product) {
        const double whole = d >= 0 ? product / power : product * power;
        return whole == 0 ? 0.0 : whole;   // no negative zero
    }
    // A product of fifteen whole digits is its own rounding: the bump would carry it over the
    // fifteen digits it is read back with (100000000000001 plus a half reads back
    // 100000000000002). Below that the bump never reaches a sixteenth digit.
    const double noiseless = std::fabs(product) >= 1e14 ? kw::text::Round15(product) : product;
    double cut = noiseless;
    if (std::trunc(noiseless) != noiseless || std::fabs(product) < 1e14) {
        if (bump != 0) product += value >= 0 ? bump : -bump;
        cut = std::trunc(kw::text::Round15(product));
    }
    const double result = d >= 0 ? cut / power : cut * power;
    return result == 0 ? 0.0 : result;   // no negative zero
}

} // namespace

double RoundOff(double value, double digits) { return roundAt(value, digits, 0.5); }
double RoundUp(double value, double digits) { return roundAt(value, digits, 0.9); }
double RoundDown(double value, double digits) { return roundAt(value, digits, 0.0); }

double RoundHalfEven(double value)
{
    const double v = std::nearbyint(kw::text::Round15(value));   // the default mode rounds halves to even
    return v == 0 ? 0.0 : v;
}
