#pragma once
// Types shared by the spreadsheet grid: addressing constants, cell types, modes and the numeric
// values the windows set (the numbers are the ones the windows' set-up code uses).
//
// Addressing: data rows and columns count from 1. Row 0 is the first column-header row, column 0 the
// row-header column. A grid may have several column-header rows; header row h (0-based) is addressed
// as row headerRow(h) = SpreadHeader + h, and row 0 is the same as headerRow(0). -1 in a column or row
// of the property cursor means all columns or all data rows.
//
// Colours are 24-bit integers R + 256*G + 65536*B.
#include <QString>
#include <QVector>

class QPainter;
class QRectF;

namespace kw::spread {

constexpr int SpreadHeader = -1000;
constexpr int headerRow(int h) { return SpreadHeader + h; }
// True for row 0 and for SpreadHeader + h (h >= 0).
constexpr bool isHeaderRowAddress(int row) { return row == 0 || (row >= SpreadHeader && row < SpreadHeader + 100); }
// The header row index (0-based) of a header row address; -1 when it is no header row address.
constexpr int headerRowIndex(int row) { return row == 0 ? 0 : (row >= SpreadHeader && row < SpreadHeader + 100 ? row - SpreadHeader : -1); }

using Color = int;  // R + 256*G + 65536*B
constexpr Color rgb(int r, int g, int b) { return (r & 255) | ((g & 255) << 8) | ((b & 255) << 16); }
constexpr int colorRed(Color c) { return c & 255; }
constexpr int colorGreen(Color c) { return (c >> 8) & 255; }
constexpr int colorBlue(Color c) { return (c >> 16) & 255; }

enum class CellType {
    Date = 0,        // date text "YYYY-MM-DD"
    Edit = 1,        // free text (default)
    Float = 2,       // behaves as Number
    Integer = 3,     // behaves as Number with 0 decimals
    StaticText = 5,  // display only, never edited
    Time = 6,        // time text "HH:MM"
    Button = 7,      // push button; a click raises buttonClicked
    ComboBox = 8,    // drop-down list of items
    Picture = 9,     // optional: shows nothing special
    CheckBox = 10,   // text "1" ticked, "" or "0" not ticked
    Currency = 12,   // behaves as Number
    Number = 13,     // number with decimals, separators, min/max, negative red
    Percent = 14     // behaves as Number
};
bool isNumberType(CellType t);

enum class HAlign { Left = 0, Right = 1, Center = 2, Default = 3 };   // TypeHAlign
enum class VAlign { Top = 0, Bottom = 1, Center = 2, Default = 3 };   // TypeVAlign

enum class OperationMode {
    Normal = 0,          // cell cursor, editing, block selection by SelectBlockOptions
    ReadOnly = 1,        // cell cursor, no editing
    RowMode = 2,         // the active row is highlighted as a whole; editing allowed
    SingleSelect = 3,    // a click selects one whole row; no editing
    MultiSelect = 4,     // a click toggles the selection of a row; no editing
    ExtendedSelect = 5   // click selects a row, Shift+click a range, Ctrl+click adds/removes; no editing
};

// Column merge: runs of equal neighbouring cells in a column show as one cell.
enum class MergeMode { None = 0, Always = 1, Restricted = 2 /* runs never cross a run boundary of the column to the left */ };

enum class SortOrder { None = 0, Ascending = 1, Descending = 2 };
enum class SortBy { Rows = 0 /* rows are reordered, keys are columns */, Cols = 1 /* columns reordered, keys are rows */ };
struct SortKey {
    int key = 0;                          // column (SortBy::Rows) or row (SortBy::Cols)
    SortOrder order = SortOrder::Ascending;
};

// What Enter does after it closes an edit (or on a cell not being edited).
enum class EnterAction { None = 0, Up = 1, Down = 2, Left = 3, Right = 4, Next = 5, Previous = 6, Same = 7, NextRow = 8 };

enum UserColAction { UserColActionDefault = 0, UserColActionSort = 1 };

// SelectBlockOptions bits.
enum SelectBlock { SelectBlockNone = 0, SelectBlockCols = 1, SelectBlockRows = 2, SelectBlockBlocks = 4, SelectBlockAll = 8 };

enum class TextTipMode { Off = 0, Fixed = 1, Floating = 2, FixedFocusOnly = 3, FloatingFocusOnly = 4 };

// BackColorStyle: 0 colours cover the grid lines, 1 grid lines are drawn over the colours.
enum class BackColorStyle { OverGrid = 0, UnderGrid = 1 };

enum class ActionKey { Clear = 0, Current = 1, Popup = 2 };

// Search flags of searchCol/searchRow.
enum SearchFlags {
    SearchExact = 0,           // whole cell text equals the text, letters without regard to case
    SearchGreaterOrEqual = 1,  // first cell whose text is >= the text
    SearchPartial = 2,         // the cell text contains the text
    SearchValue = 4,           // compare only the plain value (not also the displayed text)
    SearchCaseSensitive = 8
};

enum class RefStyle { Default = 0, A1 = 1, R1C1 = 2 };

// A rectangle of cells: anchor column/row and its size in columns/rows.
struct CellSpan {
    int col = 0, row = 0, cols = 1, rows = 1;
    bool isValid() const { return cols > 0 && rows > 0; }
    bool contains(int c, int r) const { return c >= col && c < col + cols && r >= row && r < row + rows; }
    bool operator==(const CellSpan& o) const { return col == o.col && row == o.row && cols == o.cols && rows == o.rows; }
};

// The resolved look of one cell, as the view draws it and the print engine and export read it.
struct CellStyle {
    CellType type = CellType::Edit;
    Color backColor = rgb(255, 255, 255);
    Color foreColor = 0;             // already red for a negative number in a negRed cell
    bool backColorSet = false;       // an explicit colour (cell/row/column/sheet or odd/even) applies
    QString fontName;
    double fontSize = 9;
    bool fontBold = false, fontItalic = false, fontUnderline = false;
    HAlign hAlign = HAlign::Left;    // resolved (never Default)
    VAlign vAlign = VAlign::Center;  // resolved (never Default)
    bool locked = false;
    bool wordWrap = false;           // several lines
    // Number cells
    int decPlaces = 2;
    bool showSep = false;
    double numMin = -99999999999999.0, numMax = 99999999999999.0;
    bool negRed = false;
    // Other types
    int maxEditLen = 0;              // 0 = no limit (characters)
    bool editDate = false;           // an edit cell holding a date: pastes and drops take whole dates only
    QStringList comboItems;
    bool comboEditable = false;
    QString buttonText;
    Color buttonColor = rgb(240, 240, 240);
    QString note;                    // cell note (shown as a tip)
};

// Print settings kept on a grid for its print engine (header/footer code strings, margins in twips...).
// The grid itself only stores them.
struct PrintSettings {
    int marginTop = 0, marginBottom = 0, marginLeft = 0, marginRight = 0;   // twips
    int orientation = 0;            // 0 printer default, 1 portrait, 2 landscape
    QString header, footer;         // code strings
    bool colHeaders = true, rowHeaders = true, border = true, color = true, gridLines = true,
         shadows = true, useDataMax = false;
    int scalingMethod = 0;          // 0 normal size, 1 fit to page (best fit), 2 zoom
    double zoomFactor = 1.0;
    int printType = 0;              // 0 whole sheet, 1 cell range, 2 current page, 3 page range
    int colStart = 1, rowStart = 1, colEnd = -1, rowEnd = -1;  // cell range, -1 = last
    int pageStart = 1, pageEnd = 1;
    int copies = 1;
    QString jobName;
};

// Pixels a cell's painter leaves free beside its text: 2 on the left and 3 on the right.
constexpr int kCellPadding = 5;
// Pixels a cell needs for a text of `advance` pixels: the padding and room for the text, which is
// drawn as it is where it is at most half a pixel wider than its room.
int figureRoomPixels(double advance);

// Number text helpers shared by the grid, its kit and its exports.
// A plain number text: no separators, '.' decimal point, no exponent, up to 15 significant digits,
// trailing zeros of the fraction dropped ("1234.5", "-3", "0").
QString formatPlainNumber(double v);
// The mark a number cell shows for a value that is no finite number (an overflowed sum, an
// Infinity or NaN read from a damaged file): "범위초과".
QString noNumberMark();
// Formats v with dec decimals, optional thousands separators ("1,234.50"), in its digits however
// large (3.1E+16 gives "31,000,000,000,000,000.00" at 2 decimals), never with an exponent; a value
// that is no finite number as noNumberMark().
QString formatNumber(double v, int dec, bool sep);
// Parses a number text as a user types it or as a number cell stores it: blanks and thousands
// separators are ignored; false when the text is no number (an empty text is no number).
// A plain number as the sheet writes it ("-1234.5": digits, a leading minus, one point) read
// directly; false for any other text (the caller reads it its own way then).
bool parsePlainNumber(const QString& text, double* out);
bool parseNumber(const QString& text, double* out);
// Draws a number cell's text in rect with the painter's font and the alignment flags: as it is when
// it fits, else narrowed to the rect's width. The figure is always drawn whole: never the part of
// it that fits (which reads as another number) and never a mark in its place.
void drawNumberText(QPainter* painter, const QRectF& rect, int flags, const QString& text);

} // namespace kw::spread
