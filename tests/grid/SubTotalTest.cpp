// Group subtotals in the order the lists refresh: fill, grand-total row, column sums, subtotals.
#include <gtest/gtest.h>
#include "GridFixture.h"
#include "TestEnv.h"
#include "grid/modSpread60.h"
#include "platform/spread/SpreadModel.h"

using namespace kw::spread;
using gridtest::column;
using gridtest::fill;
using gridtest::marks;

namespace {
// Back colour given to every grand-total row; the subtotal rows get their own colour, rgb(224,
// 255, 224), checked in the first test.
const Color kTotalBack = rgb(224, 240, 224);
const QString kSub = QStringLiteral("[소 계]");
const QString kTot = QStringLiteral("[합 계]");

// The pay record list's way: total row with the sums of sumCols, then the subtotals by column 1.
void totalsAndSubtotals(SpreadSheet& g, const QVector<int>& sumCols)
{
    InsertGrandTotalRow(g, 1, true, kTot, kTotalBack, -1);
    for (int c : sumCols) SetColSumFormula(g, c, true, -1);
    // The last index of the sum list is passed as size - 1, e.g. {3} gives 0, and the caption goes
    // into column 1, the key column itself, so each inserted row shows the caption where the key
    // would be.
    InsertSubTotal(g, 1, sumCols, short(sumCols.size() - 1), 1);
}
} // namespace

TEST(SubTotal, TwoGroupsWithGrandTotalRow)
{
    TestEnv env;
    SpreadModel g;
    g.setRowHeadersShow(true);
    fill(g, {{"A", "x", "10"}, {"A", "y", "20"}, {"B", "z", "5"}, {"B", "w", "7"}});
    totalsAndSubtotals(g, {3});
    // Runs A (10 + 20 = 30) and B (5 + 7 = 12) each get a subtotal row after their last row; the
    // total row, appended before, ends up last and its 42 counts only the four data rows.
    EXPECT_EQ(column(g, 1), QStringList({"A", "A", kSub, "B", "B", kSub, kTot}));
    EXPECT_EQ(column(g, 3), QStringList({"10", "20", "30", "5", "7", "12", "42"}));
    EXPECT_EQ(marks(g), QStringList({"", "", "subtot", "", "", "subtot", "gndtot"}));
    // Rows 3 and 6 are the two subtotal rows: a data column there is locked, bold and coloured,
    // while column 0, the row header, stays plain.
    for (int r : {3, 6}) {
        g.setCol(2);
        g.setRow(r);
        EXPECT_TRUE(g.lock());
        EXPECT_TRUE(g.fontBold());
        EXPECT_EQ(g.backColor(), rgb(224, 255, 224));
        EXPECT_TRUE(IsSubTotalRow(g, r));
        g.setCol(0);
        g.setRow(r);
        EXPECT_FALSE(g.fontBold()) << "row number stays plain";
    }
}

TEST(SubTotal, GroupOfOneRowGetsNoSubtotalUnlessSwitchedOn)
{
    TestEnv env;
    SpreadModel g;
    fill(g, {{"A", "", "10"}, {"A", "", "20"}, {"B", "", "5"}});
    totalsAndSubtotals(g, {3});
    // Group B has a single row, so with a total row present it gets no subtotal; the total 35
    // still counts its 5.
    EXPECT_EQ(column(g, 1), QStringList({"A", "A", kSub, "B", kTot}));
    EXPECT_EQ(column(g, 3), QStringList({"10", "20", "30", "5", "35"}));
}

TEST(SubTotal, WithoutTotalRowAndAllGroupsSwitchOn)
{
    TestEnv env;
    SpreadModel g;
    fill(g, {{"수당", "a", "100"}, {"수당", "b", "50"}, {"공제", "c", "30"}});
    // Without a total row and with allGroups on, the single-row group gets a subtotal too, so
    // three data rows become five rows.
    InsertSubTotal(g, {.keyCol = 1, .sumCols = {3}, .captionCol = 1, .hasTotalRow = false, .allGroups = true});
    EXPECT_EQ(g.maxRows(), 5);
    EXPECT_EQ(column(g, 1), QStringList({"수당", "수당", kSub, "공제", kSub}));
    EXPECT_EQ(column(g, 3), QStringList({"100", "50", "150", "30", "30"}));
}

