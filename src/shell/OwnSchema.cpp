#include "shell/OwnSchema.h"
#include "core/db/DBIndexes.h"
#include "core/db/modDBPatch.h"
#include "shell/OwnSchemaSql.h"
#include "platform/db/Affinity.h"
#include "platform/db/SqliteFiles.h"
#include <QHash>
#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QVector>
#include <algorithm>
#include <sqlite3.h>

namespace kw::backup {
namespace {

// ---- the text of a CREATE statement as tokens -------------------------------------------------

struct Token {
    enum Kind { Word, String, Punct } kind = Punct;
    QString text;         // words lower-case and unquoted; strings as written; one character otherwise
    bool doubleQuoted = false;
    bool quoted = false;    // written in quotes, brackets or grave accents: a name, never a key word
    int from = 0, to = 0;   // where it stands in the statement
};

bool wordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c.unicode() >= 0x80; }

QVector<Token> tokenize(const QString& sql)
{
    QVector<Token> out;
    const int n = int(sql.size());
    for (int i = 0; i < n;) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n') ++i;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const int end = int(sql.indexOf(QStringLiteral("*/"), i + 2));
            i = end < 0 ? n : end + 2;
        } else if (c == u'\'') {
            Token t{Token::String, {}, false, false, i, i};
            for (++i; i < n; ++i)
                if (sql[i] == u'\'') {
                    if (i + 1 < n && sql[i + 1] == u'\'') ++i;
                    else break;
                }
            t.to = qMin(i + 1, n);
            t.text = sql.mid(t.from, t.to - t.from);
            i = t.to;
            out << t;
        } else if (c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            Token t{Token::Word, {}, c == u'"', true, i, i};
            for (++i; i < n; ++i) {
                if (sql[i] != close) {
                    t.text += sql[i];
                } else if (close != u']' && i + 1 < n && sql[i + 1] == close) {
                    t.text += close;
                    ++i;
                } else {
                    break;
                }
            }
            t.to = qMin(i + 1, n);
            t.text = t.text.toLower();
            i = t.to;
            out << t;
        } else if (wordChar(c)) {
            Token t{Token::Word, {}, false, false, i, i};
            // A number keeps its decimal point: 4.05 is one token.
            while (i < n && (wordChar(sql[i]) || (sql[i] == u'.' && t.from < i && sql[t.from].isDigit()))) ++i;
            t.to = i;
            t.text = sql.mid(t.from, t.to - t.from).toLower();
            out << t;
        } else {
            out << Token{Token::Punct, QString(c), false, false, i, i + 1};
            ++i;
        }
    }
    return out;
}

bool isWord(const QVector<Token>& t, int i, const char* word)
{
    return i < t.size() && t[i].kind == Token::Word && !t[i].quoted && t[i].text == QLatin1String(word);
}
bool isPunct(const QVector<Token>& t, int i, char c) { return i < t.size() && t[i].kind == Token::Punct && t[i].text == QLatin1Char(c); }

// The index after the parenthesis that closes the one at `open`.
int afterClose(const QVector<Token>& t, int open, int end)
{
    int depth = 0;
    for (int i = open; i < end; ++i) {
        if (isPunct(t, i, '(')) ++depth;
        else if (isPunct(t, i, ')') && --depth == 0) return i + 1;
    }
    return end;
}

// A word that begins a column constraint.
bool startsClause(const QVector<Token>& t, int i)
{
    for (const char* w : {"constraint", "primary", "not", "null", "unique", "check", "default", "collate", "references", "generated", "as"})
        if (isWord(t, i, w)) return true;
    return false;
}

QString joined(const QVector<Token>& t, int from, int to, bool literalDefault = false)
{
    QStringList parts;
    // A quoted word stays apart from the key word of the same letters: [KEY] is a name.
    for (int i = from; i < to; ++i)
        parts << (literalDefault && t[i].doubleQuoted ? QLatin1Char('\'') + QString(t[i].text).replace(u'\'', QStringLiteral("''")) + QLatin1Char('\'')
                  : t[i].quoted                       ? QLatin1Char('"') + t[i].text + QLatin1Char('"')
                                                      : t[i].text);
    return parts.join(u' ');
}

