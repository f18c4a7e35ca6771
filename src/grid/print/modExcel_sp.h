#pragma once
// Excel export of a grid, the one routine every list window uses: checks that the grid holds data,
// asks the user, copies the column headers (and an optional date title) into the first rows, writes
// the workbook Exp<YYMMDD_HHMMSS>.xlsx and its log Exp<YYMMDD_HHMMSS>LOG.TXT into the ExpExcel
// folder of the program folder, puts the grid back as it was and opens the workbook.
#include <QString>
#include "platform/spread/SpreadSheet.h"

// Returns the full path of the workbook written, or "" when nothing was written.
//   sheetName      name of the sheet ("Sheet1")
//   unused1/2      accepted and not used
//   noQuestion     no confirmation question
//   book           whole-book export (the grid's one sheet, named "Sheet1")
//   openAfter      open the workbook with the desktop's program for it
//   header         copy the column-header rows into the first rows
//   noEmptyTest    no test for an empty grid
//   fileName       base file name without extension; "" = Exp<YYMMDD_HHMMSS>
//   folder         export folder; "" = <program folder>/ExpExcel
//   title, fromDate, toDate   a first row "일자:<from>~<to>" in the second column
QString ExportToExcelFile(kw::spread::SpreadSheet& grid, const QString& sheetName = QStringLiteral("Sheet1"),
                          bool unused1 = true, bool noQuestion = false, bool book = false, bool openAfter = true,
                          bool header = true, bool noEmptyTest = false, const QString& fileName = QString(),
                          const QString& folder = QString(), bool title = false, const QString& fromDate = QString(),
                          const QString& toDate = QString(), bool unused2 = true);
