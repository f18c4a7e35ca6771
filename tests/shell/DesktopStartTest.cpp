// The start-up of a program installed where it can't write: the data folder, layouts, logs, exports and
// config.ini live in the user's data folder, filled from the program folder once; and a data file that
// can't be written stops the start-up with one message.
#include "DbHolderProcess.h"
#include "ShellFixture.h"
#include "core/db/modMDB_Func.h"
#include "core/db/modTaxDB.h"
#include "shell/FrmLogin.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <sqlite3.h>

namespace {
constexpr auto kReadOnlyFile = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
constexpr auto kReadOnlyFolder = kReadOnlyFile | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
constexpr auto kWritableFolder = kReadOnlyFolder | QFileDevice::WriteOwner;

// A writer in another process killed in the middle of its transaction: SQLite leaves its hot
// journal beside the database.
void killWriterIn(const QString& database)
{
    Holder(database, "spill").kill();
    ASSERT_TRUE(QFileInfo::exists(database + "-journal"));
}

// What a database file holds, read by a read-write connection of its own (which plays back any
// journal beside it): its user_version and whether it has a table.
struct FileState {
    int version = -1;
    bool hasTable = false;
};
FileState readWrite(const QString& path, const char* table)
{
    FileState out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            out.version = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        const QByteArray q = QByteArray("SELECT COUNT(*) FROM sqlite_master WHERE name = '") + table + "'";
        if (sqlite3_prepare_v2(db, q.constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            out.hasTable = sqlite3_column_int(st, 0) > 0;
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

class DesktopStartTest : public ShellTest {
protected:
    bool openDatabases() const override { return false; }
    void SetUp() override
    {
        ShellTest::SetUp();
        qputenv("XDG_DATA_HOME", xdg.path().toUtf8());
        kw::settings::SaveSetting(U("키웬공통"), "MDAC_Check", "CHECK_VALUE", "YES");
    }
    void TearDown() override
    {
        DestroyApp();
        // Give the folders their write permission back so the temporary folders can go.
        QDirIterator it(env->programFolder(), QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = it.next();
            QFile::setPermissions(p, QFileInfo(p).isDir() ? kWritableFolder : kReadOnlyFile | QFileDevice::WriteOwner);
        }
        QFile::setPermissions(env->programFolder(), kWritableFolder);
        qunsetenv("XDG_DATA_HOME");
        ShellTest::TearDown();
    }
    // Marks the program folder read-only as a system-wide installation leaves it.
    void installReadOnly()
    {
        QFile(env->programFolder() + "/config.ini").open(QIODevice::WriteOnly);
        QFile(env->programFolder() + "/FormIni/frmTemplate.ini").open(QIODevice::WriteOnly);
        for (const QString& f : QDir(env->dataFolder()).entryList(QDir::Files))
            QFile::setPermissions(env->dataFolder() + "/" + f, kReadOnlyFile);
        for (const char* sub : {"DBS", "log", "FormIni", "ExpExcel", "Image"})
            QFile::setPermissions(env->programFolder() + "/" + sub, kReadOnlyFolder);
        QFile::setPermissions(env->programFolder(), kReadOnlyFolder);
    }
    QStringList tree(const QString& folder) const
    {
        QStringList out;
        QDirIterator it(folder, QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) out << it.next().mid(folder.size()) + "@" + QString::number(it.fileInfo().lastModified().toMSecsSinceEpoch());
        out.sort();
        return out;
    }
    bool loginShown() const
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<FrmLogin*>(w) && w->isVisible()) return true;
        return false;
    }
    QStringList boxTexts() const
    {
        QStringList out;
        for (const ShownBox& b : env->boxes().shown()) out << b.text;
        return out;
    }
    QTemporaryDir xdg;
};

TEST_F(DesktopStartTest, AReadOnlyProgramFolderWorksFromTheUsersDataFolderAndReusesItNextTime)
{
    installReadOnly();
    const QStringList programBefore = tree(env->programFolder());
    const QString home = xdg.path() + "/kwpay";

    ASSERT_TRUE(Main()) << boxTexts().join("|").toStdString();
    EXPECT_EQ(env->boxes().count(), 0) << boxTexts().join("|").toStdString();
    EXPECT_TRUE(loginShown());
    EXPECT_EQ(kw::os::programDataFolder(), home);
    EXPECT_EQ(g_sDBPath, home + "/DBS");
    EXPECT_EQ(g_cnMain->path(), home + "/DBS/dbMain.mdb");
    for (const char* made : {"DBS/dbMain.mdb", "DBS/dbTaxList.mdb", "FormIni/frmTemplate.ini", "config.ini", "log", "ExpExcel"})
        EXPECT_TRUE(QFileInfo::exists(home + "/" + made)) << made;
    EXPECT_TRUE(kw::os::isWritable(home + "/DBS/dbMain.mdb"));

    // The program works on its copy: statements write, layouts and logs land beside it.
    EXPECT_EQ(ExecuteSQL(U("INSERT INTO bstation (code, bname) VALUES (901, '재무팀')")), 1);
    EXPECT_EQ(env->boxes().count(), 0) << boxTexts().join("|").toStdString();
    EXPECT_EQ(tree(env->programFolder()), programBefore);

    // A second start takes the same folder and leaves the data as it was.
    DestroyApp();
    closeAllWindows();
    ReleaseSingleInstance();
    ASSERT_TRUE(Main()) << boxTexts().join("|").toStdString();
    EXPECT_EQ(env->boxes().count(), 0);
    EXPECT_EQ(g_sDBPath, home + "/DBS");
    EXPECT_EQ(sqlText(U("SELECT bname FROM bstation WHERE code = 901")), U("재무팀"));
    EXPECT_EQ(tree(env->programFolder()), programBefore);
}

TEST_F(DesktopStartTest, AWritableProgramFolderKeepsItsOwnLayout)
{
    ASSERT_TRUE(Main());
    EXPECT_EQ(kw::os::programDataFolder(), env->programFolder());
    EXPECT_EQ(g_sDBPath, env->dataFolder());
    EXPECT_FALSE(QFileInfo::exists(xdg.path() + "/kwpay"));
}

TEST_F(DesktopStartTest, AReadOnlyDataFileOrFolderGivesOneKoreanMessage)
{
    struct Case {
        const char* name;
        bool fileOnly;
    };
    for (const Case c : {Case{"file", true}, Case{"folder", false}}) {
        SCOPED_TRACE(c.name);
        env->boxes().clear();
        const QString file = env->dataFolder() + "/dbMain.mdb";
        QFile::setPermissions(file, c.fileOnly ? kReadOnlyFile : kReadOnlyFile | QFileDevice::WriteOwner);
        QFile::setPermissions(env->dataFolder(), c.fileOnly ? kWritableFolder : kReadOnlyFolder);
        const QByteArray before = [&] { QFile f(file); f.open(QIODevice::ReadOnly); return f.readAll(); }();

        EXPECT_FALSE(Main());
        ASSERT_EQ(env->boxes().count(), 1) << boxTexts().join("|").toStdString();
        EXPECT_TRUE(env->boxes().last().text.startsWith(U("데이터 파일이 읽기 전용이라")));
        EXPECT_TRUE(env->boxes().last().text.contains(U("데이터는 바뀌지 않았습니다.")));
        EXPECT_TRUE(env->boxes().last().text.endsWith(kw::ui::nameInText(file)));
        EXPECT_FALSE(loginShown());
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        EXPECT_EQ(f.readAll(), before);

        QFile::setPermissions(env->dataFolder(), kWritableFolder);
        QFile::setPermissions(file, kReadOnlyFile | QFileDevice::WriteOwner);
        DestroyApp();
        ReleaseSingleInstance();
    }
}
// An installed program that was updated: the user's data folder keeps the statutory tables file of the
// earlier installation (without the pension bounds). The start renews that copy from the program
// folder when the program's file is newer, before the file is opened; a copy as new or newer stays.
TEST_F(DesktopStartTest, AnOlderStatutoryFileInTheUsersDataFolderIsRenewedAtStart)
{
    const QString shipped = env->dataFolder() + "/dbTaxList.mdb";
    const int shippedVersion = TaxDBFileVersion(shipped);
    ASSERT_GT(shippedVersion, 0);
    const QString home = xdg.path() + "/kwpay";
    const QString copy = home + "/DBS/dbTaxList.mdb";
    struct Case {
        const char* name;
        int version;        // the user's copy's user_version
        bool renewed;
    };
    installReadOnly();
    // Version 1 shipped the pension bounds from 2020-07 only; the bounds of earlier pay months came after it.
    for (const Case c : {Case{"older, without the pension bounds", 0, true},
                         Case{"first with the pension bounds, from 2020-07 only", 1, true},
                         Case{"as new", shippedVersion, false}, Case{"newer", shippedVersion + 1, false}}) {
        SCOPED_TRACE(c.name);
        env->boxes().clear();
        QDir().mkpath(home + "/DBS");
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(shipped, copy));
        QFile::setPermissions(copy, kReadOnlyFile | QFileDevice::WriteOwner);
        // An older copy lacks the pension bounds; one as new or newer that stays holds them, or
        // the start would refuse it.
        execOn(copy, QStringLiteral("%1CREATE TABLE usercopy (x); PRAGMA user_version = %2")
                         .arg(c.renewed ? QStringLiteral("DROP TABLE pensionbound; ") : QString())
                         .arg(c.version));
        if (HasFatalFailure()) return;

        ASSERT_TRUE(Main()) << boxTexts().join("|").toStdString();
        EXPECT_EQ(env->boxes().count(), 0) << boxTexts().join("|").toStdString();
        ASSERT_TRUE(g_cnTax);
        EXPECT_EQ(g_cnTax->path(), copy);
        const auto tables = [](const char* name) {
            return GetTaxSQLValue(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = '%1'").arg(QString::fromLatin1(name))).toInt();
        };
        EXPECT_EQ(tables("pensionbound"), 1);
        EXPECT_EQ(tables("usercopy"), c.renewed ? 0 : 1);
        EXPECT_EQ(GetTaxSQLValue(QStringLiteral("PRAGMA user_version")).toInt(), c.renewed ? shippedVersion : c.version);
        EXPECT_FALSE(QFileInfo::exists(copy + ".part"));
        DestroyApp();
        closeAllWindows();
        ReleaseSingleInstance();
    }
    // A copy as new as the program's file is never renewed: one without a table ends the start
    // with one box that names the copy and the table.
    env->boxes().clear();
    QFile::remove(copy);
    ASSERT_TRUE(QFile::copy(shipped, copy));
    QFile::setPermissions(copy, kReadOnlyFile | QFileDevice::WriteOwner);
    execOn(copy, "DROP TABLE pensionbound");
    EXPECT_FALSE(Main());
    ASSERT_EQ(env->boxes().count(), 1) << boxTexts().join("|").toStdString();
    EXPECT_TRUE(boxTexts().first().contains(U("파일: ") + kw::ui::nameInText(copy) + "\r\n" + U("없는 테이블: pensionbound"))) << boxTexts().first().toStdString();
    DestroyApp();
    closeAllWindows();
    ReleaseSingleInstance();
}

// The earlier installation was cut off while writing its statutory file: the user's copy carries a
// hot journal (a real writer killed in its transaction). The renewal never leaves that journal
// beside the new file: the start reads the new tables, and so does a later read-write open, which
// would play an old journal into whatever file lies beside it. A renewal that fails names its cause
// and goes on with the old copy (its own journal played back into it), or ends the start when the
// old copy can't be opened either.
TEST_F(DesktopStartTest, ARenewedStatutoryFileNeverInheritsTheOldCopysJournal)
{
    const QString shipped = env->dataFolder() + "/dbTaxList.mdb";
    const int shippedVersion = TaxDBFileVersion(shipped);
    ASSERT_GT(shippedVersion, 0);
    const QString home = xdg.path() + "/kwpay";
    const QString copy = home + "/DBS/dbTaxList.mdb";
    enum class Old { Interrupted, NoDatabase };
    struct Case {
        const char* name;
        Old old;
        bool renewalFails;   // something in the way of the new file (a folder under its temporary name)
        const char* says;    // the one box, or none
        bool starts;
    };
    installReadOnly();
    for (const Case c : {Case{"renewed", Old::Interrupted, false, nullptr, true},
                         Case{"not renewed, the old copy opens", Old::Interrupted, true, "이전 세액표로 계속합니다", true},
                         Case{"not renewed, the old copy is no database", Old::NoDatabase, true, "이전 세액표 파일도 열 수 없어", false}}) {
        SCOPED_TRACE(c.name);
        env->boxes().clear();
        QDir(home + "/DBS").removeRecursively();
        QDir().mkpath(home + "/DBS");
        if (c.old == Old::Interrupted) {
            ASSERT_TRUE(QFile::copy(shipped, copy));
            QFile::setPermissions(copy, kReadOnlyFile | QFileDevice::WriteOwner);
            execOn(copy, "DROP TABLE pensionbound; PRAGMA user_version = 0");
            killWriterIn(copy);
        } else {
            QFile f(copy);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(8192, 'x'));
        }
        if (c.renewalFails) QDir().mkpath(copy + ".part/in-the-way");

        EXPECT_EQ(Main(), c.starts) << boxTexts().join("|").toStdString();
        if (c.says) {
            ASSERT_EQ(env->boxes().count(), 1) << boxTexts().join("|").toStdString();
            EXPECT_TRUE(env->boxes().last().text.contains(U(c.says))) << boxTexts().join("|").toStdString();
            EXPECT_TRUE(env->boxes().last().text.contains(QString::fromLocal8Bit(std::strerror(EISDIR))));
            EXPECT_TRUE(env->boxes().last().text.endsWith(copy));
        } else {
            EXPECT_EQ(env->boxes().count(), 0) << boxTexts().join("|").toStdString();
        }
        EXPECT_EQ(loginShown(), c.starts);
        if (c.starts) {
            ASSERT_TRUE(g_cnTax);
            EXPECT_EQ(g_cnTax->path(), copy);
            const int version = c.renewalFails ? 0 : shippedVersion;
            EXPECT_EQ(GetTaxSQLValue(QStringLiteral("PRAGMA user_version")).toInt(), version);
            EXPECT_EQ(GetTaxSQLValue(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'pensionbound'")).toInt(),
                      c.renewalFails ? 0 : 1);
            // The killed writer's rows never reached either file.
            EXPECT_EQ(GetTaxSQLValue(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'kw_holder_rows'")).toInt(), 0);
            for (const char* suffix : {"-journal", "-wal", "-shm"}) EXPECT_FALSE(QFileInfo::exists(copy + suffix)) << suffix;
            DestroyApp();
            const FileState after = readWrite(copy, "pensionbound");
            EXPECT_EQ(after.version, version);
            EXPECT_EQ(after.hasTable, !c.renewalFails);
        }
        DestroyApp();
        closeAllWindows();
        ReleaseSingleInstance();
    }
}

// The user's data folder can't be written (its write permission taken away) while its statutory
// file carries the journal of a write that was cut off, or is only older: the start's box names the
// missing write permission and the folder, never a disk error.
TEST_F(DesktopStartTest, AStatutoryFileInAFolderThatCantBeWrittenNamesThePermissionAndTheFolder)
{
    const QString shipped = env->dataFolder() + "/dbTaxList.mdb";
    const QString folder = xdg.path() + "/kwpay/DBS";
    const QString copy = folder + "/dbTaxList.mdb";
    installReadOnly();
    ASSERT_TRUE(Main()) << boxTexts().join("|").toStdString();   // the first start fills the user's folder
    DestroyApp();
    closeAllWindows();
    ReleaseSingleInstance();
    for (const bool journal : {true, false}) {
        SCOPED_TRACE(journal ? "with a cut-off journal" : "older only");
        env->boxes().clear();
        QFile::setPermissions(folder, kWritableFolder);
        for (const QString& f : {copy, copy + "-journal"}) QFile::remove(f);
        ASSERT_TRUE(QFile::copy(shipped, copy));
        QFile::setPermissions(copy, kReadOnlyFile | QFileDevice::WriteOwner);
        execOn(copy, "DROP TABLE pensionbound; PRAGMA user_version = 0");
        if (journal) killWriterIn(copy);
        if (HasFatalFailure()) return;
        QFile::setPermissions(folder, kReadOnlyFolder);

        // The main database shares the folder: the start ends either way, the renewal's box first.
        EXPECT_FALSE(Main());
        ASSERT_GE(env->boxes().count(), 1);
        if (journal) EXPECT_EQ(env->boxes().count(), 1) << boxTexts().join("|").toStdString();
        const QString text = env->boxes().shown().first().text;
        EXPECT_TRUE(text.contains(U("쓰기 권한이 없"))) << text.toStdString();
        EXPECT_TRUE(text.contains(kw::ui::nameInText(folder) + "\r\n")) << text.toStdString();
        EXPECT_FALSE(text.contains("I/O", Qt::CaseInsensitive) || text.contains(U("디스크 오류"))) << text.toStdString();
        EXPECT_EQ(QFileInfo::exists(copy + "-journal"), journal);
        DestroyApp();
        closeAllWindows();
        ReleaseSingleInstance();
    }
    QFile::setPermissions(folder, kWritableFolder);
}
} // namespace
