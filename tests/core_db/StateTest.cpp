// The application state's one reset, the pay options read from a connection, and message boxes
// asked by rules code without any window system.
#include "TestEnv.h"
#include "core/AppState.h"
#include "core/db/OptionNames.h"
#include "core/db/modMDB_Func.h"
#include "core/db/modMainMy_Function.h"
#include "core/db/modOptions.h"
#include "core/db/modSQLLog.h"
#include "core/modGlobal.h"
#include "core/modMsgBox.h"
#include <QCoreApplication>
#include <gtest/gtest.h>

TEST(AppState, TheGlobalNamesAreTheStateAndOneResetRestoresEveryDefault)
{
    TestEnv env(true);
    ASSERT_TRUE(g_cnMain);
    EXPECT_EQ(&g_sDBPath, &kw::appState().dbPath);
    EXPECT_EQ(&g_lPayUnit, &kw::appState().pay.payUnit);
    g_sCompanyName = "x";
    g_iStaffCodeLen = 9;
    g_sPayDay = "25";
    g_dSQLSlowTime = 1;
    SetErr(13, "Type mismatch");
    static int resets = 0;   // registered for the whole program
    kw::onAppStateReset([] { ++resets; });
    resets = 0;

    kw::resetAppState();
    EXPECT_TRUE(g_sCompanyName.isEmpty());
    EXPECT_EQ(g_iStaffCodeLen, 6);
    EXPECT_EQ(g_sPayDay, QString::fromUtf8("말일"));
    EXPECT_EQ(g_dSQLSlowTime, 3.0);
    EXPECT_EQ(g_sAppTitle, QString::fromUtf8(kAppTitleUtf8));
    EXPECT_EQ(Err().number, 0);
    EXPECT_FALSE(g_cnMain);   // the connection is released
    EXPECT_EQ(resets, 1);
}

TEST(AppState, RulesRunWithoutWidgets)
{
    // The core's test program runs in a QCoreApplication: no QApplication exists.
    EXPECT_EQ(qobject_cast<QCoreApplication*>(QCoreApplication::instance())->metaObject()->className(),
              QStringLiteral("QCoreApplication"));
    TestEnv env;
    kw::ui::setMsgBoxHandler({});   // no script and no dialog installed: the default button answers
    EXPECT_EQ(AskYesNo("?", QString(), false), kw::ui::vbNo);
    EXPECT_EQ(AskYesNoCancel("?", QString(), 512), kw::ui::vbCancel);
}

TEST(PayOptions, ReadFromAConnectionWithDefaultsStoredAndStrictNumbers)
{
    TestEnv env(true);
    kw::PayOptions o = kw::opt::LoadPayOptions(*g_cnMain);
    EXPECT_EQ(o.payDay, QString::fromUtf8("말일"));
    EXPECT_TRUE(o.incomeTaxAuto);
    EXPECT_EQ(GetSQLValue(QString::fromUtf8("SELECT optvalue FROM options WHERE optname = '급여날짜1'")).toString(),
              QString::fromUtf8("말일"));

    kw::opt::WriteOption(*g_cnMain, kw::opt::kPayUnit, " 2.5 ");
    kw::opt::WriteOption(*g_cnMain, kw::opt::kWorkHourDecimals, QString::fromUtf8("3자리"));
    kw::opt::WriteOption(*g_cnMain, kw::opt::kPensionOnPayChange, "2");
    kw::opt::WriteOption(*g_cnMain, kw::opt::kIncomeTaxAuto, "2");
    o = kw::opt::LoadPayOptions(*g_cnMain);
    EXPECT_EQ(o.payUnit, 2);   // half to even
    EXPECT_EQ(o.workHourDecimals, 3);
    EXPECT_TRUE(o.pensionOnPayChange);
    EXPECT_FALSE(o.incomeTaxAuto);
    EXPECT_EQ(GetOption(QString::fromUtf8("급여단위"), "0"), " 2.5 ");   // one table for both ways in

    // The amount decimals are read as the most an amount holds (four: eleven whole digits below the
    // pay amount limit and four decimals are fifteen), whatever higher setting a data folder keeps.
    struct Read {
        const char* value;
        int decimals;
    } reads[] = {{"0", 0}, {"2", 2}, {"4", 4}, {"5", 4}, {" 9 ", 4}, {"9", 4}};
    for (const Read& r : reads) {
        kw::opt::WriteOption(*g_cnMain, kw::opt::kAmountDecimals, r.value);
        EXPECT_EQ(kw::opt::LoadPayOptions(*g_cnMain).amountDecimals, r.decimals) << r.value;
        EXPECT_EQ(GetOption(QString::fromUtf8("금액소수점수"), "0"), r.value);   // the stored text stays
    }

    struct Case {
        const char* value;
        int number;
    } cases[] = {{"abc", 13}, {"", 13}, {"99999999999", 6}};
    for (const Case& c : cases) {
        kw::opt::WriteOption(*g_cnMain, kw::opt::kAmountDecimals, c.value);
        try {
            kw::opt::LoadPayOptions(*g_cnMain);
            ADD_FAILURE() << c.value;
        } catch (const kw::opt::ConversionError& e) {
            EXPECT_EQ(e.number, c.number) << c.value;
        }
    }
}
