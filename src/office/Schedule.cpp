/*
 * Turns rows of the schedules table into calendar entries and writes changes back. readEntries
 * maps each row, reading hidden 1 as done. CalendarEntries and DayCandidates fetch every repeating
 * entry of the owner beside the dated ones, and CalendarDate, ListedOnDay and CalendarLine then
 * decide where and how each entry shows. LayoutMonth fixes the 42 cells whose first and last dates
 * bound the one-off query. UpdateSchedule reads the stored row first so that DateOnUpdate can keep
 * a repeating entry's own date.
 */
#include "office/Schedule.h"
#include "core/db/modMDB_Func.h"
#include "core/text/modString.h"
#include "office/OfficeDb.h"

namespace kw::office {

namespace {
QString ymd(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

QVector<ScheduleEntry> readEntries(const kw::db::RecordsetPtr& rs)
{
    QVector<ScheduleEntry> out;
    // Reads from the current row to the end, leaving the recordset at eof. Any hidden value other
    // than 1 counts as not done.
    for (; !rs->eof(); rs->moveNext()) {
        ScheduleEntry e;
        e.seq = long(rs->value(QStringLiteral("seq")).toLongLong());
        e.sdate = rs->text(QStringLiteral("sdate"));
        e.stime = rs->text(QStringLiteral("stime"));
        e.note = rs->text(QStringLiteral("note"));
        e.done = rs->value(QStringLiteral("hidden")).toInt() == 1;
        e.cyclic = rs->value(QStringLiteral("cyclic")).toInt();
        out.append(e);
    }
    return out;
}
} // namespace

QString GetRepeatKindText(int kind)
{
    switch (kind) {
    case 0: return QStringLiteral("없음");
    case 1: return QStringLiteral("매월");
    case 2: return QStringLiteral("매년");
    case 3: return QStringLiteral("매주");
    default: return QString();
    }
}

int GetRepeatKindCode(const QString& caption)
{
    // Only kinds 1..3 are matched, so "없음" and any unknown caption both give 0.
    for (int k = 1; k <= 3; ++k)
        if (caption == GetRepeatKindText(k)) return k;
    return 0;
}

// Cell firstWeekday - 1 holds the 1st. With the 1st on a Wednesday (firstWeekday 4), cell 0 is
// three days earlier, the Sunday.
QDate MonthLayout::cellDate(int index) const { return QDate(year, month, 1).addDays(index - (firstWeekday - 1)); }

MonthLayout LayoutMonth(int year, int month)
{
    MonthLayout l;
    l.year = year;
    l.month = month;
    const QDate first(year, month, 1);
    // The modulo turns Qt's Sunday 7 into 1 and Monday 1 into 2, so Sunday leads the week.
    l.firstWeekday = first.dayOfWeek() % 7 + 1;   // Qt: Monday 1 .. Sunday 7
    l.days = first.daysInMonth();
    // The 42 cells are firstWeekday - 1 + days + trailing. A 31-day month starting on a Saturday
    // (7) leaves 43 - 31 - 7 = 5, so the sixth week shows; a 28-day month starting on a Sunday
    // leaves 14.
    l.trailing = 43 - l.days - l.firstWeekday;
    return l;
}

QDate CalendarDate(const ScheduleEntry& e, int year, int month)
{
    const QDate stored = QDate::fromString(e.sdate, QStringLiteral("yyyy-MM-dd"));
    switch (e.cyclic) {
    case 0: return stored;
    case 1: {
        // Only the last two characters of sdate are read, and the stored year and month are not
        // compared. A monthly entry therefore shows in every month, including those before its
        // date. A text that isn't a day reads as 0 and shows nowhere.
        const int day = e.sdate.right(2).toInt();
        if (day < 1) return QDate();
        const QDate shown(year, month, 1);
        if (day > shown.daysInMonth()) return day >= 29 ? QDate(year, month, shown.daysInMonth()) : QDate();
        return QDate(year, month, day);
    }
    case 2: {
        // The stored year is not compared, so a yearly entry shows in every year, in its month.
        if (!stored.isValid() || stored.month() != month) return QDate();
        const QDate d(year, month, stored.day());
        // 29 February of a year without one shows on the 28th.
        return d.isValid() ? d : QDate(year, month, QDate(year, month, 1).daysInMonth());
    }
    default: return QDate();   // kinds the program never writes are not shown
    }
}

QString CalendarLine(const ScheduleEntry& e)
{
    QString base = e.stime.isEmpty() ? e.note : e.stime + QLatin1Char(' ') + e.note;
    bool cut = false;
    // Both searches start at index 1, so a break as the very first character cuts nothing. When
    // both are found, the carriage return is used.
    const int cr = int(base.indexOf(QLatin1Char('\r'), 1));
    const int lf = int(base.indexOf(QLatin1Char('\n'), 1));
    const int brk = cr > 0 ? cr : lf;
    if (brk > 0) {
        base = base.left(brk);
        cut = true;
    }
    // A cut text is marked "+" however short its first line is; the 19-byte limit is counted by
    // ByteLen.
    if (cut || ByteLen(base) > 19) return QLatin1Char('+') + LeftByBytes(base, 19);
    return QLatin1Char('-') + base;
}

bool ListedOnDay(const ScheduleEntry& e, const QDate& day)
{
    return day.isValid() && CalendarDate(e, day.year(), day.month()) == day;
}

QDate DateOnUpdate(const ScheduleEntry& stored, int kind, const QDate& day)
{
    // A changed kind, a one-off entry or any kind other than monthly or yearly stores the shown
    // day as it is.
    if (kind != stored.cyclic || (kind != 1 && kind != 2)) return day;
    const QString own = kind == 1 ? stored.sdate.right(2) : stored.sdate.mid(5);
    const QString shown = kind == 1 ? ymd(day).right(2) : ymd(day).mid(5);
    // When the day (monthly) or the month and day (yearly) match, the shown day is stored, which
    // moves the stored year and month to the shown ones. Otherwise the stored date stays, as for a
    // monthly entry of the 31st shown on 30 June ("31" against "30").
    if (own == shown) return day;
    const QDate ownDate = QDate::fromString(stored.sdate, QStringLiteral("yyyy-MM-dd"));
    return ownDate.isValid() ? ownDate : day;
}

QVector<ScheduleEntry> CalendarEntries(kw::db::Connection& cn, const QDate& first, const QDate& last, int owner, bool hideDone)
{
    // Two fixed texts, every value bound.
    static const QString kAll = QStringLiteral(R"(SELECT * FROM schedules
                                                 WHERE (sdate >= ? AND sdate <= ? OR cyclic > 0) AND ocode = ?
                                                 ORDER BY cyclic, sdate, stime, seq)");
    static const QString kOpen = QStringLiteral(R"(SELECT * FROM schedules
                                                  WHERE (sdate >= ? AND sdate <= ? OR cyclic > 0) AND ocode = ? AND hidden = 0
                                                  ORDER BY cyclic, sdate, stime, seq)");
    // Dates are bound as "yyyy-MM-dd" text and compared as text. Repeating rows come back whatever
    // their date, kind 3 included, though CalendarDate gives that kind no date.
    return readEntries(Query(cn, hideDone ? kOpen : kAll, {ymd(first), ymd(last), owner}));
}

QVector<ScheduleEntry> DayCandidates(kw::db::Connection& cn, const QDate& day, int owner)
{
    return readEntries(Query(cn, QStringLiteral(R"(SELECT * FROM schedules
                                                  WHERE (sdate = ? OR cyclic > 0) AND ocode = ?
                                                  ORDER BY cyclic, sdate, stime, seq)"),
                             {ymd(day), owner}));
}

long InsertSchedule(kw::db::Connection& cn, int owner, const QDate& day, const QString& time, const QString& note, int cyclic)
{
    if (Execute(cn, QStringLiteral("INSERT INTO schedules (ocode, sdate, stime, `note`, hidden, cyclic) VALUES (?, ?, ?, ?, 0, ?)"),
                {owner, ymd(day), time, note, cyclic}) <= 0)
        return 0;
    // lastInsertId is the last insert on this connection, so no other insert may run on it between
    // these two calls. 0 is returned when no row was inserted.
    return long(cn.lastInsertId());
}

long UpdateSchedule(kw::db::Connection& cn, long seq, const QDate& shownDay, const QString& time, const QString& note, int cyclic)
{
    QDate day = shownDay;
    // Without a stored row the shown day is kept, and the update below changes 0 rows.
    const QVector<ScheduleEntry> stored =
        readEntries(Query(cn, QStringLiteral("SELECT * FROM schedules WHERE seq = ?"), {qlonglong(seq)}));
    if (!stored.isEmpty()) day = DateOnUpdate(stored.first(), cyclic, shownDay);
    return Execute(cn, QStringLiteral("UPDATE schedules SET sdate = ?, stime = ?, `note` = ?, cyclic = ? WHERE seq = ?"),
                   {ymd(day), time, note, cyclic, qlonglong(seq)});
}

long SetScheduleDone(kw::db::Connection& cn, long seq, bool done)
{
    return Execute(cn, QStringLiteral("UPDATE schedules SET hidden = ? WHERE seq = ?"), {done ? 1 : 0, qlonglong(seq)});
}

long DeleteSchedule(kw::db::Connection& cn, long seq)
{
    return Execute(cn, QStringLiteral("DELETE FROM schedules WHERE seq = ?"), {qlonglong(seq)});
}

long DeleteScheduleDay(kw::db::Connection& cn, const QDate& day, int owner)
{
    // Matches the stored sdate whatever cyclic holds, so a repeating entry entered on the day
    // disappears from every month it showed in.
    return Execute(cn, QStringLiteral("DELETE FROM schedules WHERE sdate = ? AND ocode = ?"), {ymd(day), owner});
}

long RepeatingEntriesOfDay(kw::db::Connection& cn, const QDate& day, int owner)
{
    // Only rows whose stored date is the day are counted; a monthly entry merely shown on that day
    // is not.
    return long(Scalar(cn, QStringLiteral("SELECT COUNT(*) FROM schedules WHERE sdate = ? AND ocode = ? AND cyclic > 0"),
                       {ymd(day), owner})
                    .toLongLong());
}

} // namespace kw::office
