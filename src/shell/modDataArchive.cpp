#include "shell/modDataArchive.h"
#include "controls/address/modZipDB.h"
#include "core/db/DBIndexes.h"
#include "core/db/modDBPatch.h"
#include "core/db/modTaxDB.h"
#include "platform/db/Connection.h"
#include "platform/db/SqliteFiles.h"
#include "platform/msg/MsgBox.h"
#include "platform/os/LockFile.h"
#include "platform/zip/ZipArchive.h"
#include "shell/DataFolderLock.h"
#include "shell/OwnSchema.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <list>
#include <memory>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace kw::backup {

using kw::ui::nameInText;
namespace {

const QString kMainDatabase = QStringLiteral("dbMain.mdb");

// The files SQLite keeps beside a database while it works on it.
const QLatin1String kJournalSuffixes[] = {QLatin1String("-journal"), QLatin1String("-wal"), QLatin1String("-shm")};

// Names beside the data folder <name>: the swap marker, the lock of a restore, its folders.
const QLatin1String kMarkerSuffix(".restore-swap");
const QLatin1String kLockSuffix(".restore-lock");
const QLatin1String kStagingInfix(".restore-staging-");
const QLatin1String kAsideInfix(".restore-aside-");
// Room a swap keeps on the disk for the marker files of its end (see reserveRoom).
const QLatin1String kRoomSuffix(".restore-room");
constexpr qint64 kRoomBytes = 256 * 1024;
// The backup folder's lock and the snapshots of a backup: ".<archive name>.snapshots".
const QLatin1String kBackupLock(".backup-lock");
const QLatin1String kSnapshotSuffix(".snapshots");

constexpr QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOwnerFolder = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
// The read and write permissions a data file keeps through a restore.
constexpr QFileDevice::Permissions kFileModes = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                                QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;

// The test seam of SetFolderListingSeam.
std::function<void(const QString&)>& folderListingSeam()
{
    static std::function<void(const QString&)> seam;
    return seam;
}

// Every listing of a folder's entries the backup and the restore make goes through these two.
QStringList namesIn(const QString& folder, QDir::Filters filters, QDir::SortFlags sort = QDir::NoSort, const QStringList& patterns = {})
{
    if (folderListingSeam()) folderListingSeam()(folder);
    return QDir(folder).entryList(patterns, filters, sort);
}
QFileInfoList infosIn(const QString& folder, QDir::Filters filters, QDir::SortFlags sort = QDir::NoSort, const QStringList& patterns = {})
{
    if (folderListingSeam()) folderListingSeam()(folder);
    return QDir(folder).entryInfoList(patterns, filters, sort);
}

bool isDatabase(const QString& path)
{
    // Only a plain file (or a link to one) is read, and the open never waits: a named pipe under a
    // database's name would hold it up until something writes into it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    char head[16] = {};
    const bool database = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::pread(fd, head, sizeof head, 0) == ssize_t(sizeof head) &&
                          QByteArray(head, sizeof head) == QByteArray("SQLite format 3\0", 16);
    ::close(fd);
    return database;
}

// The name of a settings backup the program leaves in the data folder ("환경설정_<stamp>.mdb").
bool isSettingsBackupName(const QString& name)
{
    return name.startsWith(QStringLiteral("환경설정")) && name.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive) &&
           !name.contains(QLatin1Char('/'));
}

// The settings backups are text files under that name, not databases.
bool isSettingsBackup(const QFileInfo& fi) { return isSettingsBackupName(fi.fileName()) && !isDatabase(fi.absoluteFilePath()); }

// A database of the data folder: a SQLite file, or a file named .mdb that is not a settings backup.
bool isDatabaseEntry(const QFileInfo& fi)
{
    if (isDatabase(fi.absoluteFilePath())) return true;
    return fi.suffix().compare(QLatin1String("mdb"), Qt::CaseInsensitive) == 0 && !isSettingsBackup(fi);
}

// The database name a journal, WAL or shared-memory file belongs to; empty for any other name.
QString journalBase(const QString& name)
{
    for (const QLatin1String& suffix : kJournalSuffixes)
        if (name.size() > suffix.size() && name.endsWith(suffix, Qt::CaseInsensitive)) return name.chopped(suffix.size());
    return QString();
}

// True when the folder is the root of a file system of its own (another disk mounted there).
bool isMountPoint(const QString& folder)
{
    struct stat self {}, parent {};
    const QString up = QFileInfo(folder).absolutePath();
    if (up == folder) return false;
    return ::stat(QFile::encodeName(folder).constData(), &self) == 0 &&
           ::stat(QFile::encodeName(up).constData(), &parent) == 0 && self.st_dev != parent.st_dev;
}

// Why the lock file of the data folder could not be opened for the restore, by what lies there.
QString lockFileProblem(const QString& path)
{
    const QFileInfo fi(path);
    if (fi.isSymLink() && !fi.exists())
        return QStringLiteral("데이터 폴더의 복구 작업 파일(") + fi.fileName() +
               QStringLiteral(")이 없는 파일을 가리키는 링크라서 열 수 없습니다.\n그 링크를 지운 뒤 다시 복구하세요.");
    if (fi.isDir())
        return QStringLiteral("데이터 폴더에 복구 작업 파일(") + fi.fileName() +
               QStringLiteral(")과 같은 이름의 폴더가 있어 파일을 열 수 없습니다.\n그 폴더를 지우거나 옮긴 뒤 다시 복구하세요.");
    return QStringLiteral("복구 작업 파일을 열 수 없습니다.\n데이터 폴더에 쓰기 권한이 있는지 확인하세요.");
}

// A journal or WAL file that SQLite would play back into a database beside it: its header holds
// something (a journal whose first byte is zero, or an empty file, is never played). Shared memory
// files hold nothing of the data.
bool holdsWrite(const QString& path)
{
    if (path.endsWith(QLatin1String("-shm"), Qt::CaseInsensitive)) return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return true;
    const QByteArray header = f.read(32);
    return header.count('\0') != header.size();
}

bool keepGoing(const Progress& progress, int done, int total) { return !progress || progress(done, total); }

// A file of the database open on `db` (or, when it could not be opened, of the database at `path`)
// that SQLite was kept from opening because it is no plain file, named with what lies there; empty
// when there was none.
QString refusedFile(sqlite3* db, const QString& path = QString())
{
    const QString again = QStringLiteral("다시 하세요.");
    QString refused = kw::db::takeRefusedFile(db, kw::db::stoppedWorkText(), again);
    if (refused.isEmpty() && !path.isEmpty()) refused = kw::db::takeRefusedFile(path, kw::db::stoppedOpenText(), again);
    return refused;
}

// The failure on `db` (opened from `path`): a refused file as above, otherwise the engine's words.
QString sqliteError(sqlite3* db, const QString& path = QString())
{
    if (const QString refused = refusedFile(db, path); !refused.isEmpty()) return refused;
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

// A restore (backup) step that could not write beside the data folder (in the backup folder): what
// failed, what to check, and the path (for a restore: the path as a message names it, or why).
QString restoreCannot(const QString& what, const QString& detail)
{
    return what + QStringLiteral("\n데이터 폴더와 그 옆에 쓰기 권한과 빈 공간이 있는지 확인한 뒤 다시 복구하세요.\n") + detail;
}
QString backupCannot(const QString& what, const QString& path)
{
    return what + QStringLiteral("\n백업 폴더에 쓰기 권한과 빈 공간이 있는지 확인한 뒤 다시 백업하세요.\n") + nameInText(path);
}

using kw::zip::IsDiskFull;
using kw::zip::SystemErrorText;

// Writes a whole new file and syncs it; 0, or the errno of the step that failed (the file is then
// removed). `fault` is the test seam of RestoreOptions::writeFault.
int writeNewFile(const QString& path, const QByteArray& bytes, const WriteFault& fault)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    int error = kw::zip::WriteAll(fd, path, bytes.constData(), bytes.size(), fault);
    if (!error && ::fsync(fd) != 0) error = errno;
    ::close(fd);
    if (error) QFile::remove(path);
    return error;
}

bool pathExists(const QString& path)
{
    const QFileInfo fi(path);
    return fi.exists() || fi.isSymLink();
}

