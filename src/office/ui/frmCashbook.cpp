#include "office/ui/frmCashbook.h"
#include <QTimer>
#include "core/modGlobal.h"
#include "core/text/modDate2.h"
#include "core/ui/FormWindow.h"
#include "core/ui/SSPanel.h"
#include "core/ui/Units.h"
#include "core/ui/WaitCursor.h"
#include "core/ui/modDialogs.h"
#include "core/ui/modFormIni.h"
#include "core/ui/modMsgBox.h"
#include "core/ui/modSystem.h"
#include "core/ui/modmain.h"
#include "controls/ControlSupport.h"
#include "controls/HCDate.h"
#include "controls/PendingInput.h"
#include "grid/GridSum.h"
#include "grid/modSpread60.h"
#include "grid/print/cFpPreview.h"
#include "office/OfficeDb.h"
#include "office/modCashBook.h"
#include "office/ui/OfficeUi.h"
#include "grid/print/modExcel_sp.h"
#include "office/ui/frmCashFindAcnt.h"
#include "office/ui/frmCashFindSTL.h"
#include "office/ui/frmCashbookList.h"
#include "office/ui/frmCashbookListSum.h"
#include "platform/os/Clock.h"
#include "platform/settings/Registry.h"
#include "platform/spread/SpreadKeys.h"
#include "platform/spread/fpSpread.h"
#include "platform/ui/MsgBox.h"
#include "shell/frmMain.h"
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <algorithm>
#include <optional>
#include <utility>
#include <QShortcut>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace kw::office;
using kw::spread::fpSpread;
using kw::spread::rgb;
using kw::ui::twipsToPx;

namespace {
const kw::spread::Color kBroughtForwardText = rgb(0, 80, 250);
constexpr int kTypeCash = 1;

QFrame* makePanel(QWidget* parent, const QString& name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::StyledPanel);
    f->setFrameShadow(QFrame::Raised);
    return f;
}
} // namespace

