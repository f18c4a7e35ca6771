// The grid's sheet without a view: addressing and the property cursor, number cells, formulas,
// spans, row and column operations, column ids, sort, search, merges.
#include <gtest/gtest.h>
#include <cmath>
#include "platform/spread/SpreadModel.h"
#include "platform/spread/SpreadSheet.h"

using namespace kw::spread;

namespace {

struct CheckSpy : SheetListener {
    QStringList events;
    void sheetCheckStateChanged(int col, int row, bool ticked) override
    {
        events << QStringLiteral("%1,%2=%3").arg(col).arg(row).arg(ticked ? 1 : 0);
    }
};

void fillColumn(SpreadSheet& s, int col, const QStringList& values)
{
    for (int i = 0; i < values.size(); ++i)
        s.setText(col, i + 1, values[i]);
}

QStringList column(const SpreadSheet& s, int col)
{
    QStringList out;
    for (int r = 1; r <= s.maxRows(); ++r)
        out << s.cellText(col, r);
    return out;
}

} // namespace

TEST(SpreadSheet, CursorWritesCoverCellRowColumnAndSheetLatestWins)
{
    SpreadSheet s;
    s.setMaxCols(4);
    s.setMaxRows(5);
    // Every cell locked, then column 3 unlocked, then one cell of row 2 locked again.
    s.setCursor(-1, -1);
    s.setLock(true);
    s.setCursor(3, -1);
    s.setLock(false);
    EXPECT_TRUE(s.cellStyle(1, 1).locked);
    EXPECT_FALSE(s.cellStyle(3, 4).locked);
    s.setCursor(-1, 2);
    s.setLock(true);
    EXPECT_TRUE(s.cellStyle(3, 2).locked);    // the row write is newer than the column write
    s.setCursor(3, -1);
    s.setLock(false);
    EXPECT_FALSE(s.cellStyle(3, 2).locked);   // and the column again newer than the row

    // A block write and reading it back through the cursor.
    s.setCol(1);
    s.setRow(2);
    s.setCol2(4);
    s.setRow2(3);
    s.setBlockMode(true);
    s.setBackColor(rgb(224, 255, 224));
    s.setBlockMode(false);
    EXPECT_EQ(s.cellStyle(4, 3).backColor, rgb(224, 255, 224));
    EXPECT_EQ(s.cellStyle(4, 4).backColor, rgb(255, 255, 255));
    s.setCursor(2, 3);
    EXPECT_EQ(s.backColor(), rgb(224, 255, 224));

    // A whole-row colour is read back at row level; the row header keeps the header colour.
    s.setCursor(-1, 5);
    s.setBackColor(65280);
    EXPECT_EQ(s.backColor(), 65280);
    s.setShadowColor(rgb(204, 226, 244));
    EXPECT_EQ(s.cellStyle(0, 5).backColor, rgb(204, 226, 244));
    EXPECT_EQ(s.cellStyle(2, 5).backColor, 65280);

    // Whole-row bold reaches the row header cell, which can be set back on its own.
    s.setCursor(-1, 4);
    s.setFontBold(true);
    s.setCursor(0, 4);
    s.setFontBold(false);
    EXPECT_TRUE(s.cellStyle(2, 4).fontBold);
    EXPECT_FALSE(s.cellStyle(0, 4).fontBold);

    // Odd/even colours apply where no colour was set.
    s.setOddEvenRowColor(rgb(255, 255, 255), 0, rgb(243, 249, 251), 0);
    EXPECT_EQ(s.cellStyle(1, 1).backColor, rgb(255, 255, 255));
    EXPECT_EQ(s.cellStyle(1, 4).backColor, rgb(243, 249, 251));
    EXPECT_EQ(s.cellStyle(1, 2).backColor, rgb(224, 255, 224));
}

TEST(SpreadSheet, CellTagsMarkRowsAndTravelWithRows)
{
    SpreadSheet s;
    s.setMaxCols(2);
    s.setMaxRows(3);
    s.setCursor(0, 3);
    s.setCellTag(QStringLiteral("gndtot"));
    EXPECT_EQ(s.cellTagAt(0, 3), QStringLiteral("gndtot"));
    s.setMaxRows(4);
    s.insertRows(2, 1);
    EXPECT_EQ(s.cellTagAt(0, 4), QStringLiteral("gndtot"));
    EXPECT_EQ(s.cellTagAt(0, 3), QString());
    s.setCursor(0, 4);
    EXPECT_EQ(s.cellTag(), QStringLiteral("gndtot"));
}

