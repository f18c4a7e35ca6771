#pragma once
// Amounts on screen, numbers read from text boxes, combo boxes filled from code tables and the
// names of codes. (The options table functions of the same module are in core/db.)
#include <QString>

class QComboBox;

// The amount with thousands separators: 250000 gives 250,000; -50000 gives -50,000.
QString FormatAmount(long amount);

// The number at the start of the text read leniently ("12abc" gives 12, "abc" gives 0), or the
// default when the text is empty or exactly "0".
double NumOrDefault(const QString& text, double defaultValue);

// Fills a combo box with the names of a code table, each item holding its code as item data:
// "SELECT <nameColumn>, code FROM <table> [WHERE <filter>] ORDER BY [<order>, ]code".
// With addAll the first item is "전체" (data 0). Nothing is selected afterwards. filter and order
// are SQL written by the calling window, never typed text.
void FillCombo(QComboBox* combo, const QString& table, const QString& nameColumn, bool addAll,
               const QString& filter = QString(), const QString& order = QString());

// The name of a code: kind 1 department (bstation), 2 position (promotion), 3 staff class
// (gubun), 4 pay account (gejung). "" for an unknown code or kind. A failing query throws
// kw::db::DbException to the caller's handler.
QString GetCodeName(short kind, long code);
