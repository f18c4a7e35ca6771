/*
 * Exports a grid to an xlsx workbook by changing the grid temporarily and then undoing the
 * changes. It checks for data and asks the user first. It then inserts header rows (and a date
 * row) at the top and adds merged spans for them. Next it writes the workbook and its log through
 * the xlsx exporter, and finally removes the added rows and spans and restores the reference style
 * and redraw. Each change runs as its own step, so a failing step shows an error box and the undo
 * steps still run.
 */
#include "grid/print/modExcel_sp.h"
#include "core/ui/modSystem.h"
#include <QDir>
#include <QFileInfo>
#include <exception>
#include "core/ui/WaitCursor.h"
#include "core/ui/modMsgBox.h"
#include "grid/modSpread60.h"
#include "platform/excel/SpreadXlsx.h"
#include "platform/os/Clock.h"
#include "platform/os/Launcher.h"
#include "platform/os/ProgramFolder.h"
#include "platform/ui/MsgBox.h"

using namespace kw::spread;

namespace {

// Procedure and module names shown in every error box of this export.
const QString kProc = QStringLiteral("ExportToExcelFile");
const QString kModule = QStringLiteral("modExcel_sp");

// Runs one step; a failure shows the procedure's error box and the export goes on.
template <typename F>
void step(F&& f)
{
    // Only std::exception is caught here. Any other exception leaves the export with the grid
    // still changed.
    try {
        f();
    } catch (const std::exception& e) {
        ShowProcError(e, kProc, kModule);
    }
}

} // namespace

