#pragma once
// Translation of the Access (Jet) SQL dialect the windows write into SQLite SQL.
// Token-aware: text inside string literals is never rewritten.
#include <QString>

struct sqlite3;

namespace kw::db {

QString translateAccessSql(const QString& sql);

// Does the text hold a second statement after a ';'? Access runs one statement per call, so the
// connection refuses such a text instead of running part or all of it.
bool hasSecondStatement(const QString& sql);

// The statement's shape with every text, number and date literal replaced by '?', for logs that
// must not keep the personal data the values carry.
QString maskSqlLiterals(const QString& sql);

// Registers the Access functions (LEN, LEFT, MID, INSTR, ISNUMERIC, VAL, NZ, IIF, FORMAT, ...)
// on a connection.
void registerAccessFunctions(sqlite3* db);

// The platform's numeric test used by ISNUMERIC: blanks, sign, thousands separators, decimals,
// exponent.
bool isNumericText(const QString& s);
// Leading number of a text as VAL reads it ("12abc" -> 12, "" -> 0).
double valOfText(const QString& s);

} // namespace kw::db
