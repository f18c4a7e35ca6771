// A restore never mixes, loses or exposes the data folder: archives that are no backup of this
// program are refused with the folder byte for byte as it was; another program working in the
// databases (a real second process) stops the restore or is waited for; a swap cut off after any
// of its steps is finished by the next start, which tells the clerk; every copy is owner-only.
#include "DbFixture.h"
#include "DbHolderProcess.h"
#include "ForeignWal.h"
#include "ShellFixture.h"
#include "builders/StaffBuilders.h"
#include "core/db/modDBPatch.h"
#include "shell/DataFolderLock.h"
#include "shell/modBackUp.h"
#include "shell/modDataArchive.h"
#include "shell/ArchiveProgressBox.h"
#include <QPushButton>
#include <QTest>
#include "ChildRun.h"
#include <QCryptographicHash>
#include <QDir>
#include <QDateTime>
#include <QDirIterator>
#include <QLockFile>
#include <QFile>
#include <QMap>
#include <QDeadlineTimer>
#include <QThread>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <future>
#include <functional>
#include <QDataStream>
#include <QProgressDialog>
#include <QSet>
#include <algorithm>
#include <utility>
#include <cstring>
#include <sched.h>
#include <sys/fsuid.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <grp.h>
#include <unistd.h>
#include <sqlite3.h>
#include <zip.h>

using namespace kw::backup;

namespace {

using Tree = QMap<QString, QByteArray>;

constexpr QFileDevice::Permissions kModeBits =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
    QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
constexpr QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOwnerFolder = kOwnerFile | QFileDevice::ExeOwner;

QFileDevice::Permissions modeOf(const QString& path) { return QFileInfo(path).permissions() & kModeBits; }

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file of a folder by name, with the hash of its bytes; the lock file the programs on the
// folder hold is no data. What is no plain file (a named pipe, a link) is listed by its type only:
// reading it could wait for good.
Tree treeOf(const QString& folder)
{
    Tree t;
    for (const QString& n : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (n == DataFolderLockName()) continue;
        struct stat st {};
        const QString path = QDir(folder).filePath(n);
        if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode))
            t[n] = QByteArray("type ") + QByteArray::number(st.st_mode & S_IFMT);
        else t[n] = QCryptographicHash::hash(readAll(path), QCryptographicHash::Sha256);
    }
    return t;
}

// What a piece of work in a child process said, and whether it waited for good (an alarm ended it).
struct ChildSaid {
    bool hung = false;
    QString said;
};
ChildSaid inChild(const std::function<QString()>& work)
{
    const ChildRun run = runInChild([&](QByteArray& said) {
        said = work().toUtf8();
        return 0;
    }, 20);
    return {!run.ended, QString::fromUtf8(run.said)};
}

