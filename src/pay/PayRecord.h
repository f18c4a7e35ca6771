#pragma once
// The pay record of one employee and one month as the pay entry window shows and edits it, without
// the window: the typed fields 0..17 with their side values (tags), the allowance and deduction
// lines, the shown values of the employee's settings, and the members the calculation reads.
// The window maps its controls onto this model and calls the operations in its event order; the
// per-employee detail and the Excel import run the same operations headless.
//
// Loading (LoadStaffPaySettings, LoadPayMonth, FillDefaultDeductions) reads the main database;
// the calculation (CalcPayFields with CalcNationalPension and CalcIncomeTax) reads the tax-table
// database and, for the probation check, the staff row. Nothing here writes a pay record.
// Database failures surface as kw::db::DbException from the single-value reads, as the data
// functions of the core do; the recordset reads show their own box and load nothing.
#include "pay/modPayCalc.h"
#include <QString>
#include <QVector>
#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace kw::db {
class Recordset;
}

namespace kw::pay {

// The pay options (table `options`) the calculation reads, cached at start-up.
struct PayOptions {
    bool insuranceAuto = false;        // 고용자동계산 "1": the social insurances are computed
    bool incomeTaxAuto = true;         // 소득세자동계산 "1": income tax and local income tax
    bool pensionFollowsPay = false;    // 급여변경국민연금반영: the pension base follows the month's pay
    int payUnit = 0;                   // 급여단위: net-pay rounding 0..3
    int amountDecimals = 0;            // 금액소수점수
    int workHourDecimals = 0;          // 근로시간소수점수
    QString payDay = QStringLiteral("말일");   // 급여날짜1: "말일", "NN 일" or " " (no default)

    // The options as the start-up cached them.
    static PayOptions current();
    // The computed total fields (5, 6, 7, 8, 10) are shown, not typed, while either option is on.
    bool totalsLocked() const { return insuranceAuto || incomeTaxAuto; }
};

// 공제수동입력 of the pay entry window, which the pay lists that recompute a month follow as well:
// kept per user in the registry ("Config", "chkGoManualCalYn", "1" on, anything else off).
bool ManualDeductionsSetting();
void SaveManualDeductionsSetting(bool on);

// The questions the model asks while it loads or computes. Unset: the default button's answer.
struct PayPrompts {
    // Returns true for Yes. yesDefault: which button the box preselects.
    std::function<bool(const QString& text, const QString& title, bool yesDefault)> askYesNo;
    // Shows an information box. Unset: nothing is shown.
    std::function<void(const QString& text, const QString& title)> info;
};

// What a save did. The record and its lines are written in one transaction: on Failed nothing was
// written and the model is as it was before the save.
struct SaveResult {
    // MonthTaken: the employee's month already has another record (saved from another window or
    // PC); the message names the employee and the month.
    // Changed: the saved record was changed or deleted (from another window or PC) after it was
    // read; it is left as it is and the message names the employee and the month.
    // ValueNotHeld: a field or line holds a number no amount can hold (read from a damaged row),
    // or an amount at or above the pay amount limit; the message names it.
    // NotCalculated: the month's loading or calculation stopped with an error, so its figures are
    // half made; the message names the employee, the month and the error.
    enum Outcome { Saved, BeforeHireMonth, NoEmployee, MonthTaken, Changed, ValueNotHeld, NotCalculated, Failed } outcome = Saved;
    QString message;     // the box to show for every outcome but Saved
};

// What a previous-month copy did.
enum class CopyOutcome {
    Copied,             // the previous month's record is in the model, ready to be saved
    NoPreviousMonth,    // no record in the previous month: the model keeps what it showed
    Stopped,            // refused or declined: nothing changed but the month shown
    MovedToHireMonth,   // the previous month lies before the hire month: year/month now show the
                        // hire month, which the caller loads as if the clerk had chosen it
};

// One row of an entry grid. The last row of each grid is an empty row new lines are typed into.
struct PayLine {
    QString name;             // column 1: account name (gejung.slist)
    double amount = 0;        // column 2: amount
    int taxType = 0;          // column 3: tax type of the account (gejung.freetax)
    long accountCode = 0;     // column 4: gejung.code
    long lineCode = 0;        // column 5: gejunglist.code, 0 for a line not saved yet
    double ratePercent = 0;   // column 6 (deductions): the rate stored with the record, in percent
    int isSystem = 0;         // column 7 (deductions): 1 on the lines of statutory accounts
    bool blank = false;       // an empty entry row (shows nothing, sums 0)

