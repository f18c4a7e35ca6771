/*
 * Pins down how the program writes numbers as text. FormatAmount groups whole amounts;
 * GetDecFormat builds the display pattern for a count of decimals; FormatDecimal and FormatNumber
 * apply such patterns. NumOrDefault and Val read numbers back from text, and NumberAsStored writes
 * a figure without grouping. Each test gives inputs and the exact expected strings, so the cases
 * themselves are the specification. Across all of them, figures are written in full digits, never
 * with an exponent, and out-of-range values become a fixed marker text.
 */
#include "core/text/VbConv.h"
#include "core/ui/modFrmCtrl.h"
#include "core/ui/modMainMy_Function.h"
#include "QtPrint.h"
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using kw::text::FormatNumber;

TEST(NumberDisplay, Amounts)
{
    EXPECT_EQ(FormatAmount(250000), "250,000");
    EXPECT_EQ(FormatAmount(0), "0");
    EXPECT_EQ(FormatAmount(-50000), "-50,000");
    EXPECT_EQ(FormatAmount(999), "999");
    EXPECT_EQ(FormatAmount(1000), "1,000");
    EXPECT_EQ(FormatAmount(-1234567890), "-1,234,567,890");
}

TEST(NumberDisplay, DecimalPatterns)
{
    // With zero decimals, the zero flag alone turns the last '#' into '0'. Without separators the
    // pattern is only '#' and the decimals.
    EXPECT_EQ(GetDecFormat(2, true, false), "#,##0.##");
    EXPECT_EQ(GetDecFormat(0, true, false), "#,###");
    EXPECT_EQ(GetDecFormat(0, true, true), "#,##0");
    EXPECT_EQ(GetDecFormat(3, false, false), "0.###");
    EXPECT_EQ(GetDecFormat(0, false, false), "#");
}

