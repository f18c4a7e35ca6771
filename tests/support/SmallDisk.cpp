#include "SmallDisk.h"
#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace kwtest {
namespace {

bool writeProc(const char* file, const QByteArray& text)
{
    const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    return ok;
}

// Puts the program into a mount namespace of its own whose mounts are private, so the small disks
// it mounts are never seen outside it. "" when done, else why not.
QString enterPrivateMounts()
{
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (uid == 0) {
        if (::unshare(CLONE_NEWNS) != 0)
            return QStringLiteral("unshare(CLONE_NEWNS): ") + QString::fromLocal8Bit(std::strerror(errno));
    } else {
        // A user namespace needs a program of one thread: this runs while the program starts.
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return QStringLiteral("unshare(CLONE_NEWUSER|CLONE_NEWNS): ") + QString::fromLocal8Bit(std::strerror(errno));
        if (!writeProc("/proc/self/setgroups", "deny") ||
            !writeProc("/proc/self/uid_map", QByteArray::number(uid) + ' ' + QByteArray::number(uid) + " 1") ||
            !writeProc("/proc/self/gid_map", QByteArray::number(gid) + ' ' + QByteArray::number(gid) + " 1"))
            return QStringLiteral("the user namespace's id maps could not be written");
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return QStringLiteral("mount --make-rprivate /: ") + QString::fromLocal8Bit(std::strerror(errno));
    return QString();
}

// Entered once, when a program that uses small disks starts.
const QString g_privateMounts = enterPrivateMounts();

} // namespace

SmallDisk::SmallDisk(qint64 bytes, const QString& folder)
{
    m_path = folder.isEmpty() ? m_dir.path() : folder;
    QDir().mkpath(m_path);
    if (!g_privateMounts.isEmpty()) {
        m_why = QStringLiteral("no small disk can be mounted here: ") + g_privateMounts;
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755,uid=" + QByteArray::number(::geteuid()) +
                               ",gid=" + QByteArray::number(::getegid());
    if (::mount("kwtest-small-disk", QFile::encodeName(m_path).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData()) != 0) {
        m_why = QStringLiteral("mount -t tmpfs: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    m_mounted = true;
}

SmallDisk::~SmallDisk()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
}

QStringList SmallDisk::entries() const
{
    return QDir(m_path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

qint64 SmallDisk::freeBytes() const { return QStorageInfo(m_path).bytesAvailable(); }

} // namespace kwtest
