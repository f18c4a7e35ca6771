// A month copied from the month before (전달급여가져오기, 전달급여로일괄변경) is paid on the chosen
// month's pay date, whatever the employee's pay type: an hourly employee's copy keeps the hours
// worked in the copied month, and takes the date of the month it is saved in, as a monthly
// employee's does, so that January's statements do not say December's pay date.
#include "ActivePayWindow.h"
#include "TestEnv.h"
#include "WidgetTestUtil.h"
#include "builders/PayBuilders.h"
#include "builders/StaffBuilders.h"
#include "controls/HCCombo.h"
#include "controls/HCDate.h"
#include "controls/HCText.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "pay/ui/frmPay.h"
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class CopiedPayDate : public ::testing::Test {
protected:
    void SetUp() override { env.setToday(QDate(2027, 1, 20)); }

    // An hourly employee (10,000 won, 150 hours a month by default) or a monthly one, and their
    // December: paid (급여지급확인 ticked) on `payDate`, the hourly one for 160 hours worked.
    static long withDecember(const QString& name, bool hourly, const QString& payDate)
    {
        Seed::Employee e;
        e.name = name;
        if (hourly) {
            e.paynum = 2;
            e.basictime = 10'000;
            e.paytime = 150;
        } else {
            e.basicmon = 2'000'000;
        }
        const long staff = Seed::employee(e);
        const long code = Seed::payMonth({.staff = staff, .month = QStringLiteral("2026-12"), .workday = hourly ? 160.0 : 31.0,
                                          .basicost = hourly ? 1'600'000.0 : 2'000'000.0,
                                          .payselect = hourly ? QStringLiteral("시급") : QStringLiteral("월급"),
                                          .cost = hourly ? QStringLiteral("시급 :10,000") : QStringLiteral("월급 :2,000,000"),
                                          .spaydate = payDate, .paycheck = 1,
                                          .lines = Seed::statutoryDeductions(0, 0, 0, 0, 0, 0)});
        EXPECT_GT(code, 0);
        return staff;
    }
    // The employee's January as stored: pay date, paid mark, worked days or hours, base pay.
    static std::string january(long staff)
    {
        return GetSQLValue(QStringLiteral("SELECT spaydate || ' ' || paycheck || ' ' || workday || ' ' || basicost FROM paylist"
                                          " WHERE scode = %1 AND sdate = '2027-01'")
                               .arg(staff))
            .toString()
            .toStdString();
    }

    TestEnv env{true};
    kwtest::PayWindowOptions options;   // pay day: the month's last day
};

} // namespace

TEST_F(CopiedPayDate, WholeStaffCopyPaysEveryPayTypeOnTheChosenMonthsDate)
{
    const long monthly = withDecember(QStringLiteral("김월급"), false, QStringLiteral("2026-12-31"));
    const long hourly = withDecember(QStringLiteral("이시급"), true, QStringLiteral("2026-12-31"));
    frmPay* w = kwtest::openActivePayWindow();
    ASSERT_EQ(w->hcmbDay[0]->Text() + w->hcmbDay[1]->Text(), QStringLiteral("202701"));
    QTest::mouseClick(w->btnFrePaybach, Qt::LeftButton);
    kwtest::pump();
    delete w;
    EXPECT_EQ(env.boxes().count(), 0);
    EXPECT_EQ(january(monthly), "2027-01-31 1 31.0 2000000.0");
    EXPECT_EQ(january(hourly), "2027-01-31 1 160.0 1600000.0");   // December's hours, January's date
}

// One employee's copy, saved with F2, under either kind of pay-day option.
TEST_F(CopiedPayDate, OneEmployeesCopyIsPaidOnTheChosenMonthsDate)
{
    struct Case {
        const char* payDay;
        const char* december;
        const char* shown;
    };
    const Case cases[] = {{"말일", "2026-12-31", "2027-01-31"}, {"10 일", "2026-12-10", "2027-01-10"}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payDay);
        g_sPayDay = QString::fromUtf8(c.payDay);
        const QString name = QStringLiteral("시급%1").arg(++n);
        const long hourly = withDecember(name, true, QString::fromUtf8(c.december));
        frmPay* w = kwtest::openActivePayWindow(1, 0, name);
        ASSERT_EQ(w->record().m_StaffCode, hourly);
        QTest::mouseClick(w->btnFrePay, Qt::LeftButton);
        kwtest::pump();
        EXPECT_EQ(w->htField[1]->Text().toStdString(), "160");
        EXPECT_EQ(w->hPayDate->Text().toStdString(), c.shown);
        kwtest::pressKey(Qt::Key_F2);
        delete w;
        EXPECT_EQ(january(hourly), std::string(c.shown) + " 1 160.0 1600000.0");
    }
}
