/*
 * Lists employees in a grid with search filters, a total row and actions that open, hide, restore
 * or delete the selected employee. A search gathers the filter widgets into a StaffSearch, builds
 * bound SQL from it and refills the grid row by row, then appends a total row of column sums. With
 * the company features (m_bCompanyFeatures, read once in the constructor) a department filter
 * appears, the allowance and sum columns show, and the 당월급여 column is typed in place: onEditMode
 * saves each finished figure at once and paints it red when it differs from the row's sum. Hide,
 * restore and delete re-query afterwards. The window's layout is saved on close only when it moved
 * or resized.
 */
#include "staff/ui/frmStaff.h"
#include "controls/HCTerm.h"
#include "controls/HCText.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "core/ui/FormWindow.h"
#include "core/ui/WaitCursor.h"
#include "core/ui/Units.h"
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
#include "platform/spread/SpreadKeys.h"
#include "platform/spread/fpSpread.h"
#include "staff/StaffCommon.h"
#include "staff/StaffDb.h"
#include "staff/StaffRecord.h"
#include "staff/ui/StaffUi.h"
#include "staff/ui/StaffWindows.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

using namespace kw::staff;
using kw::spread::fpSpread;
using kw::spread::rgb;

namespace {

// Settings section and key of the "퇴사자 안보기" check, stored as "1" or "0"; InitSearch reads it with
// "1" as the default, so the check starts ticked when nothing is stored.
const QString kConfig = QStringLiteral("Config");
const QString kOutStaffShow = QStringLiteral("OutStaff_Show");

// Header text and width of one grid column.
struct ColumnDesign {
    const char* header;
    double width;   // 0: the grid's default
};
// Indexed by column number minus one: column c takes entry c-1, so the order here is the grid's
// column order, 1 to ColCount.
const ColumnDesign kColumns[frmStaff::ColCount] = {
    {"부서", 7.12},      {"직위", 4.25},     {"사원코드", 7.75}, {"사원명", 6.37},   {"급여방법", 7.37},
    {"분모", 4.87},      {"월급여", 8.5},    {"교통비", 8.5},    {"식대", 8.5},      {"육아수당", 8.5},
    {"직책수당", 8.5},   {"합계액", 8.5},    {"당월급여", 0},    {"입사일자", 9.25}, {"E-MAIL", 16.37},
    {"고용형태", 7.37},  {"전화번호", 11.83}, {"주민번호", 12.75}, {"퇴사일자", 9.25}, {"4대보험", 0},
    {"소득세", 7},       {"메모", 15.25},    {"사원CODE", 10.5}, {"부서CODE", 10.5}, {"직급CODE", 10.5},
    {"사원구분", 0},     {"당월급여구분", 0}};

// Same-row sum of columns 7 to 11, the 월급여 to 직책수당 headers in kColumns, so the cell follows any
// change to those cells.
QString rowSumFormula() { return QStringLiteral("RC7+RC8+RC9+RC10+RC11"); }

} // namespace

// Order matters: buildUi creates the widgets, m_bCompanyFeatures must be read before
// InitStaffListSpread designs the columns from it, and the first SearchStaff runs while m_loading
// is still true.
frmStaff::frmStaff(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmStaff"));
    setWindowTitle(QStringLiteral("사원관리"));
    setAttribute(Qt::WA_DeleteOnClose);
    kw::ui::SetMDIChild(this);
    buildUi();

    // The design size is kept in twips and turned into pixels here.
    resize(kw::ui::twipsToPx(15300), kw::ui::twipsToPx(9195));
    InitFormStyle(this, true);
    m_bCompanyFeatures = OneCompanyFeatures();
    if (m_bCompanyFeatures) {
        FillCombo(cmbBusu, QStringLiteral("bstation"), QStringLiteral("bname"), false);
        // Entry 0 carries data 0 and stands for every department; currentSearch applies a
        // department only for an index above 0.
        cmbBusu->insertItem(0, QStringLiteral("부서전체"), 0);
        cmbBusu->setCurrentIndex(0);
        lblBusu->setVisible(true);
        cmbBusu->setVisible(true);
        Check1_0->setVisible(true);
        // The 제외 check stays disabled until a department is picked (the cmbBusu handler in
        // buildUi).
        Check1_0->setEnabled(false);
    }
    InitStaffListSpread();
    LoadFormIni(this, false, QString(), false, false);
    // Taken after LoadFormIni so closeEvent compares against the restored layout, not the designed
    // one.
    m_geometry[0] = kw::ui::FormLeft(this);
    m_geometry[1] = kw::ui::FormTop(this);
    m_geometry[2] = kw::ui::FormWidth(this);
    m_geometry[3] = kw::ui::FormHeight(this);
    htDate->ToDay();
    InitSearch();
    // m_loading is still true here, so an empty first result shows no "no results" message.
    SearchStaff();
    m_loading = false;
}