    bool isEmpty() const { return blank; }
};

class PayRecord {
public:
    // Grids by their window index.
    enum Grid { Allowances = 0, Deductions = 1 };
    // The shown values of the employee and record (pnlName(i) of the window).
    enum Panel {
        pnlStaffName = 0, pnlPayType = 1, pnlBank = 2, pnlBankNumber = 3, pnlBankHolder = 4,
        pnlStaffMemo = 5, pnlMobile = 6, pnlPayWithNonTax = 7, pnlPosition = 9, pnlStaffClass = 10,
        pnlHireDate = 12, pnlLeaveDate = 13, pnlPensionBase = 14, pnlPayAmount = 15,
        pnlInsurances = 16, pnlPayForm = 17, pnlFamilyCount = 19, pnlStaffNumber = 20,
        PanelCount = 21
    };
    static constexpr int FieldCount = 18;

    explicit PayRecord(const PayOptions& options = PayOptions::current());

    PayOptions& options() { return m_options; }
    const PayOptions& options() const { return m_options; }
    void setPrompts(PayPrompts prompts) { m_prompts = std::move(prompts); }

    // ---- the typed fields (htField(0..17)) as plain decimal text, and their numeric value
    const QString& field(int i) const { return m_field[size_t(i)]; }
    void setField(int i, const QString& text) { m_field[size_t(i)] = text; }
    void setField(int i, double value);
    double V(int i) const;
    // The refusal of a save while a field or line holds a number no amount can hold (1E+15 and
    // more, or no finite number) or an amount (base pay to net pay, a line) of the pay amount
    // limit or more, naming the first such field or line; "" when every one is held.
    QString ValueNotHeldRefusal() const;
    // Side values: the type-4 part of field 5, the type-3 part of field 7, the one-shot net-pay
    // adjustment of field 9.
    double tag5 = 0, tag7 = 0, tag9 = 0;

    // ---- shown values (pnlName) and their kept copies (Tag of pnlName(1), (15), (17))
    QString pnlName[PanelCount];
    QString pnlTag[PanelCount];
    QString workdayCaption;            // label of field 1: " 근무일수 ", "총근무일수" or "총근무시간"
    int workdayDecimals = 0;           // decimals of field 1

    // ---- pay month, pay date and check boxes of the window
    QString year, month;               // the combos: "YYYY", "MM"
    bool payCheck = true;              // 급여지급확인
    QString payDate;                   // pay date "YYYY-MM-DD" or ""
    bool rateChanged = false;          // the stored rates differ from the accounts' (shows 변경된 적용률적용)
    bool manualDeductions = false;     // 공제수동입력: typed premiums stay as typed
    // How the statutory lines the record holds were made: as the stored month says once it is
    // loaded (a new month: as 공제수동입력 stands), then as 공제수동입력 stood at each whole
    // calculation. The save stores it with the month.
    DeductionEntry deductionEntry = DeductionEntry::NotRecorded;

    // ---- the lines
    QVector<PayLine>& grid(int g) { return g == Allowances ? m_allowances : m_deductions; }
    const QVector<PayLine>& grid(int g) const { return g == Allowances ? m_allowances : m_deductions; }
    int rowCount(int g) const { return int(grid(g).size()); }
    // Rows count from 1, as the window's grid does.
    PayLine& line(int g, int row) { return grid(g)[row - 1]; }
    const PayLine& line(int g, int row) const { return grid(g)[row - 1]; }

