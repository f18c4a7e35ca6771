#pragma once
// Combo boxes that hold names as text and codes as item data.
#include <QString>

class QComboBox;

// Index of the first item whose data equals the code (selected when select is True), or -1
// with the selection unchanged.
int FindComboData(QComboBox* combo, long code, bool select);
// The text of that item, or "".
QString GetComboTextByData(QComboBox* combo, long code, bool select);
// The data of the selected item, or the default when nothing is selected.
long GetComboData(QComboBox* combo, long defaultValue);
// Sizes the open list: its width, and the height of the closed box plus its open list, both in
// twips.
void CmbSetSize(QComboBox* combo, long width, long height);
// From a key-down handler: Enter and Right move the focus on, Left back (posted, after the
// event). The key itself is not consumed. Takes Qt key codes.
void ComboEnterToTab(int key);
