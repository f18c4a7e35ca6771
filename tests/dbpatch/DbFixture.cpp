/*
 * Test helpers that open the database file straight through SQLite, beside the program's own
 * connection, to turn a template copy back into an older version and to compare two databases as
 * text. RawDb owns one handle for its scope and turns every failed open or statement into a gtest
 * failure instead of throwing. rebuildTable copies a table into an edited definition; dropColumns
 * and MakeOldVersion use it to strip the columns later upgrades add. TakeSnapshot and ColumnInfo
 * render schema and rows as strings, so a whole database or one column can be checked by plain
 * equality.
 */
#include "DbFixture.h"
#include "core/db/DBIndexes.h"
#include "core/db/PensionGrades.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Each value carries its storage class, so integer 1, real 1.0 and text '1' differ in a snapshot:
// 7 becomes "i:7", ADMIN becomes "t:ADMIN". Reals keep 17 significant digits, so two doubles that
// print alike at lower precision still show apart. A blob gives only "blob", so blob contents are
// never compared.
QString typedValue(sqlite3_stmt* st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL: return QStringLiteral("null");
    case SQLITE_INTEGER: return QStringLiteral("i:%1").arg(sqlite3_column_int64(st, i));
    case SQLITE_FLOAT: return QStringLiteral("r:%1").arg(sqlite3_column_double(st, i), 0, 'g', 17);
    case SQLITE_BLOB: return QStringLiteral("blob");
    default: return QStringLiteral("t:") + QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
    }
}

// Every cell comes back in typedValue's prefixed form. A statement that cannot be prepared records
// a failure and yields no rows; stepping ends at the first result that is not a row.
QList<QStringList> queryRows(sqlite3* db, const QString& sql)
{
    QList<QStringList> rows;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sql.toStdString() << ": " << sqlite3_errmsg(db);
        return rows;
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
        QStringList row;
        for (int i = 0; i < sqlite3_column_count(st); ++i) row << typedValue(st, i);
        rows << row;
    }
    sqlite3_finalize(st);
    return rows;
}

// Drops the type prefix up to the first colon, so "t:a:b" gives "a:b". Null becomes "<null>", the
// form ColumnInfo shows for a column without a default.
QString plain(const QString& typed)
{
    if (typed == QLatin1String("null")) return QStringLiteral("<null>");
    return typed.mid(typed.indexOf(':') + 1);
}

QString columnInfo(sqlite3* db, const QString& table, const QStringList& pragmaRow)
{
    // pragma table_info: cid, name, type, notnull, dflt_value, pk
    const QString name = plain(pragmaRow[1]);
    const char* type = nullptr;
    const char* collation = nullptr;
    int notNull = 0, pk = 0, autoinc = 0;
    sqlite3_table_column_metadata(db, "main", table.toUtf8().constData(), name.toUtf8().constData(), &type,
                                  &collation, &notNull, &pk, &autoinc);
    return QStringList{name, plain(pragmaRow[2]), plain(pragmaRow[3]), plain(pragmaRow[4]), plain(pragmaRow[5]),
                       QString::fromUtf8(collation ? collation : ""), QString::number(autoinc)}
        .join('|');
}

} // namespace

// A read-only handle serves snapshots and column checks. A failed open is a test failure, not an
// exception, and the destructor still closes whatever handle SQLite returned.
RawDb::RawDb(const QString& path, bool readOnly)
{
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr) != SQLITE_OK)
        ADD_FAILURE() << "cannot open " << path.toStdString();
}

RawDb::~RawDb() { sqlite3_close(m_db); }

// sqlite3_exec runs every semicolon-separated statement in turn and stops at the first that fails.
// That is how MakeOldVersion sends several updates in one call.
bool RawDb::exec(const QString& sql)
{
    char* err = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err) == SQLITE_OK) return true;
    ADD_FAILURE() << sql.toStdString() << ": " << (err ? err : "?");
    sqlite3_free(err);
    return false;
}

// Gives the first column of the first row as plain text. No row and an empty text value both give
// an empty string.
QString RawDb::value(const QString& sql)
{
    const QList<QStringList> rows = queryRows(m_db, sql);
    if (rows.isEmpty() || rows.first().isEmpty()) return QString();
    return plain(rows.first().first());
}

QStringList RawDb::column(const QString& sql)
{
    QStringList out;
    for (const QStringList& row : queryRows(m_db, sql)) out << plain(row.value(0));
    return out;
}

