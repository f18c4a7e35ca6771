/*
 * Runs the focus-out refusals of boxes one at a time and gates Tab keys and mouse presses among a
 * control's parts. A single counter shared by every refusal makes refuse queue its message and
 * refocus only when no other is pending, and makes every FocusMoveGate let all events through
 * until that queued work has finished. A gate filters events on its boxes, its parts and their
 * children, and runs its check on the focused box before the focus may move to another part.
 */
#include "controls/FocusValidation.h"
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

namespace kw::controls {
namespace {
// Held at 1 from a refusal's call until its queued work ends.
int g_busy = 0;
} // namespace

bool FocusValidation::busy() { return g_busy > 0; }

bool FocusValidation::refuse(QWidget* box, std::function<void()> message, bool refocus,
                             std::function<void()> entered)
{
    if (g_busy > 0) return false;
    ++g_busy;
    QPointer<QWidget> target(box);
    // A zero-time timer runs the work after the current focus event has returned; the QPointer
    // turns null if the box is deleted meanwhile.
    QTimer::singleShot(0, qApp, [target, message = std::move(message), refocus, entered = std::move(entered)] {
        if (target && target->isVisible()) {
            if (message) message();
            if (refocus && target && target->isEnabled() && target->isVisible()) {
                if (QWidget* win = target->window(); win && !win->isActiveWindow()) win->activateWindow();
                target->setFocus(Qt::OtherFocusReason);
                if (entered) entered();
            }
        }
        // Runs whether or not the box is still there, so the program never stays busy.
        --g_busy;
    });
    return true;
}

FocusMoveGate::FocusMoveGate(QObject* parent, std::function<bool(QWidget*)> check)
    : QObject(parent), m_check(std::move(check))
{
}

void FocusMoveGate::addBox(QWidget* box)
{
    // Kept as QPointer: a deleted box turns null and focusedBox skips it.
    m_boxes.append(box);
    addPart(box);
}

void FocusMoveGate::addPart(QWidget* part)
{
    m_parts.insert(part);
    part->installEventFilter(this);
    // A press lands on the innermost widget: watch the part's own children too.
    for (QWidget* child : part->findChildren<QWidget*>()) child->installEventFilter(this);
}

QWidget* FocusMoveGate::focusedBox() const
{
    // Only a box that itself holds the focus counts, not a widget inside it.
    QWidget* f = QApplication::focusWidget();
    for (const auto& b : m_boxes)
        if (b && b == f) return b;
    return nullptr;
}

bool FocusMoveGate::isPart(QWidget* w) const
{
    // Walks up the parents, so a press on a part's inner child counts as the part.
    for (QWidget* p = w; p; p = p->parentWidget())
        if (m_parts.contains(p)) return true;
    return false;
}

QWidget* FocusMoveGate::tabTarget(QWidget* box, bool forward) const
{
    QWidget* w = box;
    // The guard bounds the walk; coming back to the box means there is no other target.
    for (int guard = 0; guard < 10000; ++guard) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == box) return nullptr;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible() && w->window() == box->window())
            return w;
    }
    return nullptr;
}

bool FocusMoveGate::eventFilter(QObject* watched, QEvent* event)
{
    // While a refusal is pending nothing is checked, so a second message cannot start.
    if (FocusValidation::busy()) return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        const bool tab = ke->key() == Qt::Key_Tab && !(ke->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
        // Shift+Tab may arrive as Backtab or as Tab with Shift.
        const bool backtab = ke->key() == Qt::Key_Backtab || (ke->key() == Qt::Key_Tab && (ke->modifiers() & Qt::ShiftModifier));
        if (!tab && !backtab) return false;
        QWidget* box = focusedBox();
        // The filter sees events of every part and child; only the focused box's own key counts.
        if (!box || watched != box) return false;
        QWidget* target = tabTarget(box, tab);
        // A move to a widget that is not one of the parts goes through unchecked.
        if (!target || !isPart(target)) return false;
        // Returning true swallows the key, so the focus stays in the box.
        return !m_check(box);
    }
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        QWidget* box = focusedBox();
        // A press on the box itself does not move the focus away from it.
        if (!box || watched == box) return false;
        return !m_check(box);
    }
    return false;
}

} // namespace kw::controls
