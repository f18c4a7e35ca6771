// Base64 of single-byte texts and the four-digit hexadecimal text form.
#include "TestEnv.h"
#include "core/db/modSQLLog.h"
#include "core/text/modCodec.h"
#include <gtest/gtest.h>

TEST(Codec, Base64RoundTripPaddingAndFailures)
{
    TestEnv env;
    // One byte gives two code characters and two pads, two bytes give three characters and one
    // pad, and three bytes fill a group of four with no pad.
    EXPECT_EQ(EncodeStr("a"), "YQ==");
    EXPECT_EQ(EncodeStr("ab"), "YWI=");
    EXPECT_EQ(EncodeStr("abc"), "YWJj");
    EXPECT_EQ(EncodeStr(""), "");
    EXPECT_EQ(DecodeStr(EncodeStr("secret pw 123!")), "secret pw 123!");
    EXPECT_EQ(DecodeStr("YWJjZA"), "abc");          // incomplete last group ignored
    EXPECT_EQ(DecodeStr("YQ==YWI="), "aab");        // pad groups may stand anywhere
    EXPECT_EQ(DecodeStr("YW=j"), "a`#");            // a pad only in the third place keeps all three bytes
    EXPECT_EQ(EncodeStr(QString::fromUtf8("é")), EncodeStr("?"));   // not in the code page: "?"
    // Replacing an unmappable character with "?" counts as no error, so no box has appeared yet.
    EXPECT_EQ(env.boxes().count(), 0);
    // A character that cannot be narrowed to one byte fails instead: the result is empty and a box
    // names error 6 and the procedure.
    EXPECT_EQ(EncodeStr(QString::fromUtf8("가")), "");
    EXPECT_EQ(env.boxes().last().text, "Error 6 (Overflow) in procedure EncodeStr");
    // A line break inside the code text also fails, giving an empty result and a box that names
    // DecodeStr.
    EXPECT_EQ(DecodeStr("YW\nJj"), "");
    EXPECT_TRUE(env.boxes().last().text.endsWith(") in procedure DecodeStr"));
}

TEST(Codec, HexFormGroupsAndRoundTrip)
{
    EXPECT_EQ(HexEncodeText(QString::fromUtf8("A1\t가")), "0041003109000" "0AC");
    EXPECT_EQ(HexEncodeText("\r\n"), "0D000A00");
    EXPECT_EQ(HexEncodeText(QString(QChar(0x03B1)) + "A"), "B1030041");
    EXPECT_EQ(HexEncodeText(QString::fromUtf8("한")), "5CD5");
    EXPECT_EQ(HexEncodeText(""), "");
    // HexEncodeLine gives the same four digits per character as HexEncodeText here: "1" as 0031,
    // tab as 0900, 가 as 00AC.
    EXPECT_EQ(HexEncodeLine(QString::fromUtf8("1\t가")), "0031090000AC");
    const QString text = QString::fromUtf8("급여 Pay 2024-03\t[합 계] (a+b)*c; \"q\" @ 'x'\r\n끝");
    // A line mixing Hangul, ASCII punctuation, quotes, a tab and CRLF must survive encoding and
    // decoding unchanged.
    EXPECT_EQ(HexDecodeText(HexEncodeText(text)), text);
    EXPECT_EQ(HexDecodeText("0041"), "A");
    EXPECT_EQ(HexDecodeText("4100"), "A");
    EXPECT_EQ(HexDecodeText("00ac"), QString::fromUtf8("가"));
    EXPECT_EQ(HexDecodeText(HexEncodeText(QString(QChar(0x00B7)))), QString(QChar(0xB700)));
    EXPECT_EQ(HexDecodeText("0D0A"), "\r\n");
}