frmStaff::~frmStaff() = default;

// Builds two button rows and the grid, then wires buttons, checks, grid events and function keys
// to the methods below.
void frmStaff::buildUi()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(2, 2, 2, 2);
    root->setSpacing(2);
    using kw::staff::ui::Button;

    pnlTop = new QWidget(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    auto* top = new QHBoxLayout(pnlTop);
    top->setContentsMargins(4, 2, 4, 2);
    top->addWidget(new QLabel(QStringLiteral("검 색:"), pnlTop));
    cmbMenu = new QComboBox(pnlTop);
    cmbMenu->setObjectName(QStringLiteral("cmbMenu"));
    top->addWidget(cmbMenu);
    htData = new HCText(pnlTop);
    htData->setObjectName(QStringLiteral("htData"));
    htData->setIMEMode(10);
    htData->setMinimumWidth(140);
    top->addWidget(htData);
    chkHStaffShow = new QCheckBox(QStringLiteral("숨김처리된 사원보기"), pnlTop);
    chkHStaffShow->setObjectName(QStringLiteral("chkHStaffShow"));
    chkOutStaff = new QCheckBox(QStringLiteral("퇴사자 안보기"), pnlTop);
    chkOutStaff->setObjectName(QStringLiteral("chkOutStaff"));
    top->addWidget(chkHStaffShow);
    top->addWidget(chkOutStaff);
    top->addStretch(1);
    btnDetail = Button(QStringLiteral("btnDetail"), QStringLiteral("상세설정    "), pnlTop);
    btnPrint = Button(QStringLiteral("btnPrint"), QStringLiteral("인쇄 F7  "), pnlTop);
    btnExcel = Button(QStringLiteral("btnExcel"), QStringLiteral("엑셀 F8  "), pnlTop);
    btnShow = Button(QStringLiteral("btnShow"), QStringLiteral("사원살림    "), pnlTop);
    btnClose = Button(QStringLiteral("btnClose"), QStringLiteral("닫기 &C   "), pnlTop);
    for (QPushButton* b : {btnDetail, btnPrint, btnExcel, btnShow, btnClose}) top->addWidget(b);
    root->addWidget(pnlTop);

    pnlTop1 = new QWidget(this);
    pnlTop1->setObjectName(QStringLiteral("pnlTop1"));
    auto* top1 = new QHBoxLayout(pnlTop1);
    top1->setContentsMargins(4, 2, 4, 2);
    top1->addWidget(new QLabel(QStringLiteral("기 간:"), pnlTop1));
    cmbDate = new QComboBox(pnlTop1);
    cmbDate->setObjectName(QStringLiteral("cmbDate"));
    top1->addWidget(cmbDate);
    htDate = new HCTerm(pnlTop1);
    htDate->setObjectName(QStringLiteral("htDate"));
    top1->addWidget(htDate);
    lblBusu = new QLabel(QStringLiteral("부 서:"), pnlTop1);
    lblBusu->setObjectName(QStringLiteral("lblBusu"));
    cmbBusu = new QComboBox(pnlTop1);
    cmbBusu->setObjectName(QStringLiteral("cmbBusu"));
    cmbBusu->setMinimumWidth(110);
    Check1_0 = new QCheckBox(QStringLiteral("제외"), pnlTop1);
    Check1_0->setObjectName(QStringLiteral("Check1_0"));
    // The department label, list and 제외 check start hidden; the constructor shows them only with
    // the company features.
    for (QWidget* w : {static_cast<QWidget*>(lblBusu), static_cast<QWidget*>(cmbBusu), static_cast<QWidget*>(Check1_0)}) {
        top1->addWidget(w);
        w->setVisible(false);
    }
    Check1_0->setEnabled(false);
    top1->addStretch(1);
    btnQuery = Button(QStringLiteral("btnQuery"), QStringLiteral("조회 F5  "), pnlTop1);
    btnRecAdd = Button(QStringLiteral("btnRecAdd"), QStringLiteral("추가 F2  "), pnlTop1);
    btnRecEdit = Button(QStringLiteral("btnRecEdit"), QStringLiteral("수정 &E   "), pnlTop1);
    btnHide = Button(QStringLiteral("btnHide"), QStringLiteral("사원숨김    "), pnlTop1);
    btnRecDel = Button(QStringLiteral("btnRecDel"), QStringLiteral("삭제 F4  "), pnlTop1);
    for (QPushButton* b : {btnQuery, btnRecAdd, btnRecEdit, btnHide, btnRecDel}) top1->addWidget(b);
    root->addWidget(pnlTop1);

    pnlStaff = new QWidget(this);
    pnlStaff->setObjectName(QStringLiteral("pnlStaff"));
    auto* body = new QVBoxLayout(pnlStaff);
    body->setContentsMargins(0, 0, 0, 0);
    spList = new fpSpread(pnlStaff);
    spList->setObjectName(QStringLiteral("spList"));
    body->addWidget(spList);
    root->addWidget(pnlStaff, 1);

    connect(btnQuery, &QPushButton::clicked, this, &frmStaff::SearchStaff);
    connect(btnRecAdd, &QPushButton::clicked, this, &frmStaff::RecAdd);
    connect(btnRecEdit, &QPushButton::clicked, this, &frmStaff::RecEdit);
    // After a delete, focus goes back to the grid whatever RecDelete did.
    connect(btnRecDel, &QPushButton::clicked, this, [this] {
        RecDelete();
        SafeSetFocus(spList);
    });
    connect(btnHide, &QPushButton::clicked, this, &frmStaff::RecHide);
    connect(btnShow, &QPushButton::clicked, this, &frmStaff::RecShow);
    connect(btnDetail, &QPushButton::clicked, this, &frmStaff::RecDetail);
    connect(btnPrint, &QPushButton::clicked, this, &frmStaff::PrintList);
    connect(btnExcel, &QPushButton::clicked, this, &frmStaff::ExportList);
    connect(btnClose, &QPushButton::clicked, this, [this] { kw::ui::UnloadForm(this); });
    connect(chkHStaffShow, &QCheckBox::clicked, this, &frmStaff::SearchStaff);
    // The check is stored at once, so the next window opened starts with the same choice, then the
    // list is searched again.
    connect(chkOutStaff, &QCheckBox::clicked, this, [this] {
        kw::settings::SaveSetting(g_sAppTitle, kConfig, kOutStaffShow,
                                  chkOutStaff->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        SearchStaff();
    });
    // Index 0 (부서전체) leaves nothing to exclude, so 제외 is enabled only for a real department; a
    // search runs only while the window is shown.
    connect(cmbBusu, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        Check1_0->setEnabled(index > 0);
        if (isVisible()) SearchStaff();
    });
    connect(Check1_0, &QCheckBox::clicked, this, [this] {
        if (isVisible()) SearchStaff();
    });
    // Enter (13) in the search text runs the search.
    connect(htData, &HCText::KeyPress, this, [this](short& key) {
        if (key == 13) SearchStaff();
    });
    // Row 0 is the header; a double click on the 당월급여 column is left to its cell editor instead of
    // opening the employee.
    connect(spList, &fpSpread::dblClick, this, [this](int col, int row) {
        if (row >= 1 && col != ColThisMonth) RecEdit();
    });
    // Only click type 2 opens the grid's popup menu.
    connect(spList, &fpSpread::rightClick, this, [this](int clickType, int, int, int, int) {
        if (clickType == 2) ShowSpreadPopupMenu(this, *spList, true, QString(), false, true);
    });
    // Each resized column's width is stored, one call per column in the range c1..c2.
    connect(spList, &fpSpread::colWidthChange, this, [this](int c1, int c2) {
        for (int c = c1; c <= c2; ++c) SaveSpreadIni(this, spList, c);
    });
    connect(spList, &fpSpread::editMode, this, &frmStaff::onEditMode);
    // onEditMode reads this flag when the 당월급여 edit ends, to decide whether to move down a row.
    connect(spList, &fpSpread::keyPress, this, [this](int& key) {
        if (m_bCompanyFeatures && key == 13) m_bEnterPressed = true;
    });

    // The shortcuts fire only while focus is inside this window, so several open windows do not
    // take each other's keys.
    auto key = [this](Qt::Key k, auto slot) {
        auto* s = new QShortcut(QKeySequence(k), this);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, slot);
    };
    // A key that opens a window first ends the figure being typed in the list, which is stored (or
    // refused, its cell keeping the cursor) before the window shows the list or the employee.
    const auto typedFirst = [this](void (frmStaff::*step)()) {
        // endEditing returning false means the typed figure was refused; the step is then skipped
        // and the cell keeps the cursor.
        return [this, step] {
            if (spList->endEditing()) (this->*step)();
        };
    };
    // F5 and F4 run at once without ending the cell edit first.
    key(Qt::Key_F5, [this] { SearchStaff(); });
    key(Qt::Key_F2, typedFirst(&frmStaff::RecAdd));
    key(Qt::Key_F3, typedFirst(&frmStaff::RecEdit));
    key(Qt::Key_F4, [this] {
        RecDelete();
        SafeSetFocus(spList);
    });
    key(Qt::Key_F7, typedFirst(&frmStaff::PrintList));
    key(Qt::Key_F8, typedFirst(&frmStaff::ExportList));
}

