#pragma once
// Small pieces the input controls share: colours in the classic &H00BBGGRR form, the classic key
// codes of key events, queued focus moves, the date texts "YYYY-MM-DD" and the date message.
#include <QColor>
#include <QDate>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <initializer_list>

class QComboBox;
class QEvent;
class QFocusEvent;
class QKeyEvent;
class QWidget;

namespace kw::controls {

// Colour values as the properties hold them: red in the lowest byte, blue in the third; a value with
// the top bit set names a system colour (&H80000005 window background, &H80000008 window text...).
using OleColor = qint64;
constexpr OleColor kWhite = 0xFFFFFF;
constexpr OleColor kDisabledGrey = 0xE0E0E0;
constexpr OleColor kDefaultFocusColor = 0xC0E0FF;
constexpr OleColor kSysWindowBack = 0x80000005;
constexpr OleColor kSysWindowText = 0x80000008;
QColor toQColor(OleColor c);
OleColor fromRgb(int r, int g, int b);
// Gives the widget's palette roles the colour while the window is active and inactive (a disabled
// widget keeps the style's colours).
void setRoleColor(QWidget* w, std::initializer_list<QPalette::ColorRole> roles, OleColor c);

// Classic key codes (13 Enter, 37..40 arrows, 46 Delete, 110/190 decimal point...) and shift state
// (1 Shift, 2 Ctrl, 4 Alt) of a key event; 0 when the key has no code.
short vbKeyCode(const QKeyEvent* e);
short vbShift(const QKeyEvent* e);
// The character code a key produces (Ctrl+C 3, Ctrl+V 22, Enter 13, Backspace 8...); 0 for keys that
// type no character.
int vbKeyAscii(const QKeyEvent* e);

// Whether the user is in a box, as the box's focus events tell it. The window's own activation and
// popups move the keyboard focus without the user leaving the box: they count only when the box
// was not entered yet (the first focus of a window that opens) and never as leaving.
// The clerk is in one box of a window at a time: a box entered while another box of its window
// still counts as entered (the focus moved while the window was not active, by a drop or a click
// that came before the activation) makes that box leave first, so its leaving rules run (its
// date or number checked) as they run when the focus leaves it in an active window; so does the
// focus coming to any other widget of the window (a grid, a button) once the window is active.
class FocusPresence {
public:
    FocusPresence() = default;
    ~FocusPresence();
    FocusPresence(const FocusPresence&) = delete;
    FocusPresence& operator=(const FocusPresence&) = delete;

    // True when the focus arrival at `box` (the widget whose focus events these are) is an entry.
    bool arrives(QWidget* box, const QFocusEvent* e);
    // True when the focus departure is a leaving of the box.
    bool departs(const QFocusEvent* e);
    // The clerk enters `box` without its focus event: a drop makes it the focus of a window that
    // is not active, which hands it the keyboard only when activated. True when that is an entry
    // (the box was not entered yet); the activation's focus event then is none.
    bool enters(QWidget* box);
    bool inside() const { return m_inside; }

private:
    void entry(QWidget* box);
    void leaving();
    // Makes every box the clerk is still in, in the window of `focus` (a box entered, or the widget
    // that has just got the focus), leave, but the one that is or holds `focus`.
    static void leaveBoxesBeside(QWidget* focus);
    bool m_inside = false;
    QPointer<QWidget> m_box;
};

// Sends Tab (forward) or Shift+Tab to the widget that has the focus once the current event is over,
// as a keystroke would: the focus moves to the next or previous control in tab order.
void sendTabKey(bool forward = true);

// Hands a key that a control's open popup has no use for (a window's function key: F2 save, F5
// query) to the control's window, as if it were pressed in the control: the shortcut for the key
// of the control or of a widget holding it (the window's) runs, or else the control gets the key
// and passes it on to the window's own key handling. An open popup keeps every key, and the
// window's shortcuts don't reach past it.
void passKeyToWindow(QWidget* control, const QKeyEvent* e);

// The row highlighted in a combo box's open list becomes the selected row, as a pick with the mouse
// makes it: the selection change follows, and a row other than the one shown is the clerk's pick
// (activated), which a window counts among the entries it asks about before dropping them.
void takeHighlightedRow(QComboBox* list);

// A window's function key pressed in a combo box's open list (any but F4, which opens and closes the
// list), as the list's view gets it (shortcut override, then key press): the list takes the
// highlighted row, as Enter and Tab do, closes, and the window acts on the clerk's choice (F2 saves
// it, F5 searches by it). True when the event was such a key and is done with; false, with nothing
// done, for any other event or key or a closed list.
bool passWindowKeyFromOpenList(QComboBox* list, QEvent* event);

// Has a plain combo box's open list, however it was opened (F4, Alt+Down, a click), hand the
// window's function keys on as passWindowKeyFromOpenList does, where the open list kept them.
void passWindowKeysFromOpenList(QComboBox* list);

// The platform's beep for a refused key.
void beep();
// How many refusal beeps sounded since the program started (a refused key leaves no other trace).
int beepCount();

// Dates as the controls write them.
constexpr const char* kEmptyDateMask = "____-__-__";
// True when the text names an existing calendar day ("2024-02-29", also "2024-2-5").
bool isDateText(const QString& text);
QDate dateFromText(const QString& text);
QString dateToText(const QDate& d);
// The date message of the date boxes: information icon, title "날짜입력 확인".
void showDateMessage();

} // namespace kw::controls
