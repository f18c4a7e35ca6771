#include "platform/db/Recordset.h"
#include "platform/os/NumberDigits.h"
#include "platform/db/Connection.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <type_traits>
#include <sqlite3.h>

namespace kw::db {

void Recordset::close()
{
    m_open = false;
    m_cellBlocks.clear();
    m_cellCount = 0;
    m_cellRoom = 0;
    m_text.clear();
    m_smallBlock = -1;
    m_textUsed = 0;
    m_textRoom = 0;
    m_rowCount = 0;
    m_rowids.clear();
    m_pos = 0;
}

namespace {
// A column's name against a name of the same length, without case: letter by letter while both are
// ASCII (the names of the program's columns), by Unicode case folding from the first other letter.
template <typename Name>
bool sameName(const QString& column, Name name)
{
    const QChar* c = column.constData();
    for (qsizetype k = 0; k < name.size(); ++k) {
        const char16_t a = c[k].unicode(), b = name[k].unicode();
        if (a == b) continue;
        if (a >= 0x80 || b >= 0x80) return column.compare(name, Qt::CaseInsensitive) == 0;
        const char16_t folded = a | 0x20;
        if (folded != (b | 0x20) || folded < u'a' || folded > u'z') return false;
    }
    return true;
}

// The first column of that name, compared without case. Case folding keeps a name's length: a name
// of another length is passed over uncompared.
template <typename Name>
int indexOfName(const QStringList& names, Name name)
{
    for (int i = 0; i < names.size(); ++i)
        if (names[i].size() == name.size() && sameName(names[i], name)) return i;
    // "s.code" asked for a column named "code"
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0) return indexOfName(names, name.mid(dot + 1));
    return -1;
}
} // namespace

int Recordset::fieldIndex(const QString& name) const { return indexOfName(m_names, QStringView(name)); }

int Recordset::fieldIndex(QLatin1StringView name) const { return indexOfName(m_names, name); }

QVariant Recordset::value(int index) const
{
    if (!m_open) throw DbException(errObjectNotSet, QStringLiteral("레코드셋이 열려 있지 않습니다."));
    if (index < 0 || index >= m_names.size())
        throw DbException(3265, QStringLiteral("요청한 이름이나 서수에 해당하는 항목을 컬렉션에서 찾을 수 없습니다."));
    if (m_pos < 0 || m_pos >= m_rowCount)
        throw DbException(3021, QStringLiteral("BOF 또는 EOF 중 하나가 True이거나 현재 레코드가 삭제되었습니다."));
    return cellValue(cellAt(qsizetype(m_pos) * m_names.size() + index));
}

namespace {
// A new block of count elements (block null) or block grown to count, its contents kept. The blocks
// come from the C library's heap so that a block can grow in place where the heap has room after it.
template <typename T>
T* takeBlock(T* block, size_t count)
{
    void* p = std::realloc(block, sizeof(T) * count);
    if (!p) throw std::bad_alloc();
    return static_cast<T*>(p);
}

// A recordset's block grown to count elements.
template <typename Block>
void growBlock(Block& block, size_t count)
{
    auto* grown = takeBlock(block.get(), count);
    (void)block.release();
    block.reset(grown);
}
} // namespace

void Recordset::makeCellRoom()
{
    static_assert(std::is_trivially_copyable_v<Cell>, "cells are moved as bytes when their block grows");
    if (m_cellBlocks.size() == 1 && m_cellCount < kCellBlock) {
        const qsizetype room = std::min(m_cellCount * 2, kCellBlock);
        growBlock(m_cellBlocks.front(), size_t(room));
        m_cellRoom = room - m_cellCount;
        return;
    }
    const qsizetype room = m_cellBlocks.empty() ? kFirstCells : kCellBlock;
    m_cellBlocks.emplace_back(takeBlock<Cell>(nullptr, size_t(room)));
    m_cellRoom = room;
}

