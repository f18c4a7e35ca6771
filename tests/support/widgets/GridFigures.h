#pragma once
// What a clerk sees of a grid's columns and figures, read from what the grid draws: every shown
// column inside the grid's view (not behind its scroll bar), and every figure of the number columns
// drawn once, whole, at its font's own width inside its cell.
#include "DrawnText.h"
#include "platform/spread/fpSpread.h"
#include <QStringList>
#include <QTableView>
#include <QVector>

namespace kwtest {

// The shown columns of grid g that hold number cells.
inline QVector<int> numberColumns(const kw::spread::SpreadSheet& g)
{
    QVector<int> cols;
    for (int c = 1; c <= g.maxCols(); ++c) {
        if (g.isColHidden(c)) continue;
        for (int r = 1; r <= g.maxRows(); ++r)
            if (kw::spread::isNumberType(g.cellStyle(c, r).type)) {
                cols << c;
                break;
            }
    }
    return cols;
}

// The faults of grid g, one line each: a shown column (its heading and first row) out of the view,
// when columnsInView; a figure of one of figureCols, in a cell in view, not drawn once and whole
// inside its cell or in a cell narrower than the figure needs.
inline QStringList gridFigureFaults(kw::spread::fpSpread* g, const QVector<int>& figureCols, bool columnsInView = true)
{
    QStringList faults;
    QWidget* viewport = g->view()->viewport();
    const QRect view(viewport->mapTo(g, QPoint(0, 0)), viewport->size());
    const QString name = g->objectName();
    for (int c = 1; c <= g->maxCols() && columnsInView; ++c) {
        if (g->isColHidden(c)) continue;
        for (int row : {0, 1}) {
            if (row == 0 && !g->colHeadersShow()) continue;
            const QRect cell = g->cellRect(c, row);
            if (cell.isNull() || cell.right() > view.right())
                faults << QStringLiteral("%1: column %2 (%3) out of the view %4..%5")
                              .arg(name).arg(c).arg(g->headerText(c, 0)).arg(view.left()).arg(view.right());
        }
    }
    const QVector<DrawnText> drawn = drawnTexts(g);
    for (int c : figureCols)
        for (int r = 1; r <= g->maxRows(); ++r) {
            const QString figure = g->displayText(c, r);
            const QRect cell = g->cellRect(c, r);
            if (figure.isEmpty() || cell.isNull() || !view.contains(cell)) continue;   // the rows scrolled away
            QStringList in;
            for (const DrawnText& t : drawn)
                if (cell.contains(t.rect.center().toPoint()) && t.rect.left() >= cell.left() - 1 && t.rect.right() <= cell.right() + 2)
                    in << t.text;
            if (in != QStringList{figure} || cell.width() < kw::spread::cellTextPixels(*g, c, r))
                faults << QStringLiteral("%1: %2 in row %3 drawn as [%4] in %5 pixels")
                              .arg(name, figure).arg(r).arg(in.join(QLatin1Char('|'))).arg(cell.width());
        }
    return faults;
}

} // namespace kwtest
