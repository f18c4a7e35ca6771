// The cash book's rules on a fresh main database: settlement names, brought-forward balances,
// running balances, the month-end balances through inserts, edits, deletes and the rebuild, the
// listing by account and the monthly sums.
#include "TestEnv.h"
#include "builders/CashBookBuilders.h"
#include "core/db/modMDB_Func.h"
#include "office/CashBook.h"
#include "office/CashBookReports.h"
#include "office/CashCodes.h"
#include "office/modCashBook.h"
#include <gtest/gtest.h>
#include <QMap>
#include "core/text/VbConv.h"
#include <algorithm>
#include <random>
#include <cmath>
#include <sqlite3.h>

using namespace kw::office;

namespace {
struct CashBookRules : ::testing::Test {
    TestEnv env{true};
    kw::db::Connection& cn = *g_cnMain;
    CashBookStore store{cn};
    void SetUp() override
    {
        CashBookStore::ResetLastCheckedMonth();
        env.setToday(QDate(2027, 2, 10));
    }
    // An empty book: no entries, no month-end rows, and no month taken as checked.
    void emptyBook()
    {
        ExecuteSQL(QStringLiteral("DELETE FROM cashbook"));
        ExecuteSQL(QStringLiteral("DELETE FROM transfer"));
        CashBookStore::ResetLastCheckedMonth();
    }
    QStringList transfer() { return Seed::transferRows(); }
    std::string storedRows() { return Seed::transferAmounts().toStdString(); }
    // The month-end balances as "YYYY-MM=amount" with the digits that tell the amount apart ("nan" for a
    // balance that is no number), in month order.
    std::vector<std::string> amounts()
    {
        std::vector<std::string> out;
        const auto rs = cn.query(QStringLiteral("SELECT sMonth, amount FROM transfer ORDER BY sMonth"));
        for (; rs && !rs->eof(); rs->moveNext()) {
            const double v = rs->value(1).toDouble();
            const QString amount = std::isnan(v) ? QStringLiteral("nan") : QString::number(v, 'g', QLocale::FloatingPointShortest);
            out.push_back((rs->value(0).toString() + QLatin1Char('=') + amount).toStdString());
        }
        return out;
    }
};
} // namespace

TEST_F(CashBookRules, SettlementNamesAndTypeLists)
{
    const struct { long section; const char* name; } cases[] = {
        {1, "현금"}, {2, "통장"}, {3, "카드"}, {0, ""}, {4, ""}, {-1, ""}};
    for (const auto& c : cases) EXPECT_EQ(GetStlSectionName(c.section), QString::fromUtf8(c.name)) << c.section;

    const long bank = Seed::stlType(QStringLiteral("국민은행"), 2);
    QString section = QStringLiteral("x");
    EXPECT_EQ(GetStlName(cn, bank, section), QStringLiteral("국민은행"));
    EXPECT_EQ(section, QStringLiteral("통장"));
    EXPECT_EQ(GetStlName(cn, 999, section), QString());
    EXPECT_EQ(section, QString());

    EXPECT_TRUE(StlTypesOfSection(cn, 0).isEmpty());
    EXPECT_TRUE(StlTypesOfSection(cn, 3).isEmpty());
    ASSERT_EQ(StlTypesOfSection(cn, 2).size(), 1);
    EXPECT_EQ(StlTypesOfSection(cn, 2).first().code, bank);
}

TEST_F(CashBookRules, BroughtForwardFollowsTheFilterAndExcludesTheDayItself)
{
    const long cashBox = Seed::stlType(QStringLiteral("금고"), 1);   // a second type of section 1
    const long bank = Seed::stlType(QStringLiteral("국민은행"), 2);
    const long card = Seed::stlType(QStringLiteral("신한 카드"), 3);
    Seed::cashEntry(QStringLiteral("2026-02-27"), QStringLiteral("매출"), 1000, 0, 1);
    Seed::cashEntry(QStringLiteral("2026-02-28"), QStringLiteral("매출"), 200, 0, cashBox);
    Seed::cashEntry(QStringLiteral("2026-02-28"), QStringLiteral("이자"), 30, 0, bank);
    Seed::cashEntry(QStringLiteral("2026-02-28"), QStringLiteral("식대"), 0, 7, card);
    Seed::cashEntry(QStringLiteral("2026-03-01"), QStringLiteral("매출"), 5000, 0, 1);

    EXPECT_EQ(GetCashBookPrevBaln(cn, QStringLiteral("2026-01-01"), 0, 0), 0.0);
    EXPECT_EQ(GetCashBookPrevBaln(cn, QStringLiteral("2026-03-01"), 0, 0), 1223.0);   // not March 1st
    EXPECT_EQ(GetCashBookPrevBaln(cn, QStringLiteral("2026-03-01"), 1, 0), 1200.0);   // every cash type
    EXPECT_EQ(GetCashBookPrevBaln(cn, QStringLiteral("2026-03-01"), 2, card), -7.0);  // the type wins
    EXPECT_EQ(GetCashBookPrevBaln(cn, QStringLiteral("2026-03-02"), 0, 0), 6223.0);
}

