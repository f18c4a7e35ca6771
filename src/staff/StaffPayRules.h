#pragma once
// The pay settings the staff editor derives while the clerk types: the monthly base of an annual
// salary with the pay-unit rounding, the national-pension grade and base, the insurance and
// income-tax marks from 870,000 won upward, the dependants' total and the length of service.
// The fields are the editor's box texts, so a table of cases can drive the rules without a window.
#include <QDate>
#include <QString>
#include <array>
#include <optional>

namespace kw::staff {

// Monthly amounts from which every insurance and the income tax apply.
constexpr double kInsuranceThreshold = 870000;

struct PayBasisFields {
    int payType = 0;            // the chosen option: 0 annual, 1 monthly, 2 hourly
    QString payyear;            // annual pay      (htField 24)
    QString yeardiv;            // divisor         (htField 25)
    QString basicyear;          // monthly base    (htField 26)
    QString basicmon;           // monthly pay     (htField 27)
    QString basictime;          // hourly wage     (htField 28)
    QString paytime;            // hours per month (htField 29)
    QString gugmin;             // pension grade   (htField 15)
    QString gugnum;             // pension base    (htField 20)
    bool gugChange = false;     // "연봉변경시 국민연금 재계산"
    bool incomeTax = false;     // "대상자" chosen
    std::array<bool, 3> insurance{false, false, false};   // pension, health, employment
};

// The annual rule, run when the annual pay, the divisor or the monthly base is left (and when
// gugChange is clicked): the monthly base is the annual pay over the divisor rounded by the pay
// unit (0 up to the won, 1 up to 10 won, 2 down to 10 won, 3 half away from zero at 10 won); then,
// unless a grade is set and gugChange is off, and only for the annual type, the grade and base of
// the monthly base, and the marks from the threshold on. A negative pay or a divisor of 0 does
// nothing.
void ApplyAnnualRule(PayBasisFields& f, int payUnit);
// The monthly rule (monthly pay left): grade and base of the monthly pay, and the marks.
void ApplyMonthlyRule(PayBasisFields& f);
// The hourly rule (hours per month left): grade and base of wage times hours, and the marks.
void ApplyHourlyRule(PayBasisFields& f);

// The annual pay over the divisor rounded by the pay unit; nullopt for a negative pay, a divisor
// of 0 or an unknown unit.
std::optional<double> MonthlyBaseOfAnnual(double annual, double divisor, int payUnit);
// The pension grade of a monthly amount: the largest grade whose lower bound is at most the amount
// truncated to thousands of won; "" when none qualifies.
QString PensionGradeOf(double amount);
// The amount truncated to thousands of won.
double TruncatedToThousands(double amount);
// A number as the editor's boxes take it: plain digits, a point before decimals; a value beyond
// what a box holds (1E+15 and more, or no finite number) as stored: in its digits, never with an
// exponent, or marked when it is no finite number.
QString PlainNumber(double value);

// Spouse (0/1) plus children plus other dependants; 0 when that is below 0.
int DependantsTotal(int wife, int children, int family);

// The length of service from the entry date to the leaving date, or to today when the leaving date
// is empty, as "<years>년 <months>개월" counting calendar-month boundaries; nullopt when a date
// needed is no valid date.
std::optional<QString> ServiceLength(const QString& entry, const QString& leaving, const QDate& today);

} // namespace kw::staff
