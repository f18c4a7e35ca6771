#include "platform/os/ProgramFolder.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kw::os {
namespace {
QString g_programFolder;
QString g_programDrive;
std::function<QString(const QString&)> g_driveMapper;

QString stripTrailing(QString s)
{
    while (s.size() > 1 && (s.endsWith('/') || s.endsWith('\\'))) s.chop(1);
    return s;
}
}

QString programFolder()
{
    if (!g_programFolder.isEmpty()) return g_programFolder;
    if (QCoreApplication::instance()) return stripTrailing(QCoreApplication::applicationDirPath());
    return stripTrailing(QDir::currentPath());
}

void setProgramFolder(const QString& folder) { g_programFolder = stripTrailing(folder); }

QString programDrive()
{
    if (!g_programDrive.isEmpty()) return g_programDrive;
    return stripTrailing(QDir::homePath());
}

void setProgramDrive(const QString& folder) { g_programDrive = stripTrailing(folder); }

QString joinPath(const QString& a, const QString& b)
{
    QString left = a;
    left.replace('\\', '/');
    QString right = b;
    right.replace('\\', '/');
    while (left.endsWith('/') && left.size() > 1) left.chop(1);
    while (right.startsWith('/')) right.remove(0, 1);
    if (left.isEmpty()) return right;
    if (right.isEmpty()) return left;
    return left + '/' + right;
}

void setDriveMapper(std::function<QString(const QString& path)> mapper) { g_driveMapper = std::move(mapper); }

QString nativePath(const QString& path)
{
    QString p = path;
    if (g_driveMapper && p.size() >= 2 && p[1] == ':' && p[0].isLetter()) p = g_driveMapper(p);
    p.replace('\\', '/');
    // Windows paths are case-insensitive: fix each piece that does not exist as written but
    // exists with another case (the Parts write "DBS", "dbs", "dbmain.mdb" for one file).
    if (QFileInfo::exists(p)) return p;
    const QStringList parts = p.split('/');
    QString cur = p.startsWith('/') ? QStringLiteral("/") : QString();
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (part.isEmpty()) continue;
        QString candidate = cur.isEmpty() ? part : (cur.endsWith('/') ? cur + part : cur + '/' + part);
        if (!QFileInfo::exists(candidate)) {
            QDir dir(cur.isEmpty() ? QStringLiteral(".") : cur);
            const QStringList entries = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
            for (const QString& e : entries) {
                if (e.compare(part, Qt::CaseInsensitive) == 0) {
                    candidate = cur.isEmpty() ? e : (cur.endsWith('/') ? cur + e : cur + '/' + e);
                    break;
                }
            }
        }
        cur = candidate;
    }
    return cur;
}

} // namespace kw::os
