// Amounts typed key by key into the pay window with 금액소수점수 at 2: the base-pay box shows the
// two decimals and keeps every key it takes; a key beyond what it holds is refused as it comes, and
// what the box shows is what F2 stores.
#include "ActivePayWindow.h"
#include "TestEnv.h"
#include "builders/StaffBuilders.h"
#include "controls/ControlSupport.h"
#include "controls/HCText.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "pay/ui/frmPay.h"
#include <gtest/gtest.h>

namespace {

double value(const QString& sql) { return kw::text::Val(GetSQLValue(sql).toString()); }

} // namespace

TEST(PayTypedAmounts, TheBasePayBoxShowsTheDecimalsAndStoresWhatItShows)
{
    struct Case {
        const char* name;
        const char* typed;
        const char* shown;
        const char* stored;
        int refused;   // keys refused with a beep (the point key beeps as it jumps into the decimals)
    };
    const Case cases[] = {
        {"김철수", "1234567890.45", "1,234,567,890.45", "1234567890.45", 1},
        // The box holds fifteen characters of the number: twelve digits and the two decimals.
        {"이영희", "9999999999999", "999,999,999,999.00", "999999999999.00", 1},
    };
    TestEnv env{true};
    env.setToday(QDate(2024, 5, 20));
    kwtest::PayWindowOptions options;
    g_lAmountDecimals = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString name = QString::fromUtf8(c.name);
        ASSERT_GT(Seed::monthlyEmployee(name, 2'000'000), 0);
        frmPay* w = kwtest::openActivePayWindow(1, 0, name);
        HCText* box = w->htField[2];
        EXPECT_EQ(box->txtBox->text().toStdString(), "2,000,000.00");
        box->SetFocus();
        kwtest::settle();
        ASSERT_TRUE(box->txtBox->hasFocus());
        ASSERT_EQ(box->txtBox->selectedText(), box->txtBox->text());
        const int beeps = kw::controls::beepCount();
        paywindow::type(QString::fromLatin1(c.typed));
        EXPECT_EQ(box->txtBox->text().toStdString(), c.shown);
        EXPECT_EQ(kw::controls::beepCount() - beeps, c.refused);
        paywindow::key(Qt::Key_Tab);
        EXPECT_EQ(box->txtBox->text().toStdString(), c.shown);
        paywindow::key(Qt::Key_F2);
        const long code = w->record().m_PayCode;
        ASSERT_GT(code, 0);
        const double stored = value(QStringLiteral("SELECT basicost FROM paylist WHERE code = %1").arg(code));
        EXPECT_EQ(QString::number(stored, 'f', 2).toStdString(), c.stored);
        delete w;
    }
    g_lAmountDecimals = 0;
}
