#include "reports/ui/frmPaylist3.h"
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
#include "platform/settings/Registry.h"
#include "platform/spread/fpSpread.h"
#include "reports/PayDetail.h"
#include "reports/PayLedger.h"
#include "reports/ui/KeyPreview.h"
#include "reports/ui/frmPaylist2sub.h"
#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

using namespace kw::reports;
using kw::spread::fpSpread;
using kw::spread::headerRow;
using kw::spread::MergeMode;
using kw::spread::OperationMode;
using kw::spread::rgb;

frmPaylist3::frmPaylist3(QWidget* parent) : PayRecordWindow(parent)
{
    setObjectName(QStringLiteral("frmPaylist3"));
    setWindowTitle(QStringLiteral("급여대장"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A list window of its own: it opens as large as its ledger needs (see FormWindow.h).
    setProperty("kwListWindow", true);

    beginStrip();
    cmdMoveMon[0] = MakeButton(QStringLiteral("cmdMoveMon_0"), QStringLiteral("◀ "), pnlTop);
    cmdMoveMon[0]->setToolTip(QStringLiteral("F2"));
    btnDate = MakeButton(QStringLiteral("btnDate"), QString(), pnlTop);
    btnDate->setToolTip(QStringLiteral("Ctrl+F2"));
    cmdMoveMon[1] = MakeButton(QStringLiteral("cmdMoveMon_1"), QStringLiteral("▶ "), pnlTop);
    cmdMoveMon[1]->setToolTip(QStringLiteral("Shift+F2"));
    m_row1->addWidget(cmdMoveMon[0]);
    m_row1->addWidget(btnDate);
    m_row1->addWidget(cmdMoveMon[1]);
    addDeptFilter();
    Check1[0] = MakeCheck(QStringLiteral("Check1_0"), QStringLiteral("제외"), pnlTop);
    Check1[1] = MakeCheck(QStringLiteral("Check1_1"), QStringLiteral("제외"), pnlTop);
    addNameAndOptions(Check1[0], Check1[1]);
    btnQuery = MakeButton(QStringLiteral("btnQuery"), QStringLiteral("조회 F5  "), pnlTop);
    btnExcel = MakeButton(QStringLiteral("btnExcel"), QStringLiteral("엑셀 F8  "), pnlTop);
    btnPrint = MakeButton(QStringLiteral("btnPrint"), QStringLiteral("인쇄 F7  "), pnlTop);
    btnClose = MakeButton(QStringLiteral("btnClose"), QStringLiteral("닫기 &C   "), pnlTop);
    endStrip();
    MonthView1 = new QCalendarWidget(this);
    MonthView1->setObjectName(QStringLiteral("MonthView1"));
    MonthView1->setWindowFlags(Qt::Popup);
    // Month and weekday names in Korean, the week from Sunday, as the program's other calendars show them.
    MonthView1->setLocale(QLocale(QLocale::Korean, QLocale::SouthKorea));
    MonthView1->setFirstDayOfWeek(Qt::Sunday);
    MonthView1->hide();
    MonthView1->installEventFilter(this);

    wireStrip(Check1, 2, [this] { RefreshPayLedger(); }, [this] {
        const QString m = btnDate->text();
        return QStringLiteral("%1년 %2월 급여대장").arg(m.left(4), m.mid(5, 2));
    });
    connect(cmdMoveMon[0], &QPushButton::clicked, this, [this] { cmdMoveMon_Click(0); });
    connect(cmdMoveMon[1], &QPushButton::clicked, this, [this] { cmdMoveMon_Click(1); });
    connect(btnDate, &QPushButton::clicked, this, &frmPaylist3::btnDate_Click);
    connect(MonthView1, &QCalendarWidget::clicked, this, &frmPaylist3::MonthView1_DateClick);
    // Enter on the calendar's days: the selected day, as a click on it. The days' view takes the key
    // itself, so the calendar tells it as an activation.
    connect(MonthView1, &QCalendarWidget::activated, this, &frmPaylist3::MonthView1_DateClick);
    connect(spList, &fpSpread::dblClick, this, &frmPaylist3::spList_DblClick);

    // The grid as designed, before the layout file is read.
    spList->setMaxCols(14);
    spList->setColHeaderRows(2);
    setDesignedHeaders();

    // Load.
    LoadListForm(this);
    loadFilters();
    fpSpread& g = *spList;
    CommonSpreadDesign(g, true, true, true, true, true);
    g.setOperationMode(OperationMode::ExtendedSelect);
    for (int c : {1, 2}) {
        g.setCursor(c, -1);
        g.setColMerge(MergeMode::Always);
    }
    m_geometry.note(this);
    btnDate->setText(kw::os::today().toString(QStringLiteral("yyyy-MM")));
}

void frmPaylist3::setDesignedHeaders()
{
    fpSpread& g = *spList;
    const int h0 = headerRow(0), h1 = headerRow(1);
    g.setText(1, h0, QStringLiteral("부서"));
    g.setText(2, h0, QStringLiteral("사원명"));
    g.setText(3, h0, QStringLiteral("지급항목"));
    g.setText(6, h0, QStringLiteral("공제내역"));
    g.setText(14, h0, QStringLiteral("실지급액"));
    static const char* const second[] = {"기본급", "상여", "지급합계", "국민연금", "건강보험", "고용보험",
                                         "소득세", "지방소득세", "장기요양", "기타공제", "공제합계"};
    for (int c = 3; c <= 13; ++c) g.setText(c, h1, QString::fromUtf8(second[c - 3]));
    g.addCellSpan(1, h0, 1, 2);
    g.addCellSpan(2, h0, 1, 2);
    g.addCellSpan(3, h0, 3, 1);
    g.addCellSpan(6, h0, 8, 1);
    g.addCellSpan(14, h0, 1, 2);
}

void frmPaylist3::RefreshPayLedger()
{
    kw::ui::WaitCursor wait;
    fpSpread& g = *spList;
    g.setReDraw(false);
    const int activeCol = g.activeCol(), activeRow = g.activeRow();
    g.setMaxRows(0);

    PayLedgerFilter f;
    f.month = btnDate->text();
    readConditions(f);

    QVector<PaylistRecord> records;
    // A month that could not be read is not said to have no records: its query's box said why.
    const bool read = LoadPayDetailRecords(BuildPayLedgerSql(f), records);
    if (!read) records.clear();
    g.setMaxRows(int(records.size()));
    if (records.isEmpty()) {
        if (read && isVisible()) ShowFloatMsg(QStringLiteral("검색된 결과가 없습니다."), 500);
    } else {
        for (int i = 0; i < records.size(); ++i) {
            g.setText(1, i + 1, records[i].bname);
            g.setText(2, i + 1, records[i].hname);
        }
        // The columns from 4 on are rebuilt for this month's accounts; a month whose records use none
        // (base pay and deductions only) gets the fixed columns alone, and "미공제" stands before
        // 지급합계 only in a month with pay not deducted beyond the accounts' columns.
        bool accountsRead = true;
        const QVector<LedgerAccount> accounts = LoadLedgerAccounts(f.month, records, &accountsRead);
        const PayLedger ledger = accountsRead ? BuildPayLedger(f.month, records, accounts, chkVat->isChecked(), g_lAmountDecimals)
                                              : PayLedger{};
        if (!accountsRead || !ledger.linesRead) {
            // Without the records' lines the ledger would show allowances and deductions nobody
            // read: it stays empty after the query's box.
            g.setMaxRows(0);
            g.setReDraw(true);
            return;
        }
        const int n = ledger.accountCount();
        const int gross = ledger.grossCol(), net = ledger.netCol(), last = ledger.payCodeCol();
        for (const auto& s : g.headerSpans()) g.removeCellSpan(s.col, s.row);
        g.setMaxCols(3);
        g.setMaxCols(last);
        const int h0 = headerRow(0), h1 = headerRow(1);
        for (int k = 0; k < n; ++k) g.setText(k + 4, h1, accounts[k].name);
        g.setText(ledger.bonusCol(), h1, QStringLiteral("상여"));
        if (ledger.hasNotDeducted) g.setText(ledger.notDeductedCol(), h1, QStringLiteral("미공제"));
        static const char* const tail[] = {"지급합계", "국민연금", "건강보험", "고용보험", "소득세",
                                           "지방소득세", "요양보험", "기타공제", "공제합계"};
        for (int k = 0; k < 9; ++k) g.setText(gross + k, h1, QString::fromUtf8(tail[k]));
        for (int c = n + 4; c <= last; ++c) g.setText(c, h0, QString());
        g.setText(net, h0, QStringLiteral("실지급액"));
        g.setText(last, h0, QStringLiteral("급여코드"));
        g.setText(ledger.pensionCol(), h0, QStringLiteral("공제항목"));
        g.setText(3, h0, QStringLiteral("지급항목"));
        g.addCellSpan(1, h0, 1, 2);
        g.addCellSpan(2, h0, 1, 2);
        g.addCellSpan(3, h0, gross - 2, 1);
        g.addCellSpan(ledger.pensionCol(), h0, 8, 1);
        g.addCellSpan(net, h0, 1, 2);
        // Amount columns start as wide as their heading and widen to their figures below.
        for (int c = 3; c <= last; ++c) g.setColWidth(c, kw::spread::colWidthForPixels(kw::spread::headerTextPixels(g, c, 1)));

        for (int i = 0; i < ledger.rows.size(); ++i) {
            const PayLedgerRow& row = ledger.rows[i];
            for (int k = 0; k < row.amounts.size(); ++k)
                if (const auto& v = row.amounts[k]) g.setText(k + 3, i + 1, *v);
            g.setText(last, i + 1, QString::number(row.payCode));
        }
        if (cmbTotZero->currentIndex() > 0) ApplyDeductionZeroFilter(g, ledger.deductionsCol(), cmbTotZero->currentIndex());
        InsertGrandTotalRow(g, 2, true, QStringLiteral("[합 계]"), rgb(224, 240, 224));
        // Each column takes its decimals before its total is summed: the total adds the amounts as
        // the rows show them (a month saved with more decimals than 금액소수점수 now allows shows
        // each row rounded, and [합 계] is the sum of those rows).
        for (int c = 3; c <= net; ++c) {
            SetCellTypeNumber(g, c, g_lAmountDecimals, true, -1, true, false);
            SetColSumFormula(g, c, true);
        }
        for (int c = 3; c <= net; ++c) FitColWidthToText(g, c);
        g.setCursor(last, -1);
        g.setColHidden(true);
        SetBlockForeColor(g, net, -1, net, -1, rgb(0, 0, 255));
        SetBlockForeColor(g, gross, -1, gross, -1, rgb(0, 0, 255));
        if (ledger.hasNotDeducted) SetBlockForeColor(g, ledger.notDeductedCol(), -1, ledger.notDeductedCol(), -1, rgb(0, 0, 255));
        SetBlockForeColor(g, ledger.deductionsCol(), -1, ledger.deductionsCol(), -1, rgb(255, 0, 0));
    }
    RestoreActiveCell(g, activeCol, activeRow);
    g.setReDraw(true);
    widenToColumns();
}

void frmPaylist3::widenToColumns()
{
    // A month with many accounts needs more width than the window opened with: a window in its
    // normal state widens so that every column shows, as far as the screen's free area allows.
    if (!isVisible() || isMaximized() || isMinimized() || isFullScreen()) return;
    const fpSpread& g = *spList;
    int needed = g.rowHeadersShow() ? fpSpread::colWidthToPixels(g.colWidth(0)) : 0;
    for (int c = 1; c <= g.maxCols(); ++c)
        if (!g.isColHidden(c)) needed += fpSpread::colWidthToPixels(g.colWidth(c));
    const int shortBy = needed - g.view()->viewport()->width();
    if (shortBy <= 0) return;
    QScreen* s = screen();
    if (!s) return;
    const QRect free = s->availableGeometry();
    const QRect frame = frameGeometry();
    const int frameExtra = frame.width() - width();
    const int newWidth = std::min(width() + shortBy, free.width() - frameExtra);
    if (newWidth <= width()) return;
    resize(newWidth, height());
    const int left = std::max(free.left(), std::min(frame.left(), free.right() + 1 - (newWidth + frameExtra)));
    move(left, pos().y());
}

void frmPaylist3::cmdMoveMon_Click(int index)
{
    const QDate first = QDate::fromString(btnDate->text() + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
    const QDate moved = first.addMonths(index == 0 ? -1 : 1);
    btnDate->setText(moved.toString(QStringLiteral("yyyy-MM")));
    if (!m_sDay.isEmpty() && !QDate::fromString(btnDate->text() + QLatin1Char('-') + m_sDay, QStringLiteral("yyyy-MM-dd")).isValid())
        m_sDay = QString::number(moved.daysInMonth()).rightJustified(2, QLatin1Char('0'));
    RefreshPayLedger();
}

void frmPaylist3::btnDate_Click()
{
    QDate d = QDate::fromString(btnDate->text() + QLatin1Char('-') + m_sDay, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid()) {
        const QDate first = QDate::fromString(btnDate->text() + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
        d = first.addMonths(1).addDays(-1);
        m_sDay = d.toString(QStringLiteral("dd"));
    }
    MonthView1->setSelectedDate(d);
    MonthView1->move(mapToGlobal(QPoint(kw::ui::twipsToPx(1200), kw::ui::twipsToPx(1800))));
    MonthView1->show();
    MonthView1->setFocus();
}

void frmPaylist3::MonthView1_DateClick(const QDate& date)
{
    MonthView1->hide();
    const QString t = date.toString(QStringLiteral("yyyy-MM-dd"));
    m_sDay = t.right(2);
    if (t.left(7) == btnDate->text()) {
        SafeSetFocus(spList);
        return;
    }
    btnDate->setText(t.left(7));
    RefreshPayLedger();
}

bool frmPaylist3::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == MonthView1 && event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->key() == Qt::Key_Escape) {
            MonthView1->hide();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmPaylist3::spList_DblClick(int, int row)
{
    if (row <= 0) return;
    const long code = long(kw::text::Val(GetCellText(*spList, spList->maxCols(), row)));
    if (code == 0) return;
    auto* popup = new frmPaylist2sub;
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->InitParam(code, btnDate->text(), GetCellText(*spList, 2, row));
    ShowModalForm(popup, this);
}