// The id of a process of this host that has ended.
qint64 deadProcess()
{
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// Makes what a case puts in a place: a named pipe, a link to /dev/zero, a link to a named pipe.
void makeInPlace(const QString& path, char kind)
{
    QFile::remove(path);
    if (kind == 'p') ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    if (kind == 'z') ASSERT_TRUE(QFile::link("/dev/zero", path));
    if (kind == 'l') {
        QFile::remove(path + ".pipe");
        ASSERT_EQ(::mkfifo(QFile::encodeName(path + ".pipe").constData(), 0600), 0);
        ASSERT_TRUE(QFile::link(path + ".pipe", path));
    }
}

// What restores leave beside the data folder <name>: "<name>.restore-..." entries.
QStringList besideData(const QString& dataFolder)
{
    const QFileInfo fi(dataFolder);
    QStringList out;
    for (const QString& n : QDir(fi.absolutePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        if (n.startsWith(fi.fileName() + ".restore")) out << n;
    return out;
}

void writeZip(const QString& path, const QList<std::pair<QString, QByteArray>>& files)
{
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(za, nullptr);
    for (const auto& [name, bytes] : files) {
        zip_source_t* src = zip_source_buffer(za, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        ASSERT_GE(zip_file_add(za, name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(za), 0);
}

// The bytes of a database: a copy of `from` (empty: a new database) after `sql`.
QByteArray databaseBytes(const QString& from, const QString& sql)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("x.db");
    if (!from.isEmpty()) QFile::copy(from, path);
    QFile::setPermissions(path, kOwnerFile);
    if (!sql.isEmpty()) execOn(path, sql);
    return readAll(path);
}

// The names of the staff register, in order, read straight from a database file.
QString staffOf(const QString& database)
{
    sqlite3* db = nullptr;
    QString out;
    if (sqlite3_open_v2(QFile::encodeName(database).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT group_concat(hname, ',') FROM (SELECT hname FROM staff WHERE hname <> '' ORDER BY hname)", -1, &st,
                               nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
            out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// The tables of a database file, by name.
QStringList tablesIn(const QString& database)
{
    sqlite3* db = nullptr;
    QStringList out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(database).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY name", -1, &st,
                           nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW) out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

void copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QFileInfo& fi : QDir(from).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString target = QDir(to).filePath(fi.fileName());
        if (fi.isDir()) copyFolder(fi.absoluteFilePath(), target);
        else QFile::copy(fi.absoluteFilePath(), target);
        QFile::setPermissions(target, fi.permissions());
    }
}

void emptyFolder(const QString& folder)
{
    for (const QString& n : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) QFile::remove(QDir(folder).filePath(n));
}

class RestoreTest : public ShellTest {
protected:
    QTemporaryDir backups;

    QString main() const { return env->dataFolder() + "/dbMain.mdb"; }

    // The archive holds the staff 가, 나; the data folder is then changed to 다, 라, 마.
    QString archiveThenChange()
    {
        Seed::employee({.name = U("가")});
        Seed::employee({.name = U("나")});
        const ArchiveResult b = BackupDataFolder(env->dataFolder(), backups.path(), "20261214_101500");
        EXPECT_TRUE(b.ok) << b.error.toStdString();
        ExecuteSQL("DELETE FROM staff WHERE code <> 1");
        for (const char* n : {"다", "라", "마"}) Seed::employee({.name = U(n)});
        env->closeDatabases();
        return b.archive;
    }
    static QString newStaff() { return U("가,나"); }
    static QString oldStaff() { return U("다,라,마"); }

    QStringList boxTexts() const
    {
        QStringList out;
        for (const ShownBox& b : env->boxes().shown()) out << b.text;
        return out;
    }
    // A start of the program up to its login window.
    bool start()
    {
        kw::settings::SaveSetting(U("키웬공통"), "MDAC_Check", "CHECK_VALUE", "YES");
        return Main();
    }
    void endProgram()
    {
        DestroyApp();
        closeAllWindows();
        ReleaseSingleInstance();
    }
};

// Archives that are no backup of this program, each refused with the data folder untouched.
TEST_F(RestoreTest, ArchivesThatAreNoBackupOfThisProgramAreRefusedAndTheFolderStays)
{
    const QString tmain = TestEnv::templateFolder() + "/dbMain.mdb";
    const QString ttax = TestEnv::templateFolder() + "/dbTaxList.mdb";
    const QByteArray goodMain = databaseBytes(tmain, "");
    const QByteArray goodTax = databaseBytes(ttax, "");
    const QString newer = QString::number(kDBVersion + 1);
    const QString wipe = "CREATE TRIGGER wipe AFTER INSERT ON paylist BEGIN DELETE FROM staff; END; ";
    const QString writable = "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = ";
    // A database of version 12: the columns of steps 13 to 15 come with the upgrade.
    QTemporaryDir older;
    const QString version12 = older.filePath("v12.mdb");
    ASSERT_TRUE(QFile::copy(tmain, version12));
    QFile::setPermissions(version12, kOwnerFile);
    ASSERT_NO_FATAL_FAILURE(MakeOldVersion(version12, 12));
    struct Case {
        QString name;
        QList<std::pair<QString, QByteArray>> files;
        QString says;   // a part of the message
    };
    QList<Case> cases = {
        {"journal beside a database the archive does not hold",
         {{"dbMain.mdb", goodMain}, {"dbTaxList.mdb-journal", QByteArray(4096, '\x01')}},
         "dbTaxList.mdb-journal"},
        {"WAL file beside a database the archive does not hold",
         {{"dbMain.mdb", goodMain}, {"dbPost_Seoul.mdb-wal", QByteArray(4096, '\x01')}},
         "dbPost_Seoul.mdb-wal"},
        {"empty main database", {{"dbMain.mdb", QByteArray()}, {"dbTaxList.mdb", goodTax}}, "비어 있는"},
        {"another program's database",
         {{"dbMain.mdb", databaseBytes("", "CREATE TABLE foo (x); INSERT INTO foo VALUES (1);")}},
         "급여관리 데이터베이스가 아닙니다"},
        {"main database without one of its tables",
         {{"dbMain.mdb", databaseBytes(tmain, "DROP TABLE schedules;")}},
         "schedules"},
        {"main database of a newer program",
         {{"dbMain.mdb", databaseBytes(tmain, "UPDATE options SET optvalue = '" + newer + "' WHERE optname = 'DBVer';")}},
         "새 버전"},
        {"main database whose version can't be read",
         {{"dbMain.mdb", databaseBytes(tmain, "UPDATE options SET optvalue = 'x15' WHERE optname = 'DBVer';")}},
         "버전을 읽을 수 없습니다"},
        {"main database that is not a database",
         {{"dbMain.mdb", QByteArray("SQLite format 3\0", 16) + QByteArray(5000, 'x')}},
         "손상"},
        {"tax database without the tax table",
         {{"dbMain.mdb", goodMain}, {"dbTaxList.mdb", databaseBytes(ttax, "DROP TABLE incometax;")}},
         "incometax"},
        {"tax database with an empty tax table",
         {{"dbMain.mdb", goodMain}, {"dbTaxList.mdb", databaseBytes(ttax, "DELETE FROM incometax;")}},
         "incometax"},
        {"no main database", {{"dbTaxList.mdb", goodTax}}, "dbMain.mdb"},
        {"the main database twice", {{"dbMain.mdb", goodMain}, {"DBMAIN.MDB", goodMain}}, "두 번"},
        {"main database with a trigger that is not the program's",
         {{"dbMain.mdb", databaseBytes(tmain, "CREATE TRIGGER wipe AFTER INSERT ON paylist BEGIN DELETE FROM staff; END;")}},
         "trigger wipe"},
        {"main database with a view that is not the program's",
         {{"dbMain.mdb", databaseBytes(tmain, "CREATE VIEW staff_all AS SELECT * FROM staff;")}},
         "view staff_all"},
        // SQLite loads a schema row by its statement whatever its type says.
        {"main database with a trigger whose type is spelled \"Trigger\"",
         {{"dbMain.mdb", databaseBytes(tmain, wipe + "PRAGMA writable_schema = ON; UPDATE sqlite_master SET type = 'Trigger' WHERE name = 'wipe';")}},
         "wipe"},
        {"main database with a trigger whose type is spelled \"TRIGGER\"",
         {{"dbMain.mdb", databaseBytes(tmain, wipe + "PRAGMA writable_schema = ON; UPDATE sqlite_master SET type = 'TRIGGER' WHERE name = 'wipe';")}},
         "wipe"},
        {"main database whose staff table checks a rule the program never wrote (its rows pass it)",
         {{"dbMain.mdb", databaseBytes(tmain, "DELETE FROM staff; PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = "
                                              "substr(sql, 1, length(sql) - 1) || ', CHECK(length(hname)<0))' WHERE name = 'staff';")}},
         "table staff: CHECK(length(hname)<0)"},
        {"main database with a default the program never wrote",
         {{"dbMain.mdb", databaseBytes(tmain, "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = replace(sql, "
                                              "'hidden INTEGER NOT NULL DEFAULT 0', 'hidden INTEGER NOT NULL DEFAULT 1') WHERE name = 'staff';")}},
         "table staff: hidden INTEGER NOT NULL DEFAULT 1"},
        {"main database with a column the program never wrote",
         {{"dbMain.mdb", databaseBytes(tmain, "ALTER TABLE paylist ADD COLUMN note TEXT;")}},
         "table paylist: note TEXT"},
        {"main database with an index on an expression",
         {{"dbMain.mdb", databaseBytes(tmain, "CREATE INDEX idx_staff_len ON staff (length(hname));")}},
         "index idx_staff_len"},
        {"main database with a table the program never made",
         {{"dbMain.mdb", databaseBytes(tmain, "CREATE TABLE notes (x);")}},
         "table notes"},
        // A column the program reads and writes, missing where the upgrade of the archive's version
        // would not add it back: every window on that table would fail.
        {"main database whose pay list lacks recost",
         {{"dbMain.mdb", databaseBytes(tmain, "ALTER TABLE paylist DROP COLUMN recost;")}},
         "paylist.recost"},
        {"main database whose staff lacks banknum",
         {{"dbMain.mdb", databaseBytes(tmain, "ALTER TABLE staff DROP COLUMN banknum;")}},
         "staff.banknum"},
        {"main database of this version without a column the upgrade added",
         {{"dbMain.mdb", databaseBytes(tmain, "ALTER TABLE staff DROP COLUMN thismonthtotal;")}},
         "staff.thismonthtotal"},
        {"main database of version 12 without a column of step 12",
         {{"dbMain.mdb", databaseBytes(version12, "ALTER TABLE paylist DROP COLUMN working_days;")}},
         "paylist.working_days"},
        {"statutory file without a column of its tax table",
         {{"dbMain.mdb", goodMain}, {"dbTaxList.mdb", databaseBytes(ttax, "ALTER TABLE incometax DROP COLUMN taxc11;")}},
         "incometax.taxc11"},
        // Quoted keywords and comments: SQLite reads them as more of the type name, so the column
        // is no longer the row key, loses its default or takes another affinity.
        {"staff code whose key words are bracketed (no longer the row key)",
         {{"dbMain.mdb", databaseBytes(tmain, writable + "replace(sql, 'code INTEGER PRIMARY KEY AUTOINCREMENT', "
                                              "'code INTEGER [PRIMARY] [KEY] [AUTOINCREMENT]') WHERE name = 'staff';")}},
         "table staff: code INTEGER [PRIMARY] [KEY] [AUTOINCREMENT]"},
        {"paylist code whose key words are back-quoted",
         {{"dbMain.mdb", databaseBytes(tmain, writable + "replace(sql, 'code INTEGER PRIMARY KEY AUTOINCREMENT', "
                                              "'code INTEGER `PRIMARY` `KEY` `AUTOINCREMENT`') WHERE name = 'paylist';")}},
         "table paylist: code INTEGER `PRIMARY` `KEY` `AUTOINCREMENT`"},
        {"staff default dropped by bracketing it",
         {{"dbMain.mdb", databaseBytes(tmain, writable + "replace(sql, 'f_gubun INTEGER NOT NULL DEFAULT 1', "
                                              "'f_gubun INTEGER [DEFAULT] [1] NOT NULL') WHERE name = 'staff';")}},
         "table staff: f_gubun INTEGER [DEFAULT] [1] NOT NULL"},
        {"staff bank account whose type holds a comment (integer affinity)",
         {{"dbMain.mdb", databaseBytes(tmain, writable + "replace(sql, 'banknum VARCHAR(80)', 'banknum VARCHAR(80/*int*/)') "
                                              "WHERE name = 'staff';")}},
         "table staff: banknum VARCHAR(80/*int*/)"},
        {"statutory tax table whose key words are bracketed",
         {{"dbMain.mdb", goodMain},
          {"dbTaxList.mdb", databaseBytes(ttax, writable + "replace(sql, 'code INTEGER PRIMARY KEY', 'code INTEGER [PRIMARY] [KEY]') "
                                                "WHERE name = 'incometax';")}},
         "table incometax: code INTEGER [PRIMARY] [KEY]"},
        {"statutory file with a trigger",
         {{"dbMain.mdb", goodMain},
          {"dbTaxList.mdb", databaseBytes(ttax, "CREATE TRIGGER tax_wipe AFTER UPDATE ON updateinfo BEGIN DELETE FROM incometax; END; "
                                                "PRAGMA writable_schema = ON; UPDATE sqlite_master SET type = 'Trigger' WHERE name = 'tax_wipe';")}},
         "tax_wipe"},
        {"statutory file without rows of the pension bounds",
         {{"dbMain.mdb", goodMain}, {"dbTaxList.mdb", databaseBytes(ttax, "DELETE FROM pensionbound;")}},
         "pensionbound"},
    };
    // Every table of either file is one the program reads: without any one of them the archive is
    // refused by the table's name (the tax file keeping its version, so that it would come in).
    for (const QString& table : tablesIn(tmain))
        cases << Case{"main database without " + table, {{"dbMain.mdb", databaseBytes(tmain, "DROP TABLE " + table + ";")}}, table};
    for (const QString& table : tablesIn(ttax))
        cases << Case{"statutory file without " + table,
                      {{"dbMain.mdb", goodMain}, {"dbTaxList.mdb", databaseBytes(ttax, "DROP TABLE " + table + ";")}},
                      table};
    // The rows the installation brings and the program never makes again: without the company
    // record nobody logs in, without a reserved code 1 the lists leave employees or entries out.
    for (const char* row : {"local_user code 1", "staff code 1", "bstation code 1", "promotion code 1", "gubun code 1",
                            "gejung code 1", "gejung code 4", "userselect scode 1", "stltypes code 1"}) {
        const QStringList p = QString::fromLatin1(row).split(' ');
        cases << Case{"main database without " + QString::fromLatin1(row),
                      {{"dbMain.mdb", databaseBytes(tmain, QStringLiteral("DELETE FROM %1 WHERE %2 = %3;").arg(p[0], p[1], p[2]))}},
                      U("없는 자료: ") + QString::fromLatin1(row)};
    }
    Seed::employee({.name = U("다")});
    env->closeDatabases();
    QFile::setPermissions(main(), kOwnerFile | QFileDevice::ReadGroup);
    const Tree before = treeOf(env->dataFolder());
    const QFileDevice::Permissions mainMode = modeOf(main());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString archive = backups.filePath("crafted.zip");
        writeZip(archive, c.files);
        const ArchiveResult r = RestoreDataFolder(archive, env->dataFolder());
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains(c.says)) << r.error.toStdString();
        EXPECT_EQ(treeOf(env->dataFolder()), before);
        EXPECT_EQ(modeOf(main()), mainMode);
        EXPECT_EQ(besideData(env->dataFolder()), QStringList());
    }
}

// A journal file that holds nothing, packed beside a database, and older schema versions are no
// reason to refuse; the restored folder has no journal beside its databases, and a file that is
// none of the program's is left out and named.
TEST_F(RestoreTest, OwnJournalsAndOlderVersionsRestore)
{
    const QString tmain = TestEnv::templateFolder() + "/dbMain.mdb";
    for (const int version : {kDBVersion, kDBVersion - 3, 0}) {
        SCOPED_TRACE(version);
        const QByteArray db = databaseBytes(
            tmain, QStringLiteral("UPDATE options SET optvalue = '%1' WHERE optname = 'DBVer'; INSERT INTO staff (hname) VALUES ('v%1');")
                       .arg(version));
        const QString archive = backups.filePath("own.zip");
        writeZip(archive, {{"dbMain.mdb", db}, {"dbMain.mdb-journal", QByteArray(2048, '\0')}, {"memo.txt", "m"}});
        env->closeDatabases();
        const ArchiveResult r = RestoreDataFolder(archive, env->dataFolder());
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(staffOf(main()), QStringLiteral("v%1").arg(version));
        EXPECT_FALSE(QFile::exists(main() + "-journal"));
        EXPECT_TRUE(CheckDatabaseFile(main()));
        EXPECT_FALSE(QFile::exists(env->dataFolder() + "/memo.txt"));
        EXPECT_EQ(r.leftOut, QStringList{"memo.txt"});
    }
}

// Archives of the schema versions the upgrade passes through (the tables as an older program
// declared them, without the later columns and indexes) restore; the next start upgrades them, and
// the upgraded database, backed up again, restores as well.
TEST_F(RestoreTest, ArchivesOfOlderSchemaVersionsRestoreAndTheStartUpgradesThem)
{
    for (const int version : {0, 12, 15, 16}) {
        SCOPED_TRACE(version);
        QTemporaryDir dir;
        const QString old = dir.filePath("dbMain.mdb");
        ASSERT_TRUE(QFile::copy(TestEnv::templateFolder() + "/dbMain.mdb", old));
        QFile::setPermissions(old, kOwnerFile);
        ASSERT_NO_FATAL_FAILURE(MakeOldVersion(old, version));
        execOn(old, QStringLiteral("INSERT INTO staff (hname) VALUES ('v%1');").arg(version));
        const QString archive = backups.filePath("older.zip");
        writeZip(archive, {{"dbMain.mdb", readAll(old)}});
        env->closeDatabases();
        const ArchiveResult r = RestoreDataFolder(archive, env->dataFolder());
        ASSERT_TRUE(r.ok) << r.error.toStdString();

        env->boxes().clear();
        QDir(kw::os::programDrive() + "/KWSoft").removeRecursively();   // the copy before the upgrade, per start
        ASSERT_TRUE(start()) << boxTexts().join("|").toStdString();
        EXPECT_EQ(sqlText("SELECT optvalue FROM options WHERE optname = 'DBVer'"), QString::number(kDBVersion));
        endProgram();
        EXPECT_EQ(staffOf(main()), QStringLiteral("v%1").arg(version));
        QString why;
        EXPECT_TRUE(CheckMainDatabase(main(), &why)) << why.toStdString();
        const ArchiveResult again = BackupDataFolder(env->dataFolder(), backups.path(), QStringLiteral("20261215_10000%1").arg(version % 10));
        ASSERT_TRUE(again.ok) << again.error.toStdString();
        const ArchiveResult back = RestoreDataFolder(again.archive, env->dataFolder());
        EXPECT_TRUE(back.ok) << back.error.toStdString();
    }
}

// An archive whose sound main database carries, as its journal, the hot journal of another
// database (a writer in another process killed in its transaction): the restore never plays it
// back into the restored data. The archive is refused, naming the file, with the folder as it was.
TEST_F(RestoreTest, AJournalInTheArchiveIsNeverPlayedIntoTheRestoredData)
{
    const QString archiveDir = backups.filePath("crafted");
    QDir().mkpath(archiveDir);
    const QString other = archiveDir + "/other.mdb";
    ASSERT_TRUE(QFile::copy(TestEnv::templateFolder() + "/dbMain.mdb", other));
    QFile::setPermissions(other, kOwnerFile);
    execOn(other, "INSERT INTO staff (hname) VALUES ('other');");
    {
        Holder writer(other, "write");
        writer.kill();
    }
    const QByteArray journal = readAll(other + "-journal");
    ASSERT_FALSE(journal.isEmpty());
    ASSERT_NE(journal.at(0), '\0');   // hot: SQLite would play it back

    Seed::employee({.name = U("다")});
    env->closeDatabases();
    const Tree before = treeOf(env->dataFolder());
    const QString archive = backups.filePath("foreign-journal.zip");
    writeZip(archive, {{"dbMain.mdb", databaseBytes(TestEnv::templateFolder() + "/dbMain.mdb", "INSERT INTO staff (hname) VALUES ('가');")},
                       {"dbMain.mdb-journal", journal}});
    const ArchiveResult r = RestoreDataFolder(archive, env->dataFolder());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(U("작업 기록 파일"))) << r.error.toStdString();
    EXPECT_TRUE(r.error.contains("dbMain.mdb-journal")) << r.error.toStdString();
    EXPECT_EQ(treeOf(env->dataFolder()), before);
    EXPECT_EQ(staffOf(main()), U("다"));
    EXPECT_EQ(besideData(env->dataFolder()), QStringList());
}

// Another process in a write transaction: its journal is beside the old file. The restore is
// refused without a change; once that process died, its hot journal is rolled back into the old
// file (never into the new one), and the restore then gives a whole new database.
TEST_F(RestoreTest, AWriterInAnotherProcessStopsTheRestoreAndItsJournalNeverReachesTheNewFile)
{
    const QString archive = archiveThenChange();
    RestoreOptions quick;
    quick.busyTimeoutMs = 300;
    {
        Holder writer(main(), "write");
        ASSERT_TRUE(QFile::exists(main() + "-journal"));
        const Tree before = treeOf(env->dataFolder());
        const ArchiveResult r = RestoreDataFolder(archive, env->dataFolder(), {}, quick);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.startsWith(U("다른 프로그램이나 다른 PC에서 데이터를 사용하고 있어 복구할 수 없습니다."))) << r.error.toStdString();
        EXPECT_EQ(treeOf(env->dataFolder()), before);
        EXPECT_EQ(besideData(env->dataFolder()), QStringList());
        writer.kill();
    }
    ASSERT_TRUE(QFile::exists(main() + "-journal"));   // hot: the writer died in the middle

    const ArchiveResult r = RestoreDataFolder(archive, env->dataFolder(), {}, quick);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    for (const char* suffix : {"-journal", "-wal", "-shm"}) EXPECT_FALSE(QFile::exists(main() + suffix)) << suffix;
    EXPECT_TRUE(CheckDatabaseFile(main()));
    EXPECT_EQ(staffOf(main()), newStaff());
    ASSERT_TRUE(env->openMainDb());
    EXPECT_EQ(GetRecordCount("options", "optname LIKE 'holder%'"), 0);
}

// A process that only reads: the restore waits for its read to end within the busy time-out and
// then swaps; a read that outlasts the time-out stops the restore with nothing changed. Either way
// the data is whole once the reader has gone.
TEST_F(RestoreTest, AReaderInAnotherProcessIsWaitedForWithinTheTimeOut)
{
    const QString archive = archiveThenChange();
    {
        Holder reader(main(), "read");
        const Tree before = treeOf(env->dataFolder());
        RestoreOptions quick;
        quick.busyTimeoutMs = 300;
        const ArchiveResult r = RestoreDataFolder(archive, env->dataFolder(), {}, quick);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(treeOf(env->dataFolder()), before);
        reader.kill();
    }
    EXPECT_EQ(staffOf(main()), oldStaff());

    Holder reader(main(), "read", 700);
    RestoreOptions patient;
    patient.busyTimeoutMs = 120000;   // the holder ends on its own first; this only guards a hang
    const ArchiveResult r = RestoreDataFolder(archive, env->dataFolder(), {}, patient);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(reader.waitForEnd());
    EXPECT_TRUE(CheckDatabaseFile(main()));
    EXPECT_EQ(staffOf(main()), newStaff());
}

// The old database in WAL mode, its -wal holding a committed change of a process that died: the
// change reaches the old file, and neither -wal nor -shm stays beside the new one.
TEST_F(RestoreTest, AnOldDatabaseInWalModeLeavesNoWalBesideTheNewOne)
{
    const QString archive = archiveThenChange();
    {
        Holder wal(main(), "wal");
        wal.kill();
    }
    ASSERT_TRUE(QFile::exists(main() + "-wal"));
    const ArchiveResult r = RestoreDataFolder(archive, env->dataFolder());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_FALSE(QFile::exists(main() + "-wal"));
    EXPECT_FALSE(QFile::exists(main() + "-shm"));
    EXPECT_TRUE(CheckDatabaseFile(main()));
    EXPECT_EQ(staffOf(main()), newStaff());
}

// The swap cut off after each of its steps; the next start of the program finishes it (or undoes
// it, when it was being undone) before it opens anything, and tells the clerk which.
TEST_F(RestoreTest, ASwapCutOffAfterAnyStepIsFinishedOrUndoneByTheNextStart)
{
    const QString archive = archiveThenChange();
    QFile::setPermissions(main(), kOwnerFile | QFileDevice::ReadGroup);
    QTemporaryDir saved;
    copyFolder(env->dataFolder(), saved.filePath("old"));
    const Tree oldTree = treeOf(env->dataFolder());

    // The whole restore once, for the new folder and the number of steps.
    int steps = 0;
    RestoreOptions counting;
    counting.stopAfterStep = [&](int step) {
        steps = step;
        return false;
    };
    ASSERT_TRUE(RestoreDataFolder(archive, env->dataFolder(), {}, counting).ok);
    const Tree newTree = treeOf(env->dataFolder());
    EXPECT_EQ(modeOf(main()), kOwnerFile | QFileDevice::ReadGroup);   // the old file's permissions
    ASSERT_GE(steps, 6);   // the marker, for each file its old copy aside and the new one in, the marker's "done"

    const QString finished = U("지난번 데이터 복구가 중간에 멈춰 있어 이어서 마쳤습니다.");
    const QString undone = U("지난번 데이터 복구가 중간에 멈춰 있어 복구하기 전으로 되돌렸습니다.");
    for (const bool undo : {false, true}) {
        for (int stopAt = 1; stopAt <= steps; ++stopAt) {
            SCOPED_TRACE(QStringLiteral("%1 after step %2").arg(undo ? "undone" : "finished").arg(stopAt).toStdString());
            emptyFolder(env->dataFolder());
            copyFolder(saved.filePath("old"), env->dataFolder());
            env->boxes().clear();
            RestoreOptions cut;
            cut.stopAfterStep = [&](int step) {
                if (step != stopAt) return false;
                // The marker, the staging and the aside folder are the owner's only.
                EXPECT_EQ(modeOf(SwapMarkerPath(env->dataFolder())), kOwnerFile);
                for (const QString& n : besideData(env->dataFolder())) {
                    const QString path = QFileInfo(env->dataFolder()).absolutePath() + "/" + n;
                    if (!QFileInfo(path).isDir()) continue;
                    EXPECT_EQ(modeOf(path), kOwnerFolder) << n.toStdString();
                    for (const QString& f : QDir(path).entryList(QDir::Files)) EXPECT_EQ(modeOf(path + "/" + f), kOwnerFile) << f.toStdString();
                }
                return true;
            };
            const ArchiveResult r = RestoreDataFolder(archive, env->dataFolder(), {}, cut);
            ASSERT_FALSE(r.ok);
            const QString marker = SwapMarkerPath(env->dataFolder());
            ASSERT_TRUE(QFile::exists(marker));
            // A rename failed and the swap was being undone when it stopped (unless all its
            // renames were done already).
            QByteArray text = readAll(marker);
            const bool undoing = undo && text.contains("\"finish\"");
            if (undoing) {
                text.replace("\"finish\"", "\"undo\"");
                QFile f(marker);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(text);
            }
            // The folder as the stop left it, recovered on its own: byte for byte old or new.
            QTemporaryDir copy;
            copyFolder(QFileInfo(env->dataFolder()).absolutePath(), copy.filePath("p"));
            const RecoveryResult alone = RecoverDataFolder(copy.filePath("p/DBS"));
            EXPECT_EQ(alone.what, undoing ? Recovery::Undone : Recovery::Finished);
            EXPECT_EQ(treeOf(copy.filePath("p/DBS")), undoing ? oldTree : newTree);
            EXPECT_EQ(besideData(copy.filePath("p/DBS")), QStringList());

            ASSERT_TRUE(start());
            ASSERT_GE(env->boxes().count(), 1);
            EXPECT_TRUE(boxTexts().first().startsWith(undoing ? undone : finished)) << boxTexts().join("|").toStdString();
            EXPECT_EQ(staffOf(main()), undoing ? oldStaff() : newStaff());
            EXPECT_EQ(besideData(env->dataFolder()), QStringList());
            EXPECT_EQ(modeOf(main()), kOwnerFile | QFileDevice::ReadGroup);
            endProgram();
        }
    }
}

// A rename that fails in the middle of the swap: the swap is undone at once, and the data folder is
// the old one, with nothing left beside it.
TEST_F(RestoreTest, ARenameThatFailsMidwayUndoesTheSwap)
{
    const QString archive = archiveThenChange();
    const Tree before = treeOf(env->dataFolder());
    RestoreOptions blocked;
    blocked.stopAfterStep = [&](int step) {
        // Once the main database is in, something takes the tax database's place in the aside folder.
        if (step == 3)
            for (const QString& n : besideData(env->dataFolder()))
                if (n.contains("aside")) QFile(QFileInfo(env->dataFolder()).absolutePath() + "/" + n + "/dbTaxList.mdb").open(QIODevice::WriteOnly);
        return false;
    };
    const ArchiveResult r = RestoreDataFolder(archive, env->dataFolder(), {}, blocked);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.folderUntouched);
    EXPECT_TRUE(r.error.startsWith(U("데이터 파일을 바꿀 수 없습니다."))) << r.error.toStdString();
    EXPECT_EQ(treeOf(env->dataFolder()), before);
    EXPECT_EQ(besideData(env->dataFolder()), QStringList());
}

// A restore killed before its swap left only its staging folder: the next start removes it and
// says that the data is as it was.
TEST_F(RestoreTest, ARestoreStoppedBeforeItsSwapLeavesTheOldDataAndTheStartSaysSo)
{
    Seed::employee({.name = U("다")});
    env->closeDatabases();
    const QString staging = env->dataFolder() + ".restore-staging-1";
    QDir().mkpath(staging);
    QFile::copy(TestEnv::templateFolder() + "/dbMain.mdb", staging + "/dbMain.mdb");
    ASSERT_TRUE(start());
    EXPECT_TRUE(boxTexts().value(0).startsWith(U("지난번 데이터 복구는 데이터를 바꾸기 전에 멈췄습니다."))) << boxTexts().join("|").toStdString();
    EXPECT_FALSE(QFileInfo::exists(staging));
    endProgram();
    EXPECT_EQ(staffOf(main()), U("다"));
}

// While the backup program restores, the program does not start: the backup program holds the
// program's second-copy lock, and a swap in progress holds the restore's lock; either way the start
// says that a restore runs (not that the program runs) and opens nothing.
TEST_F(RestoreTest, AStartDuringARestoreSaysThatTheRestoreRuns)
{
    const QString archive = archiveThenChange();
    {
        QDir().mkpath(kw::settings::registryFolder());
        QTemporaryDir bin;
        const QString tool = bin.filePath(BackupToolName());
        ASSERT_TRUE(QFile::copy(QStringLiteral(KW_DBHOLDER_EXE), tool));
        QFile::setPermissions(tool, kOwnerFolder);
        Holder restoring(InstanceLockPath(), "lock", 0, tool);
        EXPECT_FALSE(start());
        EXPECT_EQ(boxTexts(), QStringList{U("데이터압축 프로그램이 데이터를 복구하는 중입니다.\r\n복구가 끝난 뒤 다시 시작하세요.")});
    }
    env->boxes().clear();
    RestoreOptions cut;
    cut.stopAfterStep = [](int step) { return step == 2; };
    ASSERT_FALSE(RestoreDataFolder(archive, env->dataFolder(), {}, cut).ok);
    QLockFile restoring(env->dataFolder() + ".restore-lock");
    ASSERT_TRUE(restoring.tryLock(0));
    EXPECT_FALSE(start());
    ASSERT_EQ(env->boxes().count(), 1);
    EXPECT_TRUE(boxTexts().first().startsWith(U("데이터압축 프로그램이 이 데이터 폴더에 데이터를 복구하는 중입니다.")));
    EXPECT_FALSE(g_cnMain);
    EXPECT_TRUE(QFile::exists(SwapMarkerPath(env->dataFolder())));
}

// A backup's archive and folder are the owner's; a killed backup's leftovers go with the next one,
// and a database's journal is not packed.
TEST_F(RestoreTest, BackupsAreOwnerOnlyAndTheLeftoversOfAKilledOneGo)
{
    const QString target = backups.filePath(U("백업"));
    QDir().mkpath(target + "/.KW급여관리_1.zip.snapshots");
    QFile::setPermissions(target, kOwnerFolder | QFileDevice::ReadOther | QFileDevice::ExeOther);
    for (const QString& n : {U("KW급여관리_1.zip.part"), U("KW급여관리_1.zip.part.Ab12Cd"), U(".KW급여관리_1.zip.snapshots/0.db")}) {
        QFile f(target + "/" + n);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("left");
    }
    QFile journal(main() + "-journal");
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    journal.write(QByteArray(512, '\0'));
    journal.close();

    const ArchiveResult b = BackupDataFolder(env->dataFolder(), target, "20261214_120000");
    ASSERT_TRUE(b.ok) << b.error.toStdString();
    EXPECT_FALSE(b.files.contains("dbMain.mdb-journal"));
    EXPECT_EQ(modeOf(target), kOwnerFolder);
    EXPECT_EQ(modeOf(b.archive), kOwnerFile);
    QStringList left = QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    left.removeAll(".backup-lock");
    EXPECT_EQ(left, QStringList{QFileInfo(b.archive).fileName()});
}

// The statutory tax file of an archive made by an earlier version is older than the program's: the
// restore keeps the data folder's own copy and restores everything else; an archive's copy that is
// as new or newer comes in as always.
TEST_F(RestoreTest, AnArchivesOlderStatutoryTaxFileNeverReplacesTheCurrentOne)
{
    const QString tmain = TestEnv::templateFolder() + "/dbMain.mdb";
    const QString ttax = TestEnv::templateFolder() + "/dbTaxList.mdb";
    const QString tax = env->dataFolder() + "/dbTaxList.mdb";
    env->closeDatabases();
    const auto versionOf = [](const QString& path) {
        sqlite3* db = nullptr;
        int v = -1;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            v = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        sqlite3_close(db);
        return v;
    };
    struct Case {
        int archived;   // the archive's tax file version (0: a file of a version that kept none)
        int current;    // the data folder's
        bool keeps;     // the data folder keeps its own
        const char* archivedLacks = nullptr;   // a table the file lacks
        const char* currentLacks = nullptr;
        bool cutOff = false;   // the data folder's file carries the journal of a write killed midway
    };
    // A file older than the folder's lacks a table of today (the pension bounds came later): it
    // stays out, and the archive restores. A folder's file without a table is no file to keep.
    for (const Case c : {Case{0, 3, true}, Case{2, 3, true}, Case{3, 3, false}, Case{4, 3, false}, Case{2, 0, false},
                         Case{0, 3, true, "pensionbound"}, Case{2, 3, false, nullptr, "updateinfo"}, Case{2, 3, true, nullptr, nullptr, true},
                         Case{4, 3, false, nullptr, nullptr, true}}) {
        SCOPED_TRACE(QStringLiteral("archived %1, current %2%3").arg(c.archived).arg(c.current).arg(c.cutOff ? ", cut off" : "").toStdString());
        const auto lacking = [](const char* table) {
            return table ? QStringLiteral("DROP TABLE %1;").arg(QString::fromLatin1(table)) : QString();
        };
        QFile::remove(tax);
        ASSERT_TRUE(QFile::copy(ttax, tax));
        QFile::setPermissions(tax, kOwnerFile);
        execOn(tax, lacking(c.currentLacks) + QStringLiteral("PRAGMA user_version = %1;").arg(c.current));
        if (c.cutOff) {
            // The folder's file is weighed as it was before the killed write, never as damaged.
            Holder(tax, "spill").kill();
            ASSERT_TRUE(QFile::exists(tax + "-journal"));
        }
        const QString archive = backups.filePath("earlier.zip");
        writeZip(archive, {{"dbMain.mdb", databaseBytes(tmain, "INSERT INTO staff (hname) VALUES ('가');")},
                           {"dbTaxList.mdb", databaseBytes(ttax, lacking(c.archivedLacks) + QStringLiteral("PRAGMA user_version = %1;").arg(c.archived))}});
        const ArchiveResult r = RestoreDataFolder(archive, env->dataFolder());
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(versionOf(tax), c.keeps ? c.current : c.archived);
        EXPECT_EQ(r.kept, c.keeps ? QStringList{"dbTaxList.mdb"} : QStringList());
        EXPECT_EQ(staffOf(main()), U("가"));
        EXPECT_TRUE(CheckTaxDatabase(tax));
        EXPECT_FALSE(tablesIn(tax).contains("kw_holder_rows"));
        EXPECT_EQ(besideData(env->dataFolder()), QStringList());
    }
}

// An archive of this version whose main database lacks the program's indexes restores with them
// made again and its rows as they were; a unique index whose key its rows hold twice stays out, as
// the upgrade leaves it out, and the start names the doubled month.
TEST_F(RestoreTest, TheIndexesAnArchiveLacksAreMadeAgainWithItsRowsAsTheyWere)
{
    const QString archive = backups.filePath("unindexed.zip");
    writeZip(archive, {{"dbMain.mdb", databaseBytes(TestEnv::templateFolder() + "/dbMain.mdb",
                                                    "DROP INDEX idx_paylist_sdate; DROP INDEX idx_cashbook_sdate; "
                                                    "DROP INDEX idx_gejunglist_paycode; DROP INDEX idx_staff_sacode; "
                                                    "DROP INDEX idx_paylist_scode_sdate; "
                                                    "INSERT INTO staff (code, hname, sacode) VALUES (7, '가', 'S7'); "
                                                    "INSERT INTO paylist (scode, sdate) VALUES (7, '2024-03'), (7, '2024-03');")}});
    env->closeDatabases();
    const ArchiveResult r = RestoreDataFolder(archive, env->dataFolder());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    {
        RawDb db(main(), true);
        EXPECT_EQ(db.column("SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'idx%' ORDER BY name"),
                  (QStringList{"idx_cashbook_sdate", "idx_gejunglist_paycode", "idx_paylist_sdate", "idx_staff_sacode"}));
        EXPECT_EQ(db.value("SELECT COUNT(*) FROM paylist WHERE scode = 7 AND sdate = '2024-03'"), "2");
    }
    QString why;
    EXPECT_TRUE(CheckMainDatabase(main(), &why)) << why.toStdString();
    EXPECT_EQ(besideData(env->dataFolder()), QStringList());

    env->boxes().clear();
    ASSERT_TRUE(start()) << boxTexts().join("|").toStdString();
    EXPECT_TRUE(boxTexts().join("|").contains(U("가  2024-03  (2건)"))) << boxTexts().join("|").toStdString();
    endProgram();
}

// A start whose main database or tax file lacks a table, a column the program reads or a row the
// installation brings says, in one box, which file lacks which, and ends before anything reads them,
// with the data folder as it was. (A column the tax file lacks stopped the income-tax table window
// with "no such column"; an emptied income-tax table gave every month a tax of 0; without the
// company record the login called the clerk's id wrong.) The rows are those a restore refuses an
// archive without. For the main database the box asks whether to restore a backup; 아니요 starts
// nothing.
TEST_F(RestoreTest, AStartOnAFileWithoutOneOfItsTablesOrRowsNamesTheFileAndWhatItLacksAndEnds)
{
    struct Case {
        const char* file;
        const char* sql;
        const char* says;
        const char* names;   // the line that names what the file lacks
    };
    const char* mainTable = "데이터 파일에 급여관리 프로그램이 쓰는 테이블이 없어 프로그램을 시작할 수 없습니다.";
    const char* taxTable = "세액표 파일에 급여 계산에 쓰는 테이블이 없어 프로그램을 시작할 수 없습니다.";
    const char* mainRows = "데이터 파일에 급여관리 프로그램이 설치할 때 넣는 기본 자료가 없어 프로그램을 시작할 수 없습니다.";
    const char* taxRows = "세액표 파일에 급여 계산에 쓰는 자료가 없어 프로그램을 시작할 수 없습니다.";
    env->closeDatabases();
    for (const Case c : {Case{"dbMain.mdb", "DROP TABLE schedules;", mainTable, "없는 테이블: schedules"},
                         Case{"dbMain.mdb", "DROP TABLE options;", mainTable, "없는 테이블: options"},
                         Case{"dbMain.mdb", "ALTER TABLE cashbook DROP COLUMN detail;",
                              "데이터 파일에 급여관리 프로그램이 쓰는 열이 없어 프로그램을 시작할 수 없습니다.", "없는 열: cashbook.detail"},
                         Case{"dbTaxList.mdb", "DROP TABLE updateinfo;", taxTable, "없는 테이블: updateinfo"},
                         Case{"dbTaxList.mdb", "DROP TABLE pensionbound;", taxTable, "없는 테이블: pensionbound"},
                         Case{"dbTaxList.mdb", "ALTER TABLE incometax DROP COLUMN taxc11;",
                              "세액표 파일에 급여 계산에 쓰는 열이 없어 프로그램을 시작할 수 없습니다.", "없는 열: incometax.taxc11"},
                         Case{"dbTaxList.mdb", "DELETE FROM incometax;", taxRows, "없는 자료: 소득세 간이세액표(incometax)"},
                         Case{"dbTaxList.mdb", "DELETE FROM pensionbound; DELETE FROM incometax;", taxRows,
                              "없는 자료: 소득세 간이세액표(incometax), 국민연금 기준소득월액 상·하한(pensionbound)"},
                         Case{"dbMain.mdb", "DELETE FROM local_user WHERE code = 1;", mainRows, "없는 자료: local_user code 1"},
                         Case{"dbMain.mdb", "DELETE FROM gejung WHERE code IN (4, 6); DELETE FROM stltypes;", mainRows,
                              "없는 자료: gejung code 4, gejung code 6, stltypes code 1"}}) {
        SCOPED_TRACE(c.sql);
        const QString file = env->dataFolder() + "/" + c.file;
        const QByteArray whole = readAll(file);
        execOn(file, QString::fromLatin1(c.sql));
        const bool mainFile = QString::fromLatin1(c.file) == "dbMain.mdb";
        const Tree before = treeOf(env->dataFolder());
        env->boxes().clear();
        launches.clear();
        if (mainFile) env->boxes().queue(kw::ui::vbNo);
        EXPECT_FALSE(start());
        ASSERT_EQ(env->boxes().count(), 1) << boxTexts().join("|").toStdString();
        const QString text = boxTexts().first();
        EXPECT_TRUE(text.startsWith(U(c.says))) << text.toStdString();
        EXPECT_TRUE(text.contains(U("파일: ") + kw::ui::nameInText(file) + "\r\n")) << text.toStdString();
        EXPECT_TRUE(text.contains(U(c.names) + "\r\n")) << text.toStdString();
        EXPECT_EQ(env->boxes().last().buttons, mainFile ? kw::ui::Buttons::YesNo : kw::ui::Buttons::OK);
        EXPECT_EQ(text.contains(U("지금 백업 파일을 복구하시겠습니까?")), mainFile) << text.toStdString();
        EXPECT_TRUE(launches.empty());
        EXPECT_FALSE(g_cnTax && g_cnTax->isOpen());
        endProgram();
        EXPECT_EQ(treeOf(env->dataFolder()), before);
        QFile::remove(file);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(whole);
    }
    env->boxes().clear();
    EXPECT_TRUE(start()) << boxTexts().join("|").toStdString();
    endProgram();
}

// 예 on that box starts the backup program's restore for this data folder (handed over even when an
// earlier backup left another one) and ends with the data as it was; the restore of a good backup
// into the folder then lets the program start again.
TEST_F(RestoreTest, AStartOnAMainFileWithoutATableOffersTheRestoreOfABackupThatThenStarts)
{
    const QString archive = archiveThenChange();
    execOn(main(), "DROP TABLE schedules;");
    const Tree before = treeOf(env->dataFolder());
    kw::settings::SaveSetting("Backup", U("DB경로"), U("경로"), backups.path() + "/");
    env->boxes().clear();
    launches.clear();
    env->boxes().queue(kw::ui::vbYes);
    EXPECT_FALSE(start());
    ASSERT_EQ(env->boxes().count(), 1) << boxTexts().join("|").toStdString();
    EXPECT_TRUE(boxTexts().first().contains(U("없는 테이블: schedules"))) << boxTexts().first().toStdString();
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].program, BackupToolPath());
    EXPECT_EQ(launches[0].arguments, QStringList{"UNZIP"});
    const QString handed = kw::settings::GetSetting("Backup", U("DB경로"), U("경로"));
    EXPECT_EQ(handed, env->dataFolder() + "/");
    endProgram();
    g_bBackupStarted = false;
    EXPECT_EQ(treeOf(env->dataFolder()), before);

    // What the backup program does with the folder handed to it.
    const ArchiveResult r = RestoreDataFolder(archive, kw::os::nativePath(handed.chopped(1)));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(staffOf(main()), newStaff());
    env->boxes().clear();
    ASSERT_TRUE(start()) << boxTexts().join("|").toStdString();
    endProgram();
}

