// Import of a month's pay from the pay workbook.
#include "pay/PayExcelImport.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "core/text/modRound.h"
#include "pay/modPayCalc.h"
#include "platform/db/Transaction.h"
#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace kw::pay {

using kw::workbook::CellPreview;
using kw::workbook::WorkbookCell;
using kw::workbook::WorkbookReader;

namespace {

const QString kCRLF = QStringLiteral("\r\n");
// The import's transaction was undone: nothing of the run is stored.
const QString kNothingStored = QStringLiteral("가져온 급여를 저장하지 못했습니다. 데이터는 바뀌지 않았습니다.");
constexpr int kHeadingRow = 5;
constexpr int kFirstDataRow = 6;
constexpr int kFirstCol = 2, kLastCol = 60;
// An amount is below the pay amount limit and has at most 15 significant digits.
constexpr double kAmountLimit = kw::pay::PayLimits::kAmountLimit;

// The columns looked for, in this order.
enum Col {
    cName, cBase, cCar, cChildCare, cPerformance, cBonus, cGross, cEmployment, cHealth, cCare, cPension,
    cIncomeTax, cLocalTax, cDeductions, cNet, ColCount
};
const char* const kHeadings[ColCount] = {"성명", "기본급", "자가운전보조금", "육아수당", "성과급", "상여금(임금포함)",
                                         "인건비총계", "고용보험", "건강보험", "장기요양보험", "국민연금",
                                         "근로소득세", "지방소득세", "공제계", "실지급액"};

struct Account {
    const char* name;
    int section;
    Col col;
    long code = 0;
    double rate = 0;   // percent; the rate a deduction line of the account carries
};

// The words of a database failure under a Korean line of the caller: the failures a clerk can
// meet come in Korean already; the engine's own text of any other is shown as the detail.
QString dbDetail(const kw::db::DbException& e)
{
    const QString d = e.error().description;
    for (const QChar ch : d)
        if (ch.script() == QChar::Script_Hangul) return d;
    return QStringLiteral("상세: ") + d;
}

// A database failure for a box: the engine's own words only as the detail under a Korean line.
QString dbText(const kw::db::DbException& e)
{
    const QString d = dbDetail(e);
    if (!d.startsWith(QStringLiteral("상세: "))) return d;
    return QStringLiteral("데이터베이스 오류로 저장하지 못했습니다.") + kCRLF + d;
}

// A whole amount binds as an integer, as the statements of the pay window write it.
QVariant amountValue(double v)
{
    if (v == std::floor(v) && std::fabs(v) < 1e15) return QVariant(qint64(v));
    return QVariant(v);
}

// Column of the heading that begins with caption, 0 when none; row 5's cells, row 4's below an
// empty row-5 cell.
int findHeadingColumn(const QVector<WorkbookCell>& row5, const QVector<WorkbookCell>& row4, const QString& caption)
{
    for (int n = kFirstCol; n <= kLastCol; ++n) {
        QString h = CleanHeadingText(row5.value(n - 1).displayText()).left(caption.size());
        if (h.isEmpty()) h = CleanHeadingText(row4.value(n - 1).displayText()).left(caption.size());
        if (h == caption) return n;
    }
    return 0;
}

// A number a person would write as an amount: digits with thousands separators in their places
// (1,234,567) or none, an optional sign and decimals.
const QRegularExpression& amountPattern()
{
    static const QRegularExpression re(QStringLiteral(R"(^[+-]?(\d{1,3}(,\d{3})+|\d+)(\.\d+)?$)"));
    return re;
}

// The amount of a cell: a number cell as it is, an empty cell 0, a text that is a plain number as
// that number, at 금액소수점수 in *value and as the cell holds it in *held. Anything else, or a
// number out of reason, is no amount: false with why.
bool readAmount(const WorkbookCell& c, double* value, double* held, QString* why)
{
    double v = 0;
    switch (c.type) {
    case WorkbookCell::Empty: *value = *held = 0; return true;
    case WorkbookCell::Number:
        // A number cell is taken as the worksheet shows it, at 15 significant digits: a computed
        // amount holds the noise of the binary form in its last bits (13,973.6 x 52 is stored as
        // 726627.20000000007), which is no digit of the amount.
        v = kw::text::Round15(c.number);
        break;
    case WorkbookCell::Formula:
        *why = QStringLiteral("수식의 계산 결과가 파일에 저장되어 있지 않습니다 (") + CellPreview(c.text) + QStringLiteral(")");
        return false;
    case WorkbookCell::Error: *why = QStringLiteral("오류 값입니다 (") + CellPreview(c.text) + QStringLiteral(")"); return false;
    case WorkbookCell::Boolean: *why = QStringLiteral("숫자가 아닙니다 (") + CellPreview(c.text) + QStringLiteral(")"); return false;
    case WorkbookCell::Text: {
        QString t = c.text.trimmed();
        if (t.isEmpty()) {
            *value = *held = 0;
            return true;
        }
        if (!amountPattern().match(t).hasMatch()) {
            *why = QStringLiteral("숫자가 아닙니다 (") + CellPreview(c.text) + QStringLiteral(")");
            return false;
        }
        t.remove(QLatin1Char(','));
        bool ok = false;
        v = t.toDouble(&ok);
        if (!ok) {
            *why = QStringLiteral("숫자가 아닙니다 (") + CellPreview(c.text) + QStringLiteral(")");
            return false;
        }
        break;
    }
    }
    // Finite and no more digits than a double holds exactly (a number cell has no more than 15
    // once taken as shown; a text may have typed more).
    const bool exact = std::isfinite(v) && QString::number(v, 'g', 15).toDouble() == v;
    *held = v;
    // Stored as the pay window shows it, at the decimals of 금액소수점수 (no -0), and held to the
    // limit as stored: 99,999,999,999.995 at 2 decimals is 100,000,000,000.00, out of range.
    if (exact) v = RoundAmount(v, g_lAmountDecimals);
    if (!exact || std::fabs(v) >= kAmountLimit) {
        *why = QStringLiteral("금액이 허용 범위(1,000억원 미만, 15자리 이내)를 벗어났습니다 (") + CellPreview(c.displayText()) + QStringLiteral(")");
        return false;
    }
    *value = v;
    return true;
}

// Where the gross less the deductions of a row may lie as the sheet computed it, lowest and
// highest: from each amount as its cell holds it or as stored at 금액소수점수 (a sheet computes
// from its cells, or from amounts it rounded itself), or from its own gross and deductions total
// where each stands within a rounding (to the won or to 금액소수점수) of those amounts. A sheet of
// amounts as stored leaves one figure, the sum of the amounts as stored.
std::pair<double, double> sheetNetSpan(const double* stored, const double* held, const bool* given, double gross, double deductions,
                                       int decimals)
{
    const double reach = std::max(0.5, std::pow(10.0, -decimals) / 2);
    const auto span = [&](std::initializer_list<int> cols, double sum, int total) {
        double lo = sum, hi = sum;
        for (const int c : cols) {
            const double d = held[c] - stored[c];
            (d < 0 ? lo : hi) += d;
        }
        if (given[total] && held[total] >= lo - reach && held[total] <= hi + reach) {
            lo = std::min(lo, held[total]);
            hi = std::max(hi, held[total]);
        }
        return std::pair(lo, hi);
    };
    const auto [grossLo, grossHi] = span({cBase, cBonus, cPerformance, cCar, cChildCare}, gross, cGross);
    const auto [dedLo, dedHi] = span({cEmployment, cHealth, cCare, cPension, cIncomeTax, cLocalTax}, deductions, cDeductions);
    return {kw::text::Round15(grossLo - dedHi), kw::text::Round15(grossHi - dedLo)};
}

// Whether a sheet's net pay is the gross less the deductions, lying in [lo, hi], as a sheet or the
// pay window pays it: that figure at 금액소수점수, or cut to 1, 10, 100 or 1,000 won down, up or to
// the nearest. Such a cut is a whole multiple of its unit and lies within one unit of the figure
// it cuts, whichever way it goes (a cut up by 급여단위 drops a remainder below a tenth of the unit,
// and may stand just below the figure); a cut also cuts the figure's decimals.
bool netExplained(double net, double lo, double hi, int decimals)
{
    // Far below a step of 금액소수점수, above the noise of sums in binary.
    const double noise = std::pow(10.0, -decimals) / 100;
    if (net >= RoundAmount(lo, decimals) - noise && net <= RoundAmount(hi, decimals) + noise) return true;
    for (const double unit : {1.0, 10.0, 100.0, 1000.0})
        if (std::fmod(net, unit) == 0 && net > lo - unit + noise && net < hi + unit - noise) return true;
    return false;
}

// The import of one sheet: the rows come in order from the workbook, and the work of each employee
// is a savepoint of the caller's transaction.
class SheetImport {
public:
    SheetImport(kw::db::Connection& cn, const QString& year, const QString& month, const QVector<PayImportStaff>& staff,
                const PayImportProgress& progress)
        : m_cn(cn), m_staff(staff), m_progress(progress)
    {
        m_ym = year + QLatin1Char('-') + month;
        const int monthNo = month.toInt();
        m_sheetName = QString::number(monthNo) + QStringLiteral("월");
        const QDate first(year.toInt(), monthNo, 1);
        m_payDate = first.isValid() ? first.addMonths(1).addDays(-1).toString(QStringLiteral("yyyy-MM-dd")) : QString();
        for (int i = staff.size() - 1; i >= 0; --i) m_pickerRow.insert(staff[i].name, i);
        m_marked.fill(false, staff.size());
    }

