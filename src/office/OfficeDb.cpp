#include "office/OfficeDb.h"
#include "core/db/BoundQuery.h"
#include "core/db/modSQLLog.h"
#include "core/text/VbConv.h"
#include "core/text/modRound.h"
#include "platform/os/Clock.h"
#include <cmath>

namespace kw::office {

using kw::db::DbError;
using kw::db::DbException;

namespace {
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
    kw::db::RecordsetPtr rs = cn.isOpen() ? cn.query(sql, &err) : nullptr;
    if (!cn.isOpen()) err = {kw::db::errObjectNotSet, QStringLiteral("Object variable or With block variable not set")};
    logStatement(sql, rs ? QString::number(rs->recordCount()) : QStringLiteral("-1"), seconds(t0));
    if (!rs) throw DbException(err);
    return rs;
}

long Execute(kw::db::Connection& cn, const QString& sql)
{
    DbError err;
    long affected = 0;
    const qint64 t0 = kw::os::tickMs();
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
    if (rs->eof() || rs->fieldCount() == 0) return QVariant();
    const QVariant v = rs->value(0);
    return v.isNull() ? QVariant() : v;
}

QString LikeAnywhere(const QString& word) { return QLatin1Char('%') + kw::core::UpToNul(word) + QLatin1Char('%'); }

double AddAmount(double sum, double value, int decimals) { return ShownAmount(sum + value, decimals); }

double ShownAmount(double value, int decimals)
{
    if (!std::isfinite(value)) return value;
    // Whole amounts, nearly all of them, have nothing to round.
    if (value == std::trunc(value) && std::fabs(value) < 1e15 && decimals >= 0) return value == 0 ? 0.0 : value;
    const double r = RoundOff(value, decimals);
    return r == 0 ? 0.0 : r;   // no -0
}

QString CurrentMonth() { return kw::os::today().toString(QStringLiteral("yyyy-MM")); }

QString PreviousMonth(const QString& date)
{
    const QDate d = QDate::fromString(date.left(7) + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid()) return QString();
    return d.addMonths(-1).toString(QStringLiteral("yyyy-MM"));
}

} // namespace kw::office
