/*
 * Shows pay records in a grid with search strips, a command strip and a hidden bank-transfer grid,
 * and refills the grid on every filter or sort change. A query runs from the controls through
 * currentFilter, BuildPaylistSql and LoadPaylist into grid rows, adding allowance summaries from
 * one batch load of pay lines, then subtotals and a grand total. When special() holds, it also
 * adds extra mode boxes, colouring of column 7, cell notes and the spExcel transfer rows. The sort
 * options move a key column to the front, and m_lCol* tracks the moves so that both row filling
 * and the filter's key order follow them. Ticks in column 17 choose records for statement printing
 * and e-mail, which go through the PaylistSeams openers; m_bLoaded, m_bRefreshing and
 * m_lastSortClick carry state between the handlers.
 */
#include "reports/ui/frmPaylist.h"
#include "core/ui/modSystem.h"
#include "controls/HCCombo.h"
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
#include "platform/db/DbError.h"
#include "platform/os/Clock.h"
#include "platform/os/Launcher.h"
#include "platform/settings/Registry.h"
#include "platform/spread/SpreadKeys.h"
#include "platform/spread/fpSpread.h"
#include "reports/PayStatementText.h"
#include "reports/modPaylist.h"
#include "reports/ui/KeyPreview.h"
#include "reports/ui/PaylistSeams.h"
#include "reports/ui/ReportsUi.h"
#include "shell/frmMain.h"
#include "shell/frmWords.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace kw::reports;
using kw::spread::CellType;
using kw::spread::fpSpread;
using kw::spread::MergeMode;
using kw::spread::OperationMode;
using kw::spread::rgb;

namespace {

// The grid layout is: columns 1 to 4 are the movable keys, 5 to 14 amounts, 15 memo, 16 statement
// button, 17 tick, 18 account, 19 and 20 hidden codes, 21 e-mail date, and 22 allowance summary.
constexpr int kCols = 22;
constexpr int kColButton = 16;
constexpr int kColTick = 17;
constexpr int kColPayCode = 19;
constexpr int kColStaffCode = 20;
// These are the ten amount columns, 5 to 14. Each gets a sum in the total row and in every
// subtotal row.
const QVector<int> kSumCols = {5, 8, 10, 6, 7, 11, 12, 13, 9, 14};

const QString kConfig = QStringLiteral("Config");
const QString kKeyHidden = QStringLiteral("CHKHSTAFFSHOW");
const QString kKeyOutStaff = QStringLiteral("급여내역_OutStaff_Show");

} // namespace

// The key preview and Form_Load need every control, so buildUi must run before them.
frmPaylist::frmPaylist(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPaylist"));
    setWindowTitle(QStringLiteral("급여내역"));
    // The window is deleted when it closes, so a new list is built each time it opens.
    setAttribute(Qt::WA_DeleteOnClose);
    kw::ui::SetMDIChild(this);
    buildUi();
    new kw::reports::KeyPreview(this, [this](int key, Qt::KeyboardModifiers) { return KeyPreview(key); });
    Form_Load();
}

frmPaylist::~frmPaylist() = default;

