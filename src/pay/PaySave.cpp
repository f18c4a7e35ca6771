// Saving a pay record with its lines, and the window's line operations that change what the next
// save writes (removing a line, resetting a grid, copying the previous month).
#include "core/db/BoundQuery.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "core/text/modDate2.h"
#include "pay/PayRecord.h"
#include "platform/db/Transaction.h"
#include "platform/os/Clock.h"
#include <QDate>
#include <cmath>
#include <limits>

namespace kw::pay {

namespace {

const QString kCR = QStringLiteral("\r\n");

// A text as the save stores it: up to its first NUL.
QVariant txt(const QString& s) { return kw::core::UpToNul(s); }
// An amount as the save stores it: normalised to 15 significant digits, as its plain text is.
QVariant num(double v) { return kw::text::Round15(v); }

// A stored date text as "YYYY-MM" (the text itself when it is no date).
QString yearMonthOf(const QString& text)
{
    // The form the program stores, "YYYY-MM-DD", is read as it stands; any other through the parser.
    if (text.size() == 10 && text[4] == u'-' && text[7] == u'-') {
        int part[3] = {0, 0, 0};
        bool digits = true;
        for (int i = 0, k = 0; i < 10 && digits; ++i) {
            if (i == 4 || i == 7) {
                ++k;
                continue;
            }
            digits = text[i] >= u'0' && text[i] <= u'9';
            part[k] = part[k] * 10 + (text[i].unicode() - u'0');
        }
        if (digits && QDate(part[0], part[1], part[2]).isValid()) return text.left(7);
    }
    const QDate d = kw::text::ParseYmdDate(text.trimmed());
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM")) : text;
}

kw::db::Connection& mainConnection()
{
    if (!g_cnMain || !g_cnMain->isOpen())
        throw kw::db::DbException(kw::db::errObjectNotSet, QStringLiteral("개체 변수가 설정되어 있지 않습니다."));
    return *g_cnMain;
}

// Runs a statement of the save as it is bound; a failure or a statement that changed no row ends
// the save.
long runBound(kw::db::Statement& st, bool needRow = true)
{
    const long affected = st.execute();
    if (needRow && affected < 1) throw kw::db::DbException(kw::db::errFail, QStringLiteral("no row changed"));
    return affected;
}

// Runs one statement of the save with its values bound (each text prepared once per connection).
long run(kw::db::Connection& cn, const QString& sql, const QVariantList& values, bool needRow = true)
{
    kw::db::Statement st = cn.prepare(sql);
    st.bind(values);
    return runBound(st, needRow);
}

const QString kInsertRecord = QStringLiteral(R"(
    INSERT INTO paylist (sdate, cost, workday, basicost, sacost, bocost, sucost, tocost, freecost, bagocost, sugocost,
                         gocost, comcost, recost, bigo, sa_bigo, scode, spaydate, paycheck, payselect, working_days,
                         working_times, extension_times, night_times, holiday_times, gocalcmode)
    VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))");

const QString kUpdateRecord = QStringLiteral(R"(
    UPDATE paylist
    SET cost = ?, workday = ?, basicost = ?, sacost = ?, bocost = ?, sucost = ?, tocost = ?, bagocost = ?,
        sugocost = ?, gocost = ?, freecost = ?, comcost = ?, recost = ?, bigo = ?, sa_bigo = ?, spaydate = ?,
        paycheck = ?, payselect = ?, emaildate = '', working_days = ?, working_times = ?, extension_times = ?,
        night_times = ?, holiday_times = ?, gocalcmode = ?
    WHERE code = ? AND sdate = ?)");

const QString kDeleteLines = QStringLiteral("DELETE FROM gejunglist WHERE paycode = ?");
const QString kUpdateLine = QStringLiteral("UPDATE gejunglist SET gcode = ?, freetax = ?, gcost = ?, listper = ? WHERE code = ?");

// Another record of the employee and month than the one being saved (code 0 for a new record).
// A stored record that already holds that employee and month is saved as it is: a twin left by an
// older database (kept from before the unique index) never locks it.
const QString kOtherRecordOfMonth = QStringLiteral(R"(
    SELECT code FROM paylist WHERE scode = ?1 AND sdate = ?2 AND code <> ?3
       AND NOT EXISTS (SELECT 1 FROM paylist WHERE code = ?3 AND scode = ?1 AND sdate = ?2) LIMIT 1)");

// The month already has a record of the employee: the save stops, nothing is written.
struct MonthAlreadySaved {};
// The record to overwrite is no longer what was read: the save stops, nothing is written.
struct RecordChangedMeanwhile {};

const QString kInsertLine = QStringLiteral(R"(
    INSERT INTO gejunglist (sdate, gcode, scode, gcost, isection, freetax, paycode, listper)
    VALUES (?, ?, ?, ?, ?, ?, ?, ?))");

} // namespace

