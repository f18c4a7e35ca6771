#pragma once
// The periods of the quick-pick popup as functions of the day they are asked on. Weeks run from
// Sunday to Saturday; the quarter and half-year buttons of a period that has not begun yet this year
// give last year's.
#include <QDate>

namespace kw::controls {

struct DatePeriod {
    QDate from;
    QDate to;
};

constexpr int kEasyDateButtons = 27;    // period buttons 0..26
constexpr int kEasyDateSteppers = 12;   // row steppers 0..11 (even back, odd forward)

// The period of period button `index` (0 그제 .. 26 최근1년) on `today`.
DatePeriod EasyDatePeriod(int index, const QDate& today);
// The period after row stepper `index` moved from..to: day, week, month, year, quarter, half-year.
// The month-wise steppers snap from to its month's first day and to to its month's last day; the
// year stepper keeps month and day (29 February becomes 28 February in a year without it).
DatePeriod EasyDateStep(int index, const QDate& from, const QDate& to);
// The buttons shown bold on `today`: the current quarter (16..19) and half-year (20 or 21).
int EasyDateQuarterButton(const QDate& today);
int EasyDateHalfButton(const QDate& today);

} // namespace kw::controls
