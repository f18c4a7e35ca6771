// The statements the program runs on its busy paths (a pay record loaded and saved, the pay record
// list, the per-employee details, the ledger, the statements, the e-mailed statement text, the pay
// imported from a workbook and the cash book) are caught as the main connection runs them on a
// small fixture, and each one's query plan is asked for: none may read a table that grows with the
// years from end to end, nor build a throw-away index over one, so their work follows what they
// show, not what is stored.
#include "RecordingDevice.h"
#include "TestEnv.h"
#include "builders/CashBookBuilders.h"
#include "builders/PayListBuilders.h"
#include "builders/PayWorkbookBuilders.h"
#include "core/db/modMDB_Func.h"
#include "office/CashBook.h"
#include "online/PayStatementMailer.h"
#include "online/modPayStatementText.h"
#include "pay/PayExcelImport.h"
#include "pay/PayRecord.h"
#include "platform/workbook/WorkbookReader.h"
#include "printing/PayStatements.h"
#include "printing/modPrn.h"
#include "reports/PayDetail.h"
#include "reports/PayLedger.h"
#include "reports/PayStatementText.h"
#include "reports/PaylistQuery.h"
#include "reports/modPaylist.h"
#include <QRegularExpression>
#include <algorithm>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Tables that gain rows every month the program is used.
const QStringList kGrowingTables = {QStringLiteral("paylist"), QStringLiteral("gejunglist"), QStringLiteral("cashbook")};

// Every statement text the connection steps, as SQLite holds it.
class StatementCatcher {
public:
    explicit StatementCatcher(sqlite3* db) : m_db(db)
    {
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &StatementCatcher::onStatement, this);
    }
    ~StatementCatcher() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    QStringList statements() const { return m_order; }

private:
    static int onStatement(unsigned, void* self, void* stmt, void*)
    {
        auto* me = static_cast<StatementCatcher*>(self);
        const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt))).trimmed();
        static const QRegularExpression control(QStringLiteral("^(BEGIN|COMMIT|END|ROLLBACK|SAVEPOINT|RELEASE)\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
        if (!sql.isEmpty() && !control.match(sql).hasMatch() && !me->m_seen.contains(sql)) {
            me->m_seen.insert(sql);
            me->m_order << sql;
        }
        return 0;
    }
    sqlite3* m_db;
    QSet<QString> m_seen;
    QStringList m_order;
};

// The names a statement gives the growing tables: the table names and their aliases.
QSet<QString> growingNames(const QString& sql)
{
    static const QStringList keywords = {QStringLiteral("WHERE"), QStringLiteral("INNER"), QStringLiteral("LEFT"),
                                         QStringLiteral("JOIN"),  QStringLiteral("ON"),    QStringLiteral("ORDER"),
                                         QStringLiteral("GROUP"), QStringLiteral("SET"),   QStringLiteral("VALUES"),
                                         QStringLiteral("UNION"), QStringLiteral("LIMIT"), QStringLiteral("CROSS")};
    QSet<QString> names;
    for (const QString& t : kGrowingTables) {
        names.insert(t);
        const QRegularExpression re(QStringLiteral("\\b%1\\b\\s+(?:AS\\s+)?(\\w+)").arg(t), QRegularExpression::CaseInsensitiveOption);
        for (auto it = re.globalMatch(sql); it.hasNext();) {
            const QString alias = it.next().captured(1);
            if (!keywords.contains(alias, Qt::CaseInsensitive)) names.insert(alias.toLower());
        }
    }
    return names;
}

