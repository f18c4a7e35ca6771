// Amounts typed key by key into the pay window: the base-pay box shows the decimals of 금액소수점수
// (as the data folder's setting is read: at most four) and keeps every key it takes; a key beyond
// what it holds (a decimal beyond those, a digit that reaches 1,000억 won) is refused as it comes,
// and what the box shows is what 급여총액 adds and F2 stores.
#include "ActivePayWindow.h"
#include "TestEnv.h"
#include "builders/PayBuilders.h"
#include "builders/StaffBuilders.h"
#include "controls/ControlSupport.h"
#include "controls/HCText.h"
#include "core/db/OptionNames.h"
#include "core/db/modMDB_Func.h"
#include "core/db/modMainMy_Function.h"
#include "core/db/modOptions.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "pay/ui/frmPay.h"
#include "shell/modMain.h"
#include "platform/msg/MsgBox.h"
#include "platform/spread/fpSpread.h"
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using kw::spread::fpSpread;

namespace {

double value(const QString& sql) { return kw::text::Val(GetSQLValue(sql).toString()); }

enum { ColAmount = 2 };
constexpr long kPositionAllowance = 20;   // 직책수당, a taxable allowance

// An employee's May saved with no base pay and a 300,000 won allowance line.
class PayLargeAmounts : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.setToday(QDate(2024, 5, 20));
        ExecuteSQL(QStringLiteral("INSERT INTO gejung (code, slist, bigo, isection, freetax) VALUES (20, '직책수당', 'POS', 0, 0)"));
        staff = Seed::monthlyEmployee(QStringLiteral("김철수"), 3'000'000);
        ASSERT_GT(staff, 0);
        QList<Seed::PayLineSeed> lines{Seed::allowance(kPositionAllowance, 300'000)};
        lines += Seed::statutoryDeductions(0, 0, 0, 0, 0, 0);
        payCode = Seed::payMonth({.staff = staff, .month = QStringLiteral("2024-05"), .workday = 31, .basicost = 0, .lines = lines});
        ASSERT_GT(payCode, 0);
    }
    void TearDown() override
    {
        g_lAmountDecimals = 0;
        kwtest::pump();
    }

    TestEnv env{true};
    kwtest::PayWindowOptions options;
    long staff = 0;
    long payCode = 0;
};

} // namespace

TEST(PayTypedAmounts, TheBasePayBoxShowsTheDecimalsAndStoresWhatItShows)
{
    struct Case {
        const char* name;
        const char* option;   // 금액소수점수 as the data folder keeps it
        int decimals;         // the decimals it is read as
        const char* typed;
        const char* shown;
        const char* stored;   // written with the decimals
        int refused;          // keys refused with a beep (the point key beeps as it jumps into the decimals)
    };
    const Case cases[] = {
        {"김철수", "2", 2, "1234567890.45", "1,234,567,890.45", "1234567890.45", 1},
        // Eleven whole digits: the twelfth would reach the pay amount limit.
        {"이영희", "2", 2, "9999999999999", "99,999,999,999.00", "99999999999.00", 2},
        {"박민수", "0", 0, "100000000000001", "10,000,000,000", "10000000000", 4},
        {"최지우", "0", 0, "99999999999", "99,999,999,999", "99999999999", 0},
        {"정하나", "3", 3, "99999999999.9999", "99,999,999,999.999", "99999999999.999", 2},
        // Four decimals hold every amount below the limit: eleven whole digits and four decimals.
        {"한가람", "4", 4, "12345678901.2345", "12,345,678,901.2345", "12345678901.2345", 1},
        {"오세진", "4", 4, "-99999999999.9999", "-99,999,999,999.9999", "-99999999999.9999", 1},
        // A folder that keeps a setting the program can't hold is read at four decimals, where an
        // amount of seven whole digits stays as typed.
        {"윤보라", "9", 4, "2000000.5", "2,000,000.5000", "2000000.5000", 1},
        {"서다온", "7", 4, "12345678901.2345", "12,345,678,901.2345", "12345678901.2345", 1},
    };
    TestEnv env{true};
    env.setToday(QDate(2024, 5, 20));
    kwtest::PayWindowOptions options;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Read as the start-up reads the company options.
        kw::opt::WriteOption(*g_cnMain, kw::opt::kAmountDecimals, QString::fromLatin1(c.option));
        g_lAmountDecimals = kw::opt::LoadPayOptions(*g_cnMain).amountDecimals;
        ASSERT_EQ(g_lAmountDecimals, c.decimals);
        const QString name = QString::fromUtf8(c.name);
        ASSERT_GT(Seed::monthlyEmployee(name, 2'000'000), 0);
        frmPay* w = kwtest::openActivePayWindow(1, 0, name);
        HCText* box = w->htField[2];
        EXPECT_EQ(box->txtBox->text(), kw::text::FormatNumber(2'000'000, c.decimals ? QStringLiteral("#,##0.") + QString(c.decimals, QLatin1Char('0'))
                                                                         : QStringLiteral("#,##0")));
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
        EXPECT_EQ(w->htField[6]->Text(), box->Text());   // 급여총액: the base pay alone, as shown
        paywindow::key(Qt::Key_F2);
        const long code = w->record().m_PayCode;
        ASSERT_GT(code, 0);
        const double stored = value(QStringLiteral("SELECT basicost FROM paylist WHERE code = %1").arg(code));
        EXPECT_EQ(QString::number(stored, 'f', c.decimals).toStdString(), c.stored);
        EXPECT_EQ(value(QStringLiteral("SELECT tocost FROM paylist WHERE code = %1").arg(code)), stored);
        delete w;
    }
    g_lAmountDecimals = 0;
}

