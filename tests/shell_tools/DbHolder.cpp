// Keeps a database busy for the restore tests, as another program or another PC would:
//   kw_dbholder <database> write|spill|read|wal [hold milliseconds]
//   kw_dbholder <lock file> lock
//   kw_dbholder <data folder> use [hold milliseconds]
// write: a write transaction with enough changes to spill to the file, so its journal is hot;
// spill: the same on any database, in a table of its own that the transaction creates;
// read: a read transaction; wal: the database switched to WAL mode with a committed change left in
// its -wal file; lock: the file written as a QLockFile of this process, as the backup program
// holds the program's second-copy lock while it restores; use: a program that has the folder's
// main database open and does nothing, holding the folder as every program does (the program's own
// code, linked in). Prints "ready" once it holds the database, then holds it for the given time (0 or
// none: until killed), ends its transaction and exits.
#include "shell/DataFolderLock.h"
#include <QString>
#include <sqlite3.h>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {
// The lock file as QLockFile writes it: process id, process name, host name.
int holdLockFile(const char* path)
{
    char exe[PATH_MAX] = {};
    char host[256] = {};
    if (readlink("/proc/self/exe", exe, sizeof exe - 1) < 0 || gethostname(host, sizeof host - 1) != 0) return 5;
    const char* name = std::strrchr(exe, '/') ? std::strrchr(exe, '/') + 1 : exe;
    const int fd = open(path, O_RDWR | O_CREAT | O_EXCL, 0644);
    if (fd < 0) return 6;
    const std::string text = std::to_string(getpid()) + "\n" + name + "\n" + host + "\n";
    if (write(fd, text.data(), text.size()) != ssize_t(text.size()) || flock(fd, LOCK_EX | LOCK_NB) != 0) return 7;
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) return 2;
    if (std::string(argv[2]) == "lock") return holdLockFile(argv[1]);
    if (std::string(argv[2]) == "use") {
        const QString folder = QString::fromLocal8Bit(argv[1]);
        kw::backup::DataFolderUse use;
        if (use.take(folder) != kw::backup::DataFolderUse::Result::Held) return 8;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2((folder + QStringLiteral("/dbMain.mdb")).toLocal8Bit().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
                SQLITE_OK ||
            sqlite3_exec(db, "SELECT count(*) FROM options", nullptr, nullptr, nullptr) != SQLITE_OK)
            return 3;
        std::printf("ready\n");
        std::fflush(stdout);
        const long holdMs = argc > 3 ? std::stol(argv[3]) : 0;
        if (holdMs <= 0)
            for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
        sqlite3_close(db);
        return 0;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return 3;
    const std::string mode = argv[2];
    const long holdMs = argc > 3 ? std::stol(argv[3]) : 0;
    const char* sql = nullptr;
    if (mode == "write")
        sql = "PRAGMA cache_size = 2; BEGIN IMMEDIATE;"
              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)"
              " INSERT INTO options (optname, optvalue) SELECT 'holder' || i, hex(randomblob(500)) FROM n;";
    else if (mode == "spill")
        sql = "PRAGMA cache_size = 2; BEGIN IMMEDIATE; CREATE TABLE kw_holder_rows (x);"
              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)"
              " INSERT INTO kw_holder_rows SELECT hex(randomblob(500)) FROM n;";
    else if (mode == "read")
        sql = "BEGIN; SELECT count(*) FROM options;";
    else if (mode == "wal")
        sql = "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
              "INSERT INTO options (optname, optvalue) VALUES ('holder', 'wal');";
    else
        return 2;
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        return 4;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    if (holdMs <= 0)
        for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return 0;
}
