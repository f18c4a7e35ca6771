// The stored password records: PBKDF2-SHA256, the case rules of the checks, the saved-login token.
#include "shell/modPassword.h"
#include <gtest/gtest.h>

namespace {
TEST(Password, Pbkdf2MatchesTheStandardVectors)
{
    EXPECT_EQ(Pbkdf2Sha256("password", "salt", 1).toHex(),
              "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
    EXPECT_EQ(Pbkdf2Sha256("password", "salt", 2).toHex(),
              "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43");
    EXPECT_EQ(Pbkdf2Sha256("password", "salt", 4096).toHex(),
              "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
    EXPECT_EQ(Pbkdf2Sha256("passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 40).toHex(),
              "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9");
}

TEST(Password, RecordsKeepEachChecksCaseRule)
{
    const QString login = MakePasswordRecord(QStringLiteral("Secret한글"), false);
    const QString admin = MakePasswordRecord(QStringLiteral("Secret"), true);
    EXPECT_TRUE(IsPasswordRecord(login));
    EXPECT_FALSE(login.contains(QStringLiteral("Secret")));
    EXPECT_NE(MakePasswordRecord(QStringLiteral("Secret"), true), admin);   // salted

    EXPECT_TRUE(PasswordMatches(login, QStringLiteral("Secret한글"), false));
    EXPECT_FALSE(PasswordMatches(login, QStringLiteral("secret한글"), false));
    EXPECT_FALSE(PasswordMatches(login, QString(), false));

    EXPECT_TRUE(PasswordMatches(admin, QStringLiteral("sECRET"), true));    // the password dialog
    EXPECT_FALSE(PasswordMatches(admin, QStringLiteral("sECRET"), false));  // the clear-all tool
    EXPECT_TRUE(PasswordMatches(admin, QStringLiteral("Secret"), false));
    EXPECT_FALSE(PasswordMatches(admin, QStringLiteral("Secre"), true));
}

TEST(Password, EmptyAndOlderValues)
{
    EXPECT_EQ(MakePasswordRecord(QString(), true), QString());
    EXPECT_TRUE(PasswordMatches(QString(), QString(), false));
    EXPECT_FALSE(PasswordMatches(QString(), QStringLiteral("x"), false));
    // A value stored in clear before passwords were hashed still works by its rule.
    EXPECT_TRUE(PasswordMatches(QStringLiteral("abc"), QStringLiteral("ABC"), true));
    EXPECT_FALSE(PasswordMatches(QStringLiteral("abc"), QStringLiteral("ABC"), false));
}

TEST(Password, TheSavedTokenLogsInOnlyWhileThePasswordStays)
{
    const QString record = MakePasswordRecord(QStringLiteral("pw1"), false);
    const QString token = PasswordToken(record, QStringLiteral("pw1"));
    EXPECT_FALSE(token.contains(QStringLiteral("pw1")));
    EXPECT_TRUE(TokenMatches(record, token));
    EXPECT_FALSE(TokenMatches(record, PasswordToken(record, QStringLiteral("pw2"))));
    EXPECT_FALSE(TokenMatches(MakePasswordRecord(QStringLiteral("pw1"), false), token));   // a new record
    EXPECT_FALSE(TokenMatches(record, QString()));
    EXPECT_EQ(PasswordToken(QString(), QStringLiteral("x")), QString());
}
} // namespace
