#include "staff/StaffDb.h"
#include "core/db/modMDB_Func.h"
#include "core/db/modSQLLog.h"
#include "platform/os/Clock.h"

namespace kw::staff::db {

using kw::db::DbError;
using kw::db::DbException;

kw::db::Connection& Main()
{
    if (!g_cnMain || !g_cnMain->isOpen())
        throw DbException(kw::db::errObjectNotSet, QStringLiteral("개체 변수가 설정되지 않았습니다."));
    return *g_cnMain;
}

long Exec(const QString& sql)
{
    // Through the core so the statement is timed and logged like every other.
    return ExecuteSQL(sql, true, true);
}

kw::db::RecordsetPtr Query(const QString& sql)
{
    DbError err;
    auto rs = Main().query(sql, &err);
    if (!rs) throw DbException(err);
    return rs;
}

QVariant Scalar(const QString& sql)
{
    auto rs = Query(sql);
    if (rs->eof()) return QVariant();
    return rs->value(0);
}

} // namespace kw::staff::db
