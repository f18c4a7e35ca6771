// A statutory tables file of an older installation lacks the pension bounds: the pay window tells the
// clerk which file lacks what, and stays open with what was typed; a pay window opened then opens too.
#include "TestEnv.h"
#include "builders/AccountBuilders.h"
#include "controls/HCText.h"
#include "core/db/modMDB_Func.h"
#include "core/db/modTaxDB.h"
#include "core/modGlobal.h"
#include "pay/ui/frmPay.h"
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <sqlite3.h>

TEST(MissingStatutoryTable, ThePayWindowNamesTheFileAndStaysOpen)
{
    TestEnv env{true};
    Seed::exampleRates();
    env.setToday(QDate(2024, 5, 20));
    g_iInsuranceAuto = 1;
    g_bIncomeTaxAuto = false;
    g_bPensionOnPayChange = true;
    ExecuteSQL(QStringLiteral("INSERT INTO staff (sacode, hname, paynum, payselect, basicmon, gugnum, goyong, staff_in)"
                              " VALUES ('S1', '김철수', 1, '월급', 2000000, 2000000, 7, '2020-01-01')"));
    auto* w = new frmPay;
    w->SetFormMode(1, nullptr, 0);
    w->show();
    QApplication::setActiveWindow(w);
    QApplication::processEvents();

    // The tax file becomes one of an installation before the pension bounds were shipped.
    DBTax_Close();
    const QString taxFile = env.dataFolder() + QStringLiteral("/dbTaxList.mdb");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(taxFile.toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DROP TABLE pensionbound; PRAGMA user_version = 0", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    ASSERT_TRUE(DBTax_Open());

    // A new 기본급 and Tab: the calculation needs the bounds.
    env.boxes().clear();
    w->htField[2]->txtBox->setFocus();
    w->htField[2]->txtBox->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2500000"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    const QString missing = QStringLiteral("세액표 파일에 국민연금 기준소득월액 상·하한 자료가 없어 급여를 계산할 수 없습니다.");
    ASSERT_EQ(env.boxes().count(), 1);
    const QString text = env.boxes().last().text;
    EXPECT_TRUE(text.contains(missing)) << text.toStdString();
    EXPECT_TRUE(text.contains(taxFile)) << text.toStdString();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->htField[2]->Text(), QStringLiteral("2500000"));

    // Opening another pay window (the 급여계산 menu) says the same words in one box and opens on
    // the month it could not calculate, marked so.
    env.boxes().clear();
    frmPay other;
    other.SetFormMode(1, nullptr, 0);
    ASSERT_EQ(env.boxes().count(), 1);
    EXPECT_TRUE(env.boxes().last().text.contains(missing)) << env.boxes().last().text.toStdString();
    EXPECT_TRUE(other.record().FiguresNotCalculated());
    delete w;
    g_iInsuranceAuto = 0;
    g_bIncomeTaxAuto = true;
    g_bPensionOnPayChange = false;
}