// The program's type spellings of one kind of value: the shipped database once wrote the Access
// names, today the engine's.
QString canonicalType(const QString& word)
{
    static const QHash<QString, QString> same = {{QStringLiteral("long"), QStringLiteral("integer")},
                                                 {QStringLiteral("smallint"), QStringLiteral("integer")},
                                                 {QStringLiteral("tinyint"), QStringLiteral("integer")},
                                                 {QStringLiteral("int"), QStringLiteral("integer")},
                                                 {QStringLiteral("currency"), QStringLiteral("double")}};
    return same.value(word, word);
}

// One item of a table's definition, in a form that two declarations of the same meaning share: the
// column's name, its type (none for a column whose type the upgrade changes: then only whether it
// is one of the program's types), and its constraints in a fixed order. A table constraint keeps
// its tokens.
struct Item {
    QString column;   // empty for a table constraint
    QString form;
    QString untyped;  // the form without the type
    QString text;     // as written, for the message
};

Item itemOf(const QString& sql, const QVector<Token>& t, int from, int to)
{
    Item item;
    item.text = sql.mid(t[from].from, t[to - 1].to - t[from].from).simplified();
    for (const char* w : {"constraint", "primary", "unique", "check", "foreign"})
        if (isWord(t, from, w)) {
            item.form = item.untyped = QStringLiteral("!") + joined(t, from, to);
            return item;
        }
    item.column = t[from].text;
    int i = from + 1;
    const int typeFrom = i;
    while (i < to && !startsClause(t, i)) i = isPunct(t, i, '(') ? afterClose(t, i, to) : i + 1;
    QString type = joined(t, typeFrom, i);
    if (i > typeFrom)
        type = (t[typeFrom].quoted ? joined(t, typeFrom, typeFrom + 1) : canonicalType(t[typeFrom].text)) + joined(t, typeFrom + 1, i).prepend(u' ');
    QStringList clauses;
    while (i < to) {
        const int start = i++;
        if (isWord(t, start, "not") && i < to) ++i;
        if (isWord(t, start, "default") && i < to) {
            if (isPunct(t, i, '(')) i = afterClose(t, i, to);
            else if (isPunct(t, i, '-') || isPunct(t, i, '+')) i = qMin(i + 2, to);
            else ++i;
        }
        while (i < to && !startsClause(t, i)) i = isPunct(t, i, '(') ? afterClose(t, i, to) : i + 1;
        clauses << joined(t, start, i, isWord(t, start, "default"));
    }
    std::sort(clauses.begin(), clauses.end());
    item.form = item.column + u'|' + type.trimmed() + u'|' + clauses.join(u'|');
    static const QSet<QString> programTypes = {QStringLiteral("integer"), QStringLiteral("double"), QStringLiteral("varchar"),
                                               QStringLiteral("text")};
    const bool programType = i > typeFrom && !t[typeFrom].quoted && programTypes.contains(canonicalType(t[typeFrom].text));
    item.untyped = item.column + (programType ? QStringLiteral("|*|") : QStringLiteral("|?|")) + clauses.join(u'|');
    return item;
}

// A CREATE TABLE statement: its table's name, its items and what follows the closing parenthesis.
struct TableDef {
    bool ok = false;
    QString name;
    QList<Item> items;
    QString rest;
};

TableDef tableOf(const QString& sql)
{
    TableDef def;
    const QVector<Token> t = tokenize(sql);
    const int n = int(t.size());
    if (!isWord(t, 0, "create") || !isWord(t, 1, "table") || n < 4 || t[2].kind != Token::Word || !isPunct(t, 3, '(')) return def;
    def.name = t[2].text;
    const int end = afterClose(t, 3, n);
    if (end <= 4 || !isPunct(t, end - 1, ')')) return def;
    int start = 4, depth = 0;
    for (int i = 4; i < end - 1; ++i) {
        if (isPunct(t, i, '(')) ++depth;
        else if (isPunct(t, i, ')')) --depth;
        else if (isPunct(t, i, ',') && depth == 0) {
            if (i == start) return def;
            def.items << itemOf(sql, t, start, i);
            start = i + 1;
        }
    }
    if (start == end - 1) return def;
    def.items << itemOf(sql, t, start, end - 1);
    if (end < n) def.rest = sql.mid(t[end].from).simplified();
    def.ok = true;
    return def;
}

