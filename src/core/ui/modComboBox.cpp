/*
 * Finds combo items by the code held as item data, sizes the open list from twips, and turns Enter
 * and arrow keys into posted focus moves.
 */
#include "core/ui/modComboBox.h"
#include "core/ui/FocusMove.h"
#include "core/ui/Units.h"
#include <QAbstractItemView>
#include <QComboBox>
#include <QString>

int FindComboData(QComboBox* combo, long code, bool select)
{
    // An item added without data holds 0, as every combo item has its item data.
    for (int i = 0; i < combo->count(); ++i) {
        // The first match wins, so later items with the same code are never found.
        if (combo->itemData(i).toLongLong() == code) {
            if (select) combo->setCurrentIndex(i);
            return i;
        }
    }
    return -1;
}

QString GetComboTextByData(QComboBox* combo, long code, bool select)
{
    const int i = FindComboData(combo, code, select);
    return i < 0 ? QString() : combo->itemText(i);
}

long GetComboData(QComboBox* combo, long defaultValue)
{
    // The index is -1 for an empty list or when no item is chosen.
    if (combo->currentIndex() < 0) return defaultValue;
    return long(combo->itemData(combo->currentIndex()).toLongLong());
}

void CmbSetSize(QComboBox* combo, long width, long height)
{
    if (!combo) return;
    const int listWidth = kw::ui::twipsToPx(double(width));
    const int totalHeight = kw::ui::twipsToPx(double(height));
    combo->view()->setMinimumWidth(listWidth);
    // Row height comes from the first row's size hint, or from the font height plus 2 when the
    // view gives none. It is at least 1, so the division below can't be by zero.
    const int row = qMax(1, combo->view()->sizeHintForRow(0) > 0 ? combo->view()->sizeHintForRow(0)
                                                                   : combo->fontMetrics().height() + 2);
    // Counts the rows that fit below the closed box. For example, 3000 twips is 200 px; with a 20
    // px box and 18 px rows, (200-20)/18 = 10 items are visible. It is never fewer than 1.
    combo->setMaxVisibleItems(qMax(1, (totalHeight - combo->height()) / row));
}

void ComboEnterToTab(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Right:
        kw::ui::PostFocusMove(true);
        break;
    case Qt::Key_Left:
        kw::ui::PostFocusMove(false);
        break;
    default:
        break;
    }
}
