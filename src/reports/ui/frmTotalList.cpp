/*
 * Builds a pay-totals window: two strips of controls above a 14-column grid, with radio buttons
 * choosing monthly or yearly grouping and the breakdown, a search combo and text, and a check for
 * hidden staff. Every query path ends in RefreshTotals, which reads the controls into a
 * PayTotalsFilter, loads the rows, writes them and appends a [합 계] row with column sums. The
 * signals are wired before the defaults are set, so checking the radio buttons at the end of the
 * constructor starts the first query, and m_skip drops the extra one the grouping button would
 * fire.
 */
#include "reports/ui/frmTotalList.h"
#include "controls/HCCombo.h"
#include "controls/HCTerm.h"
#include "controls/HCText.h"
#include "core/modGlobal.h"
#include "core/ui/FormWindow.h"
#include "core/ui/Units.h"
#include "core/ui/WaitCursor.h"
#include "core/ui/modFormIni.h"
#include "core/ui/modFrmCtrl.h"
#include "core/ui/modMsgBox.h"
#include "core/ui/modmain.h"
#include "grid/modFloatMsg.h"
#include "grid/modSpread60.h"
#include "grid/print/cFpPreview.h"
#include "grid/print/modExcel_sp.h"
#include "platform/os/Clock.h"
#include "platform/settings/Registry.h"
#include "platform/spread/fpSpread.h"
#include "reports/PayTotals.h"
#include "reports/ui/KeyPreview.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace kw::reports;
using kw::spread::fpSpread;
using kw::spread::HAlign;
using kw::spread::MergeMode;
using kw::spread::rgb;

namespace {
// Key under the Config section holding "1" or "0" for whether hidden staff are included; read once
// in the constructor and written on each click of the check.
const QString kKeyHidden = QStringLiteral("TOTALCHKHSTAFFSHOW");
}

