#pragma once
// Values another program left in a number column as a text of its own spelling. SQLite keeps a text
// it can't read as a number as a text, also in a number column: an infinity or a not-a-number
// written as 'Infinity', '-nan' or '1.#INF' would otherwise reach the program as a text that every
// number reading takes for 0. The recordsets and single-value reads give such a value as the double
// it spells, so the windows show it as no number and refuse to save it, as a stored Infinity.
struct sqlite3_stmt;

namespace kw::db {

// True when the text (blanks around it allowed) is a spelling of an infinity or a not-a-number the
// usual programs write: "inf" and "infinity", "nan" and "nan(...)", each in any case and with an
// optional sign; "∞"; the forms "1.#INF", "1.#IND", "1.#QNAN", "1.#SNAN" with trailing digits;
// value gets that infinity (with its sign) or a NaN.
bool NonFiniteSpelling(const char* text, int len, double* value);

// A text of result column `col` of a stepped statement that stands in a number column (a column
// declared as a number type: integer, double, numeric, currency...; not an expression, a text or a
// date column) and spells an infinity or a not-a-number: true with its value.
bool NonFiniteInNumberColumn(sqlite3_stmt* st, int col, const char* text, int len, double* value);

} // namespace kw::db
