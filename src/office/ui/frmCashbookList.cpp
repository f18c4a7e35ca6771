/*
 * Lists the cash book entries of a period by account title in a dialog, with a search panel
 * (period, account, detail word, income/outlay/all side, settlement section and type) above one
 * grid. RefreshSheet reads every search control into an AccountListFilter, loads the matching rows
 * from the main database and writes one grid row per entry, then adds a grand total row, column
 * sums and subtotals on the account column. The constructor builds the controls, designs the grid,
 * restores the saved layout, fills the pickers, sets the period to this month and loads once.
 * 조회/F5, 인쇄/F7 and 엑셀/F8 reach the same handlers by button or key, and the window's geometry is
 * saved on close only if it changed after loading.
 */
#include "office/ui/frmCashbookList.h"
#include "core/modGlobal.h"
#include "core/ui/FormWindow.h"
#include "core/ui/Units.h"
#include "core/ui/modFormIni.h"
#include "core/ui/modmain.h"
#include "grid/modSpread60.h"
#include "grid/print/cFpPreview.h"
#include "office/CashBookReports.h"
#include "office/ui/OfficeUi.h"
#include "controls/HCDate.h"
#include "controls/PendingInput.h"
#include "grid/print/modExcel_sp.h"
#include "platform/os/Clock.h"
#include "platform/spread/fpSpread.h"
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace kw::office;
using kw::spread::fpSpread;
using kw::spread::rgb;
using kw::ui::twipsToPx;

namespace {
// Each group of search controls sits in one of these styled frames, named so it can be found by
// name.
QFrame* panel(QWidget* parent, const QString& name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::StyledPanel);
    return f;
}
} // namespace