// The plan lines of a statement that read a growing table whole or index one on the fly.
QStringList fullScans(sqlite3* db, const QString& sql)
{
    QStringList out;
    sqlite3_stmt* st = nullptr;
    const QByteArray q = (QStringLiteral("EXPLAIN QUERY PLAN ") + sql).toUtf8();
    if (sqlite3_prepare_v2(db, q.constData(), int(q.size()), &st, nullptr) != SQLITE_OK) {
        out << QStringLiteral("(no plan: %1)").arg(QString::fromUtf8(sqlite3_errmsg(db)));
        return out;
    }
    const QSet<QString> names = growingNames(sql);
    static const QRegularExpression scan(QStringLiteral("^SCAN (\\w+)"));
    static const QRegularExpression automatic(QStringLiteral("^SEARCH (\\w+) USING AUTOMATIC"));
    while (sqlite3_step(st) == SQLITE_ROW) {
        const QString detail = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
        for (const QRegularExpression* re : {&scan, &automatic}) {
            const auto m = re->match(detail);
            if (m.hasMatch() && names.contains(m.captured(1).toLower())) out << detail;
        }
    }
    sqlite3_finalize(st);
    return out;
}

class QueryPlanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.setToday(QDate(2024, 6, 10));
        BeginTrans();
        dept = PaySeed::department("영업부");
        position = PaySeed::position("과장");
        meal = PaySeed::account("식대", 0, 1);
        duty = PaySeed::account("직책수당", 0, 0);
        for (int i = 0; i < 6; ++i) {
            PaySeed::Staff s;
            s.name = QStringLiteral("직원%1").arg(i);
            s.station = dept;
            s.promotion = position;
            s.sacode = QStringLiteral("E%1").arg(i);
            s.basicmon = 2'000'000 + 100'000 * i;
            s.email = QStringLiteral("e%1@example.com").arg(i);
            staff << PaySeed::staff(s);
        }
        // Two years of records, so that a whole-table read and a keyed one differ in the plan.
        for (int m = 0; m < 24; ++m) {
            const QString month = QStringLiteral("%1-%2").arg(2023 + m / 12).arg(m % 12 + 1, 2, 10, QLatin1Char('0'));
            for (long s : staff) {
                PaySeed::Pay p;
                p.staffCode = s;
                p.sdate = month;
                p.basicost = 2'000'000;
                p.tocost = 2'350'000;
                p.gocost = 200'000;
                p.recost = 2'150'000;
                p.lines = {{meal, 200'000, 0, 1, 0}, {duty, 150'000, 0, 0, 0}, {2, 90'000, 1, 0, 4.5},
                           {3, 70'000, 1, 0, 3.545}, {5, 19'520, 1, 0, 0}, {6, 1'950, 1, 0, 10}};
                records << PaySeed::pay(p);
            }
        }
        for (int d = 1; d <= 28; d += 3)
            Seed::cashEntry(QStringLiteral("2024-05-%1").arg(d, 2, 10, QLatin1Char('0')), QStringLiteral("비품"), 0, 1000 * d);
        CommitTrans();
        // The planner sees the fixture's sizes, as it would a clerk's database.
        ExecuteSQL(QStringLiteral("ANALYZE"));
    }

    // Fails for every caught statement whose plan reads a growing table whole, but the ones that
    // begin with a text of `wholeReads`, each read whole on purpose as its caller says why.
    void expectKeyedPlans(const StatementCatcher& caught, const char* path, const QStringList& wholeReads = {})
    {
        const QStringList statements = caught.statements();
        EXPECT_FALSE(statements.isEmpty()) << path;
        for (const QString& sql : statements) {
            if (std::any_of(wholeReads.begin(), wholeReads.end(), [&](const QString& w) { return sql.startsWith(w); })) continue;
            const QStringList scans = fullScans(g_cnMain->handle(), sql);
            EXPECT_TRUE(scans.isEmpty()) << path << ": " << scans.join(QStringLiteral("; ")).toStdString() << "\n  in: "
                                         << sql.simplified().toStdString();
        }
    }

    TestEnv env{true};
    long dept = 0, position = 0, meal = 0, duty = 0;
    QList<long> staff, records;
};

TEST_F(QueryPlanTest, PayRecordLoadedComputedAndSaved)
{
    StatementCatcher caught(g_cnMain->handle());
    kw::pay::PayOptions o;
    o.insuranceAuto = true;
    o.incomeTaxAuto = true;
    for (int mode = 0; mode < 2; ++mode) {   // a new month, then the saved one opened again
        kw::pay::PayRecord r(o);
        ASSERT_TRUE(r.LoadStaffPaySettings(staff[1]));
        r.year = QStringLiteral("2025");
        r.month = QStringLiteral("01");
        r.LoadPayMonth(0, 0);
        r.CalcPayFields(2);
        EXPECT_EQ(r.SavePayRecord().outcome, kw::pay::SaveResult::Saved);
        if (mode == 1) r.CopyPrevMonthPay();
    }
    expectKeyedPlans(caught, "pay record");
}

TEST_F(QueryPlanTest, PayRecordListDetailsAndLedger)
{
    StatementCatcher caught(g_cnMain->handle());
    kw::reports::PaylistFilter f;
    f.dateFrom = QStringLiteral("2024-03-01");
    f.dateTo = QStringLiteral("2024-05-31");
    QVector<kw::reports::PaylistRecord> list;
    ASSERT_TRUE(kw::reports::LoadPaylist(kw::reports::BuildPaylistSql(f), list));
    ASSERT_EQ(list.size(), 18);
    QVector<long> codes;
    for (const auto& r : list) codes << r.payCode;
    EXPECT_EQ(kw::reports::LoadPayLines(codes).size(), 18);
    kw::reports::HasPrevMonthPay(staff[0], QStringLiteral("2024-05"), 2'000'000);
    kw::reports::RecalcBonusIncomeTax(3'000'000, staff[0]);

    kw::reports::PayDetailFilter d;
    d.dateFrom = QStringLiteral("2024-01-01");
    d.dateTo = QStringLiteral("2024-12-31");
    QVector<kw::reports::PaylistRecord> detail;
    ASSERT_TRUE(kw::reports::LoadPayDetailRecords(kw::reports::BuildPayDetailSql(d), detail));
    EXPECT_EQ(kw::reports::LoadStatutoryLines(detail).size(), 72);

    kw::reports::PayLedgerFilter l;
    l.month = QStringLiteral("2024-05");
    QVector<kw::reports::PaylistRecord> month;
    ASSERT_TRUE(kw::reports::LoadPayDetailRecords(kw::reports::BuildPayLedgerSql(l), month));
    const auto accounts = kw::reports::LoadLedgerAccounts(l.month, month);
    EXPECT_EQ(accounts.size(), 2);
    EXPECT_EQ(kw::reports::BuildPayLedger(l.month, month, accounts, false).rows.size(), 6);

    EXPECT_EQ(kw::reports::DeletePayRecords({records.last()}).deleted.size(), 1);
    expectKeyedPlans(caught, "pay lists");
}

TEST_F(QueryPlanTest, StatementsPrintedAndMailed)
{
    auto device = std::make_shared<RecordingDevice>();
    kw::printing::SetPrnDevice(device);
    StatementCatcher caught(g_cnMain->handle());
    kw::printing::HandedCodes handed;
    handed.payCodes = {0};
    for (int i = int(records.size()) - 6; i < int(records.size()); ++i) handed.payCodes << records[i];
    handed.given = true;
    QList<kw::printing::StatementRow> rows;
    ASSERT_TRUE(kw::printing::QueryStatementRows(handed, QStringLiteral("2024-12"), 0, &rows));
    ASSERT_EQ(rows.size(), 6);
    for (int layout = 0; layout <= 2; ++layout) {
        kw::printing::StatementOptions o;
        o.layout = layout;
        o.codes = handed;
        o.returnMonth = QStringLiteral("2024-12");
        kw::printing::PrintPayStatements(rows, o);
    }
    EXPECT_TRUE(kw::online::MakePayStatementText(records.last()).ok());
    kw::reports::StatementData text;
    EXPECT_TRUE(kw::reports::LoadStatementData(records.last(), text));
    EXPECT_EQ(kw::online::PayStatementMailer::SetEmailDates({records.last()}), 1);
    kw::printing::SetPrnDevice(nullptr);
    expectKeyedPlans(caught, "statements");
}

TEST_F(QueryPlanTest, CashBookEntries)
{
    // A month-end row left at more decimals than in force is made again from the entries by the edit.
    Seed::transferRow(QStringLiteral("2024-05"), 100.5);
    StatementCatcher caught(g_cnMain->handle());
    kw::office::CashBookStore store(*g_cnMain);
    EXPECT_EQ(kw::office::ListEntries(*g_cnMain, QStringLiteral("2024-05-01"), QStringLiteral("2024-05-31"), 0, 0).size(), 10);
    kw::office::ListEntries(*g_cnMain, QStringLiteral("2024-05-01"), QStringLiteral("2024-05-31"), 1, 0);
    kw::office::ListEntries(*g_cnMain, QStringLiteral("2024-05-01"), QStringLiteral("2024-05-31"), 0, 1);
    const long code = store.InsertEntry(QStringLiteral("2024-05-30"), QStringLiteral("소모품"), 1);
    EXPECT_TRUE(store.EditColumn(code, kw::office::CashColumn::Outlay, 5000.0));
    EXPECT_TRUE(store.EditColumn(code, kw::office::CashColumn::Date, QStringLiteral("2024-04-30")));
    EXPECT_TRUE(store.DeleteEntry(code));
    // An amount that adds to the book's income or outlay is checked against the whole book's two
    // totals, which the widest period lists: kept below what the book counts exactly, every sum and
    // balance of any period is exact. That one statement reads every entry, in the engine.
    expectKeyedPlans(caught, "cash book", {QStringLiteral("SELECT TOTAL(CASE WHEN i > 0")});
}

TEST_F(QueryPlanTest, PayImportedFromAWorkbook)
{
    for (const char* a : {"교통비(비과세)", "육아수당(비과세)", "전월실적수당"}) PaySeed::account(QString::fromUtf8(a), 0);
    const long newcomer = PaySeed::staff(QStringLiteral("신입"), dept, position);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("pay.xlsx"));
    // 직원0's March is rewritten with its lines, 신입's is a new record.
    const std::vector<PayWorkbook::Value> amounts = {2000000.0, 200000.0, 100000.0, 50000.0, 0.0,    2350000.0, 18000.0,
                                                     70000.0,   9000.0,   90000.0,  40000.0, 4000.0, 231000.0,  2119000.0};
    PayWorkbook::writeXlsx(path, {PayWorkbook::march({PayWorkbook::payRow("직원0", amounts), PayWorkbook::payRow("신입", amounts)})});
    QString error;
    const auto book = kw::workbook::WorkbookReader::open(path, &error);
    ASSERT_TRUE(book) << error.toStdString();

    StatementCatcher caught(g_cnMain->handle());
    const auto r = kw::pay::ImportPayFromWorkbook(*book, QStringLiteral("2024"), QStringLiteral("03"),
                                                  {{QStringLiteral("직원0"), staff[0]}, {QStringLiteral("신입"), newcomer}});
    ASSERT_EQ(r.outcome, kw::pay::PayImportResult::Finished) << r.message.toStdString();
    EXPECT_EQ(r.imported, 2) << r.refused.join(QLatin1Char('\n')).toStdString();
    expectKeyedPlans(caught, "pay import");
}

// The check itself: a statement that reads a growing table whole is caught, a keyed one is not.
TEST_F(QueryPlanTest, TheCheckTellsAWholeReadFromAKeyedOne)
{
    EXPECT_FALSE(fullScans(g_cnMain->handle(), QStringLiteral("SELECT SUM(gcost) FROM gejunglist AS g WHERE g.gcost > 5")).isEmpty());
    EXPECT_FALSE(fullScans(g_cnMain->handle(), QStringLiteral("SELECT * FROM paylist WHERE bigo = 'x'")).isEmpty());
    EXPECT_TRUE(fullScans(g_cnMain->handle(), QStringLiteral("SELECT * FROM paylist WHERE code = 5")).isEmpty());
    EXPECT_TRUE(fullScans(g_cnMain->handle(), QStringLiteral("SELECT * FROM staff")).isEmpty());
}

} // namespace
