#pragma once
// The schedule: dated notes in table schedules (seq, ocode, sdate "YYYY-MM-DD", stime "HH:MM" or
// "", note, hidden 1 = done, cyclic 0 once / 1 every month on the day of sdate / 2 every year on
// its month and day). A month is shown as six weeks of seven days, Sunday first.
#include "platform/db/Connection.h"
#include <QDate>
#include <QString>
#include <QVector>

namespace kw::office {

struct ScheduleEntry {
    long seq = 0;
    QString sdate;
    QString stime;
    QString note;
    bool done = false;
    int cyclic = 0;
};

// "없음", "매월", "매년", "매주" for 0..3, "" for any other kind; and back (any other text 0).
QString GetRepeatKindText(int kind);
int GetRepeatKindCode(const QString& caption);

// The layout of one month in the 42 cells (6 weeks x 7 days) of the calendar.
struct MonthLayout {
    int year = 0, month = 0;
    int firstWeekday = 1;     // weekday of the 1st, 1 Sunday .. 7 Saturday
    int days = 0;             // days of the month
    int trailing = 0;         // cells after the last day
    bool sixthWeekShown() const { return trailing < 7; }
    // The date of cell index 0..41 (week * 7 + column - 1).
    QDate cellDate(int index) const;
    bool inMonth(int index) const { return index >= firstWeekday - 1 && index < firstWeekday - 1 + days; }
    // The cell index of a day of the month.
    int indexOfDay(int day) const { return firstWeekday + day - 2; }
    QDate first() const { return cellDate(0); }
    QDate last() const { return cellDate(41); }
};
MonthLayout LayoutMonth(int year, int month);

// The day of the shown month on which an entry shows, or an invalid date when it doesn't show
// there. One-off entries show on their date (the caller limits them to the 42 days); monthly
// entries on the day of their date (a day the month lacks: its last day); yearly entries on their
// month and day in the shown year (29 February of a common year: 28 February).
QDate CalendarDate(const ScheduleEntry& e, int year, int month);
// The calendar's line of an entry: "-" and time and note when that fits 19 bytes in one line, else
// "+" and the first 19 bytes of its first line.
QString CalendarLine(const ScheduleEntry& e);
// Whether an entry falls on `day`: the day CalendarDate gives it in that day's month. The day
// editor lists by this rule, so it lists every entry the calendar draws on the day (a monthly
// entry of the 31st on 30 June, a yearly 29 February on 28 February of a common year), done
// entries included.
bool ListedOnDay(const ScheduleEntry& e, const QDate& day);
// The date an update stores for an entry shown on `day` and saved with repeat kind `kind`: the day
// itself, except for a repeating entry that keeps its kind and falls on the day only because the
// month lacks its own day (the 31st shown on 30 June, 29 February on 28 February): it keeps its own
// date, so that it goes on repeating on its day.
QDate DateOnUpdate(const ScheduleEntry& stored, int kind, const QDate& day);

// One-off entries dated first..last and every repeating entry of the owner, ordered by kind, date,
// time and seq; done entries only when hideDone is false.
QVector<ScheduleEntry> CalendarEntries(kw::db::Connection& cn, const QDate& first, const QDate& last, int owner,
                                       bool hideDone);
// The entries of one day and every repeating entry of the owner, in the same order (unfiltered:
// ListedOnDay picks those of the day).
QVector<ScheduleEntry> DayCandidates(kw::db::Connection& cn, const QDate& day, int owner);

// Writes. Each returns the rows changed; the insert returns the new seq (the row just inserted).
long InsertSchedule(kw::db::Connection& cn, int owner, const QDate& day, const QString& time, const QString& note,
                    int cyclic);
// The update stores the date DateOnUpdate gives for the stored entry.
long UpdateSchedule(kw::db::Connection& cn, long seq, const QDate& day, const QString& time, const QString& note,
                    int cyclic);
long SetScheduleDone(kw::db::Connection& cn, long seq, bool done);
long DeleteSchedule(kw::db::Connection& cn, long seq);
// Every entry dated that day (one-off, done and repeating entries entered on it), in one statement.
long DeleteScheduleDay(kw::db::Connection& cn, const QDate& day, int owner);
// How many repeating entries were entered on that day (the day delete removes them everywhere).
long RepeatingEntriesOfDay(kw::db::Connection& cn, const QDate& day, int owner);

} // namespace kw::office
