// Grid kit: group subtotals inserted after each run of rows with the same key.
#include "grid/modSpread60.h"

#include "core/text/VbConv.h"
#include "grid/GridRows.h"
#include "grid/GridSum.h"
#include "core/ui/modMsgBox.h"

#include <QSet>
#include <exception>

using namespace kw::spread;
using kw::grid::kSubTotalMark;


namespace {

// A group whose key contains this text never gets a subtotal row.
const QString kBroughtForward = QStringLiteral("[전기이월]");
// Every new subtotal block is painted in this colour. In period mode, kPeriodBack is painted over
// it right afterwards.
constexpr Color kSubTotalBack = rgb(224, 255, 224);
constexpr Color kPeriodBack = rgb(255, 192, 192);
constexpr int kItemCountCol = 8;   // the column whose distinct texts the item count counts

// A failure inside InsertSubTotal is reported under its name and the work goes on with the next
// step; the failed step's effect is missing.
struct StepError {
    // This number and text are handed to SetErr, so a failed step is reported as a numbered error
    // under InsertSubTotal.
    int number;
    QString description;
};

void reportStep(int number, const QString& description)
{
    // SetErr is called first, then ShowProcError is called without an exception object.
    SetErr(number, description);
    ShowProcError(QStringLiteral("InsertSubTotal"), QStringLiteral("modSpread60"));
}

template <class Fn>
void step(Fn&& fn)
{
    // StepError and std::exception are caught and reported. Other exception types are not caught
    // here and leave the step.
    try {
        fn();
    } catch (const StepError& e) {
        reportStep(e.number, e.description);
    } catch (const std::exception& e) {
        ShowProcError(e, QStringLiteral("InsertSubTotal"), QStringLiteral("modSpread60"));
    }
}

int sumColAt(const QVector<int>& sumCols, int i)
{
    // The index is checked against the vector's real size, because sumCount may claim more columns
    // than sumCols holds; each extra index then fails only its own step.
    if (i < 0 || i >= sumCols.size()) throw StepError{9, QStringLiteral("Subscript out of range")};
    return sumCols.at(i);
}

// A carry column's text as a number; a text that is no number is a failure of the step.
double carryNumber(const QString& text)
{
    double v = 0;
    // A non-number fails only the carry step. In the carry lambda the cell text has already been
    // copied, and the total stays unchanged.
    if (!kw::text::IsNumericText(text, &v)) throw StepError{13, QStringLiteral("Type mismatch")};
    return v;
}

// Number of distinct non-empty texts of the item-count column over rows from..to.
int itemCount(const SpreadSheet& grid, int from, int to)
{
    // A range ending past 32767 is refused before any counting.
    if (to > 32767) throw StepError{6, QStringLiteral("Overflow")};
    QSet<QString> seen;
    for (int r = from; r <= to; ++r) {
        const QString t = GetCellText(grid, kItemCountCol, r);
        // Empty cells are not counted, and texts that differ only in case count as different
        // items.
        if (!t.isEmpty()) seen.insert(t);
    }
    return int(seen.size());
}

} // namespace

void InsertSubTotalRows(SpreadSheet& grid, int row, bool bold, bool noInsert, bool colorRows, short count)
{
    // The height is read before any insert, from row or, past the end, from the last row. It is
    // applied only when bold is set.
    const double h = grid.rowHeight(row > grid.maxRows() ? grid.maxRows() : row);
    if (!noInsert) {
        // count + 1 rows are added: the subtotal row and count extra rows. With noInsert, rows
        // row..row+count must already exist and are only marked.
        grid.setMaxRows(grid.maxRows() + count + 1);
        grid.insertRows(row, count + 1);
    }
    for (int k = 0; k <= count; ++k) {
        const int r = row + k;
        grid.setCol(0);
        grid.setRow(r);
        // This column-0 tag is how the scan below skips subtotal rows in its sums and how the
        // popup menu finds them to hide.
        grid.setCellTag(kSubTotalMark);
        SetRowLock(grid, r, true, true);
        // Check boxes and buttons become static text, so a subtotal row shows no controls.
        ClearRowControls(grid, r);
        if (bold) {
            kw::grid::SetRowBold(grid, r);
            grid.setRowHeight(r, h);
        }
    }
    // The colour covers every column of rows row..row+count.
    if (colorRows) SetBlockBackColor(grid, 1, row, grid.maxCols(), row + count, kSubTotalBack);
}