// The first line of a message: what a clerk reads first, in Korean (file names and the library's
// words come on later lines).
QString headline(const QString& message) { return message.section(QLatin1Char('\n'), 0, 0).trimmed(); }
bool korean(const QString& line) { return !line.isEmpty() && !line.contains(QRegularExpression("[A-Za-z]")); }

// An archive that can't be unpacked: a full disk or a write error says so and never calls the
// backup damaged; a damaged or foreign archive says that. The data folder stays as it was.
TEST_F(RestoreTest, AFullDiskOrAWriteErrorWhileUnpackingIsNeverCalledADamagedBackup)
{
    const QString archive = archiveThenChange();
    const Tree before = treeOf(env->dataFolder());
    QByteArray damaged = readAll(archive);
    damaged[damaged.size() / 3] = char(damaged[damaged.size() / 3] ^ 0x5a);
    const QString broken = backups.filePath("broken.zip"), notZip = backups.filePath("memo.zip"), bomb = backups.filePath("bomb.zip");
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(damaged);
    }
    {
        QFile f(notZip);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not an archive");
    }
    writeZip(bomb, {{"dbMain.mdb", QByteArray(64 * 1024 * 1024, '\0')}});
    struct Case {
        const char* name;
        QString archive;
        int writeError;        // errno of every write while unpacking (0: none)
        const char* says;      // in the first line
        const char* detail;    // further down
    };
    const QList<Case> cases = {
        {"disk full", archive, ENOSPC, "디스크 공간이 부족", "No space left on device"},
        {"write error", archive, EIO, "쓸 수 없습니다", "Input/output error"},
        {"damaged archive", broken, 0, "손상", ""},
        {"not an archive", notZip, 0, "손상", "Not a zip archive"},
        {"entry beyond the limits", bomb, 0, "백업 파일이 아니어서", "dbMain.mdb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestoreOptions o;
        if (c.writeError) o.writeFault = [&](const QString&, qint64) { return c.writeError; };
        const ArchiveResult r = RestoreDataFolder(c.archive, env->dataFolder(), {}, o);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.folderUntouched);
        EXPECT_TRUE(korean(headline(r.error))) << r.error.toStdString();
        EXPECT_TRUE(headline(r.error).contains(U(c.says))) << r.error.toStdString();
        if (c.writeError) EXPECT_FALSE(r.error.contains(U("손상"))) << r.error.toStdString();
        EXPECT_TRUE(r.error.contains(U(c.detail))) << r.error.toStdString();
        EXPECT_EQ(treeOf(env->dataFolder()), before);
        EXPECT_EQ(besideData(env->dataFolder()), QStringList());
    }
}

