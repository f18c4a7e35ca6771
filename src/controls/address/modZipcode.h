#pragma once
// Entry points of the address search: fill a post-code box and an address box of any window.
#include <QString>

class QWidget;

// Opens the address search preset with searchWord (searched at once when not empty), modally over
// the active window. True with the picked post code and whole address in outZip/outAddr; False
// when the window was closed without a pick, and the out-parameters keep their values.
bool SearchZipcode(const QString& searchWord, QString& outZip, QString& outAddr);

// Searches with the text of zipBox. After a pick zipBox gets the post code, addrBox the address
// and nextControl the focus; otherwise the boxes stay and the focus goes back to zipBox. The boxes
// are reached through their "Text" (or "text") property, so any control that has one can be
// passed (HCText, QLineEdit, ...).
void FindZipcode(QWidget* zipBox, QWidget* addrBox, QWidget* nextControl);
