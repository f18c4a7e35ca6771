#include "core/db/modTaxDB.h"
#include "core/AppState.h"
#include "core/modMsgBox.h"
#include "platform/db/SqliteFiles.h"
#include "platform/os/ProgramFolder.h"
#include "platform/msg/MsgBox.h"
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

using kw::db::DbError;
using kw::db::DbException;

ConnectionPtr& g_cnTax = kw::detail::theAppState.cnTax;
QString& g_sTaxTableDate = kw::detail::theAppState.taxTableDate;

namespace {
quint64 s_taxOpening = 0;

// The tax file in a folder, as a native path.
QString taxFileIn(const QString& folder) { return kw::os::nativePath(folder + u'/' + kTaxDBFileName); }
quint64 s_taxOpenings = 0;
} // namespace

quint64 TaxTableOpening() { return s_taxOpening; }

bool DBTax_Open()
{
    s_taxOpening = 0;
    const QString path = taxFileIn(kw::os::defaultDataFolder());
    try {
        if (!QFileInfo(path).isFile()) {
            ShowWarning(QStringLiteral("간이 세액표 DB파일을 찾을 수 없습니다.") + QStringLiteral("\r\n") + kw::ui::nameInText(path),
                        QStringLiteral("파일 오류"));
            return false;
        }
        // A journal that a writer cut off left beside the file goes back into it first: a read-only
        // connection can't play it back and would refuse the file.
        SettleDatabaseFile(path);
        // The program only reads the tax table: open it read-only.
        g_cnTax = std::make_shared<kw::db::Connection>();
        DbError e;
        if (!g_cnTax->open(path, true, &e)) {
            ShowConnectFailure(e);
            return false;
        }
        // Nothing writes the tax table while the program runs: the connection keeps its shared lock
        // from the first read on instead of taking and giving it back around every look-up.
        g_cnTax->execute(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
        g_sTaxTableDate = GetTaxSQLValue(QStringLiteral("SELECT sdate FROM updateinfo")).toString();
        s_taxOpening = ++s_taxOpenings;
        return true;
    } catch (const std::exception& ex) {
        ShowProcError(ex, QStringLiteral("DBTax_Open"), QStringLiteral("modTaxDB"));
        return false;
    }
}

void DBTax_Close()
{
    s_taxOpening = 0;
    CloseAdoObject(g_cnTax);
}

QString GetTaxTableDate() { return g_sTaxTableDate; }

long OpenTaxRecordset(RecordsetPtr& rs, const QString& sql, int cursorType, int lockType, int options)
{
    Q_UNUSED(cursorType);
    Q_UNUSED(lockType);
    Q_UNUSED(options);
    return kw::core::OpenRecordsetOn(g_cnTax, kw::core::DbKind::Tax, rs, sql, false, true);
}

QVariant GetTaxSQLValue(const QString& sql) { return kw::core::SQLValueOn(g_cnTax, kw::core::DbKind::Tax, sql); }

int TaxDBFileVersion(const QString& path)
{
    const auto cn = std::make_shared<kw::db::Connection>();
    if (!cn->open(path, true)) return -1;
    try {
        return cn->prepare(QStringLiteral("PRAGMA user_version")).scalar().toInt();
    } catch (const DbException&) {
        return -1;
    }
}

namespace {
// The files SQLite keeps beside a database while it writes it.
const char* const kJournalSuffixes[] = {"-journal", "-wal", "-shm"};

bool hasJournal(const QString& path)
{
    for (const char* suffix : kJournalSuffixes)
        if (QFileInfo::exists(path + QLatin1String(suffix))) return true;
    return false;
}

// Removes what is left beside a database that SQLite has brought to rest; 0, or the errno of a file
// that stays.
int removeJournals(const QString& path)
{
    for (const char* suffix : kJournalSuffixes) {
        const QByteArray file = QFile::encodeName(path + QLatin1String(suffix));
        if (::unlink(file.constData()) != 0 && errno != ENOENT) return errno;
    }
    return 0;
}

// The clerk's words for a folder the renewal may not write in: the missing permission and the folder.
QString noWritePermission(const QString& folder)
{
    return QStringLiteral("세액표 파일이 있는 폴더에 쓰기 권한이 없습니다(또는 읽기 전용입니다). 폴더에 쓰기 권한을 준 뒤 프로그램을 다시 시작하세요.") +
           QStringLiteral("\r\n") + QStringLiteral("폴더: ") + kw::ui::nameInText(folder);
}

// The clerk's words for a file the renewal could not write in `folder`, with the system's words last.
QString renewalCause(int error, const QString& folder)
{
    QString what;
    if (error == ENOSPC || error == EDQUOT)
        what = QStringLiteral("디스크 공간이 부족합니다. 필요 없는 파일을 지워 공간을 만든 뒤 프로그램을 다시 시작하세요.");
    else if (error == EACCES || error == EPERM || error == EROFS)
        what = noWritePermission(folder);
    else
        what = QStringLiteral("파일을 쓸 수 없습니다. 디스크와 폴더를 확인한 뒤 프로그램을 다시 시작하세요.");
    return what + QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(error)) + u')';
}

// Copies a file whole under a new name and writes it to the disk; 0, or the errno of the step that
// failed (the new file is then removed).
int copyWhole(const QString& from, const QString& to)
{
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return errno;
    const int out = ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return error;
    }
    int error = 0;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = errno;
            break;
        }
        if (got == 0) break;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out, buffer + done, size_t(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put < 0) {
                error = errno;
                break;
            }
            done += put;
        }
        if (error) break;
    }
    if (!error && ::fsync(out) != 0) error = errno;
    if (::close(out) != 0 && !error) error = errno;
    ::close(in);
    if (error) ::unlink(QFile::encodeName(to).constData());
    return error;
}
} // namespace