// A rename that is one step on disk (never a copy): the file is either here or there.
bool moveFile(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Writes what the system holds of a file or folder to the disk, so that a rename or a write made
// before stays after a power cut.
void syncPath(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool makeOwnerFolder(const QString& path)
{
    if (!QDir().mkdir(path)) return false;
    return QFile::setPermissions(path, kOwnerFolder);
}

QString cleanFolder(const QString& folder) { return QDir::cleanPath(QFileInfo(folder).absoluteFilePath()); }
QString parentOf(const QString& folder) { return QFileInfo(folder).absolutePath(); }
QString besideFolder(const QString& folder, const QString& suffix)
{
    return parentOf(folder) + QLatin1Char('/') + QFileInfo(folder).fileName() + suffix;
}

// A folder beside `folder` named after it with an infix and a stamp, not yet existing.
QString siblingFolder(const QString& folder, const QLatin1String& infix)
{
    const QString base = besideFolder(folder, infix + QString::number(QDateTime::currentMSecsSinceEpoch()));
    QString path = base;
    for (int n = 2; pathExists(path); ++n) path = base + QLatin1Char('_') + QString::number(n);
    return path;
}

// ---- databases --------------------------------------------------------------------------------

// One SQLite handle, closed with the object.
class Db {
public:
    Db() = default;
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;
    ~Db() { close(); }
    bool open(const QString& path, int flags)
    {
        close();
        m_path = path;
        m_refused = kw::db::sideFileProblem(path);
        // Nothing is opened beside another database's WAL (SQLite would play it into this one), nor
        // beside one that can't be read.
        if (m_refused.isEmpty())
            m_refused = kw::db::walInTheWayText(path, kw::db::stoppedOpenText(), QStringLiteral("다시 하세요."));
        if (!m_refused.isEmpty()) return false;
        return kw::db::openSqlite(path, &m_db, flags) == SQLITE_OK;
    }
    void close()
    {
        if (m_db) sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    sqlite3* handle() const { return m_db; }
    QString error() const { return m_refused.isEmpty() ? sqliteError(m_db, m_path) : m_refused; }
    int exec(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }
    // The first column of each row of a statement with at most one text parameter.
    bool rows(const char* sql, QStringList* out, const QString& parameter = QString())
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK) return false;
        if (!parameter.isNull()) {
            const QByteArray p = parameter.toUtf8();
            sqlite3_bind_text(st, 1, p.constData(), int(p.size()), SQLITE_TRANSIENT);
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            *out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return rc == SQLITE_DONE;
    }

private:
    sqlite3* m_db = nullptr;
    QString m_path;
    QString m_refused;   // why open() did not open the file at all
};

// The words of a check that can't open the file for what lies beside it (Connection.h): the journal
// of a cut-off save it can't play back, or another database's WAL.
QString checkBlocked(const QString& path)
{
    return kw::db::openBlockedBeside(path, QStringLiteral("확인할 수 없습니다."), QStringLiteral("다시 하세요."));
}

// Opens a database for a check, which only reads; why says the problem of a file that is no
// database. The connection may write as the program's own does: a journal that a writer cut off
// left beside the file is played back into it at the first read, where a read-only connection
// refuses the file and the check would take it for damaged. Where the file or its folder can't be
// written nothing is opened, and why says so.
bool openForCheck(Db& db, const QString& path, QString* why)
{
    const QFileInfo fi(path);
    if (fi.isFile() && fi.size() == 0) {
        if (why) *why = QStringLiteral("비어 있는 파일입니다.");
        return false;
    }
    if (!isDatabase(path)) {
        if (why) *why = QStringLiteral("데이터베이스 파일이 아닙니다.");
        return false;
    }
    if (const QString blocked = checkBlocked(path); !blocked.isEmpty()) {
        if (why) *why = blocked;
        return false;
    }
    if (!db.open(path, SQLITE_OPEN_READWRITE)) {
        if (why) *why = db.error();
        return false;
    }
    return true;
}

// Every object of the database is one the program makes (OwnSchema.h): a trigger, a view, a
// constraint or an index of another program would run or answer inside the program's own
// statements. False with *why naming the first of the others.
bool onlyOwnSchema(Db& db, OwnDatabase which, QString* why)
{
    QStringList foreign;
    QString error;
    if (!ForeignSchemaObjects(db.handle(), which, &foreign, &error)) {
        if (why) *why = error;
        return false;
    }
    if (foreign.isEmpty()) return true;
    constexpr int kNamed = 5;
    QStringList named;
    for (const QString& object : foreign.mid(0, kNamed)) named << (object.size() > 120 ? object.left(117) + QStringLiteral("...") : object);
    if (foreign.size() > kNamed) named << QStringLiteral("외 %1개").arg(foreign.size() - kNamed);
    if (why)
        *why = QStringLiteral("급여관리 프로그램이 만들지 않은 데이터베이스 구조가 들어 있습니다. (") + named.join(QStringLiteral(", ")) +
               QLatin1Char(')');
    return false;
}

// Every column the program reads and writes is in the database, or the schema upgrade adds it to
// a database of that version: without it every window that uses the table fails. False with *why
// naming the missing columns.
bool ownColumnsThere(Db& db, OwnDatabase which, int schemaVersion, QString* why)
{
    QStringList missing;
    QString error;
    if (!MissingOwnColumns(db.handle(), which, schemaVersion, &missing, &error)) {
        if (why) *why = error;
        return false;
    }
    if (missing.isEmpty()) return true;
    constexpr int kNamed = 8;
    QStringList named = missing.mid(0, kNamed);
    if (missing.size() > kNamed) named << QStringLiteral("외 %1개").arg(missing.size() - kNamed);
    if (why)
        *why = QStringLiteral("급여관리 프로그램이 쓰는 열이 데이터베이스에 없습니다. (없는 열: ") + named.join(QStringLiteral(", ")) +
               QLatin1Char(')');
    return false;
}

// Every table the program reads is in the database (OwnSchema.h). False with the tables it lacks
// in *missing, or with *why when the schema can't be read (*missing then stays empty).
bool ownTablesThere(Db& db, OwnDatabase which, QStringList* missing, QString* why)
{
    QString error;
    if (!MissingOwnTables(db.handle(), which, missing, &error)) {
        if (why) *why = error;
        return false;
    }
    return missing->isEmpty();
}

// The rows the installation brings and the program never makes again nor deletes (OwnSchema.h):
// a database without one of them was not made by the program, and after its restore nobody could
// log in, employees or entries would no longer be listed, or no month could be calculated. The
// start holds the data folder's files against the same rows. False with *why naming them.
bool ownRowsThere(Db& db, OwnDatabase which, QString* why)
{
    QStringList missing;
    QString error;
    if (!MissingOwnRows(db.handle(), which, &missing, &error)) {
        if (why) *why = error;
        return false;
    }
    if (missing.isEmpty()) return true;
    if (why)
        *why = (which == OwnDatabase::Main ? QStringLiteral("급여관리 프로그램이 설치할 때 넣는 기본 자료가 없습니다.")
                                           : QStringLiteral("세액표 파일에 급여 계산에 쓰는 자료가 없습니다.")) +
               QStringLiteral(" (없는 자료: ") + missing.join(QStringLiteral(", ")) + QLatin1Char(')');
    return false;
}

// The main database's schema version: the program reads it from the options and upgrades any
// older version; a database without it counts as the oldest. False with *why when it can't be read.
bool schemaVersionOf(Db& db, int* version, QString* why)
{
    QStringList stored;
    if (!db.rows("SELECT optvalue FROM options WHERE optname = ?1 COLLATE NOCASE", &stored, QStringLiteral("DBVer"))) {
        if (why) *why = db.error();
        return false;
    }
    const QString text = stored.value(0, QStringLiteral("0")).trimmed();
    bool number = false;
    *version = text.toInt(&number);
    if (!number || *version < 0) {
        if (why) *why = QStringLiteral("데이터베이스의 버전을 읽을 수 없습니다. (") + text + QLatin1Char(')');
        return false;
    }
    return true;
}

// The staged main database gets back the program's indexes that its version already had and the
// file lacks (a tool dropped them, a copy left them out). An index holds no data of its own, so the
// restored rows stay exactly the archive's, and it is made in the staged copy, never in the data
// folder: a failure leaves the folder as it was. A unique index whose key the rows hold more than
// once stays out, as the schema upgrade leaves it out (the archive is still the clerk's data): the
// saves keep the key single themselves, and the start makes the index once the rows allow it and
// tells the clerk which records are doubled. A database of a version before the indexes gets them
// from the upgrade at the next start. False with *why (and the SQLite code in *code) when the copy
// can't be written.
bool remakeOwnIndexes(const QString& path, QString* why, int* code)
{
    Db db;
    int version = 0;
    const bool opened = db.open(path, SQLITE_OPEN_READWRITE);
    if (!opened || !schemaVersionOf(db, &version, why)) {
        if (!opened && why) *why = db.error();
        *code = db.handle() ? sqlite3_extended_errcode(db.handle()) : SQLITE_NOMEM;
        return false;
    }
    if (version < kIndexesVersion) return true;
    for (const kw::dbindex::IndexDef& index : kw::dbindex::kMainIndexes) {
        QStringList found, doubled;
        if (!db.rows("SELECT name FROM sqlite_master WHERE type = 'index' AND name = ?1 COLLATE NOCASE", &found,
                     QString::fromUtf8(index.name)) ||
            (found.isEmpty() && index.unique && !db.rows(kw::dbindex::DuplicateKeysSql(index).c_str(), &doubled)) ||
            (found.isEmpty() && doubled.isEmpty() && db.exec(kw::dbindex::CreateIndexSql(index).c_str()) != SQLITE_OK)) {
            if (why) *why = db.error();
            *code = sqlite3_extended_errcode(db.handle());
            return false;
        }
    }
    return true;
}

// Takes the database at `path` for the swap: other connections must have ended their work within
// the time-out, and none can start until the lock ends. A database in WAL mode first goes back to
// a rollback journal, so that no WAL file of it stays beside the file that replaces it. A hot
// journal left by a writer that died is rolled back into this file by SQLite on the first read.
class ExclusiveLock {
public:
    bool take(const QString& path, int timeoutMs, QString* why)
    {
        if (!m_db.open(path, SQLITE_OPEN_READWRITE)) {
            *why = m_db.error();
            return false;
        }
        sqlite3_busy_timeout(m_db.handle(), timeoutMs);
        QStringList mode;
        if (!m_db.rows("PRAGMA journal_mode", &mode)) {
            *why = m_db.error();
            return false;
        }
        if (mode.value(0).compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0) {
            mode.clear();
            if (!m_db.rows("PRAGMA journal_mode = DELETE", &mode) ||
                mode.value(0).compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0) {
                *why = m_db.error();
                return false;
            }
        }
        if (m_db.exec("BEGIN EXCLUSIVE") != SQLITE_OK) {
            *why = m_db.error();
            return false;
        }
        m_held = true;
        return true;
    }
    ~ExclusiveLock()
    {
        if (m_held) m_db.exec("ROLLBACK");
    }

private:
    Db m_db;
    bool m_held = false;
};

// A staged database brought to rest: its own journal or WAL (packed beside it) is played back or
// checkpointed by its first read, and it is left in rollback-journal mode. What is still beside it
// then holds nothing SQLite would use (a journal that is not hot) and is removed.
bool settleDatabase(const QString& path, QString* why, int* code)
{
    {
        Db db;
        QStringList rows;
        if (!db.open(path, SQLITE_OPEN_READWRITE) || !db.rows("SELECT count(*) FROM sqlite_master", &rows) ||
            !db.rows("PRAGMA journal_mode = DELETE", &rows)) {
            *why = db.error();
            *code = db.handle() ? sqlite3_extended_errcode(db.handle()) : SQLITE_NOMEM;
            return false;
        }
    }
    // SQLite names them after the file exactly (the archive's own were removed before).
    for (const QLatin1String& suffix : kJournalSuffixes) QFile::remove(path + suffix);
    return true;
}

// ---- the swap ---------------------------------------------------------------------------------

struct SwapEntry {
    QString name;                                 // file name in the staging and the data folder
    bool hadOld = false;                          // the data folder had a file of that name
    QFileDevice::Permissions mode = kOwnerFile;   // the old file's permissions, which the new one takes
};

// Where a swap is going. The marker says it at every moment: finishing (the first marker),
// undoing (a rename failed), or its renames are all done and only its folders are left to remove.
enum class Direction { Finish, Undo, Finished, Undone };
const char* const kDirectionNames[] = {"finish", "undo", "finished", "undone"};

struct Swap {
    QString dataFolder;
    QString staging;
    QString aside;
    Direction direction = Direction::Finish;
    QList<SwapEntry> entries;
    WriteFault writeFault;   // the restore's test seam; none in a recovery
};

QByteArray markerBytes(const Swap& s)
{
    QJsonArray entries;
    for (const SwapEntry& e : s.entries)
        entries.append(QJsonObject{{QStringLiteral("name"), e.name},
                                   {QStringLiteral("old"), e.hadOld},
                                   {QStringLiteral("mode"), int(e.mode.toInt())}});
    const QJsonObject root{{QStringLiteral("dataFolder"), s.dataFolder},
                           {QStringLiteral("staging"), QFileInfo(s.staging).fileName()},
                           {QStringLiteral("aside"), QFileInfo(s.aside).fileName()},
                           {QStringLiteral("direction"), QString::fromLatin1(kDirectionNames[int(s.direction)])},
                           {QStringLiteral("entries"), entries}};
    return QJsonDocument(root).toJson();
}

bool writeMarker(const Swap& s, QString* why)
{
    const QString path = SwapMarkerPath(s.dataFolder);
    const QString temp = path + QStringLiteral(".new");
    QFile::remove(temp);
    int error = writeNewFile(temp, markerBytes(s), s.writeFault);
    if (!error && !moveFile(temp, path)) error = errno;
    if (error) {
        QFile::remove(temp);
        *why = (IsDiskFull(error) ? QStringLiteral("디스크 공간이 부족하여 복구 기록 파일을 쓸 수 없습니다.")
                                : QStringLiteral("복구 기록 파일을 쓸 수 없습니다.")) +
               QStringLiteral("\r\n") + nameInText(path) + QStringLiteral("\r\n(") + SystemErrorText(error) + QLatin1Char(')');
        return false;
    }
    syncPath(parentOf(path));
    return true;
}

// The room a swap needs for its marker files, taken on the disk before the swap starts. A disk that
// fills up meanwhile (another program writing) can't stop the swap half-way: its undo and its end
// free this room first, then write their marker into it.
bool reserveRoom(const Swap& s, QString* why)
{
    const QString path = besideFolder(s.dataFolder, kRoomSuffix);
    QFile::remove(path);
    const int error = writeNewFile(path, QByteArray(qMax(kRoomBytes, 4 * qint64(markerBytes(s).size())), '\0'), s.writeFault);
    if (!error) return true;
    *why = (IsDiskFull(error) ? QStringLiteral("디스크 공간이 부족하여 복구할 수 없습니다.\r\n") +
                                  QStringLiteral("데이터 폴더가 있는 디스크에 빈 공간을 만든 뒤 다시 복구하세요.")
                            : QStringLiteral("복구 작업 파일을 만들 수 없습니다.")) +
           QStringLiteral("\r\n") + nameInText(path) + QStringLiteral("\r\n(") + SystemErrorText(error) + QLatin1Char(')');
    return false;
}
void freeRoom(const QString& dataFolder) { QFile::remove(besideFolder(dataFolder, kRoomSuffix)); }

bool plainName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\'));
}

// What lies in the place of the swap's marker when it is no plain file, named for the clerk with
// what to do ("" for a file, or for nothing there). No restore makes anything but a file there.
QString markerNotAFile(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || S_ISREG(st.st_mode)) return QString();
    QString what;
    if (S_ISLNK(st.st_mode))
        what = QStringLiteral("데이터 폴더 옆의 복구 기록 파일 자리에 다른 곳을 가리키는 링크가 있어 읽을 수 없습니다.\r\n그 링크를 지운 뒤 ");
    else if (S_ISDIR(st.st_mode))
        what = QStringLiteral("데이터 폴더 옆에 복구 기록 파일과 같은 이름의 폴더가 있어 읽을 수 없습니다.\r\n그 폴더를 지우거나 옮긴 뒤 ");
    else
        what = QStringLiteral("데이터 폴더 옆의 복구 기록 파일 자리에 파일이 아닌 것이 있어 읽을 수 없습니다.\r\n그것을 지우거나 옮긴 뒤 ");
    return what + QStringLiteral("다시 시작하세요.\r\n") + nameInText(path);
}

