#pragma once
// Every file SQLite opens for the program's databases, at any moment, is opened without waiting and
// taken only when it is a plain file. SQLite opens files long after a database was opened: it looks
// for a hot journal on every read and opens the journal on every write, and a database in WAL mode
// has its WAL and shared-memory files. A named pipe in such a place would hold the open up for good
// (and the whole program with it), a device or a link would be read or written through.
//
// The guard replaces the "open" system call of SQLite's own file layer: each open adds O_NONBLOCK
// (and, for a journal, WAL or shared-memory file, O_NOFOLLOW), looks at what it opened (fstat, so
// nothing can be swapped in between) and keeps it only when it is a plain file, or a folder where
// SQLite opens the database's folder to flush it. Anything else is closed again and the open
// fails; the file and what lay there are kept for the message of the failed statement.
//
// The program never runs a database in WAL mode, and SQLite takes any WAL file it finds beside a
// database for that database's own, whatever the database's header says: it plays the WAL's pages
// into the database as it reads (a WAL copied from another database turns the file into that
// database once the connection ends), and runs the connection in WAL mode. So the guard also
// replaces SQLite's "stat", by which it looks for the WAL: a WAL file that holds no frame is no WAL
// to SQLite (there is nothing in it to play, and the connection keeps its rollback journal); and a
// WAL that holds frames beside a database whose header is not in WAL mode is refused like a file
// that is no plain file, so the read fails with nothing played and the database as it was. Whether
// a WAL can hold a frame at all its size tells, which needs no read permission: one too small for a
// frame (empty, or only a header) is no WAL whoever reads the database; one that may hold frames and
// can't be read is refused and named as a file that can't be read.
#include <QString>
#include <sys/types.h>

struct sqlite3;

namespace kw::db {

// Installs the guard (once; later calls only report). False when SQLite's file layer offers no way
// to replace its system calls.
bool guardSqliteFiles();

// sqlite3_open_v2 with the guard installed first: every open of a database file goes through here.
int openSqlite(const QString& path, sqlite3** db, int flags);

// What a clerk reads about `found` (a file type) lying at `file`: the database `database` itself or
// the journal, WAL or shared-memory file SQLite keeps beside it. `stopped` says what can't be done
// ("데이터베이스를 열 수 없습니다."), `again` what to do after clearing it ("다시 시작하세요."); the
// file's path stands on the last line.
QString fileInTheWayText(const QString& database, const QString& file, mode_t found, const QString& stopped,
                         const QString& again);

// What the guard refused last in this thread, when it belongs to the database open on `db` (its
// file, journal, WAL or shared-memory file) and still lies there: the clerk's words as above;
// empty otherwise. The refusal is forgotten once told.
QString takeRefusedFile(sqlite3* db, const QString& stopped, const QString& again);
// The same for the database at `path` that could not be opened.
QString takeRefusedFile(const QString& path, const QString& stopped, const QString& again);

// The WAL file beside the database at `path`, by what SQLite would do with it.
enum class WalBeside {
    None,         // none there, or one that holds no frame (an empty file, or only a header): nothing to play;
                  // known from its size alone where it is too small for a frame, so whether it can be read
                  // does not matter
    Own,          // frames beside a database in WAL mode: that database's own, played back as it is read
    Stray,        // frames beside a database that is not in WAL mode: another database's, never played
    Unreadable,   // big enough to hold frames, and this process can't read it (no read permission)
};
WalBeside walBeside(const QString& path);
// When a WAL lies beside the database at `path` that must not be opened with it: the clerk's words,
// with the WAL file on the last line; empty otherwise. For a WAL of another database
// (WalBeside::Stray) what lies beside which database, that `stopped`, that nothing was read from it
// and the data were not changed, to move it away, `again`. For one that can't be read
// (WalBeside::Unreadable) that it can't be read, that `stopped`, that nothing was read and the data
// were not changed, and what to do then `again`: beside a database in WAL mode, where it may hold
// the last saves, to give it read and write permission and leave it where it is; beside any other,
// to check its read permission or move it away.
QString walInTheWayText(const QString& path, const QString& stopped, const QString& again);

// A journal, WAL or shared-memory file beside the database at `database` that the user may not read
// and write, or whose open for writing was refused last (SQLite then says only that the database
// can't be opened or written, or that the disk failed): the clerk's words naming it, that `stopped`,
// while it is there to give it read and write permission and leave it where it is, `again`, and the
// file on the last line; empty when there is none.
QString sideFileDeniedText(const QString& database, const QString& stopped, const QString& again);

// The file a text of fileInTheWayText names (its last line, without the isolates around it).
QString fileNamedIn(const QString& told);

// The words of a refusal while a database is open (a read or a write that stopped).
inline QString stoppedWorkText() { return QStringLiteral("데이터를 읽거나 저장할 수 없습니다."); }
inline QString stoppedOpenText() { return QStringLiteral("데이터베이스를 열 수 없습니다."); }

} // namespace kw::db