bool SettleDatabaseFile(const QString& path, QString* why)
{
    if (!hasJournal(path)) return true;
    // Where the file or its folder can't be written the journal is never half played back.
    if (const QString blocked = kw::db::openBlockedBeside(path, QStringLiteral("열 수 없습니다."), QStringLiteral("다시 시작하세요."));
        !blocked.isEmpty()) {
        if (why) *why = blocked;
        return false;
    }
    // SQLite plays a hot journal back on the first read of a read-write connection, and checkpoints
    // a WAL when the journal mode goes back to DELETE.
    kw::db::Connection cn;
    DbError e;
    if (!cn.open(path, false, &e) || !cn.execute(QStringLiteral("PRAGMA journal_mode = DELETE"), nullptr, &e)) {
        if (why) *why = e.description;
        return false;
    }
    cn.close();
    return true;
}

TaxRenewal RenewTaxDBFile()
{
    TaxRenewal r;
    const QString shipped = taxFileIn(kw::os::joinPath(kw::os::programFolder(), QStringLiteral("DBS")));
    const QString copy = taxFileIn(kw::os::defaultDataFolder());
    if (QFileInfo(shipped).absoluteFilePath() == QFileInfo(copy).absoluteFilePath()) return r;
    const int newVersion = TaxDBFileVersion(shipped);
    if (newVersion < 0) return r;
    const auto fail = [&](const QString& cause) {
        r.ok = false;
        r.path = copy;
        r.cause = cause;
        r.oldUsable = QFileInfo(copy).isFile() && TaxDBFileVersion(copy) >= 0;
        return r;
    };
    const QString folder = QFileInfo(copy).absolutePath();
    if (QFileInfo::exists(copy)) {
        // Another database's WAL beside the copy, or one that can't be read, is neither read into
        // it nor removed: beside the new file SQLite would read it into that one. The copy can't be
        // read either.
        if (const QString wal = kw::db::walInTheWayText(copy, QStringLiteral("열 수 없습니다."), QStringLiteral("다시 시작하세요."));
            !wal.isEmpty())
            return fail(wal);
        // Playing the copy's journal back writes the copy and removes the journal beside it: in a
        // folder that can't be written SQLite would only call that a disk error. A WAL without
        // frames or a journal that holds no write is no cut-off save.
        if (kw::db::cutOffSaveBeside(copy) && !(kw::os::isWritable(folder) && kw::os::isWritable(copy))) {
            fail(QStringLiteral("이전 세액표 파일에 중간에 멈춘 저장의 기록이 남아 있는데, 그 기록을 되돌릴 수 없습니다.\r\n") +
                 noWritePermission(folder));
            // A read of the copy would have to play that journal back first.
            r.oldUsable = false;
            return r;
        }
        // The copy's own journal goes back into the copy, whether it stays or goes.
        QString why;
        const bool settled = SettleDatabaseFile(copy, &why);
        if (settled && TaxDBFileVersion(copy) >= newVersion) return r;
        // A copy that is not a database (-1) is replaced too. A journal that could not be played
        // back keeps the copy: beside the new file, SQLite would play it into that one.
        if (!settled && hasJournal(copy))
            return fail(QStringLiteral("이전 세액표 파일에 중간에 멈춘 저장의 기록이 남아 있는데, 그 기록을 되돌리지 못했습니다.\r\n") + why);
        if (const int error = removeJournals(copy)) return fail(renewalCause(error, folder));
    }
    if (!kw::os::isWritable(folder)) return fail(noWritePermission(folder));
    // Written beside it under another name and put in its place in one step: a start cut off
    // meanwhile leaves the old copy whole.
    const QString part = copy + QStringLiteral(".part");
    ::unlink(QFile::encodeName(part).constData());
    if (const int error = copyWhole(shipped, part)) return fail(renewalCause(error, folder));
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(copy).constData()) != 0) {
        const int error = errno;
        ::unlink(QFile::encodeName(part).constData());
        return fail(renewalCause(error, folder));
    }
    return r;
}

QString TaxTableMissingText(const QString& what)
{
    const QString path = g_cnTax ? g_cnTax->path()
                                 : taxFileIn(kw::os::defaultDataFolder());
    return QStringLiteral("세액표 파일에 ") + what + QStringLiteral(" 자료가 없어 급여를 계산할 수 없습니다.") + QStringLiteral("\r\n") +
           QStringLiteral("이 프로그램보다 오래된 세액표 파일입니다. 프로그램을 다시 설치하거나 최신 버전으로 업데이트한 뒤 다시 시작하세요.") +
           QStringLiteral("\r\n\r\n") + kw::ui::nameInText(path);
}