// The columns whose type the schema upgrade changes (wider texts, days worked with decimals): a
// database from before that step declares them with another of the program's types.
bool typeChangedByUpgrade(const QString& table, const QString& column)
{
    static const QSet<QString> changed = {QStringLiteral("staff.add1"), QStringLiteral("staff.add2"), QStringLiteral("paylist.workday")};
    return changed.contains(table + u'.' + column);
}

// ---- the schema as SQLite itself reads it -----------------------------------------------------
// The text of a statement can mean another table than it seems to: SQLite takes a quoted word
// ([PRIMARY], `KEY`) as more of the type name and reads affinity off a comment inside the type
// (VARCHAR(80/*int*/) holds numbers). So the columns and indexes are also compared as SQLite
// reports them for the archive and for the program's own schema.

// A column as SQLite reads its declaration.
struct ColumnFacts {
    QString name;        // as declared
    QString type;        // the declared type as SQLite keeps it: every word it took for the type's
    QString affinity;    // integer, text, blob, real or numeric: how SQLite stores the column's values
    QString collation;   // BINARY unless another is declared
    QString dflt;        // the default as SQLite reports it, a double-quoted text as a text literal
    bool hasDefault = false;
    int notNull = 0, pk = 0, hidden = 0, autoinc = 0;

    // Everything but the spelling of the name, the type's case and its blanks.
    QString form() const
    {
        QString t = type.simplified().toUpper();
        static const QRegularExpression blanks(QStringLiteral(" ?([(),]) ?"));
        t.replace(blanks, QStringLiteral("\\1"));
        return QStringList{t, affinity, collation.toUpper(), hasDefault ? u'=' + dflt : QStringLiteral("-"), QString::number(notNull),
                           QString::number(pk), QString::number(hidden), QString::number(autoinc)}
            .join(u'|');
    }
    // The declaration as SQLite understood it, for the message.
    QString declaration() const
    {
        QString d = name;
        if (!type.isEmpty()) d += u' ' + type;
        if (pk) d += pk > 1 ? QStringLiteral(" PRIMARY KEY(%1)").arg(pk) : QStringLiteral(" PRIMARY KEY");
        if (autoinc) d += QStringLiteral(" AUTOINCREMENT");
        if (collation.compare(QLatin1String("BINARY"), Qt::CaseInsensitive) != 0) d += QStringLiteral(" COLLATE ") + collation;
        if (notNull) d += QStringLiteral(" NOT NULL");
        if (hasDefault) d += QStringLiteral(" DEFAULT ") + dflt;
        if (hidden) d += QStringLiteral(" HIDDEN(%1)").arg(hidden);
        return d;
    }
};

QString columnText(sqlite3_stmt* st, int c) { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))); }

// The affinity SQLite gives a declared type, named for the messages.
QString affinityOf(const QString& type)
{
    switch (kw::db::DeclaredAffinity(type)) {
    case kw::db::Affinity::Integer: return QStringLiteral("integer");
    case kw::db::Affinity::Text: return QStringLiteral("text");
    case kw::db::Affinity::Blob: return QStringLiteral("blob");
    case kw::db::Affinity::Real: return QStringLiteral("real");
    case kw::db::Affinity::Numeric: break;
    }
    return QStringLiteral("numeric");
}

// A default as SQLite reports it: the text of its expression. A double-quoted word there is a text
// (DEFAULT "" is the empty text), written as a text literal; every other default stays as written.
QString defaultText(const QString& reported)
{
    const QString d = reported.trimmed();
    if (d.size() >= 2 && d.startsWith(u'"') && d.endsWith(u'"')) {
        QString inner = d.mid(1, d.size() - 2);
        inner.replace(QStringLiteral("\"\""), QStringLiteral("\""));
        return QLatin1Char('\'') + inner.replace(u'\'', QStringLiteral("''")) + QLatin1Char('\'');
    }
    return d;
}

