// The copy of the data folder before an upgrade: the whole folder lands under
// <home>/KWSoft/OldDB/<stamp>/DBS, the open main database is copied as committed, and a copy
// that fails or is cancelled stops the upgrade before any change.
#include "ChildRun.h"
#include "DbFixture.h"
#include "TestEnv.h"
#include "core/db/modDBPatch.h"
#include "core/db/modMDB_Func.h"
#include "shell/modBackUp.h"
#include "shell/modSHFileOP.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sqlite3.h>

namespace {

void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Presses the cancel button of the copy's progress window as soon as it is up.
void cancelProgressWhenShown(int triesLeft = 50)
{
    QTimer::singleShot(0, [triesLeft] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QProgressDialog*>(w); dialog && dialog->isVisible()) {
                dialog->cancel();
                return;
            }
        if (triesLeft > 0) cancelProgressWhenShown(triesLeft - 1);
    });
}

class AutoCopy : public ::testing::Test {
protected:
    void SetUp() override { env.setNow(QDateTime(QDate(2024, 1, 15), QTime(9, 30, 5))); }
    void TearDown() override { g_fnAutoCopyOldVerDB = nullptr; }
    QString copyFolder() const { return env.homeFolder() + "/KWSoft/OldDB/20240115_093005"; }
    QStringList boxTexts()
    {
        QStringList texts;
        for (const ShownBox& b : env.boxes().shown()) texts << b.text;
        return texts;
    }
    TestEnv env{true};
};

} // namespace

