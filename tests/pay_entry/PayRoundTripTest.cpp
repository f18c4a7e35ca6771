// A month's pay typed and saved through the pay entry window, opened again from the list and saved
// without a change, and copied into the next month after the rates changed: over the options that
// shape the figures and the three pay types. A record opened and saved unchanged stores exactly
// what was stored; a copied month stores what a fresh save of that month stores.
#include "ActivePayWindow.h"
#include "TestEnv.h"
#include "builders/PayBuilders.h"
#include "WidgetTestUtil.h"
#include "builders/AccountBuilders.h"
#include "builders/StaffBuilders.h"
#include "controls/HCText.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "pay/ui/frmPay.h"
#include "platform/settings/Registry.h"
#include "platform/spread/fpSpread.h"
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

double value(const QString& sql) { return kw::text::Val(GetSQLValue(sql).toString()); }


class PayRoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The rates of 2025; the test moves the accounts to those of 2026.
        Seed::statutoryRates(4.5, 3.545, 12.95, 0.9);
        g_sPayDay = QStringLiteral("말일");
        for (const auto& [code, name, remark, section, freetax] :
             {std::tuple{20, "직책수당", "POS", 0, 0}, std::tuple{22, "현금지급", "OUT", 0, 2}, std::tuple{24, "연금제외", "NOPEN", 0, 4}})
            ASSERT_EQ(ExecuteSQL(QStringLiteral("INSERT INTO gejung (code, slist, bigo, isection, freetax) VALUES (%1, '%2', '%3', %4, %5)")
                                     .arg(code)
                                     .arg(QString::fromUtf8(name), QString::fromUtf8(remark))
                                     .arg(section)
                                     .arg(freetax)),
                      1);
    }
    void TearDown() override
    {
        g_iInsuranceAuto = 0;
        g_bIncomeTaxAuto = true;
        g_bPensionOnPayChange = false;
        g_lPayUnit = 0;
        g_iWorkHourDecimals = 0;
        g_lAmountDecimals = 0;
    }

    // The window as the menu opens it on the day given, on the employee of that name.
    frmPay* openNew(const QString& name, const QDate& today)
    {
        env.setToday(today);
        frmPay* w = kwtest::openActivePayWindow(1, 0, name);
        return focus(w, w->htField[0]);
    }
    // The window as the pay record list opens it on a saved record.
    static frmPay* openSaved(const QString& name, long code)
    {
        frmPay* w = kwtest::openActivePayWindow(2, code, name);
        // A record opened from the list has the worked days focused.
        return focus(w, w->htField[1]);
    }
    static frmPay* focus(frmPay* w, HCText* focused)
    {
        focused->SetFocus();
        kwtest::pump();
        return w;
    }
    // Saves with F2 where the focus is.
    static long saveWithF2(frmPay* w)
    {
        kwtest::pressKey(Qt::Key_F2);
        return w->record().m_PayCode;
    }

    TestEnv env{true};
};

} // namespace