bool readMarker(const QString& dataFolder, Swap* s, QString* why)
{
    const QString path = SwapMarkerPath(dataFolder);
    // Only a plain file is read, opened without waiting and without following a link: a named pipe
    // in the marker's place would keep the read waiting for a writer for good.
    QFile f;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    const bool plainFile = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const bool opened = plainFile && f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    if (!opened && fd >= 0) ::close(fd);
    QJsonParseError error;
    const QJsonDocument doc = opened ? QJsonDocument::fromJson(f.readAll(), &error) : QJsonDocument();
    const QJsonObject root = doc.object();
    const QString name = QFileInfo(dataFolder).fileName();
    const QString staging = root.value(QStringLiteral("staging")).toString();
    const QString aside = root.value(QStringLiteral("aside")).toString();
    // Only folders of this data folder's restores are touched, whatever the file says.
    bool ok = doc.isObject() && plainName(staging) && plainName(aside) && staging.startsWith(name + kStagingInfix) &&
              aside.startsWith(name + kAsideInfix);
    s->dataFolder = dataFolder;
    s->staging = parentOf(dataFolder) + QLatin1Char('/') + staging;
    s->aside = parentOf(dataFolder) + QLatin1Char('/') + aside;
    const QString direction = root.value(QStringLiteral("direction")).toString();
    bool known = false;
    for (int d = 0; d < 4; ++d)
        if (direction == QLatin1String(kDirectionNames[d])) {
            s->direction = Direction(d);
            known = true;
        }
    s->entries.clear();
    for (const QJsonValue& v : root.value(QStringLiteral("entries")).toArray()) {
        const QJsonObject o = v.toObject();
        SwapEntry e;
        e.name = o.value(QStringLiteral("name")).toString();
        e.hadOld = o.value(QStringLiteral("old")).toBool();
        e.mode = QFileDevice::Permissions::fromInt(o.value(QStringLiteral("mode")).toInt(int(kOwnerFile.toInt()))) & kFileModes;
        if (!(e.mode & QFileDevice::ReadOwner)) e.mode |= kOwnerFile;
        ok = ok && plainName(e.name);
        s->entries << e;
    }
    if (!ok || !known || s->entries.isEmpty()) {
        *why = QStringLiteral("복구 기록 파일을 읽을 수 없습니다.\r\n") + nameInText(path);
        return false;
    }
    return true;
}

// The journal files of a folder by the name of their database in lower case: one listing for a
// whole swap, however many files it moves.
QHash<QString, QStringList> journalsIn(const QString& folder)
{
    QHash<QString, QStringList> out;
    for (const QString& file : namesIn(folder, QDir::Files | QDir::Hidden | QDir::System))
        if (const QString base = journalBase(file); !base.isEmpty()) out[base.toLower()] << file;
    return out;
}

// One step of a swap's progress: the files done so far; false asks to stop (a restore then undoes
// the swap, a recovery goes on).
using SwapProgress = std::function<bool(int done)>;

enum class Run { Done, Stopped, Failed, Cancelled };

// The archive's file of the entry is in the data folder: it left the staging folder, and the old
// file it replaced (if there was one) is in the aside folder.
bool placed(const Swap& s, const SwapEntry& e)
{
    return !pathExists(QDir(s.staging).filePath(e.name)) && pathExists(QDir(s.dataFolder).filePath(e.name)) &&
           (!e.hadOld || pathExists(QDir(s.aside).filePath(e.name)));
}

// Puts the archive's files in place, entry by entry: the old file's journals and the old file move
// aside, the new file moves in. Each state between two renames is one the same run continues
// from, so a cut-off swap is finished by running this again. afterStep returns true to stop;
// progress is told of each entry in place and returning false cancels (Run::Cancelled).
Run finishSwap(const Swap& s, const std::function<bool()>& afterStep, QString* why, const SwapProgress& progress = {})
{
    const QDir data(s.dataFolder), staging(s.staging), aside(s.aside);
    if (!QFileInfo(s.aside).isDir() && !makeOwnerFolder(s.aside)) {
        *why = s.aside;
        return Run::Failed;
    }
    const auto stop = [&] { return afterStep && afterStep(); };
    // Only this swap moves files of the folder while it runs: the journals found now are all there are.
    const QHash<QString, QStringList> journals = journalsIn(s.dataFolder);
    int done = 0;
    for (const SwapEntry& e : s.entries) {
        if (progress && !progress(done++)) return Run::Cancelled;
        const QString staged = staging.filePath(e.name), target = data.filePath(e.name), old = aside.filePath(e.name);
        if (placed(s, e)) continue;
        if (!pathExists(staged)) {
            *why = staged;
            return Run::Failed;
        }
        // No journal or WAL of the old file may stay beside the new one.
        for (const QString& journal : journals.value(e.name.toLower())) {
            if (!pathExists(data.filePath(journal))) continue;   // gone since the folder was listed
            QFile::remove(aside.filePath(journal));
            if (!moveFile(data.filePath(journal), aside.filePath(journal))) {
                *why = data.filePath(journal);
                return Run::Failed;
            }
            QFile::setPermissions(aside.filePath(journal), kOwnerFile);
            if (stop()) return Run::Stopped;
        }
        if (pathExists(target)) {
            if (pathExists(old) || !moveFile(target, old)) {
                *why = target;
                return Run::Failed;
            }
            QFile::setPermissions(old, kOwnerFile);
            if (stop()) return Run::Stopped;
        }
        QFile::setPermissions(staged, e.mode);
        if (!moveFile(staged, target)) {
            *why = target;
            return Run::Failed;
        }
        if (stop()) return Run::Stopped;
    }
    syncPath(s.dataFolder);
    syncPath(s.aside);
    return Run::Done;
}

