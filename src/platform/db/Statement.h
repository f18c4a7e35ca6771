#pragma once
// A prepared statement with bound values: Connection::prepare() gives one. The Access SQL of the
// text is translated once, when the connection first prepares that text; the connection keeps a
// small cache of prepared statements per text, so a statement run in a loop is prepared once.
//
//     kw::db::Statement st = conn.prepare(R"(UPDATE staff SET sname = ? WHERE code = ?)");
//     st.bind(1, name).bind(2, code);
//     const long changed = st.execute();
//
// Placeholders: "?" (numbered from 1 in order) or ":name". Values: an invalid or null QVariant
// binds Null; bool, integers, doubles, texts and byte arrays bind as themselves; a QDate binds
// "yyyy-MM-dd" and a QDateTime "yyyy-MM-dd HH:mm:ss", as the database stores dates.
// Every failure throws DbException with the ADO/Jet number. A statement is a short-lived local: it
// must not outlive the close of its connection.
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

struct sqlite3_stmt;

namespace kw::db {

class Connection;

// The column names of a query as its statement gives them, kept with the statement so that a query
// run again takes its names without converting them anew.
struct ColumnNames {
    QStringList names;
    QList<QByteArray> utf8;   // the same names as the statement gives them
};

class Statement {
public:
    Statement() = default;
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds a value to the placeholder with that number (from 1) or that name (":code").
    Statement& bind(int index, const QVariant& value);
    Statement& bind(const QString& name, const QVariant& value);
    // Binds the values to the placeholders 1, 2, ... in their order.
    Statement& bind(const QVariantList& values);
    // Number of placeholders.
    int parameterCount() const;

    // Runs a statement that changes data; returns the records it changed.
    long execute();
    // Runs a query and fetches every row.
    RecordsetPtr query();
    // First column of the first row; an invalid QVariant for no row or Null.
    QVariant scalar();

    // The SQL text as it was given to prepare().
    const QString& sql() const { return m_sql; }
    bool isValid() const { return m_stmt != nullptr; }

private:
    friend class Connection;
    Statement(Connection* connection, sqlite3_stmt* stmt, const QString& sql, size_t hash, ColumnNames columns = {})
        : m_connection(connection), m_stmt(stmt), m_sql(sql), m_hash(hash), m_columns(std::move(columns)) {}
    void release();
    void check(int rc);
    // Throws when the connection's transaction was ended by the database (Connection::transactionLost).
    void refuseAfterLoss();
    Connection* m_connection = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    QString m_sql;
    size_t m_hash = 0;   // qHash of m_sql, as the connection's cache files the statement
    ColumnNames m_columns;
};

} // namespace kw::db
