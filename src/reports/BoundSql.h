#pragma once
// A statement of the lists with the values for its "?" placeholders, in order. The text holds only
// the program's own words (tables, columns, keywords, the chosen sort keys); every value a clerk
// typed or picked travels in values and is bound when the statement runs.
#include <QString>
#include <QVariantList>

namespace kw::reports {

struct BoundSql {
    QString sql;
    QVariantList values;
    bool operator==(const BoundSql&) const = default;
};

// A typed search word as the lists look for it: up to its first NUL (a pasted text may carry one),
// matched anywhere in the field with LIKE '%' || ? || '%'.
inline QString LikeWord(const QString& word)
{
    const qsizetype nul = word.indexOf(QChar(0));
    return nul < 0 ? word : word.left(nul);
}

} // namespace kw::reports
