#pragma once
// The row kinds the grid kit marks in the tag of the row-header cell (column 0), and the bold face
// of the total rows it inserts.
#include <QString>
#include "platform/spread/SpreadSheet.h"

namespace kw::grid {

inline const QString kSubTotalMark = QStringLiteral("subtot");
inline const QString kGrandTotalMark = QStringLiteral("gndtot");

// Writes every cell of the row bold; the row header, when shown, keeps its plain face.
inline void SetRowBold(kw::spread::SpreadSheet& grid, int row)
{
    grid.setCol(-1);
    grid.setRow(row);
    grid.setFontBold(true);
    if (grid.rowHeadersShow()) {
        grid.setCol(0);
        grid.setRow(row);
        grid.setFontBold(false);
    }
}

} // namespace kw::grid
