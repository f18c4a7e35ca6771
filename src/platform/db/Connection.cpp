#include "platform/db/Connection.h"
#include "platform/msg/MsgBox.h"
#include "platform/db/Affinity.h"
#include "platform/db/AccessSql.h"
#include "platform/db/SqliteFiles.h"
#include "platform/db/StoredNumber.h"
#include "platform/os/ProgramFolder.h"
#include <QFile>
#include <QVarLengthArray>
#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kw::db {

namespace {

QByteArray utf8(const QString& s) { return s.toUtf8(); }

// "ALTER TABLE t ALTER COLUMN c TYPE(...) ..." parts, or no match.
const QRegularExpression& alterColumnRe()
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*ALTER\\s+TABLE\\s+([\\w\\[\\]`]+)\\s+ALTER\\s+COLUMN\\s+([\\w\\[\\]`]+)\\s+(.+?)\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return re;
}

QString unbracket(QString s)
{
    if ((s.startsWith(u'[') && s.endsWith(u']')) || (s.startsWith(u'`') && s.endsWith(u'`')))
        s = s.mid(1, s.size() - 2);
    return s;
}

// One call runs one statement: a text with a second one is refused whole, nothing of it runs.
bool refuseSecondStatement(const QString& sql, DbError* err)
{
    if (!hasSecondStatement(sql)) return false;
    if (err) *err = {errSyntax, QStringLiteral("SQL 문의 끝에 문자가 있습니다.")};
    return true;
}

} // namespace

QString clerkErrorText(int sqliteCode)
{
    // The file was renamed or replaced under the open connection (a restore, a copy over it): no
    // read-only file, and nothing the clerk can change but a new start on the new file.
    if (sqliteCode == SQLITE_READONLY_DBMOVED)
        return QStringLiteral("데이터 파일이 다른 곳으로 옮겨졌거나 다른 파일로 바뀌어 저장할 수 없습니다.\r\n"
                              "프로그램을 다시 시작한 뒤, 저장하지 못한 내용을 다시 입력하세요.");
    // A writer was cut off and left its journal (or WAL) beside the file, which only a connection
    // that may write the file and its folder plays back. The journal holds what the file held
    // before the cut-off save: the clerk is told to leave it alone, never to clear it away.
    if (sqliteCode == SQLITE_READONLY_ROLLBACK || sqliteCode == SQLITE_READONLY_RECOVERY)
        return QStringLiteral("데이터 파일에 중간에 멈춘 저장이 남아 있어, 그 저장을 되돌리기 전에는 읽을 수 없습니다.\r\n"
                              "되돌리려면 데이터 파일과 그 폴더에 쓰기 권한이 있어야 합니다. 권한을 확인한 뒤 프로그램을 다시 시작하면 저절로 되돌려집니다.\r\n"
                              "데이터 파일 옆의 작업 기록 파일은 지우거나 옮기지 마세요.");
    switch (sqliteCode & 0xff) {
    case SQLITE_READONLY:
        return QStringLiteral("데이터 파일이나 그 폴더가 읽기 전용이라 저장할 수 없습니다.\r\n"
                              "파일의 읽기 전용 속성을 해제하거나 파일과 폴더에 쓰기 권한을 준 뒤 다시 하세요.");
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return QStringLiteral("데이터 파일을 열거나 쓸 수 없습니다.\r\n"
                              "파일이 그 자리에 있는지, 파일과 폴더에 읽기·쓰기 권한이 있는지 확인하세요.");
    case SQLITE_FULL:
        return QStringLiteral("디스크 공간이 부족해 저장할 수 없습니다.\r\n"
                              "필요 없는 파일을 지워 공간을 만든 뒤 다시 하세요.");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("다른 PC나 프로그램이 데이터를 사용 중입니다.\r\n"
                              "잠시 후 다시 하세요. 계속되면 다른 PC의 프로그램을 닫으세요.");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("데이터 파일이 손상되었습니다.\r\n"
                              "백업에서 데이터를 복원하거나 구입처에 문의하세요.");
    case SQLITE_IOERR:
        return QStringLiteral("데이터 파일을 읽거나 쓰는 중 디스크 오류가 났습니다.\r\n"
                              "디스크나 네트워크 연결을 확인한 뒤 다시 하세요.");
    default:
        return QString();
    }
}

