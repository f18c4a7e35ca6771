#pragma once
// The application-wide parts of a Korean desktop program: Qt's own texts (the text boxes' right-click
// menu, standard dialogs and buttons) in Korean, one font family for Hangul, digits and Latin, and
// Alt keys that never type.
#include <QString>

class QTranslator;

namespace kw::ui {

// Loads Qt's Korean translations from Qt's translations folder into the application, whatever the
// desktop's language. Returns the installed translator (owned by the application), or null when the
// translation files are not installed.
QTranslator* installQtKoreanTexts();

// The family the Korean UI font 굴림 maps to (see installFontSubstitutes).
QString uiFontFamily();
// Makes that family the application's font at the current point size, so digits, dates and Latin
// letters come from the same family as the Hangul beside them.
void installUiFont();

// Alt with a letter or digit is an access key of a window (a button's, a menu's), never text, as on
// the desktops the clerks know: a text box, list box or number box that has the focus types nothing
// for it, also when no enabled button answers to it (a greyed 신규(&N)). The key, without its text,
// still goes on to the box and the window around it. Installed once for the application.
void installAltKeysTypeNothing();

} // namespace kw::ui
