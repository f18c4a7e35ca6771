#pragma once
// A statement built from a window's inputs: its text, with a "?" wherever a value goes, and the
// values for those placeholders in order. Only names and keywords chosen by the code are in the text.
#include <QString>
#include <QVariantList>

namespace kw::core {
struct BoundQuery {
    QString sql;
    QVariantList values;
};
} // namespace kw::core
