#pragma once
// Writes a grid to an Excel workbook (.xlsx) with one sheet: every cell of rows 1..MaxRows and
// columns 1..MaxCols that holds text, number cells (and formula results) as numbers with the
// cell's decimals and separators, other cells as text; bold, italic, underline and alignment of
// each cell; the grid's cell spans as merged ranges; column widths, and hidden rows and columns
// as hidden. Row and column headers are not written.
#include <QString>
#include "platform/spread/SpreadSheet.h"

namespace kw::excel {

struct XlsxExportStats {
    int rows = 0, cols = 0;
    int numbers = 0, texts = 0, merges = 0;
};

// Writes the workbook and, when logFile is not empty, a plain-text log of the export beside it.
// Reads cell settings through the grid's property cursor and puts the cursor back.
// Returns false, with a reason in *error, when the workbook could not be written.
bool exportSheetXlsx(kw::spread::SpreadSheet& sheet, const QString& file, const QString& sheetName,
                     const QString& logFile, QString* error = nullptr, XlsxExportStats* stats = nullptr);

} // namespace kw::excel
