#pragma once
// Reads the cells of a workbook: .xlsx (Office Open XML, unpacked with libzip and read as XML) and
// legacy .xls (FreeXL), only for reading; the file is never written. Rows and columns count from 1,
// as a worksheet shows them.
//
// Opening reads only the list of sheets. The rows of one sheet are then streamed in order: of an
// .xlsx only that sheet's part and the shared strings it refers to are unpacked, each within the
// unpacked-size and ratio limits of the backup archives and no further than its declared size, and
// no row is kept after its handler returned. An .xls (at most 65,536 rows) is read by FreeXL whole,
// once the sector chains of its compound file were found sound (FreeXL reads a chain that runs back
// into itself round again) and the counts its header gives were held against the file's size
// before anything was read by them. FreeXL sets up every cell a sheet's dimensions claim: a .xls
// whose sheets together claim more cells than one full worksheet holds (65,536 by 256) is refused
// as beyond the limits.
//
// Texts are limited too (TextLimits): a cell's text, a shared string, all shared strings together
// and what the XML reader takes in for one step. A sheet cell whose text lies past a limit refuses
// the sheet with its place (sheet, row, column) and the first characters of its text; shared
// strings past the total are not read, and refuse the sheet only when one of its cells uses them.
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

namespace kw::workbook {

struct WorkbookCell {
    enum Type {
        Empty,
        Number,
        Text,
        Error,
        Boolean,   // TRUE or FALSE: no number, whatever Excel stores for it
        Formula,   // a formula whose result the file does not hold (written by a generator, never calculated)
    };
    Type type = Empty;
    double number = 0;
    QString text;          // the text of a text cell, the error code (#N/A) of an error cell, TRUE or FALSE,
                           // the formula

    // The value as a worksheet shows it in plain form: numbers in their digits at 15 significant
    // digits, without grouping and never with an exponent (1E+20 gives 100000000000000000000), texts as they are;
    // "" for a formula without a result.
    QString displayText() const;
};

class WorkbookReader {
public:
    // Reads the list of sheets; returns null with a reason (Korean, for the clerk) in *error when the
    // file is missing, damaged, protected by a password or no workbook of a known format (one
    // without a sheet included) or can't be read for want of memory. The reason names the file on
    // its last line. Nothing is thrown.
    static std::unique_ptr<WorkbookReader> open(const QString& path, QString* error);
    ~WorkbookReader();

    int sheetCount() const { return int(m_sheets.size()); }
    QString sheetName(int index) const { return m_sheets[index].name; }   // index from 0
    int sheetIndex(const QString& name) const;                            // -1 when none

    // One row of a sheet: its number and its cells of columns 1..lastCol (cells[0] is column 1);
    // `done` is the share of the sheet read so far (0..1). Returns false to stop reading.
    using RowHandler = std::function<bool(int row, const QVector<WorkbookCell>& cells, double done)>;
    // Streams the rows of the sheet that hold a cell, in ascending order, columns beyond lastCol
    // left out. False with a reason in *error when the sheet cannot be read whole (damaged, beyond
    // the limits: the reason names the file on its last line; a cell beyond the text limits: the
    // reason names the cell); rows already handed over stay handed over. A handler's stop is no
    // failure. Only what the handler throws is thrown.
    bool readRows(int sheet, int lastCol, const RowHandler& onRow, QString* error) const;

    struct SheetRef {
        QString name;
        QString part;       // .xlsx: the sheet's part in the archive
        int index = 0;      // .xls: the sheet's number
    };

private:
    WorkbookReader() = default;
    QString m_path;
    bool m_xls = false;
    QVector<SheetRef> m_sheets;
    friend class WorkbookLoader;
};

// Column letters of a column number: 1 A, 26 Z, 27 AA, 60 BH.
QString ColumnLetters(int n);
// A cell's place as messages name it: "[3월] 시트 7행 C열".
QString CellPlace(const QString& sheet, int row, int col);

// How much text a workbook may hold where the reader reads it.
struct TextLimits {
    qsizetype cellChars = 32767;                 // one cell's text or one shared string (Excel's own maximum)
    qsizetype sharedChars = 16 * 1024 * 1024;    // all shared strings, each counted with 4 more for its place
    qint64 stepBytes = 1024 * 1024;              // unpacked bytes the XML reader takes in for one element or text
};
TextLimits textLimits();
// For tests: other limits until the next call.
void setTextLimits(const TextLimits& limits);

// The first 40 characters of a cell's text for a message, line breaks as blanks, "…" when cut.
QString CellPreview(const QString& text);

} // namespace kw::workbook
