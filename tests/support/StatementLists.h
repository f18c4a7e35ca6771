#pragma once
// Reads the lists of a text pay statement back: the numbered lines under a list's heading with
// their amounts, and the total that closes the list, so that a test sees every list add up.
#include <QRegularExpression>
#include <QStringList>
#include <QtNumeric>

namespace kwtest {

struct StatementList {
    QStringList names;   // the numbered lines' labels, without number and colon
    double sum = 0;      // the sum of their amounts
    double total = 0;    // the amount of the total line
    bool found = false;  // heading and total line both there
};

// The list from the line `heading` to the first line that begins with `totalLabel`. A line's
// amount is the last number on it before an optional rule text in brackets; columns may be split
// by blanks, TABs or ";".
inline StatementList ReadStatementList(const QStringList& lines, const QString& heading, const QString& totalLabel)
{
    static const QRegularExpression numbered(QStringLiteral(R"(^\d+\.([^:]*):)"));
    static const QRegularExpression amount(QStringLiteral(R"(([-+]?\d[\d,]*(\.\d+)?)\s*(;?\[.*\])?$)"));
    const auto amountOf = [](const QString& line) {
        const QRegularExpressionMatch m = amount.match(line);
        return m.hasMatch() ? m.captured(1).remove(QLatin1Char(',')).toDouble() : qQNaN();
    };
    StatementList out;
    const int from = int(lines.indexOf(heading));
    if (from < 0) return out;
    for (int i = from + 1; i < lines.size(); ++i) {
        if (lines[i].startsWith(totalLabel)) {
            out.total = amountOf(lines[i]);
            out.found = true;
            break;
        }
        const QRegularExpressionMatch m = numbered.match(lines[i]);
        if (!m.hasMatch()) continue;
        out.names << m.captured(1);
        out.sum += amountOf(lines[i]);
    }
    return out;
}

} // namespace kwtest