TEST_F(CashBookRules, RunningBalancesAndCarryForwardAcrossMonthsAndTheYearEnd)
{
    // Entries typed as the window does: the insert, then the amounts cell by cell.
    auto add = [&](const char* date, double income, double outlay) {
        const long code = store.InsertEntry(QString::fromLatin1(date), QStringLiteral("매출"), 1);
        if (income) EXPECT_TRUE(store.EditColumn(code, CashColumn::Income, income));
        if (outlay) EXPECT_TRUE(store.EditColumn(code, CashColumn::Outlay, outlay));
        return code;
    };
    add("2026-11-05", 10000, 0);
    add("2026-11-20", 0, 2500);
    add("2026-12-24", 3000, 0);
    const long lateDec = add("2026-12-31", 0, 1000);
    add("2027-01-02", 700, 0);
    add("2027-02-03", 100, 50);   // the current month: no month-end row
    EXPECT_EQ(transfer(), (QStringList{"2026-10=0", "2026-11=7500", "2026-12=9500", "2027-01=10200"}));

    // A listing from December: brought forward from November, running on over the year end.
    const double bf = GetCashBookPrevBaln(cn, QStringLiteral("2026-12-01"), 0, 0);
    EXPECT_EQ(bf, 7500.0);
    const QVector<CashEntry> rows = ListEntries(cn, QStringLiteral("2026-12-01"), QStringLiteral("2027-02-28"), 0, 0);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[1].code, lateDec);
    EXPECT_EQ(rows[1].typeName, QStringLiteral("현금"));
    EXPECT_EQ(RunningBalances(bf, rows), (QVector<double>{10500, 9500, 10200, 10250}));

    // The rebuild makes the same rows from the entries; again, the same.
    const QStringList kept = transfer();
    EXPECT_EQ(store.RebuildBalances(), 3);   // months with entries only
    EXPECT_EQ(transfer(), (QStringList{"2026-11=7500", "2026-12=9500", "2027-01=10200"}));
    store.RebuildBalances();
    EXPECT_EQ(transfer(), (QStringList{"2026-11=7500", "2026-12=9500", "2027-01=10200"}));
    EXPECT_EQ(kept.mid(1), transfer());
}

TEST_F(CashBookRules, EditsOfOldEntriesMoveTheMonthRowsFromTheirMonthOn)
{
    const long nov = Seed::cashEntry(QStringLiteral("2026-11-10"), QStringLiteral("매출"), 1000, 300);
    const long feb = Seed::cashEntry(QStringLiteral("2027-02-01"), QStringLiteral("매출"), 1000, 0);
    Seed::transferRow(QStringLiteral("2026-10"), 0);
    Seed::transferRow(QStringLiteral("2026-11"), 700);
    Seed::transferRow(QStringLiteral("2026-12"), 700);
    Seed::transferRow(QStringLiteral("2027-01"), 700);

    store.EditColumn(feb, CashColumn::Income, 1500);   // current month: no row moves
    EXPECT_EQ(transfer(), (QStringList{"2026-10=0", "2026-11=700", "2026-12=700", "2027-01=700"}));
    store.EditColumn(nov, CashColumn::Income, 1500);   // +500 from November on
    store.EditColumn(nov, CashColumn::Outlay, 100);    // +200
    EXPECT_EQ(transfer(), (QStringList{"2026-10=0", "2026-11=1400", "2026-12=1400", "2027-01=1400"}));
    store.EditColumn(nov, CashColumn::Date, QStringLiteral("2026-11-30"));   // same month: nothing
    EXPECT_EQ(transfer(), (QStringList{"2026-10=0", "2026-11=1400", "2026-12=1400", "2027-01=1400"}));
    // Moved back to September: only October and... the rows before November gain the net of 1,400.
    store.EditColumn(nov, CashColumn::Date, QStringLiteral("2026-09-05"));
    EXPECT_EQ(transfer(), (QStringList{"2026-08=0", "2026-10=1400", "2026-11=1400", "2026-12=1400", "2027-01=1400"}));

    CashEntry gone;
    EXPECT_TRUE(store.DeleteEntry(nov, &gone));
    EXPECT_EQ(gone.income, 1500.0);
    EXPECT_EQ(transfer(), (QStringList{"2026-08=0", "2026-10=0", "2026-11=0", "2026-12=0", "2027-01=0"}));
    EXPECT_FALSE(store.DeleteEntry(nov));   // no such entry any more: nothing moves
    EXPECT_FALSE(store.EditColumn(nov, CashColumn::Income, 5));
    EXPECT_EQ(transfer(), (QStringList{"2026-08=0", "2026-10=0", "2026-11=0", "2026-12=0", "2027-01=0"}));
}

// Whatever the edit, every stored month-end balance is what the rebuild would write for its month:
// the net of every entry dated in that month or before. Today is 2027-02-10.
TEST_F(CashBookRules, StoredMonthEndBalancesEqualTheRebuildAfterEveryEdit)
{
    enum Op { Insert, Date, Income, Outlay, Delete, Rebuild };
    const struct {
        Op op;
        char entry;          // entries are named by letters
        const char* date;    // Insert, Date
        double amount;       // Insert (net: income when positive, else outlay), Income, Outlay
    } edits[] = {
        {Insert, 'A', "2026-09-15", 1000},
        {Insert, 'B', "2026-11-05", 500},
        {Insert, 'C', "2027-02-03", 300},
        {Income, 'A', nullptr, 1500},
        {Date, 'B', "2027-01-10"},        // forward over a month whose row is missing
        {Date, 'B', "2026-10-20"},        // back again
        {Outlay, 'C', nullptr, 100},      // the current month
        {Date, 'C', "2026-12-24"},        // from the current month into the past
        {Date, 'A', "2026-09-30"},        // the same month
        {Insert, 'D', "2026-12-31", -700},
        {Delete, 'B'},
        {Date, 'D', "2027-02-01"},        // from the past into the current month
        {Date, 'A', "2027-01-05"},
        {Rebuild},
        {Date, 'C', "2026-07-01"},        // back over months without rows
        {Insert, 'E', "2025-12-31", 250}, // the year before
        {Date, 'E', "2026-08-15"},
        {Outlay, 'E', nullptr, 50},
        {Date, 'A', "2025-11-11"},
        {Delete, 'C'},
    };
    QMap<char, long> codes;
    int step = 0;
    for (const auto& e : edits) {
        SCOPED_TRACE(::testing::Message() << "edit " << ++step);
        switch (e.op) {
        case Insert:
            codes[e.entry] = store.InsertEntry(QString::fromLatin1(e.date), QStringLiteral("매출"), 1);
            store.EditColumn(codes[e.entry], e.amount >= 0 ? CashColumn::Income : CashColumn::Outlay, std::abs(e.amount));
            break;
        case Date: store.EditColumn(codes[e.entry], CashColumn::Date, QString::fromLatin1(e.date)); break;
        case Income: store.EditColumn(codes[e.entry], CashColumn::Income, e.amount); break;
        case Outlay: store.EditColumn(codes[e.entry], CashColumn::Outlay, e.amount); break;
        case Delete: EXPECT_TRUE(store.DeleteEntry(codes[e.entry])); break;
        case Rebuild: store.RebuildBalances(); break;
        }
        const QStringList rows = transfer();
        for (const QString& row : rows) {
            const QString month = row.section(u'=', 0, 0);
            EXPECT_LT(month, QStringLiteral("2027-02")) << row.toStdString();
            const double balance = GetSQLValue(QStringLiteral("SELECT SUM(income - outlay) FROM cashbook WHERE LEFT(sDate, 7) <= '%1'")
                                                   .arg(month)).toDouble();
            EXPECT_EQ(row.section(u'=', 1).toDouble(), balance) << row.toStdString();
        }
    }
    // And the rebuild itself agrees on every month it writes that was stored.
    const QStringList stored = transfer();
    store.RebuildBalances();
    for (const QString& row : transfer())
        if (stored.filter(row.left(8)).size() == 1) EXPECT_TRUE(stored.contains(row)) << row.toStdString();
}

