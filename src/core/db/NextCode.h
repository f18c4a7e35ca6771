#pragma once
// New rows numbered by hand: the next number of a column and the insert under it, safe against a
// second PC taking the same number at the same moment.
#include <QString>
#include <functional>

// Stores a new row under the next number of table.column (the largest + 1, 1 for none): insert(code)
// runs the INSERT with that number and returns the rows it stored. When another PC stored a row
// under the same number in between (a duplicate-key failure on a number that is taken now), the
// next number is read again and the insert retried, a few times. Returns the number stored, 0 when
// insert stored nothing. Raises kw::db::DbException on any other failure. The table and column are
// names the code chooses (they are part of the statement's text); the number is bound.
long InsertWithNextCode(const QString& table, const QString& column, const std::function<long(long code)>& insert);
