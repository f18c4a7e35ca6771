/*
 * Works out where the program's files are, where its writable data goes, and turns Windows-style
 * paths into '/'-separated paths that exist on disk. programFolder and programDrive return the
 * value set through their setters, or else the executable's folder and the home folder.
 * programDataFolder uses the program folder when isWritable accepts it, and otherwise a per-user
 * folder under the generic data location. seedProgramDataFolder fills that per-user folder from
 * the program folder's templates through copyTreeMissing and copyMissing. nativePath first passes
 * drive-letter paths to the mapper installed by setDriveMapper, then repairs letter case piece by
 * piece against the folders on disk.
 */
#include "platform/os/ProgramFolder.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <sys/stat.h>
#include <unistd.h>

namespace kw::os {
namespace {
// Set by setProgramFolder; while empty, programFolder falls back to the executable's folder.
QString g_programFolder;
QString g_programDrive;
// Installed by setDriveMapper; while empty, nativePath changes only the separators and the letter
// case of drive-letter paths.
std::function<QString(const QString&)> g_driveMapper;

// Keeps at least one character, so "/" stays "/" instead of becoming empty, while "C:\" becomes
// "C:" and "a//" becomes "a".
QString stripTrailing(QString s)
{
    while (s.size() > 1 && (s.endsWith(u'/') || s.endsWith(u'\\'))) s.chop(1);
    return s;
}
}

QString programFolder()
{
    if (!g_programFolder.isEmpty()) return g_programFolder;
    // applicationDirPath needs a QCoreApplication; before one exists, the working directory stands
    // in.
    if (QCoreApplication::instance()) return stripTrailing(QCoreApplication::applicationDirPath());
    return stripTrailing(QDir::currentPath());
}

// An empty argument clears the setting, because programFolder only uses a non-empty value.
void setProgramFolder(const QString& folder) { g_programFolder = stripTrailing(folder); }

bool isWritable(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) return false;
    const auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    // The permission bits come first, so a path that no one may write counts as read-only even for
    // root, for whom access() alone would succeed.
    if (!(info.permissions() & anyWrite)) return false;
    // access() then checks the rights of the real user, which the permission bits alone do not
    // settle.
    return ::access(QFile::encodeName(info.absoluteFilePath()).constData(), W_OK) == 0;
}

QString programDataFolder()
{
    const QString program = programFolder();
    // A writable program folder keeps the data beside the executable, and seedProgramDataFolder
    // then has nothing to copy.
    if (isWritable(program)) return program;
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // This fallback is used when Qt reports no generic data location.
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.local/share");
    return joinPath(stripTrailing(base), QString::fromLatin1(kUserDataFolderName));
}

QString defaultDataFolder() { return joinPath(programDataFolder(), QStringLiteral("DBS")); }

