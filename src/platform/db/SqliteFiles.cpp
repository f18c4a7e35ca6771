#include "platform/db/SqliteFiles.h"
#include "platform/os/LockFile.h"
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kw::db {

namespace {

using OpenCall = int (*)(const char*, int, int);
OpenCall g_systemOpen = nullptr;

// The files SQLite keeps beside a database, by the suffix it gives their names, with the clerk's name.
struct Side {
    const char* suffix;
    const char* what;
};
constexpr Side kSides[] = {{"-journal", "작업 기록 파일"}, {"-wal", "작업 기록(WAL) 파일"}, {"-shm", "공유 메모리 파일"}};

const Side* sideOf(const char* path)
{
    const size_t length = std::strlen(path);
    for (const Side& side : kSides) {
        const size_t n = std::strlen(side.suffix);
        if (length > n && std::strcmp(path + length - n, side.suffix) == 0) return &side;
    }
    return nullptr;
}

// What the guard refused last in this thread.
struct Refusal {
    QByteArray path;
    mode_t type = 0;
};
thread_local Refusal t_refused;

void refuse(const char* path, mode_t type)
{
    t_refused.path = QByteArray(path);
    t_refused.type = type & S_IFMT;
}

// The open SQLite's file layer calls for every file it opens.
int guardedOpen(const char* path, int flags, int mode)
{
    // The devices SQLite opens itself: /dev/urandom to seed its randomness, /dev/null to fill a low
    // descriptor that must not become a database's.
    if (std::strcmp(path, "/dev/urandom") == 0 || std::strcmp(path, "/dev/null") == 0) return g_systemOpen(path, flags, mode);
    const bool side = sideOf(path) != nullptr;
    const int fd = g_systemOpen(path, flags | O_NONBLOCK | (side ? O_NOFOLLOW : 0), mode);
    if (fd < 0) {
        const int error = errno;
        struct stat st {};
        // A link at a side file's place (refused by O_NOFOLLOW), or a named pipe or socket that
        // can't be opened without waiting: named for the message.
        if (error == ELOOP && side && ::lstat(path, &st) == 0 && S_ISLNK(st.st_mode)) refuse(path, st.st_mode);
        else if (error == ENXIO && ::stat(path, &st) == 0 && !S_ISREG(st.st_mode)) refuse(path, st.st_mode);
        errno = error;
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    // A folder is opened only to flush the database's folder; never at a side file's place.
    if (S_ISREG(st.st_mode) || (S_ISDIR(st.st_mode) && !side)) {
        if (!(flags & O_NONBLOCK)) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        return fd;
    }
    ::close(fd);
    refuse(path, st.st_mode);
    errno = ENXIO;
    return -1;
}

// True while the refused file still lies there as the guard saw it: no plain file, or a link.
bool stillInTheWay(const QByteArray& path)
{
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && (S_ISLNK(st.st_mode) || !S_ISREG(st.st_mode));
}

// The refusal told in words when it concerns the database file `base` (as SQLite names it) or one of
// its side files; the database is named as `database` (and so is a refused database file itself, a
// link to a named pipe under the name the program opened). Empty otherwise.
QString tellWhenOf(const QByteArray& base, const QString& database, const QString& stopped, const QString& again)
{
    const QByteArray& refused = t_refused.path;
    if (base.isEmpty() || refused.isEmpty()) return QString();
    const bool itself = refused == base;
    const bool beside = refused.startsWith(base) && refused.size() > base.size() && sideOf(refused.constData()) &&
                        std::strcmp(sideOf(refused.constData())->suffix, refused.constData() + base.size()) == 0;
    if (!itself && !beside) return QString();
    const Refusal taken = t_refused;
    t_refused = {};
    if (!stillInTheWay(taken.path)) return QString();
    return fileInTheWayText(database, itself ? database : QFile::decodeName(taken.path), taken.type, stopped, again);
}

} // namespace

bool guardSqliteFiles()
{
    static const bool installed = [] {
        sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
        if (!vfs || vfs->iVersion < 3 || !vfs->xGetSystemCall || !vfs->xSetSystemCall) return false;
        g_systemOpen = reinterpret_cast<OpenCall>(vfs->xGetSystemCall(vfs, "open"));
        if (!g_systemOpen) return false;
        return vfs->xSetSystemCall(vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(&guardedOpen)) == SQLITE_OK;
    }();
    return installed;
}

int openSqlite(const QString& path, sqlite3** db, int flags)
{
    guardSqliteFiles();
    return sqlite3_open_v2(QFile::encodeName(path).constData(), db, flags, nullptr);
}

QString fileInTheWayText(const QString& database, const QString& file, mode_t found, const QString& stopped, const QString& again)
{
    const QString name = QFileInfo(database).fileName();
    const Side* side = file == database ? nullptr : sideOf(QFile::encodeName(file).constData());
    const QString place = side ? QStringLiteral("데이터베이스(%1)의 %2").arg(name, QString::fromUtf8(side->what))
                               : QStringLiteral("데이터베이스 파일(%1)").arg(name);
    QString text;
    switch (found & S_IFMT) {
    case S_IFLNK:
        text = place + QStringLiteral(" 자리에 다른 곳을 가리키는 링크가 있어 ") + stopped + QStringLiteral("\r\n그 링크를 지운 뒤 ");
        break;
    case S_IFDIR:
        text = side ? QStringLiteral("데이터베이스(%1) 옆에 %2과 같은 이름의 폴더가 있어 ").arg(name, QString::fromUtf8(side->what))
                    : place + QStringLiteral(" 자리에 폴더가 있어 ");
        text += stopped + QStringLiteral("\r\n그 폴더를 지우거나 옮긴 뒤 ");
        break;
    default:
        text = place + QStringLiteral(" 자리에 ") + kw::os::fileKindSubject(found) + QStringLiteral(" 있어 ") + stopped +
               QStringLiteral("\r\n그것을 지우거나 옮긴 뒤 ");
    }
    return text + again + QStringLiteral("\r\n") + file;
}

QString fileNamedIn(const QString& told) { return told.section(QStringLiteral("\r\n"), -1); }

QString takeRefusedFile(sqlite3* db, const QString& stopped, const QString& again)
{
    if (!db || t_refused.path.isEmpty()) return QString();
    for (int i = 0; const char* schema = sqlite3_db_name(db, i); ++i) {
        const char* file = sqlite3_db_filename(db, schema);
        if (!file || !*file) continue;
        const QString told = tellWhenOf(QByteArray(file), QFile::decodeName(file), stopped, again);
        if (!told.isEmpty()) return told;
    }
    return QString();
}

QString takeRefusedFile(const QString& path, const QString& stopped, const QString& again)
{
    if (t_refused.path.isEmpty()) return QString();
    // SQLite names a database by its full path with links followed.
    const QFileInfo fi(path);
    for (const QString& base : {fi.canonicalFilePath(), fi.absoluteFilePath()}) {
        const QString told = tellWhenOf(QFile::encodeName(base), path, stopped, again);
        if (!told.isEmpty()) return told;
    }
    return QString();
}

} // namespace kw::db
