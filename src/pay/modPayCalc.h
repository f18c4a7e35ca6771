#pragma once
// Statutory figures and table look-ups of the pay calculation that more than one part of the program
// uses: the national-pension base range, the income-tax brackets above the simplified table, the
// family column of the table and the net-pay rounding. The pay entry engine, the income-tax table
// view and the pay lists all read these, so a change of the law is made here once.
#include <QString>

namespace kw::pay {

struct PayLimits {
    // The simplified withholding table ends at this monthly pay (won); its last row (upcost 10000,
    // in thousand won) holds the tax of exactly this pay, and higher pay adds a bracket amount.
    static constexpr double kTaxTableTop = 10'000'000;
    static constexpr double kTaxTableTopKey = 10'000;     // upcost of that row, in thousand won

    // Above the table: tax of the top row + RD((pay - lower) x kBracketShare x rate) + plus.
    static constexpr double kBracketShare = 0.98;
    struct Bracket {
        double lower;   // the bracket applies above this pay
        double rate;
        double plus;    // the lower brackets' amount at `lower`
    };
    static constexpr Bracket kBrackets[] = {
        {10'000'000, 0.35, 0},
        {14'000'000, 0.38, 1'372'000},
        {28'000'000, 0.40, 6'585'600},
        {45'000'000, 0.42, 13'249'600},
    };

    // Family count of the table: the employee, a spouse, other dependants and each child twice,
    // at most this many.
    static constexpr int kMaxTaxFamily = 11;

    // Local income tax is this share of the income tax.
    static constexpr double kLocalTaxShare = 0.1;

