/*
 * Shows every pay record of a period as one row per employee and month, with the pay amounts and
 * deductions in fixed columns. The constructor builds the search strip through the base window's
 * helpers, designs the grid, loads the saved layout and filters, then styles the grid.
 * RefreshPayDetail reads the records and their deduction lines, computes every row, then fills the
 * grid and adds the "[계]" and "[합 계]" rows. Double-clicking a record opens frmPaylist2sub for that
 * record's pay code.
 */
#include "reports/ui/frmPaylist2.h"
#include "controls/HCTerm.h"
#include "controls/HCText.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "core/ui/FormWindow.h"
#include "core/ui/Units.h"
#include "core/ui/WaitCursor.h"
#include "core/ui/modComboBox.h"
#include "core/ui/modFormIni.h"
#include "core/ui/modFrmCtrl.h"
#include "core/ui/modMainMy_Function.h"
#include "core/ui/modMsgBox.h"
#include "core/ui/modmain.h"
#include "grid/modFloatMsg.h"
#include "grid/modSpread60.h"
#include "grid/print/cFpPreview.h"
#include "grid/print/modExcel_sp.h"
#include "platform/os/Clock.h"
#include "platform/db/DbError.h"
#include "platform/settings/Registry.h"
#include "platform/spread/fpSpread.h"
#include "pay/PayRecord.h"
#include "reports/PayDetail.h"
#include "reports/modPaylist.h"
#include "reports/ui/KeyPreview.h"
#include "reports/ui/frmPaylist2sub.h"
#include "shell/frmMain.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace kw::reports;
using kw::spread::fpSpread;
using kw::spread::MergeMode;
using kw::spread::OperationMode;
using kw::spread::rgb;

namespace {
// Columns 1..22: department, name, month, amounts in 4..19, memo in 20, and the hidden pay and
// staff codes in 21 and 22.
constexpr int kCols = 22;
// The grand total sums every amount column, 4 through 19.
const QVector<int> kTotalCols = {4, 8, 7, 5, 6, 11, 12, 13, 14, 15, 16, 17, 18, 9, 10, 19};
// The "[계]" rows sum the same columns as the grand total except column 8 (상여금).
const QVector<int> kSubCols = {4, 7, 6, 11, 12, 13, 14, 15, 16, 17, 18, 9, 10, 19, 5};
} // namespace

// The strip widgets must be created between beginStrip and endStrip. The grid is designed before
// LoadListForm, so a saved layout can override the widths.
frmPaylist2::frmPaylist2(QWidget* parent) : PayRecordWindow(parent)
{
    setObjectName(QStringLiteral("frmPaylist2"));
    setWindowTitle(QStringLiteral("급여상세(직원별/월별 급여 내역)"));
    setAttribute(Qt::WA_DeleteOnClose);
    kw::ui::SetMDIChild(this);

    beginStrip();
    m_grid->setContentsMargins(4, 3, 4, 3);
    htDate = new HCTerm(pnlTop);
    htDate->setObjectName(QStringLiteral("htDate"));
    m_row1->addWidget(htDate);
    addDeptFilter();
    static const char* const captions[5] = {"제외", "제외", "4대보험,소득세 재계산(상여금)", "상여금제외", "상여금 *제외"};
    // Check1[0] and Check1[1] join the name and options row. Check1[2..4] are bonus options that
    // stay hidden unless special() is true.
    for (int i = 0; i < 5; ++i) Check1[i] = MakeCheck(QStringLiteral("Check1_%1").arg(i), QString::fromUtf8(captions[i]), pnlTop);
    addNameAndOptions(Check1[0], Check1[1]);
    for (int i = 2; i < 5; ++i) {
        m_row2->addWidget(Check1[i]);
        Check1[i]->hide();
    }
    btnQuery = MakeButton(QStringLiteral("btnQuery"), QStringLiteral("조회 F5"), pnlTop);
    btnExcel = MakeButton(QStringLiteral("btnExcel"), QStringLiteral("엑셀 F8"), pnlTop);
    btnPrint = MakeButton(QStringLiteral("btnPrint"), QStringLiteral("인쇄 F7"), pnlTop);
    btnClose = MakeButton(QStringLiteral("btnClose"), QStringLiteral("닫기 &C"), pnlTop);
    endStrip();

    // Ticking any of the five boxes, or using the strip's commands, re-runs RefreshPayDetail.
    wireStrip(Check1, 5, [this] { RefreshPayDetail(); }, [] { return QStringLiteral("급여 리스트"); });
    connect(spList, &fpSpread::dblClick, this, &frmPaylist2::spList_DblClick);

    DesignGrid();

    // Load.
    LoadListForm(this);
    loadFilters();
    // This runs after loadFilters, so for the special business the recompute box is ticked on
    // every open, whatever was restored.
    if (special()) {
        for (int i = 2; i < 5; ++i) Check1[i]->show();
        Check1[2]->setChecked(true);
    }
    InitPayDetailGrid();
    m_geometry.note(this);
    // In January or February the default period is the whole previous year. From March on it is
    // the current year.
    const QDate today = kw::os::today();
    if (today.month() <= 2) {
        htDate->setText1(QStringLiteral("%1-01-01").arg(today.year() - 1));
        htDate->setText2(QStringLiteral("%1-12-31").arg(today.year() - 1));
    } else {
        htDate->ThisYear();
    }
}

