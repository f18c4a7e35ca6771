/*
 * Runs the cash book's and schedule's SQL on one connection and does the cash book's amount
 * arithmetic. Each statement is logged with its row count and elapsed seconds, including a refused
 * one, which is then raised as DbException. Bound statements go through prepared, which checks the
 * connection, prepares and binds, and Scalar builds on the bound Query. ShownAmount rounds an
 * amount, ShownUnits turns it into integer units of the last decimal, and AmountSum adds those
 * units in a 128-bit integer before giving them back as a double or, through UnitsText, as text.
 */
#include "office/OfficeDb.h"
#include "core/db/BoundQuery.h"
#include "core/db/modSQLLog.h"
#include "core/text/VbConv.h"
#include "core/text/modRound.h"
#include "platform/os/Clock.h"
#include "platform/os/Pow10.h"
#include <cmath>
#include <cstdlib>

namespace kw::office {

using kw::db::DbError;
using kw::db::DbException;

namespace {
// Elapsed seconds since a tickMs reading taken in milliseconds, so 1,250 ticks give 1.25.
double seconds(qint64 t0) { return double(kw::os::tickMs() - t0) / 1000.0; }

// The log is a help for finding slow statements; a log that cannot be written never fails the work.
void logStatement(const QString& sql, const QString& result, double secs)
{
    try {
        WriteSQLLog(sql, result, secs);
    } catch (const std::exception&) {
    }
}
} // namespace

kw::db::RecordsetPtr Query(kw::db::Connection& cn, const QString& sql)
{
    DbError err;
    const qint64 t0 = kw::os::tickMs();
    // With a closed connection no query is tried and rs stays null. The next line then gives err
    // the "not set" error, so the throw below reports it; a refused query leaves err as the
    // connection filled it.
    kw::db::RecordsetPtr rs = cn.isOpen() ? cn.query(sql, &err) : nullptr;
    if (!cn.isOpen()) err = {kw::db::errObjectNotSet, QStringLiteral("Object variable or With block variable not set")};
    // Logged before the throw, so failed queries reach the log too, with -1 for their rows.
    logStatement(sql, rs ? QString::number(rs->recordCount()) : QStringLiteral("-1"), seconds(t0));
    if (!rs) throw DbException(err);
    return rs;
}

long Execute(kw::db::Connection& cn, const QString& sql)
{
    DbError err;
    long affected = 0;
    const qint64 t0 = kw::os::tickMs();
    // Unlike Query, a closed connection throws here before anything is logged. A refused statement
    // is logged with 0 changed rows and then throws.
    if (!cn.isOpen()) throw DbException(kw::db::errObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
    const bool ok = cn.execute(sql, &affected, &err);
    logStatement(sql, QString::number(ok ? affected : 0), seconds(t0));
    if (!ok) throw DbException(err);
    return affected;
}

namespace {
kw::db::Statement prepared(kw::db::Connection& cn, const QString& sql, const QVariantList& values)
{
    if (!cn.isOpen()) throw DbException(kw::db::errObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
    kw::db::Statement st = cn.prepare(sql);
    st.bind(values);
    return st;
}
} // namespace

kw::db::RecordsetPtr Query(kw::db::Connection& cn, const QString& sql, const QVariantList& values)
{
    const qint64 t0 = kw::os::tickMs();
    // The open check in prepared throws inside this try, so a closed connection is logged here as
    // -1. Exceptions other than DbException pass on unlogged.
    try {
        kw::db::RecordsetPtr rs = prepared(cn, sql, values).query();
        logStatement(sql, QString::number(rs->recordCount()), seconds(t0));
        return rs;
    } catch (const DbException&) {
        logStatement(sql, QStringLiteral("-1"), seconds(t0));
        throw;
    }
}

long Execute(kw::db::Connection& cn, const QString& sql, const QVariantList& values)
{
    const qint64 t0 = kw::os::tickMs();
    try {
        const long affected = prepared(cn, sql, values).execute();
        logStatement(sql, QString::number(affected), seconds(t0));
        return affected;
    } catch (const DbException&) {
        logStatement(sql, QStringLiteral("0"), seconds(t0));
        throw;
    }
}

QVariant Scalar(kw::db::Connection& cn, const QString& sql, const QVariantList& values)
{
    const kw::db::RecordsetPtr rs = Query(cn, sql, values);
    // No row, no column and a Null first field all give the same invalid QVariant, so callers
    // can't tell them apart; toLongLong reads it as 0.
    if (rs->eof() || rs->fieldCount() == 0) return QVariant();
    const QVariant v = rs->value(0);
    return v.isNull() ? QVariant() : v;
}

QString LikeAnywhere(const QString& word) { return QLatin1Char('%') + kw::core::UpToNul(word) + QLatin1Char('%'); }

double AddAmount(double sum, double value, int decimals) { return ShownAmount(sum + value, decimals); }

double ShownAmount(double value, int decimals)
{
    // Infinities and NaN pass through untouched, so one such amount keeps marking every sum built
    // on it.
    if (!std::isfinite(value)) return value;
    // Whole amounts, nearly all of them, have nothing to round.
    if (value == std::trunc(value) && std::fabs(value) < 1e15 && decimals >= 0) return value == 0 ? 0.0 : value;
    // At 2 decimals, 2,557.9899999999907 rounds to 2,557.99. Negative decimals always reach this
    // line, since the shortcut above needs decimals >= 0.
    const double r = RoundOff(value, decimals);
    return r == 0 ? 0.0 : r;   // no -0
}

qint64 ShownUnits(double amount, int decimals)
{
    const double shown = ShownAmount(amount, decimals);
    if (!std::isfinite(shown)) return 0;
    static constexpr qint64 kPow10[] = {1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000, 100'000'000};
    // Whole amounts, nearly all of them, count in whole numbers.
    if (decimals >= 0 && decimals <= 8 && shown == std::trunc(shown) && std::fabs(shown) < 1e9)
        return qint64(shown) * kPow10[decimals];
    // The shortcut above stays exact because a value below 1e9 times at most 10^8 stays under
    // 1e17, well inside qint64. Here the product is taken in long double and rounded to the
    // nearest unit: 2,557.99 at 2 decimals may come out just under 255,799, and llroundl still
    // gives 255,799. Decimals outside 0..8 take their power from pow, which gives a fraction for
    // negative decimals.
    const long double scaled = static_cast<long double>(shown) * (decimals >= 0 && decimals <= 8 ? kPow10[decimals] : std::pow(10.0L, decimals));
    constexpr long double kFar = 1e18L;
    // Products of 10^18 or more are clamped to plus or minus 10^18, so the conversion can't
    // overflow qint64.
    if (std::fabs(scaled) >= kFar) return scaled < 0 ? -qint64(kFar) : qint64(kFar);
    return std::llroundl(scaled);
}

QString UnitsText(__int128 units, int decimals, bool thousands)
{
    const bool negative = units < 0;
    // The magnitude is taken in unsigned arithmetic, so the most negative value negates without
    // overflow.
    unsigned __int128 u = negative ? -static_cast<unsigned __int128>(units) : static_cast<unsigned __int128>(units);
    QString digits;
    do {
        digits.prepend(QChar(u'0' + int(u % 10)));
        u /= 10;
    } while (u != 0);
    while (digits.size() <= decimals) digits.prepend(u'0');
    // The padding above leaves at least one digit before the point. For example, 5 units at 2
    // decimals gives "5", which is padded to "005" and split into "0" and "05", giving "0.05".
    QString whole = digits.left(digits.size() - decimals);
    // Separators go in from the right every three digits: "1234567" gets one at index 4 and then
    // at index 1, giving "1,234,567".
    if (thousands)
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, u',');
    QString out = negative ? QStringLiteral("-") + whole : whole;
    if (decimals > 0) out += QLatin1Char('.') + digits.right(decimals);
    return out;
}

AmountSum& AmountSum::add(double amount)
{
    // Infinities and NaN are summed apart from the units, so an infinity meeting the opposite
    // infinity gives NaN. Finite amounts go in as whole units rounded to m_decimals.
    if (!std::isfinite(amount)) m_noNumber += amount;
    else m_units += ShownUnits(amount, m_decimals);
    return *this;
}

AmountSum& AmountSum::operator+=(const AmountSum& other)
{
    // The other sum's units are added as they stand, with no conversion between decimals.
    m_units += other.m_units;
    m_noNumber += other.m_noNumber;
    return *this;
}

AmountSum& AmountSum::operator-=(const AmountSum& other)
{
    m_units -= other.m_units;
    m_noNumber -= other.m_noNumber;
    return *this;
}

double AmountSum::value() const
{
    // A no-number part takes precedence over the units.
    if (m_noNumber != 0 || std::isnan(m_noNumber)) return m_noNumber;
    // Below 2^53 units both the units and the power of ten are exact doubles, and their quotient is
    // the double nearest to the sum; past them the decimal text is read.
    constexpr __int128 kExact = __int128(1) << 53;
    if (m_units > -kExact && m_units < kExact && m_decimals <= 22) {
        // At 2 decimals, 255,799 units divided by 100 gives 2,557.99; a zero result is returned as
        // +0.
        const double v = double(qint64(m_units)) / kw::os::kExactPow10[m_decimals];
        return v == 0 ? 0.0 : v;
    }
    // Past the exact range, the digits are written without separators and read back with strtod.
    return std::strtod(UnitsText(m_units, m_decimals, false).toLatin1().constData(), nullptr);
}

QString CurrentMonth() { return kw::os::today().toString(QStringLiteral("yyyy-MM")); }

QString PreviousMonth(const QString& date)
{
    // Only the first seven characters are read, so the day part is never checked. A text that is
    // too short or holds no month gives an invalid date.
    const QDate d = QDate::fromString(date.left(7) + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid()) return QString();
    // Stepping back from the 1st of a month can't land on a day the month lacks.
    return d.addMonths(-1).toString(QStringLiteral("yyyy-MM"));
}

} // namespace kw::office