DbError mapSqliteError(sqlite3* db, int rc, const QString& sql)
{
    // A file SQLite would not open because it is no plain file: named, whatever code that gave.
    if (const QString refused = takeRefusedFile(db, stoppedWorkText(), QStringLiteral("다시 하세요.")); !refused.isEmpty())
        return {errFail, refused, true, fileNamedIn(refused)};
    // A side file the clerk may not write stops the work though SQLite blames the database (it
    // can't open it, or the disk failed): the file is named.
    if (const int primary = rc & 0xff;
        db && (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || primary == SQLITE_READONLY || primary == SQLITE_PERM)) {
        const char* file = sqlite3_db_filename(db, "main");
        if (const QString denied = file && *file ? sideFileDeniedText(QFile::decodeName(file), stoppedWorkText(), QStringLiteral("다시 하세요."))
                                                 : QString();
            !denied.isEmpty())
            return {errFail, denied, true, fileNamedIn(denied)};
    }
    DbError e;
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    // The failures a clerk can meet read in Korean with what to do; the engine's text stays as the detail.
    // The extended code tells causes apart that share a primary code (a moved file from a read-only one).
    int code = rc;
    if (db && (sqlite3_extended_errcode(db) & 0xff) == (rc & 0xff)) code = sqlite3_extended_errcode(db);
    const QString clerk = clerkErrorText(code);
    e.description = clerk.isEmpty() ? msg : clerk + QStringLiteral("\r\n상세: ") + msg;
    e.worded = !clerk.isEmpty();
    const int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) e.number = errLockedOrMissing;
    else if (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_NOTADB ||
             primary == SQLITE_IOERR || primary == SQLITE_CORRUPT || primary == SQLITE_FULL || primary == SQLITE_PERM)
        e.number = errFail;
    else if (primary == SQLITE_CONSTRAINT) e.number = errIntegrity;
    else if (msg.startsWith(QLatin1String("no such table"))) e.number = errNoSuchTable;
    else if (msg.startsWith(QLatin1String("no such column"))) e.number = errUnknownColumn;
    else if (msg.startsWith(QLatin1String("no such function")) || msg.contains(QLatin1String("wrong number of arguments")))
        e.number = errBadExpression;
    else if (msg.contains(QLatin1String("syntax error")) || msg.contains(QLatin1String("unrecognized token")) ||
             msg.contains(QLatin1String("incomplete input")))
        e.number = errSyntax;
    else if (primary == SQLITE_MISMATCH) e.number = -2147217913;   // type mismatch
    else e.number = errFail;
    Q_UNUSED(sql);
    return e;
}

QString sideFileProblem(const QString& path, const QString& again)
{
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const QString file = path + QLatin1String(suffix);
        struct stat st {};
        if (::lstat(QFile::encodeName(file).constData(), &st) != 0 || S_ISREG(st.st_mode)) continue;
        return fileInTheWayText(path, file, st.st_mode, stoppedOpenText(), again);
    }
    return QString();
}

namespace {
// True when a connection holds the lock SQLite takes from a transaction's first change to its end
// (the reserved byte of its locks on the file): the journal beside it is then that writer's own,
// not one left by a cut-off save.
bool writerAtWork(const QString& path)
{
    constexpr off_t kReservedByte = 0x40000000 + 1;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kReservedByte;
    lock.l_len = 1;
    const bool held = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}
} // namespace

