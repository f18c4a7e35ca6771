#include "core/db/modMainMy_Function.h"
#include "core/db/modMDB_Func.h"
#include "core/ui/modMsgBox.h"

QString GetOption(const QString& name, const QString& defaultValue)
{
    RecordsetPtr rs;
    try {
        const long n = OpenRecordset(rs, QStringLiteral("SELECT optvalue FROM options WHERE optname = '") + SQLQuote(name) +
                                             QStringLiteral("'"));
        if (n == -1) throw kw::db::DbException(Err().number, Err().description);
        QString result;
        if (n != 0) {
            const QVariant v = rs->value(QStringLiteral("optvalue"));
            result = v.isNull() ? QString() : v.toString();
        } else {
            ExecuteSQL(QStringLiteral("INSERT INTO options") + QStringLiteral(" (optname, optvalue)") + QStringLiteral(" VALUES") +
                       QStringLiteral(" ('") + SQLQuote(name) + QStringLiteral("', '") + SQLQuote(defaultValue) + QStringLiteral("'") +
                       QStringLiteral(")"));
            result = defaultValue;
        }
        CloseRecordset(rs);
        return result;
    } catch (const std::exception& e) {
        CloseRecordset(rs);
        SetErr(e);
        ShowError(QStringLiteral("프로그램 수행도중 오류가 발생했습니다."));
        return defaultValue;
    }
}

bool SetOption(const QString& name, const QString& value)
{
    RecordsetPtr rs;
    const long n = OpenRecordset(rs, QStringLiteral("SELECT * FROM options WHERE optname = '") + SQLQuote(name) + QStringLiteral("'"));
    if (n != 0) {
        ExecuteSQL(QStringLiteral("UPDATE options") + QStringLiteral(" SET") + QStringLiteral(" optvalue = '") + SQLQuote(value) +
                   QStringLiteral("'") + QStringLiteral(" WHERE optname = '") + SQLQuote(name) + QStringLiteral("'"));
    } else {
        ExecuteSQL(QStringLiteral("INSERT INTO options") + QStringLiteral(" (optname, optvalue)") + QStringLiteral(" VALUES") +
                   QStringLiteral(" ('") + SQLQuote(name) + QStringLiteral("', '") + SQLQuote(value) + QStringLiteral("'") +
                   QStringLiteral(")"));
    }
    CloseRecordset(rs);
    return true;
}
