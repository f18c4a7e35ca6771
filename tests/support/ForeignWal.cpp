/*
 * Builds, once per run, the bytes of a WAL file that SQLite wrote for a throwaway database in a
 * temporary folder, and writes all or the start of them to a given path. ForeignWal keeps the
 * bytes in a function-local static, so every later call returns the same array, and PutForeignWal
 * treats an empty array as failure.
 */
#include "ForeignWal.h"
#include <QFile>
#include <QTemporaryDir>
#include <sqlite3.h>

QByteArray ForeignWal()
{
    // Runs once: if the open, the statements or the read fail, the result stays empty for the rest
    // of the run.
    static const QByteArray wal = [] {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("other.db"));
        sqlite3* db = nullptr;
        QByteArray bytes;
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
            sqlite3_exec(db,
                         "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
                         "CREATE TABLE foreign_only (x); INSERT INTO foreign_only VALUES ('not yours');",
                         nullptr, nullptr, nullptr) == SQLITE_OK) {
            // Read while the connection is open: its end would checkpoint the WAL and remove it.
            QFile f(path + QStringLiteral("-wal"));
            if (f.open(QIODevice::ReadOnly)) bytes = f.readAll();
        }
        // Also reached when the open failed, since sqlite3_close accepts a null handle.
        sqlite3_close(db);
        return bytes;
    }();
    return wal;
}

bool PutForeignWal(const QString& path, qsizetype size)
{
    const QByteArray wal = ForeignWal();
    if (wal.isEmpty()) return false;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    // Any negative size takes the whole WAL, and left() past the end also gives the whole array.
    const QByteArray bytes = size < 0 ? wal : wal.left(size);
    return f.write(bytes) == bytes.size() && f.flush();
}