frmCashbook::frmCashbook(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmCashbook"));
    setAttribute(Qt::WA_DeleteOnClose);
    kw::ui::SetMDIChild(this);

    // First button row: period and the print buttons.
    auto* row1 = makePanel(this, QStringLiteral("SSPanel2_3"));
    auto* period = makePanel(row1, QStringLiteral("SSPanel1"));
    auto* lblPeriod = new QLabel(QStringLiteral("검색일자 : "), period);
    lblPeriod->setObjectName(QStringLiteral("Label1_0"));
    DTPicker[0] = MakePeriodBox(period, QStringLiteral("DTPicker_0"));
    DTPicker[1] = MakePeriodBox(period, QStringLiteral("DTPicker_1"));
    cmdAdvn = new QToolButton(period);
    cmdAdvn->setObjectName(QStringLiteral("cmdAdvn"));
    cmdAdvn->setFixedSize(twipsToPx(240), twipsToPx(270));
    cmdAdvn->setFocusPolicy(Qt::NoFocus);
    auto* pl = new QHBoxLayout(period);
    pl->setContentsMargins(4, 2, 4, 2);
    pl->addWidget(lblPeriod);
    pl->addWidget(DTPicker[0]);
    pl->addWidget(cmdAdvn);
    pl->addWidget(DTPicker[1]);
    period->setFixedWidth(twipsToPx(5500));
    btnAccount = MakeButton(row1, QStringLiteral("계정 F6  "), QStringLiteral("btnAccount"));
    btnPrint = MakeButton(row1, QStringLiteral("인쇄 F7  "), QStringLiteral("btnPrint"));
    btnExcel = MakeButton(row1, QStringLiteral("엑셀 F8  "), QStringLiteral("btnExcel"));
    btnClose = MakeButton(row1, QStringLiteral("닫기 &C   "), QStringLiteral("btnClose"));
    auto* l1 = new QHBoxLayout(row1);
    l1->setContentsMargins(3, 3, 3, 3);
    l1->addWidget(period);
    l1->addStretch(1);
    // The buttons keep their designed size and grow where their picture and caption need more.
    for (QPushButton* b : {btnAccount, btnPrint, btnExcel, btnClose}) {
        b->setMinimumSize(twipsToPx(1125), twipsToPx(375));
        l1->addWidget(b);
    }

    // Second row: the settlement filter and the cash book's own buttons.
    auto* row2 = makePanel(this, QStringLiteral("SSPanel2_2"));
    auto* filter = makePanel(row2, QStringLiteral("SSPanel3"));
    auto* lblFilter = new QLabel(QStringLiteral("검색조건 : "), filter);
    lblFilter->setObjectName(QStringLiteral("Label1_1"));
    cmbStlSec = new QComboBox(filter);
    cmbStlSec->setObjectName(QStringLiteral("cmbStlSec"));
    cmbStlSec->addItems({QStringLiteral("전체"), QStringLiteral("현금"), QStringLiteral("통장"), QStringLiteral("카드")});
    cmbStlSec->setFixedWidth(twipsToPx(915));
    cmbStlDtl = new QComboBox(filter);
    cmbStlDtl->setObjectName(QStringLiteral("cmbStlDtl"));
    cmbStlDtl->setFixedWidth(twipsToPx(2500));
    // F5 and the other keys of the window in an open filter list search by its highlighted row.
    for (QComboBox* c : {cmbStlSec, cmbStlDtl}) kw::controls::passWindowKeysFromOpenList(c);
    auto* fl = new QHBoxLayout(filter);
    fl->setContentsMargins(4, 2, 4, 2);
    fl->addWidget(lblFilter);
    fl->addWidget(cmbStlSec);
    fl->addWidget(cmbStlDtl);
    filter->setFixedWidth(twipsToPx(4900));
    btnView = MakeButton(row2, QStringLiteral("조회 F5  "), QStringLiteral("btnView"));
    btnSel = MakeButton(row2, QStringLiteral("계정현황    "), QStringLiteral("btnSel"));
    btnSelSum = MakeButton(row2, QStringLiteral("월별집계    "), QStringLiteral("btnSelSum"));
    btnRecCal = MakeButton(row2, QStringLiteral("잔액정리    "), QStringLiteral("btnRecCal"));
    btnRecCal->setStyleSheet(QStringLiteral("QPushButton { color: red; }"));
    auto* l2 = new QHBoxLayout(row2);
    l2->setContentsMargins(3, 3, 3, 3);
    l2->addWidget(filter);
    l2->addStretch(1);
    for (QPushButton* b : {btnView, btnSel, btnSelSum, btnRecCal}) {
        b->setMinimumSize(twipsToPx(1125), twipsToPx(375));
        l2->addWidget(b);
    }

    // The grids.
    pnlTop = makePanel(this, QStringLiteral("pnlTop"));
    spList = new fpSpread(pnlTop);
    spList->setObjectName(QStringLiteral("spList"));
    spTotal = new fpSpread(pnlTop);
    spTotal->setObjectName(QStringLiteral("spTotal"));
    spTotal->setFixedHeight(twipsToPx(375));
    spTotal->setFocusPolicy(Qt::NoFocus);
    auto* gl = new QVBoxLayout(pnlTop);
    gl->setContentsMargins(3, 3, 3, 3);
    gl->setSpacing(2);
    gl->addWidget(spList, 1);
    gl->addWidget(spTotal);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(1);
    lay->addWidget(row1);
    lay->addWidget(row2);
    lay->addWidget(pnlTop, 1);
    setFixedSize(twipsToPx(15300) - 10, twipsToPx(9195) - 30);

    m_sTitle = kw::settings::GetSetting(g_sAppTitle, QStringLiteral("General"), QStringLiteral("PGName"), QStringLiteral("현금출납장"));
    setWindowTitle(m_sTitle);
    SetupForm(this, false);
    g_bColorTheme = true;
    InitSheet();

    connect(cmbStlSec, &QComboBox::activated, this, [this](int index) { FillSTLDtl(cmbStlDtl, index); });
    cmbStlSec->setCurrentIndex(0);
    FillSTLDtl(cmbStlDtl, 0);

    m_sLastDate = kw::os::today().toString(QStringLiteral("yyyy-MM-dd"));
    const QDate today = kw::os::today();
    DTPicker[0]->setText(QDate(today.year(), today.month(), 1).toString(QStringLiteral("yyyy-MM-dd")));
    DTPicker[1]->setText(today.toString(QStringLiteral("yyyy-MM-dd")));

    connect(btnView, &QPushButton::clicked, this, [this] { btnView_Click(); });
    connect(btnAccount, &QPushButton::clicked, this, [this] { AccountPick(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrint_Click(); });
    connect(btnExcel, &QPushButton::clicked, this, [this] { btnExcel_Click(); });
    // 닫기 closes the window as its frame's close box does, frame and all.
    connect(btnClose, &QPushButton::clicked, this, [this] { kw::ui::UnloadForm(this); });
    connect(btnSel, &QPushButton::clicked, this, [this] { btnSel_Click(); });
    connect(btnSelSum, &QPushButton::clicked, this, [this] { btnSelSum_Click(); });
    connect(btnRecCal, &QPushButton::clicked, this, [this] { mnuTool_ReBaln_Click(); });
    connect(cmdAdvn, &QToolButton::clicked, this, [this] { cmdAdvn_Click(); });

    installKeys();
    connect(spList, &fpSpread::editMode, this, &frmCashbook::spList_EditMode);
    connect(spList, &fpSpread::leaveCell, this, &frmCashbook::spList_LeaveCell);
    connect(spList, &fpSpread::keyDown, this, [this](int& key, int shift) {
        if ((key == kw::spread::vbKeyReturn && spList->activeCol() == colAcnt) || key == kw::spread::vbKeyF12)
            m_bFindAccount = true;
        // Enter and Tab lead on to the next cell the clerk may type in (Shift+Tab to the one
        // before): the move they make is known to the leave-cell rules for this key alone.
        m_typingMove = key == kw::spread::vbKeyReturn ? 1 : key == kw::spread::vbKeyTab ? ((shift & 1) ? -1 : 1) : 0;
        if (m_typingMove != 0) QTimer::singleShot(0, this, [this] { m_typingMove = 0; });
        // Esc takes the cell's edit back (the grid puts back its text and nothing is stored); a
        // look-up F12 asked for in that edit goes with it.
        if (key == kw::spread::vbKeyEscape && spList->isEditing()) m_bFindAccount = false;
    });
    connect(spList, &fpSpread::keyPress, this, [this](int& key) {
        if (key == kw::spread::vbKeyReturn) m_bEnterKey = true;
    });
    connect(spList, &fpSpread::colWidthChange, this, [this](int c1, int c2) {
        for (int c = c1; c <= c2; ++c) SaveSpreadIni(this, spList, c);
        KeepTotalsInLine();
    });
}

frmCashbook::~frmCashbook() = default;

void frmCashbook::InitSheet()
{
    fpSpread& g = *spList;
    CommonSpreadDesign(g, false, true, true, true, true);
    // Sorting by a header click would take the brought-forward row and the blank entry row out of
    // their places and make the running balance meaningless: the entry grid keeps its order.
    g.setUserColAction(kw::spread::UserColActionDefault);
    g.setEditEnterAction(kw::spread::EnterAction::Next);
    g.setProcessTab(true);
    g.setMaxCols(colCount);
    g.setColWidth(0, 3.5);
    const QStringList heads{QStringLiteral("Key"),  QStringLiteral("일자"), QStringLiteral("구분코드"), QStringLiteral("구분"),
                            QStringLiteral("상세 구분"), QStringLiteral("계정(조회:Enter)"), QStringLiteral("내역"),
                            QStringLiteral("수입"), QStringLiteral("지출"), QStringLiteral("잔액"), QStringLiteral("수입합계"),
                            QStringLiteral("지출합계")};
    for (int c = 1; c <= colCount; ++c) {
        g.setCursor(c, 0);
        g.setText(heads[c - 1]);
    }
    const QPair<int, double> widths[] = {{colDate, 9.5},     {colSection, 4.5}, {colTypeName, 15.08}, {colAcnt, 19.87},
                                         {colDetail, 33.75}, {colIncome, 12.13}, {colOutlay, 12.08},  {colBalance, 12.08}};
    for (const auto& [c, w] : widths) g.setColWidth(c, w);
    // 내역 gives way to the amounts, widened to their figures, so that every column shows beside the
    // scroll bar and the totals grid below stays in line without a scroll of its own.
    g.setFillCol(colDetail, 15);
    for (int c : {int(colCode), int(colType), int(colSumIncome), int(colSumOutlay)}) {
        g.setCursor(c, -1);
        g.setColHidden(true);
    }
    SetColLock(g, colSection, false, true);
    SetColLock(g, colBalance, false, true);
    // The date is typed in short forms the edit's end reads; a date pasted or dropped is read as
    // typing it is and replaces it.
    SetTypedDateCol(g, colDate);

    InitSumSpread(*spTotal, g, colDate);
    spTotal->setFillCol(colDetail, 15);
    applyAmountDecimals();
    // The totals row stands alone under the entries: no headers, no scroll bars.
    spTotal->setColHeadersShow(false);
    spTotal->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    spTotal->view()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QPair<int, const char*> ids[] = {{colCode, "CODE"},    {colDate, "SDATE"},    {colType, "ctype"},  {colAcnt, "ACNTNAME"},
                                           {colDetail, "DETAIL"}, {colIncome, "INCOME"}, {colOutlay, "OUTLAY"}};
    for (const auto& [c, id] : ids) {
        g.setCursor(c, -1);
        g.setColID(QString::fromLatin1(id));
    }
}

void frmCashbook::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!m_bFirstActivate) return;
    m_bFirstActivate = false;
    m_loadedGeometry = kw::ui::FormFrame(this)->geometry();
    // The window is drawn before its list fills; keys and clicks already on their way wait for the
    // list, whose account cell then has the focus (typed right after the menu key, they went to the
    // window under it).
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    RefreshSheet();
    SetImeMode(true);
}

