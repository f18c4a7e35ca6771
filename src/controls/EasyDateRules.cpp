/*
 * Turns a quick-pick button index and the day it is asked on into a from..to period, and moves an
 * existing period back or forward by a day, week, month, year, quarter or half-year. The three
 * helpers in the anonymous namespace give month boundaries and spans of months that both public
 * functions build on. Week periods count back from the last Sunday, so a week always runs Sunday
 * to Saturday.
 */
#include "controls/EasyDateRules.h"

namespace kw::controls {
namespace {

QDate firstOfMonth(const QDate& d, int monthsAhead)
{
    // Going to day 1 before adding months keeps addMonths from clamping the day: 2024-03-31 with
    // -1 gives 2024-02-01.
    return QDate(d.year(), d.month(), 1).addMonths(monthsAhead);
}

QDate lastOfMonth(const QDate& d, int monthsAhead)
{
    const QDate first = firstOfMonth(d, monthsAhead);
    // The first day plus the month's length less one: February 2024 gives 2024-02-01 + 28 =
    // 2024-02-29.
    return first.addDays(first.daysInMonth() - 1);
}

// A span of months in the year Y, or in Y - 1 while that span has not begun.
DatePeriod monthSpan(const QDate& today, int firstMonth, int lastMonth, bool lastYearUntilBegun)
{
    int y = today.year();
    // On 2024-02-10 the span of months 4..6 has not begun, so y becomes 2023 and the period is
    // 2023-04-01..2023-06-30.
    if (lastYearUntilBegun && today.month() < firstMonth) --y;
    const QDate from(y, firstMonth, 1);
    const QDate lastFirst(y, lastMonth, 1);
    return {from, lastFirst.addDays(lastFirst.daysInMonth() - 1)};
}

} // namespace

DatePeriod EasyDatePeriod(int index, const QDate& t)
{
    // dayOfWeek gives 1 for Monday up to 7 for Sunday, so % 7 makes Sunday 0; on Wednesday
    // 2024-05-15 w is 3 and button 6 gives 05-12..05-18.
    const int w = t.dayOfWeek() % 7;   // days since the last Sunday
    const int y = t.year();
    switch (index) {
    case 0: return {t.addDays(-2), t.addDays(-2)};
    case 1: return {t.addDays(-1), t.addDays(-1)};
    case 2: return {t, t};
    case 3: return {t.addDays(1), t.addDays(1)};
    case 4: return {t.addDays(-14 - w), t.addDays(-8 - w)};
    case 5: return {t.addDays(-7 - w), t.addDays(-1 - w)};
    case 6: return {t.addDays(-w), t.addDays(6 - w)};
    case 7: return {t.addDays(7 - w), t.addDays(13 - w)};
    case 8: return {firstOfMonth(t, -2), lastOfMonth(t, -2)};
    case 9: return {firstOfMonth(t, -1), lastOfMonth(t, -1)};
    case 10: return {firstOfMonth(t, 0), lastOfMonth(t, 0)};
    case 11: return {firstOfMonth(t, 1), lastOfMonth(t, 1)};
    case 12: return {QDate(y - 2, 1, 1), QDate(y - 2, 12, 31)};
    case 13: return {QDate(y - 1, 1, 1), QDate(y - 1, 12, 31)};
    case 14: return {QDate(y, 1, 1), QDate(y, 12, 31)};
    case 15: return {QDate(y + 1, 1, 1), QDate(y + 1, 12, 31)};
    case 16: return monthSpan(t, 1, 3, false);
    case 17: return monthSpan(t, 4, 6, true);
    case 18: return monthSpan(t, 7, 9, true);
    case 19: return monthSpan(t, 10, 12, true);
    case 20: return monthSpan(t, 1, 6, false);
    case 21: return monthSpan(t, 7, 12, true);
    // The rolling periods end on today and include it, so 30 days back spans 31 days.
    case 22: return {t.addDays(-30), t};
    case 23: return {t.addDays(-60), t};
    case 24: return {t.addDays(-90), t};
    case 25: return {t.addDays(-180), t};
    case 26: return {t.addDays(-365), t};
    default: return {t, t};
    }
}

DatePeriod EasyDateStep(int index, const QDate& from, const QDate& to)
{
    // An even index steps back and an odd one forward, and index / 2 picks the unit: index 5 moves
    // a month forward.
    const int dir = (index % 2 == 0) ? -1 : 1;
    switch (index / 2) {
    case 0: return {from.addDays(dir), to.addDays(dir)};
    case 1: return {from.addDays(7 * dir), to.addDays(7 * dir)};
    // On 2024-01-15..2024-01-20 a forward month step gives 2024-02-01..2024-02-29.
    case 2: return {firstOfMonth(from, dir), lastOfMonth(to, dir)};
    case 3: return {from.addYears(dir), to.addYears(dir)};
    case 4: return {firstOfMonth(from, 3 * dir), lastOfMonth(to, 3 * dir)};
    case 5: return {firstOfMonth(from, 6 * dir), lastOfMonth(to, 6 * dir)};
    default: return {from, to};
    }
}

// May gives 15 + 4 / 3 + 1 = 17.
int EasyDateQuarterButton(const QDate& today) { return 15 + (today.month() - 1) / 3 + 1; }

int EasyDateHalfButton(const QDate& today) { return today.month() <= 6 ? 20 : 21; }

} // namespace kw::controls
