// The stored password records: PBKDF2-SHA256, the case rules of the checks, the saved-login token.
#include "ChildRun.h"
#include "TestEnv.h"
#include "shell/modPassword.h"
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
    setPasswordRounds(1000);   // quick records; the standard count has its own test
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
    setPasswordRounds(0);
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

// New records take the standard rounds and hold a check of the key, not the key: the key is what
// a saved login is made of, so the database must not give it away.
TEST(Password, NewRecordsTakeTheStandardRoundsAndHoldNoKey)
{
    setPasswordRounds(0);
    const QString record = MakePasswordRecord(QStringLiteral("pw1"), false);
    const QStringList parts = record.split('$');
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(parts[1], QStringLiteral("600000"));
    const QByteArray key = Pbkdf2Sha256("pw1", QByteArray::fromBase64(parts[2].toLatin1()), 600000);
    EXPECT_NE(parts[3], QString::fromLatin1(key.toBase64()));
    EXPECT_TRUE(PasswordMatches(record, QStringLiteral("pw1"), false));
    EXPECT_FALSE(PasswordRecordNeedsUpgrade(record));
}

// Older stored forms still log in and are marked for renewal; so is a record of fewer rounds.
TEST(Password, OlderRecordsStillMatchAndAskForRenewal)
{
    const QByteArray salt = "0123456789abcdef";
    const QString oldForm = QStringLiteral("pbkdf2-sha256$1000$") + QString::fromLatin1(salt.toBase64()) + '$' +
                            QString::fromLatin1(Pbkdf2Sha256("pw1", salt, 1000).toBase64());
    EXPECT_TRUE(PasswordMatches(oldForm, QStringLiteral("pw1"), false));
    EXPECT_FALSE(PasswordMatches(oldForm, QStringLiteral("pw2"), false));
    EXPECT_TRUE(PasswordRecordNeedsUpgrade(oldForm));
    EXPECT_TRUE(PasswordRecordNeedsUpgrade(QStringLiteral("pw1")));   // kept in clear
    EXPECT_FALSE(PasswordRecordNeedsUpgrade(QString()));              // no password set
    setPasswordRounds(1000);
    const QString few = MakePasswordRecord(QStringLiteral("pw1"), false);
    EXPECT_FALSE(PasswordRecordNeedsUpgrade(few));
    setPasswordRounds(2000);
    EXPECT_TRUE(PasswordRecordNeedsUpgrade(few));
    setPasswordRounds(0);
}

// The saved token needs this user's secret, a file of the user's settings folder made on first use.
TEST(Password, TheSavedTokenLogsInOnlyWhileThePasswordStays)
{
    TestEnv env;
    setPasswordRounds(1000);
    const QString record = MakePasswordRecord(QStringLiteral("pw1"), false);
    const QString token = PasswordToken(record, QStringLiteral("pw1"));
    EXPECT_FALSE(token.contains(QStringLiteral("pw1")));
    EXPECT_TRUE(TokenMatches(record, token));
    EXPECT_FALSE(TokenMatches(record, PasswordToken(record, QStringLiteral("pw2"))));
    EXPECT_FALSE(TokenMatches(MakePasswordRecord(QStringLiteral("pw1"), false), token));   // a new record
    EXPECT_FALSE(TokenMatches(record, QString()));
    EXPECT_EQ(PasswordToken(QString(), QStringLiteral("x")), QString());

    ASSERT_TRUE(QFile::exists(LoginKeyPath()));
    EXPECT_EQ(QFile::permissions(LoginKeyPath()) & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                                     QFileDevice::WriteUser),
              QFileDevice::Permissions());
    // Another user's secret (or a new one) does not take this token.
    ASSERT_TRUE(QFile::remove(LoginKeyPath()));
    EXPECT_FALSE(TokenMatches(record, token));
    EXPECT_TRUE(TokenMatches(record, PasswordToken(record, QStringLiteral("pw1"))));
    setPasswordRounds(0);
}
// A secret's file that is no plain file (a named pipe, a link to one, a link to /dev/zero) gives no
// secret at once and is left where it is: the saved login does not log in and the clerk types the
// password, where the login waited on the pipe for good or read the device without end. Run in a
// child: a read that waits is ended by an alarm, one that reads without end by a memory limit.
TEST(Password, ASecretThatIsNoFileGivesNoTokenAndNothingWaits)
{
    TestEnv env;
    setPasswordRounds(1000);
    const QString record = MakePasswordRecord(QStringLiteral("pw1"), false);
    const QString token = PasswordToken(record, QStringLiteral("pw1"));
    const QByteArray key = QFile::encodeName(LoginKeyPath());
    for (const char kind : {'p', 'l', 'z'}) {
        SCOPED_TRACE(kind);
        ::unlink(key.constData());
        if (kind == 'p') ASSERT_EQ(::mkfifo(key.constData(), 0600), 0);
        if (kind == 'z') ASSERT_EQ(::symlink("/dev/zero", key.constData()), 0);
        if (kind == 'l') {
            ::unlink(key + ".pipe");
            ASSERT_EQ(::mkfifo(key + ".pipe", 0600), 0);
            ASSERT_EQ(::symlink(key + ".pipe", key.constData()), 0);
        }
        const ChildRun run = runInChild([&](QByteArray&) {
            const bool none = !TokenMatches(record, token) && PasswordToken(record, QStringLiteral("pw1")).isEmpty();
            return none ? 0 : 1;
        }, 10, 1ull << 31);
        ASSERT_TRUE(run.ended) << "the read waited for good or read without end";
        EXPECT_EQ(run.exitCode, 0);
        struct stat st {};
        ASSERT_EQ(::lstat(key.constData(), &st), 0);
        EXPECT_EQ(st.st_mode & S_IFMT, kind == 'p' ? S_IFIFO : S_IFLNK);
    }
    ::unlink(key.constData());
    ::unlink(key + ".pipe");
    setPasswordRounds(0);
}
} // namespace
