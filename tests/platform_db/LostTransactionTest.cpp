// A transaction that the database ends by itself (a full disk rolls the whole transaction back):
// nothing later in that work may reach the disk on its own.
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include <QTemporaryDir>
#include <optional>
#include <gtest/gtest.h>

using namespace kw::db;

namespace {

class LostTransactionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cn = std::make_shared<Connection>();
        ASSERT_TRUE(cn->create(dir.filePath("t.db")));
        ASSERT_TRUE(cn->execute("CREATE TABLE t (code COUNTER, memo MEMO)"));
        ASSERT_TRUE(cn->execute("CREATE INDEX t_memo ON t (memo)"));
        // The file may grow by a few pages only: the disk is "full" after some rows.
        const long pages = cn->query("PRAGMA page_count")->value(0).toLongLong();
        ASSERT_TRUE(cn->execute(QStringLiteral("PRAGMA max_page_count = %1").arg(pages + 20)));
    }
    long rows() { return long(cn->query("SELECT COUNT(*) FROM t")->value(0).toLongLong()); }
    // Inserts rows, each in a savepoint of the running transaction, until one fails.
    int fillUntilFull()
    {
        for (int i = 0; i < 100000; ++i) {
            try {
                Transaction one(*cn);
                cn->prepare("INSERT INTO t (memo) VALUES (?)").bind(1, QString(300, QChar(u'가' + i % 100))).execute();
                one.commit();
            } catch (const DbException&) {
                return i;
            }
        }
        return -1;
    }
    QTemporaryDir dir;
    ConnectionPtr cn;
};

} // namespace

TEST_F(LostTransactionTest, EveryStatementAfterTheLossFailsAndNothingIsStored)
{
    std::optional<Transaction> run;
    run.emplace(*cn);
    const int first = fillUntilFull();
    ASSERT_GT(first, 0);
    ASSERT_TRUE(cn->transactionLost());

    // A later savepoint, a plain statement, a bound statement and a query all fail with the cause.
    EXPECT_THROW(Transaction{*cn}, DbException);
    DbError err;
    EXPECT_FALSE(cn->execute("INSERT INTO t (memo) VALUES ('x')", nullptr, &err));
    EXPECT_TRUE(err.description.contains(QStringLiteral("디스크 공간이 부족")));
    EXPECT_TRUE(err.description.contains(QStringLiteral("작업 전체가 취소")));
    EXPECT_THROW(cn->prepare("INSERT INTO t (memo) VALUES (?)").bind(1, "y").execute(), DbException);
    EXPECT_THROW(cn->prepare("SELECT COUNT(*) FROM t").scalar(), DbException);
    EXPECT_EQ(cn->query("SELECT COUNT(*) FROM t", &err), nullptr);
    EXPECT_EQ(fillUntilFull(), 0);
    EXPECT_THROW(run->commit(), DbException);

    // The work is over: the connection works again, and the database holds nothing of the run.
    EXPECT_FALSE(cn->transactionLost());
    EXPECT_FALSE(cn->inTransaction());
    EXPECT_EQ(rows(), 0);
    ASSERT_TRUE(cn->execute("PRAGMA max_page_count = 100000"));
    EXPECT_TRUE(cn->execute("INSERT INTO t (memo) VALUES ('after')"));
    EXPECT_EQ(rows(), 1);
}

TEST_F(LostTransactionTest, AGuardLeftByAnErrorGivesTheLostLevelsUp)
{
    {
        Transaction run(*cn);
        {
            Transaction inner(*cn);
            EXPECT_GT(fillUntilFull(), 0);
        }   // both levels end by the thrown error's unwinding
    }
    EXPECT_FALSE(cn->transactionLost());
    EXPECT_EQ(rows(), 0);
    // Without an outer transaction each write stands alone, as before.
    ASSERT_TRUE(cn->execute("PRAGMA max_page_count = 100000"));
    Transaction next(*cn);
    EXPECT_TRUE(cn->execute("INSERT INTO t (memo) VALUES ('x')"));
    next.commit();
    EXPECT_EQ(rows(), 1);
}