TEST(SpreadSheet, NumberCellsReportPlainValuesAndShowFormattedText)
{
    SpreadSheet s;
    s.setMaxCols(3);
    s.setMaxRows(4);
    s.setCursor(2, -1);
    s.setCellType(CellType::Number);
    s.setTypeNumberDecPlaces(0);
    s.setTypeNumberShowSep(true);
    s.setTypeNegRed(true);
    s.setCursor(3, -1);
    s.setCellType(CellType::Number);
    s.setTypeNumberDecPlaces(2);
    s.setTypeNumberShowSep(true);

    struct Case { int col; QString in; QString value; QString shown; };
    const Case cases[] = {
        {2, "1234567", "1234567", "1,234,567"},
        {2, "1,234", "1234", "1,234"},
        {2, "-5000", "-5000", "-5,000"},
        {2, "1234.5", "1235", "1,235"},       // rounded to the cell's decimals, half away from zero
        {3, "1234.5", "1234.5", "1,234.50"},
        {3, "2.675", "2.68", "2.68"},          // not 2.67 from binary noise
        {3, "9999999999999.99", "9999999999999.99", "9,999,999,999,999.99"},   // fifteen digits, not 10000000000000
        {3, "", "", ""},
    };
    for (const Case& c : cases) {
        s.setText(c.col, 1, c.in);
        EXPECT_EQ(s.cellText(c.col, 1), c.value) << c.in.toStdString();
        EXPECT_EQ(s.displayText(c.col, 1), c.shown) << c.in.toStdString();
        s.setCursor(c.col, 1);
        EXPECT_EQ(s.value(), c.value);
        EXPECT_EQ(s.text(), c.shown);
    }
    QString out;
    s.setText(2, 2, 1500000.0);
    EXPECT_TRUE(s.getText(2, 2, out));
    EXPECT_EQ(out, QStringLiteral("1500000"));
    EXPECT_FALSE(s.getText(2, 3, out));
    EXPECT_EQ(out, QString());

    s.setText(2, 3, QStringLiteral("-1"));
    EXPECT_EQ(s.cellStyle(2, 3).foreColor, rgb(255, 0, 0));
    EXPECT_EQ(s.cellStyle(2, 3).hAlign, HAlign::Right);
    EXPECT_EQ(s.cellStyle(1, 3).hAlign, HAlign::Left);
}

