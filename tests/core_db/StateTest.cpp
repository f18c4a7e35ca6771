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

TEST(PayOptions, ReadFromAConnectionWithDefaultsStored)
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
}

// Every number and switch of the pay options is read as one the options window takes, whatever
// text a data folder edited by hand or damaged holds: a text that is no number as the option's
// default, a number below or above the range as its nearer end (amount decimals at most the four
// an amount holds), a rounding choice outside the four buttons as the default, and a switch by
// its rule. The stored text stays as it is.
TEST(PayOptions, EachSettingIsReadAsAValueTheOptionsWindowTakes)
{
    TestEnv env(true);
    using Field = int (*)(const kw::PayOptions&);
    const Field decimals = [](const kw::PayOptions& o) { return o.amountDecimals; };
    const Field unit = [](const kw::PayOptions& o) { return o.payUnit; };
    const Field hours = [](const kw::PayOptions& o) { return o.workHourDecimals; };
    const Field insurance = [](const kw::PayOptions& o) { return int(o.insuranceAuto); };
    const Field pension = [](const kw::PayOptions& o) { return int(o.pensionOnPayChange); };
    const Field incomeTax = [](const kw::PayOptions& o) { return int(o.incomeTaxAuto); };
    struct Case {
        kw::opt::Option option;
        Field field;
        const char* stored;
        int read;
    } cases[] = {
        {kw::opt::kAmountDecimals, decimals, "x", 0},        {kw::opt::kAmountDecimals, decimals, "", 0},
        {kw::opt::kAmountDecimals, decimals, "-1", 0},       {kw::opt::kAmountDecimals, decimals, "-70000", 0},
        {kw::opt::kAmountDecimals, decimals, "3", 3},        {kw::opt::kAmountDecimals, decimals, " 2.5 ", 2},
        {kw::opt::kAmountDecimals, decimals, "4", 4},        {kw::opt::kAmountDecimals, decimals, "5", 4},
        {kw::opt::kAmountDecimals, decimals, " 9 ", 4},      {kw::opt::kAmountDecimals, decimals, "99999999999", 4},
        {kw::opt::kPayUnit, unit, "x", 0},                   {kw::opt::kPayUnit, unit, "-1", 0},
        {kw::opt::kPayUnit, unit, "4", 0},                   {kw::opt::kPayUnit, unit, "3", 3},
        {kw::opt::kPayUnit, unit, "2.5", 2},                 {kw::opt::kPayUnit, unit, "99999999999", 0},
        {kw::opt::kWorkHourDecimals, hours, "9", 4},         {kw::opt::kWorkHourDecimals, hours, "-2", 0},
        {kw::opt::kWorkHourDecimals, hours, "99999999999", 4}, {kw::opt::kWorkHourDecimals, hours, "abc", 0},
        {kw::opt::kWorkHourDecimals, hours, "3자리", 3},     {kw::opt::kWorkHourDecimals, hours, "", 0},
        {kw::opt::kInsuranceAuto, insurance, "x", 0},        {kw::opt::kInsuranceAuto, insurance, "2", 0},
        {kw::opt::kInsuranceAuto, insurance, "1", 1},        {kw::opt::kInsuranceAuto, insurance, "99999999999", 0},
        {kw::opt::kPensionOnPayChange, pension, "", 0},      {kw::opt::kPensionOnPayChange, pension, "-1", 1},
        {kw::opt::kPensionOnPayChange, pension, "0", 0},     {kw::opt::kIncomeTaxAuto, incomeTax, "x", 1},
        {kw::opt::kIncomeTaxAuto, incomeTax, "", 1},         {kw::opt::kIncomeTaxAuto, incomeTax, "2", 0},
        {kw::opt::kIncomeTaxAuto, incomeTax, "0", 0},        {kw::opt::kIncomeTaxAuto, incomeTax, " 1 ", 1},
    };
    for (const Case& c : cases) {
        const QString stored = QString::fromUtf8(c.stored);
        SCOPED_TRACE(c.option.nameText().toStdString() + " = \"" + c.stored + "\"");
        kw::opt::WriteOption(*g_cnMain, c.option, stored);
        kw::PayOptions o;
        try {
            o = kw::opt::LoadPayOptions(*g_cnMain);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "not read: " << e.what();
            continue;
        }
        EXPECT_EQ(c.field(o), c.read);
        EXPECT_EQ(GetOption(c.option.nameText(), c.option.defaultText()), stored);
        kw::opt::WriteOption(*g_cnMain, c.option, c.option.defaultText());
    }
}
