#pragma once
// Dates typed into grid cells, and weekday names. Dates are kept as text "YYYY-MM-DD".
#include <QDate>
#include <QString>

// Turns a typed date into "YYYY-MM-DD" and returns True. Accepted short forms, against today:
// 1-2 characters a day of this month (25 or more in the first five days of a month: of the
// previous month), 3-4 characters month and day of this year (101 is January 1st),
// 6 digits YYMMDD of the 2000s, 8 digits YYYYMMDD, and a date written year-month-day with
// "-", "/" or ".". Anything else shows the list of accepted forms and returns False, leaving
// the text as typed.
bool MyFormatDate(QString& text);
// The date "YYYY-MM-DD" MyFormatDate makes of a typed text, without a word: "" when it makes none.
QString TypedDate(const QString& text);
// MyFormatDate's message for a text that names no date: the text and the forms a date is typed in.
void ShowDateFormatMessage(const QString& text);

// The weekday's name in Korean: 일요일 .. 토요일, or with shortName 일 .. 토.
QString GetWeekdayName(const QDate& date, bool shortName = false);

namespace kw::text {
// Reads a year-month-day date ("2004-1-1", "04/01/01", "2004.01.01"); a one- or two-digit year
// means 1930..2029. Invalid when the text is no such date.
QDate ParseYmdDate(const QString& text);
} // namespace kw::text