// The number a cell reads as (cellNumber, which sums and exports read) is the number its plain text
// gives, for whole and fractional figures of every length and sign, at every number of decimals and
// the Integer type, in cells that take their column's settings and cells with settings of their own;
// and it follows each change of those settings, of the formula and of the columns at once.
TEST(SpreadSheet, ACellReadsAsTheNumberItsPlainTextGives)
{
    const double values[] = {0.0, -0.0, 7, -7, 1000, -123'456'789, 99'999'999'999'999.0, 999'999'999'999'999.0,
                             -999'999'999'999'999.0, 1e15, 3.1e16, 2.675, -1.005, 0.125, 1'234'567.125,
                             150'000'000.015, 913'636'144'504'609.88, 0.000123456789012345};
    struct Look {
        CellType type;
        int decimals;
    };
    const Look looks[] = {{CellType::Number, 0}, {CellType::Number, 2}, {CellType::Currency, 4},
                          {CellType::Number, 15}, {CellType::Integer, 2}, {CellType::Edit, 2}};
    const auto expectSame = [](const SpreadSheet& s, int col, int row) {
        double read = 0, parsed = 0;
        const bool isNumber = s.cellNumber(col, row, &read);
        const QString text = s.cellText(col, row);
        if (!isNumber) {
            EXPECT_TRUE(text.isEmpty() || !isNumberType(s.cellStyle(col, row).type)) << text.toStdString();
            return;
        }
        ASSERT_TRUE(parseNumber(text, &parsed)) << text.toStdString();
        EXPECT_EQ(read, parsed) << text.toStdString();
        EXPECT_EQ(std::signbit(read), std::signbit(parsed)) << text.toStdString();
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(testing::Message() << "type " << int(look.type) << " decimals " << look.decimals);
        SpreadSheet s;
        s.setMaxCols(2);
        s.setMaxRows(int(std::size(values)));
        for (int col = 1; col <= 2; ++col) {
            s.setCursor(col, -1);
            s.setCellType(look.type);
            s.setTypeNumberDecPlaces(look.decimals);
        }
        for (int i = 0; i < int(std::size(values)); ++i) {
            s.setText(1, i + 1, values[i]);
            s.setText(2, i + 1, values[i]);
            s.setCursor(2, i + 1);   // column 2: every cell with a setting of its own
            s.setCellNote(QStringLiteral("메모"));
        }
        for (int r = 1; r <= s.maxRows(); ++r) {
            SCOPED_TRACE(values[r - 1]);
            expectSame(s, 1, r);
            expectSame(s, 2, r);
        }
    }

    // Settings and columns changed between reads of one column.
    SpreadSheet s;
    s.setMaxCols(2);
    s.setMaxRows(2);
    s.setCursor(1, -1);
    s.setCellType(CellType::Number);
    s.setTypeNumberDecPlaces(2);
    s.setText(1, 1, 1.005);
    s.setText(1, 2, 2.0);
    double v = 0;
    ASSERT_TRUE(s.cellNumber(1, 1, &v));
    EXPECT_EQ(v, 1.01);
    s.setTypeNumberDecPlaces(0);
    ASSERT_TRUE(s.cellNumber(1, 1, &v));
    EXPECT_EQ(v, 1.0);
    s.setCursor(1, 2);
    s.setFormula(QStringLiteral("R1C1*3"));
    ASSERT_TRUE(s.cellNumber(1, 2, &v));
    EXPECT_EQ(v, 3.0);
    s.setCursor(-1, -1);
    s.setCellType(CellType::Edit);   // the sheet's own setting, written later than the column's
    ASSERT_FALSE(s.cellNumber(1, 1, &v));
    s.setCursor(1, -1);
    s.setCellType(CellType::Number);
    ASSERT_TRUE(s.cellNumber(1, 1, &v));
    s.insertCols(1, 1);   // the column moves on: column 1 is a new, empty one
    EXPECT_FALSE(s.cellNumber(1, 1, &v));
    ASSERT_TRUE(s.cellNumber(2, 1, &v));
    EXPECT_EQ(v, 1.0);
}

// A number cell given a value that is no number (an Infinity or NaN read from a damaged file) is
// marked, and so is a sum over it: never a total that leaves the row out as 0.
TEST(SpreadSheet, ASumOverACellHoldingNoNumberIsMarked)
{
    SpreadSheet s;
    s.setMaxCols(1);
    s.setMaxRows(3);
    s.setRefStyle(RefStyle::R1C1);
    s.setCursor(1, -1);
    s.setCellType(CellType::Number);
    s.setText(1, 1, 1000.0);
    s.setText(1, 2, std::nan(""));
    EXPECT_EQ(s.displayText(1, 2), QStringLiteral("범위초과"));
    s.setCursor(1, 3);
    s.setFormula(QStringLiteral("SUM(R1C1:R2C1)"));
    EXPECT_EQ(s.displayText(1, 3), QStringLiteral("범위초과"));
}

