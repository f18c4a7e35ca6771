// The SQL timing log: which files receive a line, the limit, names and the daily clean-up.
#include "ChildRun.h"
#include "TestEnv.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "core/db/modSQLLog.h"
#include "core/text/modCodec.h"
#include "platform/settings/Registry.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
QStringList linesOf(const QString& file)
{
    QFile f(SQLLogFolder() + "/" + file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList out;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (!l.trimmed().isEmpty()) out << HexDecodeText(QString::fromLatin1(l.trimmed()));
    return out;
}
}

TEST(SqlLog, LevelZeroWritesOnlySlowStatementsFromTheLimitOn)
{
    TestEnv env(true);
    ExecuteSQL("CREATE TABLE t (a LONG)");
    g_dSQLSlowTime = 3;
    WriteSQLLog("UPDATE fast", "1", 2.9);
    WriteSQLLog("UPDATE slow", "1", 3.0);
    const QStringList lines = linesOf(g_sSQLSlowLogFile);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0], "261214100000\t3\tUPDATE slow;\t -> 1");
    EXPECT_EQ(g_sSQLSlowLogFile, "SQLLog_1214_slow.dat");
    EXPECT_TRUE(linesOf(g_sSQLLogFile).isEmpty());
}

TEST(SqlLog, LevelsChooseTheFiles)
{
    TestEnv env;
    ASSERT_TRUE(DBConnect(env.dataFolder() + "/dbMain.mdb", "", false, 1, QString()));
    ExecuteSQL("CREATE TABLE t (a LONG)");
    ExecuteSQL("INSERT INTO t VALUES (1)");
    RecordsetPtr rs;
    OpenRecordset(rs, "SELECT * FROM t");
    EXPECT_EQ(linesOf(g_sSQLLogFile).size(), 2);   // statements only
    env.closeDatabases();
    ASSERT_TRUE(DBConnect(env.dataFolder() + "/dbMain.mdb", "", false, 2, "pay"));
    EXPECT_EQ(g_sSQLFullLogFile, "SQLLog__pay1214_full_");
    for (int i = 0; i < 4; ++i) ExecuteSQL("INSERT INTO t VALUES (2)");
    OpenRecordset(rs, "SELECT * FROM t");
    const QStringList hourly = linesOf(g_sSQLFullLogFile + "10.dat");
    ASSERT_EQ(hourly.size(), 5);
    EXPECT_TRUE(hourly.last().endsWith(" -> 5"));
}

TEST(SqlLog, SlowTimeSettingAndDailyCleanUp)
{
    TestEnv env;
    kw::settings::SaveSetting(g_sAppTitle, "Config", "SQLSlowTime", "abc");
    // Files of the same date left from an earlier year, and of another date.
    env.setToday(QDate(2026, 3, 13));
    const QString log = env.programFolder() + "/log/";
    for (const char* f : {"SQLLog_0313.dat", "SQLLog_0313_slow.dat", "SQLLog_0313_full_09.dat", "SQLLog_0314_slow.dat"}) {
        QFile file(log + f);
        file.open(QIODevice::WriteOnly);
    }
    ASSERT_TRUE(env.openMainDb());
    EXPECT_EQ(g_dSQLSlowTime, 0.0);   // text without a number makes every statement slow
    EXPECT_EQ(QDir(log).entryList(QDir::Files), QStringList{"SQLLog_0314_slow.dat"});
    EXPECT_EQ(kw::settings::GetSetting(g_sAppTitle, "Config", "SQLLogLast"), "2026-03-13");
    env.closeDatabases();
    // the second start of the day deletes nothing
    QFile again(log + "SQLLog_0313_slow.dat");
    again.open(QIODevice::WriteOnly);
    again.close();
    ASSERT_TRUE(env.openMainDb());
    EXPECT_TRUE(QFile::exists(log + "SQLLog_0313_slow.dat"));
    env.closeDatabases();
    // a missing folder is created and nothing is deleted that day
    QDir(log).removeRecursively();
    env.setToday(QDate(2026, 3, 14));
    ASSERT_TRUE(env.openMainDb());
    EXPECT_TRUE(QDir(log).exists());
    EXPECT_EQ(kw::settings::GetSetting(g_sAppTitle, "Config", "SQLLogLast"), "2026-03-14");
}

// The logs keep the shape of a statement, never its values: a 3-second lock once put a resident
// number and a phone number into the slow log. Log files and their folder are the user's only.
TEST(SqlLog, ValuesAreMaskedAndTheLogIsTheOwnersOnly)
{
    TestEnv env(true);
    ExecuteSQL("CREATE TABLE t (hname TEXT(20), jumin TEXT(14), tel DOUBLE, d DATETIME)");
    ExecuteSQL("INSERT INTO t VALUES ('홍길동', '900101-1234567', 1012345678, #2024-03-01#)");
    g_dSQLSlowTime = 0;
    ExecuteSQL("UPDATE t SET jumin = \"900101-1234567\", tel = 1012345678 WHERE hname = 'it''s' AND d < #2024-03-01#");
    EXPECT_EQ(GetSQLValue("SELECT jumin FROM t").toString(), "900101-1234567");
    const QStringList lines = linesOf(g_sSQLSlowLogFile);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith("UPDATE t SET jumin = '?', tel = ? WHERE hname = '?' AND d < #?#;\t -> 0"))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith("SELECT jumin FROM t;\t -> ?")) << lines[1].toStdString();
    for (const QString& line : lines) {
        EXPECT_FALSE(line.contains("1234567")) << line.toStdString();
        EXPECT_FALSE(line.contains("1012345678")) << line.toStdString();
    }
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                        QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFileInfo(SQLLogFolder() + "/" + g_sSQLSlowLogFile).permissions() & others, 0);
    EXPECT_EQ(QFileInfo(SQLLogFolder()).permissions() & others, 0);
}

// A log file that is a named pipe (or a link to one) is skipped at once: the error log and the
// slow-statement log are written without waiting, where the open waited for a reader for good.
// Run in a child that an alarm ends.
TEST(SqlLog, ALogThatIsANamedPipeIsSkippedAndNothingWaits)
{
    TestEnv env(true);
    ExecuteSQL("CREATE TABLE t (a LONG)");
    g_dSQLSlowTime = 3;
    const QString slow = SQLLogFolder() + "/" + g_sSQLSlowLogFile;
    const QString pipe = SQLLogFolder() + "/pipe";
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(ErrorLogPath()).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(pipe, slow));
    const ChildRun run = runInChild([](QByteArray&) {
        WriteErrorLog("here", "what");
        bool refused = false;
        try {
            WriteSQLLog("UPDATE slow", "1", 3.0);
        } catch (const std::exception&) {
            refused = true;
        }
        return refused ? 0 : 1;
    }, 10);
    ASSERT_TRUE(run.ended) << "a log's open waited for good";
    EXPECT_EQ(run.exitCode, 0);
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(ErrorLogPath()).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}
