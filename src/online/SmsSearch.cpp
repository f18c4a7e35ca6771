/*
 * Turns the text-message window's filter into one parameterized SELECT over staff joined with
 * bstation and promotion, and with paylist when amounts are filtered; it also names the column the
 * list shows for that filter. BuildSmsQuery appends each filter's condition and collects the bound
 * values in the same order as their placeholders. dateCondition supplies the date tests for the
 * period filter. SmsNoteColumn and SmsNoteIsAmount read the same filter fields, so a new filter
 * kind needs a case in each of the three functions.
 */
#include "online/SmsSearch.h"
#include <QDate>
#include <cmath>
#include <QStringList>

namespace kw::online {
namespace {

// Birthdays and anniversaries come back every year: they are compared by month and day, also over
// the turn of a year. Other dates are compared whole. The dates are bound; the column is the code's.
QString dateCondition(const QString& column, const QString& from, const QString& to, bool yearly, QVariantList& values)
{
    // Whole dates compare as text with the bound limits, which gives date order because
    // "YYYY-MM-DD" sorts as text in date order.
    if (!yearly) {
        values << from << to;
        return QStringLiteral("%1 BETWEEN ? AND ?").arg(column);
    }
    // MID counts from 1, so positions 6 to 10 give the "MM-DD" part of "YYYY-MM-DD"; mid(5, 5)
    // takes the same part of the bound limits, counting from 0.
    const QString md = QStringLiteral("MID(%1, 6, 5)").arg(column);
    const QString f = from.mid(5, 5), t = to.mid(5, 5);
    // A period of a year or more holds every day.
    const QDate d1 = QDate::fromString(from, QStringLiteral("yyyy-MM-dd")), d2 = QDate::fromString(to, QStringLiteral("yyyy-MM-dd"));
    // Example: 2024-01-01 to 2024-12-31 gives 2025-01-01 <= 2025-01-01, so the condition only asks
    // for a non-blank date and binds no values.
    if (d1.isValid() && d2.isValid() && d1.addYears(1) <= d2.addDays(1))
        return QStringLiteral("(%1 <> '')").arg(column);
    values << f << t;
    // When the range wraps the year end, e.g. "12-20" to "01-10", f > t, so the day must fall on
    // or after the start or on or before the end; hence the OR below.
    if (f <= t)
        return QStringLiteral("(%1 <> '' AND %2 BETWEEN ? AND ?)").arg(column, md);
    return QStringLiteral("(%1 <> '' AND (%2 >= ? OR %2 <= ?))").arg(column, md);
}

// Indexed by period 1 to 6; slot 0 is the "all periods" choice and is never read as a column.
const char* const kPeriodColumns[] = {nullptr, "s.staff_in", "s.staff_out", "s.suendday", "s.birth", "s.marryday", "s.etcday"};
// Periods 4 to 6 (birth, marryday, etcday) are compared by month and day.
bool yearly(int period) { return period >= 4; }

} // namespace

kw::core::BoundQuery BuildSmsQuery(const SmsFilter& f)
{
    // The amount kind adds paylist's columns and join even when no amount is given and no amount
    // condition follows.
    const bool amount = f.kind == 4;
    QVariantList values;
    QString sql = QStringLiteral(R"(SELECT s.hname, s.hp, s.staff_in, s.staff_out, s.marryday, s.etcday, s.suendday,
                                           s.birth, s.tel, s.payselect, s.goyong, b.bname, m.pname)");
    if (amount)
        sql += QStringLiteral(", p.recost, p.tocost, p.basicost, p.sucost, p.sacost, p.bocost, p.freecost, p.gocost");
    sql += QStringLiteral(" FROM staff as s, bstation as b , promotion as m ");
    if (amount)
        sql += QStringLiteral(",paylist as p");
    // Placeholders are bound in the order values are appended, so each case below appends its
    // values in the order its ? marks appear.
    sql += QStringLiteral(" WHERE s.code <> 1 AND s.f_station = b.code AND s.f_promotion = m.code");
    if (amount)
        sql += QStringLiteral(" AND s.code = p.scode");
    if (f.excludeLeavers)
        sql += QStringLiteral(" AND s.staff_out = ''");
    switch (f.kind) {
    case 1:
        sql += QStringLiteral(" AND s.paynum = ?");
        values << f.payType;
        break;
    case 2: {
        if (f.text.isEmpty())
            break;
        // Every column compares with the one bound search word.
        const QString like = QStringLiteral(" Like '%' || ?%1 || '%'").arg(values.size() + 1);
        // The value is bound once and first, since this kind binds nothing before it; every
        // column's numbered placeholder refers to it.
        values << kw::core::UpToNul(f.text);
        const QStringList all = {QStringLiteral("s.hname"), QStringLiteral("b.bname"), QStringLiteral("m.pname"),
                                 QStringLiteral("s.hp"), QStringLiteral("s.tel"), QStringLiteral("s.fax")};
        const QStringList tel = {QStringLiteral("s.hp"), QStringLiteral("s.tel"), QStringLiteral("s.fax")};
        const auto any = [&](const QStringList& cols) {
            QStringList parts;
            for (const QString& c : cols)
                parts << c + like;
            return QStringLiteral(" AND (") + parts.join(QStringLiteral(" OR ")) + QStringLiteral(")");
        };
        switch (f.field) {
        case 1: sql += QStringLiteral(" AND s.hname") + like; break;
        case 2: sql += QStringLiteral(" AND b.bname") + like; break;
        case 3: sql += QStringLiteral(" AND m.pname") + like; break;
        case 4: sql += any(tel); break;
        default: sql += any(all); break;
        }
        break;
    }
    case 3:
        if (f.period >= 1 && f.period <= 6) {
            sql += QStringLiteral(" AND ") + dateCondition(QString::fromLatin1(kPeriodColumns[f.period]), f.from, f.to, yearly(f.period), values);
        } else {
            QStringList parts;
            for (int p = 1; p <= 6; ++p)
                parts << dateCondition(QString::fromLatin1(kPeriodColumns[p]), f.from, f.to, yearly(p), values);
            sql += QStringLiteral(" AND (") + parts.join(QStringLiteral(" OR ")) + QStringLiteral(")");
        }
        break;
    case 4:
        if (f.amount != 0) {
            // The allowances entry is the sum of three columns. amountKind is clamped to 0–5
            // before indexing, so an out-of-range kind picks the first or last column.
            const char* const cols[] = {"p.recost", "p.tocost", "p.basicost", "p.sucost + p.sacost + p.bocost", "p.gocost", "p.freecost"};
            sql += QStringLiteral(" AND sdate = ? AND ") + QString::fromLatin1(cols[qBound(0, f.amountKind, 5)]) +
                   QStringLiteral(" >= ?");
            // The amount is rounded to a whole number before binding, so 1500.6 becomes 1501.
            values << f.month << std::round(f.amount);
        }
        break;
    default:
        break;
    }
    return {sql + QStringLiteral(" ORDER BY s.code"), values};
}

QString SmsNoteColumn(const SmsFilter& f)
{
    switch (f.kind) {
    case 1: return QStringLiteral("payselect");
    case 2: {
        // Field 4 shows tel alone, although the search also compares hp and fax.
        const char* const cols[] = {"", "hname", "bname", "pname", "tel"};
        return QString::fromLatin1(cols[qBound(0, f.field, 4)]);
    }
    case 3: {
        const char* const cols[] = {"", "staff_in", "staff_out", "suendday", "birth", "marryday", "etcday"};
        return QString::fromLatin1(cols[qBound(0, f.period, 6)]);
    }
    case 4: {
        const char* const cols[] = {"recost", "tocost", "basicost", "sucost+sacost+bocost", "gocost", "freecost"};
        return QString::fromLatin1(cols[qBound(0, f.amountKind, 5)]);
    }
    default: return QString();
    }
}

// With a zero amount no amount condition is added, so the fourth column is not treated as amounts.
bool SmsNoteIsAmount(const SmsFilter& f) { return f.kind == 4 && f.amount != 0; }

} // namespace kw::online