// Puts the old files back: the archive's files return to the staging folder, the old files and
// their journals to the data folder. Like finishSwap, it continues from any state between renames;
// progress is told of each entry done, its answer not heeded (an undo always goes to its end).
Run undoSwap(const Swap& s, QString* why, const SwapProgress& progress = {})
{
    const QDir data(s.dataFolder), staging(s.staging), aside(s.aside);
    const QHash<QString, QStringList> journals = journalsIn(s.aside);
    int done = 0;
    for (qsizetype i = s.entries.size() - 1; i >= 0; --i) {
        if (progress) progress(done++);
        const SwapEntry& e = s.entries[i];
        const QString staged = staging.filePath(e.name), target = data.filePath(e.name), old = aside.filePath(e.name);
        if (placed(s, e)) {
            if (!QFileInfo(s.staging).isDir() && !makeOwnerFolder(s.staging)) {
                *why = s.staging;
                return Run::Failed;
            }
            if (!moveFile(target, staged)) {
                *why = target;
                return Run::Failed;
            }
        }
        // With the archive's file gone back, a file still in the data folder is the old one, never
        // moved; whatever lies under its name in the aside folder then is no copy of it.
        if (pathExists(old) && !pathExists(target)) {
            QFile::setPermissions(old, e.mode);
            if (!moveFile(old, target)) {
                *why = target;
                return Run::Failed;
            }
        }
        for (const QString& journal : journals.value(e.name.toLower())) {
            if (pathExists(data.filePath(journal)) || !pathExists(aside.filePath(journal))) continue;
            QFile::setPermissions(aside.filePath(journal), e.mode);
            if (!moveFile(aside.filePath(journal), data.filePath(journal))) {
                *why = data.filePath(journal);
                return Run::Failed;
            }
        }
    }
    syncPath(s.dataFolder);
    return Run::Done;
}

// The staging and aside folders of earlier restores of this data folder.
QStringList leftoverFolders(const QString& dataFolder)
{
    const QString name = QFileInfo(dataFolder).fileName();
    QStringList out;
    const QDir parent(parentOf(dataFolder));
    for (const QString& entry : namesIn(parent.path(), QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks))
        if (entry.startsWith(name + kStagingInfix) || entry.startsWith(name + kAsideInfix)) out << parent.filePath(entry);
    return out;
}

// The swap's end, after its last rename: the marker says that the renames are done, the folders
// go, then the marker. Without that word in the marker the folders stay, so that a cut-off end
// never leaves a marker whose aside copies are half removed. afterStep as for finishSwap.
Run endSwap(Swap s, bool finished, const std::function<bool()>& afterStep = {}, QString* why = nullptr)
{
    s.direction = finished ? Direction::Finished : Direction::Undone;
    freeRoom(s.dataFolder);
    QString problem;
    if (!writeMarker(s, &problem)) {
        if (why) *why = problem;
        return Run::Failed;
    }
    if (afterStep && afterStep()) return Run::Stopped;
    QDir(s.staging).removeRecursively();
    QDir(s.aside).removeRecursively();
    QFile::remove(SwapMarkerPath(s.dataFolder));
    syncPath(parentOf(s.dataFolder));
    return Run::Done;
}

// RecoverDataFolder's work with the restore lock held.
RecoveryResult recoverLocked(const QString& folder, const Progress& progress = {})
{
    RecoveryResult res;
    res.dataFolder = folder;
    if (pathExists(SwapMarkerPath(folder))) {
        res.error = markerNotAFile(SwapMarkerPath(folder));
        if (!res.error.isEmpty()) {
            res.what = Recovery::Failed;
            res.recordNotAFile = true;
            return res;
        }
        Swap s;
        if (!readMarker(folder, &s, &res.error)) {
            res.what = Recovery::Failed;
            return res;
        }
        QString why;
        Run run = Run::Failed;
        freeRoom(folder);
        // The clerk sees the swap's files go by; nothing stops it.
        const int total = int(s.entries.size());
        const SwapProgress shown = [&](int done) {
            keepGoing(progress, done, total);
            return true;
        };
        if (s.direction == Direction::Finish || s.direction == Direction::Undo) shown(0);
        switch (s.direction) {
        case Direction::Finished: run = Run::Done; res.what = Recovery::Finished; break;
        case Direction::Undone: run = Run::Done; res.what = Recovery::Undone; break;
        case Direction::Finish:
            run = finishSwap(s, {}, &why, shown);
            if (run == Run::Done) res.what = Recovery::Finished;
            break;
        case Direction::Undo: break;
        }
        if (run != Run::Done) {
            // A swap that can't go on is undone; the marker says so first, in case this stops too.
            s.direction = Direction::Undo;
            if (writeMarker(s, &why) && undoSwap(s, &why, shown) == Run::Done) {
                run = Run::Done;
                res.what = Recovery::Undone;
            }
        }
        if (run == Run::Done) {
            run = endSwap(s, res.what == Recovery::Finished, {}, &why);
            // The renames are all done: the data folder is whole, only the swap's end is not written.
            res.dataWhole = run != Run::Done;
            shown(total);
        }
        if (run != Run::Done) {
            res.what = Recovery::Failed;
            res.error = why;
            return res;
        }
    }
    const QStringList left = leftoverFolders(folder);
    if (res.what == Recovery::Nothing && !left.isEmpty()) res.what = Recovery::Cleared;
    for (const QString& f : left) QDir(f).removeRecursively();
    QFile::remove(SwapMarkerPath(folder) + QStringLiteral(".new"));
    freeRoom(folder);
    return res;
}

std::unique_ptr<kw::os::LockFile> restoreLock(const QString& folder)
{
    return std::make_unique<kw::os::LockFile>(besideFolder(folder, kLockSuffix));
}

// Takes the restore lock of the data folder. A lock whose restore has ended (its process gone, the
// machine off) is free; so is a plain file there that names no restore (empty, as a restore cut off
// while it made its lock or a disk that filled up then leaves it, or any other text). Only a plain
// file in the lock's place is ever opened, and nothing waits on it: anything else there (a named
// pipe, a link, a folder) is named by restoreLockProblem.
bool takeRestoreLock(kw::os::LockFile& lock, const QString&) { return lock.tryLock(0); }

// Why the restore lock of the data folder could not be taken, in the clerk's words with what to do
// ("다시 복구하세요." or "다시 시작하세요.": `again`) and the path; empty when another restore holds
// it. The lock file says nothing of the cause: what lies in its place is looked at, and where
// nothing lies a file is made beside it the same way, for the system to say why that fails.
QString restoreLockProblem(const QString& folder, const QString& again)
{
    const QString path = besideFolder(folder, kLockSuffix);
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0) {
        QString what;
        if (S_ISLNK(st.st_mode))
            what = QFileInfo(path).exists() ? QStringLiteral("데이터 폴더 옆의 복구 작업 파일 자리에 다른 곳을 가리키는 링크가 있어 복구 작업 파일을 만들 수 없습니다.\n그 링크를 지운 뒤 ")
                                            : QStringLiteral("데이터 폴더 옆의 복구 작업 파일이 없는 파일을 가리키는 링크라서 복구 작업 파일을 만들 수 없습니다.\n그 링크를 지운 뒤 ");
        else if (S_ISDIR(st.st_mode))
            what = QStringLiteral("데이터 폴더 옆에 복구 작업 파일과 같은 이름의 폴더가 있어 복구 작업 파일을 만들 수 없습니다.\n그 폴더를 지우거나 옮긴 뒤 ");
        else if (!S_ISREG(st.st_mode))
            what = QStringLiteral("데이터 폴더 옆의 복구 작업 파일 자리에 파일이 아닌 것이 있어 복구 작업 파일을 만들 수 없습니다.\n그것을 지우거나 옮긴 뒤 ");
        if (!what.isEmpty()) return what + again + QStringLiteral("\n") + nameInText(path);
        return QString();   // a lock file: the restore that made it still runs
    }
    const QString probe = path + QStringLiteral(".probe");
    QFile::remove(probe);
    const int error = writeNewFile(probe, QByteArray(128, '\n'), {});
    QFile::remove(probe);
    if (error == EEXIST) return QString();
    const QString detail = QStringLiteral("\n") + nameInText(path) + (error ? QStringLiteral("\n(") + SystemErrorText(error) + QLatin1Char(')') : QString());
    if (IsDiskFull(error))
        return QStringLiteral("디스크 공간이 부족하여 복구 작업 파일을 만들 수 없습니다.\n데이터 폴더가 있는 디스크에 빈 공간을 만든 뒤 ") + again + detail;
    if (error == EACCES || error == EPERM)
        return QStringLiteral("데이터 폴더가 있는 폴더에 쓰기 권한이 없어 복구 작업 파일을 만들 수 없습니다.\n") + nameInText(parentOf(folder)) +
               QStringLiteral(" 폴더에 쓰기 권한을 받은 뒤 ") + again + detail;
    if (error == EROFS)
        return QStringLiteral("데이터 폴더가 있는 디스크가 읽기 전용이라 복구 작업 파일을 만들 수 없습니다.\n디스크를 쓸 수 있게 연결한 뒤 ") + again +
               detail;
    return QStringLiteral("복구 작업 파일을 만들 수 없습니다.\n데이터 폴더와 그 옆에 쓰기 권한과 빈 공간이 있는지 확인한 뒤 ") + again + detail;
}

