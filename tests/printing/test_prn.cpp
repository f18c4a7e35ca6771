// Page printing functions, the multi-line text, and the small rules of the statements.
#include "RecordingDevice.h"
#include "TestEnv.h"
#include "core/db/modMDB_Func.h"
#include "printing/PayStatements.h"
#include "printing/modPrn.h"
#include <gtest/gtest.h>
#include <cmath>
#include <memory>

using namespace kw::printing;

namespace {

class PrnTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dev = std::make_shared<RecordingDevice>();
        SetPrnDevice(dev);
    }
    void TearDown() override { SetPrnDevice(nullptr); }
    TestEnv env;
    std::shared_ptr<RecordingDevice> dev;
};

TEST_F(PrnTest, InitSelectsOnlyAnExactlyNamedPrinterAndTouchesCopiesAboveOne)
{
    PrnInit(QString(), 0.5, 0.25, 1, kScaleInches, 9);
    EXPECT_EQ(dev->current, QStringLiteral("Office Laser"));   // empty name: the current printer
    EXPECT_EQ(dev->copyCount, 1);
    EXPECT_DOUBLE_EQ(PrnLeftOffset(), 0.5);
    EXPECT_DOUBLE_EQ(PrnTopOffset(), 0.25);
    EXPECT_DOUBLE_EQ(dev->size, 9);
    EXPECT_FALSE(dev->bold);

    PrnInit(QStringLiteral("label printer"), 0, 0, 2, kScaleInches, 9);   // case differs: no match
    EXPECT_EQ(dev->current, QStringLiteral("Office Laser"));
    EXPECT_EQ(dev->copyCount, 2);
    PrnInit(QStringLiteral("Gone Printer"), 0, 0, 1, kScaleInches, 9);   // no longer installed
    EXPECT_EQ(dev->current, QStringLiteral("Office Laser"));
    PrnInit(QStringLiteral("Label Printer"), 0, 0, 1, kScaleInches, 9);
    EXPECT_EQ(dev->current, QStringLiteral("Label Printer"));
    EXPECT_EQ(dev->copyCount, 2);   // copies 1 leaves the printer's setting alone
    EXPECT_EQ(env.boxes().count(), 0);
}

TEST_F(PrnTest, PositionsMoveOnlyTheAxesThatAreNotZero)
{
    PrnInit(QString(), 1.0, 0.5, 1, kScaleInches, 9);
    PrnSetPos(12, 30);
    EXPECT_DOUBLE_EQ(dev->y, 12 / 6.0 + 0.5);
    EXPECT_DOUBLE_EQ(dev->x, 30 / 15.0 + 1.0);
    PrnSetPos(0, 45);
    EXPECT_DOUBLE_EQ(dev->y, 12 / 6.0 + 0.5);
    EXPECT_DOUBLE_EQ(dev->x, 45 / 15.0 + 1.0);
    PrnSetPos(18, 0);
    EXPECT_DOUBLE_EQ(dev->y, 18 / 6.0 + 0.5);
    EXPECT_DOUBLE_EQ(dev->x, 45 / 15.0 + 1.0);
    PrnText(0, 0, QStringLiteral("here"), 0, false);   // prints where the position stands
    EXPECT_DOUBLE_EQ(dev->texts.last().y, 18 / 6.0 + 0.5);

    PrnPicture(FormPicture::CurrentShort, 0, 0, kA4Width, kA4Height);
    ASSERT_EQ(dev->pictures.size(), 1);
    EXPECT_DOUBLE_EQ(dev->pictures[0].x, 1.0);
    EXPECT_DOUBLE_EQ(dev->pictures[0].y, 0.5);
    EXPECT_DOUBLE_EQ(dev->pictures[0].w, kA4Width);
}

TEST_F(PrnTest, SizeZeroKeepsTheSizeAndEveryTextSetsItsOwnWeight)
{
    PrnInit(QString(), 0, 0, 1, kScaleInches, 9);
    PrnSetFont(19, 1);
    PrnText(1, 1, QStringLiteral("a"), 0, false);
    EXPECT_DOUBLE_EQ(dev->texts.last().size, 19);
    EXPECT_FALSE(dev->texts.last().bold);
    PrnSetFont(19, 1);
    PrnSetFont(10, -1);
    EXPECT_DOUBLE_EQ(dev->size, 10);
    EXPECT_TRUE(dev->bold);
    PrnText(2, 1, QStringLiteral("b"), 0, true);
    EXPECT_DOUBLE_EQ(dev->texts.last().size, 10);
    EXPECT_TRUE(dev->texts.last().bold);
    PrnText(3, 1, QStringLiteral("c"), 12, false);
    EXPECT_DOUBLE_EQ(dev->texts.last().size, 12);
    PrnSetFont(8, 0);
    EXPECT_FALSE(dev->bold);
}

