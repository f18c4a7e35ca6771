#pragma once
// Company settings kept as name/value rows of the table options; amounts on screen, numbers read
// from text boxes and the names of codes.
#include <QString>

// The value of a setting. A missing row is stored with the default (once, also when two PCs read
// it at the same time) and the default is returned. A table that cannot be read (a damaged page,
// another PC's lock held past the wait) throws kw::db::DbException: a failed read is never taken
// for a missing value.
QString ReadOption(const QString& name, const QString& defaultValue);
// ReadOption for the windows: a failed read shows the error box and returns the default.
QString GetOption(const QString& name, const QString& defaultValue);
bool SetOption(const QString& name, const QString& value);

// The amount with thousands separators: 250000 gives 250,000; -50000 gives -50,000.
QString FormatAmount(long amount);

// The number at the start of the text read leniently ("12abc" gives 12, "abc" gives 0), or the
// default when the text is empty or exactly "0".
double NumOrDefault(const QString& text, double defaultValue);

// The name of a code: kind 1 department (bstation), 2 position (promotion), 3 staff class
// (gubun), 4 pay account (gejung). "" for an unknown code or kind. A failing query throws
// kw::db::DbException to the caller's handler.
QString GetCodeName(short kind, long code);