// A disk that is full from the swap's first step on (another program took the last of it): the swap
// frees the room it kept before it writes its end, so it ends whole and the next start opens the
// new data without a word. An end that still can't be written is reported as it is, and the next
// start, with room again, ends it.
TEST_F(RestoreTest, ADiskThatFillsDuringTheSwapStillLetsItEnd)
{
    const QString archive = archiveThenChange();
    const QString parent = QFileInfo(env->dataFolder()).absolutePath();
    // The bytes of every file below the program folder: what the disk holds.
    const std::function<qint64(const QString&)> used = [&](const QString& folder) {
        qint64 n = 0;
        for (const QFileInfo& fi : QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks))
            n += fi.isDir() ? used(fi.absoluteFilePath()) : fi.size();
        return n;
    };
    qint64 capacity = -1;
    RestoreOptions full;
    full.stopAfterStep = [&](int step) {
        if (step == 1) capacity = used(parent);
        return false;
    };
    full.writeFault = [&](const QString&, qint64 bytes) { return capacity >= 0 && used(parent) + bytes > capacity ? ENOSPC : 0; };
    const ArchiveResult r = RestoreDataFolder(archive, env->dataFolder(), {}, full);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_FALSE(QFile::exists(SwapMarkerPath(env->dataFolder())));
    EXPECT_EQ(besideData(env->dataFolder()), QStringList());
    ASSERT_TRUE(start());
    EXPECT_EQ(boxTexts(), QStringList());
    EXPECT_EQ(staffOf(main()), newStaff());
    endProgram();

    // The end can't be written at all: the clerk reads that the data is in and what to do.
    ExecuteSQL("DELETE FROM staff WHERE code <> 1");
    for (const char* n : {"다", "라", "마"}) Seed::employee({.name = U(n)});
    env->closeDatabases();
    capacity = -1;
    RestoreOptions endless;
    endless.stopAfterStep = full.stopAfterStep;
    endless.writeFault = [&](const QString& path, qint64) { return capacity >= 0 && path.endsWith(".restore-swap.new") ? ENOSPC : 0; };
    const ArchiveResult stuck = RestoreDataFolder(archive, env->dataFolder(), {}, endless);
    EXPECT_FALSE(stuck.ok);
    EXPECT_TRUE(stuck.endPending);
    EXPECT_FALSE(stuck.folderUntouched);
    EXPECT_TRUE(stuck.error.startsWith(U("데이터 폴더에는 백업 파일의 데이터가 모두 들어 있지만"))) << stuck.error.toStdString();
    EXPECT_TRUE(stuck.error.contains(U("디스크 공간이 부족"))) << stuck.error.toStdString();
    EXPECT_EQ(staffOf(main()), newStaff());
    env->boxes().clear();
    ASSERT_TRUE(start());
    EXPECT_TRUE(boxTexts().value(0).startsWith(U("지난번 데이터 복구가 중간에 멈춰 있어 이어서 마쳤습니다."))) << boxTexts().join("|").toStdString();
    EXPECT_EQ(staffOf(main()), newStaff());
    EXPECT_EQ(besideData(env->dataFolder()), QStringList());
    endProgram();
}

// A backup that can't copy a database says in Korean what happened; the engine's words follow.
TEST_F(RestoreTest, ABackupThatFailsSaysWhyInKorean)
{
    env->closeDatabases();
    QFile bad(env->dataFolder() + "/dbPost_Jeju.mdb");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(QByteArray("SQLite format 3\0", 16) + QByteArray(8192, 'x'));
    bad.close();
    const ArchiveResult b = BackupDataFolder(env->dataFolder(), backups.path(), "20261214_130000");
    EXPECT_FALSE(b.ok);
    EXPECT_TRUE(korean(headline(b.error))) << b.error.toStdString();
    EXPECT_TRUE(b.error.contains("dbPost_Jeju.mdb")) << b.error.toStdString();
    EXPECT_TRUE(QDir(backups.path()).entryList({"*.zip"}, QDir::Files).isEmpty());
}

// A program that only has the data folder open (another user's program, a real second process; then
// this program's own start-up) is seen by the restore: it is waited for within the time-out, and a
// program that stays stops the restore with the folder untouched.
// What lies in the lock file's place, and a data folder that is another disk's mount point, are named
// as the cause (not write rights), and the folder stays as it was.
TEST_F(RestoreTest, ALockFileThatIsNoFileOrAMountedDataFolderIsNamedAsTheCause)
{
    const QString archive = archiveThenChange();
    const Tree before = treeOf(env->dataFolder());
    const QString lockFile = env->dataFolder() + "/" + DataFolderLockName();
    QFile::remove(lockFile);
    struct Case {
        const char* what;
        std::function<bool()> make;
        QString cause;
    } cases[] = {
        {"a link to nothing", [&] { return QFile::link(env->dataFolder() + "/gone", lockFile); }, U("없는 파일을 가리키는 링크")},
        {"a folder", [&] { return QDir().mkdir(lockFile); }, U("같은 이름의 폴더가 있어")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.make());
        const ArchiveResult r = RestoreDataFolder(archive, env->dataFolder());
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains(c.cause)) << r.error.toStdString();
        EXPECT_FALSE(r.error.contains(U("쓰기 권한"))) << r.error.toStdString();
        EXPECT_EQ(treeOf(env->dataFolder()), before);
        if (!QFile::remove(lockFile)) QDir().rmdir(lockFile);
    }

    // A mount point of this machine stands for a data folder on a disk of its own: refused before
    // anything is written beside it.
    for (const QString mounted : {QStringLiteral("/dev/shm"), QStringLiteral("/proc")}) {
        struct stat self {}, parent {};
        if (::stat(QFile::encodeName(mounted).constData(), &self) != 0 ||
            ::stat(QFile::encodeName(QFileInfo(mounted).absolutePath()).constData(), &parent) != 0 || self.st_dev == parent.st_dev)
            continue;
        const ArchiveResult r = RestoreDataFolder(archive, mounted);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains(U("마운트 지점"))) << r.error.toStdString();
        break;
    }
}

// What a restore and the recovery at a start make of a restore lock beside the data folder that can't
// be taken, run in a child process that sets the folder up (a disk of its own, another user) and
// reports back: skipped says why the set-up could not be made on this machine.
struct LockRun {
    QString skipped;
    bool restored = true;
    QString restore;        // the restore's message
    int recovery = -1;      // what the recovery at a start found (Recovery)
    QString recovered;      // and its message
    bool folderSame = false;
    bool besideSame = false;
    bool hung = false;      // the restore or the recovery still waited after 90 s
};