void frmCashbook::closeEvent(QCloseEvent* e)
{
    if (kw::ui::FormFrame(this)->geometry() != m_loadedGeometry && !m_bFirstActivate) SaveFormIni(this);
    QWidget::closeEvent(e);
}

void frmCashbook::keyPressEvent(QKeyEvent* e) { QWidget::keyPressEvent(e); }

void frmCashbook::installKeys()
{
    // The keys work anywhere in the window, also while a grid cell is being edited.
    const QPair<Qt::Key, void (frmCashbook::*)()> keys[] = {
        {Qt::Key_F4, &frmCashbook::ActionDelete},  {Qt::Key_F5, &frmCashbook::btnView_Click},
        {Qt::Key_F6, &frmCashbook::AccountPick},   {Qt::Key_F7, &frmCashbook::btnPrint_Click},
        {Qt::Key_F8, &frmCashbook::btnExcel_Click}};
    for (const auto& [key, slot] : keys) {
        auto* s = new QShortcut(QKeySequence(key), this);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, slot);
    }
}

bool frmCashbook::isSpecialCompany() const { return IsSpecialBizNo(g_sBizNo); }

void frmCashbook::lockBroughtForward()
{
    spList->setCursor(-1, 1);
    spList->setLock(true);
}

void frmCashbook::btnView_Click()
{
    if (!kw::controls::EndPendingInput(this)) return;   // a cell refused is typed again first
    RefreshSheet();
}

