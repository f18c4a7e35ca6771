/*
 * Builds a query for the name and code of each row of a code table, optionally filtered and
 * ordered. It loads each row into the combo as text, with the code as item data.
 */
#include "core/ui/modMainMy_Function.h"
#include "core/db/modMDB_Func.h"
#include <QComboBox>

void FillCombo(QComboBox* combo, const QString& table, const QString& nameColumn, bool addAll,
               const QString& filter, const QString& order)
{
    combo->clear();
    QString sql = QStringLiteral("SELECT %1, code FROM %2").arg(nameColumn, table);
    if (!filter.isEmpty()) sql += QStringLiteral(" WHERE ") + filter;
    // An order given by the caller still ends with code, so rows with equal sort values keep a
    // fixed order.
    sql += order.isEmpty() ? QStringLiteral(" ORDER BY code") : QStringLiteral(" ORDER BY ") + order + QStringLiteral(", code");
    if (addAll) combo->addItem(QStringLiteral("전체"), 0);

    RecordsetPtr rs;
    if (OpenRecordset(rs, sql, adOpenForwardOnly, adLockReadOnly, adCmdText) <= 0) {
        combo->setCurrentIndex(-1);
        return;
    }
    for (; !rs->eof(); rs->moveNext())
        combo->addItem(rs->value(0).toString(), rs->value(QStringLiteral("code")).toInt());
    combo->setCurrentIndex(-1);
    CloseRecordset(rs);
}