    const QString& sheetName() const { return m_sheetName; }
    PayImportResult& result() { return m_res; }
    bool cancelled() const { return m_cancelled; }
    bool stopped() const { return m_res.outcome == PayImportResult::Stopped; }

    // One row of the sheet; false ends the reading.
    bool row(int r, const QVector<WorkbookCell>& cells, double done)
    {
        if (r < kHeadingRow - 1) return true;
        if (r == kHeadingRow - 1) {
            m_row4 = cells;
            return true;
        }
        if (r == kHeadingRow) {
            m_row5 = cells;
            return true;
        }
        if (!m_ready && !prepare()) return false;
        // A row the file leaves out is an empty row: its empty name ends the sheet.
        if (r != m_nextRow) return false;
        ++m_nextRow;
        if (!employee(r, cells)) return false;
        if (m_progress && !m_progress(done, m_res.imported)) {
            m_cancelled = true;
            return false;
        }
        return true;
    }

    // After the last row: what rests to be said.
    void finish()
    {
        if (!m_ready && !stopped() && !prepare()) return;
        for (int i = 0; i < m_staff.size(); ++i)
            if (!m_marked[i]) m_res.missing << m_staff[i].name;
    }

private:
    bool stop(const QString& message)
    {
        m_res.outcome = PayImportResult::Stopped;
        m_res.message = message;
        return false;
    }