QString PayRecord::HireMonthRefusal() const
{
    const QString hire = pnlName[pnlHireDate];
    if (hire.trimmed().isEmpty() || yearMonthOf(hire) <= payMonth()) return QString();
    return QLatin1Char('[') + pnlName[pnlStaffName] + QStringLiteral("]") + QStringLiteral("님의 입사일보다 이전급여년월 입니다.   ")
           + kCR + QStringLiteral("급여를 계산할 수 없습니다. ");
}

QString PayRecord::MonthTakenMessage() const
{
    return QLatin1Char('[') + pnlName[pnlStaffName] + QStringLiteral("]님의 ") + year + QStringLiteral("년 ") + month
           + QStringLiteral("월 급여자료가 이미 저장되어 있습니다.") + kCR
           + QStringLiteral("다른 창이나 다른 PC에서 먼저 저장한 자료입니다. 이 화면의 자료는 저장하지 않았습니다.") + kCR + kCR
           + QStringLiteral("급여내역에서 그 자료를 열어 수정하세요.");
}

QString PayRecord::ChangedMessage() const
{
    return QLatin1Char('[') + pnlName[pnlStaffName] + QStringLiteral("]님의 ") + year + QStringLiteral("년 ") + month
           + QStringLiteral("월 급여자료를 불러온 뒤에 다른 창이나 다른 PC에서 고치거나 지웠습니다.") + kCR
           + QStringLiteral("그 자료는 그대로 두고, 이 화면의 자료는 저장하지 않았습니다.") + kCR + kCR
           + QStringLiteral("급여내역에서 그 자료를 다시 열어 확인하세요.");
}

bool PayRecord::holdsMark(int i) const
{
    static const QString mark = kw::text::NumberAsStored(std::numeric_limits<double>::infinity());
    return m_field[size_t(i)] == mark;
}

QString PayRecord::ValueNotHeldRefusal() const
{
    // What was typed or read first, then the lines, then the totals computed from them: the value
    // named is where it came from (a pension line, not the deductions total it makes overflow).
    // Field 1 is named as its label reads for the employee's pay type: days, or an hourly
    // employee's hours ("총근무시간").
    const QString workday = workdayCaption.trimmed().isEmpty() ? QStringLiteral("근무일수") : workdayCaption.trimmed();
    static const std::pair<int, const char*> entered[] = {
        {1, nullptr},           {2, "기본급"},          {3, "상여금"},          {4, "인센티브"},
        {13, "근로일수"},       {14, "총근로시간"},     {15, "연장근로시간수"}, {16, "야간근로시간수"},
        {17, "휴일근로시간수"}};
    static const std::pair<int, const char*> totals[] = {
        {5, "수당총액"}, {7, "비과세총액"}, {6, "급여총액"}, {8, "공제총액"}, {9, "미공제합계"}, {10, "실지급액"}};
    // An amount (fields 2 to 10 and the lines) also lies below the pay amount limit, whatever way
    // it came (a month copied or opened from before the limit, totals that add up to it).
    const auto refusal = [](const QString& caption, double value, bool amount) {
        if (amount && kw::text::IsHeldNumber(value))
            return QStringLiteral("[%1]의 금액 %2은(는) 허용 범위(1,000억원 미만)를 벗어나 저장할 수 없습니다.")
                       .arg(caption, kw::text::NumberAsStored(value)) + kCR + QStringLiteral("금액을 다시 입력하세요.");
        return QStringLiteral("[%1]의 값 %2은(는) 저장할 수 없는 값입니다.").arg(caption, kw::text::NumberAsStored(value)) +
               kCR + QStringLiteral("값을 다시 입력하세요.");
    };
    const auto notHeld = [](double value, bool amount) {
        return !kw::text::IsHeldNumber(value) || (amount && std::fabs(value) >= PayLimits::kAmountLimit);
    };
    const auto fieldRefusal = [&](int index, const char* caption) {
        // A marked field (a sum that overflowed, a value no number holds) reads as an infinity.
        const double value = V(index);
        const bool amount = index >= 2 && index <= 10;
        return notHeld(value, amount) ? refusal(caption ? QString::fromUtf8(caption) : workday, value, amount) : QString();
    };
    for (const auto& [index, caption] : entered)
        if (const QString r = fieldRefusal(index, caption); !r.isEmpty()) return r;
    for (int g = Allowances; g <= Deductions; ++g)
        for (const PayLine& l : grid(g))
            if (!l.blank && notHeld(l.amount, true)) return refusal(l.name, l.amount, true);
    for (const auto& [index, caption] : totals)
        if (const QString r = fieldRefusal(index, caption); !r.isEmpty()) return r;
    return QString();
}

