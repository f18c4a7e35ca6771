#pragma once
// The parts the date controls share: the masked date box "####-##-##" with its classic key events
// and automatic moves, the one-day up-down stepper and the calendar button.
#include "controls/ControlSupport.h"
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

class QFrame;
namespace kw::spread {
class CheckedPaste;
}

namespace kw::controls {

// A masked box for "YYYY-MM-DD": digits only, the hyphens fixed, the prompt "_" (an empty box
// shows "____-__-__"). A typed digit replaces the digit under the caret; a whole date pasted or
// dropped replaces the box's date, anything else pasted or dropped is refused whole.
class DateMaskBox : public QLineEdit {
    Q_OBJECT
public:
    explicit DateMaskBox(QWidget* parent = nullptr);

    // The box's text as shown, "____-__-__" when empty.
    QString boxText() const { return displayText(); }
    bool isEmptyMask() const;
    bool holdsDate() const;
    // Writes a text into the box as the mask takes it; "" or the empty mask empties it.
    void writeBox(const QString& text);
    // The date message about the box's text, which is then selected for its correction: the digits
    // the clerk types next replace it, whether the focus comes back to the box or never left it.
    void refuseDate();
    // Moves the box's date by `days` (the one-day stepper); a box without a date stays as it is.
    void stepDays(int days);
    // The least width shows a whole date (and the empty mask) in the box's font: a layout short of
    // room never cuts a date down to a part of it.
    QSize minimumSizeHint() const override;

    // Enter and Down move the focus on, Up moves it back.
    bool autoTab = true;

signals:
    // Raised before the box's own key handling; a key set to 0 is dropped.
    void KeyDown(short& KeyCode, short& Shift);
    void KeyPress(short& KeyAscii);
    void KeyUp(short& KeyCode, short& Shift);
    // Focus arrival and departure, except the window's own (de)activation and popups. A drop on
    // the box of a window that is not active is its arrival, before the dropped date goes in.
    void entered();
    void left();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    // What the box puts in for `pasted` (by Ctrl+V, Shift+Insert, the context menu, the middle
    // button or a drop), in place of its whole text: the date it names, "YYYY-MM-DD"; a null text,
    // with a beep, when it names none and is refused whole.
    static QString pastedDate(const QString& pasted);
    // Ctrl+V or Shift+Insert: read as a paste without a key is.
    void pasteDate();
    kw::spread::CheckedPaste* m_paste = nullptr;
    FocusPresence m_focus;
    // The click that brought the focus found the box empty: the box stays selected through that
    // click's press and release.
    bool m_clickIntoEmpty = false;
};

// Two small arrow buttons stacked: up and down one step. Reached with the mouse only.
class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);
    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

signals:
    void UpClick();
    void DownClick();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QToolButton* m_up;
    QToolButton* m_down;
};

// The calendar button beside a date box, with a small calendar picture. Reached with the mouse only.
QToolButton* makeCalendarButton(QWidget* parent);

// Opens the calendar popup just below the box (the calendar button's height down), starting at the
// box's date; the date it hands back is written into the box and the box takes the focus. True when
// that date differs from what the box showed.
bool pickCalendarDate(DateMaskBox* box, const QToolButton* button);

// The grey rectangle around a date strip (box, one-day stepper, calendar button).
QFrame* makeDateStripFrame(QWidget* parent);
// Places a strip's parts inside the rectangle `frame` (in the parts' parent's coordinates): the box
// 30 twips in, the stepper and the calendar button beside it.
void placeDateStrip(const QRect& frame, DateMaskBox* box, UpDown* stepper, QToolButton* calendar);

} // namespace kw::controls
