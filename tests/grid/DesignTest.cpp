// The common designs, the kit's colours and the cell functions.
#include <gtest/gtest.h>
#include "GridFixture.h"
#include "TestEnv.h"
#include "core/modGlobal.h"
#include "grid/modFloatMsg.h"
#include "grid/modSpread60.h"
#include "platform/settings/Registry.h"
#include "platform/spread/SpreadModel.h"

#include <QLabel>

using namespace kw::spread;
using gridtest::fill;

namespace {
// Moves the property cursor to column c, row r and then reads the lock flag, so every call leaves
// the grid's current col/row changed.
bool locked(SpreadSheet& g, int c, int r)
{
    g.setCol(c);
    g.setRow(r);
    return g.lock();
}
} // namespace

// Each case applies the common design to a three-row grid whose column 1 was locked beforehand,
// varying only the read-only, clearing-rows and row-select flags.
TEST(CommonSpreadDesign, ListAndEntryGridsWithAndWithoutClearingRows)
{
    TestEnv env;
    // rows is the expected MaxRows after the design: 0 when rows are cleared, else the 3 filled
    // rows. cell2Locked says whether column 2, row 2 should end up locked.
    struct Case { bool readOnly, clearRows, rowSelect; int rows; OperationMode mode; bool cell2Locked; };
    // Only the read-only case with row select expects SingleSelect. The entry grid with rowSelect
    // true still stays Normal. Both read-only cases lock column 2, while both entry grids leave it
    // unlocked.
    const Case cases[] = {
        {true, true, true, 0, OperationMode::SingleSelect, true},
        {true, false, false, 3, OperationMode::Normal, true},     // normal selection, all locked
        {false, false, true, 3, OperationMode::Normal, false},    // entry grid: locks left alone
        {false, true, false, 0, OperationMode::Normal, false},
    };
    for (const Case& c : cases) {
        // The three flags print as digits, for example "111" for the first case, so a failure
        // shows which case broke.
        SCOPED_TRACE(testing::Message() << c.readOnly << c.clearRows << c.rowSelect);
        SpreadModel g;
        g.setRowHeadersShow(true);
        fill(g, {{"a", "b"}, {"c", "d"}, {"e", "f"}});
        // Cell (0,0) is the row-header column of row 0. Clearing rows replaces this text with
        // "No", and otherwise the text is kept.
        g.setText(0, 0, QStringLiteral("번호"));
        g.setCol(1);
        // Row -1 is set before setLock; the checks below expect column 1 to stay locked at row 2
        // in every case that keeps its rows.
        g.setRow(-1);
        g.setLock(true);   // locked at design time
        CommonSpreadDesign(g, c.readOnly, c.clearRows, true, c.rowSelect, true);
        EXPECT_EQ(g.maxRows(), c.rows);
        EXPECT_EQ(g.operationMode(), c.mode);
        // The permanent edit mode is expected to be exactly the opposite of the read-only flag.
        EXPECT_EQ(g.editModePermanent(), !c.readOnly);
        EXPECT_EQ(g.cellText(0, 0), c.clearRows ? QStringLiteral("No") : QStringLiteral("번호"));
        // With clearRows, MaxRows is 0 and row 2 no longer exists, so the lock checks only run
        // when rows remain.
        if (!c.clearRows) {
            EXPECT_TRUE(locked(g, 1, 2));
            EXPECT_EQ(locked(g, 2, 2), c.cell2Locked);
        }
        // These colours and settings are expected the same in all four cases, whatever the flags.
        EXPECT_EQ(g.shadowColor(), rgb(204, 226, 244));
        EXPECT_EQ(g.selBackColor(), rgb(254, 254, 186));
        EXPECT_EQ(g.refStyle(), RefStyle::R1C1);
        EXPECT_EQ(g.userColAction(), 1);
        EXPECT_EQ(g.actionKeyCode(ActionKey::Clear), 0);
        EXPECT_EQ(g.actionKeyCode(ActionKey::Popup), 0);
        EXPECT_TRUE(g.oddEvenRowColors());
    }
    // None of the four designs may show a message box.
    EXPECT_EQ(env.boxes().count(), 0);
}

