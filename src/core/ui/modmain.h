#pragma once
// The start every window gets in its load handler: placement, the program icon, and the colour
// theme on its label panels and standard buttons.
#include <QString>

class QWidget;

// Called after the window has its design size and before LoadFormIni:
//  1. a window with manual start-up position (see FormWindow.h) is placed: a child window of the
//     main window at top 0, centred in the main window's client width; any other window centred
//     on the screen;
//  2. setIcon: the window takes the main window's icon;
//  3. while the colour theme is on: SSPanel captions designed teal or light green turn light
//     blue, with blue text when the caption begins with "*" (a required field) and black text
//     otherwise; every QPushButton gets the arrow cursor and, when its name is one of the
//     standard button names (btnPrint, btnSave, btnClose, ...), the main window's picture of
//     that kind.
// A standard button whose picture key the main window lacks throws kw::db::DbException 35601
// for the window's own error handler.
void InitFormStyle(QWidget* form, bool setIcon = true);
// The same as InitFormStyle (the cash-book windows call it by this name).
void SetupForm(QWidget* form, bool setIcon = true);

namespace kw::ui {
// The image key of a standard button name, or "" for any other name (names compare exactly).
QString ButtonImageKey(const QString& buttonName);
} // namespace kw::ui
