/*
 * Keeps drive-letter mappings in the per-user settings store, under one application name and
 * section, keyed by the normalized letter ("H:") and holding an absolute folder path. letterOf
 * normalizes every input, so "h", "H:" and "H:\" share one key, and mappedFolder is the single
 * read that driveType, addConnection and cancelConnection build on. A "\\server\share" name is
 * first looked up among the mounted network shares; otherwise it is taken as a folder path.
 * install hands resolveDrivePath to kw::os so letter paths are rewritten to their folder.
 */
#include "platform/netdrive/NetDrive.h"
#include "platform/netdrive/NetMounts.h"
#include "platform/os/ProgramFolder.h"
#include "platform/settings/Registry.h"
#include <QDir>
#include <QFileInfo>

namespace kw::netdrive {
namespace {
const QString kApp = QStringLiteral("KWSoft_NetDrive");
const QString kSection = QStringLiteral("Mapped");

// "h", "H:", "H:\" -> "H:"; "" for anything that is no drive letter.
QString letterOf(const QString& drive)
{
    const QString d = drive.trimmed();
    // Only ASCII letters count: "h" gives "H:", while "1:" and a non-ASCII letter give "".
    if (d.isEmpty() || !d[0].isLetter() || d[0].unicode() > 127) return QString();
    // Only the second character is checked, so "H:\DBS" also yields "H:", but "HX" yields "".
    if (d.size() > 1 && d[1] != u':') return QString();
    return d.left(1).toUpper() + u':';
}

QString shareFolder(const QString& share)
{
    // A share of the network ("\\server\share") is reached through the folder it is mounted on.
    const QString mounted = mountPointOfShare(share);
    if (!mounted.isEmpty()) return mounted;
    QString p = share.trimmed();
    p.replace(u'\\', u'/');
    while (p.size() > 1 && p.endsWith(u'/')) p.chop(1);
    return p;
}
} // namespace

QString mappedFolder(const QString& drive)
{
    const QString l = letterOf(drive);
    if (l.isEmpty()) return QString();
    return kw::settings::GetSetting(kApp, kSection, l);
}

int driveType(const QString& drive)
{
    const QString l = letterOf(drive);
    if (l.isEmpty()) return DriveUnknown;
    return mappedFolder(l).isEmpty() ? DriveNoRootDir : DriveRemote;
}

bool addConnection(const QString& drive, const QString& share)
{
    const QString l = letterOf(drive);
    // An existing mapping is never overwritten; it must be cancelled first.
    if (l.isEmpty() || !mappedFolder(l).isEmpty()) return false;
    const QString folder = shareFolder(share);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return false;
    // The absolute path is stored, so later resolution does not depend on the current folder.
    kw::settings::SaveSetting(kApp, kSection, l, QFileInfo(folder).absoluteFilePath());
    return true;
}

bool cancelConnection(const QString& drive)
{
    const QString l = letterOf(drive);
    if (l.isEmpty() || mappedFolder(l).isEmpty()) return false;
    kw::settings::DeleteSetting(kApp, kSection, l);
    return true;
}

QString resolveDrivePath(const QString& path)
{
    // path.left(2) goes through letterOf, so "h:\DBS" also resolves. The rest after the letter
    // (e.g. "\DBS") is handed to joinPath.
    if (path.size() < 2 || path[1] != u':') return path;
    const QString folder = mappedFolder(path.left(2));
    if (folder.isEmpty()) return path;
    return kw::os::joinPath(folder, path.mid(2));
}

void install() { kw::os::setDriveMapper(&resolveDrivePath); }

} // namespace kw::netdrive
