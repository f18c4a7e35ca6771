/*
 * Shared helpers of the cash-book windows. MainDb hands out the global main connection or throws,
 * and ReportDbFailure passes any failure to the statement-failure box. The rest build the
 * drop-down, buttons and date boxes the windows have in common, and map the list dialogs' keys
 * onto callbacks the caller supplies.
 */
#include "office/ui/OfficeUi.h"
#include "controls/FrmEasyDate.h"
#include "controls/HCDate.h"
#include "core/ui/Units.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "core/ui/modMsgBox.h"
#include "platform/spread/fpSpread.h"
#include "office/modCashBook.h"
#include "platform/ui/MsgBox.h"
#include <QComboBox>
#include <QPushButton>

// Only the empty-list branch of frmCashFindAcnt::FillList writes this. After a picker whose list
// was not empty, it keeps the value of the last empty-list answer, which is true at start.
bool g_bAcntPickerOK = true;

namespace kw::office {

kw::db::Connection& MainDb()
{
    // A missing connection and a closed one are treated alike, so every caller's catch block sees
    // one exception instead of a null dereference.
    if (!g_cnMain || !g_cnMain->isOpen())
        throw kw::db::DbException(kw::db::errObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
    return *g_cnMain;
}

void ReportDbFailure(const std::exception& e)
{
    ShowStatementFailure(e);
}

void FillSTLDtl(QComboBox* combo, long section)
{
    combo->clear();
    combo->addItem(QStringLiteral("전체"), 0);
    combo->setCurrentIndex(0);
    // A section of 0 or less, such as index 0 "전체" of the section drop-down, lists nothing but
    // "전체".
    if (section <= 0) return;
    try {
        for (const StlType& t : StlTypesOfSection(MainDb(), section)) combo->addItem(t.name, qlonglong(t.code));
    } catch (const std::exception& e) {
        ReportDbFailure(e);
    }
    // Selects "전체" again after the types are added, so a refill always starts unfiltered.
    combo->setCurrentIndex(0);
}

QPushButton* MakeButton(QWidget* parent, const QString& caption, const QString& name)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // With no auto-default, Enter pressed in a grid cell of the window does not click this button.
    b->setAutoDefault(false);
    // With tab-only focus, a mouse click on the button does not take the focus away from the grid
    // cell being typed in.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

HCDate* MakePeriodBox(QWidget* parent, const QString& name)
{
    auto* box = new HCDate(parent);
    box->setObjectName(name);
    box->setAllowEmpty(false);
    box->setFixedSize(kw::ui::twipsToPx(1620) + kw::ui::twipsToPx(315), kw::ui::twipsToPx(300));
    return box;
}

QString DateText(const HCDate* box) { return box->Text(); }

QString PeriodCaption(const HCDate* from, const HCDate* to)
{
    return QStringLiteral("( 검색기간: ") + DateText(from) + QStringLiteral(" - ") + DateText(to) + QStringLiteral(" )");
}

void PickEasyPeriod(QWidget* parent, HCDate* from, HCDate* to)
{
    FrmEasyDate popup(parent);
    popup.setText1(DateText(from));
    popup.setText2(DateText(to));
    popup.exec();
    // A cancelled picker leaves both dates as they were.
    if (!popup.OK()) return;
    from->setText(popup.Text1());
    to->setText(popup.Text2());
}

bool ListDialogKey(int key, const std::function<void()>& refresh, const std::function<void()>& print,
                   const std::function<void()>& excel)
{
    switch (key) {
    case Qt::Key_F5: refresh(); return true;
    case Qt::Key_F7: print(); return true;
    case Qt::Key_F8: excel(); return true;
    // Esc counts as handled but does nothing.
    case Qt::Key_Escape: return true;
    default: return false;
    }
}

} // namespace kw::office
