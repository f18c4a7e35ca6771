/*
 * Turns item texts into QActions on a QMenu, each carrying its command number as data. It then
 * runs that menu modally at the cursor and returns the number of the chosen entry.
 */
#include "core/ui/modWinApi.h"
#include "core/text/VbConv.h"
#include <QAction>
#include <QCursor>
#include <QMenu>

namespace kw::ui {

void BuildPopupMenu(QMenu& menu, const QStringList& items)
{
    // The grey marker waits for the next real entry; a separator in between leaves it pending.
    bool greyNext = false;
    for (const QString& item : items) {
        if (item == QLatin1String("-")) {
            menu.addSeparator();
            continue;
        }
        if (item == QLatin1String("X")) {
            greyNext = true;
            continue;
        }
        // The first two characters give the number and the rest the caption: "12Save" gives
        // command 12 with caption "Save".
        const int command = int(kw::text::Val(item.left(2)));
        QString caption = item.mid(2);
        bool checked = false;
        if (caption.startsWith(QLatin1String("[v]"))) {
            checked = true;
            caption = caption.mid(3);
        }
        QAction* action = menu.addAction(caption);
        action->setData(command);
        if (checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        if (greyNext) {
            action->setEnabled(false);
            greyNext = false;
        }
    }
}

} // namespace kw::ui

int ShowPopupMenu(QWidget* window, const QStringList& items)
{
    const QPoint at = QCursor::pos();
    QMenu menu(window);
    menu.setObjectName(QStringLiteral("PopupMenu"));
    kw::ui::BuildPopupMenu(menu, items);
    QAction* chosen = menu.exec(at);
    return chosen ? chosen->data().toInt() : 0;
}