void frmCashbook::applyAmountDecimals()
{
    m_amountDecimals = g_lAmountDecimals;
    for (int c : {int(colIncome), int(colOutlay), int(colBalance), int(colSumIncome), int(colSumOutlay)})
        SetCellTypeNumber(*spList, c, m_amountDecimals, true, -1, true, false);
    for (int c : {int(colIncome), int(colOutlay)}) SetCellTypeNumber(*spTotal, c, m_amountDecimals, true, -1, true, false);
}

void frmCashbook::RefreshSheet()
{
    fpSpread& g = *spList;
    QScopedValueRollback busy(m_bInEndEdit, true);   // the grid's own writes are no edits
    g.setReDraw(false);
    g.setMaxRows(0);
    // 금액소수점수 changed in the options while the window stayed open: the rows are shown at the
    // decimals now in force, and the balance brought forward is summed at the same decimals.
    if (m_amountDecimals != g_lAmountDecimals) applyAmountDecimals();
    const long section = qMax(0, cmbStlSec->currentIndex());
    const long ctype = cmbStlDtl->currentData().toLongLong();
    const QString from = DateText(DTPicker[0]), to = DateText(DTPicker[1]);
    std::optional<double> broughtForward;
    QVector<CashEntry> entries;
    bool listed = false;
    try {
        kw::db::Connection& cn = MainDb();
        broughtForward = GetCashBookPrevBaln(cn, from, section, ctype, m_amountDecimals);
        entries = ListEntries(cn, from, to, section, ctype);
        listed = true;
    } catch (const std::exception& e) {
        ReportDbFailure(e);
    }
    g.setMaxRows(1);
    g.setText(colDate, 1, QStringLiteral("[전기이월]"));
    // A balance that could not be read shows as none: a 0 there would read as the book's balance.
    if (broughtForward) g.setText(colBalance, 1, *broughtForward);
    lockBroughtForward();
    g.setForeColor(kBroughtForwardText);
    if (!listed) {
        // No entries were read: the totals of the rows shown before go with them.
        for (int c : {int(colIncome), int(colOutlay)}) spTotal->setText(c, 1, QString());
        g.setReDraw(true);
        return;
    }
    g.setMaxRows(int(entries.size()) + 1);
    for (int i = 0; i < entries.size(); ++i) {
        const CashEntry& e = entries[i];
        const int r = i + 2;
        g.setText(colCode, r, QString::number(e.code));
        g.setText(colDate, r, e.sDate);
        g.setText(colType, r, QString::number(e.ctype));
        g.setText(colSection, r, GetStlSectionName(e.section));
        g.setText(colTypeName, r, e.typeName);
        g.setText(colAcnt, r, e.acntName);
        g.setText(colDetail, r, e.detail);
        if (e.income != 0) g.setText(colIncome, r, e.income);
        if (e.outlay != 0) g.setText(colOutlay, r, e.outlay);
    }
    if (isSpecialCompany()) MarkDuplicateAmounts();
    AddNewEntryRow();
    CalcBalance(2);
    SetTotalFormulas();
    g.setReDraw(true);
    g.setActiveCell(colAcnt, g.maxRows());
    if (isVisible()) g.setFocus();
}

void frmCashbook::AddNewEntryRow()
{
    fpSpread& g = *spList;
    const int r = g.maxRows() + 1;
    g.setMaxRows(r);
    g.setText(colDate, r, m_sLastDate);
    g.setText(colType, r, QString::number(kTypeCash));
    QString sectionName, name;
    try {
        name = GetStlName(MainDb(), kTypeCash, sectionName);
    } catch (const std::exception& e) {
        ReportDbFailure(e);
    }
    g.setText(colSection, r, sectionName);
    g.setText(colTypeName, r, name);
    SetTotalFormulas();
}