// CopyDatabase; *code receives the SQLite code of a failure, *inTheWay whether it was a file of
// either database that is no plain file (*why then names it in words that stand alone).
bool copyDatabase(const QString& source, const QString& target, QString* why, int* code, bool* inTheWay = nullptr)
{
    sqlite3* from = nullptr;
    sqlite3* to = nullptr;
    QString problem;
    QString refused;
    int rc = SQLITE_OK;
    // The copy only reads the source, through a connection that may write as the program's own:
    // a journal that a writer cut off left beside it is played back at the first read, so the copy
    // holds the data as they were before that write, where a read-only connection refused the
    // file. Where the source or its folder can't be written, or another database's WAL lies beside
    // it, nothing is opened.
    if (const QString side = kw::db::sideFileProblem(source); !side.isEmpty()) {
        rc = SQLITE_CANTOPEN;
        refused = side;
    } else if (const QString blocked = kw::db::openBlockedBeside(source, QStringLiteral("복사할 수 없습니다."), QStringLiteral("다시 하세요."));
               !blocked.isEmpty()) {
        rc = SQLITE_READONLY_ROLLBACK;
        refused = blocked;
    } else if ((rc = kw::db::openSqlite(source, &from, SQLITE_OPEN_READWRITE)) != SQLITE_OK) {
        refused = refusedFile(from, source);
        problem = sqliteError(from);
    } else if ((rc = kw::db::openSqlite(target, &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) != SQLITE_OK) {
        refused = refusedFile(to, target);
        problem = sqliteError(to);
    } else {
        sqlite3_busy_timeout(from, 30000);
        sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
        if (!b) {
            rc = sqlite3_extended_errcode(to);
            problem = sqliteError(to);
        } else {
            do {
                rc = sqlite3_backup_step(b, -1);
                if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(100);
            } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
            sqlite3_backup_finish(b);
            if (rc != SQLITE_DONE) {
                refused = refusedFile(from);
                if (refused.isEmpty()) refused = refusedFile(to);
                problem = QString::fromUtf8(sqlite3_errstr(rc));
            }
        }
    }
    if (!refused.isEmpty()) problem = refused;
    if (inTheWay) *inTheWay = !refused.isEmpty();
    sqlite3_close(from);
    sqlite3_close(to);
    if (why) *why = problem;
    if (code) *code = rc;
    return problem.isEmpty();
}

// The message of a database that could not be copied into a backup: what happened, what to do,
// the engine's words last.
QString copyFailure(const QString& name, int code, const QString& detail)
{
    const int primary = code & 0xff;
    QString what;
    if (primary == SQLITE_FULL)
        what = QStringLiteral("디스크 공간이 부족하여 백업할 수 없습니다.\n백업 폴더가 있는 디스크에 빈 공간을 만든 뒤 다시 백업하세요.");
    else if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
        what = QStringLiteral("데이터 파일이 손상되어 백업할 수 없습니다.\n구입처에 문의하세요.");
    else if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        what = QStringLiteral("다른 PC나 프로그램이 데이터를 쓰고 있어 백업할 수 없습니다.\n급여관리 프로그램을 모두 종료한 뒤 다시 백업하세요.");
    else
        what = QStringLiteral("데이터 파일을 백업할 수 없습니다.\n") + kw::db::clerkErrorText(code);
    return what.trimmed() + QStringLiteral("\n\n") + name + QStringLiteral(" (") + detail + QLatin1Char(')');
}

// The message of an archive libzip could not write or fill.
QString archiveFailure(zip_t* za, const QString& archive)
{
    const zip_error_t* e = zip_get_error(za);
    const int system = zip_error_system_type(e) == ZIP_ET_SYS ? zip_error_code_system(e) : 0;
    const int zipCode = zip_error_code_zip(e);
    QString what;
    if (IsDiskFull(system))
        what = QStringLiteral("디스크 공간이 부족하여 백업 파일을 만들 수 없습니다.\n백업 폴더가 있는 디스크에 빈 공간을 만든 뒤 다시 백업하세요.");
    else if (zipCode == ZIP_ER_READ || zipCode == ZIP_ER_OPEN || zipCode == ZIP_ER_NOENT)
        what = QStringLiteral("데이터 폴더의 파일을 읽을 수 없어 백업하지 못했습니다.\n파일이 그 자리에 있고 읽을 수 있는지 확인한 뒤 다시 백업하세요.");
    else
        what = QStringLiteral("백업 파일을 쓸 수 없습니다.\n백업 폴더에 쓰기 권한과 빈 공간이 있는지 확인한 뒤 다시 백업하세요.");
    return what + QStringLiteral("\n\n") + nameInText(archive) + QStringLiteral(" (") + QString::fromUtf8(zip_error_strerror(const_cast<zip_error_t*>(e))) +
           QLatin1Char(')');
}

// The first lines of the message of an archive that could not be unpacked: what happened and what
// the clerk can do. A full disk or a write error is never called a damaged archive.
QString unpackFailure(kw::zip::Failure failure)
{
    switch (failure) {
    case kw::zip::Failure::DiskFull:
        return QStringLiteral("디스크 공간이 부족하여 백업 파일을 풀 수 없습니다. 백업 파일에는 이상이 없습니다.\n") +
               QStringLiteral("데이터 폴더가 있는 디스크에 빈 공간을 만든 뒤 다시 복구하세요.");
    case kw::zip::Failure::Write:
        return QStringLiteral("백업 파일을 풀어 쓸 수 없습니다. 백업 파일에는 이상이 없습니다.\n") +
               QStringLiteral("데이터 폴더와 그 옆에 파일을 쓸 수 있는지(쓰기 권한, 빈 공간) 확인한 뒤 다시 복구하세요.");
    case kw::zip::Failure::Refused:
        return QStringLiteral("급여관리 데이터의 백업 파일이 아니어서 복구할 수 없습니다.");
    case kw::zip::Failure::Cancelled: return QStringLiteral("복구가 취소되었습니다.");
    case kw::zip::Failure::Archive:
    case kw::zip::Failure::None: break;
    }
    return QStringLiteral("백업 파일이 손상되었거나 백업 파일이 아닙니다.\n") + QStringLiteral("다른 백업 파일로 복구하세요.");
}

// Why a database of the archive is refused.
QString notRestorable(const QString& name, const QString& problem)
{
    return QStringLiteral("백업 파일의 ") + name + QStringLiteral("은(는) 복구할 수 없습니다.\r\n") + problem;
}

// The tax file holds only the program's schema, with every column of the tables it has. Which
// tables it must hold depends on whether it is restored at all (RestoreDataFolder): an older
// installation's file, which the data folder's newer one outlives, may lack a table of today.
bool taxSchemaOwn(const QString& path, QString* why)
{
    Db db;
    return openForCheck(db, path, why) && onlyOwnSchema(db, OwnDatabase::Tax, why) && ownColumnsThere(db, OwnDatabase::Tax, 0, why);
}

// The checks of the unpacked archive; false with *why for the message. `checked` is told of each
// file checked (false: the clerk cancelled, *why stays empty). The staging folder is listed a few
// times in all, whatever the number of files.
bool checkStaged(const QString& staging, QStringList* names, QString* why, const std::function<bool(int checked)>& checked = {})
{
    const QDir dir(staging);
    if (!namesIn(staging, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).isEmpty()) {
        *why = QStringLiteral("급여관리 데이터의 백업 파일이 아닙니다. (폴더가 들어 있습니다)");
        return false;
    }
    const QStringList unpacked = namesIn(staging, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    QSet<QString> seen;
    for (const QString& n : unpacked) {
        if (seen.contains(n.toLower())) {
            *why = QStringLiteral("같은 이름의 파일이 두 번 들어 있습니다: ") + n;
            return false;
        }
        seen.insert(n.toLower());
    }
    if (!seen.contains(kMainDatabase.toLower())) {
        *why = QStringLiteral("급여관리 데이터의 백업 파일이 아닙니다. (") + kMainDatabase + QStringLiteral("이 없습니다)");
        return false;
    }
    // The backup program never packs a journal: an archive holds each database's committed state
    // only. A journal in an archive may come from any database (SQLite can't tell whose it is, and
    // plays it into the file it lies beside): one that holds a write refuses the archive, the
    // others (empty, or shared memory only) go before any database is opened.
    names->clear();
    for (const QString& n : unpacked) {
        if (journalBase(n).isEmpty()) {
            *names << n;
            continue;
        }
        if (holdsWrite(dir.filePath(n))) {
            *why = QStringLiteral("백업 파일에 데이터베이스의 작업 기록 파일이 들어 있어 복구할 수 없습니다: ") + n + QStringLiteral("\r\n") +
                   QStringLiteral("급여관리의 백업 파일에는 작업 기록 파일이 들어가지 않습니다. 어느 데이터의 기록인지 알 수 없어, 복구하면 다른 데이터가 섞일 수 있습니다.");
            return false;
        }
        if (!QFile::remove(dir.filePath(n))) {
            *why = restoreCannot(QStringLiteral("복구 작업 폴더에 쓸 수 없습니다."), nameInText(staging));
            return false;
        }
    }
    // The databases come to rest, then pass their checks.
    int done = 0;
    for (const QString& n : *names) {
        if (checked && !checked(done++)) return false;
        const QFileInfo fi(dir.filePath(n));
        if (!isDatabaseEntry(fi)) continue;
        QString problem;
        int code = SQLITE_CORRUPT;
        if (fi.size() > 0 && (!settleDatabase(fi.absoluteFilePath(), &problem, &code) || !CheckDatabaseFile(fi.absoluteFilePath(), &problem))) {
            // Bringing a database to rest writes to it: a full disk or a write error is no damage.
            const int primary = code & 0xff;
            const QString what = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB
                                     ? QStringLiteral("백업 파일의 데이터가 손상되었습니다.")
                                     : QStringLiteral("백업 파일의 데이터를 풀어 놓을 수 없습니다.\r\n") + kw::db::clerkErrorText(code);
            *why = what + QStringLiteral("\r\n") + n + QStringLiteral(" (") + problem + QLatin1Char(')');
            return false;
        }
    }
    for (const QString& n : namesIn(staging, QDir::Files | QDir::Hidden | QDir::System)) {
        if (n.endsWith(QLatin1String("-shm"), Qt::CaseInsensitive) && QFile::remove(dir.filePath(n))) continue;
        if (!journalBase(n).isEmpty()) {
            *why = QStringLiteral("백업 파일의 작업 파일을 정리할 수 없습니다: ") + n;
            return false;
        }
    }
    for (const QString& n : *names) {
        QString problem;
        if (n.compare(kMainDatabase, Qt::CaseInsensitive) == 0) {
            if (!CheckMainDatabase(dir.filePath(n), &problem)) {
                *why = notRestorable(n, problem);
                return false;
            }
            int code = SQLITE_OK;
            if (!remakeOwnIndexes(dir.filePath(n), &problem, &code)) {
                *why = QStringLiteral("백업 파일의 데이터를 풀어 놓을 수 없습니다.\r\n") + kw::db::clerkErrorText(code) + QStringLiteral("\r\n") + n +
                       QStringLiteral(" (") + problem + QLatin1Char(')');
                return false;
            }
        }
        // The tax file's tables are checked once it is known whether it takes the folder's place.
        if (n.compare(kTaxDBFileName, Qt::CaseInsensitive) == 0 && !taxSchemaOwn(dir.filePath(n), &problem)) {
            *why = notRestorable(n, problem);
            return false;
        }
    }
    return true;
}

// The names of the files of the data folder, by their name in lower case: the spelling a staged
// file takes there (targetName).
QHash<QString, QString> spellingsIn(const QString& dataFolder)
{
    QHash<QString, QString> out;
    for (const QString& existing : namesIn(dataFolder, QDir::Files | QDir::Hidden | QDir::System)) out.insert(existing.toLower(), existing);
    return out;
}

// The name a staged file takes in the data folder: the spelling of the file it replaces there
// ("DBS" folders compare names without case), else the program's spelling of its databases.
QString targetName(const QHash<QString, QString>& spellings, const QString& name)
{
    if (const auto found = spellings.constFind(name.toLower()); found != spellings.constEnd()) return *found;
    for (const QString& known : {kMainDatabase, kTaxDBFileName})
        if (known.compare(name, Qt::CaseInsensitive) == 0) return known;
    return name;
}
} // namespace

QString ArchiveFileName(const QString& stamp, const QString& prefix)
{
    return prefix + QStringLiteral("KW급여관리_") + stamp + QStringLiteral(".zip");
}

QString SwapMarkerPath(const QString& dataFolder) { return besideFolder(cleanFolder(dataFolder), kMarkerSuffix); }

bool IsDataFileName(const QString& name)
{
    if (name.compare(kMainDatabase, Qt::CaseInsensitive) == 0 || name.compare(kTaxDBFileName, Qt::CaseInsensitive) == 0) return true;
    if (isSettingsBackupName(name)) return true;
    const QString mdb = QStringLiteral(".mdb");
    if (!name.endsWith(mdb, Qt::CaseInsensitive)) return false;
    return RegionIndexOfTag(name.chopped(mdb.size())) >= 0;
}

void SetFolderListingSeam(std::function<void(const QString& folder)> seam) { folderListingSeam() = std::move(seam); }

bool CheckDatabaseFile(const QString& path, QString* why)
{
    sqlite3* db = nullptr;
    QString problem = kw::db::sideFileProblem(path);
    if (problem.isEmpty()) problem = checkBlocked(path);
    if (!problem.isEmpty()) {
        // Not opened: what lies beside it could hold the open up for good, or a journal that can't
        // be played back would be played back into the file only half.
    } else if (kw::db::openSqlite(path, &db, SQLITE_OPEN_READWRITE) != SQLITE_OK) {
        // Read-write as openForCheck: a journal a writer cut off is played back, never taken for damage.
        problem = sqliteError(db, path);
    } else {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) != SQLITE_OK) {
            problem = sqliteError(db);
        } else {
            const int step = sqlite3_step(st);
            if (step != SQLITE_ROW) problem = sqliteError(db);
            else if (QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) != QLatin1String("ok"))
                problem = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    if (why) *why = problem;
    return problem.isEmpty();
}

