/*
 * Reads and edits three code tables, each described by a CodeTableDef: table name, name column,
 * the staff column that refers to it, and whether it has a divid column. The row with code 1 is
 * kept out of everything here: loading skips it, and update and delete never touch it.
 * CodeNameFree and CodeInUse are checks for the caller to run before writing; the insert, update
 * and delete functions do not call them.
 */
#include "staff/CodeTables.h"
#include "core/db/NextCode.h"
#include "core/text/VbConv.h"
#include "staff/StaffCommon.h"
#include "staff/StaffDb.h"

namespace kw::staff {

const CodeTableDef& StationTable()
{
    // Only the station table has the divid column; the other two pass false.
    static const CodeTableDef def{QStringLiteral("bstation"), QStringLiteral("bname"), QStringLiteral("f_station"), true};
    return def;
}

const CodeTableDef& PromotionTable()
{
    static const CodeTableDef def{QStringLiteral("promotion"), QStringLiteral("pname"), QStringLiteral("f_promotion"),
                                  false};
    return def;
}

const CodeTableDef& GubunTable()
{
    static const CodeTableDef def{QStringLiteral("gubun"), QStringLiteral("gname"), QStringLiteral("f_gubun"), false};
    return def;
}

QList<CodeRow> LoadCodeRows(const CodeTableDef& def)
{
    // For the station table this produces "SELECT code, bname, bigo, divid FROM bstation WHERE
    // code <> 1 ORDER BY code". The other tables have no fourth column.
    const QString sql = QStringLiteral("SELECT code, %1, bigo%2 FROM %3 WHERE code <> 1 ORDER BY code")
                            .arg(def.nameColumn, def.hasDivid ? QStringLiteral(", divid") : QString(), def.table);
    auto rs = db::Query(sql);
    QList<CodeRow> rows;
    for (; !rs->eof(); rs->moveNext()) {
        CodeRow r;
        // The code is read as a double and truncated to long.
        r.code = long(rs->value(0).toDouble());
        r.name = rs->value(1).toString();
        r.memo = rs->value(2).toString();
        if (def.hasDivid) r.divid = rs->value(3).toString();
        rows << r;
    }
    return rows;
}

bool CodeNameFree(const CodeTableDef& def, const QString& name, long exceptCode)
{
    QString sql = QStringLiteral("SELECT COUNT(*) AS CO FROM %1 WHERE %2 = ?").arg(def.table, def.nameColumn);
    QVariantList values{TextValue(name)};
    // A positive exceptCode leaves out the row being renamed, so keeping its own name still counts
    // as free. Pass 0 for a new row.
    if (exceptCode > 0) {
        sql += QStringLiteral(" AND code <> ?");
        values << qlonglong(exceptCode);
    }
    return db::Scalar(sql, values).toLongLong() == 0;
}

long InsertCodeRow(const CodeTableDef& def, const QString& name, const QString& memo, const QString& divid)
{
    // Two PCs adding a row at once read the same largest code: the second one takes the next code
    // instead of failing on the duplicate.
    return InsertWithNextCode(def.table, QStringLiteral("code"), [&](long code) {
        // divid arrives as text and is stored as the number Val reads from it.
        if (def.hasDivid)
            return db::Exec(QStringLiteral("INSERT INTO %1 (code, %2, bigo, divid) VALUES (?, ?, ?, ?)")
                                .arg(def.table, def.nameColumn),
                            {qlonglong(code), TextValue(name), TextValue(memo), NumberValue(kw::text::Val(divid))});
        return db::Exec(QStringLiteral("INSERT INTO %1 (code, %2, bigo) VALUES (?, ?, ?)").arg(def.table, def.nameColumn),
                        {qlonglong(code), TextValue(name), TextValue(memo)});
    });
}

long UpdateCodeRow(const CodeTableDef& def, long code, const QString& name, const QString& memo, const QString& divid)
{
    QString sql = QStringLiteral("UPDATE %1 SET %2 = ?, bigo = ?").arg(def.table, def.nameColumn);
    QVariantList values{TextValue(name), TextValue(memo)};
    if (def.hasDivid) {
        sql += QStringLiteral(", divid = ?");
        values << NumberValue(kw::text::Val(divid));
    }
    // The row with code 1 is never changed, even when it is asked for.
    sql += QStringLiteral(" WHERE code = ? AND code <> 1");
    values << qlonglong(code);
    return db::Exec(sql, values);
}

bool CodeInUse(const CodeTableDef& def, long code)
{
    // True when any staff row refers to the code through the table's staff column.
    return db::Scalar(QStringLiteral("SELECT COUNT(*) FROM staff WHERE %1 = ?").arg(def.staffColumn), {qlonglong(code)})
               .toLongLong() > 0;
}

long DeleteCodeRow(const CodeTableDef& def, long code)
{
    // Codes of 1 or less return 0 without touching the database.
    if (code <= 1) return 0;
    return db::Exec(QStringLiteral("DELETE * FROM %1 WHERE code = ?").arg(def.table), {qlonglong(code)});
}

} // namespace kw::staff