// setCursor picks the cell or column that the following setters act on; row -1 is used here for
// whole columns.
void frmStaff::InitStaffListSpread()
{
    if (m_bCompanyFeatures)
        CheckListSpreadDesign(*spList, ColThisMonth, true, false);
    else
        CommonSpreadDesign(*spList, true, true, true, true, true);
    // Column count and headers come from kColumns; headers go in row 0 and a width of 0 keeps the
    // grid default.
    spList->setMaxCols(ColCount);
    for (int c = 1; c <= ColCount; ++c) {
        spList->setText(c, 0, QString::fromUtf8(kColumns[c - 1].header));
        if (kColumns[c - 1].width > 0) spList->setColWidth(c, kColumns[c - 1].width);
    }
    spList->setCursor(ColDept, -1);
    spList->setTypeHAlign(kw::spread::HAlign::Center);
    spList->setColMerge(kw::spread::MergeMode::Restricted);
    for (int c : {ColPos, ColNo, ColPayType, ColIn, ColStyle}) {
        spList->setCursor(c, -1);
        spList->setTypeHAlign(kw::spread::HAlign::Center);
    }
    SetCellTypeNumber(*spList, ColDiv, g_lAmountDecimals, true, -1, true, true);
    SetCellTypeNumber(*spList, ColPay, g_lAmountDecimals, true, -1, true, false);
    // The code columns are hidden but still filled: CodeFind and GetSelectedStaffCode read ColCode
    // from them.
    for (int c : {ColCode, ColStationCode, ColPromotionCode, ColThisMonthYn}) {
        spList->setCursor(c, -1);
        spList->setColHidden(true);
    }
    // From ColNotax1 to ColThisMonth every column is a number column, shown only with the company
    // features.
    for (int c = ColNotax1; c <= ColThisMonth; ++c) {
        SetCellTypeNumber(*spList, c, g_lAmountDecimals, true, -1, true, false);
        spList->setCursor(c, -1);
        spList->setColHidden(!m_bCompanyFeatures);
    }
    spList->setCursor(ColSum, -1);
    spList->setForeColor(rgb(0, 0, 255));
    // The 당월급여 column is unlocked and tinted green: it is the one column typed into in place.
    if (m_bCompanyFeatures) {
        SetColLock(*spList, ColThisMonth, false, false);
        spList->setCursor(ColThisMonth, -1);
        spList->setBackColor(rgb(224, 255, 224));
    }
}

