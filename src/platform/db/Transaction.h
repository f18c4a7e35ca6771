#pragma once
// A transaction that rolls back unless committed. Work that must not half-happen (a record and its
// lines, a bulk delete, an import) opens one, does its statements and commits; an early return or a
// thrown error leaves the database as it was. Nested guards become savepoints of the outer one.
#include "platform/db/Connection.h"

namespace kw::db {

class Transaction {
public:
    // Begins at once; throws DbException when the database refuses (locked by another PC too long).
    explicit Transaction(Connection& connection) : m_connection(connection)
    {
        DbError err;
        m_outermost = !m_connection.inTransaction();
        if (!m_connection.beginTrans(&err)) throw DbException(err);
        m_open = true;
    }
    ~Transaction()
    {
        if (m_open) m_connection.rollbackTrans();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Makes the work permanent; throws DbException when the commit fails (the work is rolled back).
    void commit()
    {
        if (!m_open) return;
        DbError err;
        m_open = false;
        if (!m_connection.commitTrans(&err)) {
            // A refused COMMIT leaves the outermost transaction open in the engine: end it here.
            if (m_outermost && m_connection.inTransaction()) m_connection.execute(QStringLiteral("ROLLBACK"));
            throw DbException(err);
        }
    }
    // Gives the work up now instead of at the end of the scope.
    void rollback()
    {
        if (!m_open) return;
        m_open = false;
        m_connection.rollbackTrans();
    }
    bool isOpen() const { return m_open; }

private:
    Connection& m_connection;
    bool m_open = false;
    bool m_outermost = false;
};

} // namespace kw::db
