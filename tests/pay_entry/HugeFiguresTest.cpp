// A figure far beyond what an amount may hold, worked out by the pay window itself: every box, panel
// and line cell shows it in its digits, and F2 names it in its digits and stores nothing.
#include "ActivePayWindow.h"
#include "TestEnv.h"
#include "WidgetTestUtil.h"
#include "builders/AccountBuilders.h"
#include "builders/StaffBuilders.h"
#include "controls/HCText.h"
#include "core/db/modMDB_Func.h"
#include "core/ui/SSPanel.h"
#include "pay/ui/frmPay.h"
#include "platform/spread/fpSpread.h"
#include <QPointer>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace paywindow;

namespace {

// A figure written with an exponent: "3.1E+16", "1.40355599957751e+16", "1E-05".
bool hasExponent(const QString& text)
{
    static const QRegularExpression exponent(QStringLiteral("[0-9][eE][+-]?[0-9]"));
    return text.contains(exponent);
}

} // namespace

// An hourly employee with a fifteen-digit hourly wage and 31 monthly hours, with all three
// insurances: the base pay of 31,000,000,000,000,000 won and every figure worked out from it.
TEST(PayHugeFigures, TheWindowShowsEveryFigureInItsDigitsAndF2NamesTheBasePayInDigits)
{
    TestEnv env{true};
    kwtest::PayWindowOptions options;
    env.setToday(QDate(2026, 3, 20));
    Seed::statutoryRates(4.5, 3.545, 12.95, 0.9);
    Seed::Employee e;
    e.name = QStringLiteral("김시급");
    e.paynum = 2;
    e.basictime = 999'999'999'999'999;
    e.paytime = 31;
    e.gugnum = 999'999'999'999'999;
    e.goyong = 7;
    const long staff = Seed::employee(e);
    ASSERT_GT(staff, 0);

    QPointer<frmPay> w;
    kwtest::openActivePayWindow(w, 1, 0, e.name);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(w->htField[1]->txtBox->text().toStdString(), "31");
    EXPECT_EQ(w->htField[2]->txtBox->text().toStdString(), "31,000,000,000,000,000");
    EXPECT_EQ(w->pnlName[17]->Caption().toStdString(), "시급 :999,999,999,999,999 * 31");
    // 실지급액: the gross less the deductions, shown grouped in its fifteen significant digits.
    static const QRegularExpression grouped(QStringLiteral("^-?[0-9]{1,3}(,[0-9]{3}){5,}$"));
    EXPECT_TRUE(grouped.match(w->htField[10]->txtBox->text()).hasMatch()) << w->htField[10]->txtBox->text().toStdString();

    for (int i = 1; i <= 17; ++i)
        EXPECT_FALSE(hasExponent(w->htField[i]->txtBox->text())) << "htField " << i << ": " << w->htField[i]->txtBox->text().toStdString();
    for (kw::ui::SSPanel* p : w->pnlName)
        if (p) EXPECT_FALSE(hasExponent(p->Caption())) << p->objectName().toStdString() << ": " << p->Caption().toStdString();
    for (int g = 0; g <= 1; ++g) {
        kw::spread::fpSpread* s = w->spList[g];
        ASSERT_GT(s->maxRows(), g == 1 ? 6 : 0);   // the statutory deductions and the input row
        for (int r = 1; r <= s->maxRows(); ++r)
            for (int c = 1; c <= s->maxCols(); ++c)
                EXPECT_FALSE(hasExponent(s->displayText(c, r))) << "spList " << g << " (" << c << ", " << r << "): "
                                                                << s->displayText(c, r).toStdString();
    }

    env.boxes().clear();
    key(Qt::Key_F2);
    ASSERT_EQ(env.boxes().count(), 1);
    EXPECT_EQ(env.boxes().last().text,
              QStringLiteral("[기본급]의 값 31000000000000000은(는) 저장할 수 없는 값입니다.\r\n값을 다시 입력하세요."));
    EXPECT_EQ(GetRecordCount(QStringLiteral("paylist"), QStringLiteral("scode = %1").arg(staff)), 0);
    EXPECT_EQ(GetRecordCount(QStringLiteral("gejunglist")), 0);
    delete w.data();
}