// The item order is meaningful: currentSearch passes the current index of each list to
// BuildStaffSearchSql as the field number.
void frmStaff::InitSearch()
{
    cmbMenu->clear();
    for (const char* s : {"전      체", "부      서 ", "직      위", "사원코드", "이      름", "급      여", "고용형태",
                          "사원구분"})
        cmbMenu->addItem(QString::fromUtf8(s));
    cmbDate->clear();
    for (const char* s : {"전      체", "입사일자", "퇴사일자", "생      일", "결혼기념일", "기타기념일"})
        cmbDate->addItem(QString::fromUtf8(s));
    cmbMenu->setCurrentIndex(0);
    cmbDate->setCurrentIndex(0);
    chkOutStaff->setChecked(kw::settings::GetSetting(g_sAppTitle, kConfig, kOutStaffShow, QStringLiteral("1")) ==
                            QStringLiteral("1"));
}

// Collects the filter widgets into one StaffSearch; station and exclude stay at their defaults
// unless a department (index above 0) is picked.
StaffSearch frmStaff::currentSearch() const
{
    StaffSearch s;
    s.field = cmbMenu->currentIndex();
    s.word = htData->Text();
    s.dateField = cmbDate->currentIndex();
    s.from = htDate->Text1();
    s.to = htDate->Text2();
    s.hiddenOnly = chkHStaffShow->isChecked();
    s.leaveOutQuit = chkOutStaff->isChecked();
    if (m_bCompanyFeatures && cmbBusu->currentIndex() > 0) {
        s.station = cmbBusu->currentData().toLongLong();
        s.exclude = Check1_0->isChecked();
    }
    return s;
}

