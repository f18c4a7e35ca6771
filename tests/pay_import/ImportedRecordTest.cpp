// A month imported from the pay workbook and then worked on in the pay entry window: a field
// retyped and F2 give the premiums a fresh save of the same month gives.
#include "../pay_entry/ActivePayWindow.h"
#include "TestEnv.h"
#include "builders/AccountBuilders.h"
#include "builders/PayWorkbookBuilders.h"
#include "builders/StaffBuilders.h"
#include "controls/HCCombo.h"
#include "controls/HCText.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "pay/ui/frmPay.h"
#include "platform/spread/fpSpread.h"
#include "platform/ui/DialogService.h"
#include "reports/PayLedger.h"
#include "WidgetTestUtil.h"
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include "builders/PayBuilders.h"
#include <map>

using namespace PayWorkbook;

namespace {

double value(const QString& sql) { return kw::text::Val(GetSQLValue(sql).toString()); }

class ImportedRecord : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.setToday(QDate(2024, 3, 20));
        g_sBizNo = QStringLiteral("000-00-00000");   // the one company: the window offers the import
        g_iInsuranceAuto = 1;
        g_bIncomeTaxAuto = true;
        g_bPensionOnPayChange = false;
        g_lPayUnit = 0;
        g_sPayDay = QStringLiteral("말일");
        Seed::statutoryRates(4.75, 3.595, 13.14, 0.9);
        for (const char* a : {"교통비(비과세)", "육아수당(비과세)", "전월실적수당"}) Seed::allowance(QString::fromUtf8(a), 0);
        Seed::Employee e;
        e.name = QStringLiteral("김철수");
        e.basicmon = 3'000'000;
        e.gugnum = 3'000'000;
        e.goyong = 7;
        e.poptax = 1;
        e.family = 1;
        staff = Seed::employee(e);
        ASSERT_GT(staff, 0);
    }
    void TearDown() override
    {
        kw::ui::setDialogHandler({});
        g_sBizNo.clear();
        g_iInsuranceAuto = 0;
        kwtest::pump();
    }

    static std::unique_ptr<frmPay> open(long mode, long code = 0)
    {
        return std::unique_ptr<frmPay>(kwtest::openActivePayWindow(mode, code, QStringLiteral("김철수")));
    }
    // The stored March record: its deduction lines (account: amount @ rate) and its totals.
    QString stored()
    {
        const QString lines = GetSQLValue(QStringLiteral("SELECT group_concat(x, ' ') FROM (SELECT gcode || ':' || gcost || '@' || listper AS x"
                                                         " FROM gejunglist WHERE scode = %1 AND isection = 1 AND gcost <> 0 ORDER BY gcode)")
                                              .arg(staff))
                                  .toString();
        return lines + QStringLiteral(" | ") +
               GetSQLValue(QStringLiteral("SELECT tocost || ' ' || gocost || ' ' || recost FROM paylist WHERE scode = %1 AND sdate = '2024-03'")
                               .arg(staff))
                   .toString();
    }

    TestEnv env{true};
    QTemporaryDir dir;
    long staff = 0;
};

} // namespace

