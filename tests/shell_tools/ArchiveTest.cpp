// The backup program's work: a data folder with a few hundred pay rows packed and restored (the
// program's own files only), a damaged archive refused with the data folder untouched, and a
// cancelled backup leaving nothing.
#include "TestEnv.h"
#include "core/db/modMDB_Func.h"
#include "platform/db/Connection.h"
#include "shell/modDataArchive.h"
#include "shell/modRegedit.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

using namespace kw::backup;

namespace {
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class ArchiveTest : public ::testing::Test {
protected:
    TestEnv env{true};
    QTemporaryDir target;

    void seedPays(int rows)
    {
        ExecuteSQL("BEGIN");
        for (int i = 1; i <= rows; ++i) {
            ExecuteSQL(QStringLiteral("INSERT INTO paylist (scode, sdate, basicost, recost) VALUES (1, '2026-%1', %2, %3)")
                           .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                           .arg(2000000 + i)
                           .arg(1800000 + i));
            ExecuteSQL(QStringLiteral("INSERT INTO gejunglist (paycode, scode, sdate, gcode, gcost) VALUES (%1, 1, '2026-01', 8, %2)")
                           .arg(i)
                           .arg(i * 10));
        }
        ExecuteSQL("COMMIT");
    }
    QString sum() { return GetSQLValue("SELECT SUM(recost) || '/' || COUNT(*) FROM paylist").toString(); }
    static QByteArray hashOf(const QString& path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
};

TEST_F(ArchiveTest, BackupThenRestoreGivesBackTheData)
{
    seedPays(300);
    const QString before = sum();
    // What else lies in the data folder is no file of the program: never packed.
    for (const char* other : {"memo.txt", ".bashrc"}) {
        QFile note(env.dataFolder() + "/" + other);
        ASSERT_TRUE(note.open(QIODevice::WriteOnly));
        note.write("hello");
    }

    // The main database is open while it is backed up.
    const ArchiveResult b = BackupDataFolder(env.dataFolder(), target.path(), "20261214_101500");
    ASSERT_TRUE(b.ok) << b.error.toStdString();
    EXPECT_EQ(QFileInfo(b.archive).fileName(), U("KW급여관리_20261214_101500.zip"));
    EXPECT_EQ(b.files, QStringList({"dbMain.mdb", "dbTaxList.mdb"}));
    EXPECT_FALSE(QFile::exists(b.archive + ".part"));

    // Later changes are undone by the restore.
    ExecuteSQL("DELETE FROM paylist WHERE code > 100");
    ExecuteSQL("UPDATE paylist SET recost = 0");
    env.closeDatabases();
    QFile::remove(env.dataFolder() + "/memo.txt");

    const ArchiveResult r = RestoreDataFolder(b.archive, env.dataFolder());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_FALSE(QFile::exists(env.dataFolder() + "/memo.txt"));
    ASSERT_TRUE(env.openMainDb());
    EXPECT_EQ(sum(), before);
    EXPECT_EQ(GetRecordCount("gejunglist"), 300);
    // Nothing is left beside the data folder.
    const QStringList siblings = QDir(QFileInfo(env.dataFolder()).absolutePath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    EXPECT_EQ(siblings.filter("restore").size(), 0) << siblings.join(",").toStdString();
}

// The settings backup the program writes into the data folder at every exit is a text file named
// like a database: a backup holding it restores.
TEST_F(ArchiveTest, TheSettingsBackupInTheDataFolderDoesNotStopTheRestore)
{
    seedPays(5);
    const QString settings = env.dataFolder() + U("/환경설정_20261214_1000.mdb");
    ASSERT_TRUE(WriteRegBackupFile(settings, U("[키웬공통]\nX=1")));
    const ArchiveResult b = BackupDataFolder(env.dataFolder(), target.path(), "20261214_101700");
    ASSERT_TRUE(b.ok) << b.error.toStdString();
    ExecuteSQL("DELETE FROM paylist");
    env.closeDatabases();
    const QByteArray text = hashOf(settings);
    QFile::remove(settings);
    const ArchiveResult r = RestoreDataFolder(b.archive, env.dataFolder());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(hashOf(settings), text);
    ASSERT_TRUE(env.openMainDb());
    EXPECT_EQ(GetRecordCount("paylist"), 5);
}

TEST_F(ArchiveTest, ADamagedArchiveIsRefusedAndTheDataFolderStays)
{
    seedPays(20);
    const ArchiveResult b = BackupDataFolder(env.dataFolder(), target.path(), "20261214_101600");
    ASSERT_TRUE(b.ok);
    env.closeDatabases();
    const QByteArray mainBefore = hashOf(env.dataFolder() + "/dbMain.mdb");

    // A cut archive.
    QFile::copy(b.archive, target.filePath("cut.zip"));
    QFile cut(target.filePath("cut.zip"));
    ASSERT_TRUE(cut.open(QIODevice::ReadWrite));
    cut.resize(cut.size() / 2);
    cut.close();
    ArchiveResult r = RestoreDataFolder(target.filePath("cut.zip"), env.dataFolder());
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(hashOf(env.dataFolder() + "/dbMain.mdb"), mainBefore);

    // An archive whose database is no database.
    QTemporaryDir fake;
    QFile bad(fake.filePath("dbMain.mdb"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(QByteArray("SQLite format 3\0", 16) + QByteArray(5000, 'x'));
    bad.close();
    const ArchiveResult fb = BackupDataFolder(fake.path(), target.path(), "bad", QString());
    // The backup itself refuses a database it can't read.
    EXPECT_FALSE(fb.ok);
    EXPECT_FALSE(QFile::exists(target.filePath(ArchiveFileName("bad"))));

    // A folder without the main database has nothing to back up, and an archive without it is not
    // a backup of this program.
    QFile::remove(fake.filePath("dbMain.mdb"));
    QFile other(fake.filePath("other.txt"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("x");
    other.close();
    const ArchiveResult ob = BackupDataFolder(fake.path(), target.path(), "other");
    EXPECT_FALSE(ob.ok);
    EXPECT_TRUE(ob.error.startsWith(U("데이터 폴더에 급여관리 데이터(dbMain.mdb)가 없어"))) << ob.error.toStdString();
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(target.filePath("other.zip")).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(za, nullptr);
    ASSERT_GE(zip_file_add(za, "other.txt", zip_source_buffer(za, "x", 1, 0), 0), 0);
    ASSERT_EQ(zip_close(za), 0);
    r = RestoreDataFolder(target.filePath("other.zip"), env.dataFolder());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(U("급여관리 데이터의 백업 파일이 아닙니다"))) << r.error.toStdString();
    EXPECT_FALSE(QFile::exists(env.dataFolder() + "/other.txt"));
    EXPECT_EQ(hashOf(env.dataFolder() + "/dbMain.mdb"), mainBefore);
}

TEST_F(ArchiveTest, ACancelledBackupOrRestoreLeavesNothingBehind)
{
    seedPays(10);
    int calls = 0;
    const ArchiveResult b = BackupDataFolder(env.dataFolder(), target.path(), "cancel", QString(),
                                             [&](int, int) { return ++calls < 2; });
    EXPECT_FALSE(b.ok);
    EXPECT_TRUE(b.cancelled);
    EXPECT_TRUE(QDir(target.path()).entryList(QDir::Files).isEmpty());

    const ArchiveResult ok = BackupDataFolder(env.dataFolder(), target.path(), "full");
    ASSERT_TRUE(ok.ok);
    env.closeDatabases();
    const QByteArray mainBefore = hashOf(env.dataFolder() + "/dbMain.mdb");
    const ArchiveResult r = RestoreDataFolder(ok.archive, env.dataFolder(), [](int done, int) { return done < 1; });
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(hashOf(env.dataFolder() + "/dbMain.mdb"), mainBefore);
}
} // namespace
