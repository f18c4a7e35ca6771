// Grid kit: Ctrl shortcut keys of the grids, the shortcut list, the column move and the opening of
// the find dialog.
#include "grid/modSpread60.h"

#include "core/ui/modMsgBox.h"
#include "grid/FrmFindInSpread.h"
#include "platform/spread/SpreadKeys.h"
#include "platform/spread/fpSpread.h"
#include "platform/ui/MsgBox.h"

#include <exception>

using namespace kw::spread;

void SpreadShortcutKeyDown(SpreadSheet& grid, int keyCode, int shift)
{
    if (shift != vbCtrlMask) return;
    switch (keyCode) {
    case 70:   // Ctrl+F
        ShowSpreadFind(grid, -1, -1);
        break;
    case 69: { // Ctrl+E: hide the active row
        const int r = grid.activeRow();
        if (r != 0) {
            grid.setRow(r);
            grid.setRowHidden(true);
        }
        break;
    }
    case 87: { // Ctrl+W: show the rows next to the active row, never the row itself
        const int r = grid.activeRow();
        if (r > 1) {
            grid.setRow(r - 1);
            grid.setRowHidden(false);
        }
        if (r < grid.maxRows()) {
            grid.setRow(r + 1);
            grid.setRowHidden(false);
        }
        break;
    }
    case 72:   // Ctrl+H
        ShowSpreadShortcutList(grid);
        break;
    default:
        break;
    }
}

void ShowSpreadShortcutList(SpreadSheet& grid)
{
    const QString text = QStringLiteral(" - Ctrl + H : 단축키 목록보기\r\n\r\n"
                                        " - Ctrl + F : 찾기\r\n\r\n"
                                        " - Ctrl + E : 행숨김\r\n\r\n"
                                        " - Ctrl + W : 행숨김 취소(아래/위행)");
    kw::ui::msgBox(text, kw::ui::Buttons::OK, kw::ui::Icon::Information, QStringLiteral("시트내 단축키 목록"));
    if (auto* widget = dynamic_cast<fpSpread*>(&grid)) widget->setFocus(Qt::OtherFocusReason);
}

void SpreadMyMoveCols(SpreadSheet& grid, int fromCol, int toCol, int destCol)
{
    // Each step on its own: a failing step is reported and the move goes on, so redrawing is
    // always switched on again at the end.
    auto step = [](auto&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            ShowProcError(e, QStringLiteral("SpreadMyMoveCols"), QStringLiteral("modSpread60"));
        }
    };
    const int n = toCol - fromCol + 1;
    if (n <= 0) return;   // an empty block: nothing to move
    const int first = fromCol < destCol ? fromCol : fromCol + n;
    step([&] { grid.setReDraw(false); });
    step([&] { grid.setMaxCols(grid.maxCols() + n); });
    step([&] { grid.insertCols(destCol, n); });
    step([&] { grid.moveColRange(first, first + n - 1, destCol); });
    step([&] { grid.deleteCols(first, n); });
    step([&] { grid.setMaxCols(grid.maxCols() - n); });
    step([&] { grid.setReDraw(true); });
}

void ShowSpreadFind(SpreadSheet& grid, int minCol, int maxCol)
{
    QWidget* owner = nullptr;
    if (auto* widget = dynamic_cast<fpSpread*>(&grid)) owner = widget->window();
    FrmFindInSpread dlg(owner);
    dlg.SetFormInit(grid, minCol, maxCol);
    dlg.exec();
}
