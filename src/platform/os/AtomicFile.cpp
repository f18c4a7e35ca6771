#include "platform/os/AtomicFile.h"
#include "platform/msg/MsgBox.h"
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace kw::os {
namespace {

// Bytes gathered before they are handed to the system: writers such as the PDF engine write many
// small pieces.
constexpr qsizetype kBufferBytes = 64 * 1024;

int writeAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        data += n;
        size -= n;
    }
    return 0;
}

} // namespace

AtomicFile::AtomicFile(const QString& path, unsigned newFileMode) : m_path(path), m_newFileMode(newFileMode) {}

AtomicFile::~AtomicFile() { discard(); }

namespace {

// The most links the system follows for one name; a chain of more ends in ELOOP, as it does there.
constexpr int kMostLinks = 40;

// The real folder a name lives in (every link on the way to it followed), joined with the name's
// last piece; errno when that folder can't be found.
int inRealFolder(const QByteArray& name, QByteArray* placed)
{
    const qsizetype slash = name.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : name.left(slash);
    char* real = ::realpath(folder.constData(), nullptr);
    if (!real)
        return errno;
    const QByteArray base(real);
    std::free(real);
    *placed = (base == "/" ? QByteArray() : base) + '/' + name.mid(slash + 1);
    return 0;
}

// The file a name stands for, found as the system finds it when it opens the name: each link of a
// chain is read and its text taken from the real folder the link lives in, so ".." in a link inside
// a linked folder goes up from where that folder really is, never from the name's own text. The
// file is named in its real folder; it need not exist.
int finalTarget(const QString& path, QString* target)
{
    QByteArray name = QFile::encodeName(path);
    for (int followed = 0;; ++followed) {
        if (const int e = inRealFolder(name, &name))
            return e;
        struct stat st;
        if (::lstat(name.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            *target = QFile::decodeName(name);
            return 0;
        }
        if (followed == kMostLinks)
            return ELOOP;
        char text[PATH_MAX];
        const ssize_t n = ::readlink(name.constData(), text, sizeof text);
        if (n < 0)
            return errno;
        if (n == ssize_t(sizeof text))
            return ENAMETOOLONG;
        const QByteArray link(text, n);
        name = link.startsWith('/') ? link : name.left(name.lastIndexOf('/') + 1) + link;
    }
}

// Whether the user may write the file that is there (0), as the system decides it for an open
// for writing: a read-only file, or one on a read-only disk, gives that error number.
int writableAsUser(const QByteArray& path)
{
    return ::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

// The access list of a file beyond its permission bits, as the system keeps it; empty when it has
// none (or its file system keeps none).
constexpr const char* kAccessList = "system.posix_acl_access";

QByteArray accessListOf(const QByteArray& path)
{
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = ::getxattr(path.constData(), kAccessList, nullptr, 0);
        if (size <= 0)
            return QByteArray();
        QByteArray list(size, Qt::Uninitialized);
        const ssize_t n = ::getxattr(path.constData(), kAccessList, list.data(), size_t(list.size()));
        if (n >= 0)
            return list.left(n);
        if (errno != ERANGE)
            return QByteArray();
    }
    return QByteArray();
}

// The entries of an access list: a version, then entries of a tag, the rights and an id.
constexpr quint16 kOwnerEntry = 0x01, kGroupEntry = 0x04, kMaskEntry = 0x10;
constexpr int kListHeader = 4, kListEntry = 8;

quint16 little16(const char* p) { return quint16(quint8(p[0]) | quint8(p[1]) << 8); }

// Sets the rights of the entries tagged `tag` in an access list.
void setEntryRights(QByteArray& list, quint16 tag, unsigned rights)
{
    for (qsizetype at = kListHeader; at + kListEntry <= list.size(); at += kListEntry)
        if (little16(list.constData() + at) == tag) {
            list[at + 2] = char(rights & 7);
            list[at + 3] = 0;
        }
}

// The rights of the first entry tagged `tag`; `otherwise` when the list has none.
unsigned entryRights(const QByteArray& list, quint16 tag, unsigned otherwise)
{
    for (qsizetype at = kListHeader; at + kListEntry <= list.size(); at += kListEntry)
        if (little16(list.constData() + at) == tag)
            return little16(list.constData() + at + 2) & 7;
    return otherwise;
}

// The rights the user has on the file that is there (read, write, run; as the system decides them).
unsigned usersRights(const QByteArray& path)
{
    unsigned rights = 0;
    for (const auto& [check, bit] : {std::pair{R_OK, 4u}, {W_OK, 2u}, {X_OK, 1u}})
        if (::faccessat(AT_FDCWD, path.constData(), check, AT_EACCESS) == 0)
            rights |= bit;
    return rights;
}

// Gives the new file `fd` the rights of the file it replaces (`st`, at `path`), so that nobody may
// read or write it who could not read or write that file. Its owner and group are kept where the
// user may give them. Its access list is kept, or, where the new file can't hold it, the group has
// only the rights of the group's own entry (an access list keeps the widest rights of its named
// entries in the permission bits, which would give them to the whole group). A group that can't be
// kept (one the user is not in) loses its rights, for the file then belongs to the user's own group;
// an owner that can't be kept leaves the user only the rights the user had.
void keepRights(int fd, const struct stat& st, const QByteArray& path)
{
    if (::fchown(fd, st.st_uid, st.st_gid) != 0)
        (void)::fchown(fd, uid_t(-1), st.st_gid);
    struct stat now;
    const bool owned = ::fstat(fd, &now) == 0;
    const bool ownerKept = owned && now.st_uid == st.st_uid, groupKept = owned && now.st_gid == st.st_gid;
    QByteArray list = accessListOf(path);
    mode_t mode = st.st_mode & 07777;
    if (!list.isEmpty())
        mode = (mode & ~mode_t(S_IRWXG)) | mode_t(entryRights(list, kGroupEntry, 0) & entryRights(list, kMaskEntry, 7)) << 3;
    if (!groupKept) {
        mode &= ~mode_t(S_IRWXG | S_ISGID);
        setEntryRights(list, kGroupEntry, 0);
    }
    if (!ownerKept) {
        const unsigned rights = usersRights(path);
        mode = (mode & ~mode_t(S_IRWXU | S_ISUID)) | mode_t(rights) << 6;
        setEntryRights(list, kOwnerEntry, rights);
    }
    // An access list the folder hands down to a new file is no part of the file replaced.
    (void)::fremovexattr(fd, kAccessList);
    ::fchmod(fd, mode);
    if (!list.isEmpty())
        (void)::fsetxattr(fd, kAccessList, list.constData(), size_t(list.size()), 0);
}

} // namespace

bool AtomicFile::open(OpenMode)
{
    if (isOpen())
        return true;
    m_error = 0;
    m_buffer.clear();
    // A name that is a link is written through: the file at the end of its chain is the one
    // replaced, and every link stays as it was.
    if (const int e = finalTarget(m_path, &m_target)) {
        setError(e);
        return false;
    }
    // A file that is there is replaced only when the user may write it: a read-only file keeps its
    // bytes, as it would with a write into it.
    const QByteArray target = QFile::encodeName(m_target);
    struct stat st;
    const bool exists = ::stat(target.constData(), &st) == 0;
    if (exists) {
        if (S_ISDIR(st.st_mode)) {
            setError(EISDIR);
            return false;
        }
        if (const int e = writableAsUser(target)) {
            setError(e);
            return false;
        }
    }
    // A new name beside the final one; made exclusively, so nothing already there is written
    // through. A new file gets the permissions asked for (less the user's umask); one that replaces
    // another gets that file's rights (keepRights), and is private to the user until they are set.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString temp = m_target + QStringLiteral(".%1.part").arg(QRandomGenerator::global()->generate() % 0xFFFFFF, 6, 16,
                                                                      QLatin1Char('0'));
        const int fd = ::open(QFile::encodeName(temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                              exists ? 0600 : mode_t(m_newFileMode));
        if (fd >= 0) {
            if (exists)
                keepRights(fd, st, target);
            m_fd = fd;
            m_temp = temp;
            QIODevice::open(WriteOnly | Unbuffered);
            return true;
        }
        if (errno != EEXIST) {
            setError(errno);
            return false;
        }
    }
    setError(EEXIST);
    return false;
}