// Entries kept at more decimals than 금액소수점수 (0) shows: every month-end balance is the sum of the
// amounts as the cash book shows them (1,000.5 counts 1,001), whether the rebuild writes it, an insert
// makes the missing month, or an edit, a move or a delete of an old entry moves it.
TEST_F(CashBookRules, MonthEndBalancesAreTheSumsOfTheAmountsAsShown)
{
    Seed::cashEntry(QStringLiteral("2026-10-20"), QStringLiteral("매출"), 250.5, 0);
    QVector<long> nov;
    for (const char* day : {"2026-11-02", "2026-11-03", "2026-11-04", "2026-11-05"})
        nov << Seed::cashEntry(QString::fromLatin1(day), QStringLiteral("매출"), 1000.5, 0);
    Seed::cashEntry(QStringLiteral("2026-11-20"), QStringLiteral("식대"), 0, 300.5);
    Seed::cashEntry(QStringLiteral("2026-12-10"), QStringLiteral("이자"), 0.5, 0);

    EXPECT_EQ(GetCashBookPrevBaln(cn, QStringLiteral("2026-12-01"), 0, 0), 3954.0);
    const QVector<double> running = RunningBalances(0, ListEntries(cn, QStringLiteral("2026-11-01"), QStringLiteral("2026-11-30"), 0, 0));
    EXPECT_EQ(running, (QVector<double>{1001, 2002, 3003, 4004, 3703}));

    EXPECT_EQ(store.RebuildBalances(), 3);
    EXPECT_EQ(amounts(), (std::vector<std::string>{"2026-10=251", "2026-11=3954", "2026-12=3955"}));
    store.EditColumn(nov[0], CashColumn::Income, 2000);   // 1,001 -> 2,000
    EXPECT_EQ(amounts(), (std::vector<std::string>{"2026-10=251", "2026-11=4953", "2026-12=4954"}));
    store.EditColumn(nov[1], CashColumn::Date, QStringLiteral("2026-10-31"));   // September's row is made
    EXPECT_EQ(amounts(), (std::vector<std::string>{"2026-09=0", "2026-10=1252", "2026-11=4953", "2026-12=4954"}));
    EXPECT_TRUE(store.DeleteEntry(nov[1]));
    EXPECT_EQ(amounts(), (std::vector<std::string>{"2026-09=0", "2026-10=251", "2026-11=3952", "2026-12=3953"}));
    store.RebuildBalances();
    EXPECT_EQ(amounts(), (std::vector<std::string>{"2026-10=251", "2026-11=3952", "2026-12=3953"}));

    // A January entry makes December's row from the balance brought forward as shown.
    ExecuteSQL(QStringLiteral("DELETE FROM transfer"));
    CashBookStore::ResetLastCheckedMonth();
    store.InsertEntry(QStringLiteral("2027-01-05"), QStringLiteral("매출"), 1);
    EXPECT_EQ(amounts(), (std::vector<std::string>{"2026-12=3953"}));
}

// At two amount decimals a month-end balance moves by exactly the change: 0.1 + 0.2 is 0.3, not the
// 0.30000000000000004 of a binary addition.
TEST_F(CashBookRules, MonthEndBalancesMoveByTheChangeWithoutBinaryRemainders)
{
    g_lAmountDecimals = 2;
    CashBookStore cents(cn);
    const long e = Seed::cashEntry(QStringLiteral("2026-11-03"), QStringLiteral("매출"), 0.1, 0);
    cents.RebuildBalances();
    EXPECT_TRUE(cents.EditColumn(e, CashColumn::Income, 0.3));
    EXPECT_EQ(amounts(), (std::vector<std::string>{"2026-10=0", "2026-11=0.3"}));
}

