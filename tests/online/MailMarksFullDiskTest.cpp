// The marks of mailed statements when the database can't take them: a full disk ends the marks'
// transaction, and nothing of it is kept; a mail whose mark fails stops the run with a box naming
// the employee whose mail went out unmarked.
#include "LocalServer.h"
#include "MailTestSetup.h"
#include "TestEnv.h"
#include "builders/StatementBuilders.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "online/PayStatementMailer.h"
#include "platform/settings/Registry.h"
#include <gtest/gtest.h>
#include <sqlite3.h>

using kw::online::PayStatementMailer;

namespace {
long marked() { return GetRecordCount(QStringLiteral("paylist"), QStringLiteral("emaildate <> ''")); }
} // namespace

TEST(MailMarksFullDisk, AFullDiskKeepsNoMarkOfTheRunAndSaysSo)
{
    TestEnv env{true};
    env.setToday(QDate(2024, 6, 10));
    QList<long> codes;
    ASSERT_TRUE(BeginTrans());
    for (int i = 0; i < 300; ++i) {
        StatementSeed::Staff s;
        s.name = QStringLiteral("사원%1").arg(i);
        const long who = StatementSeed::staff(s);
        // Memos of many lengths leave the pages more or less full.
        codes << [who, i] {
            StatementSeed::PayRecord p;
            p.staff = who;
            p.month = QStringLiteral("2024-05");
            p.basic = 2000000;
            p.memo = QString(50 + i * 37 % 150, QLatin1Char('x'));
            return StatementSeed::payRecord(p);
        }();
    }
    ASSERT_TRUE(CommitTrans());
    // Not one page more: a mark that no longer fits on its page finds the disk full.
    ASSERT_TRUE(env.fillDiskAfterPages(0));
    env.boxes().clear();
    EXPECT_EQ(PayStatementMailer::SetEmailDates(codes), 0);
    ASSERT_EQ(env.boxes().count(), 1);
    EXPECT_TRUE(env.boxes().last().text.startsWith(QStringLiteral("메일 발송일을 저장하지 못했습니다. 발송일이 표시된 급여자료는 없습니다.")))
        << env.boxes().last().text.toStdString();
    EXPECT_TRUE(env.boxes().last().text.contains(QStringLiteral("디스크 공간이 부족")));
    EXPECT_EQ(marked(), 0);
    EXPECT_FALSE(g_cnMain->inTransaction());
}

// A run over three seeded months through a loopback relay, with a trigger that makes the database
// refuse marks; the mailer is checked and ready to send.
class MailRunWithRefusedMarks : public ::testing::Test {
protected:
    TestEnv env{true};
    SmtpRecorder smtp;
    PayStatementMailer m;
    void readyToSend(const char* trigger)
    {
        env.setToday(QDate(2024, 6, 10));
        kwmail::useLoopbackRelay(smtp.port());
        StatementSeed::company();
        QString handOver;
        kwmail::seedThreeMailedMonths(&handOver);
        ASSERT_EQ(sqlite3_exec(g_cnMain->handle(), trigger, nullptr, nullptr, nullptr), SQLITE_OK);
        m.setPayCode(handOver);
        ASSERT_TRUE(m.Email_Setting());
        QString bad;
        QStringList notMade;
        ASSERT_EQ(m.EMail_Info_Chk(&bad, &notMade), 3) << bad.toStdString() << notMade.join("|").toStdString();
        env.boxes().clear();
    }
};

TEST_F(MailRunWithRefusedMarks, AMailWhoseMarkFailsStopsTheRunNamingItsEmployee)
{
    // The database refuses every mark (as a disk that fails does).
    readyToSend("CREATE TRIGGER refuse_mark BEFORE UPDATE OF emaildate ON paylist BEGIN SELECT RAISE(ABORT, 'refused'); END");
    if (HasFatalFailure()) return;
    EXPECT_EQ(m.Email_Sending(), 1);
    EXPECT_EQ(smtp.mails().size(), 1u);
    ASSERT_EQ(env.boxes().count(), 1);
    EXPECT_TRUE(env.boxes().last().text.startsWith(QStringLiteral("[김철수]님께 급여명세서 메일을 보냈지만 발송일을 저장하지 못해")))
        << env.boxes().last().text.toStdString();
    EXPECT_TRUE(env.boxes().last().text.contains(QStringLiteral("refused")));
    EXPECT_EQ(marked(), 0);
}

// A run whose second mark finds the marks' transaction ended by the database (as a full disk ends
// it): the box names that employee and does not claim that no record carries a mark, since the
// first mail's mark was saved on its own before.
TEST_F(MailRunWithRefusedMarks, ALostMarkLaterInTheRunLeavesTheEarlierMarksAndSaysNothingElse)
{
    // Once one record is marked, the next mark ends the whole transaction.
    readyToSend("CREATE TRIGGER end_marks BEFORE UPDATE OF emaildate ON paylist"
                " WHEN (SELECT COUNT(*) FROM paylist WHERE emaildate <> '') >= 1"
                " BEGIN SELECT RAISE(ROLLBACK, 'database or disk is full'); END");
    if (HasFatalFailure()) return;
    EXPECT_EQ(m.Email_Sending(), 2);
    EXPECT_EQ(smtp.mails().size(), 2u);
    EXPECT_EQ(marked(), 1);
    ASSERT_EQ(env.boxes().count(), 1);
    const QString text = env.boxes().last().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("[이영희]님께 급여명세서 메일을 보냈지만 발송일을 저장하지 못해"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("database or disk is full"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("발송일이 표시된 급여자료는 없습니다"))) << text.toStdString();
    EXPECT_FALSE(g_cnMain->inTransaction());
}