void InsertSubTotal(SpreadSheet& grid, int keyCol, const QVector<int>& sumCols, short sumColsLast, int captionCol,
                    int copyCol1, int firstRow, bool hasTotalRow, int endRow, bool twoColKey, int copyCol2,
                    bool fillKeys, int fillFromCol, bool bold, bool periodAllGroups, int fillToCol,
                    const QString& caption, short spacerRow, bool pageBreak, short extraRows, int carryCol1,
                    int carryCol2, int periodCol, int plainCaption)
{
    SubTotalOptions o;
    o.keyCol = keyCol;
    o.sumCols = sumCols;
    // sumColsLast is the last index, so the count is one more: -1 gives no sums. -2 or lower gives
    // a negative count, which the other overload reads as all of sumCols.
    o.sumCount = sumColsLast + 1;
    o.captionCol = captionCol;
    o.copyCol1 = copyCol1;
    o.firstRow = firstRow;
    o.hasTotalRow = hasTotalRow;
    o.endRow = endRow;
    o.twoColKey = twoColKey;
    o.copyCol2 = copyCol2;
    o.fillKeys = fillKeys;
    o.fillFromCol = fillFromCol;
    o.bold = bold;
    o.periodAllGroups = periodAllGroups;
    o.fillToCol = fillToCol;
    o.caption = caption;
    o.spacerRow = spacerRow;
    o.pageBreak = pageBreak;
    o.extraRows = extraRows;
    o.carryCol1 = carryCol1;
    o.carryCol2 = carryCol2;
    o.periodCol = periodCol;
    o.plainCaption = plainCaption;
    // Fields not set here, such as allGroups, keep the defaults of SubTotalOptions.
    InsertSubTotal(grid, o);
}

