#include "platform/os/AtomicFile.h"
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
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

// The file a name stands for at the end of its chain of links (a link to a link is followed to
// the end); the name itself when it is no link. A chain that does not end (a loop) gives ELOOP.
int finalTarget(const QString& path, QString* target)
{
    QString name = path;
    for (int hop = 0; hop < 40; ++hop) {
        const QFileInfo info(name);
        if (!info.isSymLink()) {
            *target = name;
            return 0;
        }
        name = info.symLinkTarget();
    }
    return ELOOP;
}

// Whether the user may write the file that is there (0), as the system decides it for an open
// for writing: a read-only file, or one on a read-only disk, gives that error number.
int writableAsUser(const QByteArray& path)
{
    return ::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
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
    // another keeps that file's permissions (and its group and owner where the user may give them),
    // and is private to the user until they are set.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString temp = m_target + QStringLiteral(".%1.part").arg(QRandomGenerator::global()->generate() % 0xFFFFFF, 6, 16,
                                                                      QLatin1Char('0'));
        const int fd = ::open(QFile::encodeName(temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                              exists ? 0600 : mode_t(m_newFileMode));
        if (fd >= 0) {
            if (exists) {
                if (::fchown(fd, st.st_uid, st.st_gid) != 0)
                    (void)::fchown(fd, uid_t(-1), st.st_gid);
                ::fchmod(fd, st.st_mode & 07777);
            }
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

QString AtomicFile::errorText() const { return writeErrorText(m_error, m_path); }

bool isDiskFull(int error) { return error == ENOSPC || error == EDQUOT; }

QString writeErrorText(int error, const QString& path)
{
    if (isDiskFull(error))
        return QStringLiteral("디스크 공간이 부족하여 파일을 쓸 수 없습니다.\r\n") + path;
    return QStringLiteral("파일을 쓸 수 없습니다.\r\n") + path + QStringLiteral("\r\n(") +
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
