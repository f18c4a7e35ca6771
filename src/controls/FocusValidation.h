#pragma once
// Focus-out checks of the input controls. A box that refuses what it holds when the focus leaves it
// shows its message after the focus event has finished (a modal box inside a focus change would
// re-enter the focus handling) and then takes the focus back. While such a message waits or is on
// screen, the checks of other boxes stand aside, so two wrong boxes never ping-pong messages.
#include <QObject>
#include <QPointer>
#include <QSet>
#include <functional>

class QWidget;

namespace kw::controls {

class FocusValidation {
public:
    // True while a refused box's message is waiting or shown, until its focus is back.
    static bool busy();
    // Queues `message`, then (with refocus) puts the focus back into `box` and runs `entered`, the
    // box's own focus-arrival work (the window may get its activation, and so the box's focus
    // event, only later). Returns false and does nothing while another refusal is busy. A box that
    // has gone or is hidden by then (its window closed) is left alone.
    static bool refuse(QWidget* box, std::function<void()> message, bool refocus = true,
                       std::function<void()> entered = {});
};

// Guards the moves of the focus between the parts of one control or dialog: before a Tab or a mouse
// press takes the focus from a watched box to another watched part, the box's check runs; when it
// fails the move does not happen (the key or the press is dropped).
class FocusMoveGate : public QObject {
    Q_OBJECT
public:
    // check(box) returns true when the box may be left; on false it has reported the refusal.
    explicit FocusMoveGate(QObject* parent, std::function<bool(QWidget* box)> check);
    void addBox(QWidget* box);      // a box whose leaving is checked (also a part)
    void addPart(QWidget* part);    // a part the focus or the mouse can move to

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* focusedBox() const;
    bool isPart(QWidget* w) const;
    QWidget* tabTarget(QWidget* box, bool forward) const;

    std::function<bool(QWidget*)> m_check;
    QList<QPointer<QWidget>> m_boxes;
    QSet<QWidget*> m_parts;
};

} // namespace kw::controls
