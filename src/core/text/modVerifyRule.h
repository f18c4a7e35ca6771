#pragma once
// Checks of numbers the clerk types.
#include <QString>

// True when a resident registration number (or a foreigner registration number of the same
// thirteen-digit form) is well formed: digits, check digit and the foreigner digit rules.
// "-" and surrounding spaces are ignored; "9999999999999" is accepted as a placeholder.
bool IDNo_Check(const QString& number);