SaveResult PayRecord::SavePayRecord()
{
    const bool insert = m_FormMode != 2 || m_PayCode == 0;
    SaveResult result = WritePayRecord();
    if (result.outcome == SaveResult::Saved && insert) result.message = AskInsurancesAfterProbation();
    return result;
}

SaveResult PayRecord::WritePayRecord()
{
    SaveResult result;
    if (m_StaffCode == 0) {
        result.outcome = SaveResult::NoEmployee;
        result.message = QStringLiteral("사원을 선택하여 주십시요.   ");
        return result;
    }
    if (FiguresNotCalculated()) {
        result.outcome = SaveResult::NotCalculated;
        result.message = NotCalculatedMessage();
        return result;
    }
    if (const QString refusal = ValueNotHeldRefusal(); !refusal.isEmpty()) {
        result.outcome = SaveResult::ValueNotHeld;
        result.message = refusal;
        return result;
    }
    if (m_FormMode == 1) {
        const QString refusal = HireMonthRefusal();
        if (!refusal.isEmpty()) {
            result.outcome = SaveResult::BeforeHireMonth;
            result.message = refusal;
            return result;
        }
    }

    const bool insert = m_FormMode != 2 || m_PayCode == 0;
    const QString ym = payMonth();
    // New line codes, applied to the model only once the transaction is committed.
    QVector<long> codes[2];
    long payCode = m_PayCode;
    QString newStamp;
    try {
        kw::db::Connection& cn = mainConnection();
        kw::db::Transaction tx(cn);
        // One record per employee and month: another window or PC may have saved the month since
        // this one was loaded. The transaction holds the write lock, so nobody saves in between.
        {
            kw::db::Statement other = cn.prepare(kOtherRecordOfMonth);
            other.bind(1, qlonglong(m_StaffCode)).bind(2, ym).bind(3, qlonglong(insert ? 0 : payCode));
            if (other.scalar().isValid()) throw MonthAlreadySaved{};
        }
        if (insert) {
            run(cn, kInsertRecord,
                {txt(ym), txt(pnlName[pnlPayForm]), num(V(1)), num(V(2)), num(V(3)), num(V(4)), num(V(5)), num(V(6)),
                 num(V(7)), num(m_BaseDeduction), num(m_OtherDeduction), num(V(8)), num(V(9)), num(V(10)), txt(field(11)),
                 txt(field(12)), qlonglong(m_StaffCode), txt(payDate), payCheck ? 1 : 0, txt(pnlName[pnlPayType]),
                 num(V(13)), num(V(14)), num(V(15)), num(V(16)), num(V(17)), int(deductionEntry)});
            payCode = long(cn.lastInsertId());
        } else {
            // The record is overwritten only as it was read: an edit made meanwhile from another
            // window or PC is not lost without a word.
            if (m_ReadCode == payCode && storedStamp(payCode) != m_ReadStamp) throw RecordChangedMeanwhile{};
            // A saved record keeps its month: the update never moves it, and a record that is not
            // in the month the window computed is not written at all.
            run(cn, kUpdateRecord,
                {txt(pnlName[pnlPayForm]), num(V(1)), num(V(2)), num(V(3)), num(V(4)), num(V(5)), num(V(6)),
                 num(m_BaseDeduction), num(m_OtherDeduction), num(V(8)), num(V(7)), num(V(9)), num(V(10)), txt(field(11)),
                 txt(field(12)), txt(payDate), payCheck ? 1 : 0, txt(pnlName[pnlPayType]), num(V(13)), num(V(14)),
                 num(V(15)), num(V(16)), num(V(17)), int(deductionEntry), qlonglong(payCode), txt(ym)});
            if (m_RewriteLines) run(cn, kDeleteLines, {qlonglong(payCode)}, false);
        }

        // The lines through one statement for the inserts and one for the updates; the record's
        // month, employee and code are bound to the inserts once, each line binds its own values.
        kw::db::Statement insertLine, updateLine;
        for (int g = Allowances; g <= Deductions; ++g) {
            const QVector<PayLine>& rows = grid(g);
            codes[g].resize(rows.size());
            // Every row but the entry row; a row without an account is no line.
            for (int i = 0; i < rows.size(); ++i) {
                const PayLine& l = rows[i];
                codes[g][i] = l.lineCode;
                if (l.blank || l.accountCode == 0) continue;
                const double rate = g == Deductions ? l.ratePercent : 0;
                if (!insert && !m_RewriteLines && l.lineCode != 0) {
                    if (!updateLine.isValid()) updateLine = cn.prepare(kUpdateLine);
                    updateLine.bind(1, qlonglong(l.accountCode)).bind(2, l.taxType).bind(3, num(l.amount)).bind(4, num(rate));
                    updateLine.bind(5, qlonglong(l.lineCode));
                    runBound(updateLine);
                } else {
                    if (!insertLine.isValid()) {
                        insertLine = cn.prepare(kInsertLine);
                        insertLine.bind(1, txt(ym)).bind(3, qlonglong(m_StaffCode)).bind(7, qlonglong(payCode));
                    }
                    insertLine.bind(2, qlonglong(l.accountCode)).bind(4, num(l.amount)).bind(5, g).bind(6, l.taxType);
                    insertLine.bind(8, num(rate));
                    runBound(insertLine);
                    codes[g][i] = long(cn.lastInsertId());
                }
            }
        }
        // What this save stored is what the next save of the record checks against.
        newStamp = insert ? QString() : storedStamp(payCode);
        tx.commit();
    } catch (const MonthAlreadySaved&) {
        result.outcome = SaveResult::MonthTaken;
        result.message = MonthTakenMessage();
        return result;
    } catch (const RecordChangedMeanwhile&) {
        result.outcome = SaveResult::Changed;
        result.message = ChangedMessage();
        return result;
    } catch (const std::exception& e) {
        result.outcome = SaveResult::Failed;
        const auto* db = dynamic_cast<const kw::db::DbException*>(&e);
        if (db && db->error().worded) {
            // A cause the clerk can act on (a full disk, a read-only file) is the message itself.
            result.message = QStringLiteral("급여계산을 저장하지 못했습니다.") + kCR + kCR + db->description();
            return result;
        }
        result.message = QStringLiteral("급여계산의 ") + QStringLiteral("수정된 내용이 없거나, 자료저장을 실패하였습니다.");
        if (db && db->number() != kw::db::errFail) result.message += kCR + kCR + QString::fromUtf8(e.what());
        return result;
    }

    for (int g = Allowances; g <= Deductions; ++g)
        for (int i = 0; i < codes[g].size(); ++i) grid(g)[i].lineCode = codes[g][i];
    m_PayCode = payCode;
    m_FormMode = 2;
    m_RewriteLines = true;
    m_ReadCode = insert ? 0 : payCode;
    m_ReadStamp = newStamp;
    return result;
}

