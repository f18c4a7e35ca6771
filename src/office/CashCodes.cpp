#include "office/CashCodes.h"
#include "core/db/modMDB_Func.h"
#include "office/OfficeDb.h"

namespace kw::office {

namespace {
QVector<CodeRow> readRows(const kw::db::RecordsetPtr& rs)
{
    QVector<CodeRow> out;
    for (; !rs->eof(); rs->moveNext())
        out.append({long(rs->value(QStringLiteral("code")).toLongLong()), rs->text(QStringLiteral("name")),
                    rs->value(QStringLiteral("section")).toInt()});
    return out;
}

QString likeWord(const QString& word) { return QStringLiteral("name LIKE '%") + SQLQuote(word) + QStringLiteral("%'"); }

bool readOne(kw::db::Connection& cn, const QString& table, long code, CodeRow* row)
{
    const auto rs = Query(cn, QStringLiteral("SELECT * FROM %1 WHERE code = %2").arg(table).arg(code));
    const QVector<CodeRow> rows = readRows(rs);
    if (rows.isEmpty()) return false;
    if (row) *row = rows.first();
    return true;
}

long insertOne(kw::db::Connection& cn, const QString& table, const QString& name, int section)
{
    // The table is one of the program's two code tables, never a typed name.
    if (Execute(cn, QStringLiteral("INSERT INTO %1 (name, `section`) VALUES (?, ?)").arg(table), {name, section}) <= 0)
        throw kw::db::DbException(kw::db::errFail, QStringLiteral("no row inserted"));
    return long(cn.lastInsertId());
}

// The rows of a code table, of one section when sectionKnown and whose name contains word ("" for any).
QVector<CodeRow> listRows(kw::db::Connection& cn, const QString& table, bool sectionKnown, int section, const QString& word,
                          const QString& order)
{
    QStringList where;
    if (sectionKnown) where << QStringLiteral("`section` = ") + QString::number(section);
    if (!word.isEmpty()) where << likeWord(word);
    QString sql = QStringLiteral("SELECT * FROM ") + table;
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    return readRows(Query(cn, sql + QStringLiteral(" ORDER BY ") + order));
}

long updateOne(kw::db::Connection& cn, const QString& table, long code, const QString& name, int section)
{
    return Execute(cn, QStringLiteral("UPDATE %1 SET name = ?, `section` = ? WHERE code = ?").arg(table),
                   {name, section, qlonglong(code)});
}

long deleteOne(kw::db::Connection& cn, const QString& table, long code)
{
    return Execute(cn, QStringLiteral("DELETE FROM %1 WHERE code = %2").arg(table, QString::number(code)));
}
} // namespace

QVector<CodeRow> ListAccounts(kw::db::Connection& cn, int section, const QString& word)
{
    return listRows(cn, QStringLiteral("accounts"), section == 0 || section == 1, section, word, QStringLiteral("name"));
}

bool ReadAccount(kw::db::Connection& cn, long code, CodeRow* row) { return readOne(cn, QStringLiteral("accounts"), code, row); }

long InsertAccount(kw::db::Connection& cn, const QString& name, int section)
{
    return insertOne(cn, QStringLiteral("accounts"), name, section);
}

long UpdateAccount(kw::db::Connection& cn, long code, const QString& name, int section)
{
    return updateOne(cn, QStringLiteral("accounts"), code, name, section);
}

long DeleteAccount(kw::db::Connection& cn, long code) { return deleteOne(cn, QStringLiteral("accounts"), code); }

QVector<CodeRow> ListStlTypes(kw::db::Connection& cn, int section, const QString& word)
{
    return listRows(cn, QStringLiteral("stltypes"), section >= 1 && section <= 3, section, word,
                    QStringLiteral("`section`, name"));
}

bool ReadStlType(kw::db::Connection& cn, long code, CodeRow* row) { return readOne(cn, QStringLiteral("stltypes"), code, row); }

long InsertStlType(kw::db::Connection& cn, const QString& name, int section)
{
    return insertOne(cn, QStringLiteral("stltypes"), name, section);
}

long UpdateStlType(kw::db::Connection& cn, long code, const QString& name, int section)
{
    return updateOne(cn, QStringLiteral("stltypes"), code, name, section);
}

long DeleteStlType(kw::db::Connection& cn, long code) { return deleteOne(cn, QStringLiteral("stltypes"), code); }

bool StlTypeInUse(kw::db::Connection& cn, long code)
{
    return Scalar(cn, QStringLiteral("SELECT COUNT(*) FROM cashbook WHERE ctype = ") + QString::number(code)).toLongLong() > 0;
}

} // namespace kw::office
