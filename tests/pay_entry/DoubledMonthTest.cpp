// A database upgraded while it held two pay records of one employee and month has no unique index
// on them: each record still saves, the clerk is told once which months are doubled, and the
// start adds the index once the spare record is gone.
#include "TestEnv.h"
#include "builders/AccountBuilders.h"
#include "builders/PayBuilders.h"
#include "controls/HCText.h"
#include "core/db/modDBPatch.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "pay/ui/frmPay.h"
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {
bool indexMade()
{
    return GetSQLValue(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'idx_paylist_scode_sdate'")).toInt() == 1;
}
} // namespace

TEST(DoubledMonth, BothRecordsSaveTheClerkIsToldOnceAndTheIndexFollowsTheCleanUp)
{
    TestEnv env{true};
    Seed::exampleRates();
    env.setToday(QDate(2024, 5, 20));
    g_iInsuranceAuto = 0;
    ExecuteSQL(QStringLiteral("INSERT INTO staff (sacode, hname, paynum, payselect, basicmon, gugnum, goyong, staff_in)"
                              " VALUES ('S1', '김철수', 1, '월급', 2000000, 2000000, 7, '2020-01-01')"));
    const long kim = GetIdentity();
    // The index the upgrade had to leave out, and the pair it found.
    ASSERT_TRUE(g_cnMain->execute(QStringLiteral("DROP INDEX idx_paylist_scode_sdate")));
    long twins[2];
    for (long& code : twins) {
        code = Seed::payMonth({.staff = kim, .month = QStringLiteral("2024-04"), .workday = 30, .basicost = 2'000'000});
        ASSERT_GT(code, 0);
    }

    // The start tells the clerk once which employee and month are doubled.
    env.boxes().clear();
    CheckLeftOutIndexes();
    ASSERT_EQ(env.boxes().count(), 1);
    const QString notice = env.boxes().last().text;
    EXPECT_TRUE(notice.startsWith(QStringLiteral("같은 사원의 같은 달 급여자료가 두 건 이상 저장되어 있습니다."))) << notice.toStdString();
    EXPECT_TRUE(notice.contains(QStringLiteral("급여내역에서")));
    EXPECT_TRUE(notice.contains(QStringLiteral("김철수  2024-04  (2건)"))) << notice.toStdString();
    CheckLeftOutIndexes();
    EXPECT_EQ(env.boxes().count(), 1);
    EXPECT_FALSE(indexMade());

    // Each of the two opens and saves with a new memo, as the clerk does it.
    for (const long code : twins) {
        SCOPED_TRACE(code);
        auto* w = new frmPay;
        w->SetFormMode(2, nullptr, code);
        w->show();
        QApplication::setActiveWindow(w);
        QApplication::processEvents();
        env.boxes().clear();
        w->htField[11]->txtBox->setFocus();
        QTest::keyClicks(w->htField[11]->txtBox, QStringLiteral("memo%1").arg(code));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        EXPECT_EQ(env.boxes().count(), 0) << (env.boxes().count() ? env.boxes().last().text.toStdString() : std::string());
        EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT bigo FROM paylist WHERE code = %1").arg(code)).toString(),
                  QStringLiteral("memo%1").arg(code));
        delete w;
    }

    // The spare record deleted, the next start makes the index; nothing more is said.
    ASSERT_EQ(ExecuteSQL(QStringLiteral("DELETE FROM paylist WHERE code = %1").arg(twins[1])), 1);
    env.boxes().clear();
    CheckLeftOutIndexes();
    EXPECT_EQ(env.boxes().count(), 0);
    EXPECT_TRUE(indexMade());
}