TEST(CommonSpreadDesign, HeaderColoursAndSpannedCorner)
{
    TestEnv env;
    // The shared shadow colours are set before the design and reset to 0 right after it. The
    // checks then show the grid kept the colours it took at design time.
    SetSpreadShadowColor(rgb(10, 20, 30));
    SetSpreadShadowText(rgb(0, 0, 128));
    SpreadModel g;
    g.setRowHeadersShow(true);
    g.setColHeaderRows(2);
    g.setMaxCols(3);
    // The fourth and last flags are false here, unlike the first test, and the expected results
    // change with them: user column action 0 and no odd/even row colours.
    CommonSpreadDesign(g, true, true, false, true, false);
    SetSpreadShadowColor(0);
    SetSpreadShadowText(0);
    EXPECT_EQ(g.shadowColor(), rgb(10, 20, 30));
    EXPECT_EQ(g.shadowText(), rgb(0, 0, 128));
    EXPECT_EQ(g.userColAction(), 0);
    EXPECT_FALSE(g.oddEvenRowColors());
    // With two column header rows and row headers shown, the corner cell (0,0) is expected to be
    // spanned over both header rows and to read "No".
    CellSpan span;
    ASSERT_TRUE(g.getCellSpan(0, 0, &span));
    EXPECT_EQ(span.rows, 2);
    EXPECT_EQ(g.headerText(0, 0), QStringLiteral("No"));
}

TEST(CheckListSpreadDesign, EmptiesLocksAllButTheTickColumn)
{
    TestEnv env;
    SpreadModel g;
    g.setRowHeadersShow(true);
    fill(g, {{"1", "a", "b"}});
    // Column 1 is the tick column. It is the only one the checks below expect to be left unlocked.
    CheckListSpreadDesign(g, 1, false, true);
    EXPECT_EQ(g.maxRows(), 0);
    EXPECT_EQ(g.cellText(0, 0), QStringLiteral("No"));
    // Rows are added back after the design emptied the grid, so the locks can be read at row 2;
    // the new rows carry the columns' locks.
    g.setMaxRows(2);
    EXPECT_FALSE(locked(g, 1, 2));
    EXPECT_TRUE(locked(g, 2, 2));
    EXPECT_EQ(g.selBackColor(), rgb(0, 80, 250));
}

TEST(GetEvenRowColor, SharedSettingOrDefault)
{
    TestEnv env;
    const QString app = QStringLiteral("키웬공통"), sec = QStringLiteral("Config"), key = QStringLiteral("그리드짝수줄배경색");
    // With the key absent, the default colour is returned.
    EXPECT_EQ(GetEvenRowColor(), rgb(243, 249, 251));   // absent
    struct Case { const char* value; Color expected; };
    // "0", an empty value and a non-number all fall back to the same default. The stored number
    // 255 is expected to give rgb(255, 0, 0).
    for (const Case& c : {Case{"0", rgb(243, 249, 251)}, Case{"", rgb(243, 249, 251)},
                          Case{"abc", rgb(243, 249, 251)}, Case{"255", rgb(255, 0, 0)}}) {
        // Each pass overwrites the same key, so "255" is left stored for the design below.
        kw::settings::SaveSetting(app, sec, key, QString::fromUtf8(c.value));
        EXPECT_EQ(GetEvenRowColor(), c.expected) << c.value;
    }
    // A design applied now uses the changed colour.
    SpreadModel g;
    fill(g, {{"a"}, {"b"}});
    CommonSpreadDesign(g, true, false, false, false, true);
    // Even row 2 takes the colour from the setting, while odd row 1 stays white.
    EXPECT_EQ(g.cellStyle(1, 2).backColor, rgb(255, 0, 0));
    EXPECT_EQ(g.cellStyle(1, 1).backColor, rgb(255, 255, 255));
}

TEST(CellFunctions, GetCellTextWithActiveCellAndEmptyCells)
{
    TestEnv env;
    SpreadModel g;
    fill(g, {{"a", "b"}, {"c", "d"}});
    // Column 2 becomes a number cell, so (2,2) formats with separators below.
    SetCellTypeNumber(g, 2, 0, true, -1, true, false);
    g.setText(2, 2, 1234567.0);
    g.setActiveCell(2, 2);
    int col = -2;
    // -2 for both arguments means the active cell. The returned text is the raw number without
    // separators, and col is not written back.
    EXPECT_EQ(GetCellText(g, col, -2), QStringLiteral("1234567"));
    EXPECT_EQ(col, -2);
    g.setCol(1);
    g.setRow(1);
    // Only row -2 falls back to the active cell here, so this reads column 1 of the active row 2
    // ("c"), not the cell under the property cursor.
    EXPECT_EQ(GetCellText(g, 1, -2), QStringLiteral("c"));
    EXPECT_EQ(g.col(), 1);   // the property cursor did not move
    EXPECT_EQ(g.row(), 1);
    g.setMaxRows(3);
    // The row just added is empty, and its text is expected as a null QString.
    EXPECT_EQ(GetCellText(g, 1, 3), QString());
    // The display text carries the number format's separators. Unlike GetCellText, this call moves
    // the property cursor to column 2.
    EXPECT_EQ(GetCellDisplayText(g, -2, -2), QStringLiteral("1,234,567"));
    EXPECT_EQ(g.col(), 2);
}

