#pragma once
// Telephone numbers typed by the clerk, written in the dashed form: area code, exchange and line
// number (02-1234-5678, 010-1234-5678), or exchange and line number without an area code
// (1588-1234).
#include <QString>

// Returns the dashed number. rest receives the formatted number without its area code and the
// dash after it (the whole result when there is no area code); it is left as it was when the text
// comes back unformatted (5 characters or fewer, or 4 or fewer once reduced to digits and "*").
QString FormatPhoneNumber(const QString& text, QString& rest);
// The same without the second result.
QString FormatPhoneNumber(const QString& text);
