#pragma once
// The network of this computer: the network file systems mounted on it (cifs/smb3, nfs, sshfs
// entries of the mount table). A share is named "\\server\share" as on a Windows network; it is
// reachable through its mount point.
#include <QList>
#include <QString>

namespace kw::netdrive {

struct NetMount {
    QString kind;         // file-system type: "cifs", "smb3", "nfs", "nfs4", "fuse.sshfs"
    QString server;       // host name
    QString share;        // share name: the last component of the exported path
    QString source;       // the mount source as listed ("//server/share", "server:/export")
    QString mountPoint;   // the local folder
    QString remoteName() const { return QStringLiteral("\\\\") + server + QLatin1Char('\\') + share; }
};

// The network mounts of the mount table, in its order.
QList<NetMount> networkMounts();
// The mount point of "\\server\share" (or "//server/share"), "" when no such share is mounted.
QString mountPointOfShare(const QString& uncPath);
// Test seam: read this file instead of /proc/mounts (empty: the real table).
void setMountTableFile(const QString& path);

} // namespace kw::netdrive