// An amount-decimals setting that a data folder edited by hand or damaged holds is read at the start
// as one the options window takes (a negative number as 0, a text that is no number or an empty one
// as the default 0): the pay window opens without a box, its amount boxes at whole won.
TEST(PayTypedAmounts, ADamagedDecimalsSettingOpensThePayWindowAtWholeWon)
{
    TestEnv env{true};
    env.setToday(QDate(2024, 5, 20));
    kwtest::PayWindowOptions options;
    const struct {
        const char* stored;
        const char* name;
    } cases[] = {{"-1", "김하늘"}, {"x", "이바다"}, {"", "박들판"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        SetOption(QString::fromUtf8("금액소수점수"), QString::fromLatin1(c.stored));
        ASSERT_TRUE(ReadOptions());
        EXPECT_EQ(g_lAmountDecimals, 0);
        const QString name = QString::fromUtf8(c.name);
        ASSERT_GT(Seed::monthlyEmployee(name, 2'000'000), 0);
        const int boxes = int(env.boxes().count());
        frmPay* w = kwtest::openActivePayWindow(1, 0, name);
        EXPECT_EQ(env.boxes().count(), boxes) << (env.boxes().count() ? env.boxes().last().text.toStdString() : std::string());
        for (int i = 2; i <= 10; ++i) EXPECT_EQ(w->htField[i]->DecPlace(), 0) << i;
        EXPECT_EQ(w->htField[2]->txtBox->text().toStdString(), "2,000,000");
        delete w;
    }
    g_lAmountDecimals = 0;
}

// With 금액소수점수 at 4 a line's amount of eleven whole digits and four decimals is fifteen digits:
// the rounding to the decimals must give it back as it is, not one ten-thousandth over the limit.
TEST_F(PayLargeAmounts, ALineTypedToFifteenDigitsIsStoredAsShown)
{
    g_lAmountDecimals = 4;
    frmPay* w = kwtest::openActivePayWindow(2, payCode);
    fpSpread* g = w->spList[0];
    paywindow::clickCell(g, ColAmount, 1);
    ASSERT_TRUE(g->isEditing());
    paywindow::type(QStringLiteral("99999999999.99999"));
    EXPECT_EQ(g->editText().toStdString(), "99999999999.9999");
    paywindow::key(Qt::Key_Return);
    EXPECT_EQ(g->cellText(ColAmount, 1).toStdString(), "99999999999.9999");
    EXPECT_EQ(w->htField[5]->Text().toStdString(), "99999999999.9999");
    paywindow::key(Qt::Key_F2);
    EXPECT_EQ(env.boxes().count(), 0) << (env.boxes().count() ? env.boxes().last().text.toStdString() : std::string());
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT printf('%.4f', gcost) FROM gejunglist WHERE paycode = %1 AND gcode = %2")
                              .arg(payCode)
                              .arg(kPositionAllowance))
                  .toString(),
              QStringLiteral("99999999999.9999"));
    delete w;
}

// A month copied from one saved before the limit, with a base pay of 1,000억 won: F2 refuses it with
// the amount named, and the month keeps what it held.
TEST_F(PayLargeAmounts, ACopiedAmountAtTheLimitIsNotSaved)
{
    ASSERT_GT(Seed::payMonth({.staff = staff, .month = QStringLiteral("2024-04"), .workday = 30, .basicost = 100'000'000'000,
                              .cost = QStringLiteral("월급 :3,000,000"),
                              .lines = Seed::statutoryDeductions(0, 0, 0, 0, 0, 0)}),
              0);
    frmPay* w = kwtest::openActivePayWindow(2, payCode);
    env.boxes().clear();
    env.boxes().queue(kw::ui::vbYes);   // 그래도 전달급여를 가져오시겠습니까 ?
    QTest::mouseClick(w->btnFrePay, Qt::LeftButton);
    kwtest::settle();
    ASSERT_EQ(env.boxes().count(), 1) << env.boxes().last().text.toStdString();
    EXPECT_EQ(w->htField[2]->txtBox->text().toStdString(), "100,000,000,000");
    paywindow::key(Qt::Key_F2);
    ASSERT_EQ(env.boxes().count(), 2);
    EXPECT_EQ(env.boxes().last().text, QStringLiteral("[기본급]의 금액 100000000000은(는) 허용 범위(1,000억원 미만)를 벗어나 저장할 수 "
                                                      "없습니다.\r\n금액을 다시 입력하세요."));
    EXPECT_EQ(value(QStringLiteral("SELECT basicost FROM paylist WHERE code = %1").arg(payCode)), 0);
    delete w;
}