// Sets up a data folder below `root` in the child; returns the data folder, or "SKIP:" and why.
using LockSetUp = std::function<QString(const QString& root)>;

LockRun restoreWithLockIn(const QString& archive, const LockSetUp& setUp)
{
    // The archive lies where any user can read it, outside the folder the child sets up.
    QTemporaryDir work;
    ::chmod(QFile::encodeName(work.path()).constData(), 0755);
    const QString backup = work.filePath("backup.zip");
    QFile::copy(archive, backup);
    ::chmod(QFile::encodeName(backup).constData(), 0644);
    // A restore or recovery that waits for good ends the child.
    const ChildRun child = runInChild([&](QByteArray& bytes) {
        LockRun run;
        const QString root = work.path() + "/root";
        QDir().mkpath(root);
        const QString folder = setUp(root);
        if (folder.startsWith("SKIP:")) run.skipped = folder.mid(5);
        else {
            const Tree before = treeOf(folder);
            const QStringList beside = besideData(folder);
            const ArchiveResult r = RestoreDataFolder(backup, folder);
            run.restored = r.ok;
            run.restore = r.error;
            const RecoveryResult rec = RecoverDataFolder(folder);
            run.recovery = int(rec.what);
            run.recovered = rec.message();
            run.folderSame = treeOf(folder) == before && r.folderUntouched;
            run.besideSame = besideData(folder) == beside;
        }
        QDataStream write(&bytes, QIODevice::WriteOnly);
        write << run.skipped << run.restored << run.restore << run.recovery << run.recovered << run.folderSame << run.besideSame;
        return 0;
    }, 90);
    LockRun run;
    QDataStream read(child.said);
    read >> run.skipped >> run.restored >> run.restore >> run.recovery >> run.recovered >> run.folderSame >> run.besideSame;
    if (child.signal == SIGALRM) run.hung = true;
    else if (child.said.isEmpty()) run.skipped = QStringLiteral("the child process reported nothing");
    // Write permission back on what the child left without it, so the folder can go.
    QDirIterator it(work.path(), QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) ::chmod(QFile::encodeName(it.next()).constData(), 0755);
    return run;
}

// A copy of the data folder at root/DBS with a restore cut off earlier (its marker), so that the
// start's recovery wants the lock too.
QString dataCopy(const QString& data, const QString& root)
{
    const QString folder = root + "/DBS";
    copyFolder(data, folder);
    QFile marker(SwapMarkerPath(folder));
    marker.open(QIODevice::WriteOnly);
    return folder;
}

// A file system of its own (a small tmpfs) at root, in a mount namespace of the child's own.
QString mountOwnDisk(const QString& root)
{
    if (::unshare(CLONE_NEWNS) != 0) return "SKIP:no mount namespace of its own (" + QString::fromLocal8Bit(std::strerror(errno)) + ")";
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", QFile::encodeName(root).constData(), "tmpfs", 0, "size=8m,mode=0755") != 0)
        return "SKIP:can't mount a small disk (" + QString::fromLocal8Bit(std::strerror(errno)) + ")";
    return QString();
}

// A restore lock beside the data folder that can't be made names why: no write permission on the
// folder that holds the data folder, a full disk, a read-only disk, or something else in the lock's
// place (a folder, a link to nothing, a named pipe or a link to one, which nothing ever waits on). A
// real restore holding it is the only "another restore runs". Nothing of the data folder is touched,
// and the start's recovery names the same cause.
TEST_F(RestoreTest, ARestoreLockThatCantBeMadeNamesItsCause)
{
    const QString archive = archiveThenChange();
    const QString data = env->dataFolder();
    const QString lockName = QFileInfo(data).fileName();   // "DBS": the lock is "DBS.restore-lock" beside it
    struct Case {
        const char* what;
        LockSetUp setUp;
        const char* says;     // in the restore's first line
        const char* detail;   // further down (the system's words)
    };
    const QList<Case> cases = {
        {"no write permission on the folder above",
         [&](const QString& root) -> QString {
             // The data folder and its files can be read by anyone; the folder above it is written by
             // nobody. Root's rights ignore permissions: the child then works as nobody on the files.
             const auto mode = [](const QString& path, mode_t m) { ::chmod(QFile::encodeName(path).constData(), m); };
             mode(root, 0755);
             const QString above = root + "/program";
             QDir().mkpath(above);
             const QString folder = dataCopy(data, above);
             mode(folder, 0755);
             for (const QString& n : QDir(folder).entryList(QDir::Files | QDir::Hidden)) mode(QDir(folder).filePath(n), 0644);
             mode(above, 0555);
             if (::geteuid() == 0) ::setfsuid(65534);
             const int fd = ::open(QFile::encodeName(above + "/probe").constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
             if (fd >= 0) {
                 ::close(fd);
                 return "SKIP:a folder without write permission can still be written here";
             }
             return folder;
         },
         "쓰기 권한이 없어", "Permission denied"},
        {"a full disk",
         [&](const QString& root) -> QString {
             if (const QString no = mountOwnDisk(root); !no.isEmpty()) return no;
             const QString folder = dataCopy(data, root);
             QFile filler(root + "/filler");
             filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
             const QByteArray block(64 * 1024, 'x');
             while (filler.write(block) > 0) {}
             const QByteArray page(512, 'x');
             while (filler.write(page) > 0) {}
             return folder;
         },
         "디스크 공간이 부족", "No space left on device"},
        {"a read-only disk",
         [&](const QString& root) -> QString {
             if (const QString no = mountOwnDisk(root); !no.isEmpty()) return no;
             const QString folder = dataCopy(data, root);
             if (::mount(nullptr, QFile::encodeName(root).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
                 return "SKIP:can't make the small disk read-only";
             return folder;
         },
         "읽기 전용", "Read-only file system"},
        {"a folder in the lock's place",
         [&](const QString& root) -> QString {
             const QString folder = dataCopy(data, root);
             QDir().mkdir(folder + ".restore-lock");
             return folder;
         },
         "같은 이름의 폴더가 있어", ".restore-lock"},
        {"a link to nothing in the lock's place",
         [&](const QString& root) -> QString {
             const QString folder = dataCopy(data, root);
             QFile::link(root + "/gone", folder + ".restore-lock");
             return folder;
         },
         "없는 파일을 가리키는 링크", ".restore-lock"},
        // Whatever reads what lies there would wait for a writer of the pipe for good.
        {"a named pipe in the lock's place",
         [&](const QString& root) -> QString {
             const QString folder = dataCopy(data, root);
             if (::mkfifo(QFile::encodeName(folder + ".restore-lock").constData(), 0600) != 0) return "SKIP:no named pipe here";
             return folder;
         },
         "파일이 아닌 것이 있어", ".restore-lock"},
        {"a link to a named pipe in the lock's place",
         [&](const QString& root) -> QString {
             const QString folder = dataCopy(data, root);
             if (::mkfifo(QFile::encodeName(root + "/pipe").constData(), 0600) != 0) return "SKIP:no named pipe here";
             QFile::link(root + "/pipe", folder + ".restore-lock");
             return folder;
         },
         "다른 곳을 가리키는 링크", ".restore-lock"},
    };
    QStringList skipped;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LockRun run = restoreWithLockIn(archive, c.setUp);
        if (!run.skipped.isEmpty()) {
            skipped << QString::fromUtf8(c.what) + ": " + run.skipped;
            continue;
        }
        EXPECT_FALSE(run.hung);
        EXPECT_FALSE(run.restored);
        EXPECT_TRUE(korean(headline(run.restore))) << run.restore.toStdString();
        EXPECT_TRUE(headline(run.restore).contains(U(c.says))) << run.restore.toStdString();
        EXPECT_TRUE(run.restore.contains(lockName + ".restore-lock")) << run.restore.toStdString();
        EXPECT_TRUE(run.restore.contains(c.detail)) << run.restore.toStdString();
        EXPECT_FALSE(run.restore.contains(U("다른 복구가 진행 중"))) << run.restore.toStdString();
        EXPECT_TRUE(run.folderSame);
        EXPECT_TRUE(run.besideSame);
        // The start finds the restore cut off earlier and can't take it up: it says why, and is never
        // told that a restore runs.
        EXPECT_EQ(run.recovery, int(Recovery::Failed));
        EXPECT_TRUE(run.recovered.contains(U(c.says))) << run.recovered.toStdString();
    }
    // A lock that another restore holds is that restore running.
    {
        const Tree before = treeOf(data);
        QLockFile restoring(data + ".restore-lock");
        ASSERT_TRUE(restoring.tryLock(0));
        const ArchiveResult r = RestoreDataFolder(archive, data);
        EXPECT_TRUE(r.error.startsWith(U("이 데이터 폴더에 다른 복구가 진행 중입니다."))) << r.error.toStdString();
        EXPECT_EQ(treeOf(data), before);
    }
    if (!skipped.isEmpty()) GTEST_SKIP() << skipped.join("; ").toStdString();
}

// A file in the restore lock's place that holds no lock (empty, as a restore cut off while it made
// its lock leaves it, or not a lock's text) is no restore running: the restore goes through and
// leaves nothing beside the data folder, and the start's recovery is not held up by it.
TEST_F(RestoreTest, ALockFileThatHoldsNoLockIsNoRestoreRunning)
{
    const QString archive = archiveThenChange();
    const QString data = env->dataFolder();
    const QString lockFile = data + ".restore-lock";
    for (const QByteArray& text : {QByteArray(), QByteArray("x\n")}) {
        SCOPED_TRACE(text.isEmpty() ? "an empty file" : "not a lock's text");
        {
            QFile f(lockFile);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(text);
            f.flush();
            f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
        }
        const ArchiveResult r = RestoreDataFolder(archive, data);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(staffOf(main()), newStaff());
        EXPECT_EQ(besideData(data), QStringList());
        EXPECT_FALSE(QFileInfo::exists(lockFile));
        env->closeDatabases();
    }
}

TEST_F(RestoreTest, AProgramThatOnlyHasTheDataFolderOpenIsWaitedForOrStopsTheRestore)
{
    const QString archive = archiveThenChange();
    const Tree before = treeOf(env->dataFolder());
    RestoreOptions quick;
    quick.busyTimeoutMs = 300;
    const QString refused = U("다른 프로그램이나 다른 PC에서 데이터를 사용하고 있어 복구할 수 없습니다.");
    {
        Holder program(env->dataFolder(), "use");
        const ArchiveResult r = RestoreDataFolder(archive, env->dataFolder(), {}, quick);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.folderUntouched);
        EXPECT_TRUE(r.error.startsWith(refused)) << r.error.toStdString();
        EXPECT_EQ(treeOf(env->dataFolder()), before);
        EXPECT_EQ(besideData(env->dataFolder()), QStringList());
    }

    ASSERT_TRUE(start());
    const ArchiveResult r = RestoreDataFolder(archive, env->dataFolder(), {}, quick);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.startsWith(refused)) << r.error.toStdString();
    endProgram();
    EXPECT_EQ(staffOf(main()), oldStaff());

    Holder ending(env->dataFolder(), "use", 700);
    RestoreOptions patient;
    patient.busyTimeoutMs = 120000;   // the holder ends on its own first; this only guards a hang
    const ArchiveResult waited = RestoreDataFolder(archive, env->dataFolder(), {}, patient);
    ASSERT_TRUE(waited.ok) << waited.error.toStdString();
    EXPECT_TRUE(ending.waitForEnd());
    EXPECT_EQ(staffOf(main()), newStaff());
}

// A start of the program while a restore waits for another user's program to end is told that a
// restore runs and opens nothing; once the restore is done the program starts on the new data.
TEST_F(RestoreTest, AStartWhileARestoreWaitsIsToldSo)
{
    const QString archive = archiveThenChange();
    Holder program(env->dataFolder(), "use");
    RestoreOptions patient;
    // The restore waits for the program until the test ends it; the patience only guards a hang.
    patient.busyTimeoutMs = 120000;
    std::future<ArchiveResult> restore = std::async(std::launch::async, [&] { return RestoreDataFolder(archive, env->dataFolder(), {}, patient); });
    // The restore has closed the folder to new programs once a hold can't be taken any more.
    const auto restoring = [&] {
        DataFolderUse probe;
        return probe.take(env->dataFolder()) == DataFolderUse::Result::Restoring;
    };
    for (QDeadlineTimer guard(60000); !restoring() && !guard.hasExpired();) QThread::msleep(10);
    ASSERT_TRUE(restoring());
    EXPECT_FALSE(start());
    EXPECT_EQ(boxTexts().value(0).section(QLatin1Char('\r'), 0, 0), U("데이터압축 프로그램이 이 데이터 폴더에 데이터를 복구하는 중입니다."))
        << boxTexts().join("|").toStdString();
    EXPECT_FALSE(g_cnMain);
    ReleaseSingleInstance();

    program.kill();
    const ArchiveResult r = restore.get();
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    env->boxes().clear();
    ASSERT_TRUE(start());
    EXPECT_EQ(boxTexts(), QStringList());
    EXPECT_EQ(staffOf(main()), newStaff());
    endProgram();
}

