// A month saved without one of its statutory deduction lines (the workbook import writes no line for
// an amount of 0: a month with pension 0; an earlier import wrote none for a year-end refund either),
// or with a refund on a statutory line (a negative premium or tax, as the import writes an insurer's
// or a year-end settlement), and then copied into the next month (전달급여가져오기,
// 전달급여로일괄변경) or recalculated in the window: the record stores what a fresh save of that
// month stores, every statutory line with its premium or tax.
#include "ActivePayWindow.h"
#include "TestEnv.h"
#include "WidgetTestUtil.h"
#include "builders/PayBuilders.h"
#include "builders/StaffBuilders.h"
#include "controls/HCText.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "pay/ui/frmPay.h"
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

double value(const QString& sql) { return kw::text::Val(GetSQLValue(sql).toString()); }

class MissingStatutoryLine : public ::testing::Test {
protected:
    void SetUp() override { g_bIncomeTaxAuto = true; }

    static long employee(const QString& name)
    {
        Seed::Employee e;
        e.name = name;
        e.basicmon = 3'000'000;
        e.gugnum = 3'000'000;
        e.goyong = 7;
        e.poptax = 1;
        e.family = 1;
        return Seed::employee(e);
    }
    // March as the import writes it: no pay basis texts, 30 days, the lines of the accounts not
    // lacking, with the refunds (by account) in place of their amounts.
    static long importedMarch(long staff, const QList<long>& lacking, const QHash<long, double>& refunds)
    {
        QList<Seed::PayLineSeed> lines;
        for (Seed::PayLineSeed l : Seed::statutoryDeductions(142'500, 107'850, 14'170, 27'000, 74'350, 7'430)) {
            if (lacking.contains(l.account)) continue;
            l.amount = refunds.value(l.account, l.amount);
            lines << l;
        }
        return Seed::payMonth({.staff = staff, .month = QStringLiteral("2026-03"), .workday = 30, .basicost = 3'000'000,
                               .payselect = QString(), .spaydate = QStringLiteral("2026-03-31"), .lines = lines});
    }
    // The window opened on the employee as the menu opens it on that day, or on a saved record.
    frmPay* open(const QString& name, const QDate& today, long code = 0)
    {
        env.setToday(today);
        return kwtest::openActivePayWindow(code ? 2 : 1, code, name);
    }
    static long saveWithF2(frmPay* w)
    {
        kwtest::pressKey(Qt::Key_F2);
        const long code = w->record().m_PayCode;
        delete w;
        return code;
    }
    // The figures and deduction lines of a stored record.
    static std::string figures(long payCode)
    {
        return GetSQLValue(QStringLiteral("SELECT tocost || ' ' || gocost || ' ' || recost || ' ' || bagocost || ' ' || sugocost"
                                          " || ' | ' || (SELECT group_concat(x, ' ') FROM (SELECT gcode || ':' || gcost || '@' || listper AS x"
                                          " FROM gejunglist WHERE paycode = %1 AND isection = 1 ORDER BY gcode))"
                                          " FROM paylist WHERE code = %1")
                               .arg(payCode))
            .toString()
            .toStdString();
    }
    static std::string stored(long payCode) { return Seed::storedPayRecord(payCode, false).join(QLatin1Char('\n')).toStdString(); }

    TestEnv env{true};
    kwtest::PayWindowOptions options;
};

} // namespace

TEST_F(MissingStatutoryLine, CopiedOrRecalculatedItStoresWhatAFreshSaveStores)
{
    const long care = long(value(QStringLiteral("SELECT code FROM gejung WHERE slist = '요양보험' AND isystem = 1")));
    struct Case {
        const char* name;
        QList<long> lacking;             // accounts March has no line of
        QHash<long, double> refunds;     // accounts whose March line is a refund
    };
    const Case cases[] = {{"pension 0", {2}, {}},
                          {"year-end refund without lines", {5, 6}, {}},
                          {"year-end refund on the tax lines", {}, {{5, -120'000}, {6, -12'000}}},
                          {"premiums refunded", {}, {{2, -10'000}, {3, -20'000}, {care, -1'000}, {4, -5'000}}}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        const QString fresh = QStringLiteral("신%1").arg(n), single = QStringLiteral("복%1").arg(n),
                      whole = QStringLiteral("전%1").arg(n), recalc = QStringLiteral("재%1").arg(n);
        employee(fresh);
        const long singleStaff = employee(single), wholeStaff = employee(whole), recalcStaff = employee(recalc);
        for (const long who : {singleStaff, wholeStaff, recalcStaff}) ASSERT_GT(importedMarch(who, c.lacking, c.refunds), 0);

        // Fresh saves of March and April.
        const long freshMarch = saveWithF2(open(fresh, QDate(2026, 3, 20)));
        const long freshApril = saveWithF2(open(fresh, QDate(2026, 4, 20)));
        ASSERT_GT(freshMarch, 0);
        ASSERT_GT(freshApril, 0);
        ASSERT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM gejunglist WHERE paycode = %1 AND gcost > 0").arg(freshApril)), 6);

        // March copied into April by one employee's copy.
        frmPay* w = open(single, QDate(2026, 4, 20));
        QTest::mouseClick(w->btnFrePay, Qt::LeftButton);
        kwtest::pump();
        EXPECT_EQ(stored(saveWithF2(w)), stored(freshApril));

        // March copied into April by the whole-staff copy of the staff found by the name.
        w = open(whole, QDate(2026, 4, 20));
        ASSERT_EQ(w->record().m_StaffCode, wholeStaff);
        QTest::mouseClick(w->btnFrePaybach, Qt::LeftButton);
        kwtest::pump();
        delete w;
        const long wholeApril = long(value(QStringLiteral("SELECT code FROM paylist WHERE scode = %1 AND sdate = '2026-04'").arg(wholeStaff)));
        ASSERT_GT(wholeApril, 0);
        EXPECT_EQ(stored(wholeApril), stored(freshApril));

        // March opened from the list, its base pay typed again and saved.
        const long march = long(value(QStringLiteral("SELECT code FROM paylist WHERE scode = %1").arg(recalcStaff)));
        w = open(recalc, QDate(2026, 4, 20), march);
        w->htField[2]->txtBox->setFocus();
        w->htField[2]->txtBox->selectAll();
        kwtest::typeKeys(QStringLiteral("3000000"));
        kwtest::pressKey(Qt::Key_Tab);
        EXPECT_EQ(saveWithF2(w), march);
        EXPECT_EQ(figures(march), figures(freshMarch));
    }
}
