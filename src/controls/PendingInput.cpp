#include "controls/PendingInput.h"
#include "controls/FocusValidation.h"
#include "platform/spread/fpSpread.h"
#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace kw::controls {

namespace {

bool insideGrid(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget())
        if (qobject_cast<kw::spread::fpSpread*>(p)) return true;
    return false;
}

} // namespace

bool EndPendingInput(QWidget* window)
{
    if (!window) return true;
    QPointer<QWidget> guard(window);
    const int refusedBefore = kw::spread::fpSpread::refusedEdits();

    // A cell being edited: its text goes into the cell and the window's end-of-edit rules run.
    for (kw::spread::fpSpread* grid : kw::spread::fpSpread::gridsBeingEdited())
        if (grid->isEditing() && window->isAncestorOf(grid)) grid->setEditMode(false);
    if (!guard) return false;

    // The focused box: leaving rules, then the focus back. Buttons and grids have none to run.
    QPointer<QWidget> focused = QApplication::focusWidget();
    if (focused && window->isAncestorOf(focused) && !qobject_cast<QAbstractButton*>(focused) && !insideGrid(focused)) {
        focused->clearFocus();
        if (guard && focused && !QApplication::focusWidget() && focused->isVisible() && focused->isEnabled()
            && !FocusValidation::busy())
            focused->setFocus(Qt::OtherFocusReason);
    }
    if (!guard) return false;

    // What the rules left for the window to finish after the event.
    QCoreApplication::sendPostedEvents(window, QEvent::MetaCall);
    // A cell whose rules refused what it was given keeps the cursor for the correction.
    return guard && !FocusValidation::busy() && kw::spread::fpSpread::refusedEdits() == refusedBefore;
}

} // namespace kw::controls