// Clears the grid, queries with the current filters and fills one row per record, then appends the
// total row and puts the active cell back where it was when that row still exists. Redraw stays
// off until the end so the refill does not flicker.
void frmStaff::SearchStaff()
{
    kw::ui::WaitCursor wait;
    spList->setReDraw(false);
    const int oldRow = spList->activeRow();
    const int oldCol = spList->activeCol();
    spList->setMaxRows(0);

    kw::db::RecordsetPtr rs;
    try {
        const kw::staff::BoundSql q = BuildStaffSearchSql(currentSearch());
        rs = kw::staff::db::Query(q.sql, q.values);
    } catch (const std::exception& e) {
        kw::staff::ui::ShowDbError(e);
    }
    // A failed query leaves rs empty and the grid with no rows; the error was already shown by the
    // catch above.
    const int count = rs ? int(rs->recordCount()) : 0;
    spList->setMaxRows(count);
    const QString today = kw::os::now().date().toString(QStringLiteral("yyyy-MM-dd"));
    int r = 0;
    for (; rs && !rs->eof(); rs->moveNext()) {
        ++r;
        const kw::db::Recordset& x = *rs;
        auto txt = [&](int i) { return x.value(i).toString(); };
        auto num = [&](int i) { return x.value(i).toDouble(); };
        spList->setText(ColDept, r, txt(16));
        spList->setText(ColPos, r, txt(17));
        spList->setText(ColNo, r, txt(3));
        spList->setText(ColName, r, txt(5));
        spList->setText(ColPayType, r, txt(7));
        // Field 6 picks where the pay comes from: 0 takes field 9 and also fills ColDiv from field
        // 8, 1 takes field 10, 2 multiplies fields 11 and 12 (10 and 150000 give 1500000); any
        // other value leaves ColPay empty and pay 0.
        const int paynum = int(num(6));
        double pay = 0;
        bool hasPay = true;
        switch (paynum) {
        case 0:
            spList->setText(ColDiv, r, num(8));
            pay = num(9);
            break;
        case 1: pay = num(10); break;
        case 2: pay = num(11) * num(12); break;
        default: hasPay = false;
        }
        if (hasPay) spList->setText(ColPay, r, pay);
        // The row sum is the pay plus fields 24 to 27 in the four allowance columns: 2000000 +
        // 100000 + 200000 + 0 + 0 gives 2300000.
        double sum = pay;
        for (int k = 0; k < 4; ++k) {
            const double v = num(24 + k);
            spList->setText(ColNotax1 + k, r, v);
            sum += v;
        }
        // With the company features the sum is a live formula over the row, so it follows edits;
        // otherwise the computed figure is written as plain text.
        if (m_bCompanyFeatures) {
            spList->setCursor(ColSum, r);
            spList->setFormula(rowSumFormula());
        } else {
            spList->setText(ColSum, r, sum);
        }
        // Field 30 equal to 1 shows the stored figure of field 31 in 당월급여; any other value shows
        // the row sum computed above.
        const int yn = int(num(30));
        spList->setText(ColThisMonthYn, r, txt(30));
        spList->setText(ColThisMonth, r, yn == 1 ? num(31) : sum);
        spList->setText(ColIn, r, txt(13));
        spList->setText(ColEmail, r, txt(29));
        spList->setText(ColStyle, r, txt(14));
        spList->setText(ColHp, r, txt(18));
        spList->setText(ColId, r, txt(19));
        spList->setText(ColOut, r, txt(20));
        // 0 shows "비대상", any other value "대상자".
        spList->setText(ColIns, r, num(21) == 0 ? QStringLiteral("비대상") : QStringLiteral("대상자"));
        spList->setText(ColTax, r, num(22) == 0 ? QStringLiteral("비대상") : QStringLiteral("대상자"));
        spList->setText(ColMemo, r, txt(4));
        spList->setText(ColCode, r, txt(0));
        spList->setText(ColStationCode, r, txt(1));
        spList->setText(ColPromotionCode, r, txt(2));
        spList->setText(ColGubun, r, txt(23));
        // The name turns blue while field 28 is not before today; the text comparison follows the
        // dates only because both are in yyyy-MM-dd form.
        if (m_bCompanyFeatures) {
            const QString probation = txt(28);
            if (!probation.isEmpty() && probation >= today) {
                spList->setCursor(ColName, r);
                spList->setForeColor(rgb(0, 0, 255));
            }
            // Colours this row's 당월급여 against its sum, which needs the sum formula just set.
            paintThisMonth(r);
        }
    }
    // Positions ("미지정"), dates, telephone and resident numbers show whole, whatever the font makes
    // of the designed widths.
    for (int c : {ColPos, ColIn, ColHp, ColId, ColOut}) FitColWidthToText(*spList, c);
    // The total row is appended after the last data row; total is its row number, and every column
    // from ColPay to ColNotax4 gets a column sum.
    if (r > 0) {
        InsertGrandTotalRow(*spList, ColDept, true, QStringLiteral("[합 계]"), rgb(224, 240, 224), -1);
        const int total = spList->maxRows();
        for (int c = ColPay; c <= ColNotax4; ++c) SetColSumFormula(*spList, c, true);
        if (m_bCompanyFeatures) {
            SetColSumFormula(*spList, ColThisMonth, true);
            spList->setCursor(ColSum, total);
            spList->setFormula(rowSumFormula());
            spList->setForeColor(rgb(0, 0, 255));
            // The row formulas are no column sum: their column is widened to the total here.
            FitColWidthToText(*spList, ColSum);
        } else {
            SetColSumFormula(*spList, ColSum, true);
        }
    } else if (!m_loading && isVisible()) {
        ShowFloatMsg(QStringLiteral("검색된 결과가 없습니다."), 500);
    }
    // The old row is kept if it still fits (it may now be the total row), else row 1; oldCol 0 or
    // below becomes column 1.
    if (oldRow >= 1 && oldRow <= spList->maxRows())
        spList->setActiveCell(qMax(1, oldCol), oldRow);
    else if (spList->maxRows() > 0)
        spList->setActiveCell(qMax(1, oldCol), 1);
    spList->setReDraw(true);
}