void frmCashbook::SetTotalFormulas()
{
    fpSpread& g = *spList;
    if (g.maxCols() <= 10 || g.maxRows() <= 0) return;
    const int n = g.maxRows();
    g.clearRange(colSumIncome, 1, colSumOutlay, n, true);
    // The sums of every row's amount as the row shows it, exact (a sum formula adds the binary
    // values, and a long column of amounts with four decimals drifts off its last decimal): the
    // hidden sum columns, which the workbook export takes along, and the totals grid hold the same.
    for (const auto& [c, sumCol] : {std::pair{int(colIncome), int(colSumIncome)}, std::pair{int(colOutlay), int(colSumOutlay)}}) {
        AmountSum sum(m_amountDecimals);
        for (int r = 1; r <= n; ++r) {
            const QString t = g.cellText(c, r);
            if (!t.isEmpty()) sum.add(kw::grid::CellNumber(t));
        }
        g.setText(sumCol, 1, sum.value());
        spTotal->setText(c, 1, sum.value());
    }
    KeepTotalsInLine();
}

void frmCashbook::KeepTotalsInLine()
{
    // Each shown column of both grids is as wide as the wider of the two: an amount column widens
    // to the entries' figures or to their total, whichever needs more.
    for (int c = 1; c <= colCount; ++c) {
        if (spList->isColHidden(c)) continue;
        const double w = std::max(spList->colWidth(c), spTotal->colWidth(c));
        if (spList->colWidth(c) != w) spList->setColWidth(c, w);
        if (spTotal->colWidth(c) != w) spTotal->setColWidth(c, w);
    }
}

void frmCashbook::CalcBalance(int firstRow)
{
    fpSpread& g = *spList;
    if (firstRow < 2) firstRow = 2;
    // Each row moves the balance as the balance brought forward and the month-end balances are made:
    // the amounts as the rows show them, added exactly.
    AmountSum balance(m_amountDecimals);
    balance.add(kw::grid::CellNumber(g.cellText(colBalance, firstRow - 1)));
    for (int r = firstRow; r < g.maxRows(); ++r) {
        balance.move(kw::grid::CellNumber(g.cellText(colIncome, r)), kw::grid::CellNumber(g.cellText(colOutlay, r)));
        g.setText(colBalance, r, balance.value());
    }
    if (g.maxRows() > 1) g.setText(colBalance, g.maxRows(), QString());
}

void frmCashbook::MarkDuplicateAmounts()
{
    // Same date and the same amount in the same column: red. Counted through a table so the work
    // grows with the rows, not their square.
    fpSpread& g = *spList;
    QHash<QString, int> counts;
    auto key = [&](int c, int r) { return QString::number(c) + QLatin1Char('|') + g.cellText(colDate, r) + QLatin1Char('|') + g.cellText(c, r); };
    auto counted = [&](int c, int r) {
        const QString t = g.cellText(c, r);
        return !t.isEmpty() && t != QLatin1String("0");
    };
    for (int r = 1; r <= g.maxRows(); ++r)
        for (int c : {int(colIncome), int(colOutlay)})
            if (counted(c, r)) ++counts[key(c, r)];
    for (int r = 1; r <= g.maxRows(); ++r)
        for (int c : {int(colIncome), int(colOutlay)}) {
            const bool dup = counted(c, r) && counts.value(key(c, r)) > 1;
            SetBlockForeColor(g, c, r, c, r, dup ? rgb(255, 0, 0) : rgb(0, 0, 0));
        }
}

void frmCashbook::ActionDelete()
{
    fpSpread& g = *spList;
    const int row = g.activeRow();
    const long code = g.maxRows() > 0 ? long(g.cellText(colCode, row).toLongLong()) : 0;
    if (code <= 0) {
        ShowInfo(QStringLiteral("삭제할 자료를 선택하세요."));
        g.setFocus();
        return;
    }
    g.setOperationMode(kw::spread::OperationMode::RowMode);
    if (AskYesNo(QStringLiteral("선택된 자료를 정말로 삭제 하시겠습니까?"), QStringLiteral("삭제"), true) == kw::ui::vbNo) {
        g.setOperationMode(kw::spread::OperationMode::Normal);
        g.setFocus();
        return;
    }
    if (DeleteEntry(code)) {
        CalcBalance(g.activeRow());
        SetTotalFormulas();
    }
    g.setOperationMode(kw::spread::OperationMode::Normal);
    g.refresh();
    g.setFocus();
}

bool frmCashbook::DeleteEntry(long code)
{
    if (code <= 0) {
        ShowWarning(QStringLiteral("코드 정의 오류입니다."));
        return false;
    }
    try {
        kw::db::Connection& cn = MainDb();
        if (!ReadEntry(cn, code, nullptr)) {
            ShowWarning(QStringLiteral("코드[%1]에 해당하는 자료를 찾을 수 없습니다.").arg(code));
            return false;
        }
        if (!CashBookStore(cn, m_amountDecimals).DeleteEntry(code)) {
            ShowWarning(QStringLiteral("코드[%1]에 해당하는 자료를 삭제할 수 없습니다.").arg(code));
            return false;
        }
    } catch (const std::exception& e) {
        SetErr(e);
        ShowError(QStringLiteral("자료를 삭제하는 중 오류가 발생했습니다."));
        return false;
    }
    QScopedValueRollback busy(m_bInEndEdit, true);
    DeleteSpreadRow(*spList, -2, true, true);
    return true;
}