// A named pipe where a starting program looks (the data folder's lock file, one that another user
// may only read; the record of a restore cut off) never holds the start up: nothing waits for a
// writer of the pipe. The record that is no file is named, and the data folder stays as it was.
TEST_F(RestoreTest, ANamedPipeWhereAStartLooksNeverHoldsItUp)
{
    if (::geteuid() != 0) GTEST_SKIP() << "acting as another user needs root";
    struct Case {
        const char* what;
        std::function<QString(const QString& folder)> pipe;   // where the pipe goes
        std::function<int(const QString& folder)> start;     // in the child: what the start does
        int expected;                                          // the child's exit code
    } cases[] = {
        {"the data folder's lock file", [](const QString& folder) { return folder + "/" + DataFolderLockName(); },
         [](const QString& folder) {
             ::setfsuid(65534);
             DataFolderUse use;
             use.take(folder);
             return 0;
         },
         0},
        {"the record of a restore cut off", [](const QString& folder) { return SwapMarkerPath(folder); },
         [](const QString& folder) {
             const RecoveryResult r = RecoverDataFolder(folder);
             return int(r.what) + (r.message().contains(SwapMarkerPath(folder)) ? 10 : 0);
         },
         int(Recovery::Failed) + 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir work;
        const QString folder = work.filePath("DBS");
        copyFolder(env->dataFolder(), folder);
        for (const QString& path : {work.path(), folder}) ::chmod(QFile::encodeName(path).constData(), 0755);
        const Tree before = treeOf(folder);
        ASSERT_EQ(::mkfifo(QFile::encodeName(c.pipe(folder)).constData(), 0444), 0);
        // A start that waits for good ends the child.
        const ChildRun run = runInChild([&](QByteArray&) { return c.start(folder); }, 20);
        ASSERT_TRUE(run.ended) << "the start waited on the pipe";
        EXPECT_EQ(run.exitCode, c.expected);
        EXPECT_EQ(treeOf(folder), before);
    }
}

// What lies in the place of the record of a restore cut off and is no file (no restore writes
// anything else there) is named for what it is, with what to do about it, instead of the advice for
// a restore that could not be finished (rights and free space, which would not help); the start
// and a restore both stop there and the data folder stays as it was.
TEST_F(RestoreTest, NoFileInThePlaceOfTheRestoreRecordIsNamed)
{
    const QString archive = backups.filePath("sound.zip");
    writeZip(archive, {{"dbMain.mdb", readAll(main())}});
    struct Case {
        const char* what;
        std::function<void(const QString& marker)> make;
        const char* named;
    } cases[] = {
        {"a named pipe", [](const QString& m) { ASSERT_EQ(::mkfifo(QFile::encodeName(m).constData(), 0600), 0); },
         "복구 기록 파일 자리에 파일이 아닌 것이 있어"},
        {"a link to a named pipe",
         [](const QString& m) {
             ASSERT_EQ(::mkfifo(QFile::encodeName(m + ".pipe").constData(), 0600), 0);
             ASSERT_TRUE(QFile::link(m + ".pipe", m));
         },
         "복구 기록 파일 자리에 다른 곳을 가리키는 링크가 있어"},
        {"a folder", [](const QString& m) { ASSERT_TRUE(QDir().mkpath(m)); }, "복구 기록 파일과 같은 이름의 폴더가 있어"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir work;
        const QString folder = work.filePath("DBS");
        copyFolder(env->dataFolder(), folder);
        const QString marker = SwapMarkerPath(folder);
        c.make(marker);
        const Tree before = treeOf(folder);
        const RecoveryResult start = RecoverDataFolder(folder);
        EXPECT_EQ(start.what, Recovery::Failed);
        const ArchiveResult restore = RestoreDataFolder(archive, folder);
        EXPECT_FALSE(restore.ok);
        for (const QString& text : {start.message(), restore.error}) {
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.named))) << text.toStdString();
            EXPECT_TRUE(text.contains(marker)) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("쓰기 권한과 빈 공간"))) << text.toStdString();
        }
        EXPECT_EQ(treeOf(folder), before);
    }
}

// The lock file the programs hold is no data: a backup leaves it out, and an archive that holds one
// never replaces the file the programs on the folder have locked.
TEST_F(RestoreTest, TheDataFoldersLockFileIsNeitherBackedUpNorReplaced)
{
    ASSERT_TRUE(start());
    const QString lockFile = env->dataFolder() + "/" + DataFolderLockName();
    ASSERT_TRUE(QFile::exists(lockFile));
    endProgram();
    const ArchiveResult b = BackupDataFolder(env->dataFolder(), backups.path(), "20261214_140000");
    ASSERT_TRUE(b.ok) << b.error.toStdString();
    EXPECT_FALSE(b.files.contains(DataFolderLockName()));

    struct stat before {}, after {};
    ASSERT_EQ(::stat(QFile::encodeName(lockFile).constData(), &before), 0);
    const QString archive = backups.filePath("with-lock.zip");
    writeZip(archive, {{"dbMain.mdb", readAll(main())}, {DataFolderLockName(), "x"}});
    const ArchiveResult r = RestoreDataFolder(archive, env->dataFolder());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_FALSE(r.files.contains(DataFolderLockName()));
    ASSERT_EQ(::stat(QFile::encodeName(lockFile).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(readAll(lockFile), QByteArray());
}

// A restore whose process is gone (the machine off, the program killed) left its lock; beside it
// lies what a lock of an older build left while it removed such a lock: a named pipe, or a link to
// a device that reads without end. Neither the start nor the restore reads it: the lock of a process
// that is gone is free, the restore's leftover folder goes with the start, and the restore runs.
TEST_F(RestoreTest, AStaleRestoreLockIsTakenWhateverLiesBesideIt)
{
    const QString archive = archiveThenChange();
    const QString data = env->dataFolder();
    const QString lock = data + ".restore-lock";
    const QString leftover = data + ".restore-staging-1";
    const auto plantStaleLock = [&] {
        QFile f(lock);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray::number(deadProcess()) + "\n" + BackupToolName().toUtf8() + "\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    };
    for (const auto& [what, kind] : {std::pair{"a named pipe", 'p'}, std::pair{"a link to /dev/zero", 'z'}}) {
        SCOPED_TRACE(what);
        ASSERT_NO_FATAL_FAILURE(makeInPlace(lock + ".rmlock", kind));
        ASSERT_NO_FATAL_FAILURE(plantStaleLock());
        QDir().mkpath(leftover);
        const ChildSaid started = inChild([&] {
            const bool ok = start();
            return (ok ? QStringLiteral("started|") : QStringLiteral("refused|")) + boxTexts().join("|");
        });
        EXPECT_FALSE(started.hung);
        EXPECT_TRUE(started.said.startsWith("started|" + U("지난번 데이터 복구는 데이터를 바꾸기 전에 멈췄습니다."))) << started.said.toStdString();
        EXPECT_FALSE(QFileInfo::exists(leftover));

        ASSERT_NO_FATAL_FAILURE(plantStaleLock());
        const ChildSaid restored = inChild([&] {
            const ArchiveResult r = RestoreDataFolder(archive, data);
            return r.ok ? QStringLiteral("ok") : r.error;
        });
        EXPECT_FALSE(restored.hung);
        EXPECT_EQ(restored.said, "ok");
        EXPECT_EQ(staffOf(main()), newStaff());
        EXPECT_FALSE(QFileInfo::exists(lock));
        QFile::remove(lock + ".rmlock");
        execOn(main(), "DELETE FROM staff WHERE hname <> ''; INSERT INTO staff (hname) VALUES ('다');");
    }
}

// Something that is no file where a backup takes the backup folder's lock: the backup names it at
// once (nothing reads it, where a pipe would keep the read waiting and a link to a device would read
// without end) and writes no archive; the data folder stays as it was.
TEST_F(RestoreTest, NoFileInThePlaceOfTheBackupLockIsNamedAndNothingWaits)
{
    Seed::employee({.name = U("가")});
    env->closeDatabases();
    const QString data = env->dataFolder();
    const Tree before = treeOf(data);
    struct Case {
        const char* what;
        char kind;
        const char* named;
    } cases[] = {
        {"a named pipe", 'p', "이름 있는 파이프가 있어"},
        {"a link to /dev/zero", 'z', "링크가 있어"},
        {"a link to a named pipe", 'l', "링크가 있어"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir target;
        ASSERT_NO_FATAL_FAILURE(makeInPlace(target.filePath(".backup-lock"), c.kind));
        const ChildSaid backup = inChild([&] {
            const ArchiveResult r = BackupDataFolder(data, target.path(), "20261216_010000");
            return r.ok ? QStringLiteral("ok") : r.error;
        });
        EXPECT_FALSE(backup.hung);
        EXPECT_TRUE(backup.said.startsWith(U("백업 폴더의 백업 작업 파일 자리에 "))) << backup.said.toStdString();
        EXPECT_TRUE(backup.said.contains(U(c.named))) << backup.said.toStdString();
        EXPECT_TRUE(backup.said.endsWith(kw::ui::nameInText(target.filePath(".backup-lock")))) << backup.said.toStdString();
        EXPECT_EQ(QDir(target.path()).entryList({"*.zip*"}, QDir::Files | QDir::Hidden), QStringList());
        EXPECT_EQ(treeOf(data), before);
    }
}

// A journal, WAL or shared-memory file beside the main database that is no file (a named pipe whose
// open waits for a writer for good, a link SQLite would read and write through): the start, a
// restore and a backup each name it in one message within seconds, and the data folder stays.
TEST_F(RestoreTest, AJournalThatIsNoFileIsNamedByTheStartTheRestoreAndTheBackup)
{
    const QString archive = archiveThenChange();
    const QString data = env->dataFolder();
    struct Case {
        const char* suffix;
        char kind;
        const char* named;
    } cases[] = {
        {"-journal", 'p', "이름 있는 파이프가 있어"},
        {"-journal", 'z', "다른 곳을 가리키는 링크가 있어"},
        {"-wal", 'p', "이름 있는 파이프가 있어"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.suffix) + " " + c.kind);
        const QString side = main() + c.suffix;
        ASSERT_NO_FATAL_FAILURE(makeInPlace(side, c.kind));
        const Tree before = treeOf(data);
        const auto names = [&](const QString& text, const char* again) {
            EXPECT_TRUE(text.contains(U(c.named))) << text.toStdString();
            EXPECT_TRUE(text.contains(U(again))) << text.toStdString();
            EXPECT_TRUE(text.endsWith(kw::ui::nameInText(side))) << text.toStdString();
        };
        const ChildSaid started = inChild([&] {
            const bool ok = start();
            return (ok ? QStringLiteral("started") : QStringLiteral("refused")) + QString::number(env->boxes().count()) + "|" + boxTexts().join("|");
        });
        EXPECT_FALSE(started.hung);
        EXPECT_TRUE(started.said.startsWith("refused1|")) << started.said.toStdString();
        names(started.said, "다시 시작하세요.");
        const ChildSaid restored = inChild([&] {
            const ArchiveResult r = RestoreDataFolder(archive, data);
            return r.ok ? QStringLiteral("ok") : r.error;
        });
        EXPECT_FALSE(restored.hung);
        names(restored.said, "다시 복구하세요.");
        const ChildSaid backup = inChild([&] {
            const ArchiveResult r = BackupDataFolder(data, backups.path(), "20261216_020000");
            return r.ok ? QStringLiteral("ok") : r.error;
        });
        EXPECT_FALSE(backup.hung);
        names(backup.said, "다시 백업하세요.");
        EXPECT_EQ(treeOf(data), before);
        EXPECT_EQ(besideData(data), QStringList());
        QFile::remove(side);
        QFile::remove(side + ".pipe");
        EXPECT_EQ(staffOf(main()), oldStaff());
    }
}

// A database of the data folder under whose name lies no plain file (a named pipe, a link to
// /dev/zero or to a pipe, a folder) stops the backup with its name at once: it was left out, and the
// backup without the payroll data was called complete.
TEST_F(RestoreTest, ADatabaseThatIsNoFileStopsTheBackupWithItsName)
{
    Seed::employee({.name = U("가")});
    env->closeDatabases();
    const QString data = env->dataFolder();
    QTemporaryDir aside;
    const QString kept = aside.filePath("dbMain.mdb");
    ASSERT_TRUE(QFile::rename(main(), kept));
    struct Case {
        char kind;
        const char* named;
    } cases[] = {{'p', "이름 있는 파이프가 있어"}, {'z', "링크가 있어"}, {'l', "링크가 있어"}, {'d', "폴더가 있어"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        if (c.kind == 'd') ASSERT_TRUE(QDir().mkdir(main()));
        else ASSERT_NO_FATAL_FAILURE(makeInPlace(main(), c.kind));
        const Tree before = treeOf(data);
        const ChildSaid backup = inChild([&] {
            const ArchiveResult r = BackupDataFolder(data, backups.path(), "20261216_030000");
            return r.ok ? QStringLiteral("ok") : r.error;
        });
        EXPECT_FALSE(backup.hung);
        EXPECT_TRUE(backup.said.startsWith(U("데이터 폴더의 dbMain.mdb 자리에 "))) << backup.said.toStdString();
        EXPECT_TRUE(backup.said.contains(U(c.named))) << backup.said.toStdString();
        EXPECT_TRUE(backup.said.endsWith(kw::ui::nameInText(main()))) << backup.said.toStdString();
        EXPECT_EQ(QDir(backups.path()).entryList({"*.zip*"}, QDir::Files | QDir::Hidden), QStringList());
        EXPECT_EQ(treeOf(data), before);
        if (c.kind == 'd') QDir().rmdir(main());
        QFile::remove(main());
        QFile::remove(main() + ".pipe");
    }
    ASSERT_TRUE(QFile::rename(kept, main()));
    const ArchiveResult whole = BackupDataFolder(data, backups.path(), "20261216_030100");
    EXPECT_TRUE(whole.ok) << whole.error.toStdString();
}

// A journal of the data folder whose database is a named pipe (or a link to one): the backup goes on
// at once, where telling whether the pipe was a database waited for a writer for good.
TEST_F(RestoreTest, AJournalBesideANamedPipeNeverHoldsTheBackupUp)
{
    Seed::employee({.name = U("가")});
    env->closeDatabases();
    const QString data = env->dataFolder();
    for (const char kind : {'p', 'l'}) {
        SCOPED_TRACE(kind);
        ASSERT_NO_FATAL_FAILURE(makeInPlace(data + "/notes", kind));
        QFile journal(data + "/notes-journal");
        ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
        journal.write("not a database's journal");
        journal.close();
        const ChildSaid backup = inChild([&] {
            const ArchiveResult r = BackupDataFolder(data, backups.path(), kind == 'p' ? "20261216_040000" : "20261216_040100");
            return r.ok ? QStringLiteral("ok") : r.error;
        });
        EXPECT_FALSE(backup.hung);
        EXPECT_EQ(backup.said, "ok");
        QFile::remove(data + "/notes");
        QFile::remove(data + "/notes.pipe");
        QFile::remove(data + "/notes-journal");
    }
}

// A save killed in the middle (a real writer, SIGKILLed once its changes spilled to the file) leaves
// a hot journal beside the main database and beside the statutory file. The backup packs both as
// they were before that save, their journals played back as the program's own open plays them
// back, and its archive restores them.
TEST_F(RestoreTest, ABackupAfterASaveKilledMidWriteHoldsTheDataFromBeforeIt)
{
    Seed::employee({.name = U("가")});
    env->closeDatabases();
    const QString tax = env->dataFolder() + "/dbTaxList.mdb";
    Holder(main(), "write").kill();
    Holder(tax, "spill").kill();
    for (const QString& f : {main(), tax}) ASSERT_TRUE(QFile::exists(f + "-journal")) << f.toStdString();

    const ArchiveResult b = BackupDataFolder(env->dataFolder(), backups.path(), "20261216_110000");
    ASSERT_TRUE(b.ok) << b.error.toStdString();
    EXPECT_EQ(b.files, QStringList({"dbMain.mdb", "dbTaxList.mdb"}));
    for (const QString& f : {main(), tax}) EXPECT_FALSE(QFile::exists(f + "-journal")) << f.toStdString();
    // The integrity check of such a file finds no damage either.
    Holder(main(), "write").kill();
    ASSERT_TRUE(QFile::exists(main() + "-journal"));
    QString why;
    EXPECT_TRUE(CheckDatabaseFile(main(), &why)) << why.toStdString();
    EXPECT_FALSE(QFile::exists(main() + "-journal"));

    // Restored over data changed since, the archive gives back the data from before the killed saves.
    execOn(main(), "DELETE FROM staff WHERE code <> 1");
    const ArchiveResult r = RestoreDataFolder(b.archive, env->dataFolder());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(staffOf(main()), U("가"));
    EXPECT_FALSE(tablesIn(tax).contains("kw_holder_rows"));
    ASSERT_TRUE(env->openMainDb());
    EXPECT_EQ(GetRecordCount("options", "optname LIKE 'holder%'"), 0);
}

// Runs work in a child process, as another user when asClerk: permissions then hold for it as they
// hold for a clerk, where the superuser may write anything. "SKIP:" and why when this process
// can't take on another user.
ChildSaid inChildAs(bool asClerk, const std::function<QString()>& work)
{
    return inChild([&]() -> QString {
        constexpr uid_t kNobody = 65534;
        if (asClerk && (::geteuid() != 0 || ::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
                        ::setresuid(kNobody, kNobody, kNobody) != 0))
            return QStringLiteral("SKIP:can't work as another user here");
        return work();
    });
}

// The bytes of one file of a zip archive.
QByteArray zipEntry(const QString& archive, const char* name)
{
    QByteArray bytes;
    zip_t* za = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, nullptr);
    if (!za) return bytes;
    if (zip_file_t* f = zip_fopen(za, name, 0)) {
        char buffer[65536];
        for (zip_int64_t n; (n = zip_fread(f, buffer, sizeof buffer)) > 0;) bytes.append(buffer, qsizetype(n));
        zip_fclose(f);
    }
    zip_close(za);
    return bytes;
}

// A copy of the data folder at <root>/DBS, its files readable by everybody, and <root>/out for the
// backups (they go below it, into a folder of the backup's own); <root>, where the restore puts its
// own files beside the data folder, and out are open to everybody, so another user can work there.
struct SharedCopy {
    QString data, file, out;
};
SharedCopy copyForAnyUser(const QString& dataFolder, const QString& root)
{
    const SharedCopy c{root + "/DBS", root + "/DBS/dbMain.mdb", root + "/out"};
    const auto mode = [](const QString& path, mode_t m) { EXPECT_EQ(::chmod(QFile::encodeName(path).constData(), m), 0) << path.toStdString(); };
    copyFolder(dataFolder, c.data);
    for (const QString& n : QDir(c.data).entryList(QDir::Files | QDir::Hidden)) mode(QDir(c.data).filePath(n), 0644);
    QDir().mkpath(c.out);
    for (const QString& open : {root, c.out}) mode(open, 0777);
    return c;
}

// The main database of an archive, written to `path`; that path.
QString unpackMain(const QString& archive, const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(zipEntry(archive, "dbMain.mdb"));
    return path;
}

// A save killed in the middle (a real writer, SIGKILLed once its changes spilled to the file) leaves
// its journal beside the main database, in a data folder that can't be written (its files can) or
// beside a file that can't. The backup, the restore and the checks stop at one box that names the
// cut-off save and the permissions and write nothing: the folder stays byte for byte, the journal
// with it, where the backup played the journal back into the file, could not remove it and stopped
// at a disk error with the file rewritten. Once the right is given back, the backup works and its
// archive holds the data from before the killed save. Read-only as the program counts it (nobody may
// write, also for the superuser) and as the system holds it for a clerk (another user).
TEST_F(RestoreTest, ASaveKilledMidWriteWhereTheFolderOrFileCantBeWrittenStopsTheBackupTheRestoreAndTheChecks)
{
    const QString archive = archiveThenChange();
    QTemporaryDir work;
    const auto mode = [](const QString& path, mode_t m) { ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), m), 0) << path.toStdString(); };
    mode(work.path(), 0755);
    const QString shared = work.filePath("backup.zip");
    ASSERT_TRUE(QFile::copy(archive, shared));
    mode(shared, 0644);
    struct Case {
        const char* what;
        bool asClerk;
        mode_t folder, file;            // while the right is taken away
        mode_t folderBack, fileBack;    // once it is given back
    };
    const Case cases[] = {
        {"folder without write permission", false, 0555, 0644, 0755, 0644},
        {"file without write permission", false, 0755, 0444, 0755, 0644},
        {"folder another user can't write", true, 0755, 0666, 0777, 0666},
        {"file another user can't write", true, 0777, 0644, 0777, 0666},
    };
    QStringList skipped;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The data folder's parent takes the restore's own files beside it.
        const QString root = work.filePath(QString::number(&c - cases));
        const SharedCopy copy = copyForAnyUser(env->dataFolder(), root);
        const QString &data = copy.data, &file = copy.file, &out = copy.out;
        Holder(file, "write").kill();
        ASSERT_TRUE(QFile::exists(file + "-journal"));
        mode(file + "-journal", 0666);
        mode(file, c.file);
        mode(data, c.folder);
        const Tree before = treeOf(data);

        const ChildSaid refused = inChildAs(c.asClerk, [&] {
            QString why;
            const ArchiveResult b = BackupDataFolder(data, out + U("/백업"), "20261216_150000");
            const ArchiveResult r = RestoreDataFolder(shared, data);
            const bool checked = CheckDatabaseFile(file, &why);
            QString mainWhy;
            const bool mainChecked = CheckMainDatabase(file, &mainWhy);
            return QStringList{b.ok ? "backed up" : b.error, r.ok ? "restored" : r.error, checked ? "checked" : why,
                               mainChecked ? "checked" : mainWhy}
                .join(QChar(0x1e));
        });
        ASSERT_FALSE(refused.hung);
        if (refused.said.startsWith("SKIP:")) {
            skipped << QString::fromUtf8(c.what) + ": " + refused.said.mid(5);
            mode(data, 0755);
            continue;
        }
        const QStringList texts = refused.said.split(QChar(0x1e));
        ASSERT_EQ(texts.size(), 4) << refused.said.toStdString();
        const char* again[] = {"다시 백업하세요.", "다시 복구하세요.", "다시 하세요.", "다시 하세요."};
        for (int i = 0; i < 4; ++i) {
            const QString& text = texts[i];
            EXPECT_TRUE(text.contains(U("읽기 전용이라"))) << i << " " << text.toStdString();
            EXPECT_TRUE(text.contains(U("마지막 저장이 중간에 멈춰"))) << i << " " << text.toStdString();
            EXPECT_TRUE(text.contains(U("쓰기 권한을 준 뒤 ") + U(again[i]))) << i << " " << text.toStdString();
            EXPECT_TRUE(text.endsWith(kw::ui::nameInText(file))) << i << " " << text.toStdString();
            EXPECT_FALSE(text.contains(U("디스크 오류")) || text.contains("I/O", Qt::CaseInsensitive)) << i << " " << text.toStdString();
        }
        EXPECT_EQ(treeOf(data), before);
        EXPECT_TRUE(QFile::exists(file + "-journal"));
        EXPECT_EQ(besideData(data), QStringList());
        EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());

        // The right given back, the backup plays the journal back and packs the data from before the save.
        mode(data, c.folderBack);
        mode(file, c.fileBack);
        const ChildSaid backedUp = inChildAs(c.asClerk, [&] {
            const ArchiveResult b = BackupDataFolder(data, out + U("/백업"), "20261216_150100");
            return b.ok ? b.archive : "failed: " + b.error;
        });
        ASSERT_FALSE(backedUp.hung);
        ASSERT_TRUE(QFileInfo(backedUp.said).isFile()) << backedUp.said.toStdString();
        EXPECT_FALSE(QFile::exists(file + "-journal"));
        const QString unpacked = unpackMain(backedUp.said, root + "/unpacked.mdb");
        EXPECT_EQ(staffOf(unpacked), oldStaff());
        EXPECT_EQ(RawDb(unpacked, true).value("SELECT COUNT(*) FROM options WHERE optname LIKE 'holder%'"), "0");
    }
    if (!skipped.isEmpty()) GTEST_SKIP() << skipped.join("; ").toStdString();
}

