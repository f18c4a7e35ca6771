/*
 * Reads, lists, adds, renames and deletes the rows of two code tables, the account titles and the
 * settlement types. One set of helpers does this, driven by a table of fixed statements. Each
 * public function picks its table and passes its values as bound parameters, and rows come back as
 * CodeRow with code, name and section. The listing's section filter is switched off by binding -1.
 */
#include "office/CashCodes.h"
#include "office/OfficeDb.h"

namespace kw::office {

namespace {
// Columns are read by name, so any column order that SELECT * returns works.
QVector<CodeRow> readRows(const kw::db::RecordsetPtr& rs)
{
    QVector<CodeRow> out;
    for (; !rs->eof(); rs->moveNext())
        out.append({long(rs->value(QStringLiteral("code")).toLongLong()), rs->text(QStringLiteral("name")),
                    rs->value(QStringLiteral("section")).toInt()});
    return out;
}

// The statements of one code table, each a fixed text with every value bound. The list takes a
// section (-1 for any) and a word the name must contain (an empty word matches every name).
struct CodeTable {
    const char* readOne;
    const char* insert;
    const char* update;
    const char* remove;
    // The list statement refers to its two values by number, ?1 twice, so it binds only a section
    // and a pattern.
    const char* list;
};
const CodeTable kAccountsTable = {
    R"(SELECT * FROM accounts WHERE code = ?)",
    R"(INSERT INTO accounts (name, `section`) VALUES (?, ?))",
    R"(UPDATE accounts SET name = ?, `section` = ? WHERE code = ?)",
    R"(DELETE FROM accounts WHERE code = ?)",
    R"(SELECT * FROM accounts WHERE (?1 < 0 OR `section` = ?1) AND name LIKE ?2 ORDER BY name)",
};
// Settlement types are listed by section, then name; accounts by name only.
const CodeTable kStlTypesTable = {
    R"(SELECT * FROM stltypes WHERE code = ?)",
    R"(INSERT INTO stltypes (name, `section`) VALUES (?, ?))",
    R"(UPDATE stltypes SET name = ?, `section` = ? WHERE code = ?)",
    R"(DELETE FROM stltypes WHERE code = ?)",
    R"(SELECT * FROM stltypes WHERE (?1 < 0 OR `section` = ?1) AND name LIKE ?2 ORDER BY `section`, name)",
};

QString sql(const char* text) { return QString::fromLatin1(text); }

bool readOne(kw::db::Connection& cn, const CodeTable& t, long code, CodeRow* row)
{
    const QVector<CodeRow> rows = readRows(Query(cn, sql(t.readOne), {qlonglong(code)}));
    if (rows.isEmpty()) return false;
    if (row) *row = rows.first();
    return true;
}

long insertOne(kw::db::Connection& cn, const CodeTable& t, const QString& name, int section)
{
    // An insert that reports no row becomes a DbException. The new code is the connection's last
    // insert id, so nothing else may insert on that connection in between.
    if (Execute(cn, sql(t.insert), {name, section}) <= 0)
        throw kw::db::DbException(kw::db::errFail, QStringLiteral("no row inserted"));
    return long(cn.lastInsertId());
}

// The rows of a code table, of one section when sectionKnown and whose name contains word ("" for any).
QVector<CodeRow> listRows(kw::db::Connection& cn, const CodeTable& t, bool sectionKnown, int section, const QString& word)
{
    // A section that is not known is bound as -1, which satisfies ?1 < 0 and so lists every
    // section.
    return readRows(Query(cn, sql(t.list), {sectionKnown ? section : -1, LikeAnywhere(word)}));
}

long updateOne(kw::db::Connection& cn, const CodeTable& t, long code, const QString& name, int section)
{
    // Name and section are both rewritten, and the code is bound last, after the SET values.
    return Execute(cn, sql(t.update), {name, section, qlonglong(code)});
}

long deleteOne(kw::db::Connection& cn, const CodeTable& t, long code) { return Execute(cn, sql(t.remove), {qlonglong(code)}); }
} // namespace

QVector<CodeRow> ListAccounts(kw::db::Connection& cn, int section, const QString& word)
{
    // Only sections 0 and 1 filter the accounts; any other value lists all of them.
    return listRows(cn, kAccountsTable, section == 0 || section == 1, section, word);
}

bool ReadAccount(kw::db::Connection& cn, long code, CodeRow* row) { return readOne(cn, kAccountsTable, code, row); }

long InsertAccount(kw::db::Connection& cn, const QString& name, int section)
{
    return insertOne(cn, kAccountsTable, name, section);
}

long UpdateAccount(kw::db::Connection& cn, long code, const QString& name, int section)
{
    return updateOne(cn, kAccountsTable, code, name, section);
}

long DeleteAccount(kw::db::Connection& cn, long code) { return deleteOne(cn, kAccountsTable, code); }

QVector<CodeRow> ListStlTypes(kw::db::Connection& cn, int section, const QString& word)
{
    // Settlement types filter only on sections 1 to 3; any other value lists all of them.
    return listRows(cn, kStlTypesTable, section >= 1 && section <= 3, section, word);
}

bool ReadStlType(kw::db::Connection& cn, long code, CodeRow* row) { return readOne(cn, kStlTypesTable, code, row); }

long InsertStlType(kw::db::Connection& cn, const QString& name, int section)
{
    return insertOne(cn, kStlTypesTable, name, section);
}

long UpdateStlType(kw::db::Connection& cn, long code, const QString& name, int section)
{
    return updateOne(cn, kStlTypesTable, code, name, section);
}

// Deletes without consulting StlTypeInUse. Entries whose type is then missing drop out of
// ListEntries, which joins the types.
long DeleteStlType(kw::db::Connection& cn, long code) { return deleteOne(cn, kStlTypesTable, code); }

bool StlTypeInUse(kw::db::Connection& cn, long code)
{
    // True when at least one cash book entry carries that type code.
    return Scalar(cn, QStringLiteral("SELECT COUNT(*) FROM cashbook WHERE ctype = ?"), {qlonglong(code)}).toLongLong() > 0;
}

} // namespace kw::office