TEST_F(PayRoundTrip, OpenedAndSavedUnchangedAndCopiedIntoTheNextMonth)
{
    struct Options {
        const char* name;
        bool followPay;
        int payUnit;
        double bonus, type4;
        bool incomeTax, manual;
    };
    const Options options[] = {
        {"follow pay, unit 2, type 4", true, 2, 0, 300'000, false, false},
        {"stored base, unit 0", false, 0, 0, 300'000, false, false},
        {"follow pay, unit 1, bonus, income tax", true, 1, 500'000, 300'000, true, false},
        {"unit 3, income tax", false, 3, 0, 0, true, false},
        {"typed premiums", true, 2, 0, 300'000, true, true},
    };
    struct Kind {
        const char* name;
        int paynum;
        double amount;      // annual pay, monthly pay or hourly wage
        double hours;       // monthly hours of an hourly employee
        int hourDecimals;   // 근로시간소수점수
    };
    const Kind kinds[] = {
        {"monthly", 1, 2'423'413, 0, 0},
        {"annual", 0, 30'000'000, 0, 0},
        {"hourly 209 h", 2, 9'860, 209, 2},
        {"hourly 123.1 h, whole hours", 2, 9'860, 123.1, 0},
    };
    int n = 0;
    for (const Kind& k : kinds)
        for (const Options& o : options) {
            SCOPED_TRACE(std::string(k.name) + " / " + o.name);
            Seed::statutoryRates(4.5, 3.545, 12.95, 0.9);
            g_iInsuranceAuto = 1;
            g_bIncomeTaxAuto = o.incomeTax;
            g_bPensionOnPayChange = o.followPay;
            g_lPayUnit = o.payUnit;
            g_iWorkHourDecimals = k.hourDecimals;
            kw::settings::SaveSetting(g_sAppTitle, QStringLiteral("Config"), QStringLiteral("chkGoManualCalYn"),
                                      o.manual ? QStringLiteral("1") : QStringLiteral("0"));
            const auto employee = [&](const QString& name) {
                Seed::Employee e;
                e.name = name;
                e.paynum = k.paynum;
                e.payyear = k.paynum == 0 ? k.amount : 0;
                e.basicyear = k.paynum == 0 ? k.amount / 12 : 0;
                e.basicmon = k.paynum == 1 ? k.amount : 0;
                e.basictime = k.paynum == 2 ? k.amount : 0;
                e.paytime = k.hours;
                e.gugnum = 2'123'000;
                e.goyong = 7;
                e.poptax = 1;
                return Seed::employee(e);
            };
            ++n;
            const QString kimName = QStringLiteral("김%1호").arg(n), leeName = QStringLiteral("이%1호").arg(n);
            const long kim = employee(kimName), lee = employee(leeName);
            ASSERT_GT(kim, 0);
            ASSERT_GT(lee, 0);
            // The clerk's entries of a month.
            const auto enter = [&](frmPay* w) {
                int row = 1;
                paywindow::typeCell(w->spList[0], 1, row, QStringLiteral("OUT"));
                paywindow::typeCell(w->spList[0], 2, row++, QStringLiteral("30000"));
                if (o.type4 > 0) {
                    paywindow::typeCell(w->spList[0], 1, row, QStringLiteral("NOPEN"));
                    paywindow::typeCell(w->spList[0], 2, row++, QString::number(o.type4, 'f', 0));
                }
                paywindow::typeCell(w->spList[0], 1, row, QStringLiteral("POS"));
                paywindow::typeCell(w->spList[0], 2, row++, QStringLiteral("100005"));
                if (o.bonus > 0) {
                    w->htField[3]->SetFocus();
                    kwtest::pump();
                    kwtest::typeKeys(QString::number(o.bonus, 'f', 0));
                    kwtest::pressKey(Qt::Key_Tab);
                }
                if (o.manual) paywindow::typeCell(w->spList[1], 2, 1, QStringLiteral("77777"));
            };

            // December typed and saved.
            frmPay* w = openNew(kimName, QDate(2025, 12, 20));
            ASSERT_EQ(w->record().m_StaffCode, kim);
            enter(w);
            const long dec = saveWithF2(w);
            delete w;
            ASSERT_GT(dec, 0);
            const QStringList saved = Seed::storedPayRecord(dec);
            if (k.paynum == 2) {
                // Hours and pay agree: the hours as the worked-hours field holds them, priced at the wage.
                const double hours = value(QStringLiteral("SELECT workday FROM paylist WHERE code = %1").arg(dec));
                EXPECT_EQ(hours, k.hourDecimals == 0 ? 123 : k.hours);
                EXPECT_EQ(value(QStringLiteral("SELECT basicost FROM paylist WHERE code = %1").arg(dec)),
                          kw::text::Round15(hours * k.amount));
            }

            // Opened from the list and saved without a change: the same rows.
            w = openSaved(kimName, dec);
            EXPECT_EQ(saveWithF2(w), dec);
            delete w;
            EXPECT_EQ(Seed::storedPayRecord(dec), saved);

            // The accounts move to the 2026 rates and the hourly wage is raised; December opened
            // and saved unchanged still stores what it stored.
            Seed::statutoryRates(4.75, 3.595, 13.14, 0.9);
            if (k.paynum == 2)
                ExecuteSQL(QStringLiteral("UPDATE staff SET basictime = 10030 WHERE code IN (%1, %2)").arg(kim).arg(lee));
            w = openSaved(kimName, dec);
            EXPECT_EQ(saveWithF2(w), dec);
            delete w;
            EXPECT_EQ(Seed::storedPayRecord(dec), saved);

            // December copied into January stores what a fresh save of January with the same
            // entries stores (hourly pay keeps December's hours, and its pay date as the copy does).
            w = openNew(kimName, QDate(2026, 1, 20));
            QTest::mouseClick(w->btnFrePay, Qt::LeftButton);
            kwtest::pump();
            const long jan = saveWithF2(w);
            delete w;
            ASSERT_GT(jan, 0);
            ASSERT_NE(jan, dec);
            w = openNew(leeName, QDate(2026, 1, 20));
            ASSERT_EQ(w->record().m_StaffCode, lee);
            enter(w);
            const long fresh = saveWithF2(w);
            delete w;
            ASSERT_GT(fresh, 0);
            EXPECT_EQ(Seed::storedPayRecord(jan, false, k.paynum != 2), Seed::storedPayRecord(fresh, false, k.paynum != 2));
            if (!o.followPay && !o.manual) {
                // The pension on the stored base of 2,123,000: 4.5 % in December, 4.75 % in January.
                const QString pension = QStringLiteral("SELECT gcost FROM gejunglist WHERE paycode = %1 AND gcode = 2");
                EXPECT_EQ(value(pension.arg(dec)), 95'530);
                EXPECT_EQ(value(pension.arg(jan)), 100'840);
            }
        }
}

// An hourly month saved while hours and amounts had two decimals, then opened after the clerk
// lowered 근로시간소수점수 or 금액소수점수 and saved without a change: the stored row stays as it
// was (hours, pay and the pay basis text agree), and the boxes show the stored values rounded to
// the decimals they have now.
TEST_F(PayRoundTrip, UnchangedSaveAfterTheDecimalsWereLoweredStoresWhatWasStored)
{
    struct Case {
        const char* name;
        double hours;
        int hourDecimals, amountDecimals;   // when opened again
        const char* shownHours;
        const char* shownPay;
    };
    // 9,861 x 160.55 = 1,583,183.55; 9,861 x 77.77 = 766,889.97.
    const Case cases[] = {
        {"whole hours", 160.55, 0, 2, "161", "1,583,183.55"},
        {"one decimal of hours", 77.77, 1, 2, "77.8", "766,889.97"},
        {"whole won", 160.55, 2, 0, "160.55", "1,583,184"},
    };
    g_iInsuranceAuto = 0;
    g_bIncomeTaxAuto = false;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QStringLiteral("시급%1").arg(++n);
        Seed::Employee e;
        e.name = name;
        e.paynum = 2;
        e.basictime = 9'861;
        e.paytime = c.hours;
        ASSERT_GT(Seed::employee(e), 0);
        g_iWorkHourDecimals = 2;
        g_lAmountDecimals = 2;
        frmPay* w = openNew(name, QDate(2026, 3, 20));
        const long code = saveWithF2(w);
        delete w;
        ASSERT_GT(code, 0);
        const QString saved = Seed::storedPayRecord(code).join(QLatin1Char('\n'));
        ASSERT_EQ(value(QStringLiteral("SELECT workday FROM paylist WHERE code = %1").arg(code)), c.hours);

        g_iWorkHourDecimals = c.hourDecimals;
        g_lAmountDecimals = c.amountDecimals;
        w = openSaved(name, code);
        EXPECT_EQ(w->htField[1]->txtBox->text(), QString::fromLatin1(c.shownHours));
        EXPECT_EQ(w->htField[2]->txtBox->text(), QString::fromLatin1(c.shownPay));
        EXPECT_EQ(saveWithF2(w), code);
        delete w;
        EXPECT_EQ(Seed::storedPayRecord(code).join(QLatin1Char('\n')).toStdString(), saved.toStdString());
    }
}