// A large month and then one that takes nearly all of it out: at every amount decimals each balance,
// wherever it is made, is held at the decimals (at 2 decimals 100,000.01 - 97,442.02 is 2,557.99, not
// the 2,557.9899999999907 of a binary subtraction): the balance brought forward, the running balance,
// the rows the rebuild writes, the rows an edit, a move and a delete of an old entry move, and the
// row an insert makes. The rows are read back as stored, with every digit the double holds.
TEST_F(CashBookRules, EveryBalanceIsHeldAtTheAmountDecimalsWhereverItIsMade)
{
    const struct {
        int decimals;
        double octIncome, novOutlay, decIncome, octIncomeEdited;
        const char* broughtToDecember;
        // September (no amounts), October, November and December after the rebuild, the edit of
        // October's income, the move of November's entry into December and the delete of December's
        // income; then December alone, made by an insert of January into an emptied table.
        const char* rows[5];
    } cases[] = {
        {0, 100000, 97442, 1, 100002, "2558",
         {"0 100000 2558 2559", "0 100002 2560 2561", "0 100002 100002 2561", "0 100002 100002 2560", "2560"}},
        {1, 100000.3, 106005.2, 0.1, 100000.5, "-6004.9",
         {"0 100000.3 -6004.9 -6004.8", "0 100000.5 -6004.7 -6004.6", "0 100000.5 100000.5 -6004.6", "0 100000.5 100000.5 -6004.7",
          "-6004.7"}},
        {2, 100000.01, 97442.02, 0.01, 100000.03, "2557.99",
         {"0 100000.01 2557.99 2558", "0 100000.03 2558.01 2558.02", "0 100000.03 100000.03 2558.02",
          "0 100000.03 100000.03 2558.01", "2558.01"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.decimals << " decimals");
        emptyBook();
        CashBookStore at(cn, c.decimals);
        Seed::cashEntry(QStringLiteral("2026-09-30"), QStringLiteral("메모"), 0, 0);
        const long oct = Seed::cashEntry(QStringLiteral("2026-10-05"), QStringLiteral("매출"), c.octIncome, 0);
        const long nov = Seed::cashEntry(QStringLiteral("2026-11-10"), QStringLiteral("매입"), 0, c.novOutlay);
        const long dec = Seed::cashEntry(QStringLiteral("2026-12-15"), QStringLiteral("이자"), c.decIncome, 0);

        EXPECT_EQ(Seed::allDigits(GetCashBookPrevBaln(cn, QStringLiteral("2026-12-01"), 0, 0, c.decimals)).toStdString(),
                  c.broughtToDecember);
        QStringList running;
        for (double b : RunningBalances(0, ListEntries(cn, QStringLiteral("2026-09-01"), QStringLiteral("2026-12-31"), 0, 0), c.decimals))
            running << Seed::allDigits(b);
        EXPECT_EQ(running.join(u' ').toStdString(), c.rows[0]);

        at.RebuildBalances();
        EXPECT_EQ(storedRows(), c.rows[0]);
        at.EditColumn(oct, CashColumn::Income, c.octIncomeEdited);
        EXPECT_EQ(storedRows(), c.rows[1]);
        at.EditColumn(nov, CashColumn::Date, QStringLiteral("2026-12-20"));
        EXPECT_EQ(storedRows(), c.rows[2]);
        EXPECT_TRUE(at.DeleteEntry(dec));
        EXPECT_EQ(storedRows(), c.rows[3]);
        ExecuteSQL(QStringLiteral("DELETE FROM transfer"));
        at.InsertEntry(QStringLiteral("2027-01-05"), QStringLiteral("매출"), 1);
        EXPECT_EQ(storedRows(), c.rows[4]);
    }
}

// Month-end rows written at 2 decimals, then 금액소수점수 set to 0: a row that an edit, a move or a
// delete of an old entry moves is stored at the decimals in force, as the sum of the amounts as the
// cash book now shows them (November's 500.30 and 500.27 show 500 each, December's 0.40 shows 0), not
// as the old row moved (1,500.57) nor as that rounded (1,501). Rows already at the decimals in force
// are moved as they are, and an edit that moves no row leaves every row as it was stored.
TEST_F(CashBookRules, ARowMadeAtMoreDecimalsThanInForceIsTheSumAsShownOnceMoved)
{
    enum Op { EditIncome, MoveDate, Delete, EditDetail };
    const struct {
        Op op;
        const char* rows;   // September (no amounts), October, November, December
    } cases[] = {
        {EditIncome, "0 500 1500 1500"},   // October's entry 0 -> 500
        {MoveDate, "0 0 1000 1000"},       // December's 0.40 into October: it shows 0
        {Delete, "0 0 500 500"},           // November's 500.30
        {EditDetail, "0 0 1000.57 1000.97"},   // moves no row: each stays as stored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case " << int(c.op));
        ExecuteSQL(QStringLiteral("DELETE FROM cashbook"));
        CashBookStore::ResetLastCheckedMonth();
        Seed::cashEntry(QStringLiteral("2026-09-30"), QStringLiteral("메모"), 0, 0);
        const long oct = Seed::cashEntry(QStringLiteral("2026-10-05"), QStringLiteral("매출"), 0, 0);
        const long nov = Seed::cashEntry(QStringLiteral("2026-11-10"), QStringLiteral("매출"), 500.30, 0);
        Seed::cashEntry(QStringLiteral("2026-11-11"), QStringLiteral("매출"), 500.27, 0);
        const long dec = Seed::cashEntry(QStringLiteral("2026-12-15"), QStringLiteral("이자"), 0.40, 0);
        CashBookStore(cn, 2).RebuildBalances();
        ASSERT_EQ(storedRows(), "0 0 1000.57 1000.97");

        CashBookStore whole(cn, 0);   // 금액소수점수 now 0
        switch (c.op) {
        case EditIncome: EXPECT_TRUE(whole.EditColumn(oct, CashColumn::Income, 500)); break;
        case MoveDate: EXPECT_TRUE(whole.EditColumn(dec, CashColumn::Date, QStringLiteral("2026-10-15"))); break;
        case Delete: EXPECT_TRUE(whole.DeleteEntry(nov)); break;
        case EditDetail: EXPECT_TRUE(whole.EditColumn(nov, CashColumn::Detail, QStringLiteral("판매"))); break;
        }
        EXPECT_EQ(storedRows(), c.rows);
        if (c.op == EditDetail) continue;   // rows kept as stored at 2 decimals
        // Each row is also the balance brought forward to the next month's first day.
        const QStringList rows = QString::fromLatin1(c.rows).split(u' ');
        const char* nextFirstDays[] = {"2026-10-01", "2026-11-01", "2026-12-01", "2027-01-01"};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Seed::allDigits(GetCashBookPrevBaln(cn, QString::fromLatin1(nextFirstDays[i]), 0, 0, 0)), rows.value(i)) << nextFirstDays[i];
    }
}