// The words that name a WAL of another database and say to move it away, ending with `again`.
::testing::AssertionResult namesStrayWal(const QString& text, const QString& wal, const char* again)
{
    if (text.contains(U("다른 데이터베이스의 작업 기록(WAL) 파일이 있어")) && text.contains(U("옮긴 뒤 ") + U(again)) && text.endsWith(kw::ui::nameInText(wal)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << text.toStdString();
}

// A WAL of another database (made by SQLite in WAL mode) copied beside the main database, which is
// not in WAL mode, in a folder that can be written: the backup, the restore, the checks and the
// copy each stop at words that name the WAL and say to move it away, and nothing is read from it or
// written: the data folder stays byte for byte, the backup folder is not even made. Before, the
// backup said it was done, the other database in its archive and in the data folder. Moved away,
// the backup packs the folder's own data.
TEST_F(RestoreTest, AWalOfAnotherDatabaseStopsTheBackupTheRestoreAndTheChecks)
{
    const QString archive = archiveThenChange();
    const QString wal = QFileInfo(main()).canonicalFilePath() + "-wal";
    ASSERT_TRUE(PutForeignWal(wal));
    const Tree before = treeOf(env->dataFolder());
    QTemporaryDir out;
    const QString target = out.filePath(U("백업"));

    const ArchiveResult b = BackupDataFolder(env->dataFolder(), target, "20261216_220000");
    const ArchiveResult r = RestoreDataFolder(archive, env->dataFolder());
    QString checkWhy, mainWhy, copyWhy;
    const bool checked = CheckDatabaseFile(main(), &checkWhy);
    const bool mainChecked = CheckMainDatabase(main(), &mainWhy);
    const bool copied = CopyDatabase(main(), out.filePath("copy.db"), &copyWhy);
    const struct {
        const char* what;
        bool ok;
        QString text;
        const char* again;
    } cases[] = {{"backup", b.ok, b.error, "다시 백업하세요."},
                 {"restore", r.ok, r.error, "다시 복구하세요."},
                 {"integrity check", checked, checkWhy, "다시 하세요."},
                 {"main database check", mainChecked, mainWhy, "다시 하세요."},
                 {"copy", copied, copyWhy, "다시 하세요."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.ok);
        EXPECT_TRUE(namesStrayWal(c.text, wal, c.again));
    }
    EXPECT_TRUE(r.folderUntouched);
    EXPECT_EQ(treeOf(env->dataFolder()), before);
    EXPECT_EQ(besideData(env->dataFolder()), QStringList());
    EXPECT_EQ(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());

    ASSERT_TRUE(QFile::remove(wal));
    const ArchiveResult again = BackupDataFolder(env->dataFolder(), target, "20261216_220100");
    ASSERT_TRUE(again.ok) << again.error.toStdString();
    EXPECT_EQ(staffOf(unpackMain(again.archive, out.filePath("unpacked.mdb"))), oldStaff());
}

// A WAL file that holds no frame (empty, or only a header) beside the main database in a data
// folder that can't be written holds no save that was cut off: the backup packs the data and the
// checks pass, with the folder (that file with it) as it was, where the backup stopped at "마지막
// 저장이 중간에 멈춰 … 되돌릴 수 없습니다". Read-only as the program counts it and as the system
// holds it for a clerk (another user). So is one the clerk can't even read (another account's, with
// no permission at all): its size says it holds no frame, where it was taken for another database's;
// and so is an empty rollback journal the clerk can't read, where it was taken for a cut-off save.
TEST_F(RestoreTest, AWalWithoutFramesWhereTheFolderCantBeWrittenIsNoCutOffSave)
{
    archiveThenChange();
    QTemporaryDir work;
    const auto mode = [](const QString& path, mode_t m) { ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), m), 0) << path.toStdString(); };
    mode(work.path(), 0755);
    struct Case {
        const char* what;
        const char* side;
        qsizetype walSize;
        bool asClerk;
        mode_t folder, wal;
    };
    const Case cases[] = {
        {"empty, folder without write permission", "-wal", 0, false, 0555, 0644},
        {"header only, folder without write permission", "-wal", 32, false, 0555, 0644},
        {"empty, folder another user can't write", "-wal", 0, true, 0755, 0644},
        {"header only, folder another user can't write", "-wal", 32, true, 0755, 0644},
        {"empty, unreadable by the clerk", "-wal", 0, true, 0755, 0},
        {"header only, unreadable by the clerk", "-wal", 32, true, 0755, 0},
        {"empty journal, unreadable by the clerk", "-journal", 0, true, 0755, 0},
    };
    QStringList skipped;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString root = work.filePath(QString::number(&c - cases));
        const SharedCopy copy = copyForAnyUser(env->dataFolder(), root);
        const QString &data = copy.data, &file = copy.file, &out = copy.out;
        ASSERT_TRUE(PutForeignWal(file + c.side, c.walSize));
        mode(file + c.side, c.wal);
        mode(data, c.folder);
        const Tree before = treeOf(data);

        const ChildSaid done = inChildAs(c.asClerk, [&] {
            QString why, mainWhy;
            const ArchiveResult b = BackupDataFolder(data, out + U("/백업"), "20261216_221000");
            const bool checked = CheckDatabaseFile(file, &why);
            const bool mainChecked = CheckMainDatabase(file, &mainWhy);
            return QStringList{b.ok ? "archive:" + b.archive : b.error, checked ? "checked" : why, mainChecked ? "checked" : mainWhy}.join(
                QChar(0x1e));
        });
        ASSERT_FALSE(done.hung);
        mode(data, 0755);
        if (done.said.startsWith("SKIP:")) {
            skipped << QString::fromUtf8(c.what) + ": " + done.said.mid(5);
            continue;
        }
        const QStringList said = done.said.split(QChar(0x1e));
        ASSERT_EQ(said.size(), 3) << done.said.toStdString();
        ASSERT_TRUE(said[0].startsWith("archive:")) << said[0].toStdString();
        EXPECT_EQ(said[1], "checked");
        EXPECT_EQ(said[2], "checked");
        EXPECT_EQ(treeOf(data), before);
        EXPECT_EQ(staffOf(unpackMain(said[0].mid(8), root + "/unpacked.mdb")), oldStaff());
    }
    if (!skipped.isEmpty()) GTEST_SKIP() << skipped.join("; ").toStdString();
}

