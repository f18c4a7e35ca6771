// A value no amount can hold, left in a pay record or in the staff register by another program
// (an Infinity, in whatever spelling): the pay window keeps its mark through every calculation and
// copy, and the save and the whole-staff copy refuse it by name. Nothing is stored in its place.
#include "ActivePayWindow.h"
#include "TestEnv.h"
#include "WidgetTestUtil.h"
#include "builders/AccountBuilders.h"
#include "builders/PayBuilders.h"
#include "builders/StaffBuilders.h"
#include "controls/HCText.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "pay/ui/frmPay.h"
#include "platform/msg/MsgBox.h"
#include "platform/spread/fpSpread.h"
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace paywindow;

namespace {

const QString kRefused = QStringLiteral("[%1]의 값 범위초과은(는) 저장할 수 없는 값입니다.\r\n값을 다시 입력하세요.");

class MarkedValues : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.setToday(QDate(2026, 3, 20));
        Seed::statutoryRates(4.5, 3.545, 12.95, 0.9);
    }
    void TearDown() override { delete w.data(); }

    // An employee with all three insurances: monthly 2,000,000 won, or hourly 100 hours at 10,030.
    static long employee(const QString& name, bool hourly)
    {
        Seed::Employee e;
        e.name = name;
        e.paynum = hourly ? 2 : 1;
        e.basicmon = 2'000'000;
        e.basictime = 10'030;
        e.paytime = 100;
        e.gugnum = 2'000'000;
        e.goyong = 7;
        return Seed::employee(e);
    }
    // A saved month of the employee with a bonus of 300,000 and an allowance; returns its code.
    static long month(long staff, const QString& ym, bool hourly)
    {
        return Seed::payMonth({.staff = staff, .month = ym, .workday = hourly ? 100.0 : 31.0,
                               .basicost = hourly ? 1'003'000.0 : 2'000'000.0, .sacost = 300'000,
                               .payselect = hourly ? QStringLiteral("시급") : QStringLiteral("월급"),
                               .lines = QList<Seed::PayLineSeed>{Seed::allowance(8, 100'000)}
                                        + Seed::statutoryDeductions(90'000, 70'900, 9'180, 18'000, 0, 0)});
    }
    static void retype(frmPay* w, int field, const QString& text)
    {
        w->htField[field]->SetFocus();
        pump();
        w->htField[field]->txtBox->selectAll();
        type(text);
        key(Qt::Key_Tab);
    }
    static bool marchSaved(long staff)
    {
        return GetRecordCount(QStringLiteral("paylist"), QStringLiteral("scode = %1 AND sdate = '2026-03'").arg(staff)) > 0;
    }

    TestEnv env{true};
    kwtest::PayWindowOptions options;
    QPointer<frmPay> w;
};

} // namespace

