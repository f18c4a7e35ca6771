/*
 * Keeps company settings as name/value rows of the options table on the main connection, and
 * formats amounts, reads numbers and looks up code names for the windows. ReadOption is the strict
 * read: it times and logs its query, passes a failure on and stores a missing setting with its
 * default. GetOption wraps it for the windows.
 */
#include "core/db/modMainMy_Function.h"
#include "core/db/modMDB_Func.h"
#include "core/db/modSQLLog.h"
#include "core/modGlobal.h"
#include "core/modMsgBox.h"
#include "core/text/VbConv.h"
#include "platform/os/Clock.h"

QString ReadOption(const QString& name, const QString& defaultValue)
{
    // Without an open main connection there is nothing to read, so this throws rather than answer
    // as if the setting were missing.
    if (!g_cnMain || !g_cnMain->isOpen())
        throw kw::db::DbException(kw::db::errObjectNotSet, QStringLiteral("데이터베이스가 열려 있지 않습니다."));
    const QString sql = QStringLiteral("SELECT optvalue FROM options WHERE optname = ?");
    const qint64 t0 = kw::os::tickMs();
    RecordsetPtr rs;
    try {
        rs = g_cnMain->prepare(sql).bind(1, name).query();
    } catch (const kw::db::DbException&) {
        // A failed query is logged with the count -1 and its time before the exception goes on to
        // the caller.
        WriteSQLFullLog(sql, QStringLiteral("-1"), double(kw::os::tickMs() - t0) / 1000.0, false);
        throw;
    }
    WriteSQLFullLog(sql, QString::number(rs->recordCount()), double(kw::os::tickMs() - t0) / 1000.0, false);
    if (!rs->eof()) {
        const QVariant v = rs->value(0);
        return v.isNull() ? QString() : v.toString();
    }
    // Stored only while still missing, so two PCs reading a new setting at once keep one row.
    ExecuteBoundSQL(QStringLiteral(R"(INSERT INTO options (optname, optvalue)
                                      SELECT ?1, ?2
                                      WHERE NOT EXISTS (SELECT 1 FROM options WHERE optname = ?1))"),
                    {name, defaultValue});
    // The default is returned even if the insert failed, since ExecuteBoundSQL shows its own box
    // and returns 0 rather than throwing.
    return defaultValue;
}

QString GetOption(const QString& name, const QString& defaultValue)
{
    try {
        return ReadOption(name, defaultValue);
    } catch (const std::exception& e) {
        SetErr(e);
        ShowError(QStringLiteral("프로그램 수행도중 오류가 발생했습니다."));
        return defaultValue;
    }
}

bool SetOption(const QString& name, const QString& value)
{
    RecordsetPtr rs;
    const long n = OpenBoundRecordset(rs, QStringLiteral("SELECT * FROM options WHERE optname = ?"), {name});
    // A count other than zero updates the existing row; zero inserts a new one.
    if (n != 0) {
        ExecuteBoundSQL(QStringLiteral("UPDATE options SET optvalue = ? WHERE optname = ?"), {value, name});
    } else {
        ExecuteBoundSQL(QStringLiteral("INSERT INTO options (optname, optvalue) VALUES (?, ?)"), {name, value});
    }
    CloseRecordset(rs);
    return true;
}

QString FormatAmount(long amount)
{
    return kw::text::FormatNumber(double(amount), QStringLiteral("#,##0"));
}

double NumOrDefault(const QString& text, double defaultValue)
{
    // Only the exact text "0" takes the default: "00" or "0.0" go on to Val and give 0.
    if (text.isEmpty() || text == QLatin1String("0")) return defaultValue;
    return kw::text::Val(text);
}

QString GetCodeName(short kind, long code)
{
    QString sql;
    switch (kind) {
    case 1: sql = QStringLiteral("SELECT bname FROM bstation WHERE code = ?"); break;
    case 2: sql = QStringLiteral("SELECT pname FROM promotion WHERE code = ?"); break;
    case 3: sql = QStringLiteral("SELECT gname FROM gubun WHERE code = ?"); break;
    case 4: sql = QStringLiteral("SELECT slist FROM gejung WHERE code = ?"); break;
    // An unknown kind returns "" without any query.
    default: return QString();
    }
    return GetBoundSQLValue(sql, {qlonglong(code)}).toString();
}
