#include "shell/modDataArchive.h"
#include "platform/zip/ZipArchive.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <zip.h>

namespace kw::backup {
namespace {

const char* const kMainDatabase = "dbMain.mdb";

bool isDatabase(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

// The settings backups the program leaves in the data folder ("환경설정_<stamp>.mdb") are text
// files under that name, not databases.
bool isSettingsBackup(const QFileInfo& fi)
{
    return fi.fileName().startsWith(QStringLiteral("환경설정")) && fi.suffix().compare(QLatin1String("mdb"), Qt::CaseInsensitive) == 0 &&
           !isDatabase(fi.absoluteFilePath());
}

bool keepGoing(const Progress& progress, int done, int total) { return !progress || progress(done, total); }

QString sqliteError(sqlite3* db) { return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory"); }

// A folder beside `folder` named after it with a suffix, not yet existing.
QString siblingFolder(const QString& folder, const QString& suffix)
{
    const QFileInfo fi(folder);
    QString path = fi.absolutePath() + QLatin1Char('/') + fi.fileName() + suffix;
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = fi.absolutePath() + QLatin1Char('/') + fi.fileName() + suffix + QLatin1Char('_') + QString::number(n);
    return path;
}
} // namespace

QString ArchiveFileName(const QString& stamp, const QString& prefix)
{
    return prefix + QStringLiteral("KW급여관리_") + stamp + QStringLiteral(".zip");
}

bool CheckDatabaseFile(const QString& path, QString* why)
{
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    QString problem;
    if (rc != SQLITE_OK) {
        problem = sqliteError(db);
    } else {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) != SQLITE_OK) {
            problem = sqliteError(db);
        } else {
            const int step = sqlite3_step(st);
            if (step != SQLITE_ROW) problem = sqliteError(db);
            else if (QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) != QLatin1String("ok"))
                problem = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    if (why) *why = problem;
    return problem.isEmpty();
}

bool CopyDatabase(const QString& source, const QString& target, QString* why)
{
    sqlite3* from = nullptr;
    sqlite3* to = nullptr;
    QString problem;
    if (sqlite3_open_v2(QFile::encodeName(source).constData(), &from, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        problem = sqliteError(from);
    } else if (sqlite3_open_v2(QFile::encodeName(target).constData(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                               nullptr) != SQLITE_OK) {
        problem = sqliteError(to);
    } else {
        sqlite3_busy_timeout(from, 30000);
        sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
        if (!b) {
            problem = sqliteError(to);
        } else {
            int rc;
            do {
                rc = sqlite3_backup_step(b, -1);
                if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(100);
            } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
            sqlite3_backup_finish(b);
            if (rc != SQLITE_DONE) problem = sqliteError(to);
        }
    }
    sqlite3_close(from);
    sqlite3_close(to);
    if (why) *why = problem;
    return problem.isEmpty();
}

ArchiveResult BackupDataFolder(const QString& dataFolder, const QString& targetFolder, const QString& stamp,
                               const QString& prefix, const Progress& progress)
{
    ArchiveResult r;
    const QDir data(dataFolder);
    if (!data.exists()) {
        r.error = QStringLiteral("데이터 폴더를 찾을 수 없습니다.\n") + dataFolder;
        return r;
    }
    if (!QDir().mkpath(targetFolder)) {
        r.error = QStringLiteral("백업 폴더를 만들 수 없습니다.\n") + targetFolder;
        return r;
    }
    r.archive = QDir(targetFolder).filePath(ArchiveFileName(stamp, prefix));
    const QString part = r.archive + QStringLiteral(".part");
    QFile::remove(part);
    QTemporaryDir copies;   // database snapshots; libzip reads them when the archive is closed
    const QFileInfoList files = data.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    const int total = int(files.size()) + 1;

    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(part).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za || !copies.isValid()) {
        r.error = QStringLiteral("백업 파일을 만들 수 없습니다.\n") + r.archive;
        if (za) zip_discard(za);
        return r;
    }
    auto fail = [&](const QString& why, bool cancelled = false) {
        zip_discard(za);
        QFile::remove(part);
        r.ok = false;
        r.cancelled = cancelled;
        r.error = why;
        r.files.clear();
        return r;
    };
    int done = 0;
    for (const QFileInfo& fi : files) {
        if (!keepGoing(progress, done, total)) return fail(QStringLiteral("백업이 취소되었습니다."), true);
        QString source = fi.absoluteFilePath();
        if (isDatabase(source)) {
            const QString snapshot = copies.filePath(QString::number(done) + QStringLiteral(".db"));
            QString why;
            if (!CopyDatabase(source, snapshot, &why)) return fail(fi.fileName() + QStringLiteral(": ") + why);
            source = snapshot;
        }
        zip_source_t* src = zip_source_file(za, QFile::encodeName(source).constData(), 0, 0);
        if (!src) return fail(fi.fileName() + QStringLiteral(": ") + QString::fromUtf8(zip_strerror(za)));
        if (zip_file_add(za, fi.fileName().toUtf8().constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(src);
            return fail(fi.fileName() + QStringLiteral(": ") + QString::fromUtf8(zip_strerror(za)));
        }
        r.files << fi.fileName();
        ++done;
    }
    if (!keepGoing(progress, done, total)) return fail(QStringLiteral("백업이 취소되었습니다."), true);
    if (zip_close(za) != 0) {
        const QString why = QString::fromUtf8(zip_strerror(za));
        zip_discard(za);
        QFile::remove(part);
        r.files.clear();
        r.error = why;
        return r;
    }
    QFile::remove(r.archive);
    if (!QFile::rename(part, r.archive)) {
        QFile::remove(part);
        r.files.clear();
        r.error = QStringLiteral("백업 파일을 만들 수 없습니다.\n") + r.archive;
        return r;
    }
    keepGoing(progress, total, total);
    r.ok = true;
    return r;
}

ArchiveResult RestoreDataFolder(const QString& archive, const QString& dataFolder, const Progress& progress)
{
    ArchiveResult r;
    r.archive = archive;
    if (!QFileInfo(archive).isFile()) {
        r.error = QStringLiteral("백업 파일을 찾을 수 없습니다.\n") + archive;
        return r;
    }
    if (!QDir().mkpath(dataFolder)) {
        r.error = QStringLiteral("데이터 폴더를 만들 수 없습니다.\n") + dataFolder;
        return r;
    }
    const QString stamp = QString::number(QDateTime::currentMSecsSinceEpoch());
    const QString staging = siblingFolder(dataFolder, QStringLiteral(".restore_") + stamp);
    const QString aside = siblingFolder(dataFolder, QStringLiteral(".before_restore_") + stamp);
    auto cleanUp = [&] {
        QDir(staging).removeRecursively();
        QDir(aside).removeRecursively();
    };
    if (!QDir().mkpath(staging)) {
        r.error = QStringLiteral("복구 작업 폴더를 만들 수 없습니다.\n") + staging;
        return r;
    }
    if (!keepGoing(progress, 0, 3)) {
        cleanUp();
        r.cancelled = true;
        r.error = QStringLiteral("복구가 취소되었습니다.");
        return r;
    }
    QString why;
    QStringList written;
    if (!kw::zip::ExtractAll(archive, staging, &why, &written)) {
        cleanUp();
        r.error = QStringLiteral("백업 파일이 손상되었습니다.\n") + why;
        return r;
    }
    // Only plain files directly in the data folder, and the main database among them.
    const QFileInfoList staged = QDir(staging).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    const QFileInfoList folders = QDir(staging).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    bool hasMain = false;
    for (const QFileInfo& fi : staged)
        if (fi.fileName().compare(QLatin1String(kMainDatabase), Qt::CaseInsensitive) == 0) hasMain = true;
    if (!folders.isEmpty() || !hasMain) {
        cleanUp();
        r.error = QStringLiteral("급여관리 데이터의 백업 파일이 아닙니다.\n") + archive;
        return r;
    }
    for (const QFileInfo& fi : staged) {
        if (!isDatabase(fi.absoluteFilePath()) && fi.suffix().compare(QLatin1String("mdb"), Qt::CaseInsensitive) != 0)
            continue;
        if (isSettingsBackup(fi)) continue;
        if (!CheckDatabaseFile(fi.absoluteFilePath(), &why)) {
            cleanUp();
            r.error = QStringLiteral("백업 파일의 데이터가 손상되었습니다.\n") + fi.fileName() + QStringLiteral(": ") + why;
            return r;
        }
    }
    if (!keepGoing(progress, 1, 3)) {
        cleanUp();
        r.cancelled = true;
        r.error = QStringLiteral("복구가 취소되었습니다.");
        return r;
    }
    // Replace: each target moves aside first; on any failure everything moved goes back.
    QDir().mkpath(aside);
    const QDir data(dataFolder);
    QStringList movedAside, placed;
    bool failed = false;
    for (const QFileInfo& fi : staged) {
        const QString target = data.filePath(fi.fileName());
        if (QFileInfo::exists(target)) {
            if (!QFile::rename(target, QDir(aside).filePath(fi.fileName()))) {
                failed = true;
                why = target;
                break;
            }
            movedAside << fi.fileName();
        }
        if (!QFile::rename(fi.absoluteFilePath(), target)) {
            failed = true;
            why = target;
            break;
        }
        placed << fi.fileName();
    }
    if (failed) {
        for (const QString& name : placed) QFile::remove(data.filePath(name));
        for (const QString& name : movedAside) QFile::rename(QDir(aside).filePath(name), data.filePath(name));
        cleanUp();
        r.error = QStringLiteral("데이터 파일을 바꿀 수 없습니다.\n") + why;
        return r;
    }
    cleanUp();
    keepGoing(progress, 3, 3);
    r.files = placed;
    r.ok = true;
    return r;
}

} // namespace kw::backup
