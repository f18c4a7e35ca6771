#pragma once
// A text buffer that grows in whole chunks, so that building a long text from many small texts copies
// each added text once instead of the whole text every time.
#include <QString>
#include <stdexcept>

namespace kw::online {

// A position or range outside the held text (the classic "subscript out of range", number 9).
class SubscriptError : public std::out_of_range {
public:
    SubscriptError() : std::out_of_range("Subscript out of range") {}
    int number() const { return 9; }
};

class cStringBuilder {
public:
    int Length() const { return m_length; }
    int Capacity() const { return m_capacity; }
    int ChunkSize() const { return m_chunk; }
    // A chunk below 1 character could never grow the buffer: such a size is refused (the size stays).
    bool setChunkSize(int chars);
    QString toString() const { return m_buffer.left(m_length); }
    void setTheString(const QString& text);
    void Clear();
    void Append(const QString& text);
    void AppendByVal(QString text) { Append(text); }
    void AppendNL(const QString& text);
    // Inserts after the first index characters; throws SubscriptError beyond Length.
    void Insert(int index, const QString& text);
    void InsertByVal(int index, QString text) { Insert(index, text); }
    // Removes len characters after the first index; throws SubscriptError outside the held text.
    void Remove(int index, int len);
    // 1-based position of the first occurrence at or after start (0 when none); compare 1 ignores
    // letter case, 0 compares exactly.
    int Find(const QString& toFind, int start = 1, int compare = 1) const;
    // Gives storage back so that at most one chunk of room is left.
    void HeapMinimize();

private:
    void grow(int needed);
    QString m_buffer;
    int m_length = 0;
    int m_capacity = 0;
    int m_chunk = 8192;
};

} // namespace kw::online