// The CREATE statement's body is split on commas at depth 0 only, so a nested list such as
// DECIMAL(10,2) stays in one piece. A piece's first word, stripped of quote characters, is the
// name handed to edit. Edit may rewrite the definition or return false to leave it out.
bool RawDb::rebuildTable(const QString& table, const std::function<bool(const QString&, QString&)>& edit)
{
    const QString create = value(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = '%1'").arg(table));
    const int open = int(create.indexOf('('));
    const int close = int(create.lastIndexOf(')'));
    if (open < 0 || close < open) {
        ADD_FAILURE() << "no table " << table.toStdString();
        return false;
    }
    QStringList defs;
    int depth = 0, start = open + 1;
    for (int i = open + 1; i < close; ++i) {
        if (create[i] == '(') ++depth;
        else if (create[i] == ')') --depth;
        else if (create[i] == ',' && depth == 0) {
            defs << create.mid(start, i - start).trimmed();
            start = i + 1;
        }
    }
    defs << create.mid(start, close - start).trimmed();

    QStringList kept, columns;
    for (QString def : defs) {
        QString name = def.section(QRegularExpression(QStringLiteral("\\s+")), 0, 0);
        name.remove('"').remove('`').remove('[').remove(']');
        if (!edit(name, def)) continue;
        kept << def;
        columns << '"' + name + '"';
    }
    // The edited table is built under table__old and filled by column name, then the original is
    // dropped and the copy renamed. The && chain stops at the first failing step. Dropping the
    // original also drops its indexes and triggers.
    const QString tmp = table + QStringLiteral("__old");
    const QString list = columns.join(',');
    return exec(QStringLiteral("CREATE TABLE \"%1\" (\n  %2\n)").arg(tmp, kept.join(QStringLiteral(",\n  ")))) &&
           exec(QStringLiteral("INSERT INTO \"%1\" (%2) SELECT %2 FROM \"%3\"").arg(tmp, list, table)) &&
           exec(QStringLiteral("DROP TABLE \"%1\"").arg(table)) &&
           exec(QStringLiteral("ALTER TABLE \"%1\" RENAME TO \"%2\"").arg(tmp, table));
}

// Names match without case. If a requested column is absent, the test fails and the result is
// false even though the rebuild ran: asking for three columns with two present gives found 2.
bool RawDb::dropColumns(const QString& table, const QStringList& columns)
{
    int found = 0;
    const bool ok = rebuildTable(table, [&](const QString& name, QString&) {
        const bool drop = columns.contains(name, Qt::CaseInsensitive);
        found += drop;
        return !drop;
    });
    EXPECT_EQ(found, columns.size()) << "columns missing in " << table.toStdString();
    return ok && found == columns.size();
}

// Picks the columns the upgrades after fromVersion add: 17 gives only gocalcmode, 12 to 14 give
// from12, below 12 gives all, and 18 or more gives none. The maps are function statics, so the
// returned reference stays valid.
const std::map<QString, QStringList>& UpgradeColumns(int fromVersion)
{
    static const std::map<QString, QStringList> all = {
        {QStringLiteral("staff"),
         {"yoyang", "QuitJob", "in_retire_pay", "notax1", "notax2", "notax3", "notax4", "notax5", "notax6", "notax7",
          "notax8", "notax9", "notax10", "regularpay", "thismonthyn", "thismonthtotal"}},
        {QStringLiteral("gejung"), {"isystem", "iord", "regularpay", "specificationhidden"}},
        {QStringLiteral("paylist"),
         {"sa_bigo", "emaildate", "working_days", "working_times", "extension_times", "night_times", "holiday_times",
          "gocalcmode"}},
    };
    static const std::map<QString, QStringList> from12 = {
        {QStringLiteral("staff"), {"regularpay", "thismonthyn", "thismonthtotal"}},
        {QStringLiteral("gejung"), {"regularpay", "specificationhidden"}},
        {QStringLiteral("paylist"), {"gocalcmode"}},
    };
    static const std::map<QString, QStringList> from15 = {{QStringLiteral("paylist"), {"gocalcmode"}}};
    static const std::map<QString, QStringList> none;
    if (fromVersion >= 18) return none;
    if (fromVersion >= 15) return from15;
    return fromVersion >= 12 ? from12 : all;
}

// Runs in this order: former grade table, indexes, columns, then the version. Any version below 12
// is further reduced to the same version-0 shape with no DBVer row, so 5 and 0 give identical
// files. A failed ASSERT returns from here early.
void MakeOldVersion(const QString& path, int version)
{
    RawDb db(path);
    // Databases before version 17 were shipped with the former pension grade table.
    if (version < 17) {
        // Format 'f' with 0 decimals writes each amount as a whole number without an exponent.
        ASSERT_TRUE(db.exec(QStringLiteral("DELETE FROM taxlist")));
        for (const auto& g : kw::pensiongrades::kFormerGrades)
            ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO taxlist VALUES (%1, %2, %3, %4, %5, %6, %7, %8)")
                                    .arg(g.code)
                                    .arg(g.upcost, 0, 'f', 0)
                                    .arg(g.downcost, 0, 'f', 0)
                                    .arg(g.avgcost, 0, 'f', 0)
                                    .arg(g.staffcost, 0, 'f', 0)
                                    .arg(g.comcost, 0, 'f', 0)
                                    .arg(g.tocost, 0, 'f', 0)
                                    .arg(g.regioncost, 0, 'f', 0)));
    }
    // The indexes came with version 16.
    if (version < 16)
        for (const auto& index : kw::dbindex::kMainIndexes)
            ASSERT_TRUE(db.exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(QString::fromUtf8(index.name))));
    for (const auto& [table, columns] : UpgradeColumns(version)) ASSERT_TRUE(db.dropColumns(table, columns));
    if (version >= 12) {
        // The version is written as text, as the program reads it.
        ASSERT_TRUE(db.exec(QStringLiteral("UPDATE options SET optvalue = '%1' WHERE optname = 'DBVer'").arg(version)));
        return;
    }
    // Days worked were whole numbers before the upgrade.
    ASSERT_TRUE(db.rebuildTable(QStringLiteral("paylist"), [](const QString& name, QString& def) {
        if (name == QLatin1String("workday")) def = QStringLiteral("workday INTEGER NOT NULL DEFAULT 0");
        return true;
    }));
    // Resetting gejung's sequence to 6 makes the next inserted account take code 7.
    ASSERT_TRUE(db.exec(QStringLiteral(
        "DELETE FROM gejung WHERE code >= 7;"
        "UPDATE sqlite_sequence SET seq = 6 WHERE name = 'gejung';"
        "UPDATE gejung SET slist = '주민세' WHERE code = 6;"
        "UPDATE gejung SET bigo = '표준소득월액*4.5%' WHERE code = 2;"
        "UPDATE gejung SET bigo = '' WHERE code BETWEEN 3 AND 6;"
        "DELETE FROM options WHERE optname = 'DBVer';")));
}

