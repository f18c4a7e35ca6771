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
#include <cstdlib>
#include <memory>
#include <vector>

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
    int fieldIndex(QLatin1StringView name) const;

    // Value of the current row; a Null is an invalid QVariant. Throws DbException(3265-like
    // errUnknownColumn) for an unknown name, errBadExpression past EOF/BOF.
    QVariant value(int index) const;
    QVariant value(const QString& name) const;
    QVariant operator[](const QString& name) const { return value(name); }
    QVariant operator[](int index) const { return value(index); }
    // Text of a field; Null reads as "". A number is written in its digits (at most 15 significant
    // ones), never with an exponent however large or small.
    QString text(const QString& name) const;

    // Write-back of the current row (recordsets opened writable on a single table).
    bool setValue(const QString& name, const QVariant& v, DbError* err = nullptr);

    // All values of row i (0-based).
    QVector<QVariant> row(int i) const;

private:
    friend class Connection;
    friend class Statement;
    bool m_open = false;
    // Cells are kept compact and turned into QVariants only when read: numbers in place, texts as
    // UTF-8 in text blocks. The first cell block and the first text block start at a kilobyte and
    // double as rows arrive, up to a full block; past that, full blocks are added and never moved. A
    // query of a few rows so takes a couple of kilobytes, which the allocator hands to the next query,
    // where 64 KB blocks for every query were given back to the system at each close (a chunk that
    // large freed at the top of the heap makes the C library shrink the heap) and taken again, page by
    // page, by the next query. A large result costs one copy of its first block.
    struct Cell {
        enum Kind : quint8 { Null, Int, Real, Text, Blob } kind = Null;
        union { qint64 i; double d; struct { quint32 ref, len; } s; };   // ref: text block << 16 | offset
        Cell() : i(0) {}
    };
    static constexpr int kCellBlockShift = 12;                  // 4,096 cells (64 KB) a full block
    static constexpr qsizetype kCellBlock = qsizetype(1) << kCellBlockShift;
    static constexpr qsizetype kFirstCells = 64;                // the first block's start (1 KB)
    static constexpr int kTextBlock = 65536;                    // bytes of a full text block
    static constexpr int kFirstText = 1024;                     // the first text block's start
    QVariant cellValue(const Cell& c) const;
    const char* textOf(const Cell& c) const { return m_text[c.s.ref >> 16].get() + (c.s.ref & 0xFFFF); }
    Cell& cellAt(qsizetype i) { return m_cellBlocks[size_t(i >> kCellBlockShift)][i & (kCellBlock - 1)]; }
    const Cell& cellAt(qsizetype i) const { return m_cellBlocks[size_t(i >> kCellBlockShift)][i & (kCellBlock - 1)]; }
    void appendCell(const Cell& c)
    {
        // Each cell is written as its row arrives, so a block is taken as raw memory and not cleared.
        if (m_cellRoom == 0) makeCellRoom();
        m_cellBlocks.back()[m_cellCount & (kCellBlock - 1)] = c;
        ++m_cellCount;
        --m_cellRoom;
    }
    // Room for the next cell: the first block doubled while it is short of a full block, else a new
    // full block.
    void makeCellRoom();
    // Stores a text or blob value into c (kind set by the caller).
    void storeText(Cell& c, const char* p, int len);
    struct FreeBlock {
        void operator()(void* block) const { std::free(block); }
    };
    std::vector<std::unique_ptr<Cell[], FreeBlock>> m_cellBlocks;
    qsizetype m_cellCount = 0;
    qsizetype m_cellRoom = 0;                       // cells still free in the last block
    std::vector<std::unique_ptr<char[], FreeBlock>> m_text;   // text blocks; a long value gets a block of its own
    int m_smallBlock = -1;                          // block that small values are filling
    int m_textUsed = 0;                             // bytes used in that block
    int m_textRoom = 0;                             // bytes that block holds
    QStringList m_names;
    int m_rowCount = 0;
    int m_pos = 0;
    // write-back
    std::weak_ptr<Connection> m_conn;
    QString m_table;
    QVector<qint64> m_rowids;
};

using RecordsetPtr = std::shared_ptr<Recordset>;

} // namespace kw::db