frmTotalList::frmTotalList(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmTotalList"));
    setWindowTitle(QStringLiteral("급여집계현황"));
    setAttribute(Qt::WA_DeleteOnClose);
    kw::ui::SetMDIChild(this);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(2, 2, 2, 2);
    auto* pnl1 = new QFrame(this);
    pnl1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* top = new QHBoxLayout(pnl1);
    top->setContentsMargins(4, 3, 4, 3);
    top->addWidget(MakeLabel(QStringLiteral("기간:"), pnl1));
    htDate = new HCTerm(pnl1);
    htDate->setObjectName(QStringLiteral("htDate"));
    top->addWidget(htDate);
    HcmbSelect = new HCCombo(pnl1);
    HcmbSelect->setObjectName(QStringLiteral("HcmbSelect"));
    HcmbSelect->setMinimumWidth(kw::ui::twipsToPx(1200));
    top->addWidget(HcmbSelect);
    HcStaff = new HCText(pnl1);
    HcStaff->setObjectName(QStringLiteral("HcStaff"));
    HcStaff->setMinimumWidth(kw::ui::twipsToPx(1500));
    top->addWidget(HcStaff);
    top->addStretch(1);
    btnExcel = MakeButton(QStringLiteral("btnExcel"), QStringLiteral("엑셀 F8  "), pnl1);
    btnClose = MakeButton(QStringLiteral("btnClose"), QStringLiteral("닫기 &C   "), pnl1);
    top->addWidget(btnExcel);
    top->addWidget(btnClose);
    root->addWidget(pnl1);

    auto* pnl2 = new QFrame(this);
    pnl2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* second = new QHBoxLayout(pnl2);
    second->setContentsMargins(4, 3, 4, 3);
    second->addWidget(MakeLabel(QStringLiteral("집계방법 :"), pnl2));
    auto* dateBox = new QWidget(pnl2);
    auto* dateLay = new QHBoxLayout(dateBox);
    dateLay->setContentsMargins(0, 0, 0, 0);
    static const char* const dateCaptions[2] = {"월별", "년별"};
    for (int i = 0; i < 2; ++i) {
        optDate[i] = new QRadioButton(QString::fromUtf8(dateCaptions[i]), dateBox);
        optDate[i]->setObjectName(QStringLiteral("optDate_%1").arg(i));
        dateLay->addWidget(optDate[i]);
    }
    second->addWidget(dateBox);
    second->addSpacing(12);
    second->addWidget(MakeLabel(QStringLiteral("구분 :"), pnl2));
    auto* selBox = new QWidget(pnl2);
    auto* selLay = new QHBoxLayout(selBox);
    selLay->setContentsMargins(0, 0, 0, 0);
    // The index of the checked button is the breakdown sent to the query: 0 whole, 1 department, 2
    // position, 3 employee.
    static const char* const selCaptions[4] = {"전체", "부서", "직위", "사원명"};
    for (int i = 0; i < 4; ++i) {
        optSelect[i] = new QRadioButton(QString::fromUtf8(selCaptions[i]), selBox);
        optSelect[i]->setObjectName(QStringLiteral("optSelect_%1").arg(i));
        selLay->addWidget(optSelect[i]);
    }
    second->addWidget(selBox);
    chkHStaffShow = MakeCheck(QStringLiteral("chkHStaffShow"), QStringLiteral("숨김처리된 사원 포함"), pnl2);
    second->addWidget(chkHStaffShow);
    second->addStretch(1);
    btnQuery = MakeButton(QStringLiteral("btnQuery"), QStringLiteral("조회 F5  "), pnl2);
    btnPrint = MakeButton(QStringLiteral("btnPrint"), QStringLiteral("인쇄 F7  "), pnl2);
    second->addWidget(btnQuery);
    second->addWidget(btnPrint);
    root->addWidget(pnl2);
    spList = new fpSpread(this);
    spList->setObjectName(QStringLiteral("spList"));
    root->addWidget(spList, 1);
    // The window is never smaller than its strips need (each control at its least size, a whole
    // period among them) and a grid of a few rows: made smaller, the layout would squeeze the
    // controls under their sizes. That is more than 4,635 by 5,000 twips.
    root->setSizeConstraint(QLayout::SetMinimumSize);
    spList->setMinimumHeight(kw::ui::twipsToPx(3500));

    WireListCommands(this, spList, btnQuery, btnPrint, btnExcel, btnClose, [this] { RefreshTotals(); },
                     [] { return QStringLiteral("급여집계현황"); });
    // A radio change emits toggled for the button turning off and the one turning on; acting only
    // on the on signal queries once per change.
    for (int i = 0; i < 2; ++i)
        connect(optDate[i], &QRadioButton::toggled, this, [this](bool on) {
            if (on) RefreshTotals();
        });
    for (int i = 0; i < 4; ++i)
        connect(optSelect[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (!on) return;
            // Department and position columns show only for the employee breakdown (index 3), the
            // only breakdown whose rows fill them.
            for (int c : {3, 4}) {
                spList->setCursor(c, -1);
                spList->setColHidden(i != 3);
            }
            RefreshTotals();
        });
    // Only saves the choice; the grid keeps its rows until the next query.
    connect(chkHStaffShow, &QCheckBox::clicked, this, [this] {
        kw::settings::SaveSetting(g_sAppTitle, QStringLiteral("Config"), kKeyHidden,
                                  chkHStaffShow->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    });
    // An empty search box ignores keys, so Enter with nothing typed does not query; once it has
    // text, Enter (code 13) queries and focus returns to the box after any key.
    connect(HcStaff, &HCText::KeyPress, this, [this](short& k) {
        if (HcStaff->Text().isEmpty()) return;
        if (k == 13) RefreshTotals();
        SafeSetFocus(HcStaff);
    });

    // The grid as designed, before the layout file is read.
    {
        fpSpread& g = *spList;
        // Column layout: 1 date, 2 group name, 3–4 department and position, 5 pay count, 6–14
        // amounts.
        g.setMaxCols(14);
        static const char* const headers[14] = {"날짜",     "구분",       "부서",     "직위",     "지급수",   "기본급",   "수당합계",
                                                "비과세합계", "지급총액", "기본급공제", "수당공제", "공제합계", "경비합계", "실지급액"};
        for (int c = 1; c <= 14; ++c) g.setText(c, 0, QString::fromUtf8(headers[c - 1]));
        g.setColWidth(1, 8);
        g.setColWidth(2, 10);
        for (int c = 6; c <= 14; ++c) g.setColWidth(c, 12);
    }

    // Load.
    LoadListForm(this);
    m_geometry.note(this);
    fpSpread& g = *spList;
    CommonSpreadDesign(g, true, true, true, true, true);
    g.setCursor(1, -1);
    g.setTypeHAlign(HAlign::Center);
    g.setColMerge(MergeMode::Restricted);
    for (int c : {3, 4}) {
        g.setCursor(c, -1);
        g.setColHidden(true);
    }
    // The pay count in column 5 has no decimals; columns 6–14 use the program's amount decimals.
    SetCellTypeNumber(g, 5, 0, true, -1, true, false);
    for (int c = 6; c <= 14; ++c) SetCellTypeNumber(g, c, g_lAmountDecimals, true, -1, true, false);

    const QDate today = kw::os::today();
    // The default period is the three months up to today, written as yyyy-MM-dd, the same form the
    // filter passes on.
    htDate->setText1(today.addMonths(-3).toString(QStringLiteral("yyyy-MM-dd")));
    htDate->setText2(today.toString(QStringLiteral("yyyy-MM-dd")));
    HcStaff->setText(QString());
    HcmbSelect->Clear();
    for (const char* item : {"전    체", "부    서", "직    위", "사원이름"}) HcmbSelect->AddItem(QString::fromUtf8(item));
    HcmbSelect->setListIndex(0);
    chkHStaffShow->setChecked(kw::settings::GetSetting(g_sAppTitle, QStringLiteral("Config"), kKeyHidden,
                                                       QStringLiteral("0")) == QStringLiteral("1"));
    // With m_skip armed, this first toggle's refresh returns at once and clears the flag;
    // resetting it here also covers a toggle that did not fire.
    m_skip = true;
    optDate[0]->setChecked(true);
    m_skip = false;
    // This check fires the window's first query.
    optSelect[0]->setChecked(true);
}

// Returns the checked breakdown button's index, or 0 if none is checked.
int frmTotalList::breakdown() const
{
    for (int i = 0; i < 4; ++i)
        if (optSelect[i]->isChecked()) return i;
    return 0;
}

void frmTotalList::RefreshTotals()
{
    // Consumes the single skip armed in the constructor, so only that one call is dropped.
    if (m_skip) {
        m_skip = false;
        return;
    }
    kw::ui::WaitCursor wait;
    fpSpread& g = *spList;
    g.setReDraw(false);
    const int activeCol = g.activeCol(), activeRow = g.activeRow();
    // Emptied before the load, so a failed or empty query leaves no stale rows.
    g.setMaxRows(0);
    PayTotalsFilter f;
    f.dateFrom = htDate->Text1();
    f.dateTo = htDate->Text2();
    // 1 when the yearly button is checked, otherwise 0 for monthly.
    f.dateGroup = optDate[1]->isChecked() ? 1 : 0;
    f.breakdown = breakdown();
    f.searchField = HcmbSelect->ListIndex();
    f.searchText = HcStaff->Text();
    f.showHiddenStaff = chkHStaffShow->isChecked();
    QVector<PayTotalsRow> rows;
    // A period that could not be read is not said to have no records: its query's box said why.
    const bool read = LoadPayTotals(f, rows);
    // A failed read empties the grid like an empty result, but the no-results note shows only when
    // the read succeeded and the window is visible.
    if (!read) rows.clear();
    g.setMaxRows(int(rows.size()));
    if (!rows.isEmpty()) {
        for (int i = 0; i < rows.size(); ++i) {
            const PayTotalsRow& r = rows[i];
            g.setText(1, i + 1, r.date);
            // The name column stays empty for the whole breakdown (0); department and position are
            // written only for the employee breakdown (3), matching the columns shown.
            if (f.breakdown != 0) g.setText(2, i + 1, r.name);
            if (f.breakdown == 3) {
                g.setText(3, i + 1, r.dept);
                g.setText(4, i + 1, r.position);
            }
            // values maps in order onto columns 5 to 14: values[0] is column 5, values[9] column
            // 14.
            for (int c = 5; c <= 14; ++c) g.setText(c, i + 1, r.values[size_t(c - 5)]);
        }
        // The total row is appended after the data rows, then every numeric column from 5 to 14
        // gets a sum formula, the pay count included.
        InsertGrandTotalRow(g, 1, true, QStringLiteral("[합 계]"), rgb(224, 240, 224));
        for (int c = 5; c <= 14; ++c) SetColSumFormula(g, c, true);
    } else if (read && isVisible()) {
        ShowFloatMsg(QStringLiteral("검색된 결과가 없습니다."), 500);
    }
    // Restores the cell that was active before the refresh, captured before the rows were cleared.
    RestoreActiveCell(g, activeCol, activeRow);
    g.setReDraw(true);
}

void frmTotalList::closeEvent(QCloseEvent* e)
{
    // Geometry is written only if it changed since the constructor noted it; the close itself is
    // always accepted.
    m_geometry.saveIfChanged(this);
    e->accept();
}