// The columns of a table, hidden ones included, as SQLite reports them.
bool columnsOf(sqlite3* db, const QString& table, QList<ColumnFacts>* out, QString* error)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name, type, \"notnull\", dflt_value, pk, hidden FROM pragma_table_xinfo(?1)", -1, &st, nullptr) !=
        SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    const QByteArray tableName = table.toUtf8();
    sqlite3_bind_text(st, 1, tableName.constData(), int(tableName.size()), SQLITE_TRANSIENT);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        ColumnFacts f;
        f.name = columnText(st, 0);
        f.type = columnText(st, 1);
        f.notNull = sqlite3_column_int(st, 2);
        f.hasDefault = sqlite3_column_type(st, 3) != SQLITE_NULL;
        if (f.hasDefault) f.dflt = defaultText(columnText(st, 3));
        f.pk = sqlite3_column_int(st, 4);
        f.hidden = sqlite3_column_int(st, 5);
        f.affinity = affinityOf(f.type);
        const char* collation = nullptr;
        int autoinc = 0;
        const QByteArray columnName = f.name.toUtf8();
        if (sqlite3_table_column_metadata(db, "main", tableName.constData(), columnName.constData(), nullptr, &collation, nullptr, nullptr,
                                          &autoinc) == SQLITE_OK) {
            f.collation = QString::fromUtf8(collation ? collation : "BINARY");
            f.autoinc = autoinc;
        } else {
            f.collation = QStringLiteral("?");   // never the program's
        }
        *out << f;
    }
    if (rc != SQLITE_DONE) *error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

// The indexes of a table by name (lower-case), each as SQLite reports it: unique, where it comes
// from (CREATE INDEX, a UNIQUE or PRIMARY KEY constraint), partial, and per key column its name,
// order, collation and whether it is a key or carried along. Its condition is compared as text with
// the rest of its statement.
bool indexesOf(sqlite3* db, const QString& table, QMap<QString, QString>* out, QString* error)
{
    sqlite3_stmt* list = nullptr;
    sqlite3_stmt* keys = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name, \"unique\", origin, partial FROM pragma_index_list(?1)", -1, &list, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "SELECT cid, name, \"desc\", coll, key FROM pragma_index_xinfo(?1) ORDER BY seqno", -1, &keys, nullptr) !=
            SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(list);
        return false;
    }
    const QByteArray tableName = table.toUtf8();
    sqlite3_bind_text(list, 1, tableName.constData(), int(tableName.size()), SQLITE_TRANSIENT);
    int rc;
    bool ok = true;
    while (ok && (rc = sqlite3_step(list)) == SQLITE_ROW) {
        const QString name = columnText(list, 0);
        QStringList form{QString::number(sqlite3_column_int(list, 1)), columnText(list, 2), QString::number(sqlite3_column_int(list, 3))};
        const QByteArray indexName = name.toUtf8();
        sqlite3_reset(keys);
        sqlite3_bind_text(keys, 1, indexName.constData(), int(indexName.size()), SQLITE_TRANSIENT);
        int krc;
        while ((krc = sqlite3_step(keys)) == SQLITE_ROW) {
            const int cid = sqlite3_column_int(keys, 0);
            const QString column = cid == -1 ? QStringLiteral("<rowid>") : cid == -2 ? QStringLiteral("<expression>") : columnText(keys, 1).toLower();
            form << column + u' ' + QString::number(sqlite3_column_int(keys, 2)) + u' ' + columnText(keys, 3).toUpper() + u' ' +
                        QString::number(sqlite3_column_int(keys, 4));
        }
        if (krc != SQLITE_DONE) ok = false;
        out->insert(name.toLower(), form.join(u'|'));
    }
    if (!ok || rc != SQLITE_DONE) *error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(list);
    sqlite3_finalize(keys);
    return ok && rc == SQLITE_DONE;
}