// An old entry another program left with an amount stored as no number: the month-end balances over it
// are no number either (stored so, and read back so), the months before it keep their sums, and an
// entry saved after it is saved with the missing month's row, where the row could not be written.
TEST_F(CashBookRules, MonthEndBalancesOverAnAmountStoredAsNoNumberAreNoNumber)
{
    const long oct = Seed::cashEntry(QStringLiteral("2026-10-20"), QStringLiteral("매출"), 100, 0);
    const long odd = Seed::cashEntry(QStringLiteral("2026-11-04"), QStringLiteral("x"), 0, 0);
    Seed::cashEntry(QStringLiteral("2026-12-04"), QStringLiteral("x"), 10, 0);
    ASSERT_EQ(ExecuteSQL(QStringLiteral("UPDATE cashbook SET income = 'nan' WHERE code = %1").arg(odd)), 1);

    long code = 0;
    ASSERT_NO_THROW(code = store.InsertEntry(QStringLiteral("2027-01-05"), QStringLiteral("매출"), 1));
    EXPECT_GT(code, 0);
    EXPECT_EQ(amounts(), (std::vector<std::string>{"2026-12=nan"}));

    ASSERT_NO_THROW(store.RebuildBalances());
    EXPECT_EQ(amounts(), (std::vector<std::string>{"2026-10=100", "2026-11=nan", "2026-12=nan", "2027-01=nan"}));
    EXPECT_TRUE(store.EditColumn(oct, CashColumn::Income, 150));
    EXPECT_EQ(amounts(), (std::vector<std::string>{"2026-09=0", "2026-10=150", "2026-11=nan", "2026-12=nan", "2027-01=nan"}));
}

TEST_F(CashBookRules, InsertMakesTheRowOfTheMonthBeforeOnceAndReturnsItsOwnCode)
{
    Seed::cashEntry(QStringLiteral("2026-12-20"), QStringLiteral("매출"), 800, 0);
    const long code = store.InsertEntry(QStringLiteral("2027-01-05"), QStringLiteral("식대's"), 1);
    CashEntry e;
    ASSERT_TRUE(ReadEntry(cn, code, &e));
    EXPECT_EQ(e.acntName, QStringLiteral("식대's"));   // stored with its apostrophe
    EXPECT_EQ(e.income, 0.0);
    EXPECT_EQ(transfer(), (QStringList{"2026-12=800"}));
    EXPECT_EQ(CashBookStore::LastCheckedMonth(), QStringLiteral("2026-12"));
    // A January entry: the row of December of the year before.
    CashBookStore::ResetLastCheckedMonth();
    ExecuteSQL(QStringLiteral("DELETE FROM transfer"));
    store.InsertEntry(QStringLiteral("2026-01-15"), QStringLiteral("매출"), 1);
    EXPECT_EQ(transfer(), (QStringList{"2025-12=0"}));
}

