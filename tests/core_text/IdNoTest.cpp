#include "core/text/modVerifyRule.h"
#include "QtPrint.h"
#include <gtest/gtest.h>

namespace {
// Twelve digits each, with the weighted sums named.
const QString kSum122 = QStringLiteral("855420100540");   // d7 = 1, S = 122
const QString kSum121 = QStringLiteral("925310212033");   // d7 = 2, S = 121
const QString kForeign129 = QStringLiteral("891101500006"); // d7 = 5, d8d9 = 00, d12 = 6, S = 129

// The check digits 0..9 that IDNo_Check accepts after the twelve digits.
QString accepted(const QString& twelve)
{
    QString out;
    for (int c = 0; c <= 9; ++c)
        if (IDNo_Check(twelve + QString::number(c))) out += QString::number(c);
    return out;
}
} // namespace

TEST(IDNoCheck, CheckDigitRules)
{
    EXPECT_EQ(accepted(kSum122), "0");   // 11 - 1 = 10 becomes 0
    EXPECT_EQ(accepted(kSum121), "1");   // 11 - 0 = 11 becomes 1
    EXPECT_EQ(accepted(kForeign129), "5");   // (13 - 8) mod 10
    // foreigner numbers: d8d9 odd, or d12 below 6, refuse every check digit
    EXPECT_EQ(accepted(QStringLiteral("891101501006")), "");
    EXPECT_EQ(accepted(QStringLiteral("891101500005")), "");
}

TEST(IDNoCheck, WrittenForms)
{
    const QString good = kSum122.left(6) + "-" + kSum122.mid(6) + "0";
    EXPECT_TRUE(IDNo_Check(good));
    EXPECT_TRUE(IDNo_Check(kSum122 + "0"));
    EXPECT_TRUE(IDNo_Check("  " + good + " "));
    EXPECT_FALSE(IDNo_Check(kSum122.left(6) + " " + kSum122.mid(6) + "0"));   // space inside
    EXPECT_FALSE(IDNo_Check("\t" + good));            // only spaces are trimmed
    EXPECT_TRUE(IDNo_Check("9999999999999"));
    EXPECT_FALSE(IDNo_Check(kSum122));                 // twelve digits
    EXPECT_FALSE(IDNo_Check(kSum122 + "00"));          // fourteen
    EXPECT_FALSE(IDNo_Check(kSum122.left(11) + "A0")); // a letter
    EXPECT_FALSE(IDNo_Check("+855420100540"));         // a sign is no digit
    EXPECT_FALSE(IDNo_Check(""));
}

TEST(IDNoCheck, BornFromOctober2020SkipsTheCheckDigit)
{
    for (const char* n : {"2010013123456", "2105014999999", "2010017000000", "2201018000001"})
        EXPECT_TRUE(IDNo_Check(QString::fromLatin1(n))) << n;
    // 2009 with d7 3, and 2010 with d7 1, go through the check digit
    EXPECT_EQ(accepted(QStringLiteral("200901300000")).size(), 1);
    EXPECT_EQ(accepted(QStringLiteral("201001100000")).size(), 1);
}