// A column whose type the schema upgrade changes, declared as before that step: the address lines
// as a text of any width (step 4 widens them to 100 characters, which SQLite neither holds nor
// needs, so a text column stays as it was declared), the days worked as a whole number (step 7
// rebuilds the column as DOUBLE). Everything else of the column is as the program declares it.
bool olderTypeTheUpgradeTakes(const QString& table, const ColumnFacts& column, const ColumnFacts& own)
{
    static const QRegularExpression varchar(QStringLiteral("^VARCHAR\\([0-9]+\\)$"), QRegularExpression::CaseInsensitiveOption);
    const QString name = table + u'.' + column.name.toLower();
    bool older = false;
    if (name == QLatin1String("staff.add1") || name == QLatin1String("staff.add2")) older = varchar.match(column.type).hasMatch();
    else if (name == QLatin1String("paylist.workday")) older = column.type.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
    if (!older) return false;
    ColumnFacts asOwn = column;
    asOwn.type = own.type;
    asOwn.affinity = own.affinity;
    return asOwn.form() == own.form();
}

// ---- the reference: the shipped empty database ------------------------------------------------

struct Row {
    QString type, name, table, sql;
    bool sqlNull = false;
};

struct Reference {
    QString error;
    QMap<QString, TableDef> tables;   // by name, lower-case
    QMap<QString, Row> indexes;       // by name, lower-case
    QMap<QString, QSet<QString>> forms, untyped;   // by table: the forms of its items
    QMap<QString, QMap<QString, ColumnFacts>> columns;   // by table, by column: as SQLite reads them
    QMap<QString, QMap<QString, QString>> indexFacts;    // by table, by index: as SQLite reports them
};

bool readSchema(sqlite3* db, QList<Row>* rows, QString* error)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, sql FROM sqlite_master", -1, &st, nullptr) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    const auto text = [&](int c) { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))); };
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        *rows << Row{text(0), text(1), text(2), text(3), sqlite3_column_type(st, 3) == SQLITE_NULL};
    if (rc != SQLITE_DONE) *error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

Reference buildReference(OwnDatabase which)
{
    Reference ref;
    sqlite3* db = nullptr;
    QList<Row> rows;
    if (kw::db::openSqlite(QStringLiteral(":memory:"), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) != SQLITE_OK) {
        ref.error = QStringLiteral("out of memory");
        sqlite3_close(db);
        return ref;
    }
    char* message = nullptr;
    std::string script = which == OwnDatabase::Main ? kw::schema::kMainDatabaseSql : kw::schema::kTaxDatabaseSql;
    if (which == OwnDatabase::Main)
        for (const kw::dbindex::IndexDef& index : kw::dbindex::kMainIndexes) script += ";\n" + kw::dbindex::CreateIndexSql(index);
    if (sqlite3_exec(db, script.c_str(), nullptr, nullptr, &message) != SQLITE_OK) ref.error = QString::fromUtf8(message);
    sqlite3_free(message);
    if (ref.error.isEmpty()) readSchema(db, &rows, &ref.error);
    for (const Row& r : rows) {
        if (!ref.error.isEmpty() || r.type != QLatin1String("table")) continue;
        const QString name = r.name.toLower();
        QList<ColumnFacts> columns;
        if (!columnsOf(db, r.name, &columns, &ref.error) || !indexesOf(db, r.name, &ref.indexFacts[name], &ref.error)) break;
        for (const ColumnFacts& c : columns) ref.columns[name].insert(c.name.toLower(), c);
    }
    sqlite3_close(db);
    for (const Row& r : rows) {
        const QString name = r.name.toLower();
        if (r.type == QLatin1String("index")) {
            ref.indexes.insert(name, r);
            continue;
        }
        const TableDef def = tableOf(r.sql);
        ref.tables.insert(name, def);
        for (const Item& item : def.items) {
            ref.forms[name].insert(item.form);
            ref.untyped[name].insert(item.untyped);
        }
    }
    return ref;
}

