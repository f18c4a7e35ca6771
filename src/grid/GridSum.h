#pragma once
// Running sums of the totals and subtotals, carried with 15 significant digits at each step.
#include <QString>
#include <charconv>
#include <cmath>
#include "core/text/VbConv.h"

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
// ("-1234.5") are read directly; every other text goes through Val.
inline double CellNumber(const QString& text)
{
    const qsizetype n = text.size();
    if (n == 0) return 0.0;
    if (n < 32) {
        char buf[32];
        bool digits = false, point = false, plain = true;
        for (qsizetype i = 0; i < n && plain; ++i) {
            const char16_t ch = text.at(i).unicode();
            if (ch >= u'0' && ch <= u'9') digits = true;
            else if (ch == u'-' && i == 0) {}
            else if (ch == u'.' && !point) point = true;
            else plain = false;
            buf[i] = char(ch);
        }
        if (plain && digits) {
            double v = 0;
            const auto r = std::from_chars(buf, buf + n, v);
            if (r.ec == std::errc() && r.ptr == buf + n) return v;
        }
    }
    return kw::text::Val(text);
}

} // namespace kw::grid
