/*
 * Runs prepared statements for a connection. Values are bound into the SQLite statement; then
 * execute, query or scalar resets it, steps it and resets it again, so each run starts from its
 * first row whatever the last run left. Failures become DbException through check(), which has the
 * owning connection map the code when there is one and SQLite's handle otherwise, and resets the
 * statement before throwing. Each run first throws through refuseAfterLoss when the connection's
 * transaction was ended, and stores the last insert id on the connection. On destruction or
 * move-assignment, release hands the handle back to the connection's cache, or finalizes it when
 * no connection owns it.
 */
#include "platform/db/Statement.h"
#include "platform/db/Connection.h"
#include "platform/db/StoredNumber.h"
#include <QDate>
#include <QDateTime>
#include <sqlite3.h>
#include <cmath>

namespace kw::db {

Statement::~Statement() { release(); }

Statement::Statement(Statement&& other) noexcept
    : m_connection(other.m_connection), m_stmt(other.m_stmt), m_sql(std::move(other.m_sql)), m_hash(other.m_hash),
      m_columns(std::move(other.m_columns))
{
    // The moved-from statement keeps no handle, so its destructor's release returns at once and
    // the handle is given back only once.
    other.m_connection = nullptr;
    other.m_stmt = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    // The self-check keeps a self-move from giving back the very handle it is about to keep.
    if (this != &other) {
        release();
        m_connection = other.m_connection;
        m_stmt = other.m_stmt;
        m_sql = std::move(other.m_sql);
        m_hash = other.m_hash;
        m_columns = std::move(other.m_columns);
        other.m_connection = nullptr;
        other.m_stmt = nullptr;
    }
    return *this;
}

void Statement::release()
{
    if (!m_stmt) return;
    // giveBack receives the SQL text and its hash so the connection can file the handle under that
    // text for its next prepare; the column names go along so a reused handle keeps them
    // converted. Without a connection nothing can reuse the handle, so it is finalized.
    if (m_connection) m_connection->giveBack(m_sql, m_hash, m_stmt, std::move(m_columns));
    else sqlite3_finalize(m_stmt);
    // Clearing both fields makes a later release, such as the destructor's after a move-assign,
    // return at once.
    m_stmt = nullptr;
    m_connection = nullptr;
}

void Statement::refuseAfterLoss()
{
    DbError e;
    if (m_connection && m_connection->refuseAfterLoss(&e)) throw DbException(e);
}

void Statement::check(int rc)
{
    if (rc == SQLITE_OK) return;
    // The error is read before the reset, and the reset leaves the statement ready to run again
    // after the exception.
    const DbError e = m_connection ? m_connection->failure(rc, m_sql) : mapSqliteError(sqlite3_db_handle(m_stmt), rc, m_sql);
    sqlite3_reset(m_stmt);
    throw DbException(e);
}

Statement& Statement::bind(int index, const QVariant& value)
{
    if (!m_stmt) throw DbException(errObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
    // SQLite numbers placeholders from 1; an index past the count, such as 3 for "? = ?", is
    // refused here with the SQL in the message.
    if (index < 1 || index > sqlite3_bind_parameter_count(m_stmt))
        throw DbException(errUnknownColumn, QStringLiteral("bind: no parameter %1 in: %2").arg(index).arg(m_sql));
    // Every run resets the statement when it ends (also when it fails), so a statement run before
    // is rebound from its first row without another reset here.
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        // The types the program binds most are read in place, without a conversion.
        switch (value.typeId()) {
        // Int is widened to 64 bits so every integer binds with SQLite's integer storage class.
        case QMetaType::LongLong:
            rc = sqlite3_bind_int64(m_stmt, index, *static_cast<const qlonglong*>(value.constData()));
            break;
        case QMetaType::Int:
            rc = sqlite3_bind_int64(m_stmt, index, *static_cast<const int*>(value.constData()));
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(m_stmt, index, *static_cast<const double*>(value.constData()));
            break;
        case QMetaType::Bool:
            rc = sqlite3_bind_int(m_stmt, index, value.toBool() ? 1 : 0);
            break;
        // The remaining integer kinds are converted to 64 bits through toLongLong.
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
            break;
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = value.toByteArray();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because b, and the
            // UTF-8 temporaries below, end before the statement runs.
            rc = sqlite3_bind_blob64(m_stmt, index, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDate:
            // The -1 length makes SQLite read the text up to its terminating NUL; the temporary
            // lives until the end of the full expression.
            rc = sqlite3_bind_text(m_stmt, index, value.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8().constData(),
                                   -1, SQLITE_TRANSIENT);
            break;
        case QMetaType::QDateTime:
            rc = sqlite3_bind_text(m_stmt, index,
                                   value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8().constData(), -1,
                                   SQLITE_TRANSIENT);
            break;
        case QMetaType::QString: {
            // Read in place and passed with its byte length, so an embedded NUL does not cut the
            // text short.
            const QByteArray t = static_cast<const QString*>(value.constData())->toUtf8();
            rc = sqlite3_bind_text64(m_stmt, index, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        default: {
            // A type QVariant can't convert to a string binds as an empty text, not as Null.
            const QByteArray t = value.toString().toUtf8();
            rc = sqlite3_bind_text64(m_stmt, index, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        }
    }
    check(rc);
    return *this;
}

Statement& Statement::bind(const QString& name, const QVariant& value)
{
    if (!m_stmt) throw DbException(errObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
    // A bare name gets ':' in front, so "code" finds ":code"; a name already starting with ':',
    // '@' or '$' is looked up as given.
    const QByteArray n =
        (name.startsWith(u':') || name.startsWith(u'@') || name.startsWith(u'$') ? name : u':' + name).toUtf8();
    // sqlite3_bind_parameter_index returns 0 for a name the statement does not have.
    const int index = sqlite3_bind_parameter_index(m_stmt, n.constData());
    if (index == 0) throw DbException(errUnknownColumn, QStringLiteral("bind: no parameter %1 in: %2").arg(name, m_sql));
    return bind(index, value);
}

Statement& Statement::bind(const QVariantList& values)
{
    // Only as many placeholders as values are bound: extra placeholders keep whatever they held,
    // and more values than placeholders throw at the first index past the count.
    for (int i = 0; i < int(values.size()); ++i) bind(i + 1, values[i]);
    return *this;
}

int Statement::parameterCount() const { return m_stmt ? sqlite3_bind_parameter_count(m_stmt) : 0; }

long Statement::execute()
{
    if (!m_stmt) throw DbException(errObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
    refuseAfterLoss();
    sqlite3_reset(m_stmt);
    sqlite3* db = sqlite3_db_handle(m_stmt);
    int rc;
    // Rows the statement returns are stepped over and dropped, so it runs to completion.
    while ((rc = sqlite3_step(m_stmt)) == SQLITE_ROW) {}
    if (rc != SQLITE_DONE) check(rc);
    // A read-only statement reports 0, because sqlite3_changes still holds the count of the
    // connection's last change, for example 5 after an UPDATE of five rows followed by a SELECT.
    const long changes = sqlite3_stmt_readonly(m_stmt) ? 0 : long(sqlite3_changes(db));
    // Read before the reset; the id is connection-wide, so a statement that inserts nothing leaves
    // the earlier value.
    if (m_connection) m_connection->m_lastInsertId = sqlite3_last_insert_rowid(db);
    sqlite3_reset(m_stmt);
    return changes;
}

RecordsetPtr Statement::query()
{
    if (!m_stmt) throw DbException(errObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
    refuseAfterLoss();
    sqlite3_reset(m_stmt);
    auto rs = std::make_shared<Recordset>();
    // fetchRows fills the recordset and uses the statement's cached column names, so a repeated
    // run does not convert them again.
    const int rc = Connection::fetchRows(m_stmt, *rs, 0, &m_columns);
    if (rc != SQLITE_DONE) check(rc);
    if (m_connection) m_connection->m_lastInsertId = sqlite3_last_insert_rowid(sqlite3_db_handle(m_stmt));
    sqlite3_reset(m_stmt);
    // All rows are in memory by now, so the recordset stays usable after the statement is reset or
    // released.
    rs->m_open = true;
    rs->m_pos = 0;
    return rs;
}

QVariant Statement::scalar()
{
    if (!m_stmt) throw DbException(errObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
    refuseAfterLoss();
    // Read straight from the first row, as a fetched recordset would hold it, without fetching the rest.
    sqlite3_reset(m_stmt);
    // Only one step is taken; any further rows are never fetched.
    const int rc = sqlite3_step(m_stmt);
    QVariant v;
    if (rc == SQLITE_ROW && sqlite3_column_count(m_stmt) > 0) {
        switch (sqlite3_column_type(m_stmt, 0)) {
        case SQLITE_INTEGER: v = QVariant(qlonglong(sqlite3_column_int64(m_stmt, 0))); break;
        case SQLITE_FLOAT: {
            // Whole numbers read as integers, as in a recordset.
            const double d = sqlite3_column_double(m_stmt, 0);
            // A double with no fraction whose magnitude is below 9.0e15 becomes an integer: 42.0
            // reads as 42, while 2.5 stays 2.5. The bound stays inside the range where a double
            // holds every integer exactly (2^53, about 9.007e15).
            v = (std::floor(d) == d && std::fabs(d) < 9.0e15) ? QVariant(qlonglong(d)) : QVariant(d);
            break;
        }
        case SQLITE_TEXT: {
            const char* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, 0));
            const int len = sqlite3_column_bytes(m_stmt, 0);
            // What another program left in a number column as a text: the value it spells, or no number.
            v = InNumberColumn(m_stmt, 0) ? QVariant(StoredNonNumberValue(p, len)) : QVariant(QString::fromUtf8(p, len));
            break;
        }
        case SQLITE_BLOB: {
            const char* p = static_cast<const char*>(sqlite3_column_blob(m_stmt, 0));
            const int len = sqlite3_column_bytes(m_stmt, 0);
            // Bytes in a number column, as a text there.
            v = InNumberColumn(m_stmt, 0) ? QVariant(StoredNonNumberValue(p, len)) : QVariant(QByteArray(p, len));
            break;
        }
        // SQLITE_NULL leaves v invalid, the same as no row.
        default: break;
        }
    } else if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        // SQLITE_DONE, meaning no row, is not an error and also gives an invalid QVariant.
        check(rc);
    }
    if (m_connection) m_connection->m_lastInsertId = sqlite3_last_insert_rowid(sqlite3_db_handle(m_stmt));
    sqlite3_reset(m_stmt);
    return v;
}

} // namespace kw::db
