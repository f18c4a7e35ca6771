#pragma once
// A context menu built at run time from item texts.
#include <QStringList>

class QWidget;
class QMenu;

// Shows a popup menu at the mouse pointer, owned by `window`, and returns the command number of
// the chosen entry, or 0 when the menu was closed without a choice. Item texts:
//   "-"   a separator;
//   "X"   the next entry is greyed and can't be chosen;
//   other the first two characters are the command number (read leniently: "08" is 8), the rest
//         the caption; a caption beginning "[v]" is shown checked, without those three characters.
int ShowPopupMenu(QWidget* window, const QStringList& items);

namespace kw::ui {
// Fills a menu from item texts as ShowPopupMenu does; each entry's data is its command number.
void BuildPopupMenu(QMenu& menu, const QStringList& items);
} // namespace kw::ui
