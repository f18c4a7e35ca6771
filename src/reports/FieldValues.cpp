/*
 * Reads list query fields as numbers or texts, compares grouping keys with Latin-only case
 * folding, and rounds shown amounts through the pay rounding rule.
 */
#include "reports/FieldValues.h"
#include "core/text/VbConv.h"
#include "pay/modPayCalc.h"
#include <cmath>

namespace kw::reports {

double FieldNumber(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : kw::text::Val(v.toString());
}

QString FieldText(const QVariant& v) { return v.isValid() ? v.toString() : QString(); }

bool SameGroupKey(const QVariant& a, const QVariant& b)
{
    if (a.isNull() != b.isNull()) return false;
    const QString x = a.toString(), y = b.toString();
    if (x.size() != y.size()) return false;
    // Only A–Z fold, so "Kim" and "KIM" match while other letters must be equal. Texts of unequal
    // length never match.
    const auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; };
    for (qsizetype i = 0; i < x.size(); ++i)
        if (fold(x[i].unicode()) != fold(y[i].unicode())) return false;
    return true;
}

double ShownAmount(double value, int decimals)
{
    // Whole amounts, nearly all of them, have nothing to round.
    if (value == std::trunc(value) && std::fabs(value) < 1e15 && decimals >= 0) return value == 0 ? 0.0 : value;
    return kw::pay::RoundAmount(value, decimals);
}

} // namespace kw::reports
