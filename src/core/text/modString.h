#pragma once
// Texts measured in bytes of code page 949, where a Hangul syllable takes two bytes and an ASCII
// character one: fixed-width columns are cut and padded without splitting a two-byte character.
// Also the small text helpers the pickers and windows share.
#include <QString>
#include <QVariant>

// Byte length of the text in code page 949 (a character the code page lacks counts one byte).
int ByteLen(const QString& text);
// The text cut to `width` bytes. A cut that would split a two-byte character drops that character
// and, unless noPad is True, puts one space in its place so the result fills the width exactly.
QString CutByBytes(const QString& text, int width, bool noPad = false);
// The leading characters that fit `width` bytes; a two-byte character that would reach one byte
// past the width is replaced by a space. A shorter text comes back unchanged, not filled out.
QString LeftByBytes(const QString& text, int width);
// The text right-aligned (LPad) or left-aligned (rpad) in `width` bytes, filled with the first
// character of `pad`. A longer text is cut with CutByBytes (a space fills a split character, at
// the end for both). An empty pad where filling is needed shows the error box and gives "".
QString LPad(const QString& text, int width, const QString& pad);
QString rpad(const QString& text, int width, const QString& pad);
// The word before the first space ("" when the text has no space or begins with one).
QString FirstWord(const QString& text);
// Everything after the first space, untrimmed; the whole text when it has no space.
QString AfterFirstWord(const QString& text);
// True when `part` occurs in the text (case-sensitive); an empty part gives False.
bool ContainsText(const QString& text, const QString& part);
// The text without the spaces at its end (other blanks stay).
QString RTrimSpaces(const QString& text);
// The text of a database value; "" for a Null.
QString NullToStr(const QVariant& value);
