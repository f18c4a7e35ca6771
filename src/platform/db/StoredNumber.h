#pragma once
// Values another program left in a number column as something other than a number. SQLite keeps a
// text it can't read as a number as a text, also in a number column, and a BLOB as a BLOB: an
// infinity or a not-a-number written as 'Infinity', '-nan' or '1.#INF' (with a line break or a NUL
// after it, or as bytes), or any other text, would otherwise reach the program as a text or bytes
// that every number reading takes for 0. The recordsets and single-value reads give such a value as
// a double that is no number, so the windows show it as no number and refuse to save it.
struct sqlite3_stmt;

namespace kw::db {

// True when the text (blanks, line breaks and NULs around it allowed) is a spelling of an infinity or
// a not-a-number the usual programs write: "inf" and "infinity", "nan" and "nan(...)", each in any
// case and with an optional sign; "∞"; the forms "1.#INF", "1.#IND", "1.#QNAN", "1.#SNAN" with
// trailing digits; value gets that infinity (with its sign) or a NaN.
bool NonFiniteSpelling(const char* text, int len, double* value);

// True when result column `col` of a prepared statement stands in a number column: a column declared
// as a number type (integer, double, numeric, currency...), not an expression, a text or a date column.
bool InNumberColumn(sqlite3_stmt* st, int col);

// What a text or a BLOB stored in a number column reads as: the infinity or not-a-number it spells;
// the number its whole text spells (blanks, line breaks and NULs around it allowed); anything else
// (an empty text, a word, bytes that spell nothing) is no number and reads as a not-a-number.
double StoredNonNumberValue(const char* bytes, int len);

} // namespace kw::db
