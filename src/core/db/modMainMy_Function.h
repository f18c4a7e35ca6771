#pragma once
// Company settings kept as name/value rows of the table options.
#include <QString>

// The value of a setting. A missing row is stored with the default (once, also when two PCs read
// it at the same time) and the default is returned. A table that cannot be read (a damaged page,
// another PC's lock held past the wait) throws kw::db::DbException: a failed read is never taken
// for a missing value.
QString ReadOption(const QString& name, const QString& defaultValue);
// ReadOption for the windows: a failed read shows the error box and returns the default.
QString GetOption(const QString& name, const QString& defaultValue);
bool SetOption(const QString& name, const QString& value);
