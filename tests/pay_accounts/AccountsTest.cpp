// The pay accounts rules, headless: the register's query, names, rates, and deletes with the in-use
// guard and the statutory protection.
#include "TestEnv.h"
#include "builders/AccountBuilders.h"
#include "core/db/modMDB_Func.h"
#include "pay/Accounts.h"
#include <gtest/gtest.h>

using namespace kw::pay;

namespace {
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class AccountsRules : public ::testing::Test {
protected:
    void SetUp() override { Seed::exampleRates(); }
    TestEnv env{true};
    kw::db::Connection& cn = *g_cnMain;

    QStringList names(const QVector<Account>& list)
    {
        QStringList out;
        for (const Account& a : list) out << a.slist;
        return out;
    }
    long count(const QString& where) { return GetRecordCount(QStringLiteral("gejung"), where); }
};

TEST_F(AccountsRules, TheListLeavesOutTheReservedRowAndShowsDeductionsFirst)
{
    const long meal = Seed::allowance(U("식대"), 1);
    const QVector<Account> all = ListAccounts(cn, QString(), FilterAll);
    ASSERT_EQ(all.size(), 10);
    // Deductions by code, then allowances by code.
    QVector<long> codes;
    for (const Account& a : all) codes << a.code;
    EXPECT_EQ(codes, (QVector<long>{2, 3, 4, 5, 6, 7, 8, 9, 10, meal}));

    EXPECT_EQ(names(ListAccounts(cn, QString(), FilterAllowances)),
              (QStringList{U("연장근로수당"), U("야간근로가산수당"), U("휴일근로시간수"), U("식대")}));
    EXPECT_EQ(ListAccounts(cn, QString(), FilterDeductions).size(), 6);
}

TEST_F(AccountsRules, SearchMatchesNamesAndRemarksAndStatutoryRowsShowTheirRate)
{
    // "4.5" is in the pension's remark "기준소득월액*4.5%", not only in its rate.
    const QVector<Account> hit = ListAccounts(cn, QStringLiteral("4.5"), FilterAll);
    ASSERT_EQ(hit.size(), 1);
    EXPECT_EQ(hit[0].slist, U("국민연금"));
    EXPECT_EQ(RegisterMemo(hit[0]), U("적용률 : 4.5%"));

    ExecuteSQL(U("UPDATE gejung SET ipercent = 4.05 WHERE slist = '요양보험'"));
    const QVector<Account> care = ListAccounts(cn, U("요양"), FilterDeductions);
    ASSERT_EQ(care.size(), 1);
    EXPECT_EQ(RegisterMemo(care[0]), U("적용률 : 4.05%"));
    EXPECT_TRUE(ListAccounts(cn, U("요양"), FilterAllowances).isEmpty());

    // An ordinary account shows its remark.
    Seed::allowance(U("식대"), 1, U("월 10만원 한도"));
    EXPECT_EQ(RegisterMemo(ListAccounts(cn, U("식대"), FilterAll).value(0)), U("월 10만원 한도"));
}

TEST_F(AccountsRules, ApostrophesAndPlaceholdersInTextsAreStoredAsTyped)
{
    AccountInput in;
    in.name = U("O'Neil 수당 %3");
    in.remark = U("사장's rule %1");
    in.freetax = 3;
    in.regularpay = 1;
    const long code = InsertAccount(cn, in);
    ASSERT_GT(code, 10);
    const auto a = LoadAccount(cn, code);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->slist, in.name);
    EXPECT_EQ(a->bigo, in.remark);
    EXPECT_EQ(a->freetax, 3);
    EXPECT_EQ(a->regularpay, 1);
    EXPECT_EQ(a->isystem, 0);
    EXPECT_FALSE(NameOnly(cn, in.name));
    EXPECT_EQ(names(ListAccounts(cn, U("O'Neil"), FilterAll)), QStringList{in.name});
    // A text that would close the quote finds nothing and changes nothing.
    EXPECT_TRUE(ListAccounts(cn, U("' OR 1=1 OR slist = '"), FilterAll).isEmpty());
    // A pasted NUL ends the word; what comes before it is found anywhere in the name.
    EXPECT_EQ(names(ListAccounts(cn, U("Neil") + QChar(0) + U("x"), FilterAll)), QStringList{in.name});

    in.name = U("O'Neil's 수당");
    EXPECT_EQ(UpdateAccount(cn, code, in), 1);
    EXPECT_EQ(LoadAccount(cn, code)->slist, in.name);
    EXPECT_EQ(count(QStringLiteral("slist = 'O''Neil''s 수당'")), 1);
}

TEST_F(AccountsRules, ANameOrRemarkPastedWithANulIsStoredUpToIt)
{
    // As every text the program stores: what follows a pasted NUL is not kept, and the name it
    // leaves is the one the duplicate check compares.
    AccountInput in;
    in.name = U("상여수당") + QChar(0) + U("x");
    in.remark = U("메모") + QChar(0) + U("y");
    const long code = InsertAccount(cn, in);
    ASSERT_GT(code, 10);
    EXPECT_EQ(LoadAccount(cn, code)->slist, U("상여수당"));
    EXPECT_EQ(LoadAccount(cn, code)->bigo, U("메모"));
    EXPECT_FALSE(NameOnly(cn, U("상여수당") + QChar(0) + U("z")));

    in.name = U("특별수당") + QChar(0) + U("x");
    in.remark = U("비고") + QChar(0);
    EXPECT_EQ(UpdateAccount(cn, code, in), 1);
    EXPECT_EQ(LoadAccount(cn, code)->slist, U("특별수당"));
    EXPECT_EQ(LoadAccount(cn, code)->bigo, U("비고"));
}

