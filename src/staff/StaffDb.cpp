/*
 * Hands the staff code the open main connection, and runs action statements through the core and
 * queries through a prepared statement with its values bound.
 */
#include "staff/StaffDb.h"
#include "core/db/modMDB_Func.h"
#include "platform/db/Statement.h"

namespace kw::staff::db {

using kw::db::DbException;

kw::db::Connection& Main()
{
    // A missing connection and a closed one both throw, so callers never get a reference they
    // cannot use.
    if (!g_cnMain || !g_cnMain->isOpen())
        throw DbException(kw::db::errObjectNotSet, QStringLiteral("개체 변수가 설정되지 않았습니다."));
    return *g_cnMain;
}

long Exec(const QString& sql, const QVariantList& values)
{
    // Through the core so the statement is timed and logged like every other.
    return ExecuteBoundSQL(sql, values, true, true);
}

kw::db::RecordsetPtr Query(const QString& sql, const QVariantList& values)
{
    kw::db::Statement st = Main().prepare(sql);
    st.bind(values);
    return st.query();
}

QVariant Scalar(const QString& sql, const QVariantList& values)
{
    auto rs = Query(sql, values);
    if (rs->eof()) return QVariant();
    return rs->value(0);
}

} // namespace kw::staff::db