// Red when 당월급여 differs from what the sum cell shows: a formula cell is evaluated, a plain cell is
// read from its text. A sum of 2300000 with 2500000 typed gives red; equal figures give black.
void frmStaff::paintThisMonth(int row)
{
    double shown = 0;
    spList->evaluateFormula(ColSum, row, &shown);
    if (spList->formulaAt(ColSum, row).isEmpty()) shown = kw::text::Val(spList->cellText(ColSum, row));
    const double month = kw::text::Val(spList->cellText(ColThisMonth, row));
    spList->setCursor(ColThisMonth, row);
    spList->setForeColor(month != shown ? rgb(255, 0, 0) : rgb(0, 0, 0));
}

// The caller, mode and code are ignored: any change reported by another window re-queries the
// whole list.
void frmStaff::UpdateStaff(QWidget*, int, long) { SearchStaff(); }

// Reads the hidden employee code of a row; an empty cell gives 0.
long frmStaff::CodeFind(int row)
{
    const QString t = spList->cellText(ColCode, row);
    return t.isEmpty() ? 0 : long(kw::text::Val(t));
}

// 0 means nothing to act on: the grid is empty or the active row's code cell is empty. Callers
// treat 0 as "select a row first".
long frmStaff::GetSelectedStaffCode() const
{
    if (spList->maxRows() < 1) return 0;
    const QString t = spList->cellText(ColCode, spList->activeRow());
    return t.isEmpty() ? 0 : long(kw::text::Val(t));
}