    // The headings, the accounts and the statements, once before the first employee row.
    bool prepare()
    {
        for (int i = 0; i < ColCount; ++i) {
            const QString caption = QString::fromUtf8(kHeadings[i]);
            m_col[i] = findHeadingColumn(m_row5, m_row4, caption);
            if (m_col[i] == 0)
                return stop(QStringLiteral("엑셀 서식에서 [") + caption + QStringLiteral("]을 찾을 수 없습니다.(검색어: ") + caption +
                            QStringLiteral(")"));
        }
        try {
            // A deduction line carries its account's current rate, as the pay window writes a new
            // month's statutory lines: a later calculation of the record (a field retyped, a copy
            // of the month) takes each premium's rate from these lines. Allowance lines carry 0.
            kw::db::Statement find =
                m_cn.prepare(QStringLiteral("SELECT code, ipercent FROM gejung WHERE slist = ? AND isection = ? ORDER BY code LIMIT 1"));
            for (Account& a : m_accounts) {
                find.bind(1, QString::fromUtf8(a.name)).bind(2, a.section);
                const kw::db::RecordsetPtr rs = find.query();
                a.code = rs && !rs->eof() ? long(kw::text::Val(rs->text(QStringLiteral("code")))) : 0;
                if (a.code == 0)
                    return stop(QStringLiteral("급여관리DB에서 '") + QString::fromUtf8(a.name) + QStringLiteral("' 을(를) 찾을 수 없습니다."));
                if (a.section != 1) continue;
                // The rate as the pay window reads it: a number column's text or bytes that spell
                // no number read as no number, never as 0, and a later recalculation of the month
                // would take it from the line; no rate at all (a Null) is 0.
                const QVariant rate = rs->value(QStringLiteral("ipercent"));
                a.rate = rate.isNull() ? 0 : rate.typeId() == QMetaType::Double || rate.typeId() == QMetaType::LongLong
                                                 ? rate.toDouble()
                                                 : kw::text::Val(rate.toString());
                if (!std::isfinite(a.rate))
                    return stop(QStringLiteral("급여관리DB의 '") + QString::fromUtf8(a.name) +
                                QStringLiteral("' 적용률이 숫자가 아닙니다. 계정관리에서 적용률을 다시 입력하세요."));
            }
            // Each statement of the rows is prepared once here and bound per row.
            m_findPay = m_cn.prepare(QStringLiteral("SELECT code FROM paylist WHERE sdate = ? AND scode = ?"));
            m_payForm = m_cn.prepare(QStringLiteral("SELECT paynum, basictime, paytime FROM staff WHERE code = ?"));
            // The deductions are the sheet's, as typed there: nothing worked them out, and a list
            // that recomputes the month keeps them as it keeps amounts typed into the pay window.
            m_updatePay = m_cn.prepare(QStringLiteral(
                "UPDATE paylist SET basicost = ?, sacost = ?, bocost = 0, sucost = ?, tocost = ?, bagocost = ?, sugocost = 0,"
                " gocost = ?, freecost = ?, comcost = 0, recost = ?, workday = COALESCE(?, workday), gocalcmode = ?"
                " WHERE code = ?"));
            m_insertPay = m_cn.prepare(QStringLiteral(
                "INSERT INTO paylist (sdate, cost, workday, basicost, sacost, bocost, sucost, tocost, freecost, bagocost, sugocost,"
                " gocost, comcost, recost, bigo, sa_bigo, scode, spaydate, paycheck, payselect, gocalcmode)"
                " VALUES (?, '', ?, ?, ?, 0, ?, ?, ?, ?, 0, ?, 0, ?, '', '', ?, ?, 1, '', ?)"));
            m_deleteLines = m_cn.prepare(QStringLiteral("DELETE FROM gejunglist WHERE paycode = ?"));
            m_insertLine = m_cn.prepare(QStringLiteral(
                "INSERT INTO gejunglist (sdate, gcode, scode, gcost, isection, freetax, paycode, listper) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        } catch (const kw::db::DbException& e) {
            return stop(dbText(e));
        }
        m_ready = true;
        return true;
    }

    // The worked time the imported month holds. An hourly employee's month holds the hours its base
    // pay stands for, the base pay over the hourly wage at the hours' decimals, so that the window,
    // the statement and a copy or recalculation of the month pay what was imported; without a wage
    // the register's hours (a month already saved keeps its own). Days: 30 for a new month, a saved
    // month keeps its own. An invalid value means "keep the saved month's".
    QVariant workedTime(long staffCode, double basePay, bool saved)
    {
        const kw::db::RecordsetPtr rs = m_payForm.bind(1, qint64(staffCode)).query();
        const bool hourly = rs && !rs->eof() && rs->value(0).toDouble() == 2;
        if (!hourly) return saved ? QVariant() : QVariant(30);
        const double wage = rs->value(1).toDouble();
        double hours = 0;
        if (std::isfinite(wage) && wage > 0) hours = basePay / wage;
        else if (saved) return QVariant();
        else hours = rs->value(2).toDouble();
        hours = std::isfinite(hours) ? RoundOff(hours, g_iWorkHourDecimals) : 0;
        return amountValue(hours);
    }

    QString where(int r, int c) const
    {
        return kw::workbook::CellPlace(m_sheetName, r, m_col[c]) + QLatin1Char('(') + QString::fromUtf8(kHeadings[c]) +
               QLatin1Char(')');
    }

    // One employee row; false ends the sheet (an empty name, an unknown employee).
    bool employee(int r, const QVector<WorkbookCell>& cells)
    {
        const auto cell = [&cells, this](int c) { return cells.value(m_col[c] - 1); };
        const WorkbookCell nameCell = cell(cName);
        if (nameCell.type == WorkbookCell::Formula) {
            m_res.refused << where(r, cName) + QStringLiteral(": 성명이 수식이고 그 결과가 파일에 저장되어 있지 않습니다 (") + CellPreview(nameCell.text) +
                                 QStringLiteral(")");
            return true;
        }
        const QString name = nameCell.displayText();
        if (name.isEmpty()) return false;
        if (nameCell.type == WorkbookCell::Error) {
            m_res.refused << where(r, cName) + QStringLiteral(": 성명을 읽을 수 없습니다 (") + CellPreview(nameCell.text) + QStringLiteral(")");
            return true;
        }
        // A name listed twice: the later row would overwrite the earlier one's record.
        const auto seen = m_seen.constFind(name);
        if (seen != m_seen.constEnd()) {
            m_res.refused << QStringLiteral("%1 - [%2] 시트 %3행: %4행에 이미 있는 이름입니다. 한 사람은 한 행에만 적으세요 (%3행은 가져오지 않았습니다)")
                                 .arg(CellPreview(name), m_sheetName)
                                 .arg(r)
                                 .arg(*seen);
            return true;
        }
        m_seen.insert(name, r);
        const auto it = m_pickerRow.constFind(name);
        if (it == m_pickerRow.constEnd())
            return stop(QStringLiteral("엑셀파일의 [") + CellPreview(name) + QStringLiteral("]는 급여관리에 미등록 된 사원이거나 퇴사자입니다."));
        const long staffCode = m_staff[*it].code;
        m_marked[*it] = true;

        double v[ColCount] = {};
        double held[ColCount] = {};   // each amount as its cell holds it, before the rounding to 금액소수점수
        QStringList bad;
        bool given[ColCount] = {};   // the cell holds something (a total left empty gives none)
        for (int c = cBase; c < ColCount; ++c) {
            const WorkbookCell& at = cells.value(m_col[c] - 1);
            given[c] = at.type != WorkbookCell::Empty && !(at.type == WorkbookCell::Text && at.text.trimmed().isEmpty());
            QString why;
            if (!readAmount(at, &v[c], &held[c], &why)) bad << where(r, c) + QStringLiteral(": ") + why;
        }
        // A refund month (a year-end settlement, an insurer's settlement) has negative deductions
        // and totals; a base pay below 0 is no pay month.
        if (v[cBase] < 0)
            bad << where(r, cBase) + QStringLiteral(": 기본급은 음수일 수 없습니다 (") + cell(cBase).displayText() + QStringLiteral(")");
        if (!bad.isEmpty()) {
            for (const QString& b : bad) m_res.refused << CellPreview(name) + QStringLiteral(" - ") + b;
            return true;
        }
        // The record's totals are the sums of the amounts stored with it, as a save of the pay
        // window makes them: the gross is the pay columns and the non-taxable lines, the
        // deductions total the deduction lines. The sheet's own gross and deductions total are not
        // stored: a total computed from unrounded cells (1,005,507.5 + 100,000.5 = 1,105,508) is
        // not the sum of the amounts as rounded (1,005,508 + 100,001). The net pay is the one the
        // sheet paid: its 실지급액, which the office may have cut (to 10 won as 급여단위 does, or to
        // 1, 100 or 1,000 won), stands beside the gross less the deductions as the pay window's
        // rounded net pay does, the cut held in nothing else. A sheet that gives no net pay gets the
        // gross less the deductions rounded by 급여단위, as a save of the pay window rounds it.
        const int decimals = g_lAmountDecimals;
        const double unit = std::pow(10.0, -decimals);
        const double freePay = RoundAmount(v[cCar] + v[cChildCare], decimals);
        const double gross = RoundAmount(v[cBase] + v[cBonus] + v[cPerformance] + freePay, decimals);
        double deductionSum = 0;
        for (const Account& a : m_accounts)
            if (a.section == 1) deductionSum += v[a.col];
        const double deductions = RoundAmount(deductionSum, decimals);
        const double net = RoundAmount(gross - deductions, decimals);
        double storedNet = net;
        if (given[cNet]) storedNet = v[cNet];
        else if (double rounded = 0; RoundNetPay(net, g_lPayUnit, &rounded)) storedNet = RoundAmount(rounded, decimals);
        const auto shown = [decimals](double amount) {
            return kw::text::FormatNumber(amount, decimals > 0 ? QStringLiteral("#,##0.") + QString(decimals, QLatin1Char('0'))
                                                               : QStringLiteral("#,##0"));
        };
        // The sheet's gross and deductions total may differ from the sums by what the rounding of
        // their amounts and of themselves explains (half a step of 금액소수점수 each). Beyond that
        // the sheet's total holds something the import does not take (a deduction without its
        // column): the row is refused rather than stored with another pay than the sheet's. An
        // empty total cell gives no total.
        struct Total {
            double sum;
            Col col;
            double slack;
            double stored;
        };
        // The net pay's own check follows (slack -1: none here).
        const Total totals[] = {
            {gross, cGross, 6 * unit / 2, gross}, {deductions, cDeductions, 7 * unit / 2, deductions}, {net, cNet, -1, storedNet}};
        for (const Total& t : totals) {
            // Amounts each below the limit may add up beyond it (and a net pay rounded up by
            // 급여단위 reach it).
            if (std::fabs(t.sum) >= kAmountLimit || std::fabs(t.stored) >= kAmountLimit) {
                bad << where(r, t.col) + QStringLiteral(": 합계 ") + shown(std::fabs(t.sum) >= kAmountLimit ? t.sum : t.stored) +
                           QStringLiteral("이(가) 금액의 허용 범위(1,000억원 미만)를 벗어났습니다");
                break;
            }
            if (t.slack >= 0 && given[t.col] && std::fabs(v[t.col] - t.sum) > t.slack + unit / 1000) {
                bad << where(r, t.col) + QStringLiteral(": 엑셀의 ") + QString::fromUtf8(kHeadings[t.col]) + QStringLiteral(" ") +
                           shown(v[t.col]) + QStringLiteral("이(가) 가져오는 금액으로 계산한 ") + shown(t.sum) +
                           QStringLiteral("과(와) 다릅니다 (빠진 항목이 있는지 확인하세요)");
                break;
            }
        }
        // The sheet's own net pay is taken only as the gross less the deductions left as it is or
        // cut to a unit of won (netExplained); any other figure (a slip of the keys, a
        // deduction without its column) is refused with both figures, not paid.
        if (bad.isEmpty() && given[cNet]) {
            const auto [lo, hi] = sheetNetSpan(v, held, given, gross, deductions, decimals);
            if (!netExplained(storedNet, lo, hi, decimals)) {
                // Within a cut of 1,000 won the figure is a mistyped one; further off something is
                // missing from the columns the import reads.
                const bool near = storedNet > lo - 1000 && storedNet < hi + 1000;
                bad << where(r, cNet) + QStringLiteral(": 엑셀의 실지급액 ") + shown(v[cNet]) + QStringLiteral("이(가) 가져오는 금액으로 계산한 ") +
                           shown(net) + QStringLiteral("과(와) 다릅니다 ") +
                           (near ? QStringLiteral("(계산한 금액을 1원·10원·100원·1,000원 단위로 버림, 올림 또는 반올림한 금액이 아닙니다. 입력한 금액을 확인하세요)")
                                 : QStringLiteral("(빠진 항목이 있는지 확인하세요)"));
            }
        }
        if (!bad.isEmpty()) {
            for (const QString& b : bad) m_res.refused << CellPreview(name) + QStringLiteral(" - ") + b;
            return true;
        }

        try {
            kw::db::Transaction tx(m_cn);
            long code = long(kw::text::Val(m_findPay.bind(1, m_ym).bind(2, qint64(staffCode)).scalar().toString()));
            const QVariant worked = workedTime(staffCode, v[cBase], code != 0);
            if (code != 0) {
                m_updatePay.bind(1, amountValue(v[cBase])).bind(2, amountValue(v[cBonus])).bind(3, amountValue(v[cPerformance]));
                m_updatePay.bind(4, amountValue(gross)).bind(5, amountValue(deductions)).bind(6, amountValue(deductions));
                m_updatePay.bind(7, amountValue(freePay)).bind(8, amountValue(storedNet)).bind(9, worked);
                m_updatePay.bind(10, int(DeductionEntry::Typed)).bind(11, qint64(code));
                if (m_updatePay.execute() == 0) throw kw::db::DbException(0, QStringLiteral("저장된 행이 없습니다."));
                m_deleteLines.bind(1, qint64(code)).execute();
            } else {
                m_insertPay.bind(1, m_ym).bind(2, worked).bind(3, amountValue(v[cBase])).bind(4, amountValue(v[cBonus]));
                m_insertPay.bind(5, amountValue(v[cPerformance])).bind(6, amountValue(gross)).bind(7, amountValue(freePay));
                m_insertPay.bind(8, amountValue(deductions)).bind(9, amountValue(deductions)).bind(10, amountValue(storedNet));
                m_insertPay.bind(11, qint64(staffCode)).bind(12, m_payDate).bind(13, int(DeductionEntry::Typed));
                if (m_insertPay.execute() == 0) throw kw::db::DbException(0, QStringLiteral("저장된 행이 없습니다."));
                code = long(m_cn.lastInsertId());
            }
            for (const Account& a : m_accounts) {
                const double amount = v[a.col];
                // A line for each amount but 0. An amount below 0 is a refund of a deduction (the
                // year-end settlement's income tax and local income tax, an insurer's settlement
                // of a premium) or an allowance taken back: it stands on its account's own line,
                // so that every statement, ledger and total shows it in its place and the lines
                // add up to the totals stored with them.
                if (amount == 0) continue;
                const int freetax = a.section == 0 && QString::fromUtf8(a.name).contains(QStringLiteral("비과세")) ? 1 : 0;
                m_insertLine.bind(1, m_ym).bind(2, qint64(a.code)).bind(3, qint64(staffCode)).bind(4, amountValue(amount));
                m_insertLine.bind(5, a.section).bind(6, freetax).bind(7, qint64(code)).bind(8, kw::text::Round15(a.rate));
                m_insertLine.execute();
            }
            tx.commit();
        } catch (const kw::db::DbException& e) {
            // A full disk or a disk error ends the whole import's transaction in the database:
            // nothing imported so far is kept, and no later row could be.
            if (m_cn.transactionLost())
                return stop(kNothingStored + kCRLF + dbDetail(e));
            m_res.refused << CellPreview(name) + QStringLiteral(" 직원의 급여 가져오기 실패! ") + dbText(e);
            return true;
        }
        ++m_res.imported;
        m_res.importedNames << name;
        return true;
    }

    kw::db::Connection& m_cn;
    const QVector<PayImportStaff>& m_staff;
    const PayImportProgress& m_progress;
    QString m_ym, m_sheetName, m_payDate;
    QVector<WorkbookCell> m_row4, m_row5;
    int m_col[ColCount] = {};
    Account m_accounts[9] = {{"교통비(비과세)", 0, cCar},  {"육아수당(비과세)", 0, cChildCare}, {"전월실적수당", 0, cPerformance},
                             {"고용보험", 1, cEmployment}, {"건강보험", 1, cHealth},           {"요양보험", 1, cCare},
                             {"국민연금", 1, cPension},    {"소득세", 1, cIncomeTax},          {"지방소득세", 1, cLocalTax}};
    kw::db::Statement m_payForm, m_findPay, m_updatePay, m_insertPay, m_deleteLines, m_insertLine;
    QHash<QString, int> m_pickerRow;   // the first picker row of each name
    QHash<QString, int> m_seen;        // the sheet row of each name met so far
    QVector<bool> m_marked;
    PayImportResult m_res;
    int m_nextRow = kFirstDataRow;
    bool m_ready = false;
    bool m_cancelled = false;
};

PayImportResult stopped(const QString& message)
{
    PayImportResult res;
    res.outcome = PayImportResult::Stopped;
    res.message = message;
    return res;
}

} // namespace

QString CleanHeadingText(const QString& text)
{
    QString s = text;
    s.remove(QLatin1Char('\n'));
    s.remove(QLatin1Char(' '));
    return s;
}

PayImportResult ImportPayFromWorkbook(const WorkbookReader& book, const QString& year, const QString& month,
                                      const QVector<PayImportStaff>& staff, const PayImportProgress& progress)
{
    if (!g_cnMain || !g_cnMain->isOpen()) return stopped(QStringLiteral("급여관리DB가 열려 있지 않습니다."));
    kw::db::Connection& cn = *g_cnMain;
    std::optional<SheetImport> import;
    import.emplace(cn, year, month, staff, progress);
    const int sheet = book.sheetIndex(import->sheetName());
    if (sheet < 0)
        return stopped(QStringLiteral("엑셀파일에서 [") + import->sheetName() + QStringLiteral("] 시트를 찾을 수 없습니다."));

    // The whole import is one transaction: it reaches the disk in one commit, a cancel or a
    // workbook that breaks off leaves nothing, and the rows imported before a stop are kept.
    std::optional<kw::db::Transaction> all;
    try {
        all.emplace(cn);
    } catch (const kw::db::DbException& e) {
        return stopped(dbText(e));
    }
    QString readError;
    const bool read = book.readRows(
        sheet, kLastCol, [&import](int r, const QVector<WorkbookCell>& cells, double done) { return import->row(r, cells, done); },
        &readError);
    if (import->cancelled()) {
        all->rollback();
        PayImportResult res;
        res.outcome = PayImportResult::Cancelled;
        res.message = QStringLiteral("급여 가져오기를 취소하였습니다. 바뀐 급여자료는 없습니다.");
        return res;
    }
    if (!read) {
        all->rollback();
        return stopped(readError + kCRLF + QStringLiteral("가져온 급여자료는 없습니다."));
    }
    import->finish();
    PayImportResult res = import->result();
    try {
        all->commit();
    } catch (const kw::db::DbException& e) {
        return stopped(kNothingStored + kCRLF + dbDetail(e));
    }
    return res;
}

QString PayImportSummary(const PayImportResult& res, bool* warning)
{
    *warning = !res.missing.isEmpty() || !res.refused.isEmpty();
    if (!*warning) return QString::number(res.imported) + QStringLiteral("건의 급여가져오기가 완료되었습니다. (누락 직원 없음)");
    const QString rule = QStringLiteral("---------------------------");
    QString s = QString::number(res.imported) + QStringLiteral("건의 급여가져오기가 완료되었으며");
    if (!res.missing.isEmpty()) {
        s += kCRLF + QStringLiteral("엑셀에 아래의 직원들이 누락되었습니다.(") + QString::number(res.missing.size()) +
             QStringLiteral("건)") + kCRLF + rule + kCRLF;
        for (const QString& n : res.missing) s += n + kCRLF;
        s += rule;
    }
    if (!res.refused.isEmpty()) {
        s += kCRLF + QStringLiteral("아래의 행은 가져오지 못했습니다.(") + QString::number(res.refused.size()) +
             QStringLiteral("건)") + kCRLF + rule + kCRLF;
        for (const QString& n : res.refused) s += n + kCRLF;
        s += rule;
    }
    return s;
}

} // namespace kw::pay
