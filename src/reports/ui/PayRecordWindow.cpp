/*
 * Builds the filter strip, command buttons and record grid that pay record windows share, in steps
 * a subclass calls around its own period controls. beginStrip opens a top panel with two row
 * layouts. addDeptFilter and addNameAndOptions fill those rows. endStrip places the rows and the
 * four buttons in a grid and adds the record grid below it. The buttons are not created in this
 * file, so the subclass must set them before endStrip runs. wireStrip ties the controls to the
 * caller's refresh callback. loadFilters seeds their first values, and readConditions copies them
 * into a query's conditions.
 */
#include "reports/ui/PayRecordWindow.h"
#include "controls/HCText.h"
#include "core/modGlobal.h"
#include "core/ui/Units.h"
#include "core/ui/modComboBox.h"
#include "core/ui/modMainMy_Function.h"
#include "grid/modSpread60.h"
#include "platform/settings/Registry.h"
#include "platform/spread/fpSpread.h"
#include "reports/PayDetail.h"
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

namespace {
// This settings key is separate from the pay list window's own key, so each window remembers its
// "퇴사자 제외" choice on its own.
const QString kKeyOutStaff = QStringLiteral("직원별월별급여내역_OutStaff_Show");
} // namespace

PayRecordWindow::PayRecordWindow(QWidget* parent) : QWidget(parent) {}