// Mode 1 with code 0 opens the employee editor empty; RecEdit passes mode 2 and the selected code.
void frmStaff::RecAdd()
{
    ShowStaffEditor(this, 1, 0);
    SafeSetFocus(spList);
}

void frmStaff::RecEdit()
{
    const long code = GetSelectedStaffCode();
    if (code == 0)
        ShowInfo(QStringLiteral("먼저 그리드에서 수정할 자료를 선택하세요."));
    else
        ShowStaffEditor(this, 2, code);
    SafeSetFocus(spList);
}

// Opens the detail settings of the selected employee; with nothing selected it only tells the
// clerk.
void frmStaff::RecDetail()
{
    const long code = GetSelectedStaffCode();
    if (code == 0) {
        ShowInfo(QStringLiteral("먼저 그리드에서 수정할 자료를 선택하세요."));
        SafeSetFocus(spList);
        return;
    }
    ShowStaffDetail(this, code);
}

// Only the answer 6 from AskYesNo goes on; any other answer returns with the grid untouched. A
// result of 0 from SetStaffHidden means no row was hidden.
void frmStaff::RecHide()
{
    const long code = GetSelectedStaffCode();
    if (code == 0) {
        ShowInfo(QStringLiteral("삭제할 자료를 선택하세요."));
        SafeSetFocus(spList);
        return;
    }
    if (AskYesNo(QStringLiteral("숨김처리된 자료는 급여내역등의 자료에서 검색이 되지 않습니다.   \n\n"
                                "선택된 자료를 정말로 숨김처리 하시겠습니까?   "),
                 QStringLiteral("숨김"), false) != 6) {
        SafeSetFocus(spList);
        return;
    }
    try {
        if (SetStaffHidden(code, true) == 0) {
            ShowWarning(QStringLiteral("코드[%1]에 해당하는 자료를 숨김처리할 수 없습니다.").arg(code));
        } else {
            int row = spList->activeRow();
            DeleteSpreadRow(*spList, row, true, true);
        }
    } catch (const std::exception& e) {
        ShowProcError(e, QStringLiteral("RecHide"), QStringLiteral("frmStaff"), QStringLiteral("Form"));
    }
    // Queried again, as after a delete: the total row (and so the export and the printout) sums
    // only the rows that are left.
    SearchStaff();
    spList->refresh();
    SafeSetFocus(spList);
}

// Refused unless the hidden-employee view is ticked, since the selected row must come from that
// view; otherwise it mirrors RecHide with the flag cleared.
void frmStaff::RecShow()
{
    if (!chkHStaffShow->isChecked()) {
        ShowInfo(QStringLiteral("숨김처리된 사원보기를 체크해 주십시요.   "));
        return;
    }
    const long code = GetSelectedStaffCode();
    if (code == 0) {
        ShowInfo(QStringLiteral("자료를 선택하세요."));
        SafeSetFocus(spList);
        return;
    }
    if (AskYesNo(QStringLiteral("사원살림 처리된  자료는 급여내역등의 자료에서 다시 검색이 됩니다.   \n\n"
                                "선택된 자료를 정말로 사원살림처리 하시겠습니까?   "),
                 QStringLiteral("사원살림"), false) != 6) {
        SafeSetFocus(spList);
        return;
    }
    try {
        if (SetStaffHidden(code, false) == 0) {
            ShowWarning(QStringLiteral("코드[%1]에 해당하는 자료를 사원살림처리할 수 없습니다.").arg(code));
        } else {
            int row = spList->activeRow();
            DeleteSpreadRow(*spList, row, true, true);
        }
    } catch (const std::exception& e) {
        ShowProcError(e, QStringLiteral("RecShow"), QStringLiteral("frmStaff"), QStringLiteral("Form"));
    }
    SearchStaff();
    spList->refresh();
    SafeSetFocus(spList);
}