TEST(SpreadSheet, FormulasSumRangesAddCellsAndFollowChanges)
{
    SpreadSheet s;
    s.setMaxCols(8);
    s.setMaxRows(5);
    s.setRefStyle(RefStyle::R1C1);
    fillColumn(s, 5, {"10", "20", "30", "40"});
    s.setCursor(5, 5);
    s.setFormula(QStringLiteral("SUM(R1C5:R4C5)"));
    EXPECT_EQ(s.cellText(5, 5), QStringLiteral("100"));
    s.setText(5, 2, QStringLiteral("25"));
    EXPECT_EQ(s.cellText(5, 5), QStringLiteral("105"));
    // Two sums around a row, as a total row in the middle gets them.
    s.setCursor(6, 3);
    s.setFormula(QStringLiteral("SUM(R1C5:R2C5)+SUM(R4C5:R5C5)"));
    EXPECT_EQ(s.cellText(6, 3), QStringLiteral("180"));   // 10+25 + 40+105

    // A column formula with references to the same row.
    fillColumn(s, 1, {"1", "2", "3", "4", "5"});
    fillColumn(s, 2, {"10", "20", "30", "40", "50"});
    s.setCursor(3, -1);
    s.setFormula(QStringLiteral("RC1+RC2"));
    EXPECT_EQ(column(s, 3), QStringList({"11", "22", "33", "44", "55"}));
    s.setCursor(4, -1);
    s.setFormula(QStringLiteral("R[-1]C[-1]*2-(RC1)"));
    EXPECT_EQ(s.cellText(4, 1), QStringLiteral("-1"));    // a reference above the sheet reads 0
    EXPECT_EQ(s.cellText(4, 2), QStringLiteral("20"));     // 11*2 - 2

    // Clearing the formulas of a whole row.
    s.setCursor(-1, 3);
    s.setFormula(QString());
    EXPECT_EQ(s.formulaAt(3, 3), QString());
    EXPECT_EQ(s.cellText(3, 3), QString());
    EXPECT_EQ(s.cellText(3, 4), QStringLiteral("44"));

    // Bad formulas and cycles do not crash and are reported.
    s.setCursor(6, 1);
    s.setFormula(QStringLiteral("SUM(R1C5:"));
    EXPECT_EQ(s.displayText(6, 1), QStringLiteral("#ERR"));
    double v = 0;
    QString err;
    EXPECT_FALSE(s.evaluateFormula(6, 1, &v, &err));
    s.setCursor(7, 1);
    s.setFormula(QStringLiteral("R1C8+1"));
    s.setCursor(8, 1);
    s.setFormula(QStringLiteral("R1C7+1"));
    EXPECT_FALSE(s.evaluateFormula(7, 1, &v, &err));
    EXPECT_FALSE(s.evaluateFormula(8, 1, &v, &err));
    EXPECT_EQ(s.displayText(8, 1), QStringLiteral("#ERR"));
}

TEST(SpreadSheet, SpansInDataAndInSeveralHeaderRows)
{
    SpreadSheet s;
    s.setMaxCols(8);
    s.setMaxRows(3);
    s.setColHeaderRows(2);
    // First header row: 등급 over both rows, 소득월액 over columns 2-3.
    s.setText(1, headerRow(0), QStringLiteral("등급"));
    s.addCellSpan(1, headerRow(0), 1, 2);
    s.setText(2, 0, QStringLiteral("소득월액"));   // row 0 is the first header row
    s.addCellSpan(2, 0, 2, 1);
    s.setText(2, headerRow(1), QStringLiteral("이상"));
    s.setText(3, headerRow(1), QStringLiteral("미만"));
    s.addCellSpan(0, 0, 1, s.colHeaderRows());    // the corner over both header rows
    CellSpan sp;
    ASSERT_TRUE(s.getCellSpan(3, 0, &sp));
    EXPECT_EQ(sp, (CellSpan{2, headerRow(0), 2, 1}));
    ASSERT_TRUE(s.getCellSpan(1, headerRow(1), &sp));
    EXPECT_EQ(sp, (CellSpan{1, headerRow(0), 1, 2}));
    EXPECT_FALSE(s.getCellSpan(2, headerRow(1), &sp));
    EXPECT_EQ(s.headerText(2, 0), QStringLiteral("소득월액"));
    EXPECT_EQ(s.headerText(3, 1), QStringLiteral("미만"));
    EXPECT_EQ(s.headerSpans().size(), 3);

    // A data span moves down with inserted rows and is cut by a smaller grid.
    s.addCellSpan(1, 2, s.maxCols(), 1);
    s.setMaxRows(4);
    s.insertRows(1, 1);
    EXPECT_EQ(s.displaySpan(5, 3), (CellSpan{1, 3, 8, 1}));
    s.deleteRows(3, 1);
    EXPECT_EQ(s.displaySpan(5, 3), (CellSpan{5, 3, 1, 1}));
    // Inserting a column widens a header span that crosses it.
    s.insertCols(3, 1);
    ASSERT_TRUE(s.getCellSpan(2, 0, &sp));
    EXPECT_EQ(sp.cols, 3);
}

