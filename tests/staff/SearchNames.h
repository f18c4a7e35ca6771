#pragma once
// The names of the employees a staff search finds, in its order.
#include "core/db/modMDB_Func.h"
#include "staff/StaffSearch.h"
#include <QList>
#include <QString>
#include <gtest/gtest.h>

namespace kwtest {

inline QList<QString> namesFound(const kw::staff::StaffSearch& s)
{
    const kw::staff::BoundSql q = kw::staff::BuildStaffSearchSql(s);
    RecordsetPtr rs;
    EXPECT_GE(OpenBoundRecordset(rs, q.sql, q.values), 0) << q.sql.toStdString();
    QList<QString> out;
    for (; rs && !rs->eof(); rs->moveNext()) out << rs->text(QStringLiteral("hname"));
    return out;
}

} // namespace kwtest