const Reference& referenceOf(OwnDatabase which)
{
    static const Reference main = buildReference(OwnDatabase::Main);
    static const Reference tax = buildReference(OwnDatabase::Tax);
    return which == OwnDatabase::Main ? main : tax;
}

QString indexForm(const QString& sql) { return joined(tokenize(sql), 0, int(tokenize(sql).size())); }

} // namespace

bool ForeignSchemaObjects(sqlite3* db, OwnDatabase which, QStringList* foreign, QString* error)
{
    const Reference& ref = referenceOf(which);
    if (!ref.error.isEmpty()) {
        *error = ref.error;
        return false;
    }
    QList<Row> rows;
    if (!readSchema(db, &rows, error)) return false;
    for (const Row& r : rows) {
        const QString type = r.type.toLower();
        const QString name = r.name.toLower();
        const QString object = type + u' ' + r.name;
        if (type == QLatin1String("index")) {
            const auto own = ref.indexes.constFind(name);
            const bool same = own != ref.indexes.constEnd() && r.table.toLower() == own->table.toLower() && r.sqlNull == own->sqlNull &&
                              (r.sqlNull || indexForm(r.sql) == indexForm(own->sql));
            if (!same) *foreign << object;
            continue;
        }
        if (type != QLatin1String("table") || !ref.tables.contains(name) || r.table.toLower() != name) {
            *foreign << object;
            continue;
        }
        const TableDef def = tableOf(r.sql);
        if (!def.ok || def.name != name) {
            *foreign << object;
            continue;
        }
        if (!def.rest.isEmpty()) *foreign << object + QStringLiteral(": ") + def.rest;
        // Each column and index as SQLite reads it, against the program's own.
        QList<ColumnFacts> columns;
        QMap<QString, QString> indexes;
        if (!columnsOf(db, r.name, &columns, error) || !indexesOf(db, r.name, &indexes, error)) return false;
        QSet<QString> named;
        const QMap<QString, ColumnFacts>& ownColumns = ref.columns[name];
        for (const ColumnFacts& c : columns) {
            const auto own = ownColumns.constFind(c.name.toLower());
            if (own != ownColumns.constEnd() && (c.form() == own->form() || olderTypeTheUpgradeTakes(name, c, *own))) continue;
            *foreign << object + QStringLiteral(": ") + c.declaration();
            named.insert(c.name.toLower());
        }
        const QMap<QString, QString>& ownIndexes = ref.indexFacts[name];
        for (auto i = indexes.constBegin(); i != indexes.constEnd(); ++i)
            if (ownIndexes.value(i.key()) != i.value()) *foreign << QStringLiteral("index ") + i.key();
        for (const Item& item : def.items) {
            if (named.contains(item.column)) continue;
            const bool own = typeChangedByUpgrade(name, item.column) ? ref.untyped[name].contains(item.untyped)
                                                                      : ref.forms[name].contains(item.form);
            if (!own) *foreign << object + QStringLiteral(": ") + item.text;
        }
    }
    foreign->removeDuplicates();
    return true;
}

bool MissingOwnColumns(sqlite3* db, OwnDatabase which, int schemaVersion, QStringList* missing, QString* error)
{
    const Reference& ref = referenceOf(which);
    if (!ref.error.isEmpty()) {
        *error = ref.error;
        return false;
    }
    QList<Row> rows;
    if (!readSchema(db, &rows, error)) return false;
    QMap<QString, QString> tables;   // the database's tables by lower-case name, as it spells them
    for (const Row& r : rows)
        if (r.type.compare(QLatin1String("table"), Qt::CaseInsensitive) == 0) tables.insert(r.name.toLower(), r.name);
    for (auto own = ref.columns.constBegin(); own != ref.columns.constEnd(); ++own) {
        const auto table = tables.constFind(own.key());
        if (table == tables.constEnd()) continue;
        QList<ColumnFacts> columns;
        if (!columnsOf(db, *table, &columns, error)) return false;
        QSet<QString> present;
        for (const ColumnFacts& c : columns) present.insert(c.name.toLower());
        for (const ColumnFacts& c : own.value()) {
            if (present.contains(c.name.toLower())) continue;
            if (which == OwnDatabase::Main && UpgradeAddsColumn(own.key(), c.name, schemaVersion)) continue;
            *missing << own.key() + u'.' + c.name;
        }
    }
    return true;
}

