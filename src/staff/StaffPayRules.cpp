/*
 * Derives a monthly base, a pension grade and base, and the insurance and income-tax marks from
 * the editor's box texts. Each Apply rule reads its fields with Val. All three share
 * gradeAndMarks, which looks the grade up in taxlist through PensionGradeOf and sets the marks.
 * Numbers go back into the boxes through PlainNumber.
 */
#include "staff/StaffPayRules.h"
#include "core/text/VbConv.h"
#include "core/text/modRound.h"
#include "staff/StaffCommon.h"
#include "staff/StaffDb.h"

namespace kw::staff {

using kw::text::Val;

namespace {

void gradeAndMarks(PayBasisFields& f, double amount, const QString& base)
{
    // The marks are only ever set, never cleared: 870,999 truncates to 870,000 and sets them,
    // while 869,999 truncates to 869,000 and leaves them as they were.
    const double t = TruncatedToThousands(amount);
    f.gugmin = PensionGradeOf(amount);
    f.gugnum = base;
    if (t >= kInsuranceThreshold) {
        f.incomeTax = true;
        f.insurance = {true, true, true};
    }
}

} // namespace

QString PlainNumber(double value)
{
    if (!kw::text::IsHeldNumber(value)) return kw::text::NumberAsStored(value);
    // 3.0 gives "3"; 1234.5 is printed as 1234.500000 and trimmed to 1234.5, so at most six
    // decimals survive.
    if (value == double(qint64(value)) && value > -9.0e15 && value < 9.0e15) return QString::number(qint64(value));
    QString s = QString::number(value, 'f', 6);
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    return s;
}

double TruncatedToThousands(double amount) { return RoundDown(amount / 1000, 0) * 1000; }

std::optional<double> MonthlyBaseOfAnnual(double annual, double divisor, int payUnit)
{
    if (annual < 0 || divisor == 0) return std::nullopt;
    const double x = annual / divisor;
    switch (payUnit) {
    // 25,000,000 over 12 is 2,083,333.33: unit 0 gives 2,083,334, unit 1 gives 2,083,340, and
    // units 2 and 3 both give 2,083,330.
    case 0: return RoundUp(x, 0);
    case 1: return RoundUp(x, -1);
    case 2: return RoundDown(x, -1);
    case 3: return RoundOff(x, -1);
    }
    return std::nullopt;
}

QString PensionGradeOf(double amount)
{
    const QVariant v = db::Scalar(QStringLiteral("SELECT MAX(code) FROM taxlist Where upcost <= ?"),
                                  {NumberValue(TruncatedToThousands(amount))});
    if (!v.isValid() || v.isNull()) return QString();
    return PlainNumber(v.toDouble());
}

void ApplyAnnualRule(PayBasisFields& f, int payUnit)
{
    const double a = Val(f.payyear);
    const double dv = Val(f.yeardiv);
    if (a < 0 || dv == 0) return;
    if (auto base = MonthlyBaseOfAnnual(a, dv, payUnit)) f.basicyear = PlainNumber(*base);
    const double b = Val(f.basicyear);
    const double g = Val(f.gugmin);
    // The base computed above is written in every case; this return only skips the regrading when
    // a grade already exists and gugChange is off.
    if (b != 0 && g != 0 && !f.gugChange) return;
    if (f.payType != 0) return;
    gradeAndMarks(f, b, f.basicyear);
}

void ApplyMonthlyRule(PayBasisFields& f)
{
    const double m = Val(f.basicmon);
    if (m == 0 || f.payType != 1) return;
    gradeAndMarks(f, m, f.basicmon);
}

void ApplyHourlyRule(PayBasisFields& f)
{
    const double h = Val(f.paytime);
    if (h == 0 || f.payType != 2) return;
    const double p = Val(f.basictime) * h;
    gradeAndMarks(f, p, PlainNumber(p));
}

int DependantsTotal(int wife, int children, int family)
{
    const int total = wife + children + family;
    return total < 0 ? 0 : total;
}

std::optional<QString> ServiceLength(const QString& entry, const QString& leaving, const QDate& today)
{
    auto parse = [](const QString& s) -> QDate {
        if (s.size() < 8) return QDate();
        // Expects a form like 2019-03-15: the year from the first four characters, the month from
        // characters 6 and 7, the day from the last two; a text under eight characters gives an
        // invalid date.
        return QDate(s.left(4).toInt(), s.mid(5, 2).toInt(), s.right(2).toInt());
    };
    const QDate from = parse(entry);
    if (!from.isValid()) return std::nullopt;
    QDate to = today;
    if (!leaving.isEmpty()) {
        to = parse(leaving);
        if (!to.isValid()) return std::nullopt;
    }
    // Days are ignored: 2019-03-15 to 2024-01-10 counts 60 - 2 = 58 months, shown as 4년 10개월.
    const int n = (to.year() - from.year()) * 12 + (to.month() - from.month());
    return QStringLiteral("%1년 %2개월").arg(n / 12).arg(n % 12);
}

} // namespace kw::staff