bool frmCashbook::InsertEntry(const QString& date, const QString& title, long ctype, long& code)
{
    try {
        code = CashBookStore(MainDb(), m_amountDecimals).InsertEntry(date, title, ctype);
        return true;
    } catch (const std::exception& e) {
        SetErr(e);
        ShowError(QStringLiteral("자료를 저장하는 중 오류가 발생했습니다."));
        return false;
    }
}

bool frmCashbook::RecordEditCol(long code, const QString& sColName, const QVariant& vNewValue)
{
    if (code == -1) {
        ShowWarning(QStringLiteral("코드 정의 오류입니다."));
        return false;
    }
    try {
        const CashColumn column = CashColumnFromId(sColName);
        if (column == CashColumn::Unknown)
            throw kw::db::DbException(kw::db::errUnknownColumn, QStringLiteral("Item cannot be found in the collection."));
        if (!CashBookStore(MainDb(), m_amountDecimals).EditColumn(code, column, vNewValue)) {
            ShowWarning(QStringLiteral("코드[%1]에 해당하는 자료를 찾을 수 없습니다.").arg(code));
            return false;
        }
        return true;
    } catch (const CashAmountRefused& e) {
        ShowWarning(e.why());
        return false;
    } catch (const std::exception& e) {
        // One box: the handler's context with the failure's number and words (a file in the way of
        // the database is named there), not the statement's box before it.
        SetErr(e);
        ShowError(QStringLiteral("자료를 수정하는 중 오류가 발생했습니다."));
        return false;
    }
}

void frmCashbook::restoreOld(int col, int row)
{
    QScopedValueRollback busy(m_bInEndEdit, true);
    spList->setText(col, row, m_sOldText);
}

void frmCashbook::spList_EditMode(int col, int row, int mode, bool changeMade)
{
    if (m_bInEndEdit) return;
    if (mode == 1) {
        m_sOldText = spList->cellText(col, row);
        m_bEnterKey = false;
        m_bFindAccount = false;
        return;
    }
    QScopedValueRollback busy(m_bInEndEdit, true);
    try {
        endEdit(col, row, changeMade);
    } catch (const std::exception& e) {
        ShowProcError(e, QStringLiteral("spList_EditMode"), QStringLiteral("frmCashbook"), QStringLiteral("Form"));
    }
}

