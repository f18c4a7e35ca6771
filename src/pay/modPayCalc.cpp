#include "pay/modPayCalc.h"
#include "core/db/modTaxDB.h"
#include "core/text/VbConv.h"
#include "core/text/modRound.h"

namespace kw::pay {

double ClampPensionBase(double amount)
{
    if (amount > PayLimits::kPensionBaseMax) return PayLimits::kPensionBaseMax;
    if (amount < PayLimits::kPensionBaseMin) return PayLimits::kPensionBaseMin;
    return amount;
}

double IncomeTaxBracketExtra(double base)
{
    if (!(base > PayLimits::kTaxTableTop)) return 0;
    const PayLimits::Bracket* use = &PayLimits::kBrackets[0];
    for (const auto& b : PayLimits::kBrackets)
        if (base > b.lower) use = &b;
    return RoundDown((base - use->lower) * PayLimits::kBracketShare * use->rate, -1) + use->plus;
}

int IncomeTaxFamilyCount(int wife, int family, int children)
{
    const int n = wife + family + 2 * children + 1;
    return n > PayLimits::kMaxTaxFamily ? PayLimits::kMaxTaxFamily : n;
}

QString IncomeTaxColumn(int familyCount)
{
    if (familyCount < 1) familyCount = 1;
    if (familyCount > PayLimits::kMaxTaxFamily) familyCount = PayLimits::kMaxTaxFamily;
    if (familyCount <= 2) return QStringLiteral("tax") + QString::number(familyCount);
    return QStringLiteral("taxn") + QString::number(familyCount);
}

double IncomeTaxTableKey(double base)
{
    if (base >= PayLimits::kTaxTableTop) return PayLimits::kTaxTableTopKey;
    return RoundDown(base / 1000.0, 0);
}

QString IncomeTaxTableSql(double base, int familyCount)
{
    const QString key = PlainNumber(IncomeTaxTableKey(base));
    const QString band = base < PayLimits::kTaxTableTop ? QStringLiteral("downcost > %1") : QStringLiteral("upcost = %1");
    return QStringLiteral("SELECT TOP 1 %1 FROM incometax WHERE %2 ORDER BY code")
        .arg(IncomeTaxColumn(familyCount), band.arg(key));
}

double LookupTableIncomeTax(double base, int familyCount)
{
    const QVariant v = GetTaxSQLValue(IncomeTaxTableSql(base, familyCount));
    return kw::text::Val(v.toString()) + IncomeTaxBracketExtra(base);
}

bool RoundNetPay(double net, int payUnit, double* rounded)
{
    switch (payUnit) {
    case 0: *rounded = net; return true;
    case 1: *rounded = RoundUp(net, -1); return true;
    case 2: *rounded = RoundDown(net, -1); return true;
    case 3: *rounded = RoundOff(net, -1); return true;
    default: return false;
    }
}

QString PlainNumber(double value)
{
    value = kw::text::Round15(value);
    if (value == 0) return QStringLiteral("0");
    if (value == double(qint64(value)) && value > -9.0e15 && value < 9.0e15) return QString::number(qint64(value));
    QString s = QString::number(value, 'f', 8);
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    return s;
}

} // namespace kw::pay