void PayRecordWindow::beginStrip()
{
    // Sets the window's layout. beginStrip therefore runs only once per window, and before any
    // other strip step.
    m_root = new QVBoxLayout(this);
    m_root->setContentsMargins(2, 2, 2, 2);
    pnlTop = new QFrame(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_grid = new QGridLayout(pnlTop);
    m_row1 = new QHBoxLayout;
    m_row2 = new QHBoxLayout;
    // The first row opens with the period label, and the subclass adds its period controls right
    // after this call.
    m_row1->addWidget(MakeLabel(QStringLiteral("기간:"), pnlTop));
}

void PayRecordWindow::addDeptFilter()
{
    m_row1->addWidget(MakeLabel(QStringLiteral("부서:"), pnlTop));
    cmbBusu = MakeCombo(QStringLiteral("cmbBusu"), 1500, pnlTop);
    m_row1->addWidget(cmbBusu);
}

void PayRecordWindow::addNameAndOptions(QCheckBox* deptExclude, QCheckBox* nameExclude)
{
    // Both boxes belong to the subclass. They are kept here because wireStrip enables the
    // department's box and readConditions reads both.
    m_deptExclude = deptExclude;
    m_nameExclude = nameExclude;
    // The department's exclude box goes right after the department drop-down that addDeptFilter
    // placed, then the name box with its own exclude box.
    m_row1->addWidget(deptExclude);
    m_row1->addWidget(MakeLabel(QStringLiteral("직원명:"), pnlTop));
    htFind_0 = new HCText(pnlTop);
    htFind_0->setObjectName(QStringLiteral("htFind_0"));
    htFind_0->setMinimumWidth(kw::ui::twipsToPx(1200));
    m_row1->addWidget(htFind_0);
    m_row1->addWidget(nameExclude);
    m_row1->addStretch(1);
    // The options go on the second row, below the period, department and name filters.
    chkVat = MakeCheck(QStringLiteral("chkVat"), QStringLiteral("미공제제외"), pnlTop);
    chkOutStaff = MakeCheck(QStringLiteral("chkOutStaff"), QStringLiteral("퇴사자 제외"), pnlTop);
    cmbTotZero = MakeCombo(QStringLiteral("cmbTotZero"), 1500, pnlTop);
    cmbTotZero->addItems({QStringLiteral("공제합계 전체"), QStringLiteral("공제합계 0 제외"), QStringLiteral("공제합계 0 만 보기")});
    cmbSort = MakeCombo(QStringLiteral("cmbSort"), 900, pnlTop);
    cmbSort->addItems({QStringLiteral("직원별"), QStringLiteral("월별")});
    m_row2->addWidget(chkVat);
    m_row2->addWidget(chkOutStaff);
    m_row2->addWidget(cmbTotZero);
    m_row2->addWidget(MakeLabel(QStringLiteral("자료정렬:"), pnlTop));
    m_row2->addWidget(cmbSort);
}

void PayRecordWindow::endStrip()
{
    m_row2->addStretch(1);
    // The two rows fill column 0, and the buttons form a two-by-two block in columns 1 and 2
    // beside them.
    m_grid->addLayout(m_row1, 0, 0);
    m_grid->addLayout(m_row2, 1, 0);
    m_grid->addWidget(btnExcel, 0, 1);
    m_grid->addWidget(btnClose, 0, 2);
    m_grid->addWidget(btnQuery, 1, 1);
    m_grid->addWidget(btnPrint, 1, 2);
    m_root->addWidget(pnlTop);
    pnlPaylist = new QFrame(this);
    pnlPaylist->setObjectName(QStringLiteral("pnlPaylist"));
    auto* pl = new QVBoxLayout(pnlPaylist);
    pl->setContentsMargins(0, 0, 0, 0);
    spList = new fpSpread(pnlPaylist);
    spList->setObjectName(QStringLiteral("spList"));
    pl->addWidget(spList);
    // Stretch factor 1 gives all spare height to the grid panel, not to the filter strip.
    m_root->addWidget(pnlPaylist, 1);
    // The window is never smaller than its strips need (each control at its least size, a whole
    // period among them) and a grid of a few rows: made smaller, the layout would squeeze the
    // controls under their sizes. That is more than 4,635 by 5,000 twips.
    m_root->setSizeConstraint(QLayout::SetMinimumSize);
    // A grid of at least 3,500 twips is kept, so some rows stay visible however small the window
    // is made.
    pnlPaylist->setMinimumHeight(kw::ui::twipsToPx(3500));
}

void PayRecordWindow::wireStrip(QCheckBox* const* boxes, int count, const std::function<void()>& refresh,
                                const std::function<QString()>& printTitle)
{
    WireListCommands(this, spList, btnQuery, btnPrint, btnExcel, btnClose, refresh, printTitle);
    // Enter (key 13) in the name box refreshes even when the window is hidden.
    connect(htFind_0, &HCText::KeyPress, this, [refresh](short& k) {
        if (k == 13) refresh();
    });
    // Index 0 is "부서전체", so the department's exclude box works only when a real department is
    // chosen.
    connect(cmbBusu, &QComboBox::currentIndexChanged, this, [this, refresh](int i) {
        m_deptExclude->setEnabled(i > 0);
        if (isVisible()) refresh();
    });
    // The isVisible checks stop the index changes made by loadFilters, before the window shows,
    // from running queries.
    for (QComboBox* c : {cmbSort, cmbTotZero})
        connect(c, &QComboBox::currentIndexChanged, this, [this, refresh] {
            if (isVisible()) refresh();
        });
    // The caller passes its own boxes, such as the two exclude boxes, as an array of count items.
    for (int i = 0; i < count; ++i)
        connect(boxes[i], &QCheckBox::clicked, this, [this, refresh] {
            if (isVisible()) refresh();
        });
    // The choice is saved only on a click while the window is shown. loadFilters then reads it
    // back at the next opening.
    connect(chkOutStaff, &QCheckBox::clicked, this, [this, refresh] {
        if (!isVisible()) return;
        kw::settings::SaveSetting(g_sAppTitle, QStringLiteral("Config"), kKeyOutStaff,
                                  chkOutStaff->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        refresh();
    });
    // Unlike the other controls, this box refreshes without a visibility check.
    connect(chkVat, &QCheckBox::clicked, this, [refresh] { refresh(); });
    // Button 2 is the right mouse button, which opens the grid's context menu.
    connect(spList, &fpSpread::mouseDown, this, [this](int button, int, int, int) {
        if (button == 2) ShowSpreadPopupMenu(this, *spList, true, QString(), false, true, false, nullptr);
    });
}

void PayRecordWindow::loadFilters()
{
    FillCombo(cmbBusu, QStringLiteral("bstation"), QStringLiteral("bname"), false);
    // "부서전체" is inserted above the loaded departments with data 0, so any index above 0 names a
    // real department.
    cmbBusu->insertItem(0, QStringLiteral("부서전체"), 0);
    cmbBusu->setCurrentIndex(0);
    // The exclude box starts disabled to match the "all departments" choice just made.
    m_deptExclude->setEnabled(false);
    cmbSort->setCurrentIndex(0);
    cmbTotZero->setCurrentIndex(0);
    // Only a stored "1" checks the box. A missing setting falls back to "0", so the box starts
    // unchecked.
    chkOutStaff->setChecked(kw::settings::GetSetting(g_sAppTitle, QStringLiteral("Config"), kKeyOutStaff,
                                                     QStringLiteral("0")) == QStringLiteral("1"));
}

void PayRecordWindow::readConditions(PayRecordConditions& c) const
{
    c.name = htFind_0->Text();
    c.nameExclude = m_nameExclude->isChecked();
    // With "부서전체" chosen, deptCode and deptExclude keep whatever values c already held.
    if (cmbBusu->currentIndex() > 0) {
        c.deptCode = GetComboData(cmbBusu, 1);
        c.deptExclude = m_deptExclude->isChecked();
    }
    c.excludeLeftStaff = chkOutStaff->isChecked();
    // The order is passed as the combo index: 0 for "직원별", 1 for "월별".
    c.sort = cmbSort->currentIndex();
}

void PayRecordWindow::closeEvent(QCloseEvent* e)
{
    // The layout file is written only when the position or size differs from what m_geometry
    // noted.
    m_geometry.saveIfChanged(this);
    e->accept();
}