TEST_F(AutoCopy, CopiesTheFolderAndTheOpenDatabaseAsCommitted)
{
    const QString data = env.dataFolder();
    writeFile(data + "/notes.txt", "memo");
    writeFile(data + "/sub/inner.dat", QByteArray(3 << 20, 'x'));   // more than one chunk
    // Committed rows that live only in the connection's write-ahead log so far: a plain copy of
    // the database file alone would miss them.
    ASSERT_EQ(sqlite3_exec(g_cnMain->handle(), "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), SQLITE_OK);
    for (int i = 1; i <= 3; ++i)
        ASSERT_EQ(ExecuteSQL(QString("INSERT INTO cashbook (sDate, AcntName, ctype) VALUES ('2024-01-0%1', 'a', 1)").arg(i)), 1);
    ASSERT_TRUE(QFile::exists(data + "/dbMain.mdb-wal"));
    const QString plainCopy = env.programFolder() + "/plain.mdb";
    ASSERT_TRUE(QFile::copy(data + "/dbMain.mdb", plainCopy));
    EXPECT_EQ(RawDb(plainCopy, true).value("SELECT COUNT(*) FROM cashbook"), "0");

    QString folder = data;
    EXPECT_TRUE(AutoCopyOldVerDB(folder));
    EXPECT_EQ(env.boxes().count(), 0) << boxTexts().join(" / ").toStdString();

    const QString copy = copyFolder() + "/DBS";
    EXPECT_EQ(readFile(copy + "/notes.txt"), "memo");
    EXPECT_EQ(readFile(copy + "/sub/inner.dat"), readFile(data + "/sub/inner.dat"));
    EXPECT_EQ(readFile(copy + "/dbTaxList.mdb"), readFile(data + "/dbTaxList.mdb"));
    EXPECT_FALSE(QFile::exists(copy + "/dbMain.mdb-wal"));
    EXPECT_FALSE(QFile::exists(copy + "/dbMain.mdb-shm"));
    RawDb copied(copy + "/dbMain.mdb", true);
    EXPECT_EQ(copied.value("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(copied.value("SELECT COUNT(*) FROM cashbook"), "3");
    EXPECT_EQ(copied.value("SELECT optvalue FROM options WHERE optname = 'DBVer'"), "18");
}

// The copy holds the payroll data: its folders and files are the user's only.
TEST_F(AutoCopy, TheCopyIsTheOwnersOnly)
{
    QString folder = env.dataFolder();
    ASSERT_TRUE(AutoCopyOldVerDB(folder));
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                        QFileDevice::WriteOther | QFileDevice::ExeOther;
    for (const QString& path : {env.homeFolder() + "/KWSoft/OldDB", copyFolder(), copyFolder() + "/DBS",
                                copyFolder() + "/DBS/dbMain.mdb", copyFolder() + "/DBS/dbTaxList.mdb"}) {
        ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();
        EXPECT_EQ(QFileInfo(path).permissions() & others, 0) << path.toStdString();
    }
}

// While the copy is written it has a name of its own; it takes the stamp's name only when whole.
// A leftover of a run cut off half-way is removed, and so is a copy that fails.
TEST_F(AutoCopy, ACopyIsNamedOnlyWhenWhole)
{
    const QString oldDb = env.homeFolder() + "/KWSoft/OldDB";
    writeFile(oldDb + "/20240101_080000.partial/DBS/dbMain.mdb", "half");
    QStringList seenWhileCopying;
    QTimer::singleShot(0, [&] { seenWhileCopying = QDir(oldDb).entryList(QDir::Dirs | QDir::NoDotAndDotDot); });
    QString folder = env.dataFolder();
    ASSERT_TRUE(AutoCopyOldVerDB(folder));
    EXPECT_EQ(seenWhileCopying, QStringList{"20240115_093005.partial"});
    EXPECT_EQ(QDir(oldDb).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"20240115_093005"});
    EXPECT_EQ(RawDb(copyFolder() + "/DBS/dbMain.mdb", true).value("PRAGMA integrity_check"), "ok");

    env.setNow(QDateTime(QDate(2024, 1, 16), QTime(8, 0, 0)));
    cancelProgressWhenShown();
    EXPECT_FALSE(AutoCopyOldVerDB(folder));
    EXPECT_EQ(QDir(oldDb).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"20240115_093005"});
}

TEST_F(AutoCopy, StampFolderThatExistsIsReportedAndFilled)
{
    ASSERT_TRUE(QDir().mkpath(copyFolder()));
    QString folder = env.dataFolder();
    EXPECT_TRUE(AutoCopyOldVerDB(folder));
    EXPECT_EQ(boxTexts(), QStringList{"Error 75 (Path/File access error) in procedure AutoCopyOldVerDB of Module modBackUp"});
    EXPECT_TRUE(QFile::exists(copyFolder() + "/DBS/dbMain.mdb"));
}

TEST_F(AutoCopy, CancelledCopyStopsTheUpgradeBeforeAnyChange)
{
    env.closeDatabases();
    MakeOldVersion(env.dataFolder() + "/dbMain.mdb", 0);
    ASSERT_TRUE(env.openMainDb());
    env.boxes().clear();
    g_fnAutoCopyOldVerDB = AutoCopyOldVerDB;

    cancelProgressWhenShown();
    EXPECT_FALSE(CheckDBPatch());
    EXPECT_EQ(boxTexts(), (QStringList{"Operation Failed", "이전버전DB백업이 취소 되었습니다."}));
    EXPECT_FALSE(QFileInfo::exists(copyFolder() + "/DBS"));   // no half copy left behind
    EXPECT_EQ(ColumnInfo(env.dataFolder() + "/dbMain.mdb", "gejung", "isystem"), "");
    EXPECT_EQ(GetSQLValue("SELECT optvalue FROM options WHERE optname = 'DBVer'").toString(), "0");
}

TEST_F(AutoCopy, FailedCopyReportsAndReturnsFalse)
{
    writeFile(env.homeFolder() + "/KWSoft", "a file where the folder should be");
    QString folder = env.dataFolder();
    EXPECT_FALSE(AutoCopyOldVerDB(folder));
    const QStringList texts = boxTexts();
    ASSERT_GE(texts.size(), 2);
    EXPECT_TRUE(texts.first().endsWith("in procedure AutoCopyOldVerDB of Module modBackUp"));
    EXPECT_EQ(texts.last(), "이전버전DB백업이 취소 되었습니다.");
}

// The open main database is copied through its connection, whose read looks for a hot journal: a
// named pipe at the journal's place put there after the start's check stops the copy at once with
// one box naming it, and no copy is left.
TEST_F(AutoCopy, ANamedPipeAtTheOpenDatabasesJournalStopsTheCopyWithOneBox)
{
    const QString journal = QFileInfo(env.dataFolder() + "/dbMain.mdb").canonicalFilePath() + "-journal";
    const QString target = env.homeFolder() + "/copy";
    ASSERT_TRUE(QDir().mkpath(target));
    // A copy that waits for good ends the child.
    const ChildRun run = runInChild([&](QByteArray& said) {
        if (::mkfifo(QFile::encodeName(journal).constData(), 0600) != 0) return 1;
        const bool copied = ShellFileCopy(env.dataFolder(), target, nullptr, true);
        said = boxTexts().join(" / ").toUtf8();
        const QStringList texts = boxTexts();
        return !copied && texts.size() == 1 && texts[0].contains(QStringLiteral("이름 있는 파이프가 있어")) && texts[0].endsWith(kw::ui::nameInText(journal)) &&
                       !QFileInfo::exists(target + "/DBS")
                   ? 0
                   : 2;
    }, 20);
    QFile::remove(journal);
    ASSERT_TRUE(run.ended) << "the copy waited on the journal's place";
    EXPECT_EQ(run.exitCode, 0) << run.said.constData();
}