void frmCashbook::endEdit(int col, int row, bool changeMade)
{
    fpSpread& g = *spList;
    if (!changeMade && !m_bFindAccount) return;
    QString text = g.cellText(col, row);
    QVariant value = text;
    // The amounts as they stood before an account title of the other side moved them: a save that
    // fails puts them back, so the row shows what is stored.
    std::optional<QPair<QString, QString>> amountsBefore;
    switch (col) {
    case colDate:
        if (!MyFormatDate(text)) {
            restoreOld(col, row);
            // The date is typed again where it was refused, however the edit ended (a key, a click
            // on another cell, a button).
            g.refuseEdit(col, row);
            return;
        }
        g.setText(colDate, row, text);
        m_sLastDate = text;
        value = text;
        break;
    case colTypeName: {
        frmCashFindSTL picker(this);
        picker.setFindWord(text);
        PlacePopupForm(&picker, pnlTop, 2, 3, 0, 0);
        picker.exec();
        const QString result = picker.Result();
        g.setFocus();
        if (result.isEmpty()) {
            restoreOld(col, row);
            return;
        }
        const int b1 = int(result.indexOf(QLatin1Char(' ')));
        const int b2 = int(result.indexOf(QLatin1Char(' '), b1 + 1));
        g.setText(colType, row, result.left(b1));
        g.setText(colSection, row, GetStlSectionName(result.mid(b1 + 1, b2 - b1 - 1).toLong()));
        g.setText(colTypeName, row, result.mid(b2 + 1));
        value = result.left(b1).toLongLong();
        break;
    }
    case colAcnt: {
        SetColLock(g, colOutlay, false, false);
        SetColLock(g, colIncome, false, false);
        lockBroughtForward();
        if (m_bFindAccount) {
            frmCashFindAcnt picker(this);
            picker.setFindWord(text);
            picker.exec();
            g.setFocus();
            // A picker that had no title to offer, left without registering one, hands back the
            // typed title; with nothing typed there is no title, and nothing is stored.
            if (!g_bAcntPickerOK && text.isEmpty()) {
                g.setActiveCell(colAcnt, g.activeRow());
                restoreOld(col, row);
                return;
            }
            if (g_bAcntPickerOK) {
                const QString result = picker.Result();
                if (result.isEmpty()) {
                    g.setActiveCell(colAcnt, g.activeRow());
                    restoreOld(col, row);
                    return;
                }
                text = result.mid(result.indexOf(QLatin1Char(' ')) + 1);
                g.setText(colAcnt, row, text);
                g.setActiveCell(colDetail, g.activeRow());
                // An income title takes the amount to the income side and locks the outlay cell of
                // the row; an expense title the other way round.
                const bool income = picker.Section() == 0;
                const int keep = income ? colIncome : colOutlay, drop = income ? colOutlay : colIncome;
                g.setCursor(drop, row);
                g.setLock(true);
                const QString moved = g.cellText(drop, row);
                if (!moved.isEmpty()) {
                    amountsBefore = {g.cellText(colIncome, row), g.cellText(colOutlay, row)};
                    // The amount changes sides; the side it left holds 0, shown as an empty cell.
                    g.setText(keep, row, moved);
                    g.setText(drop, row, QString());
                }
            }
        }
        value = text;
        break;
    }
    case colIncome:
    case colOutlay:
        value = kw::grid::CellNumber(text);
        break;
    default:
        break;
    }

    bool saved = false;
    long code = 0;
    if (row == g.maxRows()) {
        // The blank entry row: its account title makes it an entry; the date and the type wait in
        // the grid until then.
        if (col == colAcnt) {
            if (InsertEntry(g.cellText(colDate, row), text, long(g.cellText(colType, row).toLongLong()), code)) {
                g.setText(colCode, row, QString::number(code));
                AddNewEntryRow();
                saved = true;
            } else {
                restoreOld(col, row);
            }
        } else if (col == colDetail || col == colIncome || col == colOutlay) {
            ShowInfo(QStringLiteral("계정을 먼저 입력하세요."));
            restoreOld(col, row);
            // Refused: the keys go to the account cell, whose title must come first.
            g.refuseEdit(colAcnt, row);
        }
    } else {
        code = long(g.cellText(colCode, row).toLongLong());
        bool ok = false;
        switch (col) {
        case colTypeName: ok = RecordEditCol(code, QStringLiteral("ctype"), value); break;
        case colAcnt:
            try {
                ok = code > 0 && CashBookStore(MainDb(), m_amountDecimals).EditColumns(
                                     code, {{CashColumn::Account, text},
                                            {CashColumn::Income, kw::grid::CellNumber(g.cellText(colIncome, row))},
                                            {CashColumn::Outlay, kw::grid::CellNumber(g.cellText(colOutlay, row))}});
                if (!ok) ShowWarning(QStringLiteral("코드[%1]에 해당하는 자료를 찾을 수 없습니다.").arg(code));
            } catch (const CashAmountRefused& e) {
                ShowWarning(e.why());
            } catch (const std::exception& e) {
                SetErr(e);
                ShowError(QStringLiteral("자료를 수정하는 중 오류가 발생했습니다."));
            }
            break;
        case colDate: ok = RecordEditCol(code, QStringLiteral("SDATE"), value); break;
        case colDetail: ok = RecordEditCol(code, QStringLiteral("DETAIL"), value); break;
        case colIncome: ok = RecordEditCol(code, QStringLiteral("INCOME"), value); break;
        case colOutlay: ok = RecordEditCol(code, QStringLiteral("OUTLAY"), value); break;
        default: return;
        }
        if (!ok) {
            restoreOld(col, row);
            // A refused amount keeps the keys on its cell: the corrected amount typed next goes to
            // the same side, not into the next amount cell as the key that ended the edit would go.
            if (col == colIncome || col == colOutlay) g.refuseEdit(col, row);
            if (col == colAcnt) {
                // The title stays as stored, so neither amount cell is closed by the title picked.
                for (int c : {int(colIncome), int(colOutlay)}) {
                    g.setCursor(c, row);
                    g.setLock(false);
                }
            }
            if (amountsBefore) {
                g.setText(colIncome, row, amountsBefore->first);
                g.setText(colOutlay, row, amountsBefore->second);
            }
        }
        // An amount of 0 shows as an empty cell, as the listing shows it.
        else if ((col == colIncome || col == colOutlay) && value.toDouble() == 0) g.setText(col, row, QString());
        saved = ok;
    }
    if (saved && code > 0 && (col == colAcnt || col == colIncome || col == colOutlay)) {
        CalcBalance(row);
        SetTotalFormulas();
        if (isSpecialCompany()) MarkDuplicateAmounts();
    }
}

QPoint frmCashbook::typeableCell(int col, int row, int dir) const
{
    const fpSpread& g = *spList;
    const auto typeable = [&g](int c, int r) { return !g.isColHidden(c) && !g.cellStyle(c, r).locked; };
    for (int c = col, r = row; r >= 1 && r <= g.maxRows();) {
        if (typeable(c, r)) return QPoint(c, r);
        c += dir;
        if (c < 1 || c > g.maxCols()) {
            r += dir;
            c = dir > 0 ? 1 : g.maxCols();
        }
    }
    return QPoint(col, row);   // nothing to type in that way: the grid's own move
}

