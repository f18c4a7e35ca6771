#pragma once
// Base64 of the single-byte ANSI codes of a text, and the four-digit hexadecimal text form.
#include <QString>

QString EncodeStr(const QString& text);
QString DecodeStr(const QString& text);
QString HexEncodeText(const QString& text);
QString HexDecodeText(const QString& text);
