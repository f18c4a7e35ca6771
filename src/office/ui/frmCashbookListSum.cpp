/*
 * Shows one year's cash book income, expense and balance for each month in a spread grid, with a
 * total row, and prints or exports that grid. The constructor builds the top panel and the grid,
 * restores the form's saved settings, fills the year list and runs RefreshSheet once. After that,
 * the year box, the buttons and the keys call RefreshSheet, btnPrint_Click and btnExcel_Click.
 * fillYears must run before the first RefreshSheet, because RefreshSheet reads the chosen year
 * from CmbChooseYear.
 */
#include "office/ui/frmCashbookListSum.h"
#include "core/modGlobal.h"
#include "core/ui/Units.h"
#include "core/ui/modFormIni.h"
#include "core/ui/modmain.h"
#include "grid/modSpread60.h"
#include "grid/print/cFpPreview.h"
#include "office/CashBookReports.h"
#include "office/ui/OfficeUi.h"
#include "grid/print/modExcel_sp.h"
#include "platform/os/Clock.h"
#include "platform/spread/fpSpread.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace kw::office;
using kw::spread::fpSpread;
using kw::spread::rgb;
using kw::ui::twipsToPx;

frmCashbookListSum::frmCashbookListSum(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCashbookListSum"));
    setWindowTitle(QStringLiteral("현금출납 집계현황"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    auto* pnlTop = new QFrame(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setFrameShape(QFrame::StyledPanel);
    CmbChooseYear = new QComboBox(pnlTop);
    CmbChooseYear->setObjectName(QStringLiteral("CmbChooseYear"));
    CmbChooseYear->setFixedWidth(twipsToPx(1000));
    btnView = MakeButton(pnlTop, QStringLiteral("조회 F5  "), QStringLiteral("btnView"));
    btnPrint = MakeButton(pnlTop, QStringLiteral("인쇄 F7  "), QStringLiteral("btnPrint"));
    btnExcel = MakeButton(pnlTop, QStringLiteral("엑셀 F8  "), QStringLiteral("btnExcel"));
    btnClose = MakeButton(pnlTop, QStringLiteral("닫기 &C   "), QStringLiteral("btnClose"));
    auto* top = new QHBoxLayout(pnlTop);
    top->setContentsMargins(8, 3, 3, 3);
    top->addWidget(new QLabel(QStringLiteral("년도 : "), pnlTop));
    top->addWidget(CmbChooseYear);
    top->addStretch(1);
    for (QPushButton* b : {btnView, btnPrint, btnExcel, btnClose}) {
        b->setFont(QFont(QStringLiteral("굴림"), 9));
        b->setFixedSize(twipsToPx(1125), twipsToPx(375));
        top->addWidget(b);
    }
    spList = new fpSpread(this);
    spList->setObjectName(QStringLiteral("spList"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(2, 0, 2, 2);
    lay->addWidget(pnlTop);
    lay->addWidget(spList, 1);
    setFixedSize(twipsToPx(7665), twipsToPx(5220));

    SetupForm(this, true);
    fpSpread& g = *spList;
    CommonSpreadDesign(g, true, true, false, true, true);
    g.setMaxCols(colCount);
    g.setRowHeadersShow(false);
    const QStringList heads{QStringLiteral("월"), QStringLiteral("수입"), QStringLiteral("지출"), QStringLiteral("잔액"),
                            QStringLiteral("월(숨김)")};
    // heads and widths each hold colCount entries and are read at index c - 1; row 0 is the header
    // row.
    const double widths[] = {8.16, 18, 18, 18, 11.5};
    for (int c = 1; c <= colCount; ++c) {
        g.setCursor(c, 0);
        g.setText(heads[c - 1]);
        g.setColWidth(c, widths[c - 1]);
    }
    // colKey holds each row's year-month key and stays hidden from view.
    g.setCursor(colKey, -1);
    g.setColHidden(true);
    // Only the three amount columns get the number cell type, with g_lAmountDecimals places.
    for (int c : {int(colIncome), int(colOutlay), int(colBalance)}) SetCellTypeNumber(g, c, g_lAmountDecimals, true, -1, true, false);
    LoadFormIni(this, false, QString(), false, false);
    fillYears();

    // A year pick refreshes the grid only once the dialog is shown; the constructor's own
    // RefreshSheet call fills the first view.
    connect(CmbChooseYear, &QComboBox::activated, this, [this] {
        if (isVisible()) RefreshSheet();
    });
    connect(btnView, &QPushButton::clicked, this, [this] { RefreshSheet(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrint_Click(); });
    connect(btnExcel, &QPushButton::clicked, this, [this] { btnExcel_Click(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    // Every column in the changed range c1..c2 is saved, so a change that spans several columns
    // stores each width.
    connect(spList, &fpSpread::colWidthChange, this, [this](int c1, int c2) {
        for (int c = c1; c <= c2; ++c) SaveSpreadIni(this, spList, c);
    });
    RefreshSheet();
}

void frmCashbookListSum::fillYears()
{
    QStringList years;
    try {
        years = CashBookYears(MainDb());
    } catch (const std::exception& e) {
        ReportDbFailure(e);
    }
    // An empty list, whether from a failed read or a book with no entries, falls back to the
    // eleven years ending this year: in 2024 that is 2014 to 2024, with 2024 selected.
    if (years.isEmpty()) {
        const int now = kw::os::today().year();
        for (int y = now - 10; y <= now; ++y) years << QString::number(y);
        CmbChooseYear->addItems(years);
        CmbChooseYear->setCurrentIndex(CmbChooseYear->count() - 1);
        return;
    }
    CmbChooseYear->addItems(years);
    // The last entry of the list read from the database becomes the starting year.
    CmbChooseYear->setCurrentIndex(CmbChooseYear->count() - 1);
}

void frmCashbookListSum::RefreshSheet()
{
    fpSpread& g = *spList;
    const QString year = CmbChooseYear->currentText();
    // Dropping to 0 rows first clears the previous year's cells and total row, and then twelve
    // fresh month rows are made.
    g.setMaxRows(0);
    g.setMaxRows(12);
    QVector<MonthSum> sums;
    MonthSum wholeYear;
    try {
        sums = MonthlySums(MainDb(), year, g_lAmountDecimals, &wholeYear);
    } catch (const std::exception& e) {
        ReportDbFailure(e);
        // Sums that could not be read show as no months at all, not as twelve months of 0.
        g.setMaxRows(0);
        return;
    }
    for (int m = 1; m <= 12; ++m) {
        g.setText(colMonth, m, QString::number(m) + QStringLiteral("월"));
        // Months past the end of sums get a default MonthSum: with three sums, April to December
        // show its default values.
        const MonthSum s = m <= sums.size() ? sums[m - 1] : MonthSum{};
        g.setText(colIncome, m, s.income);
        g.setText(colOutlay, m, s.outlay);
        g.setText(colBalance, m, s.balance);
        // The hidden key for year 2024, month 3 is "2024-03", with the month padded to two digits.
        g.setText(colKey, m, year + QLatin1Char('-') + QString::number(m).rightJustified(2, QLatin1Char('0')));
    }
    // The total row is appended after row 12, so g.maxRows() below points at it; the column sum
    // formulas set next are then overwritten with wholeYear's figures.
    InsertGrandTotalRow(g, colMonth, true, QStringLiteral("[합 계]"), rgb(224, 240, 224), -1);
    for (int c : {int(colIncome), int(colOutlay), int(colBalance)}) SetColSumFormula(g, c, true, -1);
    // The year's sums as the months are made, exact: the sum of twelve figures carried at fifteen
    // digits can miss the last decimal of a year past them.
    const int total = g.maxRows();
    g.setText(colIncome, total, wholeYear.income);
    g.setText(colOutlay, total, wholeYear.outlay);
    g.setText(colBalance, total, wholeYear.balance);
    // The first month is selected, and focus moves to the grid only when the dialog is shown, not
    // during construction.
    g.setActiveCell(1, 1);
    if (isVisible()) g.setFocus();
}

void frmCashbookListSum::keyPressEvent(QKeyEvent* e)
{
    // Keys that ListDialogKey reports as not handled go on to QDialog's own handling.
    if (!ListDialogKey(e->key(), [this] { RefreshSheet(); }, [this] { btnPrint_Click(); }, [this] { btnExcel_Click(); }))
        QDialog::keyPressEvent(e);
}

void frmCashbookListSum::btnPrint_Click()
{
    // Without a global preview object, nothing is printed and no message is shown.
    if (!g_oPreview) return;
    // The subtitle carries the chosen year, for example "( 년도: 2024년 )".
    g_oPreview->SpreadPreview(spList, QStringLiteral("frmCashbookListSum"), windowTitle(), QString(),
                              QStringLiteral("( 년도: ") + CmbChooseYear->currentText() + QStringLiteral("년 )"), 1, 0.2,
                              0.2, 0.5, 0.5, true, 1, QString(), false, 16, true, true);
}

void frmCashbookListSum::btnExcel_Click() { ExportToExcelFile(*spList); }