TEST(SpreadSheet, HeightsAndWidthsForAllRowsAlsoReachLaterRows)
{
    SpreadSheet s;
    s.setMaxCols(2);
    s.setMaxRows(2);
    s.setRowHeight(2, 30);
    s.setRowHeight(-1, 20);        // as a saved layout is applied before the grid is filled
    s.setRowHeight(0, 22);
    s.setColWidth(-1, 12);
    s.setMaxRows(5);
    s.setMaxCols(3);
    EXPECT_EQ(s.rowHeight(2), 20.0);
    EXPECT_EQ(s.rowHeight(5), 20.0);
    EXPECT_EQ(s.rowHeight(-1), 20.0);
    EXPECT_EQ(s.rowHeight(0), 22.0);
    EXPECT_EQ(s.colWidth(3), 12.0);
    s.setRowHeight(4, 8);
    EXPECT_EQ(s.rowHeight(4), 8.0);
}

TEST(SpreadSheet, InsertAndDeleteRowsKeepTheRowCount)
{
    SpreadSheet s;
    s.setMaxCols(2);
    s.setMaxRows(4);
    fillColumn(s, 1, {"a", "b", "c", "d"});
    s.insertRows(2, 1);   // the last row drops off, as the callers grow MaxRows first
    EXPECT_EQ(column(s, 1), QStringList({"a", "", "b", "c"}));
    s.setMaxRows(5);
    s.insertRows(2, 1);
    EXPECT_EQ(column(s, 1), QStringList({"a", "", "", "b", "c"}));
    s.deleteRows(2, 2);
    EXPECT_EQ(column(s, 1), QStringList({"a", "b", "c", "", ""}));
    EXPECT_EQ(s.dataRowCnt(), 3);
    s.setMaxRows(s.dataRowCnt());
    EXPECT_EQ(s.maxRows(), 3);
    s.deleteRows(3, 1);
    EXPECT_EQ(s.dataRowCnt(), 2);
    s.clearRange(-1, -1, -1, -1, true);
    EXPECT_EQ(s.dataRowCnt(), 0);
}

TEST(SpreadSheet, ColumnMovesCarryContentWidthSettingsAndIds)
{
    SpreadSheet s;
    s.setMaxCols(4);
    s.setMaxRows(2);
    const QStringList names{"A", "B", "C", "D"};
    for (int c = 1; c <= 4; ++c) {
        s.setText(c, 0, names[c - 1]);
        s.setText(c, 1, names[c - 1].toLower());
        s.setCursor(c, -1);
        s.setColID(QStringLiteral("ID_") + names[c - 1]);
        s.setColWidth(c, 5 + c);
    }
    s.setCursor(1, -1);
    s.setCellType(CellType::Number);
    s.setColHidden(true);
    // Column 1 to position 3 the way the kit does it: grow, insert before 4, move, delete, shrink.
    auto move = [&](int from, int to, int dest) {
        const int n = to - from + 1;
        s.setReDraw(false);
        s.setMaxCols(s.maxCols() + n);
        s.insertCols(dest, n);
        const int first = from < dest ? from : from + n;
        s.moveColRange(first, first + n - 1, dest);
        s.deleteCols(first, n);
        s.setMaxCols(s.maxCols() - n);
        s.setReDraw(true);
    };
    move(1, 1, 4);
    QStringList hdr;
    for (int c = 1; c <= s.maxCols(); ++c)
        hdr << s.headerText(c, 0);
    EXPECT_EQ(hdr, QStringList({"B", "C", "A", "D"}));
    EXPECT_EQ(s.cellText(3, 1), QStringLiteral("a"));
    EXPECT_EQ(s.colFromID(QStringLiteral("id_a")), 3);
    EXPECT_EQ(s.colWidth(3), 6.0);
    EXPECT_TRUE(s.isColHidden(3));
    EXPECT_EQ(s.cellStyle(3, 2).type, CellType::Number);
    EXPECT_EQ(s.cellStyle(1, 2).type, CellType::Edit);
    EXPECT_EQ(s.maxCols(), 4);
    move(4, 4, 2);   // D to position 2
    hdr.clear();
    for (int c = 1; c <= s.maxCols(); ++c)
        hdr << s.headerText(c, 0);
    EXPECT_EQ(hdr, QStringList({"B", "D", "C", "A"}));
    EXPECT_EQ(s.colFromID(QStringLiteral("ID_D")), 2);
    EXPECT_EQ(s.colFromID(QStringLiteral("nope")), -1);
}

