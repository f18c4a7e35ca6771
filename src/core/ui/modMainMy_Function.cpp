#include "core/ui/modMainMy_Function.h"
#include "core/db/modMDB_Func.h"
#include "core/text/VbConv.h"
#include <QComboBox>

QString FormatAmount(long amount)
{
    return kw::text::FormatNumber(double(amount), QStringLiteral("#,##0"));
}

double NumOrDefault(const QString& text, double defaultValue)
{
    if (text.isEmpty() || text == QLatin1String("0")) return defaultValue;
    return kw::text::Val(text);
}

void FillCombo(QComboBox* combo, const QString& table, const QString& nameColumn, bool addAll,
               const QString& filter, const QString& order)
{
    combo->clear();
    QString sql = QStringLiteral("SELECT ") + nameColumn + QStringLiteral(", code FROM ") + table;
    if (!filter.isEmpty()) sql += QStringLiteral(" WHERE ") + filter;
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

QString GetCodeName(short kind, long code)
{
    QString sql;
    switch (kind) {
    case 1: sql = QStringLiteral("SELECT bname FROM bstation WHERE code = "); break;
    case 2: sql = QStringLiteral("SELECT pname FROM promotion WHERE code = "); break;
    case 3: sql = QStringLiteral("SELECT gname FROM gubun WHERE code = "); break;
    case 4: sql = QStringLiteral("SELECT slist FROM gejung WHERE code = "); break;
    default: return QString();
    }
    return GetSQLValue(sql + QString::number(code)).toString();
}