// special() decides whether the bonus options are shown and used, based on g_sBizNo.
bool frmPaylist2::special() const { return IsSpecialBizNo(g_sBizNo); }

void frmPaylist2::DesignGrid()
{
    fpSpread& g = *spList;
    g.setMaxCols(kCols);
    g.setColHeaderRows(2);
    static const char* const headers[kCols] = {"부서",     "사원명",   "월",     "기본급",     "비과세",   "급여총액",
                                               "과세수당", "상여금",   "미공제", "총지급액",   "국민연금", "건강보험",
                                               "고용보험", "소득세",   "지방소득세", "장기요양", "기타공제", "공제합계",
                                               "실지급액", "메모",     "급여코드", "사원코드"};
    for (int c = 1; c <= kCols; ++c) {
        // Columns 4-6 and 11-18 put their caption in the second header row, under a group caption.
        // Every other column spans both header rows.
        const bool grouped = (c >= 4 && c <= 6) || (c >= 11 && c <= 18);
        if (grouped) {
            g.setText(c, kw::spread::headerRow(1), QString::fromUtf8(headers[c - 1]));
        } else {
            g.setText(c, kw::spread::headerRow(0), QString::fromUtf8(headers[c - 1]));
            g.addCellSpan(c, kw::spread::headerRow(0), 1, 2);
        }
    }
    // "급여내역" spans columns 4-6, and "공제내역" spans the eight deduction columns 11-18.
    g.setText(4, kw::spread::headerRow(0), QStringLiteral("급여내역"));
    g.addCellSpan(4, kw::spread::headerRow(0), 3, 1);
    g.setText(11, kw::spread::headerRow(0), QStringLiteral("공제내역"));
    g.addCellSpan(11, kw::spread::headerRow(0), 8, 1);
    g.setColWidth(1, 9);
    g.setColWidth(2, 8);
    g.setColWidth(3, 4);
    for (int c = 4; c <= 19; ++c) g.setColWidth(c, 10);
    g.setColWidth(20, 14);
}

void frmPaylist2::InitPayDetailGrid()
{
    fpSpread& g = *spList;
    CommonSpreadDesign(g, true, true, true, true, true);
    g.setOperationMode(OperationMode::ExtendedSelect);
    for (int c : {6, 9, 10}) SetBlockForeColor(g, c, -1, c, -1, rgb(0, 0, 255));
    SetBlockForeColor(g, 18, -1, 18, -1, rgb(255, 0, 0));
    // Department and name cells merge when neighbouring rows repeat them, so an employee's months
    // read as one block.
    for (int c : {1, 2}) {
        g.setCursor(c, -1);
        g.setColMerge(MergeMode::Always);
    }
    for (int c = 4; c <= 19; ++c) SetCellTypeNumber(g, c, g_lAmountDecimals, true, -1, true, false);
    // The codes stay in the grid for double-click and e-mail use, but are hidden.
    for (int c : {21, 22}) {
        g.setCursor(c, -1);
        g.setColHidden(true);
    }
}

