/*
 * Reads the mount table line by line and keeps only the SMB entries (cifs, smb3, smbfs) and the
 * NFS and sshfs entries. Each source is split into a server and a share, so NetMount::remoteName
 * can give "\\server\share". The table is /proc/mounts unless setMountTableFile named another
 * file, and it is reread on every call. mountPointOfShare normalizes a UNC path to backslashes and
 * compares it, ignoring case, with each entry's remoteName. It returns the first match in table
 * order.
 */
#include "platform/netdrive/NetMounts.h"
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace kw::netdrive {
namespace {
QString& tableFile()
{
    // Shared by every call; it stays empty, meaning the real table, until setMountTableFile sets
    // it.
    static QString file;
    return file;
}

// The mount table writes blanks, tabs and backslashes in names as octal escapes ("\040").
QString unescape(const QByteArray& field)
{
    QByteArray out;
    for (int i = 0; i < field.size(); ++i) {
        // A backslash is decoded only when three more bytes follow it and they parse as octal:
        // "\040" becomes a blank. Otherwise the backslash is kept as it is.
        if (field[i] == '\\' && i + 3 < field.size() + 0 && i + 3 <= field.size() - 1 + 1) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok && field.mid(i + 1, 3).size() == 3) {
                out += char(code);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    // The bytes are decoded as UTF-8 only after unescaping, so escaped bytes of multi-byte names
    // join up again.
    return QString::fromUtf8(out);
}

QString lastComponent(QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
    const int slash = int(path.lastIndexOf(QLatin1Char('/')));
    return slash < 0 ? path : path.mid(slash + 1);
}
} // namespace

void setMountTableFile(const QString& path) { tableFile() = path; }

QList<NetMount> networkMounts()
{
    QList<NetMount> out;
    QFile f(tableFile().isEmpty() ? QStringLiteral("/proc/mounts") : tableFile());
    if (!f.open(QIODevice::ReadOnly)) return out;
    while (!f.atEnd()) {
        // simplified() strips the line end and turns tab runs into single blanks, so splitting on
        // ' ' yields the fields.
        const QList<QByteArray> fields = f.readLine().simplified().split(' ');
        if (fields.size() < 3) continue;
        NetMount m;
        m.source = unescape(fields[0]);
        m.mountPoint = unescape(fields[1]);
        m.kind = QString::fromLatin1(fields[2]).toLower();
        if (m.kind == QLatin1String("cifs") || m.kind == QLatin1String("smb3") || m.kind == QLatin1String("smbfs")) {
            // //server/share[/sub]
            QString s = m.source;
            s.replace(QLatin1Char('\\'), QLatin1Char('/'));
            const QStringList parts = s.split(QLatin1Char('/'), Qt::SkipEmptyParts);
            // A source such as "//srv" has no share and is skipped.
            if (parts.size() < 2) continue;
            m.server = parts[0];
            // The last part is taken: "//srv/data/sub" gives server "srv" and share "sub".
            m.share = parts.last();
        } else if (m.kind.startsWith(QLatin1String("nfs")) || m.kind == QLatin1String("fuse.sshfs")) {
            // server:/export/path or user@server:/path
            const int colon = int(m.source.indexOf(QLatin1Char(':')));
            if (colon <= 0) continue;
            QString host = m.source.left(colon);
            // "user@host" gives "host".
            if (host.contains(QLatin1Char('@'))) host = host.mid(host.indexOf(QLatin1Char('@')) + 1);
            m.server = host;
            m.share = lastComponent(m.source.mid(colon + 1));
            // "srv:/export/home/" gives share "home"; an export of "/" has no name and is skipped.
            if (m.share.isEmpty() || m.share == QLatin1String("/")) continue;
        } else {
            continue;
        }
        out.append(m);
    }
    return out;
}

QString mountPointOfShare(const QString& uncPath)
{
    QString p = uncPath.trimmed();
    p.replace(QLatin1Char('/'), QLatin1Char('\\'));
    while (p.endsWith(QLatin1Char('\\')) && p.size() > 2) p.chop(1);
    if (!p.startsWith(QLatin1String("\\\\"))) return QString();
    for (const NetMount& m : networkMounts())
        if (m.remoteName().compare(p, Qt::CaseInsensitive) == 0) return m.mountPoint;
    return QString();
}

} // namespace kw::netdrive
