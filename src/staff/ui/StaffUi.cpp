/*
 * Small builders shared by the staff windows: a box for a database failure, a push button kept out
 * of the dialog's default-button handling, and a caption panel of fixed width.
 */
#include "staff/ui/StaffUi.h"
#include "core/ui/SSPanel.h"
#include "core/ui/Units.h"
#include "core/db/modMDB_Func.h"
#include "core/ui/modMsgBox.h"
#include "platform/db/DbError.h"
#include "platform/ui/MsgBox.h"
#include <QPushButton>
#include <algorithm>

namespace kw::staff::ui {

void ShowDbError(const std::exception& e)
{
    ShowStatementFailure(e);
}

QPushButton* Button(const QString& name, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // With both off, the button is never made default while it has focus, so Enter in the dialog
    // does not press it.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

QLabel* Caption(const QString& name, const QString& text, QWidget* parent, int widthTwips)
{
    auto* p = new kw::ui::SSPanel(text, parent);
    p->setObjectName(name);
    p->setBackColor(kw::ui::RGB(185, 220, 185));
    p->setFrameStyle(QFrame::Panel | QFrame::Raised);
    p->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The design width, or the caption's own when it is longer.
    p->setFixedWidth(std::max(kw::ui::twipsToPx(widthTwips), p->minimumSizeHint().width()));
    p->setMinimumHeight(21);
    return p;
}

} // namespace kw::staff::ui
