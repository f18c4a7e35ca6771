#include "shell/modSHFileOP.h"

#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "platform/db/SqliteFiles.h"
#include "platform/ui/MsgBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <algorithm>
#include <memory>
#include <sqlite3.h>

namespace {

struct CopyItem {
    QString source;
    QString target;
    qint64 size = 0;
    bool isDir = false;
    bool isMainDb = false;
};

struct CopyError {
    long number = 0;
    QString description;
    bool worded = false;   // the description names the cause in the clerk's words and stands alone
};

// A file of the database open on `db` (or of the database at `path` that could not be opened) that
// SQLite was kept from opening because it is no plain file, as the copy's error; false when none.
bool refusedFile(sqlite3* db, const QString& path, CopyError& error)
{
    const QString again = QStringLiteral("다시 하세요.");
    QString refused = kw::db::takeRefusedFile(db, kw::db::stoppedWorkText(), again);
    if (refused.isEmpty() && !path.isEmpty()) refused = kw::db::takeRefusedFile(path, kw::db::stoppedOpenText(), again);
    if (refused.isEmpty()) return false;
    error = {long(SQLITE_CANTOPEN), refused, true};
    return true;
}

// Progress over the bytes of the whole copy. The window is modal, so nothing else can be
// clicked while the copy runs; events are processed after every chunk so that its cancel
// button works.
class CopyProgress {
public:
    CopyProgress(QWidget* owner, bool silent, qint64 total) : m_total(qMax<qint64>(total, 1))
    {
        if (silent) return;
        m_dialog = std::make_unique<QProgressDialog>(owner);
        m_dialog->setWindowTitle(g_sAppTitle);
        m_dialog->setCancelButtonText(QStringLiteral("취소"));
        m_dialog->setRange(0, kSteps);
        m_dialog->setMinimumDuration(0);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setMinimumWidth(420);
        m_dialog->show();
        m_dialog->setValue(0);
        QCoreApplication::processEvents();
    }
    ~CopyProgress()
    {
        if (m_dialog) m_dialog->close();
    }

    void setFile(const QString& path)
    {
        if (m_dialog) m_dialog->setLabelText(QDir::toNativeSeparators(path));
    }
    // Adds bytes done; false once the user cancelled.
    bool advance(qint64 bytes)
    {
        m_done += bytes;
        if (!m_dialog) return true;
        m_dialog->setValue(int(qMin<qint64>(kSteps, m_done * kSteps / m_total)));
        QCoreApplication::processEvents();
        return !m_dialog->wasCanceled();
    }
    bool cancelled() const { return m_dialog && m_dialog->wasCanceled(); }

private:
    static constexpr int kSteps = 1000;
    std::unique_ptr<QProgressDialog> m_dialog;
    qint64 m_total;
    qint64 m_done = 0;
};

QString canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

// The file of the open main database, "" when none is open.
QString openMainDatabase()
{
    if (!g_cnMain || !g_cnMain->isOpen()) return QString();
    return canonical(g_cnMain->path());
}

// Plain copy in chunks, overwriting the target.
bool copyFile(const CopyItem& item, CopyProgress& progress, CopyError& error)
{
    QFile in(item.source);
    if (!in.open(QIODevice::ReadOnly)) {
        error = {long(in.error()), in.errorString()};
        return false;
    }
    QFile out(item.target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error = {long(out.error()), out.errorString()};
        return false;
    }
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0) {
            error = {long(in.error()), in.errorString()};
            return false;
        }
        if (n == 0) break;
        if (out.write(buffer.constData(), n) != n) {
            error = {long(out.error()), out.errorString()};
            return false;
        }
        if (!progress.advance(n)) return false;
    }
    if (!out.flush()) {
        error = {long(out.error()), out.errorString()};
        return false;
    }
    out.close();
    out.setPermissions(in.permissions());
    return true;
}

// The open main database through SQLite's online backup: the copy holds exactly the committed
// state, whatever the connection has in its journal or cache.
bool backupMainDatabase(const CopyItem& item, CopyProgress& progress, CopyError& error)
{
    QFile::remove(item.target);
    sqlite3* target = nullptr;
    int rc = kw::db::openSqlite(item.target, &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (rc != SQLITE_OK) {
        if (!refusedFile(target, item.target, error))
            error = {long(rc), QString::fromUtf8(target ? sqlite3_errmsg(target) : sqlite3_errstr(rc))};
        sqlite3_close(target);
        return false;
    }
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", g_cnMain->handle(), "main");
    if (!backup) {
        error = {long(sqlite3_extended_errcode(target)), QString::fromUtf8(sqlite3_errmsg(target))};
        sqlite3_close(target);
        return false;
    }
    qint64 reported = 0;
    int busyWaits = 0;
    bool cancelled = false;
    for (;;) {
        rc = sqlite3_backup_step(backup, 256);
        const int pages = sqlite3_backup_pagecount(backup);
        const int remaining = sqlite3_backup_remaining(backup);
        const qint64 done = pages > 0 ? item.size * (pages - remaining) / pages : item.size;
        if (!progress.advance(done - reported)) {
            cancelled = true;
            break;
        }
        reported = done;
        if (rc == SQLITE_OK) continue;
        // Another PC holding a write lock: wait for it, as long as a statement would.
        if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && ++busyWaits * 100 < kw::db::Connection::kBusyTimeoutMs) {
            sqlite3_sleep(100);
            continue;
        }
        break;
    }
    const int finish = sqlite3_backup_finish(backup);
    const bool ok = !cancelled && rc == SQLITE_DONE && finish == SQLITE_OK;
    if (!ok && !cancelled && !refusedFile(g_cnMain->handle(), QString(), error) && !refusedFile(target, QString(), error)) {
        const int code = rc != SQLITE_DONE ? rc : finish;
        error = {long(code), QString::fromUtf8(sqlite3_errstr(code))};
    }
    sqlite3_close(target);
    if (!ok) QFile::remove(item.target);
    return ok;
}

