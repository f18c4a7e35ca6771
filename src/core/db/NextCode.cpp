#include "core/db/NextCode.h"
#include "core/db/modMDB_Func.h"
#include "platform/db/DbError.h"

long InsertWithNextCode(const QString& table, const QString& column, const std::function<long(long code)>& insert)
{
    const int attempts = 5;
    for (int attempt = 1;; ++attempt) {
        const long code =
            GetSQLValue(QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2").arg(column, table)).toLongLong();
        try {
            return insert(code) > 0 ? code : 0;
        } catch (const kw::db::DbException& e) {
            // Only a number taken by someone else since it was read is worth another try; any
            // other failure (a missing value, a locked table) would fail the same way again.
            if (e.number() != kw::db::errIntegrity || attempt >= attempts) throw;
            const QString taken = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, column);
            if (GetBoundSQLValue(taken, {qlonglong(code)}).toLongLong() == 0) throw;
        }
    }
}
