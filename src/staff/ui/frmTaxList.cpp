/*
 * Shows the pension grade table in a grid that the clerk can filter, print, export and pick from.
 * The constructor lays out the search strip, the eight-column grid with its two header rows and
 * the note. It then wires the keys and clicks, zeroes the pick fields and fills the grid once.
 * Refresh_Sheet reloads the rows through LoadTaxList, using the search combo's index and the
 * number typed. PickGrade copies the active row's grade, 표준소득월액 and 기여금 into the public g_ fields
 * for the opener to read, and then closes the window.
 */
#include "staff/ui/frmTaxList.h"
#include "controls/HCCombo.h"
#include "controls/HCText.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "core/ui/WaitCursor.h"
#include "core/ui/modFormIni.h"
#include "core/ui/modmain.h"
#include "grid/modFloatMsg.h"
#include "grid/modSpread60.h"
#include "grid/print/cFpPreview.h"
#include "grid/print/modExcel_sp.h"
#include "platform/spread/SpreadKeys.h"
#include "platform/spread/fpSpread.h"
#include "staff/StaffDetail.h"
#include "staff/ui/StaffUi.h"
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

using namespace kw::staff;
using kw::spread::fpSpread;

frmTaxList::frmTaxList(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTaxList"));
    setWindowTitle(QStringLiteral("국민연금표"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(860, 560);
    auto* root = new QVBoxLayout(this);
    auto* strip = new QHBoxLayout;
    strip->addWidget(new QLabel(QStringLiteral("검색조건"), this));
    hcmbSelect = new HCCombo(this);
    hcmbSelect->setObjectName(QStringLiteral("hcmbSelect"));
    hcmbSelect->setMinimumWidth(130);
    strip->addWidget(hcmbSelect);
    htSelect = new HCText(this);
    htSelect->setObjectName(QStringLiteral("htSelect"));
    htSelect->setAcceptType(HCText::AcceptNumber);
    htSelect->setShowSeparate(true);
    htSelect->setMinimumWidth(120);
    htSelect->setText(QStringLiteral("0"));
    strip->addWidget(htSelect);
    btnQuery = ui::Button(QStringLiteral("btnQuery"), QStringLiteral("조회 F5"), this);
    btnOK = ui::Button(QStringLiteral("btnOK"), QStringLiteral("확인 &O"), this);
    btnPrint = ui::Button(QStringLiteral("btnPrint"), QStringLiteral("인쇄 F7"), this);
    btnExcel = ui::Button(QStringLiteral("btnExcel"), QStringLiteral("엑셀 F8"), this);
    btnClose = ui::Button(QStringLiteral("btnClose"), QStringLiteral("닫기 &C"), this);
    for (QPushButton* b : {btnQuery, btnOK, btnPrint, btnExcel, btnClose}) strip->addWidget(b);
    strip->addStretch(1);
    root->addLayout(strip);
    spList = new fpSpread(this);
    spList->setObjectName(QStringLiteral("spList"));
    root->addWidget(spList, 1);
    // The note states the rate the shipped grade table is reckoned at.
    auto* note = new QLabel(QStringLiteral("주) 사업장 가입자 연금보험료는 표준소득월액의 9.5%(근로자 4.75%, 사용자 4.75%), "
                                           "지역가입자 연금보험료는 표준소득월액의 9.5% (참고자료용)"),
                            this);
    note->setObjectName(QStringLiteral("lblNote"));
    note->setWordWrap(true);
    root->addWidget(note);

    connect(btnQuery, &QPushButton::clicked, this, &frmTaxList::Refresh_Sheet);
    connect(btnOK, &QPushButton::clicked, this, &frmTaxList::PickGrade);
    connect(btnPrint, &QPushButton::clicked, this, &frmTaxList::printList);
    connect(btnExcel, &QPushButton::clicked, this, [this] { ExportToExcelFile(*spList, QStringLiteral("Sheet1")); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    // Enter in the search box runs the query and is consumed by setting k to 0; with the box
    // empty, Enter passes on unchanged.
    connect(htSelect, &HCText::KeyPress, this, [this](short& k) {
        if (k == 13 && !htSelect->Text().isEmpty()) {
            k = 0;
            Refresh_Sheet();
        }
    });
    // A double-click on a header row (row below 1) picks nothing.
    connect(spList, &fpSpread::dblClick, this, [this](int, int row) {
        if (row >= 1) PickGrade();
    });
    // A key set to 0 is consumed. A digit jumps to that row, e.g. 3 goes to row 3 when at least
    // three rows exist. Down on the last row wraps to row 1, and Up on row 1 wraps to the last
    // row.
    connect(spList, &fpSpread::keyDown, this, [this](int& key, int) {
        if (key == kw::spread::vbKeyReturn || key == kw::spread::vbKeySpace) {
            key = 0;
            PickGrade();
        } else if (key >= '1' && key <= '9') {
            const int row = key - '0';
            key = 0;
            if (row <= spList->maxRows()) spList->setActiveCell(1, row);
        } else if (key == kw::spread::vbKeyDown && spList->activeRow() >= spList->maxRows()) {
            key = 0;
            spList->setActiveCell(1, 1);
        } else if (key == kw::spread::vbKeyUp && spList->activeRow() <= 1) {
            key = 0;
            spList->setActiveCell(1, spList->maxRows());
        }
    });

    InitFormStyle(this, true);
    // The grid: read only, two header rows.
    CommonSpreadDesign(*spList, true, true, true, true, true);
    spList->setMaxCols(8);
    spList->setColHeaderRows(2);
    // In the top header, 소득월액 spans 이상 and 미만 below it, and 사업장가입자 spans 기여금, 부담금 and 계; the empty
    // strings are the cells those spans cover.
    const char* top[] = {"등급", "소득월액", "", "표준소득월액", "사업장가입자", "", "", "지역가입자"};
    const char* second[] = {"", "이상", "미만", "", "기여금", "부담금", "계", ""};
    const double widths[] = {7, 14.75, 14.5, 18.37, 12.75, 12.08, 12, 11.83};
    for (int c = 1; c <= 8; ++c) {
        spList->setText(c, kw::spread::headerRow(0), QString::fromUtf8(top[c - 1]));
        spList->setText(c, kw::spread::headerRow(1), QString::fromUtf8(second[c - 1]));
        spList->setColWidth(c, widths[c - 1]);
        // Columns 2 to 8 hold amounts and get the number cell type; column 1, the grade, keeps the
        // default type.
        if (c > 1) SetCellTypeNumber(*spList, c, 0, true, -1, true, false);
    }
    // 등급, 표준소득월액 and 지역가입자 have no second-row caption, so each of them spans both header rows.
    for (int c : {1, 4, 8}) spList->addCellSpan(c, kw::spread::headerRow(0), 1, 2);
    spList->addCellSpan(2, kw::spread::headerRow(0), 2, 1);
    spList->addCellSpan(5, kw::spread::headerRow(0), 3, 1);
    spList->setCursor(1, -1);
    spList->setTypeHAlign(kw::spread::HAlign::Center);
    hcmbSelect->Clear();
    for (const char* s : {"등급", "소득월액(이상)", "소득월액(미만)"}) hcmbSelect->AddItem(QString::fromUtf8(s));
    hcmbSelect->setListIndex(0);
    // These are zeroed before the first fill, so a window closed without a pick reports 0 for all
    // three.
    g_dCost = 0;
    g_iCode = 0;
    g_fPyojun = 0;
    Refresh_Sheet();
    // The picker opens on the grades, where the clerk picks; the search list drops down only when
    // the clerk goes to it.
    spList->setFocus();
}

void frmTaxList::Refresh_Sheet()
{
    kw::ui::WaitCursor wait;
    spList->setReDraw(false);
    // The active cell is remembered before the rows are cleared, so the clerk stays on the same
    // row after a refresh if that row still exists.
    const int oldRow = spList->activeRow();
    const int oldCol = spList->activeCol();
    spList->setMaxRows(0);
    QList<TaxGrade> rows;
    // On a database error the error is shown and rows stays empty, so the grid ends with no rows.
    try {
        rows = LoadTaxList(hcmbSelect->ListIndex(), kw::text::Val(htSelect->Text()));
    } catch (const std::exception& e) {
        ui::ShowDbError(e);
    }
    spList->setMaxRows(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const TaxGrade& g = rows[r];
        // The value order matches grid columns 1 to 8, with the grade first.
        const double v[] = {double(g.code), g.upcost, g.downcost, g.avgcost, g.staffcost, g.comcost, g.tocost, g.regioncost};
        for (int c = 0; c < 8; ++c) spList->setText(c + 1, r + 1, v[c]);
        // The top grade's band has no upper end: its 미만 cell stays empty.
        if (g.downcost == 0) spList->setText(3, r + 1, QString());
    }
    // The message appears only while the window is visible; the fill in the constructor runs
    // before the window is shown, so an empty table there shows no message.
    if (rows.isEmpty() && isVisible()) ShowFloatMsg(QStringLiteral("검색된 결과가 없습니다."), 500);
    // Example: if row 12 was active and the new filter returns 5 rows, the cursor goes to row 1.
    // qMax keeps the column at least 1 when no cell was active.
    if (oldRow >= 1 && oldRow <= rows.size())
        spList->setActiveCell(qMax(1, oldCol), oldRow);
    else if (!rows.isEmpty())
        spList->setActiveCell(qMax(1, oldCol), 1);
    spList->setReDraw(true);
}

void frmTaxList::PickGrade()
{
    // With an empty grid nothing is copied: the g_ fields keep their last values, which are zero
    // unless a row was picked before, and the window still closes.
    if (spList->maxRows() > 0) {
        const int r = spList->activeRow();
        // The shown cell texts are read back. Column 5 (기여금) stays a double, while the grade
        // (column 1) and 표준소득월액 (column 4) are rounded to whole numbers.
        g_dCost = kw::text::Val(spList->cellText(5, r));
        g_iCode = long(std::llround(kw::text::Val(spList->cellText(1, r))));
        g_fPyojun = long(std::llround(kw::text::Val(spList->cellText(4, r))));
    }
    close();
}

void frmTaxList::printList()
{
    // SetSpreadRPTCol is called with true before the preview and with false after it; the false
    // call runs even when no preview object exists.
    SetSpreadRPTCol(this, spList, true);
    if (g_oPreview)
        g_oPreview->SpreadPreview(spList, QStringLiteral("frmTaxList"), QStringLiteral("국민연금"), g_sCompanyName,
                                  QString(), 1, 0.3, 0.2, 0.5, 0.5, false, 1, QString(), false, 16, true, true);
    SetSpreadRPTCol(this, spList, false);
}

void frmTaxList::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    // Esc closes without a pick, leaving the g_ fields as they were.
    case Qt::Key_Escape: close(); return;
    case Qt::Key_F5: Refresh_Sheet(); return;
    case Qt::Key_F7: printList(); return;
    case Qt::Key_F8: ExportToExcelFile(*spList, QStringLiteral("Sheet1")); return;
    // Enter is swallowed here, so QDialog's default handling never acts on it; the search box and
    // the grid handle Enter through their own signals.
    case Qt::Key_Return:
    case Qt::Key_Enter: return;
    }
    QDialog::keyPressEvent(e);
}