bool MissingOwnTables(sqlite3* db, OwnDatabase which, QStringList* missing, QString* error)
{
    const Reference& ref = referenceOf(which);
    if (!ref.error.isEmpty()) {
        *error = ref.error;
        return false;
    }
    QList<Row> rows;
    if (!readSchema(db, &rows, error)) return false;
    QSet<QString> tables;
    for (const Row& r : rows)
        if (r.type.compare(QLatin1String("table"), Qt::CaseInsensitive) == 0) tables.insert(r.name.toLower());
    // SQLite's own tables (the AUTOINCREMENT counters) come and go with the engine's work.
    for (auto own = ref.columns.constBegin(); own != ref.columns.constEnd(); ++own)
        if (!own.key().startsWith(QLatin1String("sqlite_")) && !tables.contains(own.key())) *missing << own.key();
    return true;
}

bool MissingOwnRows(sqlite3* db, OwnDatabase which, QStringList* missing, QString* error)
{
    // Without the company record nobody could log in; without a reserved code 1 the lists, which
    // join every employee to its department, position and class, would leave employees out, and a
    // first new employee would take the reserved code and stay unlisted; without the statutory
    // accounts, the captions' row or settlement type 1 "현금", pay lines and cash book entries would
    // no longer be listed. Without rows in a statutory table no month can be calculated.
    struct Kept {
        const char* table;
        const char* key;   // nullptr: any row of the table
        int from, to;
        const char* name;  // the clerk's name of a statutory table
    };
    static const Kept kMain[] = {{"local_user", "code", 1, 1, nullptr}, {"staff", "code", 1, 1, nullptr},
                                 {"bstation", "code", 1, 1, nullptr},   {"promotion", "code", 1, 1, nullptr},
                                 {"gubun", "code", 1, 1, nullptr},      {"gejung", "code", 1, 6, nullptr},
                                 {"userselect", "scode", 1, 1, nullptr}, {"stltypes", "code", 1, 1, nullptr}};
    static const Kept kTax[] = {{"incometax", nullptr, 0, 0, "소득세 간이세액표(incometax)"},
                                {"pensionbound", nullptr, 0, 0, "국민연금 기준소득월액 상·하한(pensionbound)"}};
    QList<Row> rows;
    if (!readSchema(db, &rows, error)) return false;
    QSet<QString> tables;
    for (const Row& r : rows)
        if (r.type.compare(QLatin1String("table"), Qt::CaseInsensitive) == 0) tables.insert(r.name.toLower());
    const auto kept = which == OwnDatabase::Main ? QList<Kept>(std::begin(kMain), std::end(kMain))
                                                 : QList<Kept>(std::begin(kTax), std::end(kTax));
    for (const Kept& k : kept) {
        if (!tables.contains(QLatin1String(k.table))) continue;
        const QByteArray sql = k.key ? QByteArray("SELECT 1 FROM ") + k.table + " WHERE " + k.key + " = ?1 LIMIT 1"
                                     : QByteArray("SELECT 1 FROM ") + k.table + " LIMIT 1";
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
            *error = QString::fromUtf8(sqlite3_errmsg(db));
            return false;
        }
        for (int code = k.from; code <= k.to; ++code) {
            sqlite3_reset(st);
            if (k.key) sqlite3_bind_int(st, 1, code);
            const int rc = sqlite3_step(st);
            if (rc == SQLITE_DONE) {
                *missing << (k.key ? QStringLiteral("%1 %2 %3").arg(QLatin1String(k.table), QLatin1String(k.key)).arg(code)
                                   : QString::fromUtf8(k.name));
            } else if (rc != SQLITE_ROW) {
                *error = QString::fromUtf8(sqlite3_errmsg(db));
                sqlite3_finalize(st);
                return false;
            }
        }
        sqlite3_finalize(st);
    }
    return true;
}

} // namespace kw::backup
