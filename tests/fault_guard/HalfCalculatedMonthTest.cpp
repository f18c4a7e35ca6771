// A month whose calculation stops with an error (the tax file lacks the national-pension bounds) is
// never stored half made: the pay window shows the month of the employee picked with a mark that it
// is not calculated, and F2, 전달급여가져오기 and the whole-staff copy 전달급여로일괄변경 refuse it by
// name. A whole calculation once the file is complete again makes the month good. Run under the
// programs' own application object, as the clerk meets it.
#include "../pay_entry/ActivePayWindow.h"
#include "TestEnv.h"
#include "WidgetTestUtil.h"
#include "builders/AccountBuilders.h"
#include "builders/PayBuilders.h"
#include "builders/StaffBuilders.h"
#include "controls/HCCombo.h"
#include "controls/HCText.h"
#include "core/db/modMDB_Func.h"
#include "core/db/modTaxDB.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "core/text/modRound.h"
#include "core/ui/SSPanel.h"
#include "pay/ui/frmPay.h"
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

double value(const QString& sql) { return kw::text::Val(GetSQLValue(sql).toString()); }

// The window's mark that the figures shown are not calculated.
bool markedNotCalculated(frmPay* w)
{
    const auto* mark = w->findChild<QLabel*>(QStringLiteral("lblNotCalculated"));
    return mark && mark->isVisible();
}

const QString kMissingBounds = QStringLiteral("국민연금 기준소득월액 상·하한 자료가 없어 급여를 계산할 수 없습니다.");

