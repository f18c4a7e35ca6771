// The base pay is required: a save with the base-pay box emptied stops with the required-field box,
// the focus in the base pay and nothing stored, however the save is asked for (F2, a click on 저장,
// with 저장후 닫기 ticked) and whether the month is new or saved. A 0 the clerk types is saved.
#include "ActivePayWindow.h"
#include "TestEnv.h"
#include "builders/PayBuilders.h"
#include "builders/StaffBuilders.h"
#include "controls/HCText.h"
#include "core/db/modMDB_Func.h"
#include "core/text/VbConv.h"
#include "pay/ui/frmPay.h"
#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

double value(const QString& sql) { return kw::text::Val(GetSQLValue(sql).toString()); }
long paylistRows() { return GetSQLValue(QStringLiteral("SELECT COUNT(*) FROM paylist")).toLongLong(); }
// The boxes shown, each as its title and text.
std::string boxes(TestEnv& env)
{
    QStringList shown;
    for (const ShownBox& b : env.boxes().shown()) shown << b.title + QStringLiteral(": ") + b.text;
    return shown.join(QStringLiteral(" / ")).toStdString();
}
// The stored pay record, its row's columns and its lines.
std::string stored(long code) { return Seed::storedPayRecord(code).join(QLatin1Char('\n')).toStdString(); }

} // namespace

TEST(PayRequiredBasePay, AnEmptiedBasePayIsRefusedAndATypedZeroIsSaved)
{
    enum class Save { F2, Click };
    struct Case {
        const char* what;
        bool savedMonth;   // opened from the list on a saved record, else a new month
        Save save;
        bool closeAfter;   // 저장후 닫기 ticked
    };
    const Case cases[] = {
        {"new month, F2", false, Save::F2, false},
        {"new month, click", false, Save::Click, false},
        {"saved month, F2", true, Save::F2, false},
        {"saved month, click", true, Save::Click, false},
        {"saved month, F2, close after", true, Save::F2, true},
        {"new month, click, close after", false, Save::Click, true},
    };
    TestEnv env{true};
    env.setToday(QDate(2024, 5, 20));
    kwtest::PayWindowOptions options;
    const QString name = QStringLiteral("김철수");
    ASSERT_GT(Seed::monthlyEmployee(name, 2'000'000), 0);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExecuteSQL(QStringLiteral("DELETE FROM paylist"));
        ExecuteSQL(QStringLiteral("DELETE FROM gejunglist"));
        long code = 0;
        if (c.savedMonth) {
            // The month saved as the window saves it, then opened again from the list.
            frmPay* first = kwtest::openActivePayWindow(1, 0, name);
            paywindow::key(Qt::Key_F2);
            code = first->record().m_PayCode;
            delete first;
            ASSERT_GT(code, 0);
        }
        const std::string before = c.savedMonth ? stored(code) : std::string();
        QPointer<frmPay> w = kwtest::openActivePayWindow(c.savedMonth ? 2 : 1, code, name);
        // 저장후 닫기 is kept as a setting: each case ticks or unticks it as it needs.
        if (w->chkClose->isChecked() != c.closeAfter) QTest::mouseClick(w->chkClose, Qt::LeftButton);
        ASSERT_EQ(w->chkClose->isChecked(), c.closeAfter);
        HCText* base = w->htField[2];
        ASSERT_EQ(base->txtBox->text(), QStringLiteral("2,000,000"));
        base->SetFocus();
        kwtest::settle();
        ASSERT_TRUE(base->txtBox->hasFocus());
        ASSERT_EQ(base->txtBox->selectedText(), base->txtBox->text());
        paywindow::key(Qt::Key_Backspace);
        ASSERT_TRUE(base->txtBox->text().isEmpty());
        const auto save = [&] {
            if (c.save == Save::F2) paywindow::key(Qt::Key_F2);
            else {
                QTest::mouseClick(w->btnSave, Qt::LeftButton);
                kwtest::settle();
            }
        };

        env.boxes().clear();
        save();
        ASSERT_TRUE(w);
        EXPECT_EQ(boxes(env), "필수입력: [기본급]은(는) 필수 입력 사항입니다.");
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(base->txtBox->hasFocus());
        EXPECT_TRUE(base->txtBox->text().isEmpty());
        if (c.savedMonth) {
            EXPECT_EQ(stored(code), before);
        } else {
            EXPECT_EQ(paylistRows(), 0);
            EXPECT_EQ(w->record().m_PayCode, 0);
        }

        // The clerk types 0: the month is saved with a base pay of 0.
        paywindow::type(QStringLiteral("0"));
        env.boxes().clear();
        save();
        EXPECT_EQ(boxes(env), "");
        EXPECT_EQ(paylistRows(), 1);
        EXPECT_EQ(value(QStringLiteral("SELECT basicost FROM paylist")), 0.0);
        if (c.savedMonth) EXPECT_EQ(value(QStringLiteral("SELECT code FROM paylist")), double(code));
        EXPECT_EQ(w && w->isVisible(), !c.closeAfter);
        delete w;
    }
}