TEST(SubTotal, OneGroupOrOneRow)
{
    TestEnv env;
    {   // one group and a total row: nothing inserted
        SpreadModel g;
        fill(g, {{"A", "", "1"}, {"A", "", "2"}});
        totalsAndSubtotals(g, {3});
        EXPECT_EQ(column(g, 1), QStringList({"A", "A", kTot}));
    }
    {   // one group without a total row: its subtotal follows the last row
        SpreadModel g;
        fill(g, {{"A", "", "1"}, {"A", "", "2"}});
        InsertSubTotal(g, 1, {3}, 0, 1, 0, 1, false);
        EXPECT_EQ(column(g, 1), QStringList({"A", "A", kSub}));
        // The subtotal row is row 3 and holds 1 + 2.
        EXPECT_EQ(g.cellText(3, 3), QStringLiteral("3"));
    }
    {   // one data row and a total row: unchanged, but the total row's formulas are cleared
        SpreadModel g;
        fill(g, {{"A", "", "1"}});
        InsertGrandTotalRow(g, 1, true, kTot, kTotalBack, -1);
        SetColSumFormula(g, 3, false, -1);
        // The formula is checked as present first, so the empty formula afterwards shows that
        // InsertSubTotal removed it and left only its value, 1.
        ASSERT_FALSE(g.formulaAt(3, 2).isEmpty());
        InsertSubTotal(g, 1, {3}, 0, 1);
        EXPECT_EQ(g.maxRows(), 2);
        EXPECT_TRUE(g.formulaAt(3, 2).isEmpty());
        EXPECT_EQ(g.cellText(3, 2), QStringLiteral("1"));
    }
    {   // a formula total keeps its value and takes in none of the subtotal rows
        SpreadModel g;
        fill(g, {{"A", "", "10"}, {"A", "", "20"}, {"B", "", "5"}, {"B", "", "7"}});
        InsertGrandTotalRow(g, 1, true, kTot, kTotalBack, -1);
        SetColSumFormula(g, 3, false, -1);
        InsertSubTotal(g, 1, {3}, 0, 1);
        // The total stays 42 = 10 + 20 + 5 + 7 rather than taking in the 30 and 12 of the new
        // subtotal rows, and row 7 no longer holds a formula.
        EXPECT_EQ(column(g, 3), QStringList({"10", "20", "30", "5", "7", "12", "42"}));
        EXPECT_TRUE(g.formulaAt(3, 7).isEmpty());
    }
}

TEST(SubTotal, RunsNotSortsAndBroughtForwardGroup)
{
    TestEnv env;
    {
        SpreadModel g;
        fill(g, {{"A", "", "1"}, {"A", "", "2"}, {"B", "", "3"}, {"B", "", "4"}, {"A", "", "5"}, {"A", "", "6"}});
        totalsAndSubtotals(g, {3});
        // Groups are runs of equal keys in row order, not sorted sets: A (1 + 2 = 3), B (3 + 4 =
        // 7), then A again (5 + 6 = 11), with the total 21 over the six data rows.
        EXPECT_EQ(column(g, 3), QStringList({"1", "2", "3", "3", "4", "7", "5", "6", "11", "21"}));
    }
    {   // the brought-forward rows get no subtotal and are not carried into the next group
        SpreadModel g;
        fill(g, {{"[전기이월]", "", "100"}, {"[전기이월]", "", "50"}, {"X", "", "1"}, {"X", "", "2"}});
        totalsAndSubtotals(g, {3});
        EXPECT_EQ(column(g, 1), QStringList({"[전기이월]", "[전기이월]", "X", "X", kSub, kTot}));
        // The subtotal on row 5 is 1 + 2 = 3; the brought-forward 150 is neither subtotalled nor
        // added into it.
        EXPECT_EQ(g.cellText(3, 5), QStringLiteral("3"));
    }
}

TEST(SubTotal, SecondRunAddsNothingToSums)
{
    TestEnv env;
    {   // caption in the key column: the old subtotal rows form groups of their own
        SpreadModel g;
        fill(g, {{"A", "", "10"}, {"A", "", "20"}, {"B", "", "5"}, {"B", "", "7"}});
        totalsAndSubtotals(g, {3});
        InsertSubTotal(g, 1, {3}, 0, 1);
        EXPECT_EQ(column(g, 1), QStringList({"A", "A", kSub, kSub, "B", "B", kSub, kSub, kTot}));
        // The sums read 30, 30 and 12, 12, and the total stays 42, so the repeated rows only copy
        // the first run's subtotals.
        EXPECT_EQ(column(g, 3), QStringList({"10", "20", "30", "30", "5", "7", "12", "12", "42"}));
    }
    {   // key filled into the block, caption elsewhere: nothing is added the second time
        SpreadModel g;
        fill(g, {{"A", "", "10"}, {"A", "", "20"}, {"B", "", "5"}, {"B", "", "7"}});
        InsertGrandTotalRow(g, 2, true, kTot, kTotalBack, -1);
        SetColSumFormula(g, 3, true, -1);
        // With fillKeys on, each subtotal row gets its group's key in column 1 (row 3 reads A)
        // while the caption sits in column 2; the total row's key cell stays empty.
        auto run = [&] { InsertSubTotal(g, 1, {3}, 0, 2, 0, 1, true, 0, false, 0, /*fillKeys*/ true); };
        run();
        const QStringList once = column(g, 3);
        EXPECT_EQ(column(g, 1), QStringList({"A", "A", "A", "B", "B", "B", ""}));
        EXPECT_EQ(column(g, 2), QStringList({"", "", kSub, "", "", kSub, kTot}));
        run();
        // The whole amount column after the second run must equal the one after the first run.
        EXPECT_EQ(column(g, 3), once);
    }
}

