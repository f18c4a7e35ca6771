#pragma once
// The parts the date controls share: the masked date box "####-##-##" with its classic key events
// and automatic moves, the one-day up-down stepper and the calendar button.
#include "controls/ControlSupport.h"
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

namespace kw::controls {

// A masked box for "YYYY-MM-DD": digits only, the hyphens fixed, the prompt "_" (an empty box
// shows "____-__-__"). A typed digit replaces the digit under the caret.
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

    // Enter and Down move the focus on, Up moves it back.
    bool autoTab = true;

signals:
    // Raised before the box's own key handling; a key set to 0 is dropped.
    void KeyDown(short& KeyCode, short& Shift);
    void KeyPress(short& KeyAscii);
    void KeyUp(short& KeyCode, short& Shift);
    // Focus arrival and departure, except the window's own (de)activation and popups.
    void entered();
    void left();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    FocusPresence m_focus;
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

} // namespace kw::controls
