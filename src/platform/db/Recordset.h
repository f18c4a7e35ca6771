#pragma once
// A fully fetched, client-side recordset: exact record count, fields by index or by name
// (without case; with two columns of one name, the first), EOF/BOF navigation, and for a
// recordset opened writable on one table, write-back of fields of the current row.
#include "platform/db/DbError.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

namespace kw::db {

class Connection;

class Recordset {
public:
    Recordset() = default;

    // ADO state: 1 when open, 0 when closed.
    int state() const { return m_open ? 1 : 0; }
    bool isOpen() const { return m_open; }
    void close();

    long recordCount() const { return m_open ? long(m_rowCount) : -1; }
    bool eof() const { return m_pos >= m_rowCount || m_rowCount == 0; }
    bool bof() const { return m_pos < 0 || m_rowCount == 0; }
    void moveFirst() { m_pos = 0; }
    void moveLast() { m_pos = m_rowCount == 0 ? 0 : m_rowCount - 1; }
    void moveNext() { if (m_pos < m_rowCount) ++m_pos; }
    void movePrevious() { if (m_pos >= 0) --m_pos; }
    int absolutePosition() const { return m_pos + 1; }
    void setAbsolutePosition(int pos) { m_pos = pos - 1; }

    int fieldCount() const { return int(m_names.size()); }
    QString fieldName(int i) const { return m_names.value(i); }
    int fieldIndex(const QString& name) const;   // -1 when missing

    // Value of the current row; a Null is an invalid QVariant. Throws DbException(3265-like
    // errUnknownColumn) for an unknown name, errBadExpression past EOF/BOF.
    QVariant value(int index) const;
    QVariant value(const QString& name) const;
    QVariant operator[](const QString& name) const { return value(name); }
    QVariant operator[](int index) const { return value(index); }
    // Text of a field; Null reads as "".
    QString text(const QString& name) const { return value(name).toString(); }

    // Write-back of the current row (recordsets opened writable on a single table).
    bool setValue(const QString& name, const QVariant& v, DbError* err = nullptr);

    // All values of row i (0-based).
    QVector<QVariant> row(int i) const;

private:
    friend class Connection;
    bool m_open = false;
    // Cells are kept compact and turned into QVariants only when read: numbers in place, texts
    // as UTF-8 in one arena.
    struct Cell {
        enum Kind : quint8 { Null, Int, Real, Text, Blob } kind = Null;
        union { qint64 i; double d; struct { quint32 off, len; } s; };
        Cell() : i(0) {}
    };
    QVariant cellValue(const Cell& c) const;
    void appendCell(const Cell& c) { m_cells.append(c); }
    QStringList m_names;
    QVector<Cell> m_cells;     // m_rowCount rows of m_names.size() cells
    QByteArray m_arena;
    int m_rowCount = 0;
    int m_pos = 0;
    // write-back
    std::weak_ptr<Connection> m_conn;
    QString m_table;
    QVector<qint64> m_rowids;
};

using RecordsetPtr = std::shared_ptr<Recordset>;

} // namespace kw::db