    // ---- members the loader sets and the calculation reads
    int m_FormMode = 1;                // 1 new record, 2 a saved record is shown
    long m_StaffCode = 0;
    long m_PayCode = 0;
    bool m_RewriteLines = false;
    double m_BaseDeduction = 0;        // paylist.bagocost: deductions the base pay alone accounts for
    double m_OtherDeduction = 0;       // paylist.sugocost: the rest of the deductions total
    int m_PayType = 0;                 // 0 annual, 1 monthly, 2 hourly
    double m_PayTime = 0;              // monthly hours of an hourly employee
    double m_PayBase = 0;              // monthly base of an annual salary, monthly pay or hourly rate
    int m_PensionGrade = 0;
    double m_PensionBase = 0;          // standard monthly income for the national pension
    int m_Insure[3] = {0, 0, 0};       // national pension, health (with care), employment
    int m_IncomeTaxOn = 0;
    int m_Family = 0, m_Wife = 0, m_Children = 0;
    bool m_Loading = false;
    bool m_AskBonus = false;           // the previous-month copy asks whether to take the bonus
    bool m_OneCompany = false;         // the one company's extras (bonus outside the bases)
    bool m_TaxNoticeShown = false;     // the flat-rate income-tax notice was shown once
    int m_StaffIncomeTaxOn = 0;        // the income-tax flag as the employee's record holds it
    // The answer to the probation question (insurances for an employee past probation) in the
    // month opened: it is asked once each time a month is loaded, and every calculation of that
    // month, and its save, keep the answer.
    enum class ProbationAnswer { NotAsked, Yes, No };
    ProbationAnswer m_ProbationAnswer = ProbationAnswer::NotAsked;
    double m_RatePension = 0, m_RateHealth = 0, m_RateCare = 0, m_RateEmployment = 0;   // fractions
    int m_RowPension = 0, m_RowHealth = 0, m_RowCare = 0, m_RowEmployment = 0;
    int m_RowIncomeTax = 0, m_RowLocalTax = 0;

    // ---- loading
    // Reads the employee's pay settings and shown values; completes a missing pension base from
    // the grade table and stores it in staff. False when the employee can't be read.
    bool LoadStaffPaySettings(long staffCode);
    // mode 0: the record of m_StaffCode for year-month; mode 1: the record with that code (0 forces
    // a new month), shown with its own employee's pay settings (read first when another employee's
    // were loaded). Shows the saved record, or prepares a new month with the statutory lines.
    void LoadPayMonth(int mode, long code);
    // The employee a stored pay record belongs to: code 0 when no such record is stored; left when
    // they have left the company (staff.quitjob).
    struct RecordEmployee {
        long staffCode = 0;
        bool left = false;
    };
    static RecordEmployee EmployeeOfRecord(long payCode);
    // The statutory deduction lines with the accounts' current rates, amounts 0.
    void FillDefaultDeductions();
    // Empties fields 0..12 and sets the working-time fields 13..17 to "0".
    void ClearPayFields();
    // Default worked days (or hours) and pay date of a pay month; recompute runs the calculation.
    void SetDefaultWorkdayAndPayDate(const QString& year, const QString& month, bool recompute);
    // The pay date a pay month gets by the pay-day option: the month's last day or the option's
    // day of the month, "" for a date that does not exist; nothing for the option " " (no default).
    std::optional<QString> DefaultPayDate(const QString& year, const QString& month) const;

    // ---- saving and the line operations of the window
    // Writes the record and its lines (insert for a new record, update for a saved one) in one
    // transaction. After a new record's save, asks the probation question (insurances on).
    SaveResult SavePayRecord();
    // The write of SavePayRecord alone: asks nothing, so that a run of saves can hold one
    // transaction without a box waiting for the clerk meanwhile.
    SaveResult WritePayRecord();
    // The question that follows the save of a new record: an employee without insurances whose
    // probation has ended is offered all three (and income tax). "" or the message of a failed
    // update of the employee.
    QString AskInsurancesAfterProbation();
    // Its two halves, for a run that asks every question before it writes: the question (true for
    // Yes) and the change of the employee's marks ("" or the message of a failed update).
    bool AsksInsurancesAfterProbation();
    QString SetInsurancesAfterProbation();
    // The statutory deduction lines (sys 1) can't be removed; the caller asks first.
    bool CanRemoveLine(int g, int row, QString* refusal) const;
    // Removes a line, keeps the entry row last and recomputes the record.
    void RemoveLine(int g, int row);
    // Empties the allowances, or cuts the deductions to their statutory lines, and recomputes.
    // False (with the box's text) when there is nothing to reset.
    bool CanResetGrid(int g, QString* refusal) const;
    void ResetGrid(int g);
    // Copies the previous month's saved record of the employee into the pay month shown and
    // calculates it for that month as a new record of that month is calculated: with the
    // accounts' current rates and, for hourly pay, the employee's current hourly wage. Asks before
    // it replaces a saved record of the month (No keeps it).
    CopyOutcome CopyPrevMonthPay();
    // The refusal of a save whose employee and month already have another record.
    QString MonthTakenMessage() const;
    // The refusal of a save whose record was changed or deleted since it was read.
    QString ChangedMessage() const;
    // The refusal of a pay month before the hire month ("" when the month may be computed).
    QString HireMonthRefusal() const;