// The files and folders to copy, with their targets; the journal files of the open main database
// are left out, since they belong to the running connection and not to the copy.
QList<CopyItem> collect(const QString& source, const QString& targetRoot, const QString& mainDb)
{
    QList<CopyItem> items;
    const QFileInfo root(source);
    auto itemFor = [&](const QFileInfo& fi, const QString& target) {
        CopyItem item;
        item.source = fi.filePath();
        item.target = target;
        item.isDir = fi.isDir();
        item.size = item.isDir ? 0 : fi.size();
        item.isMainDb = !item.isDir && !mainDb.isEmpty() && canonical(fi.filePath()) == mainDb;
        return item;
    };
    if (!root.isDir()) {
        items << itemFor(root, targetRoot);
        return items;
    }
    QStringList skipped;
    if (!mainDb.isEmpty())
        for (const char* suffix : {"-journal", "-wal", "-shm"}) skipped << mainDb + QLatin1String(suffix);
    const QDir base(source);
    QDirIterator it(source, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo fi = it.fileInfo();
        if (!fi.isDir() && skipped.contains(canonical(fi.filePath()))) continue;
        items << itemFor(fi, targetRoot + QLatin1Char('/') + base.relativeFilePath(fi.filePath()));
    }
    // Folders before the files inside them.
    std::stable_sort(items.begin(), items.end(), [](const CopyItem& a, const CopyItem& b) {
        return a.isDir && !b.isDir;
    });
    return items;
}

} // namespace

bool ShellFileCopy(const QString& source, const QString& target, QWidget* ownerWindow, bool silent)
{
    const QFileInfo sourceInfo(source);
    const QString targetRoot = QDir(target).filePath(sourceInfo.fileName());
    CopyError error;
    bool cancelled = false;
    bool ok = true;
    const bool targetExisted = QFileInfo::exists(targetRoot);

    if (!sourceInfo.exists()) {
        ok = false;
        error = {long(QFileDevice::OpenError), QStringLiteral("%1: no such file or folder").arg(source)};
    } else if (!QDir(target).exists()) {
        ok = false;
        error = {long(QFileDevice::OpenError), QStringLiteral("%1: no such folder").arg(target)};
    }

    if (ok) {
        const QString mainDb = openMainDatabase();
        QList<CopyItem> items = collect(source, targetRoot, mainDb);
        qint64 total = 0;
        for (const CopyItem& item : items) total += item.size;
        CopyProgress progress(ownerWindow, silent, total);
        if (sourceInfo.isDir() && !QDir().mkpath(targetRoot)) {
            ok = false;
            error = {long(QFileDevice::WriteError), QStringLiteral("%1: cannot create the folder").arg(targetRoot)};
        }
        for (const CopyItem& item : std::as_const(items)) {
            if (!ok) break;
            if (progress.cancelled()) {
                ok = false;
                cancelled = true;
                break;
            }
            progress.setFile(item.source);
            if (item.isDir) {
                if (!QDir().mkpath(item.target)) {
                    ok = false;
                    error = {long(QFileDevice::WriteError), QStringLiteral("%1: cannot create the folder").arg(item.target)};
                }
                continue;
            }
            ok = item.isMainDb ? backupMainDatabase(item, progress, error) : copyFile(item, progress, error);
            if (!ok && progress.cancelled()) cancelled = true;
        }
    }

    if (ok) return true;
    // An incomplete copy must not be mistaken for a good one later.
    if (!targetExisted) {
        if (QFileInfo(targetRoot).isDir()) QDir(targetRoot).removeRecursively();
        else QFile::remove(targetRoot);
    }
    const QString text = cancelled      ? QStringLiteral("Operation Failed")
                         : error.worded ? error.description
                                        : QStringLiteral("%1 (%2)").arg(error.number).arg(error.description);
    kw::ui::msgBox(text, kw::ui::Buttons::OK, kw::ui::Icon::None, g_sAppTitle);
    return false;
}