// A WAL beside the main database that may hold frames and that the clerk can't read (another
// account's, with no permission at all), in a data folder the clerk may write: the backup, the
// restore, the checks and the copy each stop at words that say that file can't be read, name it and
// say to check its read permission or move it away, never that it is another database's; nothing
// is read or written, the data folder stays byte for byte, the backup folder is not even made.
TEST_F(RestoreTest, AWalTheClerkCantReadThatMayHoldFramesStopsTheBackupTheRestoreAndTheChecksAsUnreadable)
{
    const QString archive = archiveThenChange();
    QTemporaryDir work;
    ASSERT_EQ(::chmod(QFile::encodeName(work.path()).constData(), 0755), 0);
    const QString shared = work.filePath("backup.zip");
    ASSERT_TRUE(QFile::copy(archive, shared));
    const SharedCopy copy = copyForAnyUser(env->dataFolder(), work.filePath("clerk"));
    for (const QString& n : QDir(copy.data).entryList(QDir::Files | QDir::Hidden))
        ASSERT_EQ(::chmod(QFile::encodeName(QDir(copy.data).filePath(n)).constData(), 0666), 0);
    for (const QString& open : {copy.data, shared}) ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0777), 0);
    const QString wal = copy.file + "-wal";
    ASSERT_TRUE(PutForeignWal(wal));
    ASSERT_EQ(::chmod(QFile::encodeName(wal).constData(), 0), 0);
    const Tree before = treeOf(copy.data);

    const ChildSaid done = inChildAs(true, [&] {
        QString checkWhy, mainWhy, copyWhy;
        const ArchiveResult b = BackupDataFolder(copy.data, copy.out + U("/백업"), "20261217_030000");
        const ArchiveResult r = RestoreDataFolder(shared, copy.data);
        const bool checked = CheckDatabaseFile(copy.file, &checkWhy);
        const bool mainChecked = CheckMainDatabase(copy.file, &mainWhy);
        const bool copied = CopyDatabase(copy.file, copy.out + "/copy.db", &copyWhy);
        return QStringList{b.ok ? "backed up" : b.error, r.ok ? "restored" : r.error, checked ? "checked" : checkWhy,
                           mainChecked ? "checked" : mainWhy, copied ? "copied" : copyWhy}
            .join(QChar(0x1e));
    });
    ASSERT_FALSE(done.hung);
    if (done.said.startsWith("SKIP:")) GTEST_SKIP() << done.said.mid(5).toStdString();
    const QStringList texts = done.said.split(QChar(0x1e));
    ASSERT_EQ(texts.size(), 5) << done.said.toStdString();
    const char* again[] = {"다시 백업하세요.", "다시 복구하세요.", "다시 하세요.", "다시 하세요.", "다시 하세요."};
    for (int i = 0; i < 5; ++i) {
        const QString& text = texts[i];
        EXPECT_TRUE(text.contains(U("작업 기록(WAL) 파일을 읽을 수 없어"))) << i << " " << text.toStdString();
        EXPECT_TRUE(text.contains(U("읽기 권한이 있는지 확인하거나 그 파일을 다른 폴더로 옮긴 뒤 ") + U(again[i]))) << i << " " << text.toStdString();
        EXPECT_TRUE(text.endsWith(kw::ui::nameInText(wal))) << i << " " << text.toStdString();
        EXPECT_FALSE(text.contains(U("다른 데이터베이스"))) << i << " " << text.toStdString();
    }
    EXPECT_EQ(treeOf(copy.data), before);
    EXPECT_EQ(besideData(copy.data), QStringList());
    EXPECT_EQ(QDir(copy.out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

} // namespace

// The restore's check of a database and the backup's copy open the file with SQLite itself: a link
// to a named pipe under a database's name fails at once, naming it, where the open waited for a writer.
TEST_F(RestoreTest, TheChecksAndTheCopyOfADatabaseNeverWaitOnALinkToANamedPipe)
{
    QTemporaryDir work;
    const QString pipe = work.path() + "/pipe";
    const QString link = work.path() + "/linked.mdb";
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(pipe, link));
    const std::pair<const char*, std::function<bool(QString*)>> cases[] = {
        {"check", [&](QString* why) { return CheckDatabaseFile(link, why); }},
        {"copy", [&](QString* why) { return CopyDatabase(link, work.path() + "/copy.mdb", why); }},
    };
    for (const auto& [what, run] : cases) {
        SCOPED_TRACE(what);
        const ChildSaid child = inChild([&] {
            QString why;
            return run(&why) ? QStringLiteral("done") : why;
        });
        ASSERT_FALSE(child.hung) << "waited on the pipe";
        EXPECT_TRUE(child.said.contains(QStringLiteral("이름 있는 파이프가 있어")) && child.said.endsWith(kw::ui::nameInText(link))) << child.said.toStdString();
    }
}

namespace {

// Counts the folder listings of the backup and the restore while it lives.
struct ListingCount {
    int listings = 0;
    ListingCount() { SetFolderListingSeam([this](const QString&) { ++listings; }); }
    ~ListingCount() { SetFolderListingSeam({}); }
    int take() { return std::exchange(listings, 0); }
};

// A settings backup of the program under a name of its own kind ("환경설정_<stamp>.mdb"): the one
// file of the program a data folder may hold any number of.
QString settingsBackupName(int i) { return U("환경설정_2026%1_1000.mdb").arg(i, 6, 10, QLatin1Char('0')); }

// The archive of a real backup's databases (the staff 가, 나), `own` settings backups and `others`
// empty files that are none of the program's (.bashrc and notes.txt among them).
void writeCrowdedArchive(const QString& path, int own, int others)
{
    QList<std::pair<QString, QByteArray>> files = {
        {"dbMain.mdb", databaseBytes(TestEnv::templateFolder() + "/dbMain.mdb", U("INSERT INTO staff (hname) VALUES ('가'), ('나');"))},
        {"dbTaxList.mdb", readAll(TestEnv::templateFolder() + "/dbTaxList.mdb")}};
    for (int i = 0; i < own; ++i) files << std::pair{settingsBackupName(i), QByteArray("settings")};
    files << std::pair{QString(".bashrc"), QByteArray()} << std::pair{QString("notes.txt"), QByteArray()};
    for (int i = 2; i < others; ++i) files << std::pair{QStringLiteral("f%1.txt").arg(i, 5, 10, QLatin1Char('0')), QByteArray()};
    writeZip(path, files);
}

} // namespace

// An archive of the real databases with thousands of files beside them: only the program's own
// files are restored (the others left out and named, never written, whatever their number), a
// later backup packs only them, and the work grows in step with the files: each folder is listed
// as often for thousands of files as for a few, in the restore, in the finishing of one cut off
// half-way, and in the backup. The bar moves with every file.
TEST_F(RestoreTest, AnArchiveOfThousandsOfFilesRestoresOnlyTheProgramsOwnInWorkThatGrowsWithIt)
{
    Seed::employee({.name = U("다")});
    env->closeDatabases();
    const QString data = env->dataFolder();
    QTemporaryDir saved;
    copyFolder(data, saved.filePath("old"));
    const QString archive = backups.filePath("crowded.zip");
    struct Work {
        int restore = 0, recovery = 0, backup = 0;
    };
    QList<Work> work;
    ListingCount count;
    for (const auto& [own, others] : {std::pair{3, 20}, std::pair{500, 3000}}) {
        SCOPED_TRACE(QStringLiteral("%1 own files, %2 others").arg(own).arg(others).toStdString());
        writeCrowdedArchive(archive, own, others);
        emptyFolder(data);
        copyFolder(saved.filePath("old"), data);
        Work w;
        QList<int> bar;
        int total = 0;
        count.take();
        const ArchiveResult r = RestoreDataFolder(archive, data, [&](int done, int of) {
            bar << done;
            total = of;
            return true;
        });
        w.restore = count.take();
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.leftOut.size(), others);
        EXPECT_EQ(r.leftOut.mid(0, 2), QStringList({".bashrc", "notes.txt"}));
        EXPECT_EQ(r.files.size(), 2 + own);
        const Tree restored = treeOf(data);
        EXPECT_EQ(restored.size(), 2 + own);
        EXPECT_FALSE(restored.contains(".bashrc") || restored.contains("notes.txt"));
        EXPECT_EQ(staffOf(main()), newStaff());
        EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end()));
        EXPECT_EQ(bar.last(), total);
        EXPECT_GE(QSet<int>(bar.begin(), bar.end()).size(), 2 * own) << "the bar moves with the files";

        // The same restore cut off half-way through its swap, finished as the next start does.
        emptyFolder(data);
        copyFolder(saved.filePath("old"), data);
        RestoreOptions cut;
        cut.stopAfterStep = [&](int step) { return step == own + 2; };
        ASSERT_FALSE(RestoreDataFolder(archive, data, {}, cut).ok);
        ASSERT_TRUE(QFile::exists(SwapMarkerPath(data)));
        count.take();
        EXPECT_EQ(RecoverDataFolder(data).what, Recovery::Finished);
        w.recovery = count.take();
        EXPECT_EQ(treeOf(data), restored);
        EXPECT_EQ(besideData(data), QStringList());

        // A backup of the folder, with the clerk's own files beside the databases.
        for (const char* other : {".bashrc", "notes.txt"}) QFile(data + "/" + other).open(QIODevice::WriteOnly);
        const ArchiveResult b = BackupDataFolder(data, backups.path(), QStringLiteral("20261217_0%1").arg(own));
        w.backup = count.take();
        ASSERT_TRUE(b.ok) << b.error.toStdString();
        EXPECT_EQ(b.files.size(), 2 + own);
        EXPECT_FALSE(b.files.contains(".bashrc") || b.files.contains("notes.txt"));
        QFile::remove(b.archive);
        work << w;
    }
    EXPECT_EQ(work[1].restore, work[0].restore);
    EXPECT_EQ(work[1].recovery, work[0].recovery);
    EXPECT_EQ(work[1].backup, work[0].backup);
}

// The clerk's 취소 anywhere in a restore (while it unpacks, checks or swaps; last with a click on
// the progress box's button): before the swap nothing has changed, during it the files moved so
// far go back. The data folder is as it was, with
// nothing beside it, and the next restore runs whole.
TEST_F(RestoreTest, ACancelAnywhereInARestoreLeavesTheFolderAsItWas)
{
    Seed::employee({.name = U("다")});
    env->closeDatabases();
    const QString data = env->dataFolder();
    const QString archive = backups.filePath("settings.zip");
    writeCrowdedArchive(archive, 30, 2);
    const Tree before = treeOf(data);
    for (int sixth = 1; sixth <= 5; ++sixth) {
        SCOPED_TRACE(QStringLiteral("cancelled at %1/6 of the bar").arg(sixth).toStdString());
        int steps = 0;
        RestoreOptions counted;
        counted.stopAfterStep = [&](int step) {
            steps = step;
            return false;
        };
        const ArchiveResult r = RestoreDataFolder(archive, data, [&](int done, int total) { return done * 6 < total * sixth; }, counted);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.cancelled);
        EXPECT_TRUE(r.folderUntouched);
        if (sixth == 5) EXPECT_GT(steps, 10) << "cancelled in the middle of the swap";
        EXPECT_EQ(treeOf(data), before);
        EXPECT_EQ(staffOf(main()), U("다"));
        EXPECT_EQ(besideData(data), QStringList());
    }
    // The clerk clicks the box's 취소 once the bar is well into the swap.
    {
        ArchiveProgressBox box(U("데이터압축"), U("데이터를 복구하는 중입니다..."), true);
        const Progress shown = box.progress();
        bool clicked = false;
        const ArchiveResult r = RestoreDataFolder(archive, data, [&](int done, int total) {
            if (!clicked && done * 6 >= total * 5) {
                clicked = true;
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->objectName() == QStringLiteral("prgArchive"))
                        QTest::mouseClick(w->findChild<QPushButton*>(), Qt::LeftButton);
            }
            return shown(done, total);
        });
        EXPECT_TRUE(clicked);
        EXPECT_TRUE(r.cancelled);
        EXPECT_TRUE(r.folderUntouched);
        EXPECT_EQ(treeOf(data), before);
        EXPECT_EQ(besideData(data), QStringList());
    }
    const ArchiveResult whole = RestoreDataFolder(archive, data, [](int, int) { return true; });
    ASSERT_TRUE(whole.ok) << whole.error.toStdString();
    EXPECT_EQ(staffOf(main()), newStaff());
}

namespace {
// Notes the label of every progress box that shows.
struct ProgressBoxes : QObject {
    QStringList labels;
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            if (auto* box = qobject_cast<QProgressDialog*>(watched)) labels << box->labelText();
        return false;
    }
};
} // namespace

// A start that finishes a restore cut off half-way shows a box that says so while it moves the
// files, before the box that says it has finished; the box is gone when the start goes on.
TEST_F(RestoreTest, AStartThatFinishesACutOffRestoreShowsItWhileItWorks)
{
    const QString archive = archiveThenChange();
    RestoreOptions cut;
    cut.stopAfterStep = [](int step) { return step == 3; };
    ASSERT_FALSE(RestoreDataFolder(archive, env->dataFolder(), {}, cut).ok);
    ProgressBoxes shown;
    qApp->installEventFilter(&shown);
    env->boxes().clear();
    const bool started = start();
    qApp->removeEventFilter(&shown);
    ASSERT_TRUE(started);
    ASSERT_EQ(shown.labels.size(), 1);
    EXPECT_TRUE(shown.labels[0].startsWith(U("지난번에 중간에 멈춘 데이터 복구를 마무리하는 중입니다."))) << shown.labels[0].toStdString();
    EXPECT_TRUE(boxTexts().value(0).startsWith(U("지난번 데이터 복구가 중간에 멈춰 있어 이어서 마쳤습니다."))) << boxTexts().join("|").toStdString();
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(qobject_cast<QProgressDialog*>(w) && w->isVisible());
    EXPECT_EQ(staffOf(main()), newStaff());
    endProgram();
}