    // ---- a month whose figures are half made
    // Why the record is not a month as loaded or as a whole calculation left it: the error that
    // stopped a load or a calculation half way ("" when nothing did). A save refuses such a month
    // by name. A calculation stopped half way is made good by a whole calculation that finishes;
    // a month not read whole by a month loaded; an employee not read whole by the employee read.
    const QString& NotCalculatedCause() const { return m_NotCalculated; }
    bool FiguresNotCalculated() const { return m_HalfMade != 0; }
    // untilLoaded: only a month loaded again makes the record good (a step that may have left
    // anything of it half made); otherwise a whole calculation does as well.
    void MarkNotCalculated(const QString& cause, bool untilLoaded);
    // The refusal of a save of such a month.
    QString NotCalculatedMessage() const;

    // ---- line sums, gross and net
    void AddEmptyGridRow(int g);
    void SumGridToFields(int g);
    void CalcGrossAndNet();

    // ---- calculation
    // The recalculation a field runs when it is left (Index = field number), or that a caller asks
    // for: 1 base pay from the worked days, 2 the whole record.
    void CalcPayFields(int index);
    double CalcNationalPension();
    double CalcIncomeTax(double base, double ratePercent);
    // The month before the pay month, "YYYY-MM".
    QString GetPrevYearMonth() const;
    // "YYYY-MM" of the pay month.
    QString payMonth() const { return year + QLatin1Char('-') + month; }

    // The one-company switch from the company record's business number.
    static bool OneCompanyFromSettings();

private:
    // The field holds the mark of a value no amount holds ("범위초과": an Infinity or NaN read from
    // a damaged or foreign row, or a sum that overflowed); V reads it as an infinity.
    bool holdsMark(int i) const;
    // An amount as its box shows it and the save stores it (금액소수점수 decimals).
    double money(double v) const { return RoundAmount(v, m_options.amountDecimals); }
    // The amounts a calculation starts from (fields 2 to 10 and the lines) as their boxes show them.
    void takeShownAmounts();
    void calcPass(int index);
    void fullRecalc();
    void netPayStep();
    // The insurances and the income tax of a pass, each as the charges say.
    void insuranceStep(const StatutoryCharges& charges);
    bool probationAsks();
    // The insurances of the employee's record as the panel lists them ("연금,건강,고용").
    QString insurancesText() const;
    void incomeTaxStep(const StatutoryCharges& charges);
    void fillStaffPanels();
    // The employee's pay settings and shown values from the staff row read.
    void readStaffPaySettings(const std::shared_ptr<kw::db::Recordset>& rs);
    // Shows the pay basis amount; for an hourly employee the one company's second box shows the
    // same figure (the wage times this record's hours), so both change together.
    void showPayAmount(const QString& amount);
    double lineAmount(int row) const;
    void setLineAmount(int row, double amount);
    bool ask(const QString& text, const QString& title, bool yesDefault);
    void info(const QString& text, const QString& title = QString());
    void removeDeductionRows(const QVector<int>& rows);
    void takeCurrentRates();
    bool ratesDifferFromAccounts() const;
    // Adds the statutory deduction lines the record lacks (a month imported without its lines of
    // 0, a refund month without its income-tax lines), with the accounts' current rates, so that
    // the calculation fills them as it fills a new month's.
    void completeStatutoryLines();
    // Takes the deduction line on that row (1-based) as the line of its statutory role, with the
    // role's rate; the care line takes its row only in a month that deducts care.
    void takeStatutoryRow(const PayLine& l, int row, bool careMonth);
    // The stored record with that code as it stands now, in the text m_ReadStamp holds ("" when
    // the record is gone). Throws kw::db::DbException when it can't be read.
    QString storedStamp(long payCode) const;

    PayOptions m_options;
    PayPrompts m_prompts;
    std::array<QString, FieldCount> m_field;
    QVector<PayLine> m_allowances, m_deductions;
    // The pension difference of the type-4 allowances that the last calculation put into field 9;
    // taken out again before the next one so that it is paid once.
    double m_PensionDiff = 0;
    // The stored record (m_ReadCode) as it was read, in one text: a save that would overwrite it
    // checks first that nobody changed it since.
    long m_ReadCode = 0;
    QString m_ReadStamp;
    // What is half made (HalfMade bits) and why.
    enum HalfMade { CalcHalfMade = 1, MonthHalfMade = 2, StaffHalfMade = 4 };
    int m_HalfMade = 0;
    QString m_NotCalculated;
    void markHalfMade(int what, const QString& cause);
    void madeGood(int what);
};

} // namespace kw::pay