void frmPaylist::buildUi()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(2, 2, 2, 2);
    root->setSpacing(2);

    pnlTop = new QFrame(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* top = new QHBoxLayout(pnlTop);
    top->setContentsMargins(4, 3, 4, 3);
    top->setSpacing(4);
    auto* countPanel = new QFrame(pnlTop);
    countPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* countLay = new QHBoxLayout(countPanel);
    countLay->setContentsMargins(4, 1, 4, 1);
    Label4 = MakeLabel(QStringLiteral("선택수:"), countPanel);
    Label4->setObjectName(QStringLiteral("Label4"));
    lblCountRec = MakeLabel(QString(), countPanel);
    lblCountRec->setObjectName(QStringLiteral("lblCountRec"));
    lblCountRec->setMinimumWidth(kw::ui::twipsToPx(500));
    countLay->addWidget(Label4);
    countLay->addWidget(lblCountRec);
    top->addWidget(countPanel);
    cmbBusu = MakeCombo(QStringLiteral("cmbBusu"), 1500, pnlTop);
    top->addWidget(cmbBusu);
    // Check1[0] excludes the department, Check1[1] excludes the search text, and Check1[2] and
    // Check1[3] are the modes that RefreshPaylist reads.
    static const char* const checkCaptions[4] = {"제외", "제외", "수당,미공제 제외", "상여금 *제외"};
    for (int i = 0; i < 4; ++i) Check1[i] = MakeCheck(QStringLiteral("Check1_%1").arg(i), QString::fromUtf8(checkCaptions[i]), pnlTop);
    top->addWidget(Check1[0]);
    cmbMenu = MakeCombo(QStringLiteral("cmbMenu"), 1300, pnlTop);
    top->addWidget(cmbMenu);
    htData = new HCText(pnlTop);
    htData->setObjectName(QStringLiteral("htData"));
    htData->setIMEMode(10);   // Hangul input
    htData->setMinimumWidth(kw::ui::twipsToPx(1500));
    top->addWidget(htData);
    top->addWidget(Check1[1]);
    hcmbUnit = new HCCombo(pnlTop);
    hcmbUnit->setObjectName(QStringLiteral("hcmbUnit"));
    hcmbUnit->setMinimumWidth(kw::ui::twipsToPx(800));
    top->addWidget(hcmbUnit);
    top->addWidget(Check1[2]);
    top->addWidget(Check1[3]);
    // These two boxes stay hidden unless Form_Load finds special() true.
    Check1[2]->hide();
    Check1[3]->hide();
    top->addStretch(1);
    root->addWidget(pnlTop);

    pnlBottom = new QFrame(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    pnlBottom->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* bottom = new QHBoxLayout(pnlBottom);
    bottom->setContentsMargins(4, 3, 4, 3);
    bottom->setSpacing(4);
    bottom->addWidget(MakeLabel(QStringLiteral("정렬:"), pnlBottom));
    static const char* const sortCaptions[4] = {"날짜", "부서", "직위", "사원명"};
    for (int i = 0; i < 4; ++i) {
        optSelect[i] = new QRadioButton(QString::fromUtf8(sortCaptions[i]), pnlBottom);
        optSelect[i]->setObjectName(QStringLiteral("optSelect_%1").arg(i));
        bottom->addWidget(optSelect[i]);
    }
    bottom->addSpacing(8);
    chkHStaffShow = MakeCheck(QStringLiteral("chkHStaffShow"), QStringLiteral("숨긴사원 포함"), pnlBottom);
    chkOutStaff = MakeCheck(QStringLiteral("chkOutStaff"), QStringLiteral("퇴사자 제외"), pnlBottom);
    bottom->addWidget(chkHStaffShow);
    bottom->addWidget(chkOutStaff);
    cmbDate = MakeCombo(QStringLiteral("cmbDate"), 1200, pnlBottom);
    bottom->addWidget(cmbDate);
    htDate = new HCTerm(pnlBottom);
    htDate->setObjectName(QStringLiteral("htDate"));
    bottom->addWidget(htDate);
    bottom->addStretch(1);
    root->addWidget(pnlBottom);

    // The commands in a strip of their own below the two search strips: the search controls, a whole
    // period and the buttons side by side would need more than a 1,024 pixel screen gives the window.
    // The record commands stand left, the list's commands right.
    pnlButtons = new QFrame(this);
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    pnlButtons->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* buttons = new QHBoxLayout(pnlButtons);
    buttons->setContentsMargins(4, 3, 4, 3);
    buttons->setSpacing(4);
    btnQuery = MakeButton(QStringLiteral("btnQuery"), QStringLiteral("조회 F5  "), pnlButtons);
    btnAdd = MakeButton(QStringLiteral("btnAdd"), QStringLiteral("추가 F2  "), pnlButtons);
    btnRecEdit = MakeButton(QStringLiteral("btnRecEdit"), QStringLiteral("수정 &E   "), pnlButtons);
    btnRecDel = MakeButton(QStringLiteral("btnRecDel"), QStringLiteral("삭제 F4  "), pnlButtons);
    for (QPushButton* b : {btnQuery, btnAdd, btnRecEdit, btnRecDel}) buttons->addWidget(b);
    buttons->addStretch(1);
    btnExcel_Pay = MakeButton(QStringLiteral("btnExcel_Pay"), QStringLiteral("급여엑셀    "), pnlButtons);
    // This export button is shown only when special() holds, since only then is spExcel filled.
    btnExcel_Pay->hide();
    btnEmail = MakeButton(QStringLiteral("btnEmail"), QStringLiteral("Email전송  "), pnlButtons);
    btnPayPrint = MakeButton(QStringLiteral("btnPayPrint"), QStringLiteral("급여명세서인쇄         "), pnlButtons);
    btnWord = MakeButton(QStringLiteral("btnWord"), QStringLiteral("알림말설정     "), pnlButtons);
    btnTotalPay = MakeButton(QStringLiteral("btnTotalPay"), QStringLiteral("집계현황    "), pnlButtons);
    btnPrint = MakeButton(QStringLiteral("btnPrint"), QStringLiteral("인쇄 F7  "), pnlButtons);
    btnExcel = MakeButton(QStringLiteral("btnExcel"), QStringLiteral("엑셀 F8  "), pnlButtons);
    btnClose = MakeButton(QStringLiteral("btnClose"), QStringLiteral("닫기 &C   "), pnlButtons);
    for (QPushButton* b : {btnExcel_Pay, btnEmail, btnPayPrint, btnWord, btnTotalPay, btnPrint, btnExcel, btnClose})
        buttons->addWidget(b);
    root->addWidget(pnlButtons);

    pnlPaylist = new QFrame(this);
    pnlPaylist->setObjectName(QStringLiteral("pnlPaylist"));
    auto* gridLay = new QVBoxLayout(pnlPaylist);
    gridLay->setContentsMargins(0, 0, 0, 0);
    spList = new fpSpread(pnlPaylist);
    spList->setObjectName(QStringLiteral("spList"));
    // spExcel is never shown or laid out. It only holds the bank-transfer rows for btnExcel_Pay to
    // export.
    spExcel = new fpSpread(pnlPaylist);
    spExcel->setObjectName(QStringLiteral("spExcel"));
    spExcel->hide();
    gridLay->addWidget(spList);
    root->addWidget(pnlPaylist, 1);
    // Headers and widths are set here. Cell types come later, in InitPaylistSpread during
    // Form_Load.
    DesignGrid();

    // The window is never smaller than its strips need (each control at its least size, a whole
    // period among them) and a grid of a few rows: made smaller, the layout would squeeze the
    // controls under their sizes. That is more than 4,635 by 5,000 twips.
    root->setSizeConstraint(QLayout::SetMinimumSize);
    pnlPaylist->setMinimumHeight(kw::ui::twipsToPx(3500));

    connect(btnQuery, &QPushButton::clicked, this, &frmPaylist::btnQuery_Click);
    connect(btnAdd, &QPushButton::clicked, this, &frmPaylist::btnAdd_Click);
    connect(btnRecEdit, &QPushButton::clicked, this, &frmPaylist::btnRecEdit_Click);
    connect(btnRecDel, &QPushButton::clicked, this, &frmPaylist::btnRecDel_Click);
    connect(btnPayPrint, &QPushButton::clicked, this, &frmPaylist::btnPayPrint_Click);
    connect(btnEmail, &QPushButton::clicked, this, &frmPaylist::btnEmail_Click);
    connect(btnPrint, &QPushButton::clicked, this, &frmPaylist::btnPrint_Click);
    connect(btnExcel, &QPushButton::clicked, this, &frmPaylist::btnExcel_Click);
    connect(btnExcel_Pay, &QPushButton::clicked, this, &frmPaylist::btnExcel_Pay_Click);
    connect(btnTotalPay, &QPushButton::clicked, this, &frmPaylist::btnTotalPay_Click);
    connect(btnWord, &QPushButton::clicked, this, &frmPaylist::btnWord_Click);
    connect(btnClose, &QPushButton::clicked, this, [this] { kw::ui::UnloadForm(this); });
    for (int i = 0; i < 4; ++i) {
        connect(optSelect[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // Only the newly checked option acts. The toggled(false) of the one that lost the
            // check is ignored.
            if (on) optSelect_Click(i);
        });
        // A click on the option already chosen re-runs the query as well.
        connect(optSelect[i], &QRadioButton::clicked, this, [this, i] {
            // The m_lastSortClick test keeps a click that has just chosen a new option from
            // querying a second time after toggled already did.
            if (optSelect[i]->isChecked() && m_bLoaded && m_lastSortClick == i) optSelect_Click(i);
            m_lastSortClick = i;
        });
    }
    for (int i = 0; i < 4; ++i)
        connect(Check1[i], &QCheckBox::clicked, this, [this] {
            // Clicks before the window shows start no query.
            if (isVisible()) RefreshPaylist();
        });
    connect(cmbMenu, &QComboBox::activated, this, &frmPaylist::cmbMenu_Click);
    // Filling the combo in Form_Load changes its index while the window is hidden, and
    // cmbBusu_Click ignores those changes.
    connect(cmbBusu, &QComboBox::currentIndexChanged, this, &frmPaylist::cmbBusu_Click);
    connect(chkHStaffShow, &QCheckBox::clicked, this, [this] {
        // This box only stores the choice, which takes effect at the next query.
        kw::settings::SaveSetting(g_sAppTitle, kConfig, kKeyHidden,
                                  chkHStaffShow->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    });
    connect(chkOutStaff, &QCheckBox::clicked, this, &frmPaylist::chkOutStaff_Click);
    connect(htData, &HCText::KeyPress, this, [this](short& key) {
        // Key 13 is Enter, which runs the query from the search text box.
        if (key == 13) RefreshPaylist();
    });
    connect(spList, &fpSpread::click, this, &frmPaylist::spList_Click);
    // A double click opens the active record for editing, like the edit button.
    connect(spList, &fpSpread::dblClick, this, [this](int, int) { btnRecEdit_Click(); });
    connect(spList, &fpSpread::blockSelected, this, &frmPaylist::spList_BlockSelected);
    connect(spList, &fpSpread::keyDown, this, &frmPaylist::spList_KeyDown);
    connect(spList, &fpSpread::buttonClicked, this, &frmPaylist::spList_ButtonClicked);
    connect(spList, &fpSpread::mouseDown, this, &frmPaylist::spList_MouseDown);
    connect(spList, &fpSpread::colWidthChange, this, &frmPaylist::spList_ColWidthChange);
}

bool frmPaylist::special() const { return IsSpecialBizNo(g_sBizNo); }

void frmPaylist::Form_Load()
{
    // The one company's controls show before the window takes its opening size, which makes room for them.
    if (special()) {
        Check1[2]->show();
        btnExcel_Pay->show();
        Check1[3]->show();
    }
    // The opening size is set after those controls are shown, so it leaves room for them.
    resize(kw::ui::twipsToPx(15300), kw::ui::twipsToPx(9195));
    try {
        InitFormStyle(this, true);
    } catch (const std::exception& e) {
        ShowProcError(e, QStringLiteral("Form_Load"), QStringLiteral("frmPaylist"), QStringLiteral("Form"));
    }
    LoadFormIni(this);

    FillCombo(cmbBusu, QStringLiteral("bstation"), QStringLiteral("bname"), false);
    // "부서전체" goes on top with data 0, so index 0 means no department filter.
    cmbBusu->insertItem(0, QStringLiteral("부서전체"), 0);
    cmbBusu->setCurrentIndex(0);
    // The department's exclude box is disabled to match "부서전체".
    Check1[0]->setEnabled(false);

    InitPaylistSpread();
    InitSearch();
    chkHStaffShow->setChecked(kw::settings::GetSetting(g_sAppTitle, kConfig, kKeyHidden, QStringLiteral("0")) ==
                              QStringLiteral("1"));
    chkOutStaff->setChecked(kw::settings::GetSetting(g_sAppTitle, kConfig, kKeyOutStaff, QStringLiteral("0")) ==
                            QStringLiteral("1"));

    // The baseline is noted after the layout file is applied, so closing writes the file only if
    // the clerk moved or resized the window.
    m_geometry.note(this);

    const QDate today = kw::os::today();
    // The default period runs from two months back to today, as yyyy-MM-dd text.
    htDate->setText1(today.addMonths(-2).toString(QStringLiteral("yyyy-MM-dd")));
    htDate->setText2(today.toString(QStringLiteral("yyyy-MM-dd")));

    // Buttons are set from the openers registered so far. PaylistSeams calls this again whenever
    // an opener changes.
    UpdateSeamButtons();
    optSelect[0]->setChecked(true);   // runs the first query
    m_lastSortClick = 0;
    lblCountRec->setText(QString());
    // Set last, so that re-running the query by clicking the checked option works only after
    // loading.
    m_bLoaded = true;
}

void frmPaylist::UpdateSeamButtons()
{
    // An empty opener disables its button, so Add, Edit, statement printing, e-mail and totals
    // work only once their part has registered.
    btnAdd->setEnabled(bool(PayEntryOpenerFn()));
    btnRecEdit->setEnabled(bool(PayEntryOpenerFn()));
    btnPayPrint->setEnabled(bool(StatementPrintOpenerFn()));
    btnEmail->setEnabled(bool(EmailOpenerFn()));
    btnTotalPay->setEnabled(bool(TotalsOpenerFn()));
}

void frmPaylist::DesignGrid()
{
    fpSpread& g = *spList;
    g.setMaxCols(kCols);
    static const char* const headers[kCols] = {"날짜",     "부서",     "직위",     "사원명",   "기본급",     "비과세총액",
                                               "급여총액", "수당합계", "미공제합계", "지급총액", "기본공제",   "수당공제",
                                               "공제합계", "실지급액", "메모",     "명세서",   "",           "계좌번호",
                                               "급여코드", "사원코드", "이메일전송일자", "수당내역"};
    // Row 0 is the header row. The header table must keep the column map that the kCol constants
    // use.
    for (int c = 1; c <= kCols; ++c) g.setText(c, 0, QString::fromUtf8(headers[c - 1]));
    const double widths[kCols] = {8, 10, 8, 9, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 14, 7, 3, 24, 8, 8, 12, 40};
    for (int c = 1; c <= kCols; ++c) g.setColWidth(c, widths[c - 1]);
}

void frmPaylist::InitPaylistSpread()
{
    fpSpread& g = *spList;
    CommonSpreadDesign(g, true, true, true, true, true);
    g.setOperationMode(OperationMode::ExtendedSelect);
    // The key columns start in their designed order. optSelect_Click keeps these four fields in
    // step with later column moves.
    m_lColDate = 1;
    m_lColDept = 2;
    m_lColPosition = 3;
    m_lColName = 4;
    for (int c = 1; c <= 4; ++c) {
        g.setCursor(c, -1);
        g.setColMerge(MergeMode::Restricted);
    }
    // The amount columns 5 to 14 show numbers with the program's amount decimals.
    for (int c = 5; c <= 14; ++c) SetCellTypeNumber(g, c, g_lAmountDecimals, true, -1, true, false);
    g.setCursor(kColButton, -1);
    g.setCellType(CellType::Button);
    g.setTypeButtonText(QStringLiteral("명세서"));
    g.setCursor(kColTick, -1);
    g.setCellType(CellType::CheckBox);
    // The code columns are hidden but read by GetRowPayCode, statement printing and e-mail.
    for (int c : {kColPayCode, kColStaffCode}) {
        g.setCursor(c, -1);
        g.setColHidden(true);
    }

    // The transfer grid gets its six columns only when special() holds. Column 3, the transfer
    // amount, is numeric.
    if (special()) {
        fpSpread& x = *spExcel;
        x.setMaxCols(6);
        static const char* const xh[6] = {"입금은행", "입금계좌", "이체금액(원)", "예금주", "받는분통장표시내용", "내통장표시내용"};
        for (int c = 1; c <= 6; ++c) x.setText(c, 0, QString::fromUtf8(xh[c - 1]));
        CommonSpreadDesign(x, true, true, true, true, true);
        x.setOperationMode(OperationMode::ExtendedSelect);
        SetCellTypeNumber(x, 3, g_lAmountDecimals, true, -1, true, false);
    }
}

void frmPaylist::InitSearch()
{
    cmbMenu->clear();
    // The item order matters: the index becomes searchField, and cmbMenu_Click treats index 7 as
    // net pay.
    for (const char* item : {"전    체", "부    서", "직    급", "이    름", "사원구분", "사원코드", "급여형태", "실지급액"})
        cmbMenu->addItem(QString::fromUtf8(item));
    cmbMenu->setCurrentIndex(0);
    cmbDate->clear();
    // The index of this combo becomes dateKind, which chooses the date that the period filters on.
    for (const char* item : {"급여날짜", "입사일자", "퇴사일자", "급여년월"}) cmbDate->addItem(QString::fromUtf8(item));
    cmbDate->setCurrentIndex(0);
    hcmbUnit->Clear();
    hcmbUnit->AddItem(QStringLiteral("이상"));
    hcmbUnit->AddItem(QStringLiteral("이하"));
    // Index 0 and 1 become netPayCompare. The combo shows only while net pay is the search field.
    hcmbUnit->setListIndex(0);
    hcmbUnit->hide();
    // The exclude box starts disabled because "전    체" is chosen.
    Check1[1]->setEnabled(false);
}

void frmPaylist::cmbMenu_Click()
{
    const int index = cmbMenu->currentIndex();
    // Net pay searches by amount, so the text box takes numbers with separators and the compare
    // combo appears.
    if (cmbMenu->currentText() == QStringLiteral("실지급액")) {
        hcmbUnit->show();
        htData->setAcceptType(1);
        htData->setShowSeparate(true);
        // Text that is not numeric is reset to "0", so the amount search always has a number.
        if (!kw::text::IsNumericText(htData->Text())) htData->setText(QStringLiteral("0"));
    } else {
        hcmbUnit->hide();
        htData->setAcceptType(0);
        htData->setShowSeparate(false);
    }
    // Excluding makes no sense for "전    체" (index 0) or net pay (index 7), which uses the compare
    // combo.
    Check1[1]->setEnabled(index != 0 && index != 7);
    SafeSetFocus(htData);
}

void frmPaylist::cmbBusu_Click()
{
    Check1[0]->setEnabled(cmbBusu->currentIndex() > 0);
    // This runs only after the window shows, since Form_Load's fill changes the index first.
    if (isVisible()) RefreshPaylist();
}

void frmPaylist::chkOutStaff_Click()
{
    // The choice is saved only for clicks while the window is shown, then the list is queried
    // again.
    if (!isVisible()) return;
    kw::settings::SaveSetting(g_sAppTitle, kConfig, kKeyOutStaff,
                              chkOutStaff->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    RefreshPaylist();
}

bool frmPaylist::KeyPreview(int key)
{
    switch (key) {
    case Qt::Key_F5: btnQuery_Click(); return true;
    // F2 is consumed even when no pay entry opener exists, so it does nothing then.
    case Qt::Key_F2: if (btnAdd->isEnabled()) btnAdd_Click(); return true;
    // F4 needs no opener because deleting happens in this window.
    case Qt::Key_F4: btnRecDel_Click(); return true;
    case Qt::Key_F7: btnPrint_Click(); return true;
    case Qt::Key_F8: btnExcel_Click(); return true;
    default: return false;
    }
}

PaylistFilter frmPaylist::currentFilter() const
{
    PaylistFilter f;
    f.showHiddenStaff = chkHStaffShow->isChecked();
    f.excludeLeftStaff = chkOutStaff->isChecked();
    // With index 0 the filter keeps its defaults, with no department code and no exclusion.
    if (cmbBusu->currentIndex() > 0) {
        f.deptCode = GetComboData(cmbBusu, 1);
        f.deptExclude = Check1[0]->isChecked();
    }
    f.searchField = cmbMenu->currentIndex();
    f.searchText = htData->Text();
    f.searchExclude = Check1[1]->isChecked();
    f.netPayCompare = hcmbUnit->ListIndex();
    f.dateKind = cmbDate->currentIndex();
    f.dateFrom = htDate->Text1();
    f.dateTo = htDate->Text2();
    // Each grid position maps to the key now shown there. For example, after sorting by position
    // the order is Position, Date, Dept, Name.
    auto keyAt = [&](long col) {
        if (col == m_lColDate) return PaylistKey::Date;
        if (col == m_lColDept) return PaylistKey::Dept;
        if (col == m_lColPosition) return PaylistKey::Position;
        return PaylistKey::Name;
    };
    for (int c = 1; c <= 4; ++c) f.keyOrder[size_t(c - 1)] = keyAt(c);
    return f;
}

void frmPaylist::RefreshPaylist()
{
    kw::ui::WaitCursor wait;
    fpSpread& g = *spList;
    const bool features = special();
    // While this is set, recountTicks returns at once, so the refill does not recount ticks on
    // every cell.
    m_bRefreshing = true;
    // Drawing is off during the refill, and it is turned back on at the end of this method.
    g.setReDraw(false);
    if (features) {
        spExcel->setReDraw(false);
        spExcel->setMaxRows(0);
    }
    lblCountRec->setText(QString());
    // The active cell is read before the grid is cleared, so RestoreActiveCell can put it back.
    const int activeRow = g.activeRow(), activeCol = g.activeCol();
    // Clearing every row also removes the subtotal and total rows of the previous fill.
    g.setMaxRows(0);

    PaylistModes modes;
    modes.excludeAllowances = Check1[2]->isChecked();
    modes.excludeStarBonus = Check1[3]->isChecked();
    modes.special = features;

    QVector<PaylistRecord> records;
    // A period that could not be read is not said to have no records: its query's box said why.
    const bool read = LoadPaylist(BuildPaylistSql(currentFilter()), records);
    // A failed read shows an empty grid rather than part of a result.
    if (!read) records.clear();
    g.setMaxRows(int(records.size()));
    if (features) spExcel->setMaxRows(int(records.size()));

    if (records.isEmpty()) {
        // The "no results" message shows only after a successful read, and only while the window
        // is visible.
        if (read && isVisible()) ShowFloatMsg(QStringLiteral("검색된 결과가 없습니다."), 500);
    } else {
        QVector<long> codes;
        codes.reserve(records.size());
        for (const PaylistRecord& r : records) codes.push_back(r.payCode);
        // One query loads the pay lines for every record. A pay code with no lines yields an empty
        // vector.
        const QHash<long, QVector<PayLine>> lines = LoadPayLines(codes);
        for (int i = 0; i < records.size(); ++i) {
            const PaylistRecord& r = records[i];
            // Data starts at row 1 because row 0 is the header.
            const int row = i + 1;
            // The key texts go to the m_lCol* positions, so they follow the column order chosen by
            // the sort options.
            g.setText(int(m_lColDate), row, r.sdate);
            g.setText(int(m_lColDept), row, r.bname);
            g.setText(int(m_lColPosition), row, r.pname);
            g.setText(int(m_lColName), row, r.hname);
            const auto amounts = PaylistAmounts(r, modes);
            for (int c = 5; c <= 14; ++c)
                if (const auto& v = amounts[size_t(c - 5)]) g.setText(c, row, *v);
            g.setText(15, row, r.bigo);
            g.setText(18, row, PaylistAccountText(r));
            g.setText(kColPayCode, row, QString::number(r.payCode));
            g.setText(kColStaffCode, row, QString::number(r.staffCode));
            g.setText(21, row, r.emaildate);
            if (features) {
                const bool same = HasPrevMonthPay(r.staffCode, r.sdate, r.basicost + r.freecost);
                // Column 7 is blue when HasPrevMonthPay holds for the employee, date and the sum
                // of basicost and freecost, and red otherwise.
                SetBlockForeColor(g, 7, row, 7, row, same ? rgb(0, 0, 255) : rgb(255, 0, 0));
            }
            const AllowanceSummary summary = BuildAllowanceSummary(lines.value(r.payCode), g_lAmountDecimals, features);
            if (features && !summary.note.isEmpty()) {
                // The note is shown only in special mode, on the net pay cell of the row.
                g.setCursor(14, row);
                g.setCellNote(summary.note);
            }
            if (!summary.summary.isEmpty()) g.setText(22, row, summary.summary);
            if (features) {
                // spExcel row i+1 matches grid row i+1, and it gets no subtotal or total rows.
                const BankTransferRow b = MakeBankTransferRow(r);
                fpSpread& x = *spExcel;
                x.setText(1, row, b.bank);
                x.setText(2, row, b.account);
                x.setText(3, row, b.amount);
                x.setText(4, row, b.holder);
                x.setText(5, row, b.receiverText);
                x.setText(6, row, b.senderText);
            }
        }
        // The grand total row is added first, then a sum formula for each amount column.
        InsertGrandTotalRow(g, 1, true, QStringLiteral("[합 계]"), rgb(224, 240, 224));
        for (int c : kSumCols) SetColSumFormula(g, c, true);
        // Every group gets its subtotal, also a group of one row, once there are two groups.
        InsertSubTotal(g, {.keyCol = 1, .sumCols = kSumCols, .captionCol = 1, .allGroups = true});
    }

    RestoreActiveCell(g, activeCol, activeRow);
    // Every statement button gets its normal colour again, clearing the marks that
    // WritePayStatementFile left.
    g.setCursor(kColButton, -1);
    g.setTypeButtonColor(rgb(70, 130, 180));
    g.setReDraw(true);
    if (features) spExcel->setReDraw(true);
    m_bRefreshing = false;
}

// The arguments are ignored, and the whole query runs again.
void frmPaylist::UpdatePaylist(QWidget*, long, long, long) { RefreshPaylist(); }

long frmPaylist::GetRowPayCode(int row)
{
    // An empty grid gives 0 without reading a cell, and callers take 0 as "no record".
    if (spList->maxRows() <= 0) return 0;
    return long(kw::text::Val(GetCellText(*spList, kColPayCode, row)));
}

void frmPaylist::optSelect_Click(int index)
{
    // The chosen key goes to column 1 and the keys before it move right by one. For example,
    // choosing position (a = 3) turns Date 1, Dept 2, Position 3, Name 4 into Position 1, Date 2,
    // Dept 3, Name 4.
    long* keys[4] = {&m_lColDate, &m_lColDept, &m_lColPosition, &m_lColName};
    const long a = *keys[index];
    for (int j = 0; j < 4; ++j)
        if (j != index && *keys[j] < a) ++*keys[j];
    *keys[index] = 1;
    fpSpread& g = *spList;
    g.setReDraw(false);
    g.setMaxRows(0);
    // A key already in column 1 needs no move.
    if (a != 1) SpreadMyMoveCols(g, int(a), int(a), 1);
    // Merging is set again on the four key columns after the move.
    for (int c = 1; c <= 4; ++c) {
        g.setCursor(c, -1);
        g.setColMerge(MergeMode::Restricted);
    }
    g.setReDraw(true);
    RefreshPaylist();
}

void frmPaylist::recountTicks()
{
    // Counting waits until the refill is done.
    if (m_bRefreshing) return;
    int n = 0;
    for (int r = 1; r <= spList->maxRows(); ++r)
        if (spList->cellText(kColTick, r) == QStringLiteral("1")) ++n;
    lblCountRec->setText(QString::number(n));
}

QVector<int> frmPaylist::TickedRecordRows()
{
    QVector<int> rows;
    // The last grid row is never taken, and rows that IsSubTotalRow marks are skipped.
    for (int r = 1; r <= spList->maxRows() - 1; ++r)
        if (GetCellText(*spList, kColTick, r) == QStringLiteral("1") && !IsSubTotalRow(*spList, r)) rows.push_back(r);
    return rows;
}

QString frmPaylist::TickedPayCodes()
{
    QStringList items;
    for (int r : TickedRecordRows())
        items << GetCellText(*spList, kColPayCode, r) + QLatin1Char(',') + GetCellText(*spList, kColStaffCode, r);
    return items.join(QLatin1Char(';'));
}

// Ticks belong to record rows: the subtotal and total rows (marked in their row header) carry no
// tick box and are never ticked, by a click, Space or a block selection.
void frmPaylist::toggleTick(int row)
{
    // Rows outside the grid, such as active row 0 of an empty grid, are ignored.
    if (row < 1 || row > spList->maxRows() || !spList->cellTagAt(0, row).isEmpty()) return;
    const bool ticked = GetCellText(*spList, kColTick, row) == QStringLiteral("1");
    spList->setText(kColTick, row, ticked ? QString() : QStringLiteral("1"));
}

void frmPaylist::spList_Click(int col, int row)
{
    // Subtotal and total rows carry no tick and no statement button.
    if (row < 1 || !spList->cellTagAt(0, row).isEmpty()) return;
    // Only the tick column and the statement button column respond to a single click.
    if (col == kColTick) {
        toggleTick(row);
    } else if (col == kColButton) {
        WritePayStatementFile(col, row);
    }
}

void frmPaylist::spList_KeyDown(int& key, int shift)
{
    // Space ticks the record of the active row, as a click on its tick cell does.
    if (key == kw::spread::vbKeySpace && shift == 0) {
        // Setting key to 0 stops the grid from acting on the Space itself.
        key = 0;
        toggleTick(spList->activeRow());
    }
}

void frmPaylist::spList_BlockSelected(int, int row, int, int row2)
{
    // Each row in the block flips. For example, rows 3 to 5 with only row 4 ticked end with 3 and
    // 5 ticked and 4 unticked.
    for (int r = row; r <= row2; ++r) toggleTick(r);
    recountTicks();
}

void frmPaylist::spList_ButtonClicked(int col, int, int)
{
    // A click on a tick cell updates the count of ticked records.
    if (col == kColTick) recountTicks();
}

void frmPaylist::spList_MouseDown(int button, int, int, int)
{
    if (button == 2) ShowSpreadPopupMenu(this, *spList, true, QString(), false, true, false, nullptr);
}

void frmPaylist::spList_ColWidthChange(int col1, int col2)
{
    // Width changes while the grid is hidden are not saved.
    if (!spList->isVisible()) return;
    for (int c = col1; c <= col2; ++c) SaveSpreadIni(this, spList, c);
}

void frmPaylist::btnQuery_Click() { RefreshPaylist(); }

void frmPaylist::btnAdd_Click()
{
    const PayEntryOpener& open = PayEntryOpenerFn();
    if (!open) return;
    // Mode 1 opens the pay entry window for a new record, with no code and no name.
    open({1, 0, QString(), this});
}

void frmPaylist::btnRecEdit_Click()
{
    const long code = GetRowPayCode(-2);
    // A code of 0 means no record is under the active row, so the clerk is asked to choose one.
    if (code == 0) {
        ShowInfo(QStringLiteral("먼저 그리드에서 수정할 자료를 선택하세요."));
        SafeSetFocus(spList);
        return;
    }
    const PayEntryOpener& open = PayEntryOpenerFn();
    if (!open) return;
    // Mode 2 edits the active row's record, with the name from that row's name column.
    open({2, code, GetCellText(*spList, int(m_lColName), -2), this});
}

void frmPaylist::btnRecDel_Click()
{
    RecDelete();
    SafeSetFocus(spList);
}

void frmPaylist::RecDelete()
{
    const long code = GetRowPayCode(-2);
    if (code == 0) {
        ShowInfo(QStringLiteral("삭제할 자료를 선택하세요."));
        return;
    }
    // Several selected rows delete each row's record. Rows whose code reads as 0 are skipped.
    const QVector<int> selected = spList->selectedRows();
    const int n = int(selected.size());
    QVector<long> codes;
    if (n == 1) {
        // Any answer other than 6 cancels without deleting.
        if (AskYesNo(QStringLiteral("선택된 자료를 정말로 삭제 하시겠습니까?"), QStringLiteral("삭제"), false) != 6) return;
        codes.push_back(code);
    } else {
        if (AskYesNo(QStringLiteral("[%1]개의 자료을 정말로 삭제 하시겠습니까?").arg(n), QStringLiteral("급여내역삭제"), false) != 6)
            return;
        for (int r : selected)
            if (const long c = GetRowPayCode(r)) codes.push_back(c);
    }
    PayDeleteResult result;
    try {
        result = DeletePayRecords(codes);
    } catch (const kw::db::DbException&) {
        // The data-access box has told what failed; nothing was deleted.
        RefreshPaylist();
        return;
    } catch (const std::exception& e) {
        ShowProcError(e, QStringLiteral("RecDelete"), objectName(), QStringLiteral("Form"));
        RefreshPaylist();
        return;
    }
    for (long missing : result.missing)
        ShowWarning(QStringLiteral("코드[%1]에 해당하는 자료를 삭제할 수 없습니다.").arg(missing));
    if (n == 1) {
        if (!result.deleted.isEmpty()) ShowFloatMsg(QStringLiteral("자료를 삭제하였습니다."), 500);
    } else {
        // The count comes from the records actually deleted, which can be fewer than the rows
        // selected.
        ShowFloatMsg(QStringLiteral("[%1] 개의 자료를 삭제하였습니다.").arg(result.deleted.size()), 500);
    }
    RefreshPaylist();
}

void frmPaylist::btnPayPrint_Click()
{
    // Only ticked record rows are printed. Selection alone is not enough.
    const QVector<int> rows = TickedRecordRows();
    if (rows.isEmpty()) {
        ShowInfo(QStringLiteral("급여명세서 출력 시 사원을 선택 후에 클릭 해주세요.   "));
        return;
    }
    const StatementPrintOpener& open = StatementPrintOpenerFn();
    if (!open) return;
    QVector<StatementItem> items;
    for (int r : rows)
        items.push_back({r, long(kw::text::Val(GetCellText(*spList, kColStaffCode, r))),
                         long(kw::text::Val(GetCellText(*spList, kColPayCode, r)))});
    // rowCount is the full grid length, including subtotal and total rows.
    open(this, spList->maxRows(), items);
}

void frmPaylist::btnEmail_Click()
{
    try {
        const QString codes = TickedPayCodes();
        if (codes.isEmpty()) {
            ShowInfo(QStringLiteral("이메일 전송시 사원을 선택 후에 클릭 해주세요.   "));
            return;
        }
        const EmailOpener& open = EmailOpenerFn();
        if (!open) return;
        // A true result means some mail went out, so the list is refilled to show the new sent
        // dates.
        if (open(this, codes)) RefreshPaylist();
    } catch (const std::exception& e) {
        ShowProcError(e, QStringLiteral("btnEmail_Click"), QStringLiteral("frmPaylist"), QStringLiteral("Form"));
    }
}

void frmPaylist::btnPrint_Click()
{
    // Without a preview object, printing does nothing.
    if (!g_oPreview) return;
    g_oPreview->SpreadPreview(spList, QStringLiteral("frmPaylist"), QStringLiteral("급여 리스트"), g_sCompanyName, QString(),
                              1, 0.3, 0.2, 0.5, 0.5, false, 1, QString(), false, 16, true, true);
}

void frmPaylist::btnExcel_Click() { ExportToExcelFile(*spList, QStringLiteral("Sheet1"), true, false, false, true, true, false); }

void frmPaylist::btnExcel_Pay_Click()
{
    // This exports the transfer grid, which RefreshPaylist fills only when special() holds.
    ExportToExcelFile(*spExcel, QStringLiteral("Sheet1"), true, false, false, true, true, false);
}

void frmPaylist::btnTotalPay_Click()
{
    if (const TotalsOpener& open = TotalsOpenerFn()) open();
}

void frmPaylist::btnWord_Click()
{
    auto* words = new frmWords;
    words->setAttribute(Qt::WA_DeleteOnClose);
    // The words window is modal and is deleted when it closes.
    ShowModalForm(words, this);
}

void frmPaylist::WritePayStatementFile(int col, int row)
{
    const long code = GetRowPayCode(-2);
    // A code of 0 means no record, and then no file is written.
    if (code == 0) return;
    StatementData data;
    QStringList lines;
    try {
        if (!LoadStatementData(code, data)) {
            // The old file at the statement path is removed, so it cannot be opened as this
            // record's statement.
            QFile::remove(PayStatementPath());
            ShowInfo(QStringLiteral("이 급여내역을 찾을 수 없어 명세서를 만들 수 없습니다. 목록을 다시 조회해 주세요."));
            return;
        }
        // The name comes from the clicked row's name column, wherever the sort has moved that
        // column.
        data.nameCell = GetCellText(*spList, int(m_lColName), row);
        lines = BuildPayStatementLines(data, special());
    } catch (const std::exception& e) {
        ShowProcError(e, QStringLiteral("WritePayStatementFile"), QStringLiteral("frmPaylist"), QStringLiteral("Form"));
        return;
    }
    const QString path = PayStatementPath();
    QString error;
    if (!WriteStatementFile(path, lines, &error)) {
        ShowWarning(QStringLiteral("명세서 파일을 쓸 수 없습니다.\n") + error);
        return;
    }
    spList->setCursor(col, row);
    // This marks the clicked row's button as opened. The next refill restores its colour.
    spList->setTypeButtonColor(rgb(135, 206, 235));
    // The written file is opened, or its path shown.
    OpenDocumentOrShowPath(path);
}

void frmPaylist::closeEvent(QCloseEvent* e)
{
    // The layout file is written only when the window moved or resized after loading.
    m_geometry.saveIfChanged(this);
    e->accept();
}