// An employee still found in paylist under scode is not deleted: CheckDataInUse returning true
// makes this return at once, with no re-query and no refocus.
void frmStaff::RecDelete()
{
    const long code = GetSelectedStaffCode();
    if (code == 0) {
        ShowInfo(QStringLiteral("삭제할 자료를 선택하세요."));
        SafeSetFocus(spList);
        return;
    }
    try {
        if (CheckDataInUse(QStringLiteral("paylist"), QStringLiteral("scode"), qlonglong(code), false,
                           QStringLiteral("급여내역")))
            return;
        if (AskYesNo(QStringLiteral("선택된 자료를 정말로 삭제 하시겠습니까?"), QStringLiteral("삭제"), false) != 6) {
            SafeSetFocus(spList);
            return;
        }
        if (DeleteStaff(code) == 0) {
            ShowWarning(QStringLiteral("코드[%1]에 해당하는 자료를 삭제할 수 없습니다.").arg(code));
        } else {
            int row = spList->activeRow();
            DeleteSpreadRow(*spList, row, true, true);
        }
    } catch (const std::exception& e) {
        ShowProcError(e, QStringLiteral("RecDelete"), QStringLiteral("frmStaff"), QStringLiteral("Form"));
    }
    SearchStaff();
    spList->refresh();
    SafeSetFocus(spList);
}

// SetSpreadRPTCol is switched on before the preview and off after it; with no g_oPreview nothing
// is shown but the switch still runs both ways.
void frmStaff::PrintList()
{
    SetSpreadRPTCol(this, spList, true);
    if (g_oPreview)
        g_oPreview->SpreadPreview(spList, QStringLiteral("frmStaff"), QStringLiteral("사원 리스트"), g_sCompanyName,
                                  QString(), 2, 0.1, 0.1, 0.5, 0.5, false, 1, QString(), false, 16, true, true);
    SetSpreadRPTCol(this, spList, false);
}

// Writes the grid as it stands, total row included, to a sheet named Sheet1.
void frmStaff::ExportList() { ExportToExcelFile(*spList, QStringLiteral("Sheet1")); }

// Returns true only when exactly one row was updated; code -1, any other count or an exception
// warns and returns false, and the caller then puts the old figure back.
bool frmStaff::SaveThisMonthTotal(long code, double amount)
{
    if (code == -1) {
        ShowWarning(QStringLiteral("사원코드 정의 오류입니다."));
        return false;
    }
    try {
        if (kw::staff::SaveThisMonthTotal(code, amount) == 1) return true;
        ShowWarning(QStringLiteral("사원코드[%1]에 해당하는 자료를 찾을 수 없습니다.").arg(code));
    } catch (const std::exception& e) {
        SetErr(e);
        ShowError(QStringLiteral("자료를 수정하는 중 오류가 발생했습니다."));
    }
    return false;
}

// Handles only the 당월급여 column with the company features. mode 1 starts an edit and remembers the
// old text; any other mode ends it and saves. The save runs when the text changed, or when the
// cell is empty and the edit ended with Enter. A failed save restores the old text and refuses the
// edit, keeping the cell active; a good one recolours the row, redoes the column total and, after
// Enter, moves to the sum of the next row.
void frmStaff::onEditMode(int col, int row, int mode, bool changed)
{
    if (!m_bCompanyFeatures || col != ColThisMonth) return;
    if (mode == 1) {
        m_sCellBeforeEdit = spList->cellText(ColThisMonth, row);
        m_bEnterPressed = false;
        return;
    }
    const QString text = spList->cellText(ColThisMonth, row);
    if (!changed && !(text.isEmpty() && m_bEnterPressed)) return;
    const long code = long(kw::text::Val(spList->cellText(ColCode, row)));
    if (!SaveThisMonthTotal(code, kw::text::Val(text))) {
        spList->setText(ColThisMonth, row, m_sCellBeforeEdit);
        spList->refuseEdit(ColThisMonth, row);
        return;
    }
    paintThisMonth(row);
    SetColSumFormula(*spList, ColThisMonth, true);
    if (m_bEnterPressed) spList->setActiveCell(ColSum, row + 1);
}

// The layout is written only when position or size differs from what the constructor recorded
// after LoadFormIni.
void frmStaff::closeEvent(QCloseEvent* e)
{
    if (kw::ui::FormLeft(this) != m_geometry[0] || kw::ui::FormTop(this) != m_geometry[1] ||
        kw::ui::FormWidth(this) != m_geometry[2] || kw::ui::FormHeight(this) != m_geometry[3])
        SaveFormIni(this);
    QWidget::closeEvent(e);
}