TEST(SpreadSheet, SortOrdersRowsByNumberOrTextWithBlanksLast)
{
    SpreadSheet s;
    s.setMaxCols(3);
    s.setMaxRows(5);
    s.setCursor(2, -1);
    s.setCellType(CellType::Number);
    s.setTypeNumberShowSep(true);
    fillColumn(s, 1, {"b", "A", "", "c", "a"});
    fillColumn(s, 2, {"100", "9", "50", "", "1,000"});
    s.setCursor(0, 2);
    s.setCellTag(QStringLiteral("subtot"));
    s.setRowHeight(2, 30);

    s.sort(-1, 1, -1, 5, SortBy::Rows, {SortKey{2, SortOrder::Ascending}});
    EXPECT_EQ(column(s, 2), QStringList({"9", "50", "100", "1000", ""}));
    EXPECT_EQ(s.cellTagAt(0, 1), QStringLiteral("subtot"));   // row 2 ("A", 9) moved with its tag
    EXPECT_EQ(s.rowHeight(1), 30.0);
    s.sort(-1, 1, -1, 5, SortBy::Rows, {SortKey{2, SortOrder::Descending}});
    EXPECT_EQ(column(s, 2), QStringList({"1000", "100", "50", "9", ""}));
    // Text keys without regard to case, stable for equal keys, then a second key.
    s.sort(-1, 1, -1, 5, SortBy::Rows, {SortKey{1, SortOrder::Ascending}, SortKey{2, SortOrder::Descending}});
    EXPECT_EQ(column(s, 1), QStringList({"a", "A", "b", "c", ""}));
}

TEST(SpreadSheet, SearchFindsWholeOrPartialTextAfterTheStart)
{
    SpreadSheet s;
    s.setMaxCols(3);
    s.setMaxRows(4);
    s.setCursor(3, -1);
    s.setCellType(CellType::Number);
    s.setTypeNumberDecPlaces(0);
    s.setTypeNumberShowSep(true);
    fillColumn(s, 1, {"김철수", "Kim", "kim lee", "박"});
    fillColumn(s, 3, {"1500", "2", "", "1500"});
    EXPECT_EQ(s.searchCol(1, 0, -1, QStringLiteral("KIM"), SearchExact), 2);
    EXPECT_EQ(s.searchCol(1, 2, -1, QStringLiteral("kim"), SearchPartial), 3);
    EXPECT_EQ(s.searchCol(1, 3, -1, QStringLiteral("kim"), SearchPartial), -1);
    EXPECT_EQ(s.searchCol(1, 0, 1, QStringLiteral("Kim"), SearchExact), -1);   // stops at rowEnd
    EXPECT_EQ(s.searchCol(1, 0, -1, QStringLiteral("Kim"), SearchCaseSensitive | SearchPartial), 2);
    // Number cells match by their value and by their shown text.
    EXPECT_EQ(s.searchCol(3, 0, -1, QStringLiteral("1500"), SearchExact), 1);
    EXPECT_EQ(s.searchCol(3, 1, -1, QStringLiteral("1,500"), SearchExact), 4);
    EXPECT_EQ(s.searchRow(4, 0, -1, QStringLiteral("1,500"), SearchExact), 3);
    EXPECT_EQ(s.searchRow(4, 0, -1, QStringLiteral("1,500"), SearchExact | SearchValue), -1);
    EXPECT_EQ(s.searchRow(1, 1, -1, QStringLiteral("철수"), SearchPartial), -1);   // after column 1 only
}

TEST(SpreadSheet, CheckBoxStateChangesAreReportedForWrites)
{
    SpreadSheet s;
    CheckSpy spy;
    s.addListener(&spy);
    s.setMaxCols(3);
    s.setMaxRows(3);
    s.setCursor(2, -1);
    s.setCellType(CellType::CheckBox);
    s.setText(2, 1, QStringLiteral("1"));
    s.setText(2, 1, QStringLiteral("1"));   // unchanged: no report
    s.setText(2, 2, QStringLiteral("0"));   // "0" is not ticked: no change
    s.setText(2, 1, QString());
    s.setText(1, 1, QStringLiteral("1"));   // not a check box
    s.setText(2, 3, QStringLiteral("1"));
    s.clearRange(-1, -1, -1, -1, true);
    EXPECT_EQ(spy.events, QStringList({"2,1=1", "2,1=0", "2,3=1", "2,3=0"}));
    EXPECT_FALSE(s.isChecked(2, 3));
    s.removeListener(&spy);
}

