#include "staff/StaffSearch.h"
#include "staff/StaffCommon.h"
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

const char* const kFieldColumns[] = {nullptr, "b.bname", "p.pname", "s.sacode", "s.hname", "s.payselect", "s.style",
                                     "g.gname"};
const char* const kDateColumns[] = {nullptr, "s.staff_in", "s.staff_out", "s.birth", "s.marryday", "s.etcday"};

} // namespace

QString BuildStaffSearchSql(const StaffSearch& s)
{
    QString sql = kSelect;
    sql += s.hiddenOnly ? QStringLiteral(" AND s.hidden = 1") : QStringLiteral(" AND s.hidden <> 1");
    if (s.leaveOutQuit) sql += QStringLiteral(" AND s.quitjob = 0");
    if (s.station > 0)
        sql += QStringLiteral(" AND s.f_station %1 %2").arg(s.exclude ? QStringLiteral("<>") : QStringLiteral("="))
                   .arg(s.station);

    const QString like = SqlText(QLatin1Char('%') + s.word + QLatin1Char('%'));
    QString cond;
    if (s.field >= 1 && s.field <= 7) {
        cond = QLatin1String(kFieldColumns[s.field]) + QStringLiteral(" LIKE ") + like;
    } else if (s.word.isEmpty()) {
        cond = QStringLiteral("1=1");
    } else {
        QStringList any;
        for (int f = 1; f <= 7; ++f) any << QLatin1String(kFieldColumns[f]) + QStringLiteral(" LIKE ") + like;
        cond = QLatin1Char('(') + any.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    if (s.dateField >= 1 && s.dateField <= 5)
        cond += QStringLiteral(" AND %1 BETWEEN %2 AND %3")
                    .arg(QLatin1String(kDateColumns[s.dateField]), SqlText(s.from), SqlText(s.to));
    sql += QStringLiteral(" AND (") + cond + QLatin1Char(')');
    sql += QStringLiteral(" ORDER BY s.f_station, s.f_promotion, s.sacode");
    return sql;
}

} // namespace kw::staff