bool CheckMainDatabase(const QString& path, QString* why)
{
    Db db;
    if (!openForCheck(db, path, why)) return false;
    QStringList missing;
    if (!ownTablesThere(db, OwnDatabase::Main, &missing, why)) {
        if (why && !missing.isEmpty())
            *why = QStringLiteral("급여관리 데이터베이스가 아닙니다. (없는 테이블: ") + missing.join(QStringLiteral(", ")) +
                   QLatin1Char(')');
        return false;
    }
    if (!onlyOwnSchema(db, OwnDatabase::Main, why)) return false;
    int v = 0;
    if (!schemaVersionOf(db, &v, why)) return false;
    if (v > kDBVersion) {
        if (why)
            *why = QStringLiteral("이 프로그램보다 새 버전(%1)의 데이터입니다. 프로그램을 최신 버전으로 바꾼 뒤 복구하세요.").arg(v);
        return false;
    }
    return ownColumnsThere(db, OwnDatabase::Main, v, why) && ownRowsThere(db, OwnDatabase::Main, why);
}

bool CheckTaxDatabase(const QString& path, QString* why)
{
    Db db;
    if (!openForCheck(db, path, why)) return false;
    QStringList missing;
    if (!ownTablesThere(db, OwnDatabase::Tax, &missing, why)) {
        if (why && !missing.isEmpty())
            *why = QStringLiteral("세액표 파일에 급여 계산에 쓰는 테이블이 없습니다. (없는 테이블: ") + missing.join(QStringLiteral(", ")) +
                   QLatin1Char(')');
        return false;
    }
    return onlyOwnSchema(db, OwnDatabase::Tax, why) && ownColumnsThere(db, OwnDatabase::Tax, 0, why) &&
           ownRowsThere(db, OwnDatabase::Tax, why);
}

bool CopyDatabase(const QString& source, const QString& target, QString* why) { return copyDatabase(source, target, why, nullptr); }

