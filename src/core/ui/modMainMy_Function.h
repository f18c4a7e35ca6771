#pragma once
// Combo boxes filled from code tables. The module's functions without widgets (amounts, numbers,
// code names, the options table) are in core/db/modMainMy_Function.h.
#include "core/db/modMainMy_Function.h"
#include <QString>

class QComboBox;

// Fills a combo box with the names of a code table, each item holding its code as item data:
// "SELECT <nameColumn>, code FROM <table> [WHERE <filter>] ORDER BY [<order>, ]code".
// With addAll the first item is "전체" (data 0). Nothing is selected afterwards. filter and order
// are SQL written by the calling window, never typed text.
void FillCombo(QComboBox* combo, const QString& table, const QString& nameColumn, bool addAll,
               const QString& filter = QString(), const QString& order = QString());