TEST(CellFunctions, NumberCellsByColumnOrRow)
{
    TestEnv env;
    SpreadModel g;
    fill(g, {{"", "", ""}, {"", "", ""}});
    // Only row 2 becomes numeric across all three columns, while row 1 stays Edit. Every cell of
    // the row gets the ±999999999999 range.
    SetCellTypeNumber(g, -1, 2, false, 2, true, true);   // the whole row 2
    EXPECT_EQ(g.cellStyle(3, 2).type, CellType::Number);
    EXPECT_EQ(g.cellStyle(3, 1).type, CellType::Edit);
    const CellStyle s = g.cellStyle(1, 2);
    EXPECT_EQ(s.decPlaces, 2);
    EXPECT_TRUE(s.showSep);
    EXPECT_TRUE(s.negRed);
    EXPECT_EQ(s.hAlign, HAlign::Center);
    EXPECT_DOUBLE_EQ(s.numMax, 999999999999.0);
    EXPECT_DOUBLE_EQ(s.numMin, -999999999999.0);
}

TEST(CellFunctions, DeleteSpreadRowActiveRowShrinkAndMessage)
{
    TestEnv env;
    SpreadModel g;
    fill(g, {{"a"}, {"b"}, {"c"}});
    g.setMaxRows(5);   // two empty rows at the end
    g.setActiveCell(1, 2);
    int row = -2;
    // -2 means the active row. The row actually deleted (2) is written back through the reference.
    DeleteSpreadRow(g, row, false, false);
    EXPECT_EQ(row, 2);
    // Without shrinking, the rows below move up and MaxRows stays 5, leaving three empty rows at
    // the end.
    EXPECT_EQ(g.maxRows(), 5);
    EXPECT_EQ(gridtest::column(g, 1), QStringList({"a", "c", "", "", ""}));

    DeleteSpreadRow(g, 2, true, true);   // the last data row, with shrink and message
    // Trace: after the first delete the rows are a, c and three empty rows. Deleting row 2 here
    // drops the trailing empty rows as well, so 5 becomes 1, not 4.
    EXPECT_EQ(g.maxRows(), 1);
    ASSERT_NE(CurrentFloatMsg(), nullptr);
    EXPECT_EQ(qobject_cast<QLabel*>(CurrentFloatMsg())->text(), QStringLiteral("자료를 삭제하였습니다."));
    // Deleting the only remaining row leaves the grid with 0 rows.
    DeleteSpreadRow(g, 1, false, true);
    EXPECT_EQ(g.maxRows(), 0);
    // The deletion message is a floating one, not a message box.
    EXPECT_EQ(env.boxes().count(), 0);
    // The floating message is closed here so it does not carry over into later tests.
    CurrentFloatMsg()->close();
}

TEST(CellFunctions, BlockColours)
{
    TestEnv env;
    SpreadModel g;
    fill(g, {{"a", "b", "c"}, {"d", "e", "f"}});
    // Back colour over columns 2–3, rows 1–2: (3,2) gets it and (1,1) does not. The foreground
    // call covers the single cell (1,2).
    SetBlockBackColor(g, 2, 1, 3, 2, rgb(1, 2, 3));
    SetBlockForeColor(g, 1, 2, 1, 2, rgb(200, 0, 0));
    EXPECT_EQ(g.cellStyle(3, 2).backColor, rgb(1, 2, 3));
    EXPECT_NE(g.cellStyle(1, 1).backColor, rgb(1, 2, 3));
    EXPECT_EQ(g.cellStyle(1, 2).foreColor, rgb(200, 0, 0));
    // Colouring a block must not leave the grid in block mode.
    EXPECT_FALSE(g.blockMode());
}