ArchiveResult BackupDataFolder(const QString& dataFolder, const QString& targetFolder, const QString& stamp,
                               const QString& prefix, const Progress& progress)
{
    ArchiveResult r;
    const QDir data(dataFolder);
    if (!data.exists()) {
        r.error = QStringLiteral("데이터 폴더를 찾을 수 없습니다.\n") + nameInText(dataFolder);
        return r;
    }
    // A database name under which lies no plain file (a named pipe, a link, a folder) is never
    // packed: the backup that left it out silently would be called complete without that data.
    for (const QFileInfo& fi : infosIn(dataFolder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort,
                                       {QStringLiteral("*.mdb")})) {
        if (!IsDataFileName(fi.fileName())) continue;
        struct stat st {};
        if (::lstat(QFile::encodeName(fi.absoluteFilePath()).constData(), &st) != 0 || S_ISREG(st.st_mode)) continue;
        r.error = QStringLiteral("데이터 폴더의 ") + fi.fileName() + QStringLiteral(" 자리에 ") + kw::os::fileKindSubject(st.st_mode) +
                  QStringLiteral(" 있어 백업할 수 없습니다.\n그것을 지우거나 옮긴 뒤 다시 백업하세요.\n") + nameInText(fi.absoluteFilePath());
        return r;
    }
    // Only the program's own files are packed (never a journal: the snapshot is the database's
    // committed state, and the journal beside it would be played back into it after a restore).
    QFileInfoList files;
    for (const QFileInfo& fi : infosIn(dataFolder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name))
        if (IsDataFileName(fi.fileName())) files << fi;
    // Without its main database a folder holds no data of the program: no restore would take it.
    if (std::none_of(files.cbegin(), files.cend(), [](const QFileInfo& fi) { return fi.fileName().compare(kMainDatabase, Qt::CaseInsensitive) == 0; })) {
        r.error = QStringLiteral("데이터 폴더에 급여관리 데이터(") + kMainDatabase + QStringLiteral(")가 없어 백업할 수 없습니다.\n") + nameInText(dataFolder);
        return r;
    }
    // The copy of a database plays back the journal a cut-off save left beside it: where the file
    // or the data folder can't be written, or where another database's WAL lies beside it, the
    // backup stops before anything is opened or written.
    for (const QFileInfo& fi : files) {
        if (!isDatabase(fi.absoluteFilePath())) continue;
        r.error = kw::db::openBlockedBeside(fi.absoluteFilePath(), QStringLiteral("백업할 수 없습니다."), QStringLiteral("다시 백업하세요."));
        if (!r.error.isEmpty()) return r;
    }
    // The backups hold resident numbers: the folder and every file in it are the owner's only.
    if (!QDir().mkpath(targetFolder) || !QFile::setPermissions(targetFolder, kOwnerFolder)) {
        r.error = backupCannot(QStringLiteral("백업 폴더를 만들 수 없습니다."), targetFolder);
        return r;
    }
    const QDir target(targetFolder);
    // What a killed backup left (unfinished archives, libzip's temporary files, snapshots) goes,
    // unless another backup into this folder runs right now.
    kw::os::LockFile lock(target.filePath(kBackupLock));
    if (lock.tryLock(0)) {
        for (const QString& n : namesIn(targetFolder, QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort,
                                        {QStringLiteral("*.zip.part"), QStringLiteral("*.zip.part.*")}))
            QFile::remove(target.filePath(n));
        for (const QString& n : namesIn(targetFolder, QDir::Dirs | QDir::Hidden, QDir::NoSort, {QStringLiteral(".*.zip") + kSnapshotSuffix}))
            QDir(target.filePath(n)).removeRecursively();
    } else if (lock.error() == kw::os::LockFile::Error::NotAFile) {
        // Nothing reads what lies there; the clerk learns what it is and what to do.
        r.error = QStringLiteral("백업 폴더의 백업 작업 파일 자리에 ") + kw::os::fileKindSubject(lock.foundType()) +
                  QStringLiteral(" 있어 백업할 수 없습니다.\n그것을 지우거나 옮긴 뒤 다시 백업하세요.\n") + nameInText(lock.path());
        return r;
    }
    r.archive = target.filePath(ArchiveFileName(stamp, prefix));
    const QString part = r.archive + QStringLiteral(".part");
    QFile::remove(part);
    // Database snapshots; libzip reads them when the archive is closed.
    const QString copies = target.filePath(QLatin1Char('.') + QFileInfo(r.archive).fileName() + kSnapshotSuffix);
    QDir(copies).removeRecursively();
    struct RemoveCopies {
        QString path;
        ~RemoveCopies() { QDir(path).removeRecursively(); }
    } removeCopies{copies};
    const int total = int(files.size()) + 1;

    int code = 0;
    zip_t* za = makeOwnerFolder(copies) ? zip_open(QFile::encodeName(part).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code) : nullptr;
    if (!za) {
        r.error = backupCannot(QStringLiteral("백업 파일을 만들 수 없습니다."), r.archive);
        return r;
    }
    auto fail = [&](const QString& why, bool cancelled = false) {
        zip_discard(za);
        QFile::remove(part);
        r.ok = false;
        r.cancelled = cancelled;
        r.error = why;
        r.files.clear();
        return r;
    };
    int done = 0;
    for (const QFileInfo& fi : files) {
        if (!keepGoing(progress, done, total)) return fail(QStringLiteral("백업이 취소되었습니다."), true);
        QString source = fi.absoluteFilePath();
        if (isDatabase(source)) {
            // A journal beside it that is no file would hold the copy up for good.
            if (const QString side = kw::db::sideFileProblem(source, QStringLiteral("다시 백업하세요.")); !side.isEmpty())
                return fail(side);
            const QString snapshot = QDir(copies).filePath(QString::number(done) + QStringLiteral(".db"));
            // Made owner-only before SQLite writes it; its journal takes the same permissions.
            QFile made(snapshot);
            if (!made.open(QIODevice::WriteOnly | QIODevice::NewOnly) || !made.setPermissions(kOwnerFile))
                return fail(QStringLiteral("백업용 임시 파일을 만들 수 없습니다.\n백업 폴더에 쓰기 권한과 빈 공간이 있는지 확인하세요.\n\n") +
                            snapshot + QStringLiteral(" (") + made.errorString() + QLatin1Char(')'));
            made.close();
            QString why;
            int code = SQLITE_OK;
            bool inTheWay = false;
            if (!copyDatabase(source, snapshot, &why, &code, &inTheWay)) return fail(inTheWay ? why : copyFailure(fi.fileName(), code, why));
            source = snapshot;
        }
        zip_source_t* src = zip_source_file(za, QFile::encodeName(source).constData(), 0, 0);
        if (!src) return fail(archiveFailure(za, fi.fileName()));
        if (zip_file_add(za, fi.fileName().toUtf8().constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(src);
            return fail(archiveFailure(za, fi.fileName()));
        }
        r.files << fi.fileName();
        ++done;
    }
    if (!keepGoing(progress, done, total)) return fail(QStringLiteral("백업이 취소되었습니다."), true);
    if (zip_close(za) != 0) {
        const QString why = archiveFailure(za, r.archive);
        zip_discard(za);
        QFile::remove(part);
        r.files.clear();
        r.error = why;
        return r;
    }
    QFile::remove(r.archive);
    if (!QFile::setPermissions(part, kOwnerFile) || !moveFile(part, r.archive)) {
        QFile::remove(part);
        r.files.clear();
        r.error = backupCannot(QStringLiteral("백업 파일을 만들 수 없습니다."), r.archive);
        return r;
    }
    syncPath(targetFolder);
    keepGoing(progress, total, total);
    r.ok = true;
    return r;
}

ArchiveResult RestoreDataFolder(const QString& archive, const QString& dataFolder, const Progress& progress)
{
    return RestoreDataFolder(archive, dataFolder, progress, RestoreOptions{});
}

ArchiveResult RestoreDataFolder(const QString& archive, const QString& dataFolder, const Progress& progress,
                                const RestoreOptions& options)
{
    ArchiveResult r;
    r.archive = archive;
    r.folderUntouched = true;
    if (!QFileInfo(archive).isFile()) {
        r.error = QStringLiteral("백업 파일을 찾을 수 없습니다.\n") + nameInText(archive);
        return r;
    }
    const QString folder = cleanFolder(dataFolder);
    if (!QDir().mkpath(folder)) {
        r.error = restoreCannot(QStringLiteral("데이터 폴더를 만들 수 없습니다."), nameInText(folder));
        return r;
    }
    // The restore unpacks beside the data folder and renames the files into it: a data folder that
    // is the mount point of another file system can't take them, whatever its rights and room.
    if (isMountPoint(folder)) {
        r.error = QStringLiteral("데이터 폴더가 다른 디스크(파일 시스템)를 연결한 자리(마운트 지점)라서 복구할 수 없습니다.\n") +
                  QStringLiteral("복구는 데이터 폴더 옆에 파일을 풀어 옮겨 넣는데, 디스크가 다르면 옮길 수 없습니다. ") +
                  QStringLiteral("그 디스크 안의 폴더를 데이터 폴더로 지정한 뒤 다시 복구하세요.\n") + nameInText(folder);
        return r;
    }
    // One restore of a data folder at a time; the start of the program waits for it too.
    const std::unique_ptr<kw::os::LockFile> lock = restoreLock(folder);
    if (!takeRestoreLock(*lock, folder)) {
        r.error = restoreLockProblem(folder, QStringLiteral("다시 복구하세요."));
        if (r.error.isEmpty()) r.error = QStringLiteral("이 데이터 폴더에 다른 복구가 진행 중입니다.\n") + nameInText(folder);
        return r;
    }
    // A restore cut off earlier is finished first, and its leftovers go.
    const RecoveryResult before = recoverLocked(folder);
    if (before.what == Recovery::Failed) {
        r.folderUntouched = false;
        r.error = before.message();
        return r;
    }
    // Only the program's own files of the folder are opened or replaced. A journal, WAL or
    // shared-memory file beside one of them that is no file would hold the restore up for good
    // where SQLite opens that database: named before anything starts.
    QFileInfoList own;
    for (const QFileInfo& fi : infosIn(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name))
        if (IsDataFileName(fi.fileName())) own << fi;
    for (const QFileInfo& fi : own) {
        if (const QString side = kw::db::sideFileProblem(fi.absoluteFilePath(), QStringLiteral("다시 복구하세요.")); !side.isEmpty()) {
            r.error = side;
            return r;
        }
    }
    // The checks and the lock of a database of the folder play back the journal a cut-off save
    // left beside it: where the file or the folder can't be written, or where another database's
    // WAL lies beside it, nothing is opened.
    for (const QFileInfo& fi : own) {
        if (!isDatabase(fi.absoluteFilePath())) continue;
        r.error = kw::db::openBlockedBeside(fi.absoluteFilePath(), QStringLiteral("복구할 수 없습니다."), QStringLiteral("다시 복구하세요."));
        if (!r.error.isEmpty()) return r;
    }
    // From here on a program that starts on the folder is told that a restore runs.
    QString why;
    DataFolderRestoreHold use;
    switch (use.closeGate(folder, options.busyTimeoutMs, &why)) {
    case DataFolderRestoreHold::Result::Held:
    case DataFolderRestoreHold::Result::NoLocks: break;
    case DataFolderRestoreHold::Result::Busy:
        r.error = QStringLiteral("이 데이터 폴더에 다른 복구가 진행 중입니다.\n") + nameInText(folder);
        return r;
    case DataFolderRestoreHold::Result::Failed:
        r.error = lockFileProblem(QDir(folder).filePath(DataFolderLockName())) + QStringLiteral("\n\n") + why;
        return r;
    }

    const QString staging = siblingFolder(folder, kStagingInfix);
    auto refuse = [&](const QString& why, bool cancelled = false) {
        QDir(staging).removeRecursively();
        freeRoom(folder);
        r.cancelled = cancelled;
        r.error = why;
        return r;
    };
    const QString cancelled = QStringLiteral("복구가 취소되었습니다.");
    if (!makeOwnerFolder(staging)) return refuse(restoreCannot(QStringLiteral("복구 작업 폴더를 만들 수 없습니다."), nameInText(staging)));
    // The clerk sees one bar over the three stages, each as long as the files the archive brings:
    // unpacking, checking, swapping.
    int count = 1;
    const auto at = [&](int stage, int done) { return keepGoing(progress, stage * count + qMin(done, count), 3 * count); };
    if (!at(0, 0)) return refuse(cancelled, true);
    // Only the program's own files (and their journals, which the checks judge) are unpacked; the
    // rest of the archive is never read.
    kw::zip::UnpackOptions unpack;
    unpack.writeFault = options.writeFault;
    unpack.take = [](const QString& name) { return IsDataFileName(name) || IsDataFileName(journalBase(name)); };
    unpack.progress = [&](qint64 done, qint64 total) {
        count = int(qMax<qint64>(total, 1));
        return at(0, int(done));
    };
    QStringList written;
    kw::zip::Failure failure = kw::zip::Failure::None;
    if (!kw::zip::Unpack(archive, staging, unpack, &why, &written, &r.leftOut, &failure)) {
        r.leftOut.clear();
        if (failure == kw::zip::Failure::Cancelled) return refuse(cancelled, true);
        return refuse(unpackFailure(failure) + QStringLiteral("\n\n") + why);
    }
    for (const QString& f : written) QFile::setPermissions(f, kOwnerFile);
    QStringList names;
    bool stoppedByClerk = false;
    const auto checked = [&](int done) {
        stoppedByClerk = !at(1, done);
        return !stoppedByClerk;
    };
    if (!checkStaged(staging, &names, &why, checked)) return stoppedByClerk ? refuse(cancelled, true) : refuse(why);
    if (!at(2, 0)) return refuse(cancelled, true);
    // The statutory tax file is the program's, not the clerk's data: an archive's older copy would
    // take away tables the program reads, so the data folder keeps the newer of the two. The file
    // that comes in holds every statutory table with its rows, or the archive is refused: without
    // one the start or the pay calculation stops, and a tax file of its version is never renewed.
    const QHash<QString, QString> spellings = spellingsIn(folder);
    for (const QString& n : QStringList(names)) {
        if (n.compare(kTaxDBFileName, Qt::CaseInsensitive) != 0) continue;
        const QString staged = QDir(staging).filePath(n);
        const QString current = QDir(folder).filePath(targetName(spellings, n));
        if (!QFileInfo(current).isFile() || !CheckTaxDatabase(current) || TaxDBFileVersion(staged) >= TaxDBFileVersion(current)) {
            if (!CheckTaxDatabase(staged, &why)) return refuse(notRestorable(n, why));
            continue;
        }
        if (!QFile::remove(staged)) return refuse(restoreCannot(QStringLiteral("복구 작업 폴더에 쓸 수 없습니다."), nameInText(staging)));
        names.removeAll(n);
        r.kept << targetName(spellings, n);
    }

    // The swap's entries, each under the name it takes in the data folder.
    Swap swap;
    swap.dataFolder = folder;
    swap.staging = staging;
    swap.writeFault = options.writeFault;
    const QDir data(folder);
    for (const QString& n : names) {
        SwapEntry e;
        e.name = targetName(spellings, n);
        if (e.name != n && !moveFile(QDir(staging).filePath(n), QDir(staging).filePath(e.name)))
            return refuse(restoreCannot(QStringLiteral("복구 작업 폴더에 쓸 수 없습니다."), nameInText(staging)));
        e.hadOld = pathExists(data.filePath(e.name));
        if (e.hadOld) e.mode = QFileInfo(data.filePath(e.name)).permissions() & kFileModes;
        if (!(e.mode & QFileDevice::ReadOwner)) e.mode |= kOwnerFile;
        syncPath(QDir(staging).filePath(e.name));
        swap.entries << e;
        r.files << e.name;
    }
    syncPath(staging);

    // The current databases, and the archive's, are locked for the whole swap: nobody is working
    // in the old files when they go, and nobody opens the new ones before the swap is complete.
    // Every program on the folder has ended (waited for as for a transaction), and none starts.
    const QString inUse = QStringLiteral("다른 프로그램이나 다른 PC에서 데이터를 사용하고 있어 복구할 수 없습니다.\n") +
                          QStringLiteral("급여관리 프로그램을 모두 종료한 뒤 다시 복구하세요.\n\n");
    if (use.takeUse(options.busyTimeoutMs) == DataFolderRestoreHold::Result::Busy)
        return refuse(inUse + nameInText(folder) + QStringLiteral("\n(급여관리 프로그램이 이 데이터 폴더를 열어 두었습니다)"));
    std::list<ExclusiveLock> locks;
    for (const SwapEntry& e : swap.entries) {
        for (const QString& file : {data.filePath(e.name), QDir(staging).filePath(e.name)}) {
            if (!QFileInfo(file).isFile() || !isDatabase(file)) continue;
            if (!locks.emplace_back().take(file, options.busyTimeoutMs, &why)) {
                locks.clear();
                return refuse(inUse + file + QStringLiteral("\n(") + why + QLatin1Char(')'));
            }
        }
    }

    swap.aside = siblingFolder(folder, kAsideInfix);
    if (!reserveRoom(swap, &why)) return refuse(why);
    if (!makeOwnerFolder(swap.aside)) return refuse(restoreCannot(QStringLiteral("복구 작업 폴더를 만들 수 없습니다."), nameInText(swap.aside)));
    if (!writeMarker(swap, &why)) {
        QDir(swap.aside).removeRecursively();
        return refuse(why);
    }
    r.folderUntouched = false;
    int step = 0;
    const auto afterStep = [&] { return options.stopAfterStep && options.stopAfterStep(++step); };
    const auto stopped = [&] {
        r.files.clear();
        r.error = QStringLiteral("복구가 중간에 멈췄습니다.");
        return r;
    };
    if (afterStep()) return stopped();
    // A cancel during the swap puts the old files back: the folder is never left half old, half new.
    const Run run = finishSwap(swap, afterStep, &why, [&](int done) { return at(2, done); });
    if (run == Run::Stopped) return stopped();
    if (run == Run::Failed || run == Run::Cancelled) {
        r.files.clear();
        QString undoWhy;
        swap.direction = Direction::Undo;
        freeRoom(folder);
        if (writeMarker(swap, &undoWhy) && undoSwap(swap, &undoWhy) == Run::Done) {
            // The old data is back; a marker that could not be rewritten stays for the next start.
            endSwap(swap, false);
            r.folderUntouched = true;
            r.cancelled = run == Run::Cancelled;
            r.error = r.cancelled ? cancelled : restoreCannot(QStringLiteral("데이터 파일을 바꿀 수 없습니다."), why);
        } else {
            // The marker stays: the next start of the program puts the old data back.
            r.error = QStringLiteral("데이터 파일을 바꿀 수 없었고, 복구 전 데이터로 되돌리지도 못했습니다.\n") +
                      QStringLiteral("다음에 프로그램을 시작하면 다시 되돌립니다.\n\n") + why + QLatin1Char('\n') + undoWhy;
        }
        return r;
    }
    const Run end = endSwap(swap, true, afterStep, &why);
    if (end == Run::Stopped) return stopped();
    if (end == Run::Failed) {
        // The new data is in place and whole; the marker still says "finish", and the next start
        // (once the disk has room) writes the swap's end before it opens anything.
        r.endPending = true;
        r.error = QStringLiteral("데이터 폴더에는 백업 파일의 데이터가 모두 들어 있지만, 복구를 마무리하는 기록을 쓰지 못했습니다.\n") +
                  QStringLiteral("디스크에 빈 공간을 만든 뒤 프로그램을 시작하면 마무리됩니다.\n\n") + why;
        return r;
    }
    at(3, 0);
    r.ok = true;
    return r;
}

RecoveryResult RecoverDataFolder(const QString& dataFolder, const Progress& progress)
{
    const QString folder = cleanFolder(dataFolder);
    RecoveryResult res;
    res.dataFolder = folder;
    if (!pathExists(SwapMarkerPath(folder)) && leftoverFolders(folder).isEmpty()) return res;
    const std::unique_ptr<kw::os::LockFile> lock = restoreLock(folder);
    if (!takeRestoreLock(*lock, folder)) {
        // A restore runs now: its folders are not leftovers. A swap that runs must not be opened.
        if (pathExists(SwapMarkerPath(folder))) {
            res.error = restoreLockProblem(folder, QStringLiteral("다시 시작하세요."));
            res.what = res.error.isEmpty() ? Recovery::Busy : Recovery::Failed;
            if (res.error.isEmpty()) res.error = besideFolder(folder, kLockSuffix);
        }
        return res;
    }
    return recoverLocked(folder, progress);
}

QString RecoveryResult::message() const
{
    const QString nl = QStringLiteral("\r\n");
    switch (what) {
    case Recovery::Nothing: return QString();
    case Recovery::Finished:
        return QStringLiteral("지난번 데이터 복구가 중간에 멈춰 있어 이어서 마쳤습니다.") + nl +
               QStringLiteral("데이터 폴더에는 백업 파일의 데이터가 들어 있습니다.") + nl + nl + nameInText(dataFolder);
    case Recovery::Undone:
        return QStringLiteral("지난번 데이터 복구가 중간에 멈춰 있어 복구하기 전으로 되돌렸습니다.") + nl +
               QStringLiteral("데이터 폴더에는 복구하기 전의 데이터가 들어 있습니다.") + nl + nl + nameInText(dataFolder);
    case Recovery::Cleared:
        return QStringLiteral("지난번 데이터 복구는 데이터를 바꾸기 전에 멈췄습니다.") + nl +
               QStringLiteral("데이터 폴더에는 복구하기 전의 데이터가 그대로 있습니다.") + nl + nl + nameInText(dataFolder);
    case Recovery::Busy:
        return QStringLiteral("데이터압축 프로그램이 이 데이터 폴더에 데이터를 복구하는 중입니다.") + nl +
               QStringLiteral("복구가 끝난 뒤 다시 시작하세요.") + nl + nl + nameInText(dataFolder);
    case Recovery::Failed:
        if (dataWhole)
            return QStringLiteral("지난번 데이터 복구는 데이터를 모두 바꾸었지만, 복구를 마무리하는 기록을 쓰지 못했습니다.") + nl +
                   QStringLiteral("데이터 폴더에는 백업 파일의 데이터가 온전히 들어 있습니다.") + nl +
                   QStringLiteral("디스크에 빈 공간을 만든 뒤 다시 시작하세요.") + nl + nl + nameInText(dataFolder) + nl + error;
        if (recordNotAFile) return error;
        return QStringLiteral("지난번에 중간에 멈춘 데이터 복구를 마치지도 되돌리지도 못했습니다.") + nl +
               QStringLiteral("데이터 폴더와 그 옆 폴더의 쓰기 권한과 빈 공간을 확인한 뒤 다시 시작하세요.") + nl + nl +
               nameInText(dataFolder) + nl + error;
    }
    return QString();
}

} // namespace kw::backup
