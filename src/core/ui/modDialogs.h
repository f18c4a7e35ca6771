#pragma once
// Dialogs, focus moves and the required-field test that the windows share.
#include <QString>

class QWidget;

// File-open dialog for pictures. It starts in the folder of the picture chosen last in this run
// (the program folder at first, or when that folder is gone). filter in the classic form; empty
// gives "Pictures (*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif". Returns the full path, "" on cancel.
QString ShowOpenPictureDialog(QWidget* owner, const QString& title, const QString& fileName,
                              const QString& filter);
// Colour dialog; colours as R + 256*G + 65536*B. Returns -1 on cancel (so black, 0, is a choice).
long ShowColorDialog(QWidget* owner, const QString& title, long color);
// Selects the whole text of the focused control of the active window.
void SelectAllText();
// Moves a pop-up window next to an anchor control (twips). horizontal: 0 left edges aligned,
// 1 right edges aligned, 2 centred on the anchor, other 0; vertical: 3 below the anchor, 4 above,
// 5 centred, 6 top edges aligned, other 0. Without an anchor the window is centred on the screen.
// dx, dy are added.
void PlacePopupForm(QWidget* window, QWidget* anchor, int horizontal, int vertical, long dx, long dy);
// From a key-down handler: Enter and Down move the focus to the next field, Up to the previous
// one (posted, after the event). Takes Qt key codes.
void EnterToTab(int key);
// True when the field is empty ("" or, with zeroIsEmpty, "0"): then the box "[<caption>]은(는)
// 필수 입력 사항입니다." titled "필수입력" has been shown and the field has the focus.
bool CheckRequired(QWidget* control, const QString& caption, bool zeroIsEmpty);

namespace kw::ui {
// The text of a text box, combo box, spin box or any control with a "text" property; a composite
// control without one (the typed text box) gives the text of the box it passes the focus to.
// Throws kw::db::DbException 438 for a control without text.
QString ControlText(const QWidget* control);
} // namespace kw::ui