    // Every pay amount, typed, pasted, imported or copied, and every total of a month, lies below
    // 1,000억 won: eleven whole digits, which with the at most four decimals of 금액소수점수
    // (kw::opt::kMaxAmountDecimals) stay inside the fifteen digits a stored double gives back exactly.
    static constexpr double kAmountLimit = 100'000'000'000;
};

// The range of the standard monthly income the national pension is computed on, in won.
struct PensionBounds {
    double lower = 0;
    double upper = 0;
};
// The range in force in a pay month ("YYYY-MM"): the row of the statutory table `pensionbound`
// (tax-table database) that starts last at or before the month; a month before the first row uses
// the first row. The range changes every July, so a new statutory file renews it. Throws
// kw::db::DbException when the tax-table database is not open or holds no range.
PensionBounds PensionBoundsOf(const QString& payMonth);
// The national-pension base kept inside the range of the pay month; both bounds pass unchanged.
double ClampPensionBase(double amount, const QString& payMonth);

// The base the national pension is taken on in a pay month, the one rule of the pay entry window
// and of the lists that recompute a month. With 급여변경국민연금반영 on (followsPay) it is the
// month's pay without the allowances of tax type 4 (pensionPay), kept inside the month's range.
// With it off it is the standard monthly income stored for the employee (storedBase): the staff
// editor may store the monthly pay itself there, so a base above the month's upper bound is cut to
// it; a stored base no amount holds passes unchanged (the premium on it holds none either, and a
// save refuses it by name).
double NationalPensionBase(bool followsPay, double pensionPay, double storedBase, const QString& payMonth);

// The national-pension premium on a base at a rate (a fraction): the base cut to whole thousands of
// won, times the rate, cut to 10 won. The pay entry window charges it so whatever 급여단위 rounds
// the net pay by, and a list that recomputes a month charges what the window charges.
double NationalPensionPremium(double base, double rate);

// The amount a monthly taxable pay above the table's top adds to the top row's tax; 0 up to the top.
double IncomeTaxBracketExtra(double base);

// Family count of the income-tax table for an employee: 1 + spouse + dependants + 2 x children,
// capped to the table's last column.
int IncomeTaxFamilyCount(int wife, int family, int children);
// The table column for a family count: "tax1", "tax2", "taxn3" .. "taxn11".
QString IncomeTaxColumn(int familyCount);
// The key of the table row for a pay: the pay in thousand won, cut to whole thousands of won, so a
// pay of 1,237,000 finds the band 1,235..1,240 thousand; from the table's top on, the top row's key.
double IncomeTaxTableKey(double base);
// The statement that reads the tax of a pay from the table (on the tax-table database), with two
// placeholders: the family count (1..11) and IncomeTaxTableKey(base).
QString IncomeTaxTableSql(double base);
// Monthly income tax of a taxable pay from the simplified table (plus the bracket amount above
// its top), for a family count: the one look-up of the pay engine and the pay lists. The statement
// is prepared once per tax-table connection and run with the key bound. Throws kw::db::DbException
// when the tax-table database is not open or can't answer, and, with the clerk's words naming the
// pay and the file, when the table has no row for the pay (emptied, or cut short below its top).
double LookupTableIncomeTax(double base, int familyCount);

// Income tax at the income-tax account's own rate: with a rate above 0 (percent) the tax is that
// share of the taxable pay, cut to 10 won, and *tax holds it; a rate of 0 or below returns false
// and the tax comes from the simplified table. The pay entry window and the bonus recompute of the
// pay detail both take it from here.
bool FlatRateIncomeTax(double base, double ratePercent, double* tax);

// What the pay calculation does with a statutory deduction line of an employee's month.
enum class LineCharge {
    Kept,       // not worked out: the line keeps what it holds (a typed amount, or a new month's 0)
    Computed,   // worked out from the month's pay
    Typed,      // charged at the amount the clerk typed into it (공제수동입력): the line keeps it, and
                // the line worked out from it (long-term care, local income tax) follows it
    Zero,       // set to 0
};
// An employee's insurance marks as staff.goyong holds them.
enum InsuranceMark { InsurePension = 1, InsureHealth = 2, InsureEmployment = 4, InsureAll = 7 };
// The statutory lines the pay calculation charges an employee. Long-term care goes with health
// insurance and local income tax with income tax.
struct StatutoryCharges {
    LineCharge pension = LineCharge::Kept;
    LineCharge health = LineCharge::Kept;
    LineCharge employment = LineCharge::Kept;
    LineCharge incomeTax = LineCharge::Kept;
};
// The one rule for the pay entry window and every list that recomputes a month: an insurance is
// computed only while 고용자동계산 is on (insuranceAuto) and only for an employee marked for it
// (insuranceMarks, bits of InsuranceMark); otherwise its line is kept. Income tax is computed
// while 소득세자동계산 is on (incomeTaxAuto) for an employee subject to it (incomeTaxOn 1, as
// staff.poptax holds it) and set to 0 for any other; with the option off its line is kept. With
// 공제수동입력 on (manualDeductions) a line that would be computed is Typed instead: the clerk's
// amount stands; the 0 of an employee not subject to income tax is set all the same.
StatutoryCharges StatutoryChargesOf(bool insuranceAuto, bool incomeTaxAuto, int insuranceMarks, int incomeTaxOn,
                                    bool manualDeductions);

// How the statutory deductions of a saved month were made, kept with the month (paylist.gocalcmode)
// so that a list that recomputes the month later treats them as the pay entry window did:
enum class DeductionEntry {
    NotRecorded = 0,   // the month does not say: saved before months kept it, or by a program that doesn't
    Computed = 1,      // worked out by the pay entry window (공제수동입력 off at its last calculation)
    Typed = 2,         // taken as they stood (공제수동입력 on at the window's last calculation, or a
                       // month read from a pay workbook, which nothing calculates)
};
// The stored value read back; any other value than 1 or 2 does not say.
DeductionEntry DeductionEntryOf(double stored);
// Whether a recompute of a month keeps its statutory amounts as typed (manualDeductions of
// StatutoryChargesOf): as the month was saved, or, for a month that does not say, as 공제수동입력
// stands today (manualToday).
bool DeductionsTyped(DeductionEntry made, bool manualToday);

// The pay income tax is taken on: the gross pay less the non-taxable allowances (nonTaxable, which
// holds the allowances of tax type 3 as well), with those type-3 allowances (partTaxed: "갑근세,
// 고용보험만 적용") put back. The pay entry window and the bonus recompute of the pay detail both
// take it from here.
double IncomeTaxablePay(double gross, double nonTaxable, double partTaxed);

// Net pay rounded by the pay-unit option (급여단위): 0 as it is, 1 up, 2 down, 3 half away from
// zero, each to 10 won. Returns false for any other unit (the caller keeps what it had).
bool RoundNetPay(double net, int payUnit, double* rounded);

// An amount as the pay boxes show it and a save stores it: rounded half away from zero at the
// decimals of 금액소수점수. A value no amount holds passes unchanged, for the save to refuse by name.
double RoundAmount(double value, int decimals);

inline constexpr int kPlainWholeTextSize = 24;

// A double written as the plain decimal text the pay fields hold: no separators, no exponent,
// no trailing zeros ("1577600", "1234560.05", "-20").
QString PlainNumber(double value);
// The text PlainNumber gives a value that is whole after the fifteen-digit rounding ("1577600",
// "-20", "0"), nearly every amount's, written into out; its length, or 0 for any other value (out
// then holds nothing).
int PlainWholeText(double value, char16_t (&out)[kPlainWholeTextSize]);

} // namespace kw::pay