namespace {
// Copies one file unless the target is there; the copy appears under its name only when whole.
bool copyMissing(const QString& from, const QString& to)
{
    // A file that is already present counts as done and is never overwritten, even when it differs
    // from the template.
    if (QFileInfo::exists(to)) return true;
    // Only a plain file (or a link to one) is a template: a named pipe, or a link to one or to a
    // device, would hold the copy up for good or never end.
    struct stat st {};
    // A source that cannot be stat'ed, or that is not a regular file, is skipped and still reports
    // success, so one odd entry does not stop the seeding.
    if (::stat(QFile::encodeName(from).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return true;
    const QString part = to + QStringLiteral(".part");
    // Removes a ".part" left by an earlier interrupted copy, because QFile::copy refuses to
    // overwrite an existing target.
    QFile::remove(part);
    if (!QFile::copy(from, part)) {
        QFile::remove(part);
        return false;
    }
    // Installed templates are often read-only; the user's copy must take the program's writes.
    QFile::setPermissions(part, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The rename makes the file appear under its real name only after the copy and the permission
    // change are done.
    if (!QFile::rename(part, to)) {
        QFile::remove(part);
        return false;
    }
    return true;
}

// Copies the files of a folder tree that are missing below the target.
bool copyTreeMissing(const QString& from, const QString& to, QString* failedPath)
{
    if (!QDir().mkpath(to)) {
        if (failedPath) *failedPath = to;
        return false;
    }
    const QDir source(from);
    // Hidden entries are included so that dot-files in the templates are seeded too.
    for (const QFileInfo& entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        // QFileInfo::isDir follows symbolic links, so a link to a folder is copied as a tree.
        const bool ok = entry.isDir() ? copyTreeMissing(entry.filePath(), target, failedPath)
                                      : copyMissing(entry.filePath(), target);
        if (!ok) {
            // Only the innermost failure is recorded: a deeper call that already set failedPath
            // keeps its value, and outer levels leave it alone.
            if (failedPath && failedPath->isEmpty()) *failedPath = target;
            return false;
        }
    }
    return true;
}
} // namespace

bool seedProgramDataFolder(QString* failedPath)
{
    // The path is cleared first so that copyTreeMissing's isEmpty check can tell whether a deeper
    // level already named the failure.
    if (failedPath) failedPath->clear();
    const QString program = programFolder();
    const QString data = programDataFolder();
    if (data == program) return true;
    for (const char* tree : {"DBS", "FormIni"}) {
        const QString name = QString::fromLatin1(tree);
        // "DBS" and "dbs" name one folder.
        const QString from = nativePath(joinPath(program, name));
        if (QFileInfo(from).isDir() && !copyTreeMissing(from, nativePath(joinPath(data, name)), failedPath)) return false;
        // When the program folder has no such tree, an empty folder is still created in the data
        // folder.
        if (!QFileInfo(from).isDir() && !QDir().mkpath(nativePath(joinPath(data, name)))) {
            if (failedPath) *failedPath = joinPath(data, name);
            return false;
        }
    }
    const QString ini = joinPath(program, QStringLiteral("config.ini"));
    // config.ini is copied only when the program folder has one; its absence is not an error.
    if (QFileInfo(ini).isFile() && !copyMissing(ini, joinPath(data, QStringLiteral("config.ini")))) {
        if (failedPath) *failedPath = joinPath(data, QStringLiteral("config.ini"));
        return false;
    }
    // These folders are only created, never filled from templates.
    for (const char* folder : {"log", "ExpExcel"}) {
        const QString path = joinPath(data, QString::fromLatin1(folder));
        if (!QDir().mkpath(path)) {
            if (failedPath) *failedPath = path;
            return false;
        }
    }
    return true;
}

QString programDrive()
{
    if (!g_programDrive.isEmpty()) return g_programDrive;
    return stripTrailing(QDir::homePath());
}

void setProgramDrive(const QString& folder) { g_programDrive = stripTrailing(folder); }

QString joinPath(const QString& a, const QString& b)
{
    // Both pieces get their backslashes turned into '/' before trimming, so joinPath("C:\a\",
    // "\b") becomes "C:/a" plus "b", giving "C:/a/b".
    QString left = a;
    left.replace(u'\\', u'/');
    QString right = b;
    right.replace(u'\\', u'/');
    while (left.endsWith(u'/') && left.size() > 1) left.chop(1);
    while (right.startsWith(u'/')) right.remove(0, 1);
    // An empty piece returns the other piece unchanged, so joinPath("", "x") is "x" and not "/x".
    if (left.isEmpty()) return right;
    if (right.isEmpty()) return left;
    return left + u'/' + right;
}

void setDriveMapper(std::function<QString(const QString& path)> mapper) { g_driveMapper = std::move(mapper); }

QString nativePath(const QString& path)
{
    QString p = path;
    // Only strings of the form "X:..." are passed to the mapper, and its result then goes through
    // the same separator and case repair.
    if (g_driveMapper && p.size() >= 2 && p[1] == u':' && p[0].isLetter()) p = g_driveMapper(p);
    p.replace(u'\\', u'/');
    // Windows paths are case-insensitive: fix each piece that does not exist as written but
    // exists with another case (the program names one file "DBS", "dbs" or "dbmain.mdb" in different places).
    if (QFileInfo::exists(p)) return p;
    // Doubled or trailing slashes produce empty pieces, which are skipped below, so "a//b/" is
    // rebuilt as "a/b".
    const QStringList parts = p.split(u'/');
    // A leading '/' is kept so that absolute paths stay absolute; relative pieces are looked up
    // from ".".
    QString cur = p.startsWith(u'/') ? QStringLiteral("/") : QString();
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (part.isEmpty()) continue;
        QString candidate = cur.isEmpty() ? part : (cur.endsWith(u'/') ? cur + part : cur + u'/' + part);
        // When no entry matches even ignoring case, the piece is kept as written and building
        // continues. For example, with "/data/DBS" on disk, "/data/dbs/new" becomes
        // "/data/DBS/new".
        if (!QFileInfo::exists(candidate)) {
            QDir dir(cur.isEmpty() ? QStringLiteral(".") : cur);
            const QStringList entries = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
            for (const QString& e : entries) {
                if (e.compare(part, Qt::CaseInsensitive) == 0) {
                    candidate = cur.isEmpty() ? e : (cur.endsWith(u'/') ? cur + e : cur + u'/' + e);
                    break;
                }
            }
        }
        cur = candidate;
    }
    return cur;
}

} // namespace kw::os