class HalfCalculatedMonth : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.setToday(QDate(2026, 12, 16));
        Seed::exampleRates();
        // Paid by the hour, without insurances: calculated without the pension bounds.
        gana = Seed::hourlyEmployee(QStringLiteral("가나"), 10'000, 160);
        // National pension on a base of 3,000,000: the calculation needs the bounds.
        dara = Seed::employee({.name = QStringLiteral("다라"), .basicmon = 3'000'000, .gugnum = 3'000'000, .goyong = 1});
    }

    // The data folder's tax file changed by `sql` while the program runs.
    void changeTaxFile(const char* sql)
    {
        DBTax_Close();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(taxFile().toUtf8().constData(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        ASSERT_TRUE(DBTax_Open());
    }
    // The tax file becomes one of an installation before the pension bounds were shipped, or the
    // shipped one again.
    void dropPensionBounds() { changeTaxFile("DROP TABLE pensionbound; PRAGMA user_version = 0"); }
    void shipTaxFileAgain()
    {
        DBTax_Close();
        QFile::remove(taxFile());
        ASSERT_TRUE(QFile::copy(TestEnv::templateFolder() + QStringLiteral("/dbTaxList.mdb"), taxFile()));
        QFile(taxFile()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(DBTax_Open());
    }
    QString taxFile() const { return env.dataFolder() + QStringLiteral("/dbTaxList.mdb"); }
    // With the shipped file back, a base pay of 3,000,000 typed again calculates the whole month
    // and F2 stores it.
    void shipTaxFileAgainAndSave(frmPay* w)
    {
        shipTaxFileAgain();
        w->htField[2]->txtBox->setFocus();
        w->htField[2]->txtBox->selectAll();
        paywindow::type(QStringLiteral("3000000"));
        paywindow::key(Qt::Key_Tab);
        EXPECT_FALSE(markedNotCalculated(w));
        press(w, Qt::Key_F2);
        ASSERT_EQ(months(QStringLiteral("2026-12")), 1);
    }

    // The boxes shown since the last look, joined.
    QString boxesSince(int from)
    {
        QStringList texts;
        for (int i = from; i < env.boxes().count(); ++i) texts << env.boxes().shown()[i].text;
        return texts.join(QStringLiteral(" / "));
    }
    static void press(frmPay* w, Qt::Key k)
    {
        w->htField[11]->SetFocus();
        paywindow::pump();
        paywindow::key(k);
    }
    static long months(const QString& month) { return GetRecordCount(QStringLiteral("paylist"), QStringLiteral("sdate = '%1'").arg(month)); }

    TestEnv env{true};
    kwtest::PayWindowOptions options;
    long gana = 0, dara = 0;
};

} // namespace

// Picked while the bounds are missing, 다라's December is shown as it stands (31 days, not the
// hours of the employee shown before), marked, and neither F2 nor a copy of November stores it. With
// the shipped file back a calculation makes it good and F2 stores the premium.
TEST_F(HalfCalculatedMonth, F2AndTheCopyRefuseItUntilAWholeCalculationFinishes)
{
    ASSERT_GT(Seed::payMonth({.staff = dara, .month = QStringLiteral("2026-11"), .workday = 30, .basicost = 3'000'000,
                              .cost = QStringLiteral("월급 :3,000,000"),
                              .lines = Seed::statutoryDeductions(135'000, 0, 0, 0, 0, 0)}),
              0);
    const QStringList november = Seed::storedPayRecord(long(value(QStringLiteral("SELECT code FROM paylist WHERE sdate = '2026-11'"))));
    frmPay* w = kwtest::openActivePayWindow();
    ASSERT_EQ(w->pnlName[0]->Caption(), QStringLiteral("가나"));
    ASSERT_EQ(w->htField[1]->Text(), QStringLiteral("160"));
    EXPECT_FALSE(markedNotCalculated(w));
    dropPensionBounds();

    int seen = env.boxes().count();
    paywindow::clickCell(w->spList[2], 2, 2);
    EXPECT_EQ(env.boxes().count() - seen, 1) << boxesSince(seen).toStdString();
    EXPECT_TRUE(boxesSince(seen).contains(kMissingBounds)) << boxesSince(seen).toStdString();
    EXPECT_EQ(w->pnlName[0]->Caption(), QStringLiteral("다라"));
    EXPECT_EQ(w->htField[1]->Text(), QStringLiteral("31"));
    EXPECT_TRUE(markedNotCalculated(w));

    const QString refusal = QStringLiteral("[다라]님의 2026년 12월 급여는 계산을 마치지 못해 저장하지 않았습니다.");
    for (const char* step : {"F2", "copy, then F2"}) {
        SCOPED_TRACE(step);
        seen = env.boxes().count();
        if (QByteArray(step) != "F2") {
            QTest::mouseClick(w->btnFrePay, Qt::LeftButton);
            paywindow::pump();
            EXPECT_TRUE(boxesSince(seen).contains(kMissingBounds)) << boxesSince(seen).toStdString();
            EXPECT_EQ(w->hcmbDay[1]->Text(), QStringLiteral("12"));
            EXPECT_TRUE(markedNotCalculated(w));
        }
        press(w, Qt::Key_F2);
        EXPECT_TRUE(boxesSince(seen).contains(refusal)) << boxesSince(seen).toStdString();
        EXPECT_TRUE(boxesSince(seen).contains(kMissingBounds)) << boxesSince(seen).toStdString();
        EXPECT_EQ(months(QStringLiteral("2026-12")), 0);
    }
    EXPECT_EQ(Seed::storedPayRecord(long(value(QStringLiteral("SELECT code FROM paylist WHERE sdate = '2026-11'")))), november);

    // The shipped file back: the base pay typed again calculates the whole month.
    shipTaxFileAgainAndSave(w);
    EXPECT_EQ(value(QStringLiteral("SELECT gcost FROM gejunglist WHERE sdate = '2026-12' AND gcode = 2")), 135'000);
    EXPECT_EQ(value(QStringLiteral("SELECT recost FROM paylist WHERE sdate = '2026-12'")), 2'865'000);
    delete w;
}

// Opened while the bounds are missing, with 다라 the first employee listed: the window opens on
// 다라's December, marked, after one box that names the cause, and F2 refuses it.
TEST_F(HalfCalculatedMonth, TheWindowOpensOnAFirstMonthItCannotCalculate)
{
    dropPensionBounds();
    const int seen = env.boxes().count();
    frmPay* w = kwtest::openActivePayWindow(1, 0, QStringLiteral("다라"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(env.boxes().count() - seen, 1) << boxesSince(seen).toStdString();
    EXPECT_TRUE(boxesSince(seen).contains(kMissingBounds)) << boxesSince(seen).toStdString();
    EXPECT_EQ(w->pnlName[0]->Caption(), QStringLiteral("다라"));
    EXPECT_EQ(w->htField[1]->Text(), QStringLiteral("31"));
    EXPECT_TRUE(markedNotCalculated(w));
    press(w, Qt::Key_F2);
    EXPECT_TRUE(boxesSince(seen).contains(QStringLiteral("[다라]님의 2026년 12월 급여는 계산을 마치지 못해 저장하지 않았습니다.")))
        << boxesSince(seen).toStdString();
    EXPECT_EQ(months(QStringLiteral("2026-12")), 0);
    delete w;
}

// The whole-staff copy saves the months it could calculate and names the one it could not.
TEST_F(HalfCalculatedMonth, TheWholeStaffCopySavesTheOthersAndNamesIt)
{
    for (const long who : {gana, dara})
        ASSERT_GT(Seed::payMonth({.staff = who, .month = QStringLiteral("2026-11"), .workday = 30, .basicost = 1'600'000,
                                  .payselect = QString(), .lines = Seed::statutoryDeductions(0, 0, 0, 0, 0, 0)}),
                  0);
    frmPay* w = kwtest::openActivePayWindow();
    dropPensionBounds();
    const int seen = env.boxes().count();
    QTest::mouseClick(w->btnFrePaybach, Qt::LeftButton);
    paywindow::pump();
    const QString shown = boxesSince(seen);
    EXPECT_TRUE(shown.contains(QStringLiteral("[다라]님의 2026년 12월 급여는 계산을 마치지 못해 저장하지 않았습니다."))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(kMissingBounds)) << shown.toStdString();
    EXPECT_EQ(GetRecordCount(QStringLiteral("paylist"), QStringLiteral("sdate = '2026-12' AND scode = %1").arg(gana)), 1);
    EXPECT_EQ(GetRecordCount(QStringLiteral("paylist"), QStringLiteral("sdate = '2026-12' AND scode = %1").arg(dara)), 0);
    // The window shows the last employee's month, marked.
    EXPECT_EQ(w->pnlName[0]->Caption(), QStringLiteral("다라"));
    EXPECT_TRUE(markedNotCalculated(w));
    delete w;
}

// An income-tax table emptied in the data folder's tax file (its version kept, so no renewal
// replaces it) has no tax for 마바's 3,000,000: the window opens on the month with one box naming the
// table, the pay and the file, marked, and F2 refuses it, where the month was stored with an income
// tax of 0. With the shipped file back the month stores the table's tax.
TEST_F(HalfCalculatedMonth, AnEmptiedIncomeTaxTableStopsTheMonthAndF2RefusesIt)
{
    g_bIncomeTaxAuto = true;
    Seed::employee({.name = QStringLiteral("마바"), .basicmon = 3'000'000, .gugnum = 3'000'000, .goyong = 7, .poptax = 1});
    changeTaxFile("DELETE FROM incometax");

    const QString missing = QStringLiteral("세액표 파일의 근로소득 간이세액표(incometax)에 월 과세급여 3,000,000원이 드는 구간의 자료가 없어 "
                                           "급여를 계산할 수 없습니다.");
    const int seen = env.boxes().count();
    frmPay* w = kwtest::openActivePayWindow(1, 0, QStringLiteral("마바"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(env.boxes().count() - seen, 1) << boxesSince(seen).toStdString();
    EXPECT_TRUE(boxesSince(seen).contains(missing)) << boxesSince(seen).toStdString();
    EXPECT_TRUE(boxesSince(seen).contains(taxFile())) << boxesSince(seen).toStdString();
    EXPECT_EQ(w->pnlName[0]->Caption(), QStringLiteral("마바"));
    EXPECT_TRUE(markedNotCalculated(w));
    press(w, Qt::Key_F2);
    EXPECT_TRUE(boxesSince(seen).contains(QStringLiteral("[마바]님의 2026년 12월 급여는 계산을 마치지 못해 저장하지 않았습니다.")))
        << boxesSince(seen).toStdString();
    EXPECT_EQ(months(QStringLiteral("2026-12")), 0);

    shipTaxFileAgainAndSave(w);
    const double tax = value(QStringLiteral("SELECT gcost FROM gejunglist WHERE sdate = '2026-12' AND gcode = 5"));
    EXPECT_EQ(tax, kw::text::Val(GetTaxSQLValue(QStringLiteral("SELECT tax1 FROM incometax WHERE upcost = 3000")).toString()));
    EXPECT_GT(tax, 0);
    EXPECT_EQ(value(QStringLiteral("SELECT gcost FROM gejunglist WHERE sdate = '2026-12' AND gcode = 6")), RoundDown(tax * 0.1, -1));
    delete w;
}