QString PayRecord::AskInsurancesAfterProbation()
{
    return AsksInsurancesAfterProbation() ? SetInsurancesAfterProbation() : QString();
}

bool PayRecord::AsksInsurancesAfterProbation()
{
    if (!m_options.insuranceAuto) return false;
    // A No given to the calculation's question in this month holds for the save as well.
    if (m_ProbationAnswer == ProbationAnswer::No) return false;
    // An employee without insurances whose probation has ended is offered all three.
    QString end;
    try {
        end = GetBoundSQLValue(QStringLiteral("SELECT suendday FROM staff WHERE goyong = 0 AND code = ?"), {qlonglong(m_StaffCode)})
                  .toString();
    } catch (const std::exception&) {
        return false;   // without the date there is nothing to offer
    }
    return !end.isEmpty() && yearMonthOf(end) <= GetPrevYearMonth()
           && ask(QStringLiteral("수습만료일이거나 지났습니다.") + kCR + kCR + pnlName[pnlStaffName]
                      + QStringLiteral("사원을 4대보험 대상자로 수정 하시겠습니까?"),
                  g_sAppTitle, true);
}

QString PayRecord::SetInsurancesAfterProbation()
{
    try {
        kw::db::Transaction tx(mainConnection());
        run(mainConnection(), QStringLiteral("UPDATE staff SET goyong = 7 WHERE code = ?"), {qlonglong(m_StaffCode)});
        run(mainConnection(), QStringLiteral("UPDATE staff SET poptax = 1 WHERE code = ?"), {qlonglong(m_StaffCode)});
        tx.commit();
        m_Insure[0] = m_Insure[1] = m_Insure[2] = 1;
        m_StaffIncomeTaxOn = m_IncomeTaxOn = 1;
    } catch (const std::exception& e) {
        // The pay record is saved; only the employee's marks could not be changed.
        return QStringLiteral("사원의 4대보험 대상 설정을 저장하지 못했습니다.") + kCR + kCR + QString::fromUtf8(e.what());
    }
    return QString();
}

