#include "platform/os/LockFile.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSysInfo>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kw::os {
namespace {

// A lock file with no holder written in it, younger than this, is a lock a copy without file locks
// (a share mounted without them) is making this moment.
constexpr qint64 kBeingMadeMs = 10'000;
// What is read of a lock file: its holder takes a few short lines.
constexpr int kMaxRead = 4096;

// The name of the program a process runs, as /proc shows it; empty when it can't be read.
QString processName(qint64 pid)
{
    char target[PATH_MAX] = {};
    const QByteArray link = "/proc/" + QByteArray::number(pid) + "/exe";
    const ssize_t n = ::readlink(link.constData(), target, sizeof target - 1);
    if (n <= 0) return QString();
    return QFileInfo(QFile::decodeName(QByteArray(target, int(n)))).fileName();
}

bool processRuns(qint64 pid, const QString& app)
{
    if (pid <= 0 || pid > INT_MAX) return false;
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH) return false;
    // A process id taken again by another program is no holder.
    const QString name = processName(pid);
    return name.isEmpty() || app.isEmpty() || name == app;
}

// True when the open file is the one the path names (nobody removed or replaced it meanwhile).
bool sameFile(int fd, const QByteArray& path)
{
    struct stat open {}, named {};
    return ::fstat(fd, &open) == 0 && ::lstat(path.constData(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

QByteArray contents()
{
    const qint64 pid = QCoreApplication::applicationPid();
    return QByteArray::number(pid) + '\n' + processName(pid).toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() + '\n' +
           QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() + '\n';
}

} // namespace

QString fileKindName(mode_t type)
{
    switch (type & S_IFMT) {
    case S_IFLNK: return QStringLiteral("링크");
    case S_IFIFO: return QStringLiteral("이름 있는 파이프");
    case S_IFDIR: return QStringLiteral("폴더");
    case S_IFCHR:
    case S_IFBLK: return QStringLiteral("장치 파일");
    case S_IFSOCK: return QStringLiteral("소켓");
    default: return QStringLiteral("파일이 아닌 것");
    }
}

QString fileKindSubject(mode_t type)
{
    const QString name = fileKindName(type);
    const char16_t last = name.isEmpty() ? u' ' : name.back().unicode();
    const bool closed = last >= 0xAC00 && last <= 0xD7A3 && (last - 0xAC00) % 28 != 0;
    return name + (closed ? QStringLiteral("이") : QStringLiteral("가"));
}

LockFile::LockFile(QString path) : m_path(std::move(path)) {}

LockFile::~LockFile() { unlock(); }

bool LockFile::holder(qint64* pid, QString* host, QString* app) const
{
    if (m_holderPid <= 0) return false;
    if (pid) *pid = m_holderPid;
    if (host) *host = m_holderHost;
    if (app) *app = m_holderApp;
    return true;
}

LockFile::Step LockFile::attempt(bool takeForeign)
{
    const QByteArray name = QFile::encodeName(m_path);
    m_holderPid = 0;
    m_holderHost.clear();
    m_holderApp.clear();
    const auto notAFile = [&](mode_t type) {
        m_error = Error::NotAFile;
        m_found = type & S_IFMT;
        m_linkTarget = S_ISLNK(type) ? QFileInfo(m_path).symLinkTarget() : QString();
        return Step::Failed;
    };
    // Nothing but a plain file is ever opened: opening a device can do something of its own.
    struct stat st {};
    if (::lstat(name.constData(), &st) == 0 && !S_ISREG(st.st_mode)) return notAFile(st.st_mode);

    bool made = true;
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) {
        made = false;
        fd = ::open(name.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    }
    if (fd < 0) {
        const int e = errno;
        if (::lstat(name.constData(), &st) == 0 && !S_ISREG(st.st_mode)) return notAFile(st.st_mode);
        if (e == ENOENT && !made) return Step::Retry;   // removed between the two opens
        m_error = Error::CantMake;
        m_errno = e;
        return Step::Failed;
    }
    const auto give = [&](Step step) {
        ::close(fd);
        return step;
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        give(Step::Failed);
        return notAFile(st.st_mode);
    }
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    const bool busy = !locked && (errno == EWOULDBLOCK || errno == EAGAIN);

    // The holder written in the file (a plain file: the read ends).
    QByteArray text(kMaxRead, '\0');
    const ssize_t n = ::pread(fd, text.data(), size_t(text.size()), 0);
    text.truncate(n > 0 ? int(n) : 0);
    const QList<QByteArray> lines = text.split('\n');
    bool named = false;
    const qint64 pid = lines.value(0).trimmed().toLongLong(&named);
    named = named && pid > 0 && lines.size() > 1;
    if (named) {
        m_holderPid = pid;
        m_holderApp = QString::fromUtf8(lines.value(1));
        m_holderHost = QString::fromUtf8(lines.value(2));
    }
    if (busy) return give(Step::Busy);
    if (!sameFile(fd, name)) return give(Step::Retry);
    if (!made && named) {
        const QByteArray hostId = lines.value(3);
        const bool thisHost = m_holderHost.isEmpty() || m_holderHost == QSysInfo::machineHostName() ||
                              (!hostId.isEmpty() && hostId == QSysInfo::machineUniqueId());
        if (!thisHost && !takeForeign) return give(Step::Busy);
        // Without file locks only the process written in the file tells whether it is held.
        if (thisHost && !locked && pid != QCoreApplication::applicationPid() && processRuns(pid, m_holderApp)) return give(Step::Busy);
    }
    if (!made && !named && !locked &&
        std::abs(QFileInfo(m_path).lastModified().msecsTo(QDateTime::currentDateTime())) < kBeingMadeMs)
        return give(Step::Busy);

    const QByteArray mine = contents();
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, mine.constData(), size_t(mine.size()), 0) != ssize_t(mine.size())) {
        m_error = Error::CantMake;
        m_errno = errno;
        if (made) ::unlink(name.constData());
        return give(Step::Failed);
    }
    m_fd = fd;
    m_error = Error::None;
    m_holderPid = 0;
    m_holderHost.clear();
    m_holderApp.clear();
    return Step::Taken;
}

bool LockFile::tryLock(int timeoutMs)
{
    if (m_fd >= 0) return true;
    m_error = Error::None;
    m_errno = 0;
    m_found = 0;
    m_linkTarget.clear();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (int retries = 0;;) {
        switch (attempt(false)) {
        case Step::Taken: return true;
        case Step::Failed: return false;
        case Step::Retry:
            if (++retries < 5) continue;
            [[fallthrough]];
        case Step::Busy:
            if (std::chrono::steady_clock::now() >= until) {
                m_error = Error::Held;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            break;
        }
    }
}

bool LockFile::takeOver()
{
    if (m_fd >= 0) return true;
    m_error = Error::None;
    switch (attempt(true)) {
    case Step::Taken: return true;
    case Step::Failed: return false;
    case Step::Retry:
    case Step::Busy: m_error = Error::Held; return false;
    }
    return false;
}

void LockFile::unlock()
{
    if (m_fd < 0) return;
    const QByteArray name = QFile::encodeName(m_path);
    // Removed while still locked, so that nobody takes the file that is about to go.
    if (sameFile(m_fd, name)) ::unlink(name.constData());
    ::close(m_fd);
    m_fd = -1;
}

} // namespace kw::os
