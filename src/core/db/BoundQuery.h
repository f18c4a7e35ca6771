#pragma once
// A statement built from a window's inputs: its text, with a "?" wherever a value goes, and the
// values for those placeholders in order. Only names and keywords chosen by the code are in the text.
#include <QString>
#include <QVariantList>

namespace kw::core {
struct BoundQuery {
    QString sql;
    QVariantList values;
    bool operator==(const BoundQuery&) const = default;
};

// A typed text as the program stores and looks for it: up to its first NUL (a pasted text may carry
// one). Bound whole, a NUL would end a LIKE pattern early, so that '%' || word || '%' matched only
// at the end of a field. The pay, staff and accounts records are stored up to it as well.
inline QString UpToNul(const QString& text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}
} // namespace kw::core