void InsertSubTotal(SpreadSheet& grid, const SubTotalOptions& options)
{
    const int keyCol = options.keyCol;
    const QVector<int>& sumCols = options.sumCols;
    // A negative sumCount means every entry of sumCols. Otherwise exactly sumCount entries are
    // used, even past the vector's end.
    const int sumColsLast = (options.sumCount < 0 ? int(sumCols.size()) : options.sumCount) - 1;
    const int captionCol = options.captionCol, copyCol1 = options.copyCol1, firstRow = options.firstRow;
    const bool hasTotalRow = options.hasTotalRow;
    int endRow = options.endRow;
    const bool twoColKey = options.twoColKey;
    const int copyCol2 = options.copyCol2;
    const bool fillKeys = options.fillKeys;
    const int fillFromCol = options.fillFromCol;
    const bool bold = options.bold, periodAllGroups = options.periodAllGroups;
    int fillToCol = options.fillToCol;
    const QString& caption = options.caption;
    const short spacerRow = options.spacerRow;
    const bool pageBreak = options.pageBreak;
    const short extraRows = options.extraRows;
    const int carryCol1 = options.carryCol1, carryCol2 = options.carryCol2, periodCol = options.periodCol;
    const int plainCaption = options.plainCaption;
    const bool periodMode = periodCol != -1;
    const int nSums = sumColsLast + 1 > 0 ? sumColsLast + 1 : 0;
    // With twoColKey the key joins the cell left of keyCol with keyCol's cell, e.g. "A" and "12"
    // give "A12".
    auto key = [&](int r) {
        return twoColKey ? GetCellText(grid, keyCol - 1, r) + GetCellText(grid, keyCol, r) : GetCellText(grid, keyCol, r);
    };

    // Preparation.
    int rowsRequired = 2;
    // The total row's formulas are stripped only when there are no extra rows. With extra rows,
    // the total row stays as it is, and an end row is added as when there is no total row.
    if (hasTotalRow && extraRows == 0) {
        // The total row's formulas would take in the subtotal rows; they go, and the totals they
        // showed stay in their cells as plain numbers.
        step([&] {
            const int last = grid.maxRows();
            QVector<std::pair<int, QString>> totals;
            for (int c = 1; c <= grid.maxCols(); ++c)
                if (!grid.formulaAt(c, last).isEmpty()) totals.push_back({c, grid.cellText(c, last)});
            grid.setCol(-1);
            grid.setRow(last);
            grid.setFormula(QString());
            for (const auto& [c, value] : totals) grid.setText(c, last, value);
        });
        // Three data rows are needed in this case, since one of them is the total row.
        rowsRequired = 3;
    }
    if (grid.dataRowCnt() < rowsRequired) return;

    QVector<double> groupSum(nSums, 0.0), cumSum(nSums, 0.0);
    bool noChange = true;
    // A group gets a subtotal only when it has more than minGroup rows. With 1, single-row groups
    // are left alone; with 0, every group that has rows qualifies.
    const int minGroup = periodMode ? (periodAllGroups ? 0 : 1) : (options.allGroups ? 0 : 1);
    int row = firstRow;
    QString curKey = key(row);
    QString nextKey;
    int groups = 0;
    const bool endRowAdded = !hasTotalRow || extraRows > 0;
    // The appended empty row gives the last real group a following row whose key differs, so that
    // group is closed too.
    if (endRowAdded) grid.setMaxRows(grid.maxRows() + 1);   // an empty end row, removed after the scan
    // An endRow of 0 means the scan runs to the last row, including an appended end row.
    if (endRow == 0) endRow = grid.maxRows();
    if (fillFromCol != 0 && fillToCol == 0) fillToCol = fillFromCol;
    int count = 0;
    // A groupStart of 0 means no group has been counted yet, so the first item count starts at row
    // 1.
    int groupStart = 0;
    bool lastWasSubtotal = false;
    double carry1 = 0, carry2 = 0;

    // Closes the group that ends on row r - 1.
    auto closeGroup = [&](int r) {
        noChange = false;
        // A group that follows a subtotal row, has a brought-forward key or has too few rows
        // closes without a subtotal, but its sums are still reset.
        const bool getsSubtotal = count > minGroup && !curKey.contains(kBroughtForward) && !lastWasSubtotal;
        if (getsSubtotal) {
            // endRow moves down with each inserted block, so the scan still ends at the same data
            // row.
            endRow += 1 + extraRows;
            step([&] { InsertSubTotalRows(grid, r, bold, false, true, extraRows); });
            if (periodMode) step([&] { SetBlockBackColor(grid, 1, r, grid.maxCols(), r + extraRows, kPeriodBack); });
            // The page break goes on the row after the block, and only when the block does not end
            // at the last rows.
            if (pageBreak && r < grid.maxRows() - 1 - extraRows)
                step([&] {
                    grid.setRow(r + 1 + extraRows);
                    grid.setRowPageBreak(true);
                });
            // Row r is now the new subtotal row, so the spacer below takes 1.5 times its height.
            const double h = grid.rowHeight(r);
            if (fillKeys) {
                for (int k = 0; k <= extraRows; ++k) {
                    step([&] {
                        grid.setText(keyCol, r + k, curKey);
                        if (periodMode) grid.setText(periodCol, r + k, GetCellText(grid, periodCol, r - 1));
                        if (fillFromCol != 0)
                            for (int c = fillFromCol; c <= fillToCol; ++c)
                                grid.setText(c, r + k, GetCellText(grid, c, r - 1));
                    });
                }
            }
            step([&] {
                QString text;
                if (periodMode) {
                    // In period mode the caption uses the key's first seven characters: key
                    // "ABCDEFGHI" gives "[ABCDEFG계]".
                    text = QStringLiteral("[") + curKey.left(7) + QStringLiteral("계]");
                } else if (plainCaption == -1) {
                    text = caption;
                } else {
                    // The count covers rows from groupStart to r-1. groupStart becomes r + 1, the
                    // row right after the subtotal row itself, so any extra or spacer rows fall
                    // into the next count.
                    const int n = itemCount(grid, groupStart > 0 ? groupStart : 1, r - 1);
                    groupStart = r + 1;
                    text = caption + QStringLiteral(" 품목 가짓수 : ") + QString::number(n);
                }
                grid.setText(captionCol, r, text);
            });
            // With one extra row, that row gets its own caption, and the running totals are
            // written into it below.
            if (extraRows == 1) step([&] { grid.setText(captionCol, r + 1, QStringLiteral("[누 계]")); });
            if (spacerRow == 1) {
                step([&] {
                    // The spacer row is one blank row spanning all columns, 1.5 times the subtotal
                    // row's height.
                    const int spacer = r + 1 + extraRows;
                    grid.setMaxRows(grid.maxRows() + 1);
                    grid.insertRows(spacer, 1);
                    grid.setRowHeight(spacer, 1.5 * h);
                    grid.addCellSpan(1, spacer, grid.maxCols(), 1);
                });
                endRow += 1;
            }
            for (int i = 0; i < nSums; ++i) {
                step([&] {
                    const int c = sumColAt(sumCols, i);
                    if (c <= 0) return;
                    // The group's sum goes on the subtotal row, and cumSum runs over all groups:
                    // groups summing 10 and then 5 give 10 and then 15 on the extra rows.
                    grid.setText(c, r, groupSum[i]);
                    cumSum[i] = kw::grid::AddCarried(cumSum[i], groupSum[i]);
                    if (extraRows == 1) grid.setText(c, r + extraRows, cumSum[i]);
                });
            }
            if (copyCol1 > 0) step([&] { grid.setText(copyCol1, r, GetCellText(grid, copyCol1, r - 1)); });
            if (copyCol2 > 0) step([&] { grid.setText(copyCol2, r, GetCellText(grid, copyCol2, r - 1)); });
            // Each carry column copies the group's last value onto the subtotal row and adds it to
            // a running total used for the total row after the scan.
            auto carry = [&](int col, double& total) {
                if (col <= 0) return;
                step([&] {
                    const QString t = GetCellText(grid, col, r - 1);
                    grid.setText(col, r, t);
                    if (!t.isEmpty()) total = kw::grid::AddCarried(total, carryNumber(t));
                });
            };
            carry(carryCol1, carry1);
            carry(carryCol2, carry2);
            // Scanning resumes below the block, its extra rows and the spacer.
            row = r + 1 + extraRows + spacerRow;   // the block's rows are never read
        }
        // Sums reset for every closed group, with or without a subtotal row.
        groupSum.fill(0.0);
        ++groups;
        curKey = nextKey;
        count = 0;
    };

    // The scan.
    for (;;) {
        if (row < endRow) {
            nextKey = key(row);
        } else {
            // The loop stops at endRow when no final group can close. Otherwise a key made to
            // differ from curKey forces the last group closed.
            if ((hasTotalRow && groups == 0 && extraRows <= 0) || count <= minGroup) break;
            nextKey = curKey + QStringLiteral(" ");   // closes the last group
        }
        if (nextKey != curKey) closeGroup(row);
        // spacerRow pulls the end in by one row, so the scan never reads the last row when a
        // spacer is used.
        if (row + spacerRow >= endRow) break;
        // Rows already tagged as subtotals add nothing to the sums and set lastWasSubtotal, so the
        // next boundary does not stack another subtotal under them.
        if (grid.cellTagAt(0, row) != kSubTotalMark) {
            lastWasSubtotal = false;
            for (int i = 0; i < nSums; ++i)
                step([&] {
                    const int c = sumColAt(sumCols, i);
                    if (c <= 0) return;   // a placeholder: never written, so its sum is never needed
                    groupSum[i] = kw::grid::AddCarried(groupSum[i], kw::grid::CellNumber(GetCellText(grid, c, row)));
                });
        } else {
            lastWasSubtotal = true;
        }
        ++count;
        ++row;
    }

    // After the scan.
    if (endRowAdded) {
        // The temporary end row is removed. The fixed-total-row branch below is reached only when
        // there is a total row and no extra rows.
        grid.setMaxRows(grid.maxRows() - 1);
    } else {
        const int last = grid.maxRows();
        auto carryTotal = [&](int col, double total) {
            if (col <= 0) return;
            step([&] {
                // If no group was closed, the carry cell takes the text of the row above.
                // Otherwise it takes the summed carry values.
                if (noChange) grid.setText(col, last, GetCellText(grid, col, last - 1));
                else grid.setText(col, last, total);
            });
        };
        carryTotal(carryCol1, carry1);
        carryTotal(carryCol2, carry2);
    }
    if (plainCaption != -1)
        step([&] {
            const int last = grid.maxRows();
            // The overall item count covers every row above the last one, subtotal rows included.
            const int n = itemCount(grid, 1, last - 1);
            grid.setText(captionCol, last, QStringLiteral("[총] 품목 가짓수 : ") + QString::number(n));
        });
}
