#include "core/ui/FocusMove.h"
#include <QApplication>
#include <QMetaObject>
#include <QWidget>

namespace kw::ui {
namespace {
// focusNextPrevChild is protected; a member pointer taken through a derived class calls it on
// any widget, with the widget's own override (as a Tab key reaching it would).
struct FocusAccess : QWidget {
    static bool move(QWidget* w, bool next) { return (w->*(&FocusAccess::focusNextPrevChild))(next); }
};
} // namespace

void MoveFocusNow(bool next)
{
    QWidget* w = QApplication::focusWidget();
    if (!w) w = QApplication::activeWindow();
    if (w) FocusAccess::move(w, next);
}

void PostFocusMove(bool next)
{
    QMetaObject::invokeMethod(qApp, [next] { MoveFocusNow(next); }, Qt::QueuedConnection);
}

} // namespace kw::ui