TEST(SubTotal, CumulativeRowsWithoutTotalRow)
{
    TestEnv env;
    SpreadModel g;
    fill(g, {{"A", "", "10"}, {"A", "", "20"}, {"B", "", "5"}, {"B", "", "7"}});
    // extraRows 1 adds a running-total row "[누 계]" after each subtotal: 30 after group A, then 30
    // + 12 = 42 after group B, so four data rows grow to 4 + 2 * 2 = 8.
    InsertSubTotal(g, 1, {3}, 0, 1, 0, 1, false, 0, false, 0, false, 0, true, false, 0, kSub, 0, false,
                   /*extraRows*/ 1);
    EXPECT_EQ(g.maxRows(), 8);
    EXPECT_EQ(column(g, 1), QStringList({"A", "A", kSub, "[누 계]", "B", "B", kSub, "[누 계]"}));
    EXPECT_EQ(column(g, 3), QStringList({"10", "20", "30", "30", "5", "7", "12", "42"}));
    // Both the subtotal and the running-total rows carry the subtot mark.
    EXPECT_EQ(marks(g), QStringList({"", "", "subtot", "subtot", "", "", "subtot", "subtot"}));
}

TEST(SubTotal, TwoColumnKeyPlaceholderAndCarryColumns)
{
    TestEnv env;
    SpreadModel g;
    // columns: 1 name, 2 month, 3 caption, 4 amount, 5 balance (carried)
    fill(g, {{"K", "2024-01", "", "1", "100"}, {"K", "2024-01", "", "2", "150"}, {"K", "2024-02", "", "3", "10"},
             {"K", "2024-02", "", "4", "20"}, {"L", "2024-02", "", "5", "70"}, {"L", "2024-02", "", "6", "90"}});
    InsertGrandTotalRow(g, 3, true, kTot, kTotalBack, -1);
    SetColSumFormula(g, 4, true, -1);
    // The key is read from two columns here, so a change of month under the same name and a change
    // of name within the same month each start a group: three groups summing to 3, 7 and 11 in
    // column 4. Carry column 5 copies each group's last balance (150, 20, 90) into its subtotal
    // row, and the total row's column 5 gets 150 + 20 + 90 = 260.
    InsertSubTotal(g, 2, {0, 4}, 1, 3, 0, 1, true, 0, /*twoColKey*/ true, 0, false, 0, false, false, 0,
                   QStringLiteral("[계]"), 0, false, 0, /*carryCol1*/ 5);
    EXPECT_EQ(column(g, 3), QStringList({"", "", "[계]", "", "", "[계]", "", "", "[계]", kTot}));
    EXPECT_EQ(column(g, 4), QStringList({"1", "2", "3", "3", "4", "7", "5", "6", "11", "21"}));
    EXPECT_EQ(column(g, 5), QStringList({"100", "150", "150", "10", "20", "20", "70", "90", "90", "260"}));
    // No message box appears, so a last index of 1 into the two-entry sum list raises no error,
    // unlike the case at the end of this file.
    EXPECT_EQ(env.boxes().count(), 0);
}

TEST(SubTotal, PeriodCaptionAndColour)
{
    TestEnv env;
    SpreadModel g;
    fill(g, {{"2024-03-15", "", "1"}, {"2024-03-15", "", "2"}, {"2024-04-02", "", "3"}, {"2024-04-02", "", "4"}});
    InsertGrandTotalRow(g, 1, true, kTot, kTotalBack, -1);
    SetColSumFormula(g, 3, true, -1);
    // With periodCol 2 each caption is built from the key's year and month inside brackets with 계,
    // and the subtotal row's column 2 takes rgb(255, 192, 192) instead of the usual subtotal
    // colour.
    InsertSubTotal(g, 1, {3}, 0, 1, 0, 1, true, 0, false, 0, false, 0, true, false, 0, kSub, 0, false, 0, 0, 0,
                   /*periodCol*/ 2);
    EXPECT_EQ(column(g, 1), QStringList({"2024-03-15", "2024-03-15", "[2024-03계]", "2024-04-02", "2024-04-02",
                                         "[2024-04계]", kTot}));
    g.setCol(2);
    g.setRow(3);
    EXPECT_EQ(g.backColor(), rgb(255, 192, 192));
}

TEST(SubTotal, BadSumColumnIndexIsReportedAndTheRestGoesOn)
{
    TestEnv env;
    SpreadModel g;
    fill(g, {{"A", "", "10"}, {"A", "", "20"}, {"B", "", "5"}, {"B", "", "7"}});
    InsertGrandTotalRow(g, 1, true, kTot, kTotalBack, -1);
    // A last index of 1 points past the one-entry sum list: the error is shown in a message box,
    // the subtotals are still inserted, and the total row's column 3 stays empty because no column
    // sum was ever written into it.
    InsertSubTotal(g, 1, {3}, /*sumColsLast*/ 1, 1);
    ASSERT_GT(env.boxes().count(), 0);
    EXPECT_EQ(env.boxes().last().text,
              QStringLiteral("Error 9 (Subscript out of range) in procedure InsertSubTotal of Module modSpread60"));
    EXPECT_EQ(column(g, 3), QStringList({"10", "20", "30", "5", "7", "12", ""}));
}
