/*
 * Builds the staff list's SELECT and its bound values from a StaffSearch. It starts from the fixed
 * join, then adds the hidden, leaving and department filters, then one search-text and date
 * condition, then the order. Values are appended in the order of the ? they fill: station code,
 * patterns, then the two dates.
 */
#include "staff/StaffSearch.h"
#include <QStringList>

namespace kw::staff {

namespace {

const QString kSelect = QStringLiteral(
    R"(SELECT s.code, s.f_station, s.f_promotion, s.sacode, s.bigo, s.hname, s.paynum, s.payselect, s.yeardiv,
 s.basicyear, s.basicmon, s.basictime, s.paytime, s.staff_in, s.style, s.quitjob, b.bname, p.pname, s.hp,
 s.staff_id, s.staff_out, s.goyong, s.poptax, g.gname, s.notax1, s.notax2, s.notax3, s.notax4, s.suendday,
 s.email, s.thismonthyn, s.thismonthtotal
 FROM staff AS s, bstation AS b, promotion AS p, gubun AS g
 WHERE s.code <> 1 AND s.f_station = b.code AND s.f_promotion = p.code AND s.f_gubun = g.code)");

// Indexed by StaffSearch::field, so slot 0 stays empty and 1 to 7 are the searchable columns;
// kDateColumns is indexed the same way by dateField.
const char* const kFieldColumns[] = {nullptr, "b.bname", "p.pname", "s.sacode", "s.hname", "s.payselect", "s.style",
                                     "g.gname"};
const char* const kDateColumns[] = {nullptr, "s.staff_in", "s.staff_out", "s.birth", "s.marryday", "s.etcday"};

} // namespace

BoundSql BuildStaffSearchSql(const StaffSearch& s)
{
    BoundSql q{kSelect, {}};
    q.sql += s.hiddenOnly ? QStringLiteral(" AND s.hidden = 1") : QStringLiteral(" AND s.hidden <> 1");
    if (s.leaveOutQuit) q.sql += QStringLiteral(" AND s.quitjob = 0");
    if (s.station > 0) {
        q.sql += s.exclude ? QStringLiteral(" AND s.f_station <> ?") : QStringLiteral(" AND s.f_station = ?");
        q.values << qlonglong(s.station);
    }

    // The word between wildcards; % and _ typed in it stay wildcards.
    const QString pattern = QLatin1Char('%') + TextValue(s.word).toString() + QLatin1Char('%');
    QString cond;
    if (s.field >= 1 && s.field <= 7) {
        // A chosen field with an empty word still binds "%%", which every non-null value of that
        // column matches.
        cond = QLatin1String(kFieldColumns[s.field]) + QStringLiteral(" LIKE ?");
        q.values << pattern;
    } else if (s.word.isEmpty()) {
        cond = QStringLiteral("1=1");
    } else {
        // Field 0 with a word ORs all seven columns, each with its own copy of the pattern:
        // searching "kim" binds "%kim%" seven times, in the order of the seven ?.
        QStringList any;
        for (int f = 1; f <= 7; ++f) {
            any << QLatin1String(kFieldColumns[f]) + QStringLiteral(" LIKE ?");
            q.values << pattern;
        }
        cond = QLatin1Char('(') + any.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    if (s.dateField >= 1 && s.dateField <= 5) {
        // The date range is ANDed onto the text condition and is inclusive at both ends.
        cond += QStringLiteral(" AND %1 BETWEEN ? AND ?").arg(QLatin1String(kDateColumns[s.dateField]));
        q.values << TextValue(s.from) << TextValue(s.to);
    }
    q.sql += QStringLiteral(" AND (") + cond + QLatin1Char(')');
    q.sql += QStringLiteral(" ORDER BY s.f_station, s.f_promotion, s.sacode");
    return q;
}

} // namespace kw::staff
