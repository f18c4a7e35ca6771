#pragma once
// The WAL file of another database, as SQLite writes it in WAL mode: a table of that database's
// own (foreign_only) with one row, committed and not yet checkpointed. Copied beside a database of
// the program, SQLite takes it for that database's own.
#include <QByteArray>
#include <QString>

QByteArray ForeignWal();
// The first `size` bytes of it at `path` (the whole WAL when size is -1); false when it can't be written.
bool PutForeignWal(const QString& path, qsizetype size = -1);