void frmPaylist2::RefreshPayDetail()
{
    kw::ui::WaitCursor wait;
    fpSpread& g = *spList;
    g.setReDraw(false);
    // The active cell is saved before the rows are cleared and restored after the rebuild.
    const int activeCol = g.activeCol(), activeRow = g.activeRow();
    g.setMaxRows(0);

    PayDetailFilter f;
    f.dateFrom = htDate->Text1();
    f.dateTo = htDate->Text2();
    readConditions(f);
    PayDetailOptions o;
    o.special = special();
    o.recomputeBonus = Check1[2]->isChecked();
    // The all-bonus exclusion applies only for the special business, even if Check1[3] is ticked.
    o.excludeAllBonus = o.special && Check1[3]->isChecked();
    o.excludeStarBonus = Check1[4]->isChecked();
    o.excludeOutside = chkVat->isChecked();
    o.amountDecimals = g_lAmountDecimals;
    const kw::pay::PayOptions payOptions = kw::pay::PayOptions::current();
    o.insuranceAuto = payOptions.insuranceAuto;
    o.incomeTaxAuto = payOptions.incomeTaxAuto;
    o.pensionFollowsPay = payOptions.pensionFollowsPay;
    o.manualDeductions = kw::pay::ManualDeductionsSetting();

    QVector<PaylistRecord> records;
    // A period that could not be read is not said to have no records: its query's box said why.
    const bool read = LoadPayDetailRecords(BuildPayDetailSql(f), records);
    // A failed read may leave partial records. Clearing them keeps the grid empty, and no "no
    // results" message is shown.
    if (!read) records.clear();
    g.setMaxRows(int(records.size()));
    if (records.isEmpty()) {
        // The message appears only for a query that succeeded with no rows, and only when the
        // window is visible.
        if (read && isVisible()) ShowFloatMsg(QStringLiteral("검색된 결과가 없습니다."), 500);
    } else {
        bool linesRead = true;
        const auto lines = LoadStatutoryLines(records, &linesRead);
        if (!linesRead) {
            // Without their deduction lines the rows would show deductions nobody read (none, and
            // all of them under 기타공제): the list stays empty after the query's box.
            g.setMaxRows(0);
            g.setReDraw(true);
            return;
        }
        // Every row is computed before the grid shows any. A bonus recompute whose income tax the
        // tax table can't give (no row for the amount, the employee unreadable) shows no figure in
        // its place: one box says why and the list stays empty.
        QVector<PayDetailRow> rows;
        rows.reserve(records.size());
        // If one row fails, all rows are discarded, so a half-filled list is never shown.
        try {
            const IncomeTaxFn tax = [](double amount, long staff) { return RecalcBonusIncomeTax(amount, staff); };
            for (const PaylistRecord& rec : records) rows.push_back(ComputePayDetailRow(rec, lines.value(rec.payCode), o, tax));
        } catch (const kw::db::DbException& e) {
            rows.clear();
            g.setMaxRows(0);
            g.setReDraw(true);
            ShowWarning(e.error().description);
            return;
        }
        for (int i = 0; i < rows.size(); ++i) {
            const PayDetailRow& row = rows[i];
            const int r = i + 1;
            g.setText(3, r, row.month);
            g.setText(1, r, row.dept);
            g.setText(2, r, row.name);
            // Cells for which row.at returns nothing stay blank instead of showing zero.
            for (int c = 4; c <= 19; ++c)
                if (const auto v = row.at(c)) g.setText(c, r, *v);
            g.setText(20, r, row.memo);
            g.setText(21, r, QString::number(row.payCode));
            g.setText(22, r, QString::number(row.staffCode));
        }
        // Column 9 (미공제) is hidden when outside amounts are excluded.
        g.setCursor(9, -1);
        g.setColHidden(o.excludeOutside);
        // Index 0 means no filter. Other indexes filter rows on column 18 (공제합계) before any total
        // rows exist, so totals cover only the remaining rows.
        if (cmbTotZero->currentIndex() > 0) ApplyDeductionZeroFilter(g, 18, cmbTotZero->currentIndex());
        // The totals are added only if rows remain after the filter.
        if (g.maxRows() > 0) {
            InsertGrandTotalRow(g, 2, true, QStringLiteral("[합 계]"), rgb(224, 240, 224));
            for (int c : kTotalCols) SetColSumFormula(g, c, true);
            // Sort 0 groups by employee, keyed on department and name together. Any other sort
            // groups by the month text in column 3.
            if (f.sort == 0)
                InsertSubTotal(g, {.keyCol = 2, .sumCols = kSubCols, .captionCol = 3, .copyCol1 = 1, .twoColKey = true,
                                   .copyCol2 = 2, .bold = false, .caption = QStringLiteral("[계]"), .allGroups = true});
            else
                InsertSubTotal(g, {.keyCol = 3, .sumCols = kSubCols, .captionCol = 3, .bold = false,
                                   .caption = QStringLiteral("[계]"), .allGroups = true});
        }
    }
    RestoreActiveCell(g, activeCol, activeRow);
    g.setReDraw(true);
}

void frmPaylist2::spList_DblClick(int, int row)
{
    // Row 0 and below are header rows.
    if (row <= 0) return;
    const long code = long(kw::text::Val(GetCellText(*spList, 21, row)));
    // A row whose hidden pay code reads as 0 opens nothing.
    if (code == 0) return;
    auto* popup = new frmPaylist2sub;
    popup->setAttribute(Qt::WA_DeleteOnClose);
    // The month passed on is the year of the period's start, a dash and the row's month text. For
    // a period spanning two years, months from the second year still get the first year.
    popup->InitParam(code, htDate->Text1().left(4) + QLatin1Char('-') + GetCellText(*spList, 3, row),
                     GetCellText(*spList, 2, row));
    ShowModalForm(popup, this);   // owned by the main window, as this is one of its child windows
}