bool cutOffSaveBeside(const QString& path)
{
    // A WAL that holds nothing is no sign of a save; a WAL of another database is never played, and
    // one that can't be read is refused before (walInTheWayText).
    if (walBeside(path) == WalBeside::Own) return true;
    // Read without waiting, and only when it is a plain file: what else lies there sideFileProblem names.
    const QByteArray journal = QFile::encodeName(path + QStringLiteral("-journal"));
    const int fd = ::open(journal.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) return false;
    struct stat st {};
    // An empty journal holds no write (SQLite takes it for none), whoever may read it: its size
    // needs no read permission.
    if (fd < 0 && ::stat(journal.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0) return false;
    char first = 0;
    // A journal that can't be read may hold a write as well.
    const bool holdsWrite = fd < 0 || (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::pread(fd, &first, 1, 0) == 1 && first != 0);
    if (fd >= 0) ::close(fd);
    return holdsWrite && !writerAtWork(path);
}

QString openBlockedBeside(const QString& path, const QString& stopped, const QString& again)
{
    if (const QString wal = walInTheWayText(path, stopped, again); !wal.isEmpty()) return wal;
    if (!cutOffSaveBeside(path)) return QString();
    const bool file = kw::os::isWritable(path);
    const bool folder = kw::os::isWritable(QFileInfo(path).absolutePath());
    if (file && folder) return QString();
    const QString readOnly = !file && !folder ? QStringLiteral("데이터 파일과 그 폴더가")
                             : !file          ? QStringLiteral("데이터 파일이")
                                              : QStringLiteral("데이터 파일의 폴더가");
    // The journal holds what the file held before the cut-off save: without it the file stays half
    // written, so the clerk is told to leave it where it is.
    return readOnly + QStringLiteral(" 읽기 전용이라 ") + stopped + QStringLiteral("\r\n") +
           QStringLiteral("마지막 저장이 중간에 멈춰 그 저장을 되돌려야 하는데, 쓰기 권한이 없어 되돌릴 수 없습니다. 데이터는 바뀌지 않았습니다.\r\n") +
           QStringLiteral("파일의 읽기 전용 속성을 해제하거나 파일과 그 폴더에 쓰기 권한을 준 뒤 ") + again +
           QStringLiteral(" 멈춘 저장은 그때 저절로 되돌려집니다.\r\n") +
           QStringLiteral("데이터 파일 옆의 작업 기록 파일은 지우거나 옮기지 마세요.\r\n\r\n") + kw::ui::nameInText(path);
}

Connection::Connection() = default;

Connection::~Connection() { close(); }

bool Connection::open(const QString& path, bool readOnly, DbError* err)
{
    close();
    if (!QFileInfo(path).isFile()) {
        if (err) *err = {errFail, QStringLiteral("'%1' 파일을 찾을 수 없습니다.").arg(kw::ui::nameInText(path)), true};
        return false;
    }
    return openWith(path, (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX, readOnly, err);
}

bool Connection::create(const QString& path, DbError* err)
{
    close();
    return openWith(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, false, err);
}

bool Connection::openWith(const QString& path, int flags, bool readOnly, DbError* err)
{
    if (const QString side = sideFileProblem(path); !side.isEmpty()) {
        if (err) *err = {errFail, side, true};
        return false;
    }
    // Nothing is opened beside another database's WAL, or one that can't be read (the guard would
    // refuse it at the first read).
    if (const QString wal = walInTheWayText(path, stoppedOpenText(), QStringLiteral("다시 시작하세요.")); !wal.isEmpty()) {
        if (err) *err = {errFail, wal, true, fileNamedIn(wal)};
        return false;
    }
    sqlite3* db = nullptr;
    int rc = openSqlite(path, &db, flags);
    if (rc == SQLITE_OK) {
        // Another PC's lock is waited for from the very first read on.
        sqlite3_busy_timeout(db, m_busyTimeoutMs);
        // A file that is not a database fails only at the first read.
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        // A file in the way of the open (the database's place, or a journal the first read looks for).
        QString refused = takeRefusedFile(db, stoppedOpenText(), QStringLiteral("다시 시작하세요."));
        if (refused.isEmpty()) refused = takeRefusedFile(path, stoppedOpenText(), QStringLiteral("다시 시작하세요."));
        if (err) *err = refused.isEmpty() ? mapSqliteError(db, rc, QString()) : DbError{errFail, refused, true, fileNamedIn(refused)};
        sqlite3_close(db);
        return false;
    }
    registerAccessFunctions(db);
    m_db = db;
    m_readOnly = readOnly;
    m_path = path;
    return true;
}

void Connection::close()
{
    if (!m_db) return;
    clearStatementCache();
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_transDepth = 0;
    m_lostCause = {};
}

bool Connection::transactionLost() const { return m_db && m_transDepth > 0 && sqlite3_get_autocommit(m_db) != 0; }

bool Connection::refuseAfterLoss(DbError* err)
{
    if (!transactionLost()) return false;
    if (err) {
        *err = m_lostCause.isError() ? m_lostCause : DbError{errFail, QString(), true};
        const QString undone = QStringLiteral("작업 전체가 취소되어 저장되지 않았습니다.");
        err->description = err->description.isEmpty() ? undone : err->description + QStringLiteral("\r\n") + undone;
    }
    return true;
}

DbError Connection::failure(int rc, const QString& sql)
{
    const DbError e = mapSqliteError(m_db, rc, sql);
    if (transactionLost() && !m_lostCause.isError()) m_lostCause = e;
    return e;
}

bool Connection::prepareAndRun(const QString& translated, long* affected, DbError* err)
{
    if (refuseAfterLoss(err)) return false;
    const QByteArray sql = utf8(translated);
    const char* tail = sql.constData();
    const char* end = tail + sql.size();
    long changes = 0;
    bool any = false;
    while (tail && tail < end) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(m_db, tail, int(end - tail), &st, &tail);
        if (rc != SQLITE_OK) {
            const DbError e = failure(rc, translated);
            if (err) *err = e;
            return false;
        }
        if (!st) continue;   // blank or comment
        any = true;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {}
        if (rc != SQLITE_DONE) {
            const DbError e = failure(rc, translated);
            if (err) *err = e;
            sqlite3_finalize(st);
            return false;
        }
        changes = sqlite3_stmt_readonly(st) ? 0 : long(sqlite3_changes(m_db));
        sqlite3_finalize(st);
        m_lastInsertId = sqlite3_last_insert_rowid(m_db);
    }
    if (!any) {
        if (err) *err = {errSyntax, QStringLiteral("빈 SQL 문입니다.")};
        return false;
    }
    if (affected) *affected = changes;
    return true;
}

bool Connection::execute(const QString& sql, long* affected, DbError* err)
{
    if (affected) *affected = 0;
    if (!m_db) {
        if (err) *err = {errObjectNotSet, QStringLiteral("Object variable or With block variable not set")};
        return false;
    }
    if (refuseSecondStatement(sql, err)) return false;
    if (refuseAfterLoss(err)) return false;
    const auto alter = alterColumnRe().match(sql);
    if (alter.hasMatch()) {
        // SQLite cannot change a column. A change that keeps the column's kind of values (a wider
        // text, another integer size) needs nothing; another kind rebuilds the table.
        const QString table = unbracket(alter.captured(1));
        const QString column = unbracket(alter.captured(2));
        const QString probe =
            translateAccessSql(QStringLiteral("ALTER TABLE x ADD COLUMN ") + column + u' ' + alter.captured(3));
        static const QRegularExpression defRe(QStringLiteral("ADD COLUMN (.*)$"), QRegularExpression::CaseInsensitiveOption);
        const QString newDef = defRe.match(probe).captured(1);
        RecordsetPtr info = query(QStringLiteral("SELECT name, type FROM pragma_table_info(%1)")
                                      .arg(u'\'' + QString(table).replace(u'\'', QStringLiteral("''")) + u'\''), err);
        if (!info) return false;
        QString oldType;
        bool found = false;
        for (; !info->eof(); info->moveNext())
            if (info->value(0).toString().compare(column, Qt::CaseInsensitive) == 0) {
                oldType = info->value(1).toString();
                found = true;
            }
        if (!found) {
            if (err) *err = {info->recordCount() == 0 ? errNoSuchTable : errUnknownColumn,
                             QStringLiteral("no such column: %1.%2").arg(table, column)};
            return false;
        }
        const QString newType = newDef.section(u' ', 1, 1);
        if (DeclaredAffinity(oldType) == DeclaredAffinity(newType)) return true;
        // Rebuild: same CREATE statement with the column's definition replaced.
        RecordsetPtr master = query(QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND name=%1")
                                        .arg(u'\'' + QString(table).replace(u'\'', QStringLiteral("''")) + u'\''), err);
        if (!master || master->eof()) return false;
        const QString create = master->value(0).toString();
        const int open = int(create.indexOf(u'('));
        const int close = int(create.lastIndexOf(u')'));
        QStringList defs;
        {
            int depth = 0, start = open + 1;
            for (int i = open + 1; i < close; ++i) {
                if (create[i] == u'(') ++depth;
                else if (create[i] == u')') --depth;
                else if (create[i] == u',' && depth == 0) {
                    defs << create.mid(start, i - start).trimmed();
                    start = i + 1;
                }
            }
            defs << create.mid(start, close - start).trimmed();
        }
        for (QString& d : defs) {
            const QString first = unbracket(d.section(QRegularExpression(QStringLiteral("\\s+")), 0, 0).remove(u'"'));
            if (first.compare(column, Qt::CaseInsensitive) == 0) d = newDef;
        }
        const QString tmp = table + QStringLiteral("__kw_rebuild");
        QStringList cols;
        RecordsetPtr info2 = query(QStringLiteral("SELECT name FROM pragma_table_info('%1')")
                                       .arg(QString(table).replace(u'\'', QStringLiteral("''"))),
                                   err);
        for (; info2 && !info2->eof(); info2->moveNext()) cols << u'"' + info2->value(0).toString() + u'"';
        const QString colList = cols.join(u',');
        // The AutoNumber counter must survive the rebuild, or codes of deleted rows come back.
        qint64 oldSeq = -1;
        {
            DbError ignore;
            RecordsetPtr seq = query(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = '%1'")
                                         .arg(QString(table).replace(u'\'', QStringLiteral("''"))), &ignore);
            if (seq && !seq->eof()) oldSeq = seq->value(0).toLongLong();
        }
        const bool ownTrans = sqlite3_get_autocommit(m_db) != 0;
        QStringList steps;
        steps << QStringLiteral("CREATE TABLE \"%1\" (%2)").arg(tmp, defs.join(QStringLiteral(", ")))
              << QStringLiteral("INSERT INTO \"%1\" (%2) SELECT %2 FROM \"%3\"").arg(tmp, colList, table)
              << QStringLiteral("DROP TABLE \"%1\"").arg(table)
              << QStringLiteral("ALTER TABLE \"%1\" RENAME TO \"%2\"").arg(tmp, table);
        if (oldSeq >= 0)
            steps << QStringLiteral("UPDATE sqlite_sequence SET seq = MAX(seq, %1) WHERE name = '%2'")
                         .arg(oldSeq)
                         .arg(QString(table).replace(u'\'', QStringLiteral("''")));
        if (ownTrans && !prepareAndRun(QStringLiteral("SAVEPOINT kw_alter"), nullptr, err)) return false;
        for (const QString& s : steps) {
            if (!prepareAndRun(s, nullptr, err)) {
                if (ownTrans) {
                    prepareAndRun(QStringLiteral("ROLLBACK TO kw_alter"), nullptr, nullptr);
                    prepareAndRun(QStringLiteral("RELEASE kw_alter"), nullptr, nullptr);
                }
                return false;
            }
        }
        if (ownTrans) prepareAndRun(QStringLiteral("RELEASE kw_alter"), nullptr, nullptr);
        return true;
    }
    return prepareAndRun(translateAccessSql(sql), affected, err);
}

RecordsetPtr Connection::query(const QString& sql, DbError* err, bool writable)
{
    if (!m_db) {
        if (err) *err = {errObjectNotSet, QStringLiteral("Object variable or With block variable not set")};
        return nullptr;
    }
    if (refuseSecondStatement(sql, err)) return nullptr;
    if (refuseAfterLoss(err)) return nullptr;
    QString translated = translateAccessSql(sql);
    QString table;
    if (writable) {
        // A recordset that writes back needs its single table and each row's rowid.
        static const QRegularExpression single(
            QStringLiteral("^\\s*SELECT\\s+(.+?)\\s+FROM\\s+([\\w\\[\\]`]+)(\\s+(AS\\s+)?\\w+)?(\\s+(WHERE|ORDER)\\b.*)?\\s*;?\\s*$"),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        const auto m = single.match(translated);
        if (m.hasMatch() && !m.captured(1).contains(QLatin1String(" JOIN "), Qt::CaseInsensitive)) {
            table = unbracket(m.captured(2));
            const QString alias = m.captured(3).trimmed().section(u' ', -1);
            const QString prefix = alias.isEmpty() ? table : alias;
            translated = QStringLiteral("SELECT \"%1\".rowid AS __kw_rowid, ").arg(prefix) +
                         translated.mid(m.capturedStart(1));
        }
    }
    const QByteArray q = utf8(translated);
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(m_db, q.constData(), int(q.size()), &st, &tail);
    if (rc != SQLITE_OK || !st) {
        if (err) *err = rc != SQLITE_OK ? mapSqliteError(m_db, rc, translated) : DbError{errSyntax, QStringLiteral("빈 SQL 문입니다.")};
        sqlite3_finalize(st);
        return nullptr;
    }
    auto rs = std::make_shared<Recordset>();
    const int first = table.isEmpty() ? 0 : 1;
    rc = fetchRows(st, *rs, first);
    if (rc != SQLITE_DONE) {
        const DbError e = failure(rc, translated);
        if (err) *err = e;
        sqlite3_finalize(st);
        return nullptr;
    }
    sqlite3_finalize(st);
    // A statement that changes data through a query path still reports its changes.
    m_lastInsertId = sqlite3_last_insert_rowid(m_db);
    rs->m_open = true;
    rs->m_pos = 0;
    if (!table.isEmpty()) {
        rs->m_conn = weak_from_this();
        rs->m_table = table;
    }
    return rs;
}

int Connection::fetchRows(sqlite3_stmt* st, Recordset& out, int first, ColumnNames* known)
{
    Recordset* rs = &out;
    // The columns are counted and named after the first step: a statement prepared before its table
    // changed is prepared again by that step, with the columns the table has now.
    int rc = sqlite3_step(st);
    const int cols = sqlite3_column_count(st);
    bool same = known && known->names.size() == cols - first;
    for (int i = first; same && i < cols; ++i) same = qstrcmp(sqlite3_column_name(st, i), known->utf8[i - first].constData()) == 0;
    if (same) {
        rs->m_names = known->names;
    } else {
        rs->m_names.reserve(cols - first);
        QList<QByteArray> utf8;
        for (int i = first; i < cols; ++i) {
            const char* name = sqlite3_column_name(st, i);
            rs->m_names << QString::fromUtf8(name);
            if (known) utf8 << QByteArray(name);
        }
        if (known) *known = {rs->m_names, utf8};
    }
    // Which columns are number columns, asked once: a text or BLOB in one of them is no number.
    QVarLengthArray<bool, 32> numberColumn(cols);
    for (int i = 0; i < cols; ++i) numberColumn[i] = rc == SQLITE_ROW && i >= first && InNumberColumn(st, i);
    for (; rc == SQLITE_ROW; rc = sqlite3_step(st)) {
        for (int i = first; i < cols; ++i) {
            Recordset::Cell c;
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER: c.kind = Recordset::Cell::Int; c.i = sqlite3_column_int64(st, i); break;
            case SQLITE_FLOAT: {
                // Whole numbers read as integers, so that their text has no exponent or decimals.
                const double d = sqlite3_column_double(st, i);
                if (std::floor(d) == d && std::fabs(d) < 9.0e15) { c.kind = Recordset::Cell::Int; c.i = qint64(d); }
                else { c.kind = Recordset::Cell::Real; c.d = d; }
                break;
            }
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                const bool text = sqlite3_column_type(st, i) == SQLITE_TEXT;
                const char* p = text ? reinterpret_cast<const char*>(sqlite3_column_text(st, i))
                                     : static_cast<const char*>(sqlite3_column_blob(st, i));
                const int len = sqlite3_column_bytes(st, i);
                // What another program left in a number column as a text or bytes: the value it
                // spells, or no number.
                if (numberColumn[i]) {
                    c.kind = Recordset::Cell::Real;
                    c.d = StoredNonNumberValue(p, len);
                    break;
                }
                c.kind = text ? Recordset::Cell::Text : Recordset::Cell::Blob;
                rs->storeText(c, p, len);
                break;
            }
            default: break;
            }
            rs->appendCell(c);
        }
        if (first) rs->m_rowids.append(sqlite3_column_int64(st, 0));
        ++rs->m_rowCount;
    }
    return rc;
}

