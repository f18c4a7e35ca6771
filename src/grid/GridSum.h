#pragma once
// Running sums of the totals and subtotals, carried with 15 significant digits at each step.
#include <QString>
#include <cmath>
#include "core/text/VbConv.h"
#include "platform/spread/SpreadTypes.h"

namespace kw::grid {

// Adds value to sum and keeps 15 significant digits. Whole sums below 10^15 are exact already,
// so they skip the round trip through text that the 15-digit normalisation costs.
inline double AddCarried(double sum, double value)
{
    const double s = sum + value;
    if (s == std::trunc(s) && std::fabs(s) < 1e15) return s;
    return kw::text::Round15(s);
}

// The leading number of a cell text (kw::text::Val). Plain numbers as number cells report them
// ("-1234.5") are read directly; every other text goes through Val. A cell marked as holding no
// number (kw::spread::noNumberMark) reads as NaN, so that a total over it is marked too instead of
// leaving it out as 0.
inline double CellNumber(const QString& text)
{
    double v = 0;
    if (kw::spread::parsePlainNumber(text, &v)) return v;
    if (text == kw::spread::noNumberMark()) return std::nan("");
    return kw::text::Val(text);
}

} // namespace kw::grid
