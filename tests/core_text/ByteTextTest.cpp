#include "TestEnv.h"
#include "core/text/AnsiText.h"
#include "core/text/modString.h"
#include "QtPrint.h"
#include <gtest/gtest.h>

TEST(ByteText, ByteLengthCountsHangulAsTwo)
{
    EXPECT_EQ(ByteLen("홍길동"), 6);
    EXPECT_EQ(ByteLen("A1 가"), 5);
    EXPECT_EQ(ByteLen(""), 0);
    EXPECT_EQ(ByteLen("金（）"), 6);           // Hanja and full-width signs take two bytes
    EXPECT_EQ(ByteLen(QString::fromUtf8("°ㄱ")), 4);              // signs and jamo of the code page
    EXPECT_EQ(ByteLen(QString::fromUtf8("\u00e9\u0e01")), 2);   // é and Thai are not in it: "?" counts one
}

TEST(ByteText, AnsiRoundTrip)
{
    const QString text = QStringLiteral("급여 A-1 가나다");
    EXPECT_EQ(kw::text::fromAnsi(kw::text::toAnsi(text)), text);
    // a lone first half of a two-byte character comes back as "?"
    QByteArray half = kw::text::toAnsi(QStringLiteral("가나"));
    half.chop(1);
    EXPECT_EQ(kw::text::fromAnsi(half), QStringLiteral("가?"));
}

TEST(ByteText, PadAndCut)
{
    struct Case { QString got; QString expected; };
    const Case cases[] = {
        {LPad("12", 5, "0"), "00012"},
        {rpad("홍길동", 8, " "), "홍길동  "},
        {LPad("abc", 3, "x"), "abc"},
        {LPad("홍길동", 5, " "), "홍길 "},     // too long: the split 동 gives way to a space at the end
        {rpad("홍길동", 5, "*"), "홍길 "},
        {LPad("가", 4, "-="), "--가"},          // only the first pad character counts
        {CutByBytes("홍길동", 5, true), "홍길"},
        {CutByBytes("홍길동", 5, false), "홍길 "},
        {CutByBytes("홍길동", 4, false), "홍길"},
        {CutByBytes("abc", 10, false), "abc"},
        {CutByBytes("a홍b", 2, false), "a "},
        {LeftByBytes("가나다", 5), "가나 "},
        {LeftByBytes("가나다", 4), "가나"},
        {LeftByBytes("abc", 10), "abc"},
        {LeftByBytes("ab가", 3), "ab "},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
    for (const Case& c : cases) EXPECT_LE(ByteLen(c.got), 10);
}

TEST(ByteText, PadWithoutPadCharacterShowsError)
{
    TestEnv env;
    EXPECT_EQ(LPad("ab", 5, ""), "");
    ASSERT_EQ(env.boxes().count(), 1);
    EXPECT_TRUE(env.boxes().last().text.endsWith(") in procedure LPad of Module modString"));
    EXPECT_TRUE(env.boxes().last().text.startsWith("Error 5 ("));
    EXPECT_EQ(rpad("ab", 5, ""), "");
    EXPECT_TRUE(env.boxes().last().text.endsWith(") in procedure rpad of Module modString"));
    // no fill needed: no error
    EXPECT_EQ(rpad("abcde", 5, ""), "abcde");
    EXPECT_EQ(env.boxes().count(), 2);
}

TEST(ByteText, WordsAndContains)
{
    EXPECT_EQ(FirstWord("101 현금"), "101");
    EXPECT_EQ(AfterFirstWord("101 현금"), "현금");
    EXPECT_EQ(FirstWord("현금"), "");
    EXPECT_EQ(AfterFirstWord("현금"), "현금");
    EXPECT_EQ(FirstWord(" 101 현금"), "");
    EXPECT_EQ(FirstWord("   "), "");
    EXPECT_EQ(FirstWord("\t101 현금"), "\t101");   // only spaces are trimmed
    EXPECT_EQ(AfterFirstWord("1  x "), " x ");

    EXPECT_FALSE(ContainsText("abc", ""));
    EXPECT_FALSE(ContainsText("abc", "B"));
    EXPECT_TRUE(ContainsText("2024-01-01", "-"));

    EXPECT_EQ(NullToStr(QVariant()), "");
    EXPECT_EQ(NullToStr(QVariant(12)), "12");
    EXPECT_EQ(NullToStr(QVariant(QString())), "");
}