Statement Connection::prepare(const QString& sql)
{
    if (!m_db) throw DbException(errObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
    // A text the caller keeps (a constant of the code) is found by its storage, the one the cache
    // shares, without hashing it; any other text by length and hash before it is compared.
    const auto take = [this](std::list<CachedStatement>::iterator it) {
        sqlite3_stmt* st = it->stmt;
        Statement taken(this, st, it->sql, it->hash, std::move(it->columns));
        m_spare.splice(m_spare.begin(), m_cache, it);
        return taken;
    };
    for (auto it = m_cache.begin(); it != m_cache.end(); ++it)
        if (it->sql.constData() == sql.constData() && it->sql.size() == sql.size()) return take(it);
    const size_t hash = qHash(sql);
    for (auto it = m_cache.begin(); it != m_cache.end(); ++it)
        if (it->hash == hash && it->sql.size() == sql.size() && it->sql == sql) return take(it);
    DbError refused;
    if (refuseSecondStatement(sql, &refused)) throw DbException(refused);
    const QString translated = translateAccessSql(sql);
    const QByteArray q = utf8(translated);
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v3(m_db, q.constData(), int(q.size()), SQLITE_PREPARE_PERSISTENT, &st, &tail);
    if (rc != SQLITE_OK) {
        const DbError e = mapSqliteError(m_db, rc, translated);
        sqlite3_finalize(st);
        throw DbException(e);
    }
    if (!st) throw DbException(errSyntax, QStringLiteral("빈 SQL 문입니다."));
    return Statement(this, st, sql, hash);
}

void Connection::giveBack(const QString& sql, size_t hash, sqlite3_stmt* st, ColumnNames&& columns)
{
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (!m_db || sqlite3_db_handle(st) != m_db) {
        sqlite3_finalize(st);
        return;
    }
    // The entry of a statement taken from the cache is reused, so that a statement run over and over
    // allocates nothing.
    if (m_spare.empty()) m_spare.emplace_front();
    CachedStatement& entry = m_spare.front();
    entry.sql = sql;
    entry.hash = hash;
    entry.stmt = st;
    entry.columns = std::move(columns);
    m_cache.splice(m_cache.begin(), m_spare, m_spare.begin());
    while (int(m_cache.size()) > kStatementCacheSize) {
        sqlite3_finalize(m_cache.back().stmt);
        m_cache.pop_back();
    }
}

void Connection::clearStatementCache()
{
    for (const CachedStatement& c : m_cache) sqlite3_finalize(c.stmt);
    m_cache.clear();
    m_spare.clear();
}

bool Connection::runCached(const QString& sql, DbError* err)
{
    try {
        prepare(sql).execute();
        return true;
    } catch (const DbException& e) {
        if (err) *err = e.error();
        return false;
    }
}

namespace {
// The statements of a transaction, kept prepared by the connection's cache under these texts.
const QString kBegin = QStringLiteral("BEGIN IMMEDIATE");
const QString kCommit = QStringLiteral("COMMIT");
const QString kRollback = QStringLiteral("ROLLBACK");
} // namespace

bool Connection::beginTrans(DbError* err)
{
    if (!m_db) return false;
    const bool ok = m_transDepth == 0 ? runCached(kBegin, err)
                                      : runCached(QStringLiteral("SAVEPOINT kw_level%1").arg(m_transDepth), err);
    if (ok) ++m_transDepth;
    return ok;
}

bool Connection::commitTrans(DbError* err)
{
    if (!m_db || m_transDepth == 0) return false;
    if (refuseAfterLoss(err)) {
        // Nothing is left to commit: the database undid the whole transaction.
        if (--m_transDepth == 0) m_lostCause = {};
        return false;
    }
    --m_transDepth;
    return m_transDepth == 0 ? runCached(kCommit, err) : runCached(QStringLiteral("RELEASE kw_level%1").arg(m_transDepth), err);
}

bool Connection::rollbackTrans(DbError* err)
{
    if (!m_db || m_transDepth == 0) return false;
    if (transactionLost()) {
        // The database already undid it all; the level is given up without a statement.
        if (--m_transDepth == 0) m_lostCause = {};
        return true;
    }
    --m_transDepth;
    if (m_transDepth == 0) return runCached(kRollback, err);
    return runCached(QStringLiteral("ROLLBACK TO kw_level%1").arg(m_transDepth), err) &&
           runCached(QStringLiteral("RELEASE kw_level%1").arg(m_transDepth), err);
}

void Connection::setBusyTimeout(int ms)
{
    m_busyTimeoutMs = ms;
    if (m_db) sqlite3_busy_timeout(m_db, ms);
}

bool Connection::inTransaction() const { return m_db && sqlite3_get_autocommit(m_db) == 0; }

qint64 Connection::lastInsertId() const { return m_lastInsertId; }

} // namespace kw::db