TEST(SpreadSheet, MergedColumnsJoinRunsOfEqualText)
{
    SpreadSheet s;
    s.setMaxCols(3);
    s.setMaxRows(6);
    fillColumn(s, 1, {"영업", "영업", "영업", "관리", "관리", ""});
    fillColumn(s, 2, {"과장", "과장", "대리", "대리", "대리", ""});
    s.setCursor(1, -1);
    s.setColMerge(MergeMode::Always);
    s.setCursor(2, -1);
    s.setColMerge(MergeMode::Restricted);
    EXPECT_EQ(s.displaySpan(1, 2), (CellSpan{1, 1, 1, 3}));
    EXPECT_EQ(s.displaySpan(2, 2), (CellSpan{2, 1, 1, 2}));
    EXPECT_EQ(s.displaySpan(2, 3), (CellSpan{2, 3, 1, 1}));   // does not cross 영업 | 관리
    EXPECT_EQ(s.displaySpan(2, 5), (CellSpan{2, 4, 1, 2}));
    EXPECT_EQ(s.displaySpan(1, 6), (CellSpan{1, 6, 1, 1}));   // empty cells do not merge
    s.setText(1, 3, QStringLiteral("관리"));
    EXPECT_EQ(s.displaySpan(1, 3), (CellSpan{1, 3, 1, 3}));
}

TEST(SpreadModel, HeadlessModelFollowsTheSheet)
{
    SpreadModel m;
    m.setMaxCols(3);
    m.setMaxRows(2);
    EXPECT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.columnCount(), 3);
    m.setCursor(2, -1);
    m.setCellType(CellType::Number);
    m.setTypeNumberShowSep(true);
    m.setTypeNumberDecPlaces(0);
    m.setText(2, 1, QStringLiteral("12345"));
    EXPECT_EQ(m.data(m.index(0, 1)).toString(), QStringLiteral("12,345"));
    EXPECT_EQ(m.data(m.index(0, 1), Qt::EditRole).toString(), QStringLiteral("12345"));
    m.setMaxRows(5);
    EXPECT_EQ(m.rowCount(), 5);
    m.setData(m.index(4, 0), QStringLiteral("x"));
    EXPECT_EQ(m.cellText(1, 5), QStringLiteral("x"));
}

// A number cell shows every finite value in its digits at its decimals, never with an exponent:
// a figure far beyond what money holds, a tiny one, a negative one; the plain text (what an edit
// cell and the export hold) too.
TEST(SpreadSheet, ANumberCellShowsEveryFigureInItsDigits)
{
    using kw::spread::formatNumber;
    using kw::spread::formatPlainNumber;
    const struct { double v; int dec; bool sep; const char* out; } cases[] = {
        {3.1e16, 0, true, "31,000,000,000,000,000"},
        {3.1e16, 2, true, "31,000,000,000,000,000.00"},
        {999'999'999'999'999.0 * 31, 4, false, "31000000000000000.0000"},
        {-1.40355599957751e16, 0, true, "-14,035,559,995,775,100"},
        {-1e20, 1, true, "-100,000,000,000,000,000,000.0"},
        {1e-20, 4, true, "0.0000"},
        {-1e-20, 2, true, "0.00"},
        {-0.00005, 4, true, "-0.0001"},
        {1234.5678, 3, true, "1,234.568"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatNumber(c.v, c.dec, c.sep).toStdString(), c.out) << c.v << " at " << c.dec;
    EXPECT_EQ(formatPlainNumber(1e23).toStdString(), "100000000000000000000000");
    EXPECT_EQ(formatPlainNumber(-3.1e16).toStdString(), "-31000000000000000");
    EXPECT_EQ(formatPlainNumber(0.000123456789012345).toStdString(), "0.000123456789012345");   // all fifteen digits
    EXPECT_EQ(formatPlainNumber(913'636'144'504'609.88).toStdString(), "913636144504610");

    SpreadSheet s;
    s.setMaxCols(2);
    s.setMaxRows(1);
    s.setCursor(1, -1);
    s.setCellType(CellType::Number);
    s.setTypeNumberDecPlaces(2);
    s.setTypeNumberShowSep(true);
    s.setText(1, 1, 3.1e16);
    s.setText(2, 1, 1e20);
    EXPECT_EQ(s.displayText(1, 1).toStdString(), "31,000,000,000,000,000.00");
    EXPECT_EQ(s.displayText(2, 1).toStdString(), "100000000000000000000");
}