frmCashbookList::frmCashbookList(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCashbookList"));
    setWindowTitle(QStringLiteral("현금출납 조회"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    QFont buttonFont(QStringLiteral("굴림"), 9);

    auto* pnlSearch = panel(this, QStringLiteral("pnlSearch"));
    auto* pPeriod = panel(pnlSearch, QStringLiteral("SSPanel1_0"));
    // Box 0 is the period's start and box 1 its end; RefreshSheet reads them in that order as from
    // and to.
    for (int i = 0; i < 2; ++i) {
        DTPicker[i] = MakePeriodBox(pPeriod, QStringLiteral("DTPicker_%1").arg(i));
    }
    cmdAdvn = new QToolButton(pPeriod);
    cmdAdvn->setObjectName(QStringLiteral("cmdAdvn"));
    cmdAdvn->setStyleSheet(QStringLiteral("QToolButton { background: rgb(128,255,128); }"));
    cmdAdvn->setFixedSize(twipsToPx(240), twipsToPx(270));
    auto* l1 = new QHBoxLayout(pPeriod);
    l1->setContentsMargins(6, 2, 6, 2);
    l1->addWidget(new QLabel(QStringLiteral("검색일자 : "), pPeriod));
    l1->addWidget(DTPicker[0]);
    l1->addWidget(cmdAdvn);
    l1->addWidget(DTPicker[1]);

    auto* pWords = panel(pnlSearch, QStringLiteral("SSPanel2"));
    cmbAcnt = new QComboBox(pWords);
    cmbAcnt->setObjectName(QStringLiteral("cmbAcnt"));
    cmbAcnt->setEditable(true);
    cmbAcnt->setFont(QFont(QStringLiteral("굴림"), 11));
    cmbAcnt->setFixedWidth(twipsToPx(1335));
    htfield = new QLineEdit(pWords);
    htfield->setObjectName(QStringLiteral("htfield"));
    auto* l2 = new QHBoxLayout(pWords);
    l2->setContentsMargins(6, 2, 6, 2);
    l2->addWidget(new QLabel(QStringLiteral("계정:"), pWords));
    l2->addWidget(cmbAcnt);
    l2->addWidget(new QLabel(QStringLiteral("내역:"), pWords));
    l2->addWidget(htfield);

    auto* pSide = panel(pnlSearch, QStringLiteral("SSPanel4"));
    auto* l3 = new QHBoxLayout(pSide);
    l3->setContentsMargins(6, 2, 6, 2);
    // The index order is the one RefreshSheet turns into the filter's side: 0 income, 1 outlay, 2
    // all.
    const QString sides[] = {QStringLiteral("수입(&i)"), QStringLiteral("지출(&O)"), QStringLiteral("전체(&A)")};
    for (int i = 0; i < 3; ++i) {
        optGubun[i] = new QRadioButton(sides[i], pSide);
        optGubun[i]->setObjectName(QStringLiteral("optGubun_%1").arg(i));
        l3->addWidget(optGubun[i]);
    }
    optGubun[2]->setChecked(true);

    auto* pStl = panel(pnlSearch, QStringLiteral("SSPanel5"));
    cmbStlSec = new QComboBox(pStl);
    cmbStlSec->setObjectName(QStringLiteral("cmbStlSec"));
    // The chosen index is the filter's section, and FillSTLDtl refills the type box for it.
    cmbStlSec->addItems({QStringLiteral("전체"), QStringLiteral("현금"), QStringLiteral("통장"), QStringLiteral("카드")});
    cmbStlDtl = new QComboBox(pStl);
    cmbStlDtl->setObjectName(QStringLiteral("cmbStlDtl"));
    cmbStlDtl->setMinimumWidth(twipsToPx(2535));
    auto* l4 = new QHBoxLayout(pStl);
    l4->setContentsMargins(6, 2, 6, 2);
    l4->addWidget(new QLabel(QStringLiteral("구분:"), pStl));
    l4->addWidget(cmbStlSec);
    l4->addWidget(cmbStlDtl, 1);

    btnView = MakeButton(pnlSearch, QStringLiteral("조회 F5  "), QStringLiteral("btnView"));
    btnClose = MakeButton(pnlSearch, QStringLiteral("닫기 &C   "), QStringLiteral("btnClose"));
    btnPrint = MakeButton(pnlSearch, QStringLiteral("인쇄 F7  "), QStringLiteral("btnPrint"));
    btnExcel = MakeButton(pnlSearch, QStringLiteral("엑셀 F8  "), QStringLiteral("btnExcel"));
    for (QPushButton* b : {btnView, btnClose, btnPrint, btnExcel}) {
        b->setFont(buttonFont);
        b->setFixedSize(twipsToPx(1125), twipsToPx(375));
    }
    // Two rows: period, words, 조회 and 닫기 above; side, section, 인쇄 and 엑셀 below.
    auto* grid = new QGridLayout(pnlSearch);
    grid->setContentsMargins(3, 3, 3, 3);
    grid->setSpacing(2);
    grid->addWidget(pPeriod, 0, 0);
    grid->addWidget(pWords, 0, 1);
    grid->addWidget(btnView, 0, 2);
    grid->addWidget(btnClose, 0, 3);
    grid->addWidget(pSide, 1, 0);
    grid->addWidget(pStl, 1, 1);
    grid->addWidget(btnPrint, 1, 2);
    grid->addWidget(btnExcel, 1, 3);

    spList = new fpSpread(this);
    spList->setObjectName(QStringLiteral("spList"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(2);
    lay->addWidget(pnlSearch);
    lay->addWidget(spList, 1);
    resize(twipsToPx(11175), twipsToPx(9765));
    // The same 5000-twip floor is enforced again in resizeEvent.
    setMinimumSize(twipsToPx(5000), twipsToPx(5000));

    SetupForm(this, true);
    fpSpread& g = *spList;
    CommonSpreadDesign(g, true, true, false, true, true);
    g.setMaxCols(colCount);
    g.setRowHeadersShow(false);
    const QStringList heads{QStringLiteral("계정명"), QStringLiteral("일자"), QStringLiteral("구분"), QStringLiteral("내역"),
                            QStringLiteral("수입금액"), QStringLiteral("지출금액")};
    const double widths[] = {18.62, 10.08, 12.25, 26.5, 11.5, 11.5};
    // Grid columns are numbered from 1 and the header and width arrays from 0, so column c takes
    // entry c - 1; row 0 is the header row.
    for (int c = 1; c <= colCount; ++c) {
        g.setCursor(c, 0);
        g.setText(heads[c - 1]);
        g.setColWidth(c, widths[c - 1]);
    }
    // Row -1 addresses the whole column; account titles merge, and the date column merges in its
    // restricted mode.
    g.setCursor(colAcnt, -1);
    g.setColMerge(kw::spread::MergeMode::Always);
    g.setCursor(colDate, -1);
    g.setColMerge(kw::spread::MergeMode::Restricted);
    // Both amount columns show g_lAmountDecimals decimals.
    for (int c : {int(colIncome), int(colOutlay)}) SetCellTypeNumber(g, c, g_lAmountDecimals, true, -1, true, false);
    LoadFormIni(this, false, QString(), false, false);
    // The restored geometry is kept so done() can tell whether the user moved or resized the
    // window.
    m_loaded = geometry();

    // activated is emitted only on a user's choice, so the first fill of the type box is done by
    // hand below.
    connect(cmbStlSec, &QComboBox::activated, this, [this](int index) { FillSTLDtl(cmbStlDtl, index); });
    cmbStlSec->setCurrentIndex(0);
    FillSTLDtl(cmbStlDtl, 0);
    fillAccounts();
    const QDate today = kw::os::today();
    // The default period runs from the first day of the current month through today.
    DTPicker[0]->setText(QDate(today.year(), today.month(), 1).toString(QStringLiteral("yyyy-MM-dd")));
    DTPicker[1]->setText(today.toString(QStringLiteral("yyyy-MM-dd")));

    connect(btnView, &QPushButton::clicked, this, [this] { btnView_Click(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrint_Click(); });
    connect(btnExcel, &QPushButton::clicked, this, [this] { btnExcel_Click(); });
    connect(cmdAdvn, &QToolButton::clicked, this, [this] { cmdAdvn_Click(); });
    // A drag may change a range of columns; each one's width is saved separately.
    connect(spList, &fpSpread::colWidthChange, this, [this](int c1, int c2) {
        for (int c = c1; c <= c2; ++c) SaveSpreadIni(this, spList, c);
    });
    RefreshSheet();
}

void frmCashbookList::fillAccounts()
{
    // On a database failure the box stays empty after the failure is reported.
    cmbAcnt->clear();
    QStringList titles;
    try {
        titles = AccountTitlesInUse(MainDb());
    } catch (const std::exception& e) {
        ReportDbFailure(e);
        return;
    }
    // A blank item comes first, so the account box can be left empty.
    cmbAcnt->addItem(QString());
    cmbAcnt->addItems(titles);
}

void frmCashbookList::btnView_Click()
{
    // When ending the pending input fails, the grid is not reloaded.
    if (!kw::controls::EndPendingInput(this)) return;
    RefreshSheet();
}

void frmCashbookList::RefreshSheet()
{
    fpSpread& g = *spList;
    // Rows are cleared before the query, so a failed query leaves an empty grid rather than stale
    // rows.
    g.setMaxRows(0);
    AccountListFilter f;
    f.from = DateText(DTPicker[0]);
    f.to = DateText(DTPicker[1]);
    f.account = cmbAcnt->currentText();
    f.detailWord = htfield->text();
    f.side = optGubun[0]->isChecked() ? 0 : optGubun[1]->isChecked() ? 1 : 2;
    // qMax turns the -1 of a box with no current item into section 0.
    f.section = qMax(0, cmbStlSec->currentIndex());
    // The type comes from the type box's item data; with no current item the empty QVariant gives
    // 0.
    f.ctype = cmbStlDtl->currentData().toLongLong();
    QVector<AccountListRow> rows;
    try {
        rows = ListByAccount(MainDb(), f);
    } catch (const std::exception& e) {
        ReportDbFailure(e);
        return;
    }
    // Drawing is off while the rows, totals and subtotals are written, and back on once they are
    // done.
    g.setReDraw(false);
    g.setMaxRows(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const AccountListRow& r = rows[i];
        g.setText(colAcnt, i + 1, r.acntName);
        g.setText(colDate, i + 1, r.sDate);
        g.setText(colType, i + 1, r.typeName);
        g.setText(colDetail, i + 1, r.detail);
        // A zero amount leaves its cell blank, so a row shows money only on its own side.
        if (r.income != 0) g.setText(colIncome, i + 1, r.income);
        if (r.outlay != 0) g.setText(colOutlay, i + 1, r.outlay);
    }
    // The grand total row is added before the column sums and the subtotals on the account column
    // over both amount columns.
    InsertGrandTotalRow(g, colAcnt, true, QStringLiteral("[합 계]"), rgb(224, 240, 224), -1);
    SetColSumFormula(g, colIncome, true, -1);
    SetColSumFormula(g, colOutlay, true, -1);
    InsertSubTotal(g, colAcnt, {colIncome, colOutlay}, 1, colAcnt, 0, 1, true);
    g.setReDraw(true);
    g.setActiveCell(1, 1);
    // In the constructor the dialog is not shown yet, so focus is taken only on a later refresh.
    if (isVisible()) g.setFocus();
}

void frmCashbookList::keyPressEvent(QKeyEvent* e)
{
    // Keys ListDialogKey does not take go on to QDialog.
    if (!ListDialogKey(e->key(), [this] { btnView_Click(); }, [this] { btnPrint_Click(); }, [this] { btnExcel_Click(); }))
        QDialog::keyPressEvent(e);
}

void frmCashbookList::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // A minimized window is left alone so that the minimum size is not forced onto it.
    if (isMinimized()) return;
    // Only the side that is too small grows: a window 4000 twips wide keeps its height and widens
    // to 5000.
    if (width() < twipsToPx(5000) || height() < twipsToPx(5000))
        resize(qMax(width(), twipsToPx(5000)), qMax(height(), twipsToPx(5000)));
}

void frmCashbookList::done(int r)
{
    // The settings are written only when the geometry differs from what LoadFormIni restored.
    if (geometry() != m_loaded) SaveFormIni(this);
    QDialog::done(r);
}

void frmCashbookList::btnPrint_Click()
{
    // With no preview object, printing does nothing.
    if (!g_oPreview) return;
    g_oPreview->SpreadPreview(spList, QStringLiteral("frmCashbookList"), windowTitle(), QString(),
                              PeriodCaption(DTPicker[0], DTPicker[1]), 1, 0.2, 0.2, 0.5, 0.5, true, 1, QString(), false,
                              16, true, true);
}

void frmCashbookList::btnExcel_Click() { ExportToExcelFile(*spList); }

// Both period boxes are set by the easy-period picker.
void frmCashbookList::cmdAdvn_Click() { PickEasyPeriod(this, DTPicker[0], DTPicker[1]); }
