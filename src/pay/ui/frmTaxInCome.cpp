/*
 * Shows the simplified wage income-tax table (근로소득간이세액표) in a window. A combo chooses whether
 * bands from or below a monthly pay amount (in thousands) are listed, and a number box holds that
 * amount. Refresh_Sheet reads the matching rows through the tax connection into a 22-column grid
 * under a three-row header. The constructor builds and wires the controls, then loads the table's
 * revision date, the header and a first query. Print and export take the grid as it stands, and
 * the grid's key and leave-cell handlers move the cursor within the rows.
 */
#include "pay/ui/frmTaxInCome.h"
#include "controls/HCCombo.h"
#include "controls/HCText.h"
#include "core/db/modTaxDB.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "core/ui/WaitCursor.h"
#include "core/ui/modFormIni.h"
#include "core/ui/modFrmCtrl.h"
#include "core/ui/modMsgBox.h"
#include "core/ui/modmain.h"
#include "grid/modFloatMsg.h"
#include "grid/modSpread60.h"
#include "grid/print/cFpPreview.h"
#include "grid/print/modExcel_sp.h"
#include "pay/AccountsTaxTable.h"
#include "platform/spread/fpSpread.h"
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

using kw::spread::fpSpread;
using kw::spread::headerRow;

namespace {
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Every button is named from a Latin-1 object name and is not auto-default, so it does not become
// the default button that takes Enter.
QPushButton* button(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(U(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// Two pay-amount columns (이상, 미만), one column each for 1 and 2 family members, and a 일반/다자녀 pair
// for each of 3 to 11 members: 2 + 2 + 9 × 2 = 22.
constexpr int kCols = 22;
} // namespace

frmTaxInCome::frmTaxInCome(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmTaxInCome"));
    setWindowTitle(QStringLiteral("근로소득간이세액표"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setAttribute(Qt::WA_DeleteOnClose);

    auto* caption = new QLabel(QStringLiteral("검색조건"), this);
    hcmbSelect = new HCCombo(this);
    hcmbSelect->setObjectName(QStringLiteral("hcmbSelect"));
    hcmbSelect->setFixedWidth(140);
    htSelect = new HCText(this);
    htSelect->setObjectName(QStringLiteral("htSelect"));
    htSelect->setAcceptType(HCText::AcceptNumber);
    htSelect->setShowSeparate(true);
    htSelect->setFixedWidth(90);
    auto* unit = new QLabel(QStringLiteral("(천원)"), this);
    lblDate = new QLabel(this);
    lblDate->setObjectName(QStringLiteral("lblDate"));
    lblDate->setStyleSheet(QStringLiteral("QLabel { color: blue; }"));
    btnQuery = button(this, "btnQuery", "조회 F5  ");
    btnPrint = button(this, "btnPrint", "인쇄 F7  ");
    btnExcel = button(this, "btnExcel", "엑셀 F8  ");
    btnClose = button(this, "btnClose", "닫기 &C   ");
    spList = new fpSpread(this);
    spList->setObjectName(QStringLiteral("spList"));
    // The table shows 1,240 by 640 pixels of its columns, less on a smaller screen: the window with
    // its frame stays inside the screen's free area, and the grid scrolls.
    QSize table(1240, 640);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        table = table.boundedTo(screen->availableGeometry().size() - QSize(40, 130));
    spList->setMinimumSize(table);

    auto* top = new QHBoxLayout;
    top->addWidget(caption);
    top->addWidget(hcmbSelect);
    top->addWidget(htSelect);
    top->addWidget(unit);
    top->addSpacing(10);
    top->addWidget(lblDate);
    top->addStretch(1);
    for (QPushButton* b : {btnQuery, btnPrint, btnExcel, btnClose}) top->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(spList, 1);
    // With a fixed-size constraint the window takes the layout's size hint and cannot be resized;
    // the grid's minimum size above sets most of it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnQuery, &QPushButton::clicked, this, [this] { Refresh_Sheet(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { PrintList(); });
    connect(btnExcel, &QPushButton::clicked, this, [this] { ExportList(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { close(); });
    // Enter runs the query only when the box holds text; the key is then cleared.
    connect(htSelect, &HCText::KeyPress, this, [this](short& key) {
        if (key == 13 && !htSelect->Text().isEmpty()) Refresh_Sheet();
        // The box keeps the focus after any key (Enter does not move on to the next field).
        if (key == 13) key = 0;
    });
    const std::pair<int, void (frmTaxInCome::*)()> keys[] = {{Qt::Key_F5, &frmTaxInCome::Refresh_Sheet},
                                                             {Qt::Key_F7, &frmTaxInCome::PrintList},
                                                             {Qt::Key_F8, &frmTaxInCome::ExportList}};
    for (const auto& [key, fn] : keys) {
        auto* sc = new QShortcut(QKeySequence(key), this);
        // The pointer to member is copied into the capture, because a structured binding cannot be
        // captured in C++17.
        connect(sc, &QShortcut::activated, this, [this, fn = fn] { (this->*fn)(); });
    }
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] { close(); });
    connect(spList, &fpSpread::keyPress, this, [this](int& k) { onGridKeyPress(k); });
    connect(spList, &fpSpread::leaveCell, this,
            [this](int c, int r, int nc, int nr, bool& cancel) { onLeaveCell(c, r, nc, nr, cancel); });

    // Load.
    InitFormStyle(this, true);
    lblDate->setText(QStringLiteral("(세액표 개정일 : ") + GetTaxTableDate() + QLatin1Char(')'));
    buildGrid();
    // The list index picks the filter in Refresh_Sheet: index 1 (미만) lists the bands below the
    // amount, any other the bands from it.
    hcmbSelect->AddItem(QStringLiteral("소득월액(이상)"), -1, QStringLiteral("0"));
    hcmbSelect->AddItem(QStringLiteral("소득월액(미만)"), -1, QStringLiteral("1"));
    hcmbSelect->setListIndex(0);
    htSelect->setText(QStringLiteral("0"));
    // The first query runs with amount 0 and the 이상 filter before the window is shown.
    Refresh_Sheet();
}

void frmTaxInCome::buildGrid()
{
    fpSpread& g = *spList;
    g.setMaxCols(kCols);
    g.setColHeaderRows(3);
    g.setRowHeadersShow(false);
    CommonSpreadDesign(g, true, true, true, true, true);
    g.setText(1, headerRow(0), QStringLiteral("월급여액(천원)"));
    // A span is given as start column, row, column count, row count: here columns 1 and 2 of the
    // top header row.
    g.addCellSpan(1, headerRow(0), 2, 1);
    g.setText(3, headerRow(0), QStringLiteral("공제대상가족의 수"));
    // Columns 3 to 22, the 20 family-count columns, share one caption.
    g.addCellSpan(3, headerRow(0), 20, 1);
    g.setText(1, headerRow(1), QStringLiteral("[비과세 제외]"));
    g.addCellSpan(1, headerRow(1), 2, 1);
    g.setText(3, headerRow(1), QStringLiteral("1"));
    g.addCellSpan(3, headerRow(1), 1, 2);
    g.setText(4, headerRow(1), QStringLiteral("2"));
    g.addCellSpan(4, headerRow(1), 1, 2);
    for (int members = 3; members <= 11; ++members) {
        // Members 3 take columns 5 and 6, members 11 take columns 21 and 22.
        const int col = 5 + (members - 3) * 2;
        g.setText(col, headerRow(1), QString::number(members));
        g.addCellSpan(col, headerRow(1), 2, 1);
        g.setText(col, headerRow(2), QStringLiteral("일반"));
        g.setText(col + 1, headerRow(2), QStringLiteral("다자녀"));
    }
    g.setText(1, headerRow(2), QStringLiteral("이상"));
    g.setText(2, headerRow(2), QStringLiteral("미만"));
    for (int c = 1; c <= kCols; ++c) {
        SetCellTypeNumber(g, c, 0, true, -1, true, false);
        g.setColWidth(c, c <= 2 ? 8 : 8.5);
    }
}

void frmTaxInCome::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    SafeSetFocus(htSelect->hwnd());
}

void frmTaxInCome::Refresh_Sheet()
{
    const double amount = kw::text::Val(htSelect->Text());
    // An amount above the table's top shows the formula message instead of a query, and the grid
    // keeps its rows.
    if (amount > kw::pay::kTaxTableTopAmount) {
        ShowInfo(kw::pay::TaxFormulaMessage(), QStringLiteral("근로소득 간이세액 기준"));
        return;
    }
    kw::ui::WaitCursor wait;
    fpSpread& g = *spList;
    g.setReDraw(false);
    // The active cell is read before the rows are cleared, so it can be put back after the reload.
    const int oldRow = g.activeRow();
    const int oldCol = g.activeCol();
    g.setMaxRows(0);
    const int filter = hcmbSelect->ListIndex() == 1 ? kw::pay::TaxBandsBelow : kw::pay::TaxBandsFrom;
    QVector<kw::pay::TaxBandRow> rows;
    try {
        // A missing or closed connection is thrown as a database error so it takes the same path
        // as a failed query.
        if (!g_cnTax || !g_cnTax->isOpen())
            throw kw::db::DbException(kw::db::errObjectNotSet, QStringLiteral("개체 변수가 설정되어 있지 않습니다."));
        rows = kw::pay::ReadTaxTable(*g_cnTax, amount, filter);
    } catch (const kw::db::DbException& e) {
        // A failed query leaves an empty grid.
        ShowOpenRecordsetError(e.error(), kw::pay::TaxTableSql(amount, filter).sql, false);
    }
    // After a failure rows is empty, so the grid ends with no rows.
    g.setMaxRows(int(rows.size()));
    for (int r = 1; r <= rows.size(); ++r)
        for (int c = 1; c <= kCols; ++c) g.setText(c, r, rows[r - 1][size_t(c - 1)]);
    // The message is shown only when the window is visible, so the first query run from the
    // constructor stays silent.
    if (rows.isEmpty() && isVisible()) ShowFloatMsg(QStringLiteral("검색된 결과가 없습니다."), 500);
    const int col = oldCol < 1 ? 1 : oldCol;
    // The old row is kept when the new rows still reach it; otherwise the cursor goes to row 1 if
    // any rows exist. For example, old row 30 with 12 new rows puts the cursor on row 1, and the
    // column is at least 1.
    if (g.maxRows() < oldRow || oldRow < 1) {
        if (g.maxRows() > 0) g.setActiveCell(col, 1);
    } else {
        g.setActiveCell(col, oldRow);
    }
    g.setReDraw(true);
}

void frmTaxInCome::PrintList()
{
    // The report column setting is turned on for the preview and back off after it, in that order.
    SetSpreadRPTCol(this, spList, true);
    cFpPreview local;
    // The shared preview object is used when one is set; otherwise a local one named with the
    // application title.
    cFpPreview* preview = g_oPreview ? g_oPreview : &local;
    if (!g_oPreview) local.SetAppName(g_sAppTitle);
    preview->SpreadPreview(spList, objectName(), QStringLiteral("근로소득간이세액표"), g_sCompanyName, QString(), 1, 0.3, 0.2, 0.5, 0.5,
                           false, 1, QString(), false, 16, true, true);
    SetSpreadRPTCol(this, spList, false);
}

void frmTaxInCome::ExportList()
{
    ExportToExcelFile(*spList, QStringLiteral("Sheet1"), true, false, false, true, true, false, QString(), QString(),
                      false, QString(), QString(), true);
}

void frmTaxInCome::onGridKeyPress(int& keyAscii)
{
    // A digit from 1 to 9 moves to that row in column 1 when the row exists ('5' goes to row 5);
    // the key is cleared either way, as are Enter and space.
    if (keyAscii >= '1' && keyAscii <= '9') {
        const int row = keyAscii - '0';
        if (row <= spList->maxRows()) spList->setActiveCell(1, row);
        keyAscii = 0;
    } else if (keyAscii == 13 || keyAscii == 32) {
        keyAscii = 0;
    }
}

void frmTaxInCome::onLeaveCell(int col, int row, int newCol, int newRow, bool& cancel)
{
    // Only a move whose new row is -1 in a grid with rows is handled: from the last row the cursor
    // goes to row 1, from row 1 to the last row, and the move itself is cancelled.
    if (newRow != -1 || spList->maxRows() < 1) return;
    if (row >= spList->maxRows()) spList->setActiveCell(col < 1 ? 1 : col, 1);
    else if (row <= 1) spList->setActiveCell(col < 1 ? 1 : col, spList->maxRows());
    cancel = true;
}
