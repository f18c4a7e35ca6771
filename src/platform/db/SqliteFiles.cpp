#include "platform/db/SqliteFiles.h"
#include "platform/msg/MsgBox.h"
#include "platform/os/LockFile.h"
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kw::db {

namespace {

using OpenCall = int (*)(const char*, int, int);
using StatCall = int (*)(const char*, struct stat*);
OpenCall g_systemOpen = nullptr;
StatCall g_systemStat = nullptr;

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

bool isWal(const Side* side) { return side && std::strcmp(side->suffix, "-wal") == 0; }

// What the guard refused last in this thread: a file that is no plain file (its type), a WAL of
// another database, or a WAL that may hold frames and can't be read.
enum class Refused { NoPlainFile, StrayWal, UnreadableWal };
struct Refusal {
    QByteArray path;
    mode_t type = 0;
    Refused why = Refused::NoPlainFile;
};
thread_local Refusal t_refused;
// A journal, WAL or shared-memory file whose open for writing the system refused last in this thread
// (no permission): SQLite then blames the database, and may remove the file before it says so.
thread_local QByteArray t_denied;

void refuse(const char* path, mode_t type, Refused why = Refused::NoPlainFile)
{
    t_refused.path = QByteArray(path);
    t_refused.type = type & S_IFMT;
    t_refused.why = why;
}

quint32 bigEndian32(const unsigned char* p) { return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]); }

// What a WAL file holds for SQLite: no frame (nothing to play into a database), frames, or what is
// not known because the file can't be read.
enum class WalFile { NoFrames, Frames, Unreadable };

// The sizes in a WAL file: its header, the header of each frame, the smallest page a frame holds.
constexpr off_t kWalHeader = 32, kFrameHeader = 24, kSmallestPage = 512;

// A WAL file of `size` bytes may hold a frame only when it holds a WAL header and a whole frame of
// the smallest page size after it. Its size is known without reading it (a stat needs no read
// permission on the file), so a smaller one, empty or only a header, holds none whoever may read it.
bool mayHoldFrames(off_t size) { return size >= kWalHeader + kFrameHeader + kSmallestPage; }

// What the WAL file open on `fd` holds: frames when it holds a WAL header (its magic and a page size
// SQLite takes) and at least one whole frame after it; an empty file, one with only a header, or
// one without the header holds nothing SQLite plays into a database.
WalFile framesIn(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0) return WalFile::Unreadable;
    if (!S_ISREG(st.st_mode) || !mayHoldFrames(st.st_size)) return WalFile::NoFrames;
    unsigned char head[12] = {};
    if (::pread(fd, head, sizeof head, 0) != ssize_t(sizeof head)) return WalFile::Unreadable;
    const quint32 magic = bigEndian32(head), pageSize = bigEndian32(head + 8);
    if ((magic & 0xFFFFFFFEu) != 0x377F0682u) return WalFile::NoFrames;
    if (pageSize < kSmallestPage || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return WalFile::NoFrames;
    return st.st_size >= kWalHeader + kFrameHeader + off_t(pageSize) ? WalFile::Frames : WalFile::NoFrames;
}

// The WAL file at `wal`, opened without waiting and without following a link; -1 when it can't be.
int openWal(const char* wal)
{
    return (g_systemOpen ? g_systemOpen : reinterpret_cast<OpenCall>(&::open))(wal, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0);
}

// What the WAL file at `wal` holds. None there, or no plain file (a link, a pipe, a folder, which
// are refused for what they are), holds no frame; nor does one too small for a frame, which is not
// read. One that may hold frames and can't be opened for reading (no read permission) is Unreadable.
WalFile walFileAt(const char* wal)
{
    struct stat st {};
    if (::lstat(wal, &st) != 0 || !S_ISREG(st.st_mode) || !mayHoldFrames(st.st_size)) return WalFile::NoFrames;
    const int fd = openWal(wal);
    if (fd < 0) return errno == ENOENT || errno == ELOOP || errno == ENXIO ? WalFile::NoFrames : WalFile::Unreadable;
    const WalFile held = framesIn(fd);
    ::close(fd);
    return held;
}

