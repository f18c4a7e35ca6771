/*
 * Keeps text in a QString padded with spaces to Capacity characters, of which only the first
 * Length are text. Every change that adds text goes through grow, which enlarges the buffer in
 * whole chunks, and toString cuts the padding off.
 */
#include "online/cStringBuilder.h"

namespace kw::online {

bool cStringBuilder::setChunkSize(int chars)
{
    if (chars < 1)
        return false;
    m_chunk = chars;
    return true;
}

void cStringBuilder::grow(int needed)
{
    if (needed <= m_capacity)
        return;
    int capacity = m_capacity;
    // Example: with chunk 8192, capacity 0 and needed 10000, two chunks give a capacity of 16384.
    while (capacity < needed)
        capacity += m_chunk;
    m_buffer.resize(capacity, QLatin1Char(' '));
    m_capacity = capacity;
}

void cStringBuilder::setTheString(const QString& text)
{
    if (text.isEmpty()) {
        Clear();
        return;
    }
    grow(int(text.size()));
    m_buffer.replace(0, text.size(), text);
    m_length = int(text.size());
}

void cStringBuilder::Clear()
{
    m_buffer = QString();
    m_length = 0;
    m_capacity = 0;
}

void cStringBuilder::Append(const QString& text)
{
    if (text.isEmpty())
        return;
    grow(m_length + int(text.size()));
    m_buffer.replace(m_length, text.size(), text);
    m_length += int(text.size());
}

void cStringBuilder::AppendNL(const QString& text)
{
    Append(text);
    Append(QStringLiteral("\r\n"));
}

void cStringBuilder::Insert(int index, const QString& text)
{
    if (index < 0 || index > m_length)
        throw SubscriptError();
    if (text.isEmpty())
        return;
    const int n = int(text.size());
    grow(m_length + n);
    // The tail is copied first because writing the inserted text into the buffer overwrites it.
    const QString tail = m_buffer.mid(index, m_length - index);
    m_buffer.replace(index, n, text);
    m_buffer.replace(index + n, tail.size(), tail);
    m_length += n;
}

void cStringBuilder::Remove(int index, int len)
{
    if (index < 0 || len < 0 || index + len > m_length)
        throw SubscriptError();
    const QString tail = m_buffer.mid(index + len, m_length - index - len);
    // Characters past the new length stay in the buffer but lie outside Length.
    m_buffer.replace(index, tail.size(), tail);
    m_length -= len;
}

int cStringBuilder::Find(const QString& toFind, int start, int compare) const
{
    // A start of 1 or less searches from the first character; a start past the text gives 0 at
    // once.
    const int from = start <= 1 ? 0 : start - 1;
    if (from >= m_length)
        return 0;
    const int at = int(toString().indexOf(toFind, from, compare == 0 ? Qt::CaseSensitive : Qt::CaseInsensitive));
    return at < 0 ? 0 : at + 1;
}

void cStringBuilder::HeapMinimize()
{
    if (m_capacity - m_length <= m_chunk)
        return;
    int capacity = m_capacity;
    // Example: with chunk 8192, capacity 24576 and length 100, the capacity shrinks to 16384 and
    // then to 8192, where the 8092 spare characters fit in one chunk.
    while (capacity - m_length > m_chunk)
        capacity -= m_chunk;
    m_buffer.truncate(capacity);
    m_capacity = capacity;
}

} // namespace kw::online
