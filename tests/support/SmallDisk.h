#pragma once
// A real small disk for the tests of writes that fill it: a tmpfs of a given size mounted on a
// folder, so a write past its room fails as on a full disk (ENOSPC), in the middle of a file.
//
// The mounts live in a mount namespace of the test program's own, which the program enters when it
// starts (while it still has one thread): as root with its own mount namespace, otherwise inside a
// user namespace of its own that maps the user to itself. Nothing of it is seen outside the program,
// and the mounts go when the program ends. Where neither is allowed (a container without the rights)
// available() is false and why() says so: the test skips, naming the reason.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace kwtest {

class SmallDisk {
public:
    // A disk of `bytes` (rounded up to whole pages of memory) on a new temporary folder, or on
    // `folder` (made when missing) so a program folder's own subfolder can be the small disk.
    explicit SmallDisk(qint64 bytes, const QString& folder = QString());
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool available() const { return m_mounted; }
    QString why() const { return m_why; }
    QString path() const { return m_path; }
    QString filePath(const QString& name) const { return m_path + QLatin1Char('/') + name; }
    // Every entry of the disk, hidden ones included (a temporary file left behind shows here).
    QStringList entries() const;
    qint64 freeBytes() const;

private:
    QTemporaryDir m_dir;
    QString m_path, m_why;
    bool m_mounted = false;
};

} // namespace kwtest
