#pragma once
// A connection to one database file (SQLite underneath) that speaks the Access SQL the windows
// write. Statements go through translateAccessSql() first; errors carry ADO/Jet numbers.
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include <list>
#include <QString>
#include <memory>

struct sqlite3;

namespace kw::db {

class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens an existing database file. The file must exist (the program never creates one here).
    bool open(const QString& path, bool readOnly, DbError* err = nullptr);
    // Creates a new file (build tools and tests only).
    bool create(const QString& path, DbError* err = nullptr);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    int state() const { return isOpen() ? 1 : 0; }   // 1 = open, as ADO reports
    bool readOnly() const { return m_readOnly; }
    QString path() const { return m_path; }

    // Runs one statement; *affected receives sqlite3_changes() of that statement (0 for DDL).
    bool execute(const QString& sql, long* affected = nullptr, DbError* err = nullptr);
    // Runs a query and fetches every row. Null on failure.
    RecordsetPtr query(const QString& sql, DbError* err = nullptr, bool writable = false);

    // Prepares a statement with placeholders for bound values (see Statement.h). Throws DbException
    // when the text is not a valid statement or the connection is closed.
    Statement prepare(const QString& sql);
    // Prepared statements kept per text (least recently used ones are dropped beyond this).
    static constexpr int kStatementCacheSize = 32;

    bool beginTrans(DbError* err = nullptr);
    bool commitTrans(DbError* err = nullptr);
    bool rollbackTrans(DbError* err = nullptr);
    bool inTransaction() const;
    // True while a transaction begun here was ended by the database itself (a full disk or a disk
    // error rolls the whole transaction back, not only the failed statement). Until the guards of
    // that work have given it up, every statement, savepoint and commit on this connection fails
    // with the cause: nothing of the run can reach the disk piece by piece behind its back.
    bool transactionLost() const;

    qint64 lastInsertId() const;
    sqlite3* handle() const { return m_db; }

    // Milliseconds a statement waits for another PC's lock before failing.
    static constexpr int kBusyTimeoutMs = 30000;
    // Changes the wait of this connection (tests shorten it), also for the next open().
    void setBusyTimeout(int ms);
    int busyTimeout() const { return m_busyTimeoutMs; }

private:
    bool openWith(const QString& path, int flags, bool readOnly, DbError* err);
    bool prepareAndRun(const QString& translated, long* affected, DbError* err);
    // Fills *err and returns true when the transaction was lost (see transactionLost()).
    bool refuseAfterLoss(DbError* err);
    // The error of a failed step; remembers it as the cause when it ended the transaction.
    DbError failure(int rc, const QString& sql);
    // Fetches every row of a stepped-from-the-start statement into rs (skipping the first `skip`
    // columns); the sqlite result code of the last step. With `known`, the column names kept for
    // the statement are taken when they are still its names, and kept when they are not.
    static int fetchRows(sqlite3_stmt* st, Recordset& rs, int skip, ColumnNames* known = nullptr);
    // Gives a statement back to the cache (or finalizes it); hash is the text's qHash.
    void giveBack(const QString& sql, size_t hash, sqlite3_stmt* st, ColumnNames&& columns);
    void clearStatementCache();
    // Runs a statement without values through the cache (a transaction's BEGIN, COMMIT, ...).
    bool runCached(const QString& sql, DbError* err);
    friend class Recordset;
    friend class Statement;
    struct CachedStatement {
        QString sql;
        size_t hash;
        sqlite3_stmt* stmt;
        ColumnNames columns;
    };
    std::list<CachedStatement> m_cache;   // most recently used first
    std::list<CachedStatement> m_spare;   // entries of the statements taken out, to be given back
    sqlite3* m_db = nullptr;
    bool m_readOnly = false;
    QString m_path;
    qint64 m_lastInsertId = 0;
    int m_transDepth = 0;
    DbError m_lostCause;   // what ended a lost transaction
    int m_busyTimeoutMs = kBusyTimeoutMs;
};

using ConnectionPtr = std::shared_ptr<Connection>;

// Korean words for a failure a clerk can meet and what to do about it (read-only file or folder, no
// permission, disk full, locked by another PC, damaged file, disk error); empty for other codes.
QString clerkErrorText(int sqliteCode);
// Maps the current sqlite error of a handle to the ADO/Jet numbers; the failures above carry their
// Korean words with the engine's text as a last "상세:" line. A file of the handle's database that
// SQLite was kept from opening because it is no plain file (SqliteFiles.h) is named instead, with
// what lies there, whatever code the engine gave for it.
DbError mapSqliteError(sqlite3* db, int rc, const QString& sql);

// Why the database at `path` must not be opened: a journal, WAL or shared-memory file beside it
// that is no plain file (a named pipe, a link, a folder), which SQLite would open and could wait on
// for good, read without end, or write through. Names the file for what it is, with what to do, in
// the clerk's words, ending with `again` (what to do then, "다시 시작하세요."); empty when nothing
// like that lies beside it. Checked before every open; what is put there later SQLite's opens
// refuse themselves (SqliteFiles.h).
QString sideFileProblem(const QString& path, const QString& again = QStringLiteral("다시 시작하세요."));

// A save cut off in the middle (its program killed, the machine switched off) leaves its journal
// (or WAL) beside the database, holding what the file held before that save. The next connection
// that may write plays it back into the file and then removes it; a read-only one refuses the file.
// Playing back writes the file and its folder: in a folder that can't be written SQLite writes the
// file back and then can't remove the journal (a disk error, the file rewritten with the journal
// still beside it), and a file that can't be written it refuses. Whatever opens a database that
// may write asks openBlockedBeside first; that one decision holds for every open of the program's
// databases, whether it works on them or only reads them.
//
// True when such a journal lies beside the database at `path`: a WAL that holds frames beside a
// database in WAL mode (WalBeside::Own), or a rollback journal whose header holds a write while no
// writer is at work on the file (SQLite plays back no other). A WAL without frames holds no save,
// and one beside a database that is not in WAL mode is another database's, never played back.
bool cutOffSaveBeside(const QString& path);
// Empty when a connection that may write can open the database at `path` as far as what lies
// beside it goes: no WAL of another database or one that can't be read (walInTheWayText), and no
// cut-off save or the file and its folder both take writes (kw::os::isWritable). Otherwise the
// clerk's words: for such a WAL those of walInTheWayText; for a cut-off save which of them is read-only, that `stopped`
// ("프로그램을 시작할 수 없습니다."), the save that can't be undone without write permission, that
// nothing was changed, what to do, ending with `again` ("다시 시작하세요."), to leave the journal
// where it is, and the file on the last line.
QString openBlockedBeside(const QString& path, const QString& stopped, const QString& again);

} // namespace kw::db