void frmCashbook::spList_LeaveCell(int col, int row, int newCol, int newRow, bool& cancel)
{
    fpSpread& g = *spList;
    const int last = g.maxRows();
    const int move = std::exchange(m_typingMove, 0);
    // Enter or Tab onto a cell that takes no keys (the side an account title closed, the balance)
    // goes on to the next cell that does, as typing goes on there.
    if (move != 0 && newCol >= 1 && newRow >= 1) {
        const QPoint to = typeableCell(newCol, newRow, move);
        if (to != QPoint(newCol, newRow)) {
            bool held = false;
            spList_LeaveCell(col, row, to.x(), to.y(), held);
            cancel = true;
            if (!held) g.setActiveCell(to.x(), to.y());
            return;
        }
    }
    if (newRow != row && newRow == last && newCol != colAcnt && g.cellText(colAcnt, last).isEmpty()) {
        cancel = true;
        g.setActiveCell(colAcnt, last);
        return;
    }
    if (newRow == row && row == last - 1 && col == colIncome && newCol == colOutlay && m_bEnterKey &&
        kw::grid::CellNumber(g.cellText(colIncome, row)) != 0) {
        cancel = true;
        g.setActiveCell(colAcnt, row + 1);
    }
}

void frmCashbook::AccountPick()
{
    fpSpread& g = *spList;
    if (g.maxRows() <= 0) return;
    // What is being typed ends first, by its cell's rules: a date, a detail or an amount is stored
    // (the title picked goes with them) or refused with its message, the keys kept in its cell and
    // nothing picked. A title being typed is what the pick replaces: it stays typed under the
    // picker, and is there to go on with when nothing is picked.
    const bool typingTitle = g.isEditing() && g.activeCol() == colAcnt && g.editText() != g.cellText(colAcnt, g.activeRow());
    if (!typingTitle && !kw::controls::EndPendingInput(this)) return;
    const int row = g.activeRow();
    QString result;
    {
        frmCashFindAcnt picker(this);
        picker.exec();
        result = picker.Result();
    }
    if (!result.isEmpty()) {
        m_sOldText = g.cellText(colAcnt, row);
        g.setText(colAcnt, row, result.mid(result.indexOf(QLatin1Char(' ')) + 1));
        QScopedValueRollback busy(m_bInEndEdit, true);
        try {
            endEdit(colAcnt, row, true);
        } catch (const std::exception& e) {
            ShowProcError(e, QStringLiteral("spList_EditMode"), QStringLiteral("frmCashbook"), QStringLiteral("Form"));
        }
    } else if (typingTitle && g.isEditing()) {
        g.setFocus();
        return;
    }
    g.setActiveCell(colDetail, g.activeRow());
    g.setFocus();
}

void frmCashbook::mnuTool_ReBaln_Click()
{
    const QString text = QStringLiteral("                    [잔액 재정리]\r\n\r\n"
                                        "이월금액이 맞지 않는 경우 재계산을 통하여 자동으로 맞춥니다.\r\n"
                                        "자료의 양에 따라 다소 시간이 걸릴 수도 있습니다.\r\n\r\n진행하시겠습니까?");
    if (AskYesNo(text, QString(), false) != kw::ui::vbYes) return;
    try {
        kw::ui::WaitCursor wait;
        CashBookStore(MainDb(), m_amountDecimals).RebuildBalances();
    } catch (const std::exception& e) {
        ShowProcError(e, QStringLiteral("mnuTool_ReBaln_Click"), QStringLiteral("frmCashbook"), QStringLiteral("Form"));
        return;
    }
    ShowInfo(QStringLiteral("잔액 재정리를 완료 하였습니다."));
}

void frmCashbook::btnPrint_Click()
{
    // The entry being typed is stored (or refused) before the book is printed as it stands.
    if (!g_oPreview || !kw::controls::EndPendingInput(this)) return;
    g_oPreview->SpreadPreview(spList, QStringLiteral("frmCashbook"), m_sTitle, QString(), PeriodCaption(DTPicker[0], DTPicker[1]),
                              2, 0.8, 0.25, 0.5, 0.5, true, 1, QString(), false, 16, true, true);
}

void frmCashbook::btnExcel_Click()
{
    if (kw::controls::EndPendingInput(this)) ExportToExcelFile(*spList);
}

void frmCashbook::cmdAdvn_Click() { PickEasyPeriod(this, DTPicker[0], DTPicker[1]); }

void frmCashbook::btnSel_Click()
{
    frmCashbookList list(this);
    list.exec();
}

void frmCashbook::btnSelSum_Click()
{
    frmCashbookListSum sums(this);
    sums.exec();
}
