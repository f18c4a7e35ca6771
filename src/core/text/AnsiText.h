#pragma once
// Texts in the system's ANSI code page, code page 949 (Korean): an ASCII character is one byte,
// a Hangul syllable, a Hanja or a full-width sign two. A character the code page can't represent
// becomes "?" (one byte). The conversion uses the C library's iconv.
#include <QByteArray>
#include <QString>
#include <QVector>

namespace kw::text {

// The text in code page 949. charBytes, when given, receives the byte count of every UTF-16 unit
// of the text (1 or 2), so a caller can tell where the characters begin.
QByteArray toAnsi(const QString& text, QVector<int>* charBytes = nullptr);
// Bytes of code page 949 back to text; a byte that starts no complete character becomes "?".
QString fromAnsi(const QByteArray& bytes);
// Bytes one character takes in code page 949 (1 or 2).
int ansiCharBytes(QChar c);

} // namespace kw::text
