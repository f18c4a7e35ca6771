#pragma once
// SQLite's type affinity of a declared column type, by its rules for the type's name, tried in this
// order: a name holding "INT" is integer; "CHAR", "CLOB" or "TEXT" text; "BLOB", or no name, blob;
// "REAL", "FLOA" or "DOUB" real; any other numeric. Case does not count; the name is taken as
// SQLite reports it, comments and quoted words included, as SQLite reads them for the affinity.
#include <QByteArray>
#include <QString>
#include <string_view>

namespace kw::db {

enum class Affinity { Integer, Text, Blob, Real, Numeric };

Affinity DeclaredAffinity(std::string_view declared);

inline Affinity DeclaredAffinity(const QString& declared)
{
    const QByteArray t = declared.toUtf8();
    return DeclaredAffinity(std::string_view(t.constData(), size_t(t.size())));
}

// True when the declared type's name holds `lowerWord` (given in lower case), in any case.
bool TypeNameHolds(std::string_view declared, std::string_view lowerWord);

} // namespace kw::db