// ---------------------------------------------------------------------------------------------
// Line operations

bool PayRecord::CanRemoveLine(int g, int row, QString* refusal) const
{
    if (row < 1 || row > rowCount(g)) {
        *refusal = QStringLiteral("삭제할 자료를 선택하세요.");
        return false;
    }
    const PayLine& l = line(g, row);
    if (g == Deductions && l.isSystem == 1) {
        *refusal = QStringLiteral("삭제할수 없는 계정명입니다.");
        return false;
    }
    if (l.blank || l.accountCode == 0) {
        *refusal = QStringLiteral("삭제할 자료를 선택하세요.");
        return false;
    }
    return true;
}

void PayRecord::removeDeductionRows(const QVector<int>& rowsToRemove)
{
    // Row members follow their lines; a removed statutory line leaves its member 0.
    int* members[] = {&m_RowPension, &m_RowHealth, &m_RowCare, &m_RowEmployment, &m_RowIncomeTax, &m_RowLocalTax};
    for (int* m : members) {
        if (*m == 0) continue;
        if (rowsToRemove.contains(*m)) {
            *m = 0;
            continue;
        }
        int shift = 0;
        for (int r : rowsToRemove)
            if (r < *m) ++shift;
        *m -= shift;
    }
    QVector<int> sorted = rowsToRemove;
    std::sort(sorted.begin(), sorted.end(), std::greater<int>());
    for (int r : sorted) m_deductions.remove(r - 1);
}

void PayRecord::RemoveLine(int g, int row)
{
    if (row < 1 || row > rowCount(g)) return;
    if (g == Deductions)
        removeDeductionRows({row});
    else
        m_allowances.remove(row - 1);
    // The grid shrinks to its lines and gets its entry row back.
    QVector<PayLine>& rows = grid(g);
    while (!rows.isEmpty() && rows.last().blank) rows.removeLast();
    AddEmptyGridRow(g);
    m_RewriteLines = true;
    SumGridToFields(Allowances);
    SumGridToFields(Deductions);
    CalcPayFields(2);
}

bool PayRecord::CanResetGrid(int g, QString* refusal) const
{
    const QVector<PayLine>& rows = grid(g);
    if (g == Allowances) {
        if (rows.size() <= 1) {
            *refusal = QStringLiteral("초기화할 내역이 없습니다.   ");
            return false;
        }
        return true;
    }
    for (const PayLine& l : rows)
        if (!l.blank && l.isSystem != 1) return true;
    *refusal = QStringLiteral("4대보험 및 소득세, 갑근세는 초기화항목이 아닙니다.   ");
    return false;
}

void PayRecord::ResetGrid(int g)
{
    if (g == Allowances) {
        m_allowances.clear();
    } else {
        // The statutory lines stay where they are, whatever their number; every other line goes.
        QVector<int> drop;
        for (int r = 1; r <= rowCount(Deductions); ++r)
            if (line(Deductions, r).blank || line(Deductions, r).isSystem != 1) drop << r;
        removeDeductionRows(drop);
    }
    AddEmptyGridRow(g);
    m_RewriteLines = true;
    SumGridToFields(Allowances);
    SumGridToFields(Deductions);
    CalcPayFields(2);
}

// ---------------------------------------------------------------------------------------------
// The previous month's pay