// A saved month whose bonus holds an Infinity, recalculated (hours or base pay retyped) or copied
// into the next month; a new month of an employee whose monthly pay, hourly wage, monthly hours or
// pension base in the staff register holds one. The window shows the mark where the value stands after the
// calculation, and F2 names it and writes nothing.
TEST_F(MarkedValues, AValueNoAmountHoldsStaysMarkedAndTheSaveRefusesIt)
{
    enum Where { Bonus, BasePay, PensionLine, AllowanceLine, WorkedTime };
    struct Case {
        const char* name;
        bool hourly;
        // Damages the stored data of the employee (%1: the employee, %2: the saved month's code).
        const char* damage;
        bool savedMarch;   // the damage is in March's record, opened as the pay list opens it
        std::function<void(frmPay*)> act;
        Where where;
        const char* named;
    };
    const auto none = [](frmPay*) {};
    const Case cases[] = {
        {"hours retyped", true, "UPDATE paylist SET sacost = 'Infinity' WHERE code = %2", true,
         [](frmPay* w) { retype(w, 1, QStringLiteral("120")); }, Bonus, "상여금"},
        {"base pay retyped", false, "UPDATE paylist SET sacost = 'Infinity' WHERE code = %2", true,
         [](frmPay* w) { retype(w, 2, QStringLiteral("2100000")); }, Bonus, "상여금"},
        {"previous month copied", true, "UPDATE paylist SET sacost = 'Infinity' WHERE code = %2", false,
         [](frmPay* w) {
             QTest::mouseClick(w->btnFrePay, Qt::LeftButton);
             pump();
         },
         Bonus, "상여금"},
        {"allowance line 'Infinity', base pay retyped", false,
         "UPDATE gejunglist SET gcost = 'Infinity' WHERE paycode = %2 AND gcode = 8", true,
         [](frmPay* w) { retype(w, 2, QStringLiteral("2100000")); }, AllowanceLine, "연장근로수당"},
        {"monthly pay 'Infinity'", false, "UPDATE staff SET basicmon = 'Infinity' WHERE code = %1", false, none, BasePay, "기본급"},
        {"monthly pay '1.#INF'", false, "UPDATE staff SET basicmon = '1.#INF' WHERE code = %1", false, none, BasePay, "기본급"},
        {"hourly wage Inf", true, "UPDATE staff SET basictime = 1e999 WHERE code = %1", false, none, BasePay, "기본급"},
        {"hourly wage '-inf'", true, "UPDATE staff SET basictime = '-inf' WHERE code = %1", false, none, BasePay, "기본급"},
        {"monthly hours Inf", true, "UPDATE staff SET paytime = 1e999 WHERE code = %1", false, none, BasePay, "총근무시간"},
        {"monthly worked days 'Infinity'", false, "UPDATE paylist SET workday = 'Infinity' WHERE code = %2", true, none, WorkedTime,
         "총근무일수"},
        {"pension base Inf", false, "UPDATE staff SET gugnum = 1e999 WHERE code = %1", false, none, PensionLine, "국민연금"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QStringLiteral("사원%1호").arg(++n);
        const long staff = employee(name, c.hourly);
        ASSERT_GT(staff, 0);
        const long rec = month(staff, c.savedMarch ? QStringLiteral("2026-03") : QStringLiteral("2026-02"), c.hourly);
        ASSERT_GT(rec, 0);
        ASSERT_EQ(ExecuteSQL(QString::fromLatin1(c.damage)
                                 .replace(QLatin1String("%1"), QString::number(staff))
                                 .replace(QLatin1String("%2"), QString::number(rec))),
                  1);
        const QStringList stored = Seed::storedPayRecord(rec);

        delete w.data();
        kwtest::openActivePayWindow(w, c.savedMarch ? 2 : 1, c.savedMarch ? rec : 0, name);
        ASSERT_FALSE(HasFatalFailure());
        c.act(w);
        switch (c.where) {
        case Bonus: EXPECT_EQ(w->htField[3]->txtBox->text().toStdString(), "범위초과"); break;
        case BasePay: EXPECT_EQ(w->htField[2]->txtBox->text().toStdString(), "범위초과"); break;
        case PensionLine: EXPECT_EQ(w->spList[1]->displayText(2, 1).toStdString(), "범위초과"); break;
        case AllowanceLine: EXPECT_EQ(w->spList[0]->displayText(2, 1).toStdString(), "범위초과"); break;
        case WorkedTime: EXPECT_EQ(w->htField[1]->txtBox->text().toStdString(), "범위초과"); break;
        }
        // The totals over it are no amounts either: they show the mark, not a sum that took it for 0
        // (급여총액 over a base pay or bonus, 공제총액 over a premium, and the net pay of both). A
        // monthly pay does not depend on the days worked.
        if (c.where != WorkedTime)
            for (const int total : {c.where == PensionLine ? 8 : 6, 10})
                EXPECT_EQ(w->htField[total]->txtBox->text().toStdString(), "범위초과") << "field " << total;
        env.boxes().clear();
        key(Qt::Key_F2);
        ASSERT_EQ(env.boxes().count(), 1);
        EXPECT_EQ(env.boxes().last().text.toStdString(), kRefused.arg(QString::fromUtf8(c.named)).toStdString());
        EXPECT_EQ(Seed::storedPayRecord(rec), stored);
        if (!c.savedMarch) EXPECT_FALSE(marchSaved(staff));
    }
}

// The whole-staff copy over a previous month holding an Infinity: the box names the employee and
// the value, and offers to go on (the others' months are saved, that one is not) or to stop
// (nothing is saved).
TEST_F(MarkedValues, TheWholeStaffCopyNamesTheEmployeeAndGoesOnOrStops)
{
    const long gana = employee(QStringLiteral("가나"), true), dara = employee(QStringLiteral("다라"), false),
               maba = employee(QStringLiteral("마바"), false);
    for (const long staff : {gana, dara, maba}) ASSERT_GT(month(staff, QStringLiteral("2026-02"), staff == gana), 0);
    ASSERT_EQ(ExecuteSQL(QStringLiteral("UPDATE paylist SET sacost = 'Infinity' WHERE scode = %1").arg(gana)), 1);
    const QString box = QStringLiteral("[가나] ") + kRefused.arg(QStringLiteral("상여금"));

    for (const bool goOn : {false, true}) {
        SCOPED_TRACE(goOn ? "go on" : "stop");
        delete w.data();
        kwtest::openActivePayWindow(w);
        ASSERT_FALSE(HasFatalFailure());
        env.boxes().clear();
        env.boxes().queue(goOn ? kw::ui::vbOK : kw::ui::vbCancel);
        QTest::mouseClick(w->btnFrePaybach, Qt::LeftButton);
        pump();
        ASSERT_GE(env.boxes().count(), 1);
        EXPECT_EQ(env.boxes().shown().first().text.toStdString(), box.toStdString());
        EXPECT_EQ(env.boxes().shown().first().buttons, kw::ui::Buttons::OKCancel);
        EXPECT_FALSE(marchSaved(gana));
        EXPECT_EQ(marchSaved(dara), goOn);
        EXPECT_EQ(marchSaved(maba), goOn);
    }
}