void Recordset::storeText(Cell& c, const char* p, int len)
{
    c.s.len = quint32(len);
    if (m_text.size() >= 0xFFFF)
        throw DbException(errFail, QStringLiteral("조회 결과가 너무 커서 읽을 수 없습니다."));
    if (len > kTextBlock / 4) {
        // A long value gets a block of its own, so small values keep filling the current block.
        m_text.emplace_back(takeBlock<char>(nullptr, size_t(len)));
        std::memcpy(m_text.back().get(), p, size_t(len));
        c.s.ref = quint32(m_text.size() - 1) << 16;
        return;
    }
    if (m_smallBlock >= 0 && m_textUsed + len > m_textRoom && m_textRoom < kTextBlock) {
        // The block small values fill doubles up to a full block; its values keep their offsets.
        int room = m_textRoom;
        while (room < m_textUsed + len && room < kTextBlock) room *= 2;
        room = std::min(room, kTextBlock);
        if (m_textUsed + len <= room) {
            growBlock(m_text[size_t(m_smallBlock)], size_t(room));
            m_textRoom = room;
        }
    }
    if (m_smallBlock < 0 || m_textUsed + len > m_textRoom) {
        // The first block starts small; once a block is full, the next is a full block.
        const int room = m_smallBlock < 0 ? std::max(kFirstText, len) : kTextBlock;
        m_text.emplace_back(takeBlock<char>(nullptr, size_t(room)));
        m_smallBlock = int(m_text.size() - 1);
        m_textUsed = 0;
        m_textRoom = room;
    }
    std::memcpy(m_text[size_t(m_smallBlock)].get() + m_textUsed, p, size_t(len));
    c.s.ref = (quint32(m_smallBlock) << 16) | quint32(m_textUsed);
    m_textUsed += len;
}

QVariant Recordset::cellValue(const Cell& c) const
{
    switch (c.kind) {
    case Cell::Int: return QVariant(qlonglong(c.i));
    case Cell::Real: return QVariant(c.d);
    case Cell::Text: return QVariant(QString::fromUtf8(textOf(c), qsizetype(c.s.len)));
    case Cell::Blob: return QVariant(QByteArray(textOf(c), qsizetype(c.s.len)));
    default: return QVariant();
    }
}

QVector<QVariant> Recordset::row(int i) const
{
    QVector<QVariant> out;
    if (i < 0 || i >= m_rowCount) return out;
    for (int c = 0; c < m_names.size(); ++c) out.append(cellValue(cellAt(qsizetype(i) * m_names.size() + c)));
    return out;
}

QString Recordset::text(const QString& name) const
{
    const QVariant v = value(name);
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        // The shortest text of a double turns to an exponent past 16 digits or below 0.0001.
        if (std::isfinite(d)) {
            const QString shortest = v.toString();
            return shortest.contains(u'e') ? kw::os::PlainDigits(d) : shortest;
        }
    }
    return v.toString();
}

QVariant Recordset::value(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbException(3265, QStringLiteral("요청한 이름이나 서수에 해당하는 항목을 컬렉션에서 찾을 수 없습니다. (%1)").arg(name));
    return value(i);
}

bool Recordset::setValue(const QString& name, const QVariant& v, DbError* err)
{
    auto conn = m_conn.lock();
    const int i = fieldIndex(name);
    if (!m_open || !conn || m_table.isEmpty() || i < 0 || m_pos < 0 || m_pos >= m_rowCount) {
        if (err) *err = {errFail, QStringLiteral("이 레코드셋은 수정할 수 없습니다.")};
        return false;
    }
    if (conn->refuseAfterLoss(err)) return false;
    const QByteArray sql = QStringLiteral("UPDATE \"%1\" SET \"%2\" = ? WHERE rowid = ?").arg(m_table, m_names[i]).toUtf8();
    sqlite3* db = conn->handle();
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr);
    if (rc == SQLITE_OK) {
        if (!v.isValid() || v.isNull()) sqlite3_bind_null(st, 1);
        else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) sqlite3_bind_double(st, 1, v.toDouble());
        else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Bool ||
                 v.typeId() == QMetaType::UInt || v.typeId() == QMetaType::ULongLong)
            sqlite3_bind_int64(st, 1, v.toLongLong());
        else {
            const QByteArray t = v.toString().toUtf8();
            sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
        sqlite3_bind_int64(st, 2, m_rowids[m_pos]);
        rc = sqlite3_step(st);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) {
        const DbError e = conn->failure(rc, QString::fromUtf8(sql));
        if (err) *err = e;
        sqlite3_finalize(st);
        return false;
    }
    sqlite3_finalize(st);
    Cell& cell = cellAt(qsizetype(m_pos) * m_names.size() + i);
    if (!v.isValid() || v.isNull()) cell.kind = Cell::Null;
    else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) { cell.kind = Cell::Real; cell.d = v.toDouble(); }
    else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Bool ||
             v.typeId() == QMetaType::UInt || v.typeId() == QMetaType::ULongLong) { cell.kind = Cell::Int; cell.i = v.toLongLong(); }
    else {
        const QByteArray t = v.toString().toUtf8();
        cell.kind = Cell::Text;
        storeText(cell, t.constData(), int(t.size()));
    }
    return true;
}

} // namespace kw::db