TEST_F(PrnTest, MultiLineTextStopsAtItsRowLimit)
{
    PrnInit(QString(), 0, 0, 1, kScaleInches, 9);
    PrintMulty(10, 20, QStringLiteral("one\r\ntwo\r\n\r\nfour\r\nfive"), 3);
    ASSERT_EQ(dev->texts.size(), 2);   // the empty third line takes its row, four and five are dropped
    EXPECT_EQ(dev->texts[0].text, QStringLiteral("one"));
    EXPECT_DOUBLE_EQ(dev->texts[1].row(), 11);
    EXPECT_DOUBLE_EQ(dev->texts[1].size, 11);

    dev->texts.clear();
    PrintMulty(10, 20, QStringLiteral("a\nb\r\nc\r\nd\r\ne"), 0);   // a lone line feed stays in its line
    ASSERT_EQ(dev->texts.size(), 4);
    EXPECT_EQ(dev->texts[0].text, QStringLiteral("a\nb"));

    dev->texts.clear();
    dev->size = 9;
    PrintMulty(10, 20, QString(), 3);
    EXPECT_TRUE(dev->texts.isEmpty());
    EXPECT_DOUBLE_EQ(dev->size, 9);
}

// Amounts print whole: within their pad exactly as the pad, longer ones ending where the pad ends and
// reaching left into their cell, and only one that would cross the cell's line at a smaller size; a
// name that would run past its cell shrinks the same way. The size in effect stays for the next text.
TEST_F(PrnTest, AmountsAndNamesPrintWholeInsideTheirCells)
{
    PrnInit(QString(), 0, 0, 1, kScaleInches, 10);
    // At 10 pt a byte of the fixed-pitch font is 5/72 inch, 25/24 of a layout column.
    const double byteCols = 25.0 / 24;
    const double padEnd = 65 + 9 * byteCols;
    struct Case {
        const char* amount;
        double leftLimit;
        double size;     // the size it prints at
    };
    const Case cases[] = {
        {"400,000", 59, 10},
        {"10,400,000", 59, 10},
        {"999,999,999,999", 50, 10},
        {"999,999,999,999", 59, 10 * std::floor((padEnd - 59) / (15 * byteCols) * 100) / 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        dev->texts.clear();
        PrnAmount(3, 65, QString::fromLatin1(c.amount), 9, 0, true, c.leftLimit);
        ASSERT_EQ(dev->texts.size(), 1);
        const PrintedText& t = dev->texts[0];
        EXPECT_EQ(t.text.trimmed(), QString::fromLatin1(c.amount));
        EXPECT_NEAR(t.size, c.size, 0.1);
        EXPECT_TRUE(t.bold);
        EXPECT_NEAR(t.col() + PrnTextWidth(t.text) * t.size / dev->size, padEnd, 1e-6);
        EXPECT_GE(t.col(), c.leftLimit - 1e-6);
        EXPECT_EQ(dev->size, 10);
    }
    dev->texts.clear();
    PrnAmount(3, 65, QStringLiteral("10,400"), 9, 0, false, 59);
    EXPECT_EQ(dev->texts[0].text, QStringLiteral("   10,400"));   // the pad itself
    EXPECT_DOUBLE_EQ(dev->texts[0].col(), 65);

    dev->texts.clear();
    PrnTextFit(3, 42, QStringLiteral("육아수당(비과세)"), 9, false, 58);   // 16 bytes, 15 columns at 9 pt
    PrnTextFit(4, 11, QStringLiteral("육아수당(비과세)"), 0, false, 23);   // 12 columns of room
    ASSERT_EQ(dev->texts.size(), 2);
    EXPECT_DOUBLE_EQ(dev->texts[0].size, 9);
    EXPECT_EQ(dev->texts[1].text, QStringLiteral("육아수당(비과세)"));
    EXPECT_LT(dev->texts[1].size, 9);
    EXPECT_LE(11 + 16 * dev->texts[1].size / 144 * 15, 23 + 1e-6);
    EXPECT_EQ(dev->size, 9);
}

TEST(StatementRules, TitleMonthWithTheStartOfMonthFormat)
{
    const struct { const char* month; bool start; const char* year; const char* mon; } cases[] = {
        {"2024-05", false, "2024", "05"}, {"2024-01", true, "2023", "12"}, {"2024-03", true, "2024", "02"},
        {"2024-12", true, "2024", "11"},
    };
    for (const auto& c : cases) {
        const auto t = StatementTitleMonth(QString::fromLatin1(c.month), c.start);
        EXPECT_EQ(t.first, QString::fromLatin1(c.year)) << c.month;
        EXPECT_EQ(t.second, QString::fromLatin1(c.mon)) << c.month;
    }
}

TEST(StatementRules, PagesOfTheCurrentLayout)
{
    const int cases[][2] = {{0, 1}, {9, 1}, {10, 2}, {37, 2}, {38, 3}, {65, 3}, {66, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(CurrentLayoutPages(c[0]), c[1]) << c[0];
}

TEST(StatementRules, HandedCodesAreOneBoundSetOfTheNonZeroCodes)
{
    HandedCodes none;
    none.payCodes = QVector<long>(6, 0);
    EXPECT_EQ(CodeSetValue(none.codes()), QStringLiteral("[]"));
    none.given = true;   // handed in, but all rows empty
    EXPECT_EQ(CodeSetValue(none.codes()), QStringLiteral("[]"));

    HandedCodes two;
    two.payCodes = QVector<long>(6, 0);
    two.payCodes[2] = 17;
    two.payCodes[5] = 4;
    two.given = true;
    EXPECT_EQ(CodeSetValue(two.codes()), QStringLiteral("[17,4]"));
    two.given = false;   // nothing handed in yet: no record, whatever the array holds
    EXPECT_EQ(CodeSetValue(two.codes()), QStringLiteral("[]"));
    // The codes travel as a bound value: the statement's text names no code.
    EXPECT_FALSE(PayCodeCondition().contains(QLatin1Char('1')));
}

} // namespace