// Tables are listed by name, and each table's rows are listed by rowid, so identical rows inserted
// in a different order produce a different snapshot. Objects other than tables, such as indexes
// and triggers, are compared only as "type name on table", never by their SQL.
DbSnapshot TakeSnapshot(const QString& path)
{
    DbSnapshot s;
    RawDb db(path, true);
    const QStringList tables = db.column(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    for (const QString& table : tables) {
        QStringList columns;
        for (const QStringList& row : queryRows(db.handle(), QStringLiteral("PRAGMA table_info('%1')").arg(table)))
            columns << columnInfo(db.handle(), table, row);
        s.columns[table] = columns;
        QStringList rows;
        // A table rebuilt by INSERT ... SELECT gets a sequence row of 0 even without rows; that
        // row means the same as none.
        const QString query = table == QLatin1String("sqlite_sequence")
                                  ? QStringLiteral("SELECT * FROM sqlite_sequence WHERE seq <> 0 ORDER BY name")
                                  : QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table);
        for (const QStringList& row : queryRows(db.handle(), query))
            rows << row.join(QStringLiteral(" | "));
        s.rows[table] = rows;
    }
    for (const QStringList& row : queryRows(db.handle(), QStringLiteral(
             "SELECT type || ' ' || name || ' on ' || tbl_name FROM sqlite_master WHERE type <> 'table' ORDER BY name")))
        s.objects << plain(row.value(0));
    return s;
}

// The column name matches without case, so "Staff"/"quitjob" finds QuitJob. A missing table or
// column gives an empty string, which the tests read as "no such column".
QString ColumnInfo(const QString& path, const QString& table, const QString& column)
{
    RawDb db(path, true);
    for (const QStringList& row : queryRows(db.handle(), QStringLiteral("PRAGMA table_info('%1')").arg(table)))
        if (plain(row[1]).compare(column, Qt::CaseInsensitive) == 0) return columnInfo(db.handle(), table, row);
    return QString();
}