QString ExportToExcelFile(SpreadSheet& grid, const QString& sheetName, bool, bool noQuestion, bool book,
                          bool openAfter, bool header, bool noEmptyTest, const QString& fileName,
                          const QString& folder, bool title, const QString& fromDate, const QString& toDate, bool)
{
    const QString appTitle = kw::ui::defaultTitle();
    // An empty grid is rejected with a message unless noEmptyTest is set; the return is "".
    if (!noEmptyTest && grid.dataRowCnt() == 0) {
        kw::ui::msgBox(QStringLiteral("엑셀로 보낼 데이터가 없습니다.\r\n자료 조회 후 엑셀로 보내세요."), kw::ui::Buttons::OK,
                       kw::ui::Icon::Information, appTitle);
        return QString();
    }
    // Any answer other than Yes returns "" before the grid is touched.
    if (!noQuestion && AskYesNo(QStringLiteral("엑셀로 자료를 내보내기 하시겠습니까?"), QString(), true) != kw::ui::vbYes)
        return QString();

    QString result;
    int inserted = 0;
    bool styleChanged = false;
    RefStyle oldStyle = RefStyle::A1;
    QVector<CellSpan> addedSpans;

    // Drawing stays off until the last step, so the temporary rows never show on screen.
    step([&] { grid.setReDraw(false); });
    step([&] {
        // The export runs in A1 style. The old style is put back only if it was changed.
        oldStyle = grid.refStyle();
        if (oldStyle != RefStyle::A1) {
            grid.setRefStyle(RefStyle::A1);
            styleChanged = true;
        }
    });
    step([&] {
        grid.printSettings().colHeaders = false;
        grid.printSettings().rowHeaders = false;
    });
    if (header)
        step([&] {
            const int headerRows = grid.colHeaderRows();
            // With two header rows, rows 1 and 2 are inserted one by one. Each insert at row r
            // lands below the rows already inserted, so the header rows keep their order above the
            // data.
            grid.setMaxRows(grid.maxRows() + headerRows);
            for (int r = 1; r <= headerRows; ++r) {
                grid.insertRows(r, 1);
                ++inserted;
                grid.setRow(r);
                for (int c = 1; c <= grid.maxCols(); ++c) {
                    grid.setCol(c);
                    grid.setCellType(CellType::StaticText);
                    grid.setTypeHAlign(HAlign::Center);
                    grid.setTypeVAlign(VAlign::Center);
                    grid.setFontBold(true);
                    grid.setText(c, r, GetCellText(grid, c, r - 1001));
                }
            }
            // The header's spans reach the workbook as merged cells.
            for (const CellSpan& s : grid.headerSpans()) {
                const int h = headerRowIndex(s.row);
                // Spans that fall outside the copied header rows are skipped. Rows are clipped to
                // the last header row, so a three-row span on header index 0 with two header rows
                // becomes two rows.
                if (s.col < 1 || h < 0 || h >= headerRows)
                    continue;
                const CellSpan span{s.col, h + 1, s.cols, std::min(s.rows, headerRows - h)};
                // A single cell needs no merge. Only real spans are added and recorded for
                // removal.
                if (span.cols * span.rows > 1) {
                    grid.addCellSpan(span.col, span.row, span.cols, span.rows);
                    addedSpans.push_back(span);
                }
            }
        });
    if (title)
        step([&] {
            grid.setMaxRows(grid.maxRows() + 1);
            // The date row goes in above the header rows already inserted, moving them and their
            // spans down by one.
            grid.insertRows(1, 1);
            ++inserted;
            grid.setRow(1);
            grid.setCol(2);
            grid.setTypeHAlign(HAlign::Center);
            grid.setTypeVAlign(VAlign::Center);
            grid.setFontBold(true);
            grid.setText(2, 1, QStringLiteral("일자:") + fromDate + QStringLiteral("~") + toDate);
        });

    QString exportFolder;
    bool folderOk = true;
    step([&] {
        exportFolder = folder.isEmpty() ? kw::os::joinPath(kw::os::programDataFolder(), QStringLiteral("ExpExcel"))
                                        : kw::os::nativePath(folder);
        // QDir::mkdir makes only the last folder of the path. If that fails, error 76 is reported
        // and folderOk stops the write.
        if (!QFileInfo(exportFolder).isDir() && !QDir().mkdir(exportFolder)) {
            folderOk = false;
            SetErr(76, QStringLiteral("Path not found"));
            ShowProcError(kProc, kModule);
        }
    });
    // A given fileName is used as it is. Otherwise the base is "Exp" followed by the time as
    // yyMMdd_HHmmss.
    const QString base = kw::os::joinPath(
        exportFolder, fileName.isEmpty()
                          ? QStringLiteral("Exp") + kw::os::now().toString(QStringLiteral("yyMMdd_HHmmss"))
                          : fileName);
    // The log name is the base with "LOG.TXT" appended directly, with no separator.
    const QString logFile = base + QStringLiteral("LOG.TXT");
    const QString workbook = base + QStringLiteral(".xlsx");

    bool written = false;
    QString why;
    {
        // The wait cursor covers only the workbook write, not the later opening of the file.
        kw::ui::WaitCursor wait;
        step([&] {
            if (folderOk)
                written = kw::excel::exportSheetXlsx(grid, workbook, book ? QStringLiteral("Sheet1") : sheetName, logFile,
                                                     &why);
        });
    }

    if (written) {
        // The path is returned only when the write succeeded, even if opening the file fails
        // later.
        result = workbook;
        if (openAfter)
            step([&] { OpenDocumentOrShowPath(workbook); });
    } else {
        // The cause of a failed write (a full disk) follows; a folder that could not be made was
        // named in its own box already.
        kw::ui::msgBox(QStringLiteral("엑셀로 내보내기에 실패했습니다.") + (why.isEmpty() ? QString() : QStringLiteral("\r\n") + why),
                       kw::ui::Buttons::OK, kw::ui::Icon::Exclamation, appTitle);
    }

    step([&] {
        for (const CellSpan& s : addedSpans)
            grid.removeCellSpan(s.col, s.row + (title ? 1 : 0));
        if (inserted > 0) {
            // The inserted rows are always the top `inserted` rows, so deleting from row 1 removes
            // exactly them, and the row count shrinks back.
            grid.deleteRows(1, inserted);
            grid.setMaxRows(grid.maxRows() - inserted);
        }
    });
    if (styleChanged)
        step([&] { grid.setRefStyle(oldStyle); });
    step([&] { grid.setReDraw(true); });
    return result;
}