// A descriptor this process already holds on the file at `path` (the same file, whatever name it
// was opened under), or -1. Closing any descriptor of a file drops every lock the process holds on
// it, SQLite's locks among them: a file SQLite has open is read through one of its descriptors.
int heldDescriptorOf(const char* path)
{
    struct stat want {};
    if (::stat(path, &want) != 0) return -1;
    DIR* dir = ::opendir("/proc/self/fd");
    if (!dir) return -1;
    int found = -1;
    while (const dirent* e = ::readdir(dir)) {
        char* end = nullptr;
        const long fd = std::strtol(e->d_name, &end, 10);
        if (end == e->d_name || *end != '\0' || fd == ::dirfd(dir)) continue;
        struct stat st {};
        if (::fstat(int(fd), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == want.st_dev && st.st_ino == want.st_ino &&
            (::fcntl(int(fd), F_GETFL) & O_ACCMODE) != O_WRONLY) {
            found = int(fd);
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// True when the header of the database at `path` says WAL mode (file format versions 2 and 2):
// only then does a WAL beside it belong to it.
bool headerInWalMode(const char* path)
{
    unsigned char head[20] = {};
    const auto walMode = [&head] { return std::memcmp(head, "SQLite format 3", 16) == 0 && head[18] == 2 && head[19] == 2; };
    if (const int held = heldDescriptorOf(path); held >= 0) return ::pread(held, head, sizeof head, 0) == ssize_t(sizeof head) && walMode();
    // No descriptor of this process holds the file, so no lock of the process can be lost by closing this one.
    const int fd = (g_systemOpen ? g_systemOpen : reinterpret_cast<OpenCall>(&::open))(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0);
    if (fd < 0) return false;
    struct stat st {};
    const bool read = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::pread(fd, head, sizeof head, 0) == ssize_t(sizeof head);
    ::close(fd);
    return read && walMode();
}

// The database a side file at `path` belongs to.
QByteArray databaseOf(const char* path, const Side* side) { return QByteArray(path, int(std::strlen(path) - std::strlen(side->suffix))); }

// The words for a WAL of another database: which, that nothing was opened or changed, what to do.
QString strayText(const QString& database, const QString& wal, const QString& stopped, const QString& again)
{
    const QString name = QFileInfo(database).fileName();
    const QString shm = database + QStringLiteral("-shm");
    const bool shmToo = QFileInfo(shm).isFile();
    return QStringLiteral("데이터베이스(%1) 옆에 다른 데이터베이스의 작업 기록(WAL) 파일이 있어 ").arg(name) + stopped + QStringLiteral("\r\n") +
           QStringLiteral("이 데이터베이스는 작업 기록(WAL) 파일을 쓰지 않으므로, 그 파일을 읽어 들이면 데이터가 다른 데이터베이스의 것으로 바뀝니다.\r\n"
                          "그래서 아무것도 읽어 들이지 않았고, 데이터는 바뀌지 않았습니다.\r\n") +
           (shmToo ? QStringLiteral("그 파일과 옆의 공유 메모리 파일(%1)을 다른 폴더로 옮긴 뒤 ").arg(QFileInfo(shm).fileName())
                   : QStringLiteral("그 파일을 다른 폴더로 옮긴 뒤 ")) +
           again + QStringLiteral("\r\n") + kw::ui::nameInText(wal);
}

// The words for a WAL that may hold frames and can't be read: that it can't be read, that nothing
// was read or changed, what to do. Beside a database in WAL mode it may hold that database's last
// saves, so the clerk is told to give it the rights and leave it where it is; beside any other it
// can only be another database's, and it may be moved away.
QString unreadableText(const QString& database, const QString& wal, const QString& stopped, const QString& again)
{
    const QString name = QFileInfo(database).fileName();
    const QString head = QStringLiteral("데이터베이스(%1) 옆의 작업 기록(WAL) 파일을 읽을 수 없어 ").arg(name) + stopped + QStringLiteral("\r\n") +
                         QStringLiteral("그 파일에 무엇이 들어 있는지 알 수 없어 아무것도 읽어 들이지 않았고, 데이터는 바뀌지 않았습니다.\r\n");
    if (headerInWalMode(QFile::encodeName(database).constData()))
        return head +
               QStringLiteral("이 데이터베이스는 작업 기록(WAL) 파일을 쓰므로 그 파일에 저장한 내용이 들어 있을 수 있습니다.\r\n"
                              "그 파일에 읽기·쓰기 권한을 준 뒤 ") +
               again + QStringLiteral("\r\n그 파일은 지우거나 옮기지 마세요.\r\n") + kw::ui::nameInText(wal);
    const QString shm = database + QStringLiteral("-shm");
    return head + QStringLiteral("그 파일에 읽기 권한이 있는지 확인하거나 ") +
           (QFileInfo(shm).isFile() ? QStringLiteral("그 파일과 옆의 공유 메모리 파일(%1)을 다른 폴더로 옮긴 뒤 ").arg(QFileInfo(shm).fileName())
                                    : QStringLiteral("그 파일을 다른 폴더로 옮긴 뒤 ")) +
           again + QStringLiteral("\r\n") + kw::ui::nameInText(wal);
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
        // A WAL that may hold frames and can't be read (SQLite tries it read-only when it can't
        // write it): named as such, never taken for the database's file that can't be opened.
        else if ((error == EACCES || error == EPERM) && isWal(sideOf(path)) && walFileAt(path) == WalFile::Unreadable)
            refuse(path, S_IFREG, Refused::UnreadableWal);
        if ((error == EACCES || error == EPERM) && side && (flags & O_ACCMODE) != O_RDONLY) t_denied = QByteArray(path);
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
    // A WAL that holds frames beside a database that is not in WAL mode is another database's:
    // SQLite would play it into this one (and checkpoint it there when the connection ends). It is
    // never opened, so nothing of it is read and the database stays as it is. One that can't be
    // read is refused the same way. SQLite holds no lock on the WAL file itself, so closing it loses none.
    if (S_ISREG(st.st_mode) && isWal(sideOf(path))) {
        const WalFile held = framesIn(fd);
        if (held == WalFile::Unreadable || (held == WalFile::Frames && !headerInWalMode(databaseOf(path, sideOf(path)).constData()))) {
            ::close(fd);
            refuse(path, st.st_mode, held == WalFile::Unreadable ? Refused::UnreadableWal : Refused::StrayWal);
            errno = ENXIO;
            return -1;
        }
    }
    if (side && (flags & O_ACCMODE) != O_RDONLY && t_denied == path) t_denied.clear();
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

// The "stat" SQLite's file layer calls, which tells it whether a WAL lies beside a database. A WAL
// file that holds no frame is not there for SQLite: it holds nothing to play back, and a connection
// that took it for a WAL would run the database in WAL mode, its saves kept in that file until the
// connection ends, so a save cut off there would be left in a WAL beside a database that is not in
// WAL mode. SQLite itself takes an empty file for none; one too small for a frame is none either,
// whether it can be read or not. One that may hold frames and can't be read is there: SQLite's
// open of it fails, and the guard names it.
int guardedStat(const char* path, struct stat* st)
{
    const int rc = g_systemStat(path, st);
    if (rc != 0 || !S_ISREG(st->st_mode) || st->st_size == 0 || !isWal(sideOf(path))) return rc;
    if (mayHoldFrames(st->st_size)) {
        const int fd = openWal(path);
        if (fd < 0) return rc;
        const WalFile held = framesIn(fd);
        ::close(fd);
        if (held != WalFile::NoFrames) return rc;
    }
    errno = ENOENT;
    return -1;
}

// True while the refused file still lies there as the guard saw it: no plain file, or a link; a
// stray WAL that still holds frames; a WAL that may hold frames and still can't be read.
bool stillInTheWay(const Refusal& refused)
{
    if (refused.why == Refused::StrayWal) return walFileAt(refused.path.constData()) == WalFile::Frames;
    if (refused.why == Refused::UnreadableWal) return walFileAt(refused.path.constData()) == WalFile::Unreadable;
    struct stat st {};
    return ::lstat(refused.path.constData(), &st) == 0 && (S_ISLNK(st.st_mode) || !S_ISREG(st.st_mode));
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
    if (!stillInTheWay(taken)) return QString();
    if (taken.why == Refused::StrayWal) return strayText(QFile::decodeName(base), QFile::decodeName(taken.path), stopped, again);
    if (taken.why == Refused::UnreadableWal) return unreadableText(QFile::decodeName(base), QFile::decodeName(taken.path), stopped, again);
    return fileInTheWayText(database, itself ? database : QFile::decodeName(taken.path), taken.type, stopped, again);
}

} // namespace

bool guardSqliteFiles()
{
    static const bool installed = [] {
        sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
        if (!vfs || vfs->iVersion < 3 || !vfs->xGetSystemCall || !vfs->xSetSystemCall) return false;
        g_systemOpen = reinterpret_cast<OpenCall>(vfs->xGetSystemCall(vfs, "open"));
        g_systemStat = reinterpret_cast<StatCall>(vfs->xGetSystemCall(vfs, "stat"));
        if (!g_systemOpen || !g_systemStat) return false;
        return vfs->xSetSystemCall(vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(&guardedOpen)) == SQLITE_OK &&
               vfs->xSetSystemCall(vfs, "stat", reinterpret_cast<sqlite3_syscall_ptr>(&guardedStat)) == SQLITE_OK;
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
    return text + again + QStringLiteral("\r\n") + kw::ui::nameInText(file);
}

WalBeside walBeside(const QString& path)
{
    // SQLite keeps the WAL beside the file a link leads to.
    const QString real = QFileInfo(path).canonicalFilePath();
    const QByteArray database = QFile::encodeName(real.isEmpty() ? path : real);
    switch (walFileAt((database + "-wal").constData())) {
    case WalFile::NoFrames: return WalBeside::None;
    case WalFile::Unreadable: return WalBeside::Unreadable;
    case WalFile::Frames: break;
    }
    return headerInWalMode(database.constData()) ? WalBeside::Own : WalBeside::Stray;
}

QString walInTheWayText(const QString& path, const QString& stopped, const QString& again)
{
    const WalBeside wal = walBeside(path);
    if (wal != WalBeside::Stray && wal != WalBeside::Unreadable) return QString();
    const QString real = QFileInfo(path).canonicalFilePath();
    const QString database = real.isEmpty() ? path : real;
    const QString file = database + QStringLiteral("-wal");
    return wal == WalBeside::Stray ? strayText(database, file, stopped, again) : unreadableText(database, file, stopped, again);
}

QString sideFileDeniedText(const QString& database, const QString& stopped, const QString& again)
{
    for (const Side& side : kSides) {
        const QByteArray file = QFile::encodeName(database) + side.suffix;
        struct stat st {};
        const bool there = ::lstat(file.constData(), &st) == 0 && S_ISREG(st.st_mode);
        const bool denied = there && ::faccessat(AT_FDCWD, file.constData(), R_OK | W_OK, AT_EACCESS) != 0;
        if (!denied && t_denied != file) continue;
        t_denied.clear();
        // One that is still there may hold what the database held before a save that was cut off:
        // never to be cleared away. One SQLite removed since is in the way no more.
        return QStringLiteral("데이터베이스(%1)의 %2을 읽거나 쓸 권한이 없어 ").arg(QFileInfo(database).fileName(), QString::fromUtf8(side.what)) +
               stopped + QStringLiteral("\r\n") +
               (denied ? QStringLiteral("그 파일에 읽기·쓰기 권한을 준 뒤 ") + again + QStringLiteral("\r\n그 파일은 지우거나 옮기지 마세요.") : again) +
               QStringLiteral("\r\n") + kw::ui::nameInText(QFile::decodeName(file));
    }
    return QString();
}

QString fileNamedIn(const QString& told)
{
    // The last line names the file as a message does (nameInText): its path between the isolates.
    QString file = told.section(QStringLiteral("\r\n"), -1);
    if (file.startsWith(QChar(0x2066)) && file.endsWith(QChar(0x2069))) file = file.mid(1, file.size() - 2);
    return file;
}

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
