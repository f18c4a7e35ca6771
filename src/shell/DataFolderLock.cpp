#include "shell/DataFolderLock.h"
#include <QFile>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kw::backup {
namespace {

// The two locked bytes of the lock file.
constexpr off_t kGate = 0;
constexpr off_t kUse = 1;

enum class Lock { Taken, Busy, NoLocks };

// One byte-range lock of the open file description, without waiting.
Lock setLock(int fd, short type, off_t byte)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = byte;
    fl.l_len = 1;
    if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return Lock::Taken;
    return errno == EAGAIN || errno == EACCES ? Lock::Busy : Lock::NoLocks;
}

// Takes a lock, trying again until the time-out.
Lock waitLock(int fd, short type, off_t byte, int timeoutMs)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const Lock l = setLock(fd, type, byte);
        if (l != Lock::Busy || std::chrono::steady_clock::now() >= until) return l;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

QString lockPath(const QString& dataFolder) { return dataFolder + QLatin1Char('/') + DataFolderLockName(); }

// Opens the lock file, making it when it is missing. Every user of the folder must be able to lock
// it, whatever the mask of the process that made it; it holds no data. Nothing is read or written
// through it, and no open waits: a named pipe in its place opens at once (or not at all) instead of
// waiting for its other end.
int openLockFile(const QString& path, bool forWriting)
{
    const QByteArray name = QFile::encodeName(path);
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd >= 0) {
        ::fchmod(fd, 0666);
        return fd;
    }
    fd = ::open(name.constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0 && !forWriting) fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    return fd;
}

// True when the open file is still the one under the path (nobody replaced or removed it).
bool stillThere(int fd, const QString& path)
{
    struct stat open {}, named {};
    return ::fstat(fd, &open) == 0 && ::stat(QFile::encodeName(path).constData(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

} // namespace

QString DataFolderLockName() { return QStringLiteral(".kwpay-in-use"); }

DataFolderUse::Result DataFolderUse::take(const QString& dataFolder)
{
    release();
    const QString path = lockPath(dataFolder);
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = openLockFile(path, false);
        if (fd < 0) return Result::NoLocks;
        // Through the gate for a moment: closed while a restore waits or works.
        const Lock gate = setLock(fd, F_RDLCK, kGate);
        const Lock use = gate == Lock::Taken ? setLock(fd, F_RDLCK, kUse) : gate;
        if (use != Lock::Taken) {
            ::close(fd);
            return use == Lock::Busy ? Result::Restoring : Result::NoLocks;
        }
        setLock(fd, F_UNLCK, kGate);
        if (stillThere(fd, path)) {
            m_fd = fd;
            return Result::Held;
        }
        ::close(fd);   // a lock on a file nobody else finds any more: once more on the new one
    }
    return Result::NoLocks;
}

void DataFolderUse::release()
{
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

DataFolderRestoreHold::Result DataFolderRestoreHold::closeGate(const QString& dataFolder, int timeoutMs, QString* why)
{
    release();
    const QString path = lockPath(dataFolder);
    m_fd = openLockFile(path, true);
    if (m_fd < 0) {
        const int error = errno;
        if (why) *why = path + QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(error)) + QLatin1Char(')');
        return Result::Failed;
    }
    switch (waitLock(m_fd, F_WRLCK, kGate, timeoutMs)) {
    case Lock::Taken: return Result::Held;
    case Lock::Busy: release(); return Result::Busy;
    case Lock::NoLocks: m_noLocks = true; return Result::NoLocks;
    }
    return Result::Failed;
}

DataFolderRestoreHold::Result DataFolderRestoreHold::takeUse(int timeoutMs)
{
    if (m_noLocks) return Result::NoLocks;
    if (m_fd < 0) return Result::Failed;
    switch (waitLock(m_fd, F_WRLCK, kUse, timeoutMs)) {
    case Lock::Taken: return Result::Held;
    case Lock::Busy: return Result::Busy;
    case Lock::NoLocks: return Result::NoLocks;
    }
    return Result::Failed;
}

void DataFolderRestoreHold::release()
{
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_noLocks = false;
}

} // namespace kw::backup