TEST(NumberDisplay, FormatDecimalDropsMissingDecimals)
{
    // Fields are the value, decimals, thousands separator and whether a zero result is shown. For
    // example, 0.4 at 0 decimals rounds to 0, so it reads "0" with the flag and "" without. 0.5
    // rounds away from zero to 1 either way.
    struct Case { double v; short dec; bool sep; bool zero; const char* out; };
    const Case cases[] = {
        {1234.5, 2, true, true, "1,234.5"},
        {1234, 2, true, true, "1,234"},
        {0.004, 2, true, true, "0"},
        {0, 2, true, true, "0"},
        {0, 2, true, false, ""},
        {1234.567, 2, true, true, "1,234.57"},
        {1234.565, 2, true, true, "1,234.57"},   // half away from zero on the decimal form
        {-1234.5, 2, true, true, "-1,234.5"},
        {0.5, 0, true, false, "1"},
        {0.5, 0, true, true, "1"},
        {0.4, 0, true, false, ""},
        {0.4, 0, true, true, "0"},
        {1234567.25, 1, false, true, "1234567.3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDecimal(c.v, c.dec, c.sep, c.zero), QString::fromLatin1(c.out)) << c.v << " " << c.dec;
}

TEST(NumberDisplay, Patterns)
{
    EXPECT_EQ(FormatNumber(20040101, "0000-00-00"), "2004-01-01");
    EXPECT_EQ(FormatNumber(40101, "00-00-00"), "04-01-01");
    // Digits fill the zeros from the right. Surplus digits go into the leftmost slot, so 12345 in
    // "-00-00" reads "-123-45".
    EXPECT_EQ(FormatNumber(101, "-00-00"), "-01-01");
    EXPECT_EQ(FormatNumber(12345, "-00-00"), "-123-45");
    EXPECT_EQ(FormatNumber(5, "00"), "05");
    // Optional decimals that come out empty still leave the point behind.
    EXPECT_EQ(FormatNumber(1234, "#,##0.##"), "1,234.");
    // A value that rounds to zero loses its minus sign.
    EXPECT_EQ(FormatNumber(-0.001, "#,##0"), "0");
    EXPECT_EQ(FormatNumber(1e15, "#,##0"), "1,000,000,000,000,000");
}

TEST(NumberDisplay, NumOrDefaultAndVal)
{
    // "0" and "" both give the default, but unreadable "abc" gives 0, not the default. Spaces
    // between digits are skipped, so " 1 2.5x" reads 12.5.
    EXPECT_EQ(NumOrDefault("0", 1), 1);
    EXPECT_EQ(NumOrDefault("", 1), 1);
    EXPECT_EQ(NumOrDefault("12", 1), 12);
    EXPECT_EQ(NumOrDefault("12abc", 1), 12);
    EXPECT_EQ(NumOrDefault("abc", 1), 0);
    EXPECT_EQ(NumOrDefault(" 1 2.5x", 1), 12.5);
    EXPECT_EQ(kw::text::Val("08구분선 표시"), 8);
    // Val takes the longest leading number, exponent included, and reads "&H" as hexadecimal.
    EXPECT_EQ(kw::text::Val("-3.5e2z"), -350);
    EXPECT_EQ(kw::text::Val("&H1F"), 31);
    EXPECT_EQ(kw::text::Val("x"), 0);
}

// Whole amounts in the grouped amount patterns, zero and the sign included.
TEST(NumberDisplay, WholeAmountsInGroupedPatterns)
{
    // "0,000" pads to at least four digits after any sign, so -5 gives "-0,005". Fractions round
    // to whole amounts, so 1234.5 gives "1,235". Negative zero shows no sign.
    const struct { double v; const char* pattern; const char* out; } cases[] = {
        {0, "#,##0", "0"},           {-0.0, "#,##0", "0"},         {7, "#,##0", "7"},
        {-7, "#,##0", "-7"},         {1000, "#,##0", "1,000"},     {-1234567, "#,##0", "-1,234,567"},
        {999999999999999, "#,##0", "999,999,999,999,999"},        {0, "0,000", "0,000"},
        {5, "0,000", "0,005"},       {-5, "0,000", "-0,005"},      {123, "0,000", "0,123"},
        {1234, "0,000", "1,234"},    {2400000, "0,000", "2,400,000"}, {1234.5, "0,000", "1,235"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.v, c.pattern), c.out) << c.v << " " << c.pattern;
}

namespace {
// "1" and `zeros` zeros, grouped by thousands when asked: 1E+308 in its digits.
QString oneAndZeros(int zeros, bool grouped)
{
    QString d = QStringLiteral("1") + QString(zeros, QLatin1Char('0'));
    // Commas go in from the right every three digits. With zeros = 5, "100000" takes one at p = 3
    // to give "100,000", and the loop stops at p = 0.
    if (grouped)
        for (qsizetype p = d.size() - 3; p > 0; p -= 3) d.insert(p, QLatin1Char(','));
    return d;
}
} // namespace

// Every figure in its digits, never with an exponent, however large, small or negative, at every
// number of decimals a window asks for (FormatDecimal with thousands and zero shown); the decimals
// stop at the fifteenth significant digit.
TEST(NumberDisplay, FiguresOfEverySizeAreWrittenInTheirDigits)
{
    // out[dec] is the expected text at dec decimals. A figure beyond fifteen significant digits
    // keeps those digits and pads with zeros, as in 14,035,559,995,775,100. 0.00005 shows only at
    // four decimals, rounded away to 0.0001; at fewer decimals it is "0" without sign.
    struct Case { double v; const char* out[5]; };   // at 0 to 4 decimals
    const Case cases[] = {
        {3.1e16, {"31,000,000,000,000,000", "31,000,000,000,000,000", "31,000,000,000,000,000", "31,000,000,000,000,000", "31,000,000,000,000,000"}},
        {999'999'999'999'999.0 * 31, {"31,000,000,000,000,000", "31,000,000,000,000,000", "31,000,000,000,000,000", "31,000,000,000,000,000", "31,000,000,000,000,000"}},
        {1.40355599957751e16, {"14,035,559,995,775,100", "14,035,559,995,775,100", "14,035,559,995,775,100", "14,035,559,995,775,100", "14,035,559,995,775,100"}},
        {-9.22337203685478e18, {"-9,223,372,036,854,780,000", "-9,223,372,036,854,780,000", "-9,223,372,036,854,780,000", "-9,223,372,036,854,780,000", "-9,223,372,036,854,780,000"}},
        {1e20, {"100,000,000,000,000,000,000", "100,000,000,000,000,000,000", "100,000,000,000,000,000,000", "100,000,000,000,000,000,000", "100,000,000,000,000,000,000"}},
        {123456789012.34567, {"123,456,789,012", "123,456,789,012.3", "123,456,789,012.35", "123,456,789,012.346", "123,456,789,012.346"}},
        {-1234.5678, {"-1,235", "-1,234.6", "-1,234.57", "-1,234.568", "-1,234.5678"}},
        {0.00005, {"0", "0", "0", "0", "0.0001"}},
        {-0.00005, {"0", "0", "0", "0", "-0.0001"}},
        {1e-20, {"0", "0", "0", "0", "0"}},
        {-1e-20, {"0", "0", "0", "0", "0"}},
    };
    for (const Case& c : cases)
        for (short dec = 0; dec <= 4; ++dec)
            EXPECT_EQ(FormatDecimal(c.v, dec, true, true).toStdString(), c.out[dec]) << c.v << " at " << dec;
    // The largest magnitudes still come out as all 309 digits, whether grouped or plain.
    for (short dec = 0; dec <= 4; ++dec) {
        EXPECT_EQ(FormatDecimal(1e308, dec, true, true), oneAndZeros(308, true));
        EXPECT_EQ(FormatDecimal(-1e308, dec, false, true), QLatin1Char('-') + oneAndZeros(308, false));
    }
    EXPECT_EQ(FormatNumber(3.1e16, "#,##0.00"), "31,000,000,000,000,000.00");
    EXPECT_EQ(FormatNumber(-3.1e16, "0"), "-31000000000000000");
    // Infinity gives the marker text instead of digits.
    EXPECT_EQ(FormatNumber(std::numeric_limits<double>::infinity(), "#,##0"), "범위초과");
}

// A figure as a message names it (as stored): its digits without grouping, down to its fifteenth
// significant digit, never an exponent.
TEST(NumberDisplay, AFigureAsStoredIsWrittenInItsDigits)
{
    // Cutting at the fifteenth significant digit turns 0.1 + 0.2 into "0.3". Tiny values are
    // written out in full as leading zeros.
    const struct { double v; const char* out; } cases[] = {
        {3.1e16, "31000000000000000"},
        {-9.22337203685478e18, "-9223372036854780000"},
        {1e15, "1000000000000000"},
        {1234.5, "1234.5"},
        {0.1 + 0.2, "0.3"},
        {1e-20, "0.00000000000000000001"},
        {-1.25e-7, "-0.000000125"},
        {0, "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(kw::text::NumberAsStored(c.v).toStdString(), c.out) << c.v;
    EXPECT_EQ(kw::text::NumberAsStored(1e308), oneAndZeros(308, false));
    // Negative infinity and NaN both give the same marker text as an overflowing figure.
    EXPECT_EQ(kw::text::NumberAsStored(-std::numeric_limits<double>::infinity()), "범위초과");
    EXPECT_EQ(kw::text::NumberAsStored(std::nan("")), "범위초과");
}
