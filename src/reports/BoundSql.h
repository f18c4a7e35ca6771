#pragma once
// A statement of the lists with the values for its "?" placeholders, in order. The text holds only
// the program's own words (tables, columns, keywords, the chosen sort keys); every value a clerk
// typed or picked travels in values and is bound when the statement runs. A typed search word is
// bound up to its first NUL (kw::core::UpToNul) and matched anywhere with LIKE '%' || ? || '%'.
#include "core/db/BoundQuery.h"
#include <QStringList>

namespace kw::reports {
using BoundSql = kw::core::BoundQuery;
using kw::core::UpToNul;

// Adds " AND (c1 LIKE '%' || ? || '%' OR c2 ...)": the word, up to a NUL, anywhere in any of the
// columns (the code's own names), bound once per column. No column adds nothing.
inline void AddContainsAny(BoundSql& q, const QStringList& columns, const QString& word)
{
    QStringList any;
    for (const QString& c : columns) {
        any << c + QStringLiteral(" LIKE '%' || ? || '%'");
        q.values << UpToNul(word);
    }
    if (!any.isEmpty()) q.sql += QStringLiteral(" AND (") + any.join(QStringLiteral(" OR ")) + QStringLiteral(")");
}
} // namespace kw::reports