CopyOutcome PayRecord::CopyPrevMonthPay()
{
    m_RewriteLines = false;
    const QString name = pnlName[pnlStaffName];
    if (m_StaffCode == 0) {
        info(QStringLiteral("사원을 선택하여 주십시요.   "));
        return CopyOutcome::Stopped;
    }
    const long kept = m_PayCode;
    // The record of the month as it was read: replacing it checks that it is still so.
    const long keptReadCode = m_ReadCode;
    const QString keptStamp = m_ReadStamp;
    if (kept != 0) {
        if (!ask(name + QStringLiteral("님은 급여계산이 된 자료 입니다.   ") + kCR + kCR
                     + QStringLiteral("그래도 전달급여를 가져오시겠습니까 ?   "),
                 QStringLiteral("전달급여가져오기"), false))
            return CopyOutcome::Stopped;
        m_RewriteLines = true;
    }

    const QString keptYear = year, keptMonth = month;
    m_Loading = true;
    const QStringList prev = GetPrevYearMonth().split(QLatin1Char('-'));
    year = prev.value(0);
    month = prev.value(1);
    m_Loading = false;

    const QString hire = pnlName[pnlHireDate];
    if (!hire.trimmed().isEmpty() && yearMonthOf(hire) > payMonth()) {
        info(QLatin1Char('[') + name + QLatin1Char(']') + QStringLiteral("님의 입사일보다 이전급여년월 입니다.   ") + kCR
             + QStringLiteral("급여를 계산할 수 없습니다. "));
        const QString ym = yearMonthOf(hire);
        year = ym.left(4);
        month = ym.mid(5, 2);
        return CopyOutcome::MovedToHireMonth;
    }

    // The employee's record of the month shown, if there is one, and the pay form it was saved with.
    static const QString kMonthRecord = QStringLiteral("SELECT cost FROM paylist WHERE scode = ? AND sdate = ?");
    const RecordsetPtr saved = mainConnection().prepare(kMonthRecord).bind(1, qlonglong(m_StaffCode)).bind(2, payMonth()).query();
    const bool monthSaved = !saved->eof();
    const QString cost = monthSaved ? saved->value(0).toString() : QString();
    if (!cost.isEmpty() && m_PayType != 2 && cost != pnlTag[pnlPayForm]) {
        info(QLatin1Char('[') + name + QLatin1Char(']') + QStringLiteral("님은") + kCR
             + QStringLiteral("급여인상분으로 인해 전달급여 가져오기를 할 수 없습니다.   "));
        year = keptYear;
        month = keptMonth;
        return CopyOutcome::Stopped;
    }

    CopyOutcome outcome = CopyOutcome::Copied;
    if (monthSaved) {
        m_AskBonus = m_OneCompany;
        // The copy stays in the month opened: its probation answer holds for the copied figures.
        const ProbationAnswer answer = m_ProbationAnswer;
        LoadPayMonth(0, 0);
        m_ProbationAnswer = answer;
        m_AskBonus = false;
        year = keptYear;
        month = keptMonth;
        takeCurrentRates();
        // A month saved without its pay basis text (an imported one) gets the employee's own, as
        // a new month has it.
        if (pnlName[pnlPayForm].isEmpty()) pnlName[pnlPayForm] = pnlTag[pnlPayForm];
        if (pnlName[pnlPayType].isEmpty()) pnlName[pnlPayType] = pnlTag[pnlPayType];
    } else {
        info(QLatin1Char('[') + name + QLatin1Char(']') + QStringLiteral("님의 전달 급여내역이 없습니다.   "));
        outcome = CopyOutcome::NoPreviousMonth;
    }

    m_Loading = true;
    year = keptYear;
    month = keptMonth;
    // The copy is paid in the chosen month, on that month's pay date; hourly pay keeps the hours
    // worked in the copied month.
    if (m_PayType != 2)
        SetDefaultWorkdayAndPayDate(keptYear, keptMonth, false);
    else if (const std::optional<QString> date = DefaultPayDate(keptYear, keptMonth))
        payDate = *date;
    if (m_RewriteLines) {
        m_PayCode = kept;
        m_FormMode = 2;
        m_ReadCode = keptReadCode;
        m_ReadStamp = keptStamp;
        for (int g = Allowances; g <= Deductions; ++g)
            for (PayLine& l : grid(g)) l.lineCode = 0;
    } else {
        m_PayCode = 0;
        m_FormMode = 1;
        m_ReadCode = 0;
        m_ReadStamp.clear();
    }
    if (!payCheck) {
        payCheck = true;
        payDate = kw::os::today().toString(QStringLiteral("yyyy-MM-dd"));
    }
    m_Loading = false;
    // The copied record is calculated for the chosen month (its worked days, the pension range of
    // that month, the rates in force, a bonus left behind), so that saving it stores what a save
    // of that month would. Hourly pay keeps its hours and is priced at the current hourly wage.
    if (outcome == CopyOutcome::Copied) {
        if (m_PayType == 2 && !field(1).isEmpty()) {
            pnlName[pnlPayType] = pnlTag[pnlPayType];
            CalcPayFields(1);
        }
        else
            CalcPayFields(2);
    }
    return outcome;
}

} // namespace kw::pay
