// Prepared statements: bound values of every kind, the Access SQL translated once per text, the
// per-connection cache, and failures thrown with the engine's numbers.
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include <QDate>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kw::db;

class StatementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cn.create(dir.filePath("t.db")));
        ASSERT_TRUE(cn.execute("CREATE TABLE staff (code COUNTER, hname TEXT(20), pay DOUBLE, sdate DATETIME, memo MEMO)"));
    }
    QTemporaryDir dir;
    Connection cn;
};

TEST_F(StatementTest, BindsEveryKindOfValueAndReadsThemBack)
{
    Statement ins = cn.prepare(R"(INSERT INTO staff (hname, pay, sdate, memo) VALUES (?, ?, ?, ?))");
    EXPECT_EQ(ins.parameterCount(), 4);
    // A value with an apostrophe needs no quoting when it is bound.
    EXPECT_EQ(ins.bind(1, QString::fromUtf8("O'Neil 김")).bind(2, 1500000.5).bind(3, QDate(2026, 1, 31)).bind(4, QVariant()).execute(), 1);
    EXPECT_EQ(cn.lastInsertId(), 1);
    EXPECT_EQ(ins.bind(1, "Lee").bind(2, 2000000).bind(3, QDateTime(QDate(2026, 2, 1), QTime(9, 30))).bind(4, true).execute(), 1);

    RecordsetPtr rs = cn.prepare(R"(SELECT hname, pay, sdate, memo FROM staff ORDER BY code)").query();
    ASSERT_EQ(rs->recordCount(), 2);
    EXPECT_EQ(rs->value("hname").toString(), QString::fromUtf8("O'Neil 김"));
    EXPECT_DOUBLE_EQ(rs->value("pay").toDouble(), 1500000.5);
    EXPECT_EQ(rs->value("sdate").toString(), "2026-01-31");
    EXPECT_TRUE(rs->value("memo").isNull());
    rs->moveNext();
    EXPECT_EQ(rs->value("pay").toString(), "2000000");
    EXPECT_EQ(rs->value("sdate").toString(), "2026-02-01 09:30:00");
    EXPECT_EQ(rs->value("memo").toInt(), 1);
}

TEST_F(StatementTest, NamedPlaceholdersAccessSqlAndScalar)
{
    cn.execute("INSERT INTO staff (hname, pay) VALUES ('a', 100)");
    cn.execute("INSERT INTO staff (hname, pay) VALUES ('b', 200)");
    // The text is Access SQL (IIF, & concatenation), translated when it is prepared.
    Statement st = cn.prepare(R"(SELECT IIF(pay > :limit, hname & '+', hname) FROM staff WHERE code = :code)");
    EXPECT_EQ(st.bind(":limit", 150).bind("code", 2).scalar().toString(), "b+");
    EXPECT_EQ(st.bind("code", 1).scalar().toString(), "a");          // rebinding runs it afresh
    EXPECT_FALSE(st.bind("code", 99).scalar().isValid());            // no row
    EXPECT_THROW(st.bind("nosuch", 1), DbException);
    EXPECT_THROW(st.bind(3, 1), DbException);
}

TEST_F(StatementTest, FailuresThrowWithTheEngineNumbers)
{
    struct Case {
        const char* sql;
        int number;
    } cases[] = {{"SELECT * FROM nosuch WHERE code = ?", errNoSuchTable},
                 {"SELEC code FROM staff", errSyntax},
                 {"SELECT nosuch FROM staff", errUnknownColumn},
                 {"DELETE FROM staff; DELETE FROM staff", errSyntax},   // one statement per text
                 {"   ", errSyntax}};
    for (const Case& c : cases) {
        try {
            cn.prepare(QString::fromUtf8(c.sql));
            ADD_FAILURE() << c.sql;
        } catch (const DbException& e) {
            EXPECT_EQ(e.number(), c.number) << c.sql;
        }
    }
    cn.execute("CREATE UNIQUE INDEX ix ON staff (hname)");
    Statement ins = cn.prepare("INSERT INTO staff (hname) VALUES (?)");
    ins.bind(1, "x").execute();
    try {
        ins.bind(1, "X").execute();   // texts compare without case
        ADD_FAILURE();
    } catch (const DbException& e) {
        EXPECT_EQ(e.number(), errIntegrity);
    }
    cn.close();
    EXPECT_THROW(cn.prepare("SELECT 1"), DbException);
}

TEST_F(StatementTest, CachedStatementsAreReusedAndSurviveTransactions)
{
    for (int i = 0; i < 3 * Connection::kStatementCacheSize; ++i) {
        // Many texts: the cache drops the oldest ones and each still runs.
        Statement st = cn.prepare(QStringLiteral("INSERT INTO staff (hname, pay) VALUES (?, %1)").arg(i % 40));
        st.bind(1, QString::number(i)).execute();
    }
    EXPECT_EQ(cn.prepare("SELECT COUNT(*) FROM staff").scalar().toInt(), 3 * Connection::kStatementCacheSize);
    {
        Transaction tx(cn);
        Statement del = cn.prepare("DELETE FROM staff WHERE pay = ?");
        EXPECT_GT(del.bind(1, 0).execute(), 0);
        // Two statements of one text at once: the second is prepared anew.
        Statement a = cn.prepare("SELECT COUNT(*) FROM staff WHERE pay < ?");
        Statement b = cn.prepare("SELECT COUNT(*) FROM staff WHERE pay < ?");
        EXPECT_EQ(a.bind(1, 1).scalar().toInt(), 0);
        EXPECT_EQ(b.bind(1, 2).scalar().toInt(), 3);
    }   // not committed: rolled back
    EXPECT_EQ(cn.prepare("SELECT COUNT(*) FROM staff WHERE pay = 0").scalar().toInt(), 3);
}

// A recordset finds a field by its name in any case (the first of two names alike), "s.code" by its
// column, and a query run again from the cache names its columns as the statement does now, also
// after the table changed under it.
TEST_F(StatementTest, FieldsAreFoundByNameAndAQueryRunAgainNamesItsColumnsAnew)
{
    ASSERT_EQ(cn.prepare("INSERT INTO staff (hname) VALUES ('Kim')").execute(), 1);
    RecordsetPtr rs = cn.prepare(QString::fromUtf8("SELECT code, hname AS HName, 1 AS a, 2 AS A, 3 AS \"\u212Aey\" FROM staff")).query();
    const struct { const char* name; int index; } cases[] = {
        {"code", 0}, {"CODE", 0}, {"s.code", 0}, {"hname", 1}, {"HNAME", 1}, {"a", 2}, {"A", 2}, {"key", 4}, {"KEY", 4},
        {"cod", -1}, {"codes", -1}, {"c0de", -1}, {"@ode", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rs->fieldIndex(QString::fromLatin1(c.name)), c.index) << c.name;
        EXPECT_EQ(rs->fieldIndex(QLatin1StringView(c.name)), c.index) << c.name;
    }

    const QString all = QStringLiteral("SELECT * FROM staff");
    EXPECT_EQ(cn.prepare(all).query()->fieldCount(), 5);
    ASSERT_TRUE(cn.execute("ALTER TABLE staff ADD COLUMN extra TEXT(10)"));
    for (int run = 0; run < 2; ++run) {
        rs = cn.prepare(all).query();
        ASSERT_EQ(rs->fieldCount(), 6);
        EXPECT_EQ(rs->fieldName(5), "extra");
        EXPECT_EQ(rs->value(QStringLiteral("hname")).toString(), "Kim");
    }
}