void AtomicFile::setError(int error)
{
    if (!m_error)
        m_error = error ? error : EIO;
    setErrorString(QString::fromLocal8Bit(std::strerror(m_error)));
}

void AtomicFile::fail(int error) { setError(error); }

bool AtomicFile::flushBuffer()
{
    if (m_buffer.isEmpty() || m_error)
        return !m_error;
    if (const int e = writeAll(m_fd, m_buffer.constData(), m_buffer.size()))
        setError(e);
    m_buffer.clear();
    return !m_error;
}

qint64 AtomicFile::writeData(const char* data, qint64 len)
{
    if (m_fd < 0 || m_error)
        return -1;
    if (m_buffer.size() + len > kBufferBytes && !flushBuffer())
        return -1;
    if (len >= kBufferBytes) {
        if (const int e = writeAll(m_fd, data, len)) {
            setError(e);
            return -1;
        }
        return len;
    }
    m_buffer.append(data, len);
    return len;
}

bool AtomicFile::commit()
{
    if (m_fd < 0) {
        if (!m_error)
            setError(EBADF);
        return false;
    }
    flushBuffer();
    // A file system that keeps no data of its own (EINVAL) has nothing to sync.
    if (!m_error && ::fsync(m_fd) != 0 && errno != EINVAL)
        setError(errno);
    // Some file systems (network folders) tell of a failed write only when the file is closed.
    if (::close(m_fd) != 0 && !m_error && errno != EINTR)
        setError(errno);
    m_fd = -1;
    // A file made read-only since the open is not replaced either.
    if (!m_error) {
        const QByteArray target = QFile::encodeName(m_target);
        if (::access(target.constData(), F_OK) == 0)
            if (const int e = writableAsUser(target))
                setError(e);
    }
    if (!m_error && ::rename(QFile::encodeName(m_temp).constData(), QFile::encodeName(m_target).constData()) != 0)
        setError(errno);
    if (m_error) {
        discard();
        return false;
    }
    m_temp.clear();
    QIODevice::close();
    return true;
}

void AtomicFile::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.isEmpty()) {
        ::unlink(QFile::encodeName(m_temp).constData());
        m_temp.clear();
    }
    m_buffer.clear();
    if (isOpen())
        QIODevice::close();
}

QString fileAtEndOfLinks(const QString& path)
{
    QString file;
    return finalTarget(path, &file) == 0 ? file : path;
}

QString AtomicFile::errorText() const { return writeErrorText(m_error, m_path); }

bool isDiskFull(int error) { return error == ENOSPC || error == EDQUOT; }

QString writeErrorText(int error, const QString& path)
{
    if (isDiskFull(error))
        return QStringLiteral("디스크 공간이 부족하여 파일을 쓸 수 없습니다.\r\n") + kw::ui::nameInText(path);
    return QStringLiteral("파일을 쓸 수 없습니다.\r\n") + kw::ui::nameInText(path) + QStringLiteral("\r\n(") +
           QString::fromLocal8Bit(std::strerror(error ? error : EIO)) + QLatin1Char(')');
}

QString writeWholeFile(const QString& path, const QByteArray& bytes)
{
    AtomicFile file(path);
    if (file.open())
        file.write(bytes);
    return file.commit() ? QString() : file.errorText();
}

} // namespace kw::os