TEST_F(AccountsRules, RatesWithDecimalsRoundTripExactly)
{
    const struct {
        const char* typed;
        double value;
        const char* shown;
    } cases[] = {{"3.545", 3.545, "3.545"}, {"4.05", 4.05, "4.05"}, {" 0.9 ", 0.9, "0.9"}, {"", 0, "0"}, {"12", 12, "12"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        double rate = -1;
        ASSERT_TRUE(ParseRate(QString::fromUtf8(c.typed), &rate));
        EXPECT_EQ(rate, c.value);
        AccountInput in;
        in.name = QStringLiteral("rate ") + QString::fromUtf8(c.typed);
        in.section = SectionDeduction;
        in.rate = rate;
        const long code = InsertAccount(cn, in);
        EXPECT_EQ(LoadAccount(cn, code)->ipercent, c.value);
        EXPECT_EQ(RateText(LoadAccount(cn, code)->ipercent), QString::fromUtf8(c.shown));
    }
    double rate = 0;
    EXPECT_FALSE(ParseRate(QStringLiteral("3,5"), &rate));
    EXPECT_FALSE(ParseRate(QStringLiteral("1; DELETE FROM gejung"), &rate));

    // A change writes the rate as a number too.
    AccountInput pension;
    pension.name = U("국민연금");
    pension.remark = U("기준소득월액*4.75%");
    pension.section = SectionDeduction;
    pension.rate = 4.75;
    EXPECT_EQ(UpdateAccount(cn, kPensionAccount, pension), 1);
    EXPECT_EQ(LoadAccount(cn, kPensionAccount)->ipercent, 4.75);
    EXPECT_EQ(LoadAccount(cn, kPensionAccount)->isystem, 1);   // the editor never writes isystem
}

TEST_F(AccountsRules, ADeductionKeepsNoRegularPayFlagAndNamesAreUniqueOverEveryRow)
{
    AccountInput in;
    in.name = U("가불금");
    in.section = SectionDeduction;
    in.regularpay = 1;
    const long code = InsertAccount(cn, in);
    EXPECT_EQ(LoadAccount(cn, code)->regularpay, 0);
    EXPECT_EQ(LoadAccount(cn, code)->isection, 1);

    for (const char* taken : {"기본급", "국민연금", "요양보험", "가불금"}) EXPECT_FALSE(NameOnly(cn, U(taken))) << taken;
    EXPECT_TRUE(NameOnly(cn, U("가불")));
}

TEST_F(AccountsRules, DeleteRefusesProtectedAndUsedAccountsAndRunsAsOneTransaction)
{
    for (long code = 1; code <= 6; ++code) EXPECT_EQ(CheckAccountDeletable(cn, code), DeleteRefusal::Protected);
    EXPECT_EQ(CheckAccountDeletable(cn, 0), DeleteRefusal::NoSelection);

    const long used = Seed::allowance(U("직책수당"));
    const long free1 = Seed::allowance(U("식대"));
    const long free2 = Seed::deduction(U("가불금"));
    Seed::accountLine(used, 50000);
    EXPECT_EQ(CheckAccountDeletable(cn, used), DeleteRefusal::InUse);
    EXPECT_EQ(CheckAccountDeletable(cn, free1), DeleteRefusal::None);

    // The long-term care row is statutory but only the in-use guard protects it.
    EXPECT_EQ(CheckAccountDeletable(cn, 7), DeleteRefusal::None);

    // One account in use: nothing of the batch is deleted.
    DeleteResult r = DeleteAccounts(cn, {free1, used, free2});
    EXPECT_EQ(r.refusal, DeleteRefusal::InUse);
    EXPECT_EQ(r.refusedCode, used);
    EXPECT_TRUE(r.deleted.isEmpty());
    EXPECT_EQ(count(QStringLiteral("code IN (%1, %2, %3)").arg(free1).arg(used).arg(free2)), 3);

    r = DeleteAccounts(cn, {free1, free2});
    EXPECT_EQ(r.refusal, DeleteRefusal::None);
    EXPECT_EQ(r.deleted, (QVector<long>{free1, free2}));
    EXPECT_EQ(count(QStringLiteral("code IN (%1, %2)").arg(free1).arg(free2)), 0);

    // A code that is already gone is reported, and the others stay.
    const long other = Seed::allowance(U("상여"));
    r = DeleteAccounts(cn, {other, free1});
    EXPECT_EQ(r.refusal, DeleteRefusal::NotFound);
    EXPECT_EQ(r.refusedCode, free1);
    EXPECT_EQ(count(QStringLiteral("code = %1").arg(other)), 1);
}
} // namespace