// The workbook's premiums are the office's own (a won off here and there); the record keeps them
// as given. Retyping the base pay recalculates it, and the premiums then come out at the rates of
// the accounts, exactly as a fresh save of the month through the window stores them.
TEST_F(ImportedRecord, RetypedAndSavedItEqualsAFreshSaveOfTheMonth)
{
    auto fresh = open(1);
    kwtest::pressKey(Qt::Key_F2);
    const QString expected = stored();
    ASSERT_EQ(value(QStringLiteral("SELECT gcost FROM gejunglist WHERE gcode = 2")), 142'500) << expected.toStdString();
    fresh.reset();
    ExecuteSQL(QStringLiteral("DELETE FROM gejunglist"));
    ExecuteSQL(QStringLiteral("DELETE FROM paylist"));

    const QString book = dir.filePath(QStringLiteral("급여.xlsx"));
    writeXlsx(book, {march({payRow("김철수", {3'000'000.0, {}, {}, {}, {}, 3'000'000.0, 27'001.0, 107'851.0, 14'171.0, 142'501.0,
                                              74'351.0, 7'431.0, 373'306.0, 2'626'694.0})})});
    auto w = open(1);
    kw::ui::setDialogHandler([book](const kw::ui::DialogRequest&) { return kw::ui::DialogResult{true, book, {}}; });
    env.boxes().queue(6);
    w->btnExcel->click();
    kwtest::pump();
    ASSERT_EQ(env.boxes().last().text, QStringLiteral("1건의 급여가져오기가 완료되었습니다. (누락 직원 없음)"));
    const long code = long(value(QStringLiteral("SELECT code FROM paylist WHERE scode = %1 AND sdate = '2024-03'").arg(staff)));
    ASSERT_GT(code, 0);
    EXPECT_EQ(value(QStringLiteral("SELECT gcost FROM gejunglist WHERE gcode = 2")), 142'501);   // as given
    w.reset();

    // Opened from the list: its rates are the accounts' rates, so the window offers no change of rates.
    w = open(2, code);
    EXPECT_FALSE(w->chkPerCh->isVisible());
    w->htField[2]->txtBox->setFocus();
    w->htField[2]->txtBox->selectAll();
    kwtest::typeKeys(QStringLiteral("3000000"));
    kwtest::pressKey(Qt::Key_Tab);
    kwtest::pressKey(Qt::Key_F2);
    EXPECT_EQ(stored().toStdString(), expected.toStdString());
}

// An hourly employee's imported month holds the hours its base pay stands for (the base pay over
// the hourly wage, at the hours' decimals; the register's hours where no wage is set), so that the
// window, the statement and the whole-staff copy into the next month pay what was imported. A
// monthly employee's month keeps 30 days.
TEST_F(ImportedRecord, AnHourlyMonthHoldsTheHoursOfItsPayAndTheNextMonthsCopyPaysThem)
{
    struct DecimalsBack {
        ~DecimalsBack() { g_iWorkHourDecimals = 0; }
    } back;
    g_iWorkHourDecimals = 2;
    struct Case {
        const char* name;
        double wage, registerHours, imported;
        double hours;   // stored with the imported month
        double april;   // the base pay the copy into April stores
    };
    const Case cases[] = {
        {"박시급", 10'320, 72, 743'040, 72, 743'040},
        {"최시급", 10'030, 100, 1'000'000, 99.7, 999'991},   // 99.70089 hours at 2 decimals
        {"이시급", 0, 80, 800'000, 80, -1},                  // no wage: the register's hours
    };
    std::map<std::string, long> code{{"김철수", staff}};
    for (const Case& c : cases) code[c.name] = Seed::hourlyEmployee(QString::fromUtf8(c.name), c.wage, c.registerHours);

    const QString book = dir.filePath(QStringLiteral("급여.xlsx"));
    std::vector<std::vector<Value>> rows{payRow("김철수", {3'000'000.0, {}, {}, {}, {}, 3'000'000.0, {}, {}, {}, {}, {}, {}, {}, 3'000'000.0})};
    for (const Case& c : cases) rows.push_back(payRow(c.name, {c.imported, {}, {}, {}, {}, c.imported, {}, {}, {}, {}, {}, {}, {}, c.imported}));
    writeXlsx(book, {march(rows)});
    {
        // The whole staff in the picker: no search word.
        std::unique_ptr<frmPay> w(kwtest::openActivePayWindow(1));
        kw::ui::setDialogHandler([book](const kw::ui::DialogRequest&) { return kw::ui::DialogResult{true, book, {}}; });
        env.boxes().queue(6);
        w->btnExcel->click();
        kwtest::pump();
        ASSERT_EQ(env.boxes().last().text.toStdString(), "4건의 급여가져오기가 완료되었습니다. (누락 직원 없음)");
    }
    const auto stored = [&](const char* name, const char* column, const char* month) {
        return value(QStringLiteral("SELECT %1 FROM paylist WHERE scode = %2 AND sdate = '%3'")
                         .arg(QString::fromLatin1(column))
                         .arg(code[name])
                         .arg(QString::fromLatin1(month)));
    };
    EXPECT_EQ(stored("김철수", "workday", "2024-03"), 30);
    for (const Case& c : cases) EXPECT_EQ(stored(c.name, "workday", "2024-03"), c.hours) << c.name;

    // The window shows the imported month with its hours beside its base pay.
    {
        const long march = long(stored("박시급", "code", "2024-03"));
        std::unique_ptr<frmPay> w(kwtest::openActivePayWindow(2, march, QStringLiteral("박시급")));
        EXPECT_EQ(w->htField[1]->Text().toStdString(), "72.00");
        EXPECT_EQ(w->htField[2]->Text().toStdString(), "743040");
    }

    // 전달급여로일괄변경 in April.
    env.setToday(QDate(2024, 4, 20));
    std::unique_ptr<frmPay> w(kwtest::openActivePayWindow(1));
    ASSERT_EQ(w->hcmbDay[1]->Text(), QStringLiteral("04"));
    env.boxes().clear();
    QTest::mouseClick(w->btnFrePaybach, Qt::LeftButton);
    kwtest::pump();
    EXPECT_EQ(stored("김철수", "basicost", "2024-04"), 3'000'000);
    for (const Case& c : cases) {
        if (c.april < 0) continue;
        EXPECT_EQ(stored(c.name, "workday", "2024-04"), c.hours) << c.name;
        EXPECT_EQ(stored(c.name, "basicost", "2024-04"), c.april) << c.name;
    }
}

// The sheet's net pay is the one the month pays: a net the office cut (to 10 won as 급여단위 cuts
// it, or to 1,000 won) is stored beside the gross less the deductions, as a save of the pay window
// stores its rounded net pay; a sheet without a net pay gets the window's rounding. The figures a
// save in the window stored import as they are, also at 2 decimals where 급여단위's cut up drops a
// remainder below a won and stands below the net. The ledger pays it, and the month opened in the
// window and saved unchanged stays as imported.
TEST_F(ImportedRecord, TheSheetsNetPayIsStoredAsTheWindowStoresItsRoundedNetPay)
{
    struct OptionsBack {
        ~OptionsBack()
        {
            g_lPayUnit = 0;
            g_lAmountDecimals = 0;
            g_bIncomeTaxAuto = true;
        }
    } back;
    g_iInsuranceAuto = 0;
    g_bIncomeTaxAuto = false;
    Seed::Employee e;
    e.name = QStringLiteral("박연금");
    e.basicmon = 2'100'000;
    const long park = Seed::employee(e);
    ASSERT_GT(park, 0);
    const QString ofMarch = QStringLiteral(" FROM paylist WHERE scode = %1 AND sdate = '2024-03'").arg(park);
    // The amounts of the March record but its net pay: the pay columns, the totals and the lines.
    const auto amounts = [&] {
        return GetSQLValue(QStringLiteral("SELECT basicost || ' ' || sacost || ' ' || bocost || ' ' || sucost || ' ' || tocost || ' ' ||"
                                          " freecost || ' ' || gocost || ' ' || comcost || ' | ' || (SELECT group_concat(gcode || ':' || gcost)"
                                          " FROM gejunglist WHERE paycode = paylist.code AND gcost <> 0)") + ofMarch)
            .toString();
    };
    const auto forget = [] {
        ExecuteSQL(QStringLiteral("DELETE FROM gejunglist"));
        ExecuteSQL(QStringLiteral("DELETE FROM paylist"));
    };

    struct Case {
        const char* what;
        int payUnit;
        Value sheetNet;
        double windowNet;   // the net pay a save in the window stores
        double stored;      // the net pay the import stores
        int decimals = 0;
        double base = 2'100'000, pension = 69'241;
        const char* saved = "2100000.0 0.0 0.0 0.0 2100000.0 0.0 69241.0 0.0 | 2:69241.0";
    };
    const Case cases[] = {
        {"up to 10 won", 1, 2'030'760.0, 2'030'760, 2'030'760},
        {"down to 10 won", 2, 2'030'750.0, 2'030'750, 2'030'750},
        {"half up to 10 won", 3, 2'030'760.0, 2'030'760, 2'030'760},
        {"cut to 1,000 won by the office", 0, 2'030'000.0, 2'030'759, 2'030'000},
        {"no net pay on the sheet", 2, {}, 2'030'750, 2'030'750},
        {"up to 10 won at 2 decimals", 1, 2'030'750.0, 2'030'750, 2'030'750, 2, 2'100'000.40, 69'250,
         "2100000.4 0.0 0.0 0.0 2100000.4 0.0 69250.0 0.0 | 2:69250.0"},
        {"as computed at 2 decimals", 0, 2'030'750.40, 2'030'750.40, 2'030'750.40, 2, 2'100'000.40, 69'250,
         "2100000.4 0.0 0.0 0.0 2100000.4 0.0 69250.0 0.0 | 2:69250.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_lPayUnit = c.payUnit;
        g_lAmountDecimals = c.decimals;
        ASSERT_EQ(ExecuteSQL(QStringLiteral("UPDATE staff SET basicmon = %1 WHERE code = %2").arg(c.base, 0, 'f', 2).arg(park)), 1);
        forget();

        // The month saved in the window: base pay 2,100,000 and a pension line of 69,241 typed.
        std::unique_ptr<frmPay> w(kwtest::openActivePayWindow(1, 0, QStringLiteral("박연금")));
        ASSERT_EQ(w->record().m_StaffCode, park);
        kw::spread::fpSpread* deductions = w->spList[1];
        deductions->setFocus();
        deductions->setActiveCell(2, w->record().m_RowPension);
        kwtest::pump();
        kwtest::typeKeys(QString::number(c.pension, 'f', 0));
        kwtest::pressKey(Qt::Key_Return);
        kwtest::pump();
        kwtest::pressKey(Qt::Key_F2);
        kwtest::pump();
        w.reset();
        ASSERT_EQ(value("SELECT recost" + ofMarch), c.windowNet);
        const QString saved = amounts();
        ASSERT_EQ(saved.toStdString(), c.saved);
        forget();

        // The same month imported.
        const QString book = dir.filePath(QStringLiteral("급여.xlsx"));
        writeXlsx(book, {march({payRow("박연금", {c.base, {}, {}, {}, {}, c.base, {}, {}, {}, c.pension, {}, {}, c.pension, c.sheetNet})})});
        w.reset(kwtest::openActivePayWindow(1, 0, QStringLiteral("박연금")));
        kw::ui::setDialogHandler([book](const kw::ui::DialogRequest&) { return kw::ui::DialogResult{true, book, {}}; });
        env.boxes().queue(6);
        w->btnExcel->click();
        kwtest::pump();
        w.reset();
        ASSERT_EQ(env.boxes().last().text, QStringLiteral("1건의 급여가져오기가 완료되었습니다. (누락 직원 없음)"));
        EXPECT_EQ(value("SELECT recost" + ofMarch), c.stored);
        EXPECT_EQ(amounts().toStdString(), saved.toStdString());

        // The ledger pays it.
        kw::reports::PayLedgerFilter f;
        f.month = QStringLiteral("2024-03");
        QVector<kw::reports::PaylistRecord> records;
        ASSERT_TRUE(kw::reports::LoadPayDetailRecords(kw::reports::BuildPayLedgerSql(f), records));
        ASSERT_EQ(records.size(), 1);
        const kw::reports::PayLedger ledger =
            kw::reports::BuildPayLedger(f.month, records, kw::reports::LoadLedgerAccounts(f.month, records), false);
        const auto at = [&ledger](int col) { return ledger.rows[0].amounts[col - 3].value_or(-1); };
        EXPECT_EQ(at(ledger.grossCol()), c.base);
        EXPECT_EQ(at(ledger.deductionsCol()), c.pension);
        EXPECT_EQ(at(ledger.netCol()), c.stored);

        // Opened from the list and saved unchanged: the month stays as imported.
        const long code = long(value("SELECT code" + ofMarch));
        const QStringList imported = Seed::storedPayRecord(code);
        w.reset(kwtest::openActivePayWindow(2, code, QStringLiteral("박연금")));
        kwtest::pressKey(Qt::Key_F2);
        kwtest::pump();
        EXPECT_EQ(w->record().m_PayCode, code);
        w.reset();
        EXPECT_EQ(Seed::storedPayRecord(code).join(QLatin1Char('\n')).toStdString(), imported.join(QLatin1Char('\n')).toStdString());
    }
}