TEST_F(CashBookRules, AFailingRebuildLeavesTheBalancesAsTheyWere)
{
    Seed::cashEntry(QStringLiteral("2026-11-10"), QStringLiteral("매출"), 1000, 0);
    Seed::transferRow(QStringLiteral("2026-11"), 123);
    ASSERT_EQ(sqlite3_exec(cn.handle(),
                           "CREATE TRIGGER refuse BEFORE INSERT ON transfer BEGIN SELECT RAISE(FAIL, 'disk full'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_THROW(store.RebuildBalances(), kw::db::DbException);
    EXPECT_EQ(transfer(), (QStringList{"2026-11=123"}));
    // An insert whose month-end row can't be written is undone whole.
    const long before = GetSQLValue(QStringLiteral("SELECT COUNT(*) FROM cashbook")).toLongLong();
    EXPECT_THROW(store.InsertEntry(QStringLiteral("2026-10-05"), QStringLiteral("x"), 1), kw::db::DbException);
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT COUNT(*) FROM cashbook")).toLongLong(), before);
    EXPECT_EQ(CashBookStore::LastCheckedMonth(), QString());
}

TEST_F(CashBookRules, ListingByAccountFilters)
{
    const long bank = Seed::stlType(QStringLiteral("국민은행"), 2);
    const long bank2 = Seed::stlType(QStringLiteral("우리은행"), 2);
    Seed::cashEntry(QStringLiteral("2026-03-01"), QStringLiteral("식대"), 0, 5000, 1, QStringLiteral("점심"));
    Seed::cashEntry(QStringLiteral("2026-03-31"), QStringLiteral("야간식대"), 0, 8000, bank);
    Seed::cashEntry(QStringLiteral("2026-03-15"), QStringLiteral("매출"), 9000, 100, bank2, QStringLiteral("50%할인"));
    Seed::cashEntry(QStringLiteral("2026-04-01"), QStringLiteral("식대"), 0, 1, 1);
    auto names = [&](const AccountListFilter& f) {
        QStringList out;
        for (const AccountListRow& r : ListByAccount(cn, f)) out << r.acntName + QLatin1Char('@') + r.sDate.right(2);
        return out;
    };
    AccountListFilter f{QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31")};
    EXPECT_EQ(names(f), (QStringList{"매출@15", "식대@01", "야간식대@31"}));
    f.account = QStringLiteral("식대");
    EXPECT_EQ(names(f), (QStringList{"식대@01", "야간식대@31"}));
    f.account.clear();
    f.side = 0;
    EXPECT_EQ(names(f), (QStringList{"매출@15"}));
    f.side = 1;
    EXPECT_EQ(names(f), (QStringList{"매출@15", "식대@01", "야간식대@31"}));
    f.side = 2;
    f.section = 2;
    EXPECT_EQ(names(f), (QStringList{"매출@15", "야간식대@31"}));
    f.ctype = bank;
    EXPECT_EQ(names(f), (QStringList{"야간식대@31"}));
    f = {QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31")};
    f.detailWord = QStringLiteral("50%");
    EXPECT_EQ(names(f), (QStringList{"매출@15"}));
    f.detailWord = QStringLiteral("'");   // a quote in the word is data, not SQL
    EXPECT_TRUE(names(f).isEmpty());
    EXPECT_EQ(AccountTitlesInUse(cn), (QStringList{"매출", "식대", "야간식대"}));
}

TEST_F(CashBookRules, MonthlySumsCarryNothingOver)
{
    Seed::cashEntry(QStringLiteral("2023-12-31"), QStringLiteral("매출"), 999, 0);
    Seed::cashEntry(QStringLiteral("2024-01-10"), QStringLiteral("매출"), 100, 0);
    Seed::cashEntry(QStringLiteral("2024-03-02"), QStringLiteral("매출"), 500000, 0, Seed::stlType(QStringLiteral("카드"), 3));
    Seed::cashEntry(QStringLiteral("2024-03-20"), QStringLiteral("식대"), 0, 700000);
    Seed::cashEntry(QStringLiteral("2019-05-01"), QStringLiteral("매출"), 1, 0);
    const QVector<MonthSum> sums = MonthlySums(cn, QStringLiteral("2024"));
    ASSERT_EQ(sums.size(), 12);
    EXPECT_EQ(sums[0].month, QStringLiteral("2024-01"));
    EXPECT_EQ(sums[0].balance, 100.0);
    EXPECT_EQ(sums[1].income, 0.0);
    EXPECT_EQ(sums[2].income, 500000.0);
    EXPECT_EQ(sums[2].balance, -200000.0);
    EXPECT_EQ(sums[11].month, QStringLiteral("2024-12"));
    EXPECT_EQ(CashBookYears(cn), (QStringList{"2019", "2023", "2024"}));
    for (const MonthSum& s : MonthlySums(cn, QStringLiteral("2020"))) EXPECT_EQ(s.income + s.outlay, 0.0);
}

TEST_F(CashBookRules, CodesListSearchAndKeepTheirNewCode)
{
    const long meal = InsertAccount(cn, QStringLiteral("식대"), 1);
    const long night = InsertAccount(cn, QStringLiteral("야간식대"), 1);
    const long sales = InsertAccount(cn, QStringLiteral("매출 100%"), 0);
    EXPECT_GT(night, meal);
    CodeRow r;
    ASSERT_TRUE(ReadAccount(cn, sales, &r));
    EXPECT_EQ(r.name, QStringLiteral("매출 100%"));
    EXPECT_EQ(ListAccounts(cn, -1, QString()).size(), 3);
    EXPECT_EQ(ListAccounts(cn, 0, QString()).size(), 1);
    EXPECT_EQ(ListAccounts(cn, 1, QStringLiteral("식")).size(), 2);
    EXPECT_EQ(ListAccounts(cn, -1, QStringLiteral("O'Neil")).size(), 0);
    EXPECT_EQ(UpdateAccount(cn, meal, QStringLiteral("중식대"), 1), 1);
    EXPECT_EQ(UpdateAccount(cn, 999, QStringLiteral("x"), 1), 0);
    EXPECT_EQ(DeleteAccount(cn, meal), 1);
    EXPECT_EQ(DeleteAccount(cn, meal), 0);
    // Names holding place markers are stored as typed, on insert and on update.
    for (const QString& name : {QStringLiteral("적립 %3%"), QStringLiteral("%1 %2 이월")}) {
        const long code = InsertAccount(cn, name, 1);
        ASSERT_TRUE(ReadAccount(cn, code, &r));
        EXPECT_EQ(r.name, name);
        EXPECT_EQ(UpdateAccount(cn, code, name + QStringLiteral(" (%2)"), 0), 1);
        ASSERT_TRUE(ReadAccount(cn, code, &r));
        EXPECT_EQ(r.name, name + QStringLiteral(" (%2)"));
        EXPECT_EQ(r.section, 0);
    }

    const long bank = InsertStlType(cn, QStringLiteral("국민은행"), 2);
    EXPECT_FALSE(StlTypeInUse(cn, bank));
    Seed::cashEntry(QStringLiteral("2026-01-01"), QStringLiteral("x"), 1, 0, bank);
    EXPECT_TRUE(StlTypeInUse(cn, bank));
    const QVector<CodeRow> all = ListStlTypes(cn, 0, QString());
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0].name, QStringLiteral("현금"));
    EXPECT_EQ(ListStlTypes(cn, 3, QString()).size(), 0);
}

// A search word pasted with a NUL is looked for up to the NUL, anywhere in the field: in the listing
// by account (title and description) and in the lists of the two code tables.
TEST_F(CashBookRules, SearchWordsWithANulAreLookedForUpToIt)
{
    const auto withNul = [](const char* word) { return QString::fromUtf8(word) + QChar(0) + QStringLiteral("x"); };
    Seed::cashEntry(QStringLiteral("2026-03-01"), QStringLiteral("식대"), 0, 5000, 1, QStringLiteral("점심식사"));
    Seed::cashEntry(QStringLiteral("2026-03-31"), QStringLiteral("야간식대"), 0, 8000);
    Seed::cashEntry(QStringLiteral("2026-03-15"), QStringLiteral("매출"), 9000, 0, 1, QStringLiteral("카드 점심"));
    auto names = [&](const AccountListFilter& f) {
        QStringList out;
        for (const AccountListRow& r : ListByAccount(cn, f)) out << r.acntName + QLatin1Char('@') + r.sDate.right(2);
        return out;
    };
    AccountListFilter f{QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31")};
    f.account = withNul("식");
    EXPECT_EQ(names(f), (QStringList{"식대@01", "야간식대@31"}));
    f.account.clear();
    f.detailWord = withNul("점심");
    EXPECT_EQ(names(f), (QStringList{"매출@15", "식대@01"}));

    InsertAccount(cn, QStringLiteral("식대"), 1);
    InsertAccount(cn, QStringLiteral("야간식대"), 1);
    EXPECT_EQ(ListAccounts(cn, -1, withNul("식")).size(), 2);
    InsertStlType(cn, QStringLiteral("국민은행"), 2);
    EXPECT_EQ(ListStlTypes(cn, 0, withNul("국민")).size(), 1);
}

namespace {
// A cash book figure at four decimals in units of 0.0001 won, read exactly from its double.
qint64 units4(double v) { return std::llroundl(static_cast<long double>(v) * 10000.0L); }
} // namespace

// Two incomes of 60,000,000,000.0001 and two expenses of 60,000,000,000 and 59,999,999,999, each
// typed into a new entry of December: at four decimals the book can count only up to 1,000억, so the
// second income and the second expense are refused with their reason and nothing of them is stored,
// and every balance shown, brought forward, carried or rebuilt is the exact sum of what was stored;
// at two decimals and none every amount is taken and the book closes at 1.
TEST_F(CashBookRules, EveryBalanceIsTheExactSumOrTheAmountIsRefused)
{
    const struct Typed {
        CashColumn column;
        double amount;
    } typed[] = {{CashColumn::Income, 60'000'000'000.0001},
                 {CashColumn::Income, 60'000'000'000.0001},
                 {CashColumn::Outlay, 60'000'000'000},
                 {CashColumn::Outlay, 59'999'999'999}};
    const struct {
        int decimals;
        const char* refusals[4];   // "" for an amount taken
        const char* running;       // the running balances of December
        const char* stored;        // November and December as moved, December and January rebuilt
    } cases[] = {
        {4,
         {"", "수입 60,000,000,000.0001원을 저장하면 현금출납장 전체의 수입 합계가 120,000,000,000.0002원이 되어, 금액소수점수 "
              "4자리로 정확히 계산할 수 있는 범위(1,000억원 미만)를 벗어납니다.\r\n잔액과 합계가 틀리게 되므로 저장하지 않았습니다.",
          "",
          "지출 59,999,999,999.0000원을 저장하면 현금출납장 전체의 지출 합계가 119,999,999,999.0000원이 되어, 금액소수점수 "
          "4자리로 정확히 계산할 수 있는 범위(1,000억원 미만)를 벗어납니다.\r\n잔액과 합계가 틀리게 되므로 저장하지 않았습니다."},
         "60,000,000,000.0001 60,000,000,000.0001 0.0001 0.0001", "0 0.0001|0.0001 0.0001"},
        {2, {"", "", "", ""}, "60,000,000,000.00 120,000,000,000.00 60,000,000,000.00 1.00", "0 1|1 1"},
        {0, {"", "", "", ""}, "60,000,000,000 120,000,000,000 60,000,000,000 1", "0 1|1 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.decimals << " decimals");
        emptyBook();
        CashBookStore at(cn, c.decimals);
        // A January entry first makes December's month-end row, which the December amounts then move.
        at.InsertEntry(QStringLiteral("2027-01-05"), QStringLiteral("메모"), 1);
        const QString shown = c.decimals ? QStringLiteral("#,##0.") + QString(c.decimals, u'0') : QStringLiteral("#,##0");
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i + 1);
            const long code = at.InsertEntry(QStringLiteral("2026-12-0%1").arg(i + 1), QStringLiteral("매출"), 1);
            QString refusal;
            try {
                EXPECT_TRUE(at.EditColumn(code, typed[i].column, typed[i].amount));
            } catch (const CashAmountRefused& e) {
                refusal = e.why();
            }
            EXPECT_EQ(refusal.toStdString(), c.refusals[i]);
            CashEntry e;
            ASSERT_TRUE(ReadEntry(cn, code, &e));
            EXPECT_EQ(e.income + e.outlay, refusal.isEmpty() ? typed[i].amount : 0.0);
        }
        QStringList running;
        for (double b : RunningBalances(0, ListEntries(cn, QStringLiteral("2026-12-01"), QStringLiteral("2026-12-31"), 0, 0), c.decimals))
            running << kw::text::FormatNumber(b, shown);
        EXPECT_EQ(running.join(u' ').toStdString(), c.running);
        EXPECT_EQ(kw::text::FormatNumber(GetCashBookPrevBaln(cn, QStringLiteral("2027-01-01"), 0, 0, c.decimals), shown),
                  running.last());
        const QStringList stored = QString::fromUtf8(c.stored).split(u'|');
        EXPECT_EQ(storedRows(), stored[0].toStdString());
        at.RebuildBalances();
        EXPECT_EQ(storedRows(), stored[1].toStdString());
    }
}

// Random books at four decimals, every amount typed into the store as the window types it and checked
// against an exact count in units of 0.0001 won: an amount is refused exactly when it would take the
// whole book's income or outlay to 1,000억, and otherwise every running balance and every month-end
// balance, moved by the edits and rebuilt, is the exact sum of the stored entries.
TEST_F(CashBookRules, RandomBooksAtFourDecimalsAgreeWithAnExactCount)
{
    constexpr qint64 kLimit = 1'000'000'000'000'000;   // 1,000억 in units
    CashBookStore at(cn, 4);
    struct Model {
        QString date;
        qint64 in = 0, out = 0;
    };
    for (unsigned seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        emptyBook();
        std::mt19937_64 rnd(seed);
        const auto pick = [&](qint64 n) { return qint64(rnd() % quint64(n)); };
        const auto randomDate = [&] {
            const QDate d = QDate(2026, 9, 1).addDays(int(pick(160)));   // September to early February
            return d.toString(QStringLiteral("yyyy-MM-dd"));
        };
        QMap<long, Model> book;
        int refused = 0;
        for (int step = 0; step < 50; ++step) {
            SCOPED_TRACE(step);
            const int op = int(pick(10));
            if (op < 4 || book.isEmpty()) {
                const QString date = randomDate();
                book[at.InsertEntry(date, QStringLiteral("매출"), 1)] = {date};
                continue;
            }
            const long code = std::next(book.begin(), pick(book.size())).key();
            Model& m = book[code];
            if (op == 4) {
                m.date = randomDate();
                at.EditColumn(code, CashColumn::Date, m.date);
                continue;
            }
            if (op == 5) {
                EXPECT_TRUE(at.DeleteEntry(code));
                book.remove(code);
                continue;
            }
            // An amount of up to 400억 with four decimals.
            const qint64 units = pick(400'000'000'000'000);
            const bool income = op < 8;
            Model now = m;
            (income ? now.in : now.out) = units;
            qint64 in = 0, out = 0;
            for (auto it = book.begin(); it != book.end(); ++it) {
                const Model& e = it.key() == code ? now : it.value();
                in += e.in;
                out += e.out;
            }
            const bool beyond = (income && now.in > m.in && in >= kLimit) || (!income && now.out > m.out && out >= kLimit);
            bool wasRefused = false;
            try {
                at.EditColumn(code, income ? CashColumn::Income : CashColumn::Outlay, double(units) / 10000);
            } catch (const CashAmountRefused&) {
                wasRefused = true;
            }
            EXPECT_EQ(wasRefused, beyond) << units;
            if (!wasRefused) m = now;
            refused += wasRefused;
        }
        // Every running balance of the whole book and every month-end balance.
        QVector<QPair<QPair<QString, long>, qint64>> ordered;
        for (auto it = book.begin(); it != book.end(); ++it) ordered.append({{it->date, it.key()}, it->in - it->out});
        std::sort(ordered.begin(), ordered.end());
        const QVector<double> running =
            RunningBalances(0, ListEntries(cn, QStringLiteral("2000-01-01"), QStringLiteral("2099-12-31"), 0, 0), 4);
        ASSERT_EQ(running.size(), ordered.size());
        qint64 balance = 0;
        QMap<QString, qint64> monthEnd;
        for (int i = 0; i < ordered.size(); ++i) {
            balance += ordered[i].second;
            monthEnd[ordered[i].first.first.left(7)] = balance;
            EXPECT_EQ(units4(running[i]), balance) << "entry " << i;
        }
        const auto checkRows = [&](const char* how) {
            const auto rs = cn.query(QStringLiteral("SELECT sMonth, amount FROM transfer"));
            for (; rs && !rs->eof(); rs->moveNext()) {
                const QString month = rs->value(0).toString();
                const auto after = monthEnd.upperBound(month);
                const qint64 expected = after == monthEnd.begin() ? 0 : std::prev(after).value();
                EXPECT_EQ(units4(rs->value(1).toDouble()), expected) << how << ' ' << month.toStdString();
            }
        };
        checkRows("moved");
        at.RebuildBalances();
        checkRows("rebuilt");
        EXPECT_GT(refused, 0);
    }
}

// A book taken past fifteen digits by more decimals than it was entered at (999,999,999,999 entered
// at 2, read at 4 beside amounts of 1,000.125): every sum of it (a balance brought forward, the
// running balances, a month's and the year's sums) is the exact sum of the amounts as shown, held as
// the double nearest to it, where sums carried at fifteen digits miss the last decimals. The four
// decimals that take the book past what it counts exactly are named with the total; two are not.
TEST_F(CashBookRules, ABookPastFifteenDigitsIsSummedExactlyAndTheDecimalsThatTakeItThereAreNamed)
{
    emptyBook();
    Seed::cashEntry(QStringLiteral("2026-12-01"), QStringLiteral("이월"), 999'999'999'999, 0);
    for (int day = 2; day <= 4; ++day) Seed::cashEntry(QStringLiteral("2026-12-0%1").arg(day), QStringLiteral("매출"), 1'000.125, 0);
    Seed::cashEntry(QStringLiteral("2026-12-05"), QStringLiteral("식대"), 0, 0.0125);
    // A figure with the digits that tell two doubles of this size apart, and the double nearest to a
    // decimal written out.
    const auto digits = [](double v) { return QString::number(v, 'f', 6).toStdString(); };
    const auto exact = [&](const char* decimal) { return digits(std::strtod(decimal, nullptr)); };
    std::vector<std::string> running;
    for (double b : RunningBalances(0, ListEntries(cn, QStringLiteral("2026-12-01"), QStringLiteral("2026-12-31"), 0, 0), 4))
        running.push_back(digits(b));
    EXPECT_EQ(running, (std::vector<std::string>{exact("999999999999"), exact("1000000000999.125"), exact("1000000001999.25"),
                                                 exact("1000000002999.375"), exact("1000000002999.3625")}));
    EXPECT_EQ(digits(GetCashBookPrevBaln(cn, QStringLiteral("2027-01-01"), 0, 0, 4)), exact("1000000002999.3625"));
    MonthSum year;
    const QVector<MonthSum> months = MonthlySums(cn, QStringLiteral("2026"), 4, &year);
    for (const MonthSum& s : {months[11], year}) {
        SCOPED_TRACE(s.month.toStdString());
        EXPECT_EQ(digits(s.income), exact("1000000002999.375"));
        EXPECT_EQ(digits(s.outlay), exact("0.0125"));
        EXPECT_EQ(digits(s.balance), exact("1000000002999.3625"));
    }
    EXPECT_EQ(CashBookPastExactAt(cn, 2).toStdString(), "");
    EXPECT_EQ(CashBookPastExactAt(cn, 4).toStdString(),
              "현금출납장 전체의 수입 합계 1,000,000,002,999.3750원은 금액소수점수 4자리로 정확히 계산할 수 있는 범위(1,000억원 "
              "미만)를 벗어납니다.\r\n4자리로 바꾸면 현금출납장의 잔액과 합계가 마지막 자리에서 틀릴 수 있고, 합계를 늘리는 금액은 "
              "저장되지 않습니다.");
}
