// The detail, ledger, totals and chart windows over a small fixture: subtotal rows, rebuilt account
// columns, totals, the lines pop-up, the month steps and the chart's paging and printout.
#include "../grid_print/WindowOutputs.h"
#include "SmallDisk.h"
#include "TestEnv.h"
#include "WidgetTestUtil.h"
#include "builders/PayListBuilders.h"
#include "builders/StaffBuilders.h"
#include "core/text/modRound.h"
#include "pay/PayRecord.h"
#include "controls/HCTerm.h"
#include "controls/HCText.h"
#include "core/modGlobal.h"
#include "grid/modFloatMsg.h"
#include "grid/modSpread60.h"
#include "grid/print/FrmSPPrint_Preview.h"
#include "grid/print/FrmSPPrint_PrintDlg.h"
#include "platform/os/Launcher.h"
#include "platform/workbook/WorkbookReader.h"
#include "platform/chart/ChartControl.h"
#include "platform/print/Printer.h"
#include "core/db/modMDB_Func.h"
#include "core/db/modTaxDB.h"
#include <sqlite3.h>
#include "platform/settings/Registry.h"
#include "platform/spread/fpSpread.h"
#include "reports/ui/FrmGraph1.h"
#include "reports/ui/Install.h"
#include "reports/ui/PaylistSeams.h"
#include "shell/frmMain.h"
#include "reports/ui/FrmZIVizer.h"
#include "reports/ui/frmPaylist2.h"
#include "reports/ui/frmPaylist2sub.h"
#include "reports/ui/frmPaylist3.h"
#include "reports/ui/frmTotalList.h"
#include <QSet>
#include <QApplication>
#include <QCalendarWidget>
#include <QToolButton>
#include <QCheckBox>
#include <QComboBox>
#include <QChartView>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QLineSeries>
#include <QFile>
#include <QChart>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <array>
#include <functional>

namespace {

using printtest::exportedRows;
using printtest::printToPdf;

// Three employees, two months; 김철수 and 박민수 in one department.
struct Fixture {
    long kim = 0, lee = 0, park = 0, duty = 0, family = 0;
    Fixture()
    {
        const long sales = PaySeed::department("영업부");
        const long office = PaySeed::department("관리부");
        kim = PaySeed::staff("김철수", sales);
        park = PaySeed::staff("박민수", sales);
        lee = PaySeed::staff("이영희", office);
        duty = PaySeed::account("직책수당", 0, 0);
        family = PaySeed::account("가족수당", 0, 0);
        for (const char* month : {"2024-01", "2024-02"}) {
            for (long s : {kim, park, lee}) {
                PaySeed::Pay p;
                p.staffCode = s;
                p.sdate = month;
                p.basicost = 2000000 + 100000 * s;
                p.sucost = 100000;
                p.tocost = p.basicost + 100000;
                p.gocost = 90000 + 40000;
                p.recost = p.tocost - p.gocost;
                p.lines = {{s == lee ? family : duty, 100000, 0, 0}, {2, 90000, 1, 0, 4.5}, {5, 40000, 1, 0}};
                PaySeed::pay(p);
            }
        }
    }
};

QString cell(kw::spread::SpreadSheet& g, int c, int r) { return GetCellText(g, c, r); }

} // namespace

TEST(PayStatsWindows, DetailGroupsByEmployeeAndMonth)
{
    TestEnv env(true);
    env.setToday(QDate(2024, 3, 5));
    Fixture fx;
    frmPaylist2 w;
    EXPECT_EQ(w.htDate->Text1(), "2024-01-01");
    EXPECT_EQ(w.spList->maxRows(), 0);   // no query at opening
    w.show();
    w.btnQuery->click();
    auto& g = *w.spList;
    // By employee: 관리부 이영희 (2 months) [계], 영업부 김철수 [계], 박민수 [계], then [합 계].
    ASSERT_EQ(g.maxRows(), 6 + 3 + 1);
    EXPECT_EQ(cell(g, 3, 3), "[계]");
    EXPECT_EQ(cell(g, 2, 3), "이영희");
    EXPECT_EQ(cell(g, 2, 10), "[합 계]");
    EXPECT_EQ(cell(g, 8, 3), "");          // the bonus column has no subtotal
    double all = 0;
    for (int r = 1; r < 10; ++r)
        if (!IsSubTotalRow(g, r)) all += cell(g, 19, r).toDouble();
    EXPECT_DOUBLE_EQ(cell(g, 19, 10).toDouble(), all);
    EXPECT_DOUBLE_EQ(cell(g, 19, 3).toDouble(), cell(g, 19, 1).toDouble() + cell(g, 19, 2).toDouble());
    // By month: a "[계]" after each month.
    w.cmbSort->setCurrentIndex(1);
    ASSERT_EQ(g.maxRows(), 6 + 2 + 1);
    EXPECT_EQ(cell(g, 3, 4), "[계]");
    EXPECT_EQ(cell(g, 3, 1), "01");
    // One employee: one group, no "[계]".
    w.cmbSort->setCurrentIndex(0);
    w.Check1[0]->setChecked(false);
    w.htFind_0->setText("이영");
    w.btnQuery->click();
    EXPECT_EQ(g.maxRows(), 2 + 1);
    // "공제합계 0 만 보기" leaves nothing here: no rows, no total row.
    w.cmbTotZero->setCurrentIndex(2);
    EXPECT_EQ(g.maxRows(), 0);
}

// The one company's bonus recompute takes the income tax of the pay from the tax table. A table cut
// short below the pay's band gives no tax of 0: one box names the table, the pay and the file, and
// the list shows no row rather than a month with its income tax left out.
TEST(PayStatsWindows, DetailBonusRecomputeRefusesAPayTheTaxTableHasNoRowFor)
{
    TestEnv env(true);
    env.setToday(QDate(2024, 3, 5));
    g_sBizNo = QStringLiteral("000-00-00000");   // the one company: the recompute is offered and ticked
    const long kim = PaySeed::staff("김철수");
    PaySeed::Pay p;
    p.staffCode = kim;
    p.sdate = "2024-01";
    p.basicost = 3000000;
    p.sacost = 500000;
    p.tocost = 3500000;
    p.gocost = 150000;
    p.recost = p.tocost - p.gocost;
    p.lines = {{2, 100000, 1, 0, 4.75}, {5, 50000, 1, 0}};
    PaySeed::pay(p);
    const double tableTax =
        GetTaxSQLValue(QStringLiteral("SELECT tax1 FROM incometax WHERE downcost > 3500 ORDER BY code LIMIT 1")).toDouble();
    ASSERT_GT(tableTax, 0);
    {
        frmPaylist2 w;
        ASSERT_TRUE(w.Check1[2]->isChecked());
        w.show();
        w.btnQuery->click();
        ASSERT_EQ(w.spList->maxRows(), 2);   // the month and [합 계]
        EXPECT_EQ(cell(*w.spList, 14, 1).toDouble(), tableTax);
    }
    // The tax file's income-tax table cut short below 2,500,000 won.
    const QString taxFile = env.dataFolder() + QStringLiteral("/dbTaxList.mdb");
    DBTax_Close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(taxFile.toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DELETE FROM incometax WHERE upcost >= 2500", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    ASSERT_TRUE(DBTax_Open());
    env.boxes().clear();
    frmPaylist2 w;
    w.show();
    w.btnQuery->click();
    EXPECT_EQ(w.spList->maxRows(), 0);
    ASSERT_EQ(env.boxes().count(), 1);
    EXPECT_TRUE(env.boxes().last().text.contains(QStringLiteral("incometax"))) << env.boxes().last().text.toStdString();
    EXPECT_TRUE(env.boxes().last().text.contains(QStringLiteral("3,500,000"))) << env.boxes().last().text.toStdString();
    EXPECT_TRUE(env.boxes().last().text.contains(taxFile)) << env.boxes().last().text.toStdString();
    g_sBizNo.clear();
}

// The one company's bonus recompute charges a premium only where the pay entry window charges it
// for that employee: 박민수 has no insurance and no income tax, 이영희 health insurance (with care)
// and income tax only. Their months are saved by the pay entry window's own model; the list, its
// "[계]" and "[합 계]" rows, the workbook and the paper show his lines at the 0 the window stored
// and hers recomputed on the pay with the bonus, pension and employment insurance still 0.
TEST(PayStatsWindows, DetailBonusRecomputeChargesOnlyWhatThePayWindowCharges)
{
    TestEnv env(true);
    env.setToday(QDate(2025, 3, 5));
    g_sBizNo = QStringLiteral("000-00-00000");   // the one company
    g_iInsuranceAuto = 1;
    g_bIncomeTaxAuto = true;
    g_lAmountDecimals = 2;
    g_lPayUnit = 2;
    const long park = Seed::employee({.name = QStringLiteral("박민수"), .basicmon = 1'000'000.40, .goyong = 0, .poptax = 0});
    const long lee = Seed::employee({.name = QStringLiteral("이영희"), .basicmon = 2'000'000.40, .goyong = 2, .poptax = 1});
    // The month as the pay entry window saves it: base pay, the bonus typed, the whole record computed.
    const auto saveMonth = [](long staff, double bonus) {
        kw::pay::PayRecord r;
        r.year = QStringLiteral("2025");
        r.month = QStringLiteral("02");
        EXPECT_TRUE(r.LoadStaffPaySettings(staff));
        r.LoadPayMonth(0, 0);
        r.SetDefaultWorkdayAndPayDate(r.year, r.month, true);
        r.setField(3, bonus);
        r.CalcPayFields(3);
        EXPECT_EQ(r.SavePayRecord().outcome, kw::pay::SaveResult::Saved);
        return r.m_PayCode;
    };
    const long parkPay = saveMonth(park, 100'000.40);
    const long leePay = saveMonth(lee, 500'000.40);
    const auto stored = [](long pay, const char* account) {
        return GetSQLValue(QStringLiteral("SELECT l.gcost FROM gejunglist AS l, gejung AS g WHERE l.gcode = g.code"
                                          " AND l.paycode = %1 AND g.slist = '%2'")
                               .arg(pay)
                               .arg(QString::fromUtf8(account)))
            .toDouble();
    };
    const auto record = [](long pay, const char* column) {
        return GetSQLValue(QStringLiteral("SELECT %1 FROM paylist WHERE code = %2").arg(QString::fromUtf8(column)).arg(pay)).toDouble();
    };
    // What the window stored: nothing for him; for her no pension nor employment insurance.
    for (const char* a : {"국민연금", "건강보험", "고용보험", "요양보험", "소득세", "지방소득세"}) EXPECT_EQ(stored(parkPay, a), 0) << a;
    EXPECT_EQ(record(parkPay, "recost"), 1'100'000);
    EXPECT_EQ(stored(leePay, "국민연금"), 0);
    EXPECT_EQ(stored(leePay, "고용보험"), 0);
    EXPECT_EQ(stored(leePay, "건강보험"), 71'900);   // 2,000,000.40 x 3.595 %: the window leaves the bonus out

    // Her lines recomputed on the pay with the bonus, 2,500,000.80.
    const double tax = GetTaxSQLValue(QStringLiteral("SELECT tax1 FROM incometax WHERE downcost > 2500 ORDER BY code LIMIT 1")).toDouble();
    ASSERT_GT(tax, stored(leePay, "소득세"));
    const double health = 89'870, care = 11'800, localTax = RoundDown(tax * 0.1, -1);
    const double change = (health - stored(leePay, "건강보험")) + (care - stored(leePay, "요양보험"))
                          + (tax - stored(leePay, "소득세")) + (localTax - stored(leePay, "지방소득세"));
    // Columns 11 to 19 of his row, her row and the total: 국민연금 .. 장기요양, 기타공제, 공제합계, 실지급액.
    const double parkRow[9] = {0, 0, 0, 0, 0, 0, 0, 0, 1'100'000};
    const double leeRow[9] = {0, health, 0, tax, localTax, care, 0, record(leePay, "gocost") + change, record(leePay, "recost") - change};
    double total[9];
    for (int i = 0; i < 9; ++i) total[i] = parkRow[i] + leeRow[i];

    frmPaylist2 w;
    w.show();
    QApplication::setActiveWindow(&w);
    kwtest::pump();
    ASSERT_TRUE(w.Check1[2]->isVisible());
    ASSERT_TRUE(w.Check1[2]->isChecked());
    QTest::keyClick(&w, Qt::Key_F5);
    auto& g = *w.spList;
    // 박민수, his "[계]", 이영희, her "[계]", "[합 계]".
    ASSERT_EQ(g.maxRows(), 5);
    EXPECT_EQ(cell(g, 2, 1), "박민수");
    EXPECT_EQ(cell(g, 3, 2), "[계]");
    EXPECT_EQ(cell(g, 2, 3), "이영희");
    EXPECT_EQ(cell(g, 2, 5), "[합 계]");
    const auto number = [](QString t) { return t.remove(u',').toDouble(); };
    const double* const expected[5] = {parkRow, parkRow, leeRow, leeRow, total};
    for (int r = 1; r <= 5; ++r)
        for (int c = 11; c <= 19; ++c)
            EXPECT_EQ(number(cell(g, c, r)), expected[r - 1][c - 11]) << "column " << c << " row " << r;

    // F8: the workbook holds the figures of the grid.
    const auto rows = exportedRows(w, env, 22);
    ASSERT_EQ(rows.size(), 2 + 5);
    for (int r = 1; r <= 5; ++r)
        for (int c = 11; c <= 19; ++c)
            EXPECT_EQ(rows[r + 2][c - 1].number, expected[r - 1][c - 11]) << "workbook column " << c << " row " << r;

    // F7: the paper shows them too, and none of the premiums the window never charged.
    printtest::PdfAnswers pdf;
    printToPdf(w);
    ASSERT_EQ(pdf.requests.size(), 1);
    const QString text = kwtest::pdfAllText(pdf.last());
    const auto shown = [](double v) { return QLocale(QLocale::English).toString(v, 'f', 2); };
    for (double v : {health, care, total[7], total[8]}) EXPECT_TRUE(text.contains(shown(v))) << shown(v).toStdString() << "\n" << text.toStdString();
    for (const char* premium : {"52,250", "39,540", "9,900", "5,190", "118,750", "22,500"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(premium))) << premium;
    g_sBizNo.clear();
}

// 공제수동입력 and the allowances of tax type 3 in the one company's bonus recompute, over months
// saved by the pay entry window's own model. 이영희's month was saved with the box ticked and her
// health insurance and income tax typed (a refund of -450,000.55); 박민수's with the box cleared and an
// allowance of tax type 3 ("갑근세,고용보험만 적용"), which the window taxes. Whichever way the box
// stands when the list is asked for, her deductions show as they were stored and paid, and his
// income tax is taken on his pay with the bonus and that allowance, as the window takes it. The
// rows, "[계]", "[합 계]", the workbook and the paper carry the same figures.
TEST(PayStatsWindows, DetailBonusRecomputeKeepsTypedDeductionsAndTaxesTheType3Allowances)
{
    TestEnv env(true);
    env.setToday(QDate(2025, 3, 5));
    g_sBizNo = QStringLiteral("000-00-00000");   // the one company
    g_iInsuranceAuto = 1;
    g_bIncomeTaxAuto = true;
    g_lAmountDecimals = 2;
    g_lPayUnit = 0;
    const long park = Seed::employee({.name = QStringLiteral("박민수"), .basicmon = 900'000.40, .goyong = 0, .poptax = 1});
    const long lee = Seed::employee({.name = QStringLiteral("이영희"), .basicmon = 2'864'999.75, .goyong = 2, .poptax = 1});
    const long research = PaySeed::account(QStringLiteral("연구활동비"), 0, 3);
    using kw::pay::PayRecord;
    // The month as the pay entry window saves it: base pay, the bonus typed, the whole record
    // computed, then the clerk's own entries.
    const auto saveMonth = [](long staff, double bonus, const std::function<void(PayRecord&)>& enter) {
        PayRecord r;
        r.year = QStringLiteral("2025");
        r.month = QStringLiteral("02");
        EXPECT_TRUE(r.LoadStaffPaySettings(staff));
        r.LoadPayMonth(0, 0);
        r.SetDefaultWorkdayAndPayDate(r.year, r.month, true);
        r.setField(3, bonus);
        r.CalcPayFields(3);
        enter(r);
        EXPECT_EQ(r.SavePayRecord().outcome, kw::pay::SaveResult::Saved);
        return r.m_PayCode;
    };
    const long parkPay = saveMonth(park, 100'000.40, [research](PayRecord& r) {
        kw::pay::PayLine& l = r.line(PayRecord::Allowances, r.rowCount(PayRecord::Allowances));
        l = kw::pay::PayLine{};
        l.name = QStringLiteral("연구활동비");
        l.accountCode = research;
        l.taxType = 3;
        l.amount = 300'000;
        r.AddEmptyGridRow(PayRecord::Allowances);
        r.SumGridToFields(PayRecord::Allowances);
        r.CalcPayFields(2);
    });
    const long leePay = saveMonth(lee, 500'000.40, [](PayRecord& r) {
        r.manualDeductions = true;
        r.line(PayRecord::Deductions, r.m_RowHealth).amount = 50'000.50;
        r.line(PayRecord::Deductions, r.m_RowIncomeTax).amount = -450'000.55;
        r.SumGridToFields(PayRecord::Deductions);
        r.CalcPayFields(2);
    });
    const char* const accounts[6] = {"국민연금", "건강보험", "고용보험", "소득세", "지방소득세", "요양보험"};
    const auto stored = [](long pay, const char* account) {
        return GetSQLValue(QStringLiteral("SELECT l.gcost FROM gejunglist AS l, gejung AS g WHERE l.gcode = g.code"
                                          " AND l.paycode = %1 AND g.slist = '%2'")
                               .arg(pay)
                               .arg(QString::fromUtf8(account)))
            .toDouble();
    };
    const auto record = [](long pay, const char* column) {
        return GetSQLValue(QStringLiteral("SELECT %1 FROM paylist WHERE code = %2").arg(QString::fromUtf8(column)).arg(pay)).toDouble();
    };
    const auto tableTax = [](int key) {
        return GetTaxSQLValue(QStringLiteral("SELECT tax1 FROM incometax WHERE downcost > %1 ORDER BY code LIMIT 1").arg(key)).toDouble();
    };
    // What the window stored: her typed amounts with the care and local income tax worked out from
    // them; his income tax on 900,000.40 + 300,000 (the window leaves the one company's bonus out).
    ASSERT_EQ(stored(leePay, "건강보험"), 50'000.50);
    ASSERT_EQ(stored(leePay, "소득세"), -450'000.55);
    ASSERT_EQ(stored(leePay, "지방소득세"), -45'000);
    ASSERT_GT(stored(leePay, "요양보험"), 0);
    ASSERT_EQ(stored(parkPay, "소득세"), tableTax(1200));
    ASSERT_GT(tableTax(1200), 0);
    // Columns 11 to 19 of a row as stored: 국민연금 .. 장기요양, 기타공제, 공제합계, 실지급액.
    const auto storedRow = [&](long pay, double change[6]) {
        std::array<double, 9> row{};
        double shownSum = 0, changeSum = 0;
        for (int i = 0; i < 6; ++i) {
            row[size_t(i)] = stored(pay, accounts[i]) + (change ? change[i] : 0);
            shownSum += row[size_t(i)];
            changeSum += change ? change[i] : 0;
        }
        row[6] = record(pay, "gocost") + changeSum - shownSum;
        row[7] = record(pay, "gocost") + changeSum;
        row[8] = record(pay, "recost") - changeSum;
        return row;
    };
    const auto number = [](QString t) { return t.remove(u',').toDouble(); };

    frmPaylist2 w;
    w.show();
    QApplication::setActiveWindow(&w);
    kwtest::pump();
    ASSERT_TRUE(w.Check1[2]->isChecked());
    auto& g = *w.spList;
    // 박민수, his "[계]", 이영희, her "[계]", "[합 계]": the figures of each row against the grid.
    const auto expectRows = [&](const std::array<double, 9>& parkRow, const std::array<double, 9>& leeRow) {
        EXPECT_EQ(cell(g, 2, 1), "박민수");
        EXPECT_EQ(cell(g, 3, 2), "[계]");
        EXPECT_EQ(cell(g, 2, 3), "이영희");
        EXPECT_EQ(cell(g, 2, 5), "[합 계]");
        std::array<double, 9> total;
        for (size_t i = 0; i < 9; ++i) total[i] = parkRow[i] + leeRow[i];
        const std::array<double, 9>* const expected[5] = {&parkRow, &parkRow, &leeRow, &leeRow, &total};
        for (int r = 1; r <= 5; ++r)
            for (int c = 11; c <= 19; ++c)
                EXPECT_EQ(number(cell(g, c, r)), (*expected[r - 1])[size_t(c - 11)]) << "column " << c << " row " << r;
        const auto rows = exportedRows(w, env, 22);
        EXPECT_EQ(rows.size(), 2 + 5);
        for (int r = 1; r <= 5 && r + 2 < rows.size(); ++r)
            for (int c = 11; c <= 19; ++c)
                EXPECT_EQ(rows[r + 2][c - 1].number, (*expected[r - 1])[size_t(c - 11)]) << "workbook column " << c << " row " << r;
        return total;
    };

    // His income tax on 900,000.40 + 100,000.40 + 300,000, and the local income tax from it; her
    // typed lines as stored, so her net pay is what was paid.
    const double tax = tableTax(1300);
    ASSERT_GT(tax, stored(parkPay, "소득세"));
    double parkChange[6] = {0, 0, 0, tax - stored(parkPay, "소득세"), RoundDown(tax * 0.1, -1) - stored(parkPay, "지방소득세"), 0};
    const std::array<double, 9> parkRow = storedRow(parkPay, parkChange), leeRow = storedRow(leePay, nullptr);
    // The box ticked, then cleared (as the pay entry window keeps it for the user): the same figures.
    for (const char* box : {"1", "0"}) {
        SCOPED_TRACE(box);
        kw::settings::SaveSetting(g_sAppTitle, QStringLiteral("Config"), QStringLiteral("chkGoManualCalYn"), QString::fromLatin1(box));
        QTest::keyClick(&w, Qt::Key_F5);
        ASSERT_EQ(g.maxRows(), 5);
        const auto total = expectRows(parkRow, leeRow);
        printtest::PdfAnswers pdf;
        printToPdf(w);
        ASSERT_EQ(pdf.requests.size(), 1);
        const QString text = kwtest::pdfAllText(pdf.last());
        const auto shown = [](double v) { return QLocale(QLocale::English).toString(v, 'f', 2); };
        for (double v : {450'000.55, 50'000.50, record(leePay, "recost"), tax, total[8]})
            EXPECT_TRUE(text.contains(shown(v))) << shown(v).toStdString() << "\n" << text.toStdString();
    }
    g_sBizNo.clear();
}

TEST(PayStatsWindows, LinesPopup)
{
    TestEnv env(true);
    Fixture fx;
    frmPaylist2sub popup;
    const long code = GetSQLValue("SELECT MIN(code) FROM paylist").toLongLong();
    popup.InitParam(code, "2024-01", "김철수");
    EXPECT_EQ(popup.lblTitle->text(), "2024-01 김철수");
    auto& g = *popup.spList;
    // The allowance and its subtotal, the two deductions and their subtotal.
    ASSERT_EQ(g.maxRows(), 5);
    EXPECT_EQ(cell(g, 1, 1), "수당");
    EXPECT_EQ(cell(g, 1, 2), "[소 계]");
    EXPECT_EQ(cell(g, 1, 3), "공제");
    EXPECT_DOUBLE_EQ(cell(g, 3, 5).toDouble(), 130000);
    popup.InitParam(0, "2024-01", "");
    EXPECT_EQ(g.maxRows(), 0);
}

TEST(PayStatsWindows, LedgerColumnsTotalsAndMonthSteps)
{
    TestEnv env(true);
    env.setToday(QDate(2024, 2, 10));
    Fixture fx;
    frmPaylist3 w;
    w.show();
    EXPECT_EQ(w.btnDate->text(), "2024-02");
    EXPECT_EQ(w.spList->maxRows(), 0);
    w.btnQuery->click();
    auto& g = *w.spList;
    const int n = 2;
    ASSERT_EQ(g.maxCols(), n + 15);
    EXPECT_EQ(g.headerText(4, 1), "직책수당");
    EXPECT_EQ(g.headerText(5, 1), "가족수당");
    EXPECT_EQ(g.headerText(n + 6, 0), "공제항목");
    ASSERT_EQ(g.maxRows(), 3 + 1);
    EXPECT_EQ(cell(g, 2, 4), "[합 계]");
    double base = 0;
    for (int r = 1; r <= 3; ++r) base += cell(g, 3, r).toDouble();
    EXPECT_DOUBLE_EQ(cell(g, 3, 4).toDouble(), base);
    EXPECT_DOUBLE_EQ(cell(g, 4, 4).toDouble(), 200000);   // two 직책수당 lines
    EXPECT_TRUE(g.isColHidden(n + 15));
    w.cmdMoveMon_Click(0);
    EXPECT_EQ(w.btnDate->text(), "2024-01");
    EXPECT_EQ(g.maxRows(), 3 + 1);
    w.cmdMoveMon_Click(0);
    EXPECT_EQ(w.btnDate->text(), "2023-12");
    EXPECT_EQ(g.maxRows(), 0);
    w.cmdMoveMon_Click(1);
    w.cmdMoveMon_Click(1);
    w.m_sDay = "31";
    w.cmdMoveMon_Click(1);   // into March: 31 stays
    EXPECT_EQ(w.m_sDay, "31");
    w.cmdMoveMon_Click(1);   // April has 30 days
    EXPECT_EQ(w.m_sDay, "30");
}

// The month button's calendar by keys, as by a click: Page Up and Enter pick the day a month back
// and the ledger fills for that month; Enter on the month shown only gives the grid the keys; Esc
// closes the calendar with the month as it was.
TEST(PayStatsWindows, LedgerCalendarPicksAMonthWithEnter)
{
    TestEnv env(true);
    env.setToday(QDate(2024, 3, 10));
    Fixture fx;
    frmPaylist3 w;
    w.show();
    QApplication::setActiveWindow(&w);
    kwtest::pump();
    struct Case {
        const char* name;
        QList<Qt::Key> keys;
        const char* month;
        int rows;   // after the keys; -1: as before them
    };
    const Case cases[] = {
        {"Page Up, Enter", {Qt::Key_PageUp, Qt::Key_Return}, "2024-02", 3 + 1},
        {"Page Up, Enter on the keypad", {Qt::Key_PageUp, Qt::Key_Enter}, "2024-01", 3 + 1},
        {"Enter on the month shown", {Qt::Key_Return}, "2024-01", -1},
        {"Page Down, Esc", {Qt::Key_PageDown, Qt::Key_Escape}, "2024-01", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int rowsBefore = w.spList->maxRows();
        QTest::mouseClick(w.btnDate, Qt::LeftButton);
        kwtest::pump();
        ASSERT_TRUE(w.MonthView1->isVisible());
        // The calendar speaks Korean, as every other calendar of the program: "1월", not "January".
        auto* monthName = w.MonthView1->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
        ASSERT_NE(monthName, nullptr);
        EXPECT_TRUE(monthName->text().endsWith(QStringLiteral("월"))) << qPrintable(monthName->text());
        for (Qt::Key k : c.keys) {
            QWidget* keysGo = QApplication::focusWidget();
            ASSERT_NE(keysGo, nullptr);
            QTest::keyClick(keysGo, k);
        }
        kwtest::pump();
        EXPECT_FALSE(w.MonthView1->isVisible());
        EXPECT_EQ(w.btnDate->text(), QString::fromLatin1(c.month));
        EXPECT_EQ(w.spList->maxRows(), c.rows < 0 ? rowsBefore : c.rows);
    }
    EXPECT_EQ(cell(*w.spList, 2, 4), "[합 계]");
}

// A month whose records hold base pay only (no allowance line): the ledger drops the account columns
// of the month before and fills base pay, the statutory deductions, the other deductions, the totals
// and the net pay, with its total row; it prints and exports so.
TEST(PayStatsWindows, LedgerOfABasePayOnlyMonthIsFilledPrintedAndExported)
{
    TestEnv env(true);
    env.setToday(QDate(2026, 11, 5));
    const long office = PaySeed::department("관리부");
    const long kim = PaySeed::staff("김철수", office), lee = PaySeed::staff("이영희", office);
    const long duty = PaySeed::account("직책수당", 0, 0), dues = PaySeed::account("조합비", 1);
    const long care = GetSQLValue("SELECT code FROM gejung WHERE slist = '요양보험'").toLongLong();
    PaySeed::simplePay(kim, "2026-11", 3000000, 100000);
    PaySeed::pay({.staffCode = lee, .sdate = "2026-11", .basicost = 2500000, .sucost = 50000, .tocost = 2550000,
                  .recost = 2550000, .lines = {{duty, 50000, 0, 0}}});
    // 2026-10: base pay and deductions only.
    PaySeed::pay({.staffCode = kim, .sdate = "2026-10", .basicost = 3143040, .tocost = 3143040, .gocost = 275500,
                  .recost = 2867540,
                  .lines = {{2, 120000, 1}, {3, 95000, 1}, {care, 12000, 1}, {4, 25000, 1}, {5, 20000, 1}, {6, 2000, 1},
                            {dues, 1500, 1}}});
    PaySeed::pay({.staffCode = lee, .sdate = "2026-10", .basicost = 2500000, .tocost = 2500000, .gocost = 133000,
                  .recost = 2367000, .lines = {{2, 100000, 1}, {5, 30000, 1}, {6, 3000, 1}}});

    frmPaylist3 w;
    w.show();
    QApplication::setActiveWindow(&w);
    QTest::keyClick(&w, Qt::Key_F5);
    auto& g = *w.spList;
    ASSERT_EQ(g.maxCols(), 1 + 15);
    EXPECT_EQ(g.headerText(4, 1), "직책수당");
    QTest::mouseClick(w.cmdMoveMon[0], Qt::LeftButton);
    ASSERT_EQ(w.btnDate->text(), "2026-10");
    const QWidget* floating = CurrentFloatMsg();
    EXPECT_TRUE(!floating || qobject_cast<const QLabel*>(floating)->text() != "검색된 계정이 없습니다.");

    // No account column: the fixed columns from column 3 on, the hidden pay code last.
    const QStringList fixed = {"기본급", "상여", "지급합계", "국민연금", "건강보험", "고용보험",
                               "소득세", "지방소득세", "요양보험", "기타공제", "공제합계"};
    ASSERT_EQ(g.maxCols(), 15);
    for (int c = 3; c <= 13; ++c) EXPECT_EQ(g.headerText(c, 1), fixed[c - 3]) << c;
    EXPECT_EQ(g.headerText(3, 0), "지급항목");
    EXPECT_EQ(g.headerText(6, 0), "공제항목");
    EXPECT_EQ(g.headerText(14, 0), "실지급액");
    EXPECT_TRUE(g.isColHidden(15));
    ASSERT_EQ(g.maxRows(), 2 + 1);
    EXPECT_EQ(cell(g, 2, 1), "김철수");
    // 기본급 .. 공제합계, 실지급액 of 김철수, 이영희 and the total row; a deduction the record has no
    // line of stays empty.
    constexpr double none = -1;
    const double expected[3][12] = {
        {3143040, 0, 3143040, 120000, 95000, 25000, 20000, 2000, 12000, 1500, 275500, 2867540},
        {2500000, 0, 2500000, 100000, none, none, 30000, 3000, none, 0, 133000, 2367000},
        {5643040, 0, 5643040, 220000, 95000, 25000, 50000, 5000, 12000, 1500, 408500, 5234540},
    };
    const auto shown = [none](double v) { return v == none ? QString() : QString::number(v, 'f', 0); };
    for (int r = 1; r <= 3; ++r)
        for (int c = 3; c <= 14; ++c)
            EXPECT_EQ(cell(g, c, r).remove(u','), shown(expected[r - 1][c - 3])) << "column " << c << " row " << r;
    EXPECT_EQ(cell(g, 2, 3), "[합 계]");
    EXPECT_EQ(cell(g, 15, 3), "");

    // F8: the workbook holds the two header rows, the records and the total row.
    QMap<int, QStringList> rows;
    const auto cells = exportedRows(w, env, 14);
    for (auto it = cells.begin(); it != cells.end(); ++it)
        for (const auto& c : it.value()) rows[it.key()] << c.displayText();
    ASSERT_EQ(rows.size(), 2 + 3);
    EXPECT_EQ(rows[2].mid(2, 11), fixed);
    for (int r = 1; r <= 3; ++r) {
        QStringList figures;
        for (double v : expected[r - 1]) figures << shown(v);
        EXPECT_EQ(rows[r + 2].mid(2, 12), figures) << "row " << r;
    }
    EXPECT_EQ(rows[3][1], "김철수");
    EXPECT_EQ(rows[5][1], "[합 계]");

    // F7: the preview prints the same columns and figures.
    printtest::PdfAnswers pdf;
    printToPdf(w);
    ASSERT_EQ(pdf.requests.size(), 1);
    const QString text = kwtest::pdfAllText(pdf.last());
    for (const char* s : {"2026년 10월 급여대장", "지방소득세", "3,143,040", "275,500", "2,867,540", "5,234,540"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("직책수당"));
}

// The pay not deducted (`comcost`) that no account column shows: the national-pension difference of
// an allowance exempt from pension only, paid out with the pay. The ledger gives it a column "미공제"
// before 지급합계, so that the pay columns of every row and of the total row add up to 지급합계 on
// screen, in the Excel export and on paper. A line paid outside tax and deductions already stands in
// its account's column and is not counted again.
TEST(PayStatsWindows, LedgerPayColumnsAddUpToThePaymentsTotal)
{
    TestEnv env(true);
    env.setToday(QDate(2026, 5, 20));
    const long sales = PaySeed::department("영업부"), office = PaySeed::department("관리부");
    const long kim = PaySeed::staff("김철수", sales), park = PaySeed::staff("박민수", sales);
    const long lee = PaySeed::staff("이영희", office);
    const long duty = PaySeed::account("직책수당", 0, 0), meal = PaySeed::account("식대", 0, 1);
    const long gift = PaySeed::account("경조금", 0, 2), research = PaySeed::account("연구수당", 0, 4);
    // 김철수: taxable, non-taxable and a bonus, nothing not deducted.
    PaySeed::pay({.staffCode = kim, .sdate = "2026-05", .basicost = 3000000, .sacost = 300000, .sucost = 200000,
                  .tocost = 3700000, .freecost = 200000, .gocost = 329350, .recost = 3370650,
                  .lines = {{duty, 200000, 0, 0}, {meal, 200000, 0, 1}, {2, 135000, 1}, {3, 106350, 1}, {5, 80000, 1},
                            {6, 8000, 1}}});
    // 이영희: 연구수당 exempt from pension only; the pension difference 14,250 is paid out.
    PaySeed::pay({.staffCode = lee, .sdate = "2026-05", .basicost = 2400000, .sucost = 300000, .tocost = 2700000,
                  .gocost = 253000, .comcost = 14250, .recost = 2461250,
                  .lines = {{research, 300000, 0, 4}, {2, 114000, 1}, {3, 95000, 1}, {5, 40000, 1}, {6, 4000, 1}}});
    // 박민수: 경조금 paid outside tax and deductions (in its own column) and a pension difference 9,500.
    PaySeed::pay({.staffCode = park, .sdate = "2026-05", .basicost = 2500000, .sucost = 200000, .tocost = 2700000,
                  .gocost = 200000, .comcost = 109500, .recost = 2609500,
                  .lines = {{gift, 100000, 0, 2}, {research, 200000, 0, 4}, {2, 118750, 1}, {5, 73000, 1},
                            {6, 8250, 1}}});
    // By rows: 관리부 이영희, 영업부 김철수 and 박민수, [합 계].
    const double notDeducted[] = {14250, 0, 9500, 23750};
    const double paid[] = {2714250, 3700000, 2809500, 9223750};

    frmPaylist3 w;
    w.show();
    QApplication::setActiveWindow(&w);
    QTest::keyClick(&w, Qt::Key_F5);
    auto& g = *w.spList;
    ASSERT_EQ(g.maxRows(), 3 + 1);
    int gross = 0;
    for (int c = 3; c <= g.maxCols(); ++c)
        if (g.headerText(c, 1) == "지급합계") gross = c;
    ASSERT_GT(gross, 3);
    EXPECT_EQ(g.headerText(gross - 1, 1), "미공제");
    EXPECT_EQ(g.headerText(gross - 2, 1), "상여");
    const auto number = [](QString t) { return t.remove(u',').toDouble(); };
    const auto checkScreen = [&](const char* when) {
        SCOPED_TRACE(when);
        for (int r = 1; r <= 4; ++r) {
            double sum = 0;
            for (int c = 3; c < gross; ++c) sum += number(cell(g, c, r));
            EXPECT_EQ(sum, number(cell(g, gross, r))) << "row " << r << " " << cell(g, 2, r).toStdString();
            EXPECT_EQ(number(cell(g, gross, r)), paid[r - 1]) << "row " << r;
            EXPECT_EQ(number(cell(g, gross - 1, r)), notDeducted[r - 1]) << "row " << r;
        }
        EXPECT_EQ(cell(g, 2, 4), "[합 계]");
    };
    checkScreen("미공제제외 not ticked");
    // "미공제제외" takes the pay not deducted off the net pay only; 지급합계 and its column stay.
    QTest::mouseClick(w.chkVat, Qt::LeftButton);
    ASSERT_TRUE(w.chkVat->isChecked());
    ASSERT_EQ(g.headerText(gross, 1), "지급합계");
    checkScreen("미공제제외 ticked");
    EXPECT_EQ(number(cell(g, g.maxCols() - 1, 1)), 2461250 - 14250);   // 이영희
    QTest::mouseClick(w.chkVat, Qt::LeftButton);

    // F8: the same columns and figures in the workbook.
    const auto rows = exportedRows(w, env, g.maxCols());
    ASSERT_EQ(rows.size(), 2 + 4);
    EXPECT_EQ(rows[2][gross - 1].displayText(), "지급합계");
    EXPECT_EQ(rows[2][gross - 2].displayText(), "미공제");
    for (int r = 1; r <= 4; ++r) {
        const auto& cells = rows[r + 2];
        double sum = 0;
        for (int c = 3; c < gross; ++c) sum += cells[c - 1].number;
        EXPECT_EQ(sum, cells[gross - 1].number) << "workbook row " << r;
        EXPECT_EQ(cells[gross - 1].number, paid[r - 1]) << "workbook row " << r;
    }

    // F7: on paper each row's pay figures, left of 지급합계's column, add up to it.
    printtest::PdfAnswers pdf;
    printToPdf(w);
    ASSERT_EQ(pdf.requests.size(), 1);
    const QList<kwtest::PdfWord> words = kwtest::pdfWords(pdf.last());
    // The page with 지급합계 and the headings of its second heading row; a figure, right-aligned in its
    // cell, stands under the heading whose centre is the last one left of the figure's right end.
    const auto grossHead = std::find_if(words.begin(), words.end(), [](const auto& wd) { return wd.text == "지급합계"; });
    ASSERT_NE(grossHead, words.end());
    const int page = grossHead->page;
    QMap<double, QString> headings;   // centre -> heading
    for (const auto& wd : words)
        if (wd.page == page && std::abs(wd.yMin - grossHead->yMin) < 1) headings[(wd.xMin + wd.xMax) / 2] = wd.text;
    const auto headingOf = [&headings](const kwtest::PdfWord& wd) {
        auto it = headings.lowerBound(wd.xMax);
        return it == headings.begin() ? QString() : std::prev(it).value();
    };
    QStringList payHeadings;
    for (const QString& h : headings) {
        payHeadings << h;
        if (h == "지급합계") break;
    }
    EXPECT_TRUE(payHeadings.contains("미공제")) << payHeadings.join(u' ').toStdString();
    int printedRows = 0;
    for (const auto& no : words) {
        bool isRow = false;
        const int r = no.text.toInt(&isRow);
        if (no.page != page || !isRow || no.xMax > headings.firstKey() || r < 1 || r > 4) continue;
        ++printedRows;
        QMap<QString, double> figures;
        for (const auto& wd : words) {
            bool isNumber = false;
            const double v = QString(wd.text).remove(u',').toDouble(&isNumber);
            if (wd.page == page && std::abs(wd.yMin - no.yMin) < 1 && wd.xMin > no.xMax && isNumber)
                figures[headingOf(wd)] = v;
        }
        double sum = 0;
        for (const QString& h : payHeadings)
            if (h != "지급합계") sum += figures.value(h);
        EXPECT_EQ(sum, figures.value("지급합계")) << "printed row " << r;
        EXPECT_EQ(figures.value("지급합계"), paid[r - 1]) << "printed row " << r;
        EXPECT_EQ(figures.value("미공제"), notDeducted[r - 1]) << "printed row " << r;
    }
    EXPECT_EQ(printedRows, 4);
}

// Months saved at two amount decimals and shown after 금액소수점수 was lowered to 0: every row
// shows its amounts rounded, and the ledger's [합 계] row is the sum of the rows shown, on screen
// and in the F8 workbook, as the detail window's total is.
TEST(PayStatsWindows, LedgerTotalsAreTheSumsOfTheRoundedRowsShown)
{
    TestEnv env(true);
    env.setToday(QDate(2026, 12, 20));
    g_lAmountDecimals = 0;
    const long sales = PaySeed::department("영업부");
    // Two halves: shown 1,005,508 and 1,610,397 (rounded up), 2,615,905 together; the stored
    // values add up to 2,615,904.
    const double base[] = {1005507.5, 1610396.5};
    for (int i = 0; i < 2; ++i) {
        const long s = PaySeed::staff(i == 0 ? "가나다" : "라마바", sales);
        PaySeed::pay({.staffCode = s, .sdate = "2026-12", .basicost = base[i], .tocost = base[i], .gocost = 90000.5,
                      .recost = base[i] - 90000.5, .lines = {{2, 47730.5, 1}, {3, 42270, 1}}});
    }
    const auto number = [](QString t) { return t.remove(u',').toDouble(); };
    // Every amount column of a list: the [합 계] row (the last) is the sum of the rows above it.
    const auto expectTotalsOfShownRows = [&](kw::spread::SpreadSheet& g, int firstCol, int lastCol, const char* list) {
        SCOPED_TRACE(list);
        ASSERT_GT(g.maxRows(), 1);
        for (int c = firstCol; c <= lastCol; ++c) {
            double rows = 0;
            for (int r = 1; r < g.maxRows(); ++r)
                if (!IsSubTotalRow(g, r)) rows += number(g.displayText(c, r));
            EXPECT_EQ(number(g.displayText(c, g.maxRows())), rows)
                << "column " << c << " " << g.headerText(c, 1).toStdString() << ": " << g.displayText(c, g.maxRows()).toStdString();
        }
    };

    frmPaylist3 w;
    w.show();
    QApplication::setActiveWindow(&w);
    QTest::keyClick(&w, Qt::Key_F5);
    auto& g = *w.spList;
    ASSERT_EQ(g.maxRows(), 2 + 1);
    const int net = g.maxCols() - 1;
    EXPECT_EQ(g.displayText(3, 1), "1,005,508");
    EXPECT_EQ(g.displayText(3, 3), "2,615,905");
    expectTotalsOfShownRows(g, 3, net, "ledger");

    const auto rows = exportedRows(w, env, g.maxCols());
    ASSERT_EQ(rows.size(), 2 + 3);
    for (int c = 3; c <= net; ++c)
        EXPECT_EQ(rows[5][c - 1].number, rows[3][c - 1].number + rows[4][c - 1].number) << "workbook column " << c;
    EXPECT_EQ(rows[5][2].number, 2615905);

    frmPaylist2 detail;
    detail.show();
    detail.btnQuery->click();
    expectTotalsOfShownRows(*detail.spList, 4, 4, "detail");
    EXPECT_EQ(detail.spList->displayText(4, detail.spList->maxRows()), g.displayText(3, 3));
}

TEST(PayStatsWindows, TotalsWindow)
{
    TestEnv env(true);
    env.setToday(QDate(2024, 3, 5));
    Fixture fx;
    frmTotalList w;
    auto& g = *w.spList;
    ASSERT_EQ(g.maxRows(), 2 + 1);   // the opening query: one row per month and the total row
    EXPECT_EQ(cell(g, 1, 3), "[합 계]");
    EXPECT_DOUBLE_EQ(cell(g, 5, 3).toDouble(), 6);
    w.show();
    w.optSelect[3]->click();
    EXPECT_FALSE(g.isColHidden(3));
    EXPECT_EQ(g.maxRows(), 6 + 1);
    w.optDate[1]->click();
    EXPECT_EQ(g.maxRows(), 3 + 1);
    EXPECT_EQ(cell(g, 1, 1), "2024");
}

// Months saved at two amount decimals and shown after 금액소수점수 was lowered to 0: 급여집계현황
// sums each record's amounts as the lists show them, so a row's 기본급 + 수당합계 + 비과세합계 is its
// 지급총액, its [합 계] is the sum of its rows, and a month's 지급총액 is the ledger's 지급합계, by month
// and by employee, on screen, in the F8 workbook and on paper.
TEST(PayStatsWindows, TotalsSumTheAmountsAsTheListsShowThem)
{
    TestEnv env(true);
    env.setToday(QDate(2026, 12, 20));
    g_lAmountDecimals = 0;
    const long sales = PaySeed::department("영업부");
    const long duty = PaySeed::account("직책수당", 0, 0);
    const long hourly = PaySeed::staff("가나다", sales), kim = PaySeed::staff("김철수", sales);
    // Each shown a won above its stored value: 1,005,508 and 45,276 twice, 123,457 once.
    for (const char* month : {"2026-11", "2026-12"})
        PaySeed::pay({.staffCode = hourly, .sdate = month, .basicost = 1005507.5, .tocost = 1005507.5, .gocost = 45275.5,
                      .recost = 960232, .lines = {{2, 45275.5, 1}}});
    PaySeed::pay({.staffCode = kim, .sdate = "2026-12", .basicost = 3620040, .sucost = 123456.78, .tocost = 3743496.78,
                  .recost = 3743496.78, .lines = {{duty, 123456.78, 0, 0}}});

    const auto shown = [](kw::spread::SpreadSheet& g, int c, int r) { return g.displayText(c, r); };
    const auto number = [](QString t) { return t.remove(u',').toDouble(); };
    // Every row adds up, and the [합 계] row (the last) holds the sums of the rows above it.
    const auto expectRowsAddUp = [&](kw::spread::SpreadSheet& g, const char* layout) {
        SCOPED_TRACE(layout);
        ASSERT_GT(g.maxRows(), 1);
        for (int r = 1; r < g.maxRows(); ++r) {
            EXPECT_EQ(number(shown(g, 6, r)) + number(shown(g, 7, r)) + number(shown(g, 8, r)), number(shown(g, 9, r))) << "row " << r;
            EXPECT_EQ(number(shown(g, 9, r)) - number(shown(g, 12, r)), number(shown(g, 14, r))) << "row " << r;
        }
        for (int c = 5; c <= 14; ++c) {
            double rows = 0;
            for (int r = 1; r < g.maxRows(); ++r) rows += number(shown(g, c, r));
            EXPECT_EQ(number(shown(g, c, g.maxRows())), rows) << "column " << c << ": " << shown(g, c, g.maxRows()).toStdString();
        }
    };

    frmTotalList w;
    w.show();
    QApplication::setActiveWindow(&w);
    QTest::keyClick(&w, Qt::Key_F5);
    auto& g = *w.spList;
    ASSERT_EQ(g.maxRows(), 2 + 1);
    ASSERT_EQ(shown(g, 1, 2), "2026-12");
    EXPECT_EQ(shown(g, 6, 2), "4,625,548");
    EXPECT_EQ(shown(g, 7, 2), "123,457");
    EXPECT_EQ(shown(g, 9, 2), "4,749,005");
    EXPECT_EQ(shown(g, 12, 2), "45,276");
    EXPECT_EQ(shown(g, 9, 3), "5,754,513");
    expectRowsAddUp(g, "by month");

    // The month's 지급총액 is the ledger's 지급합계 of the month.
    {
        frmPaylist3 ledger;
        ledger.show();
        QTest::keyClick(&ledger, Qt::Key_F5);
        auto& l = *ledger.spList;
        int gross = 0;
        for (int c = 3; c <= l.maxCols() && !gross; ++c)
            if (l.headerText(c, 1) == "지급합계") gross = c;
        ASSERT_GT(gross, 0);
        EXPECT_EQ(shown(l, gross, l.maxRows()), shown(g, 9, 2));
    }

    // On paper as on screen.
    {
        printtest::PdfAnswers pdf;
        printToPdf(w);
        ASSERT_EQ(pdf.requests.size(), 1);
        const QString text = kwtest::pdfAllText(pdf.last());
        for (const char* s : {"4,625,548", "4,749,005", "5,754,513"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    }

    // By employee, month by month and over the year: 가나다's two months are 2,011,016.
    QTest::mouseClick(w.optSelect[3], Qt::LeftButton);
    ASSERT_EQ(g.maxRows(), 3 + 1);
    expectRowsAddUp(g, "by employee and month");
    QTest::mouseClick(w.optDate[1], Qt::LeftButton);
    ASSERT_EQ(g.maxRows(), 2 + 1);
    ASSERT_EQ(shown(g, 2, 1), "가나다");
    EXPECT_EQ(shown(g, 6, 1), "2,011,016");
    EXPECT_EQ(shown(g, 12, 1), "90,552");
    EXPECT_EQ(shown(g, 9, 3), "5,754,513");
    expectRowsAddUp(g, "by employee and year");

    // F8: the workbook holds the header row, the rows and the total row as shown.
    const auto rows = exportedRows(w, env, 14);
    ASSERT_EQ(rows.size(), 1 + 3);
    EXPECT_EQ(rows[2][5].number, 2011016);
    for (int c = 5; c <= 14; ++c)
        EXPECT_EQ(rows[4][c - 1].number, rows[2][c - 1].number + rows[3][c - 1].number) << "workbook column " << c;
    EXPECT_EQ(rows[4][8].number, 5754513);
}

// A base pay stored as no number: another program's text spelling of an infinity or a not-a-number,
// or a real infinity. Every sum over it in 급여집계현황 is marked 범위초과, by month and by employee,
// on screen and in the F8 workbook, as the pay list marks it; the other columns keep their sums.
TEST(PayStatsWindows, TotalsOverABasePayStoredAsNoNumberAreMarked)
{
    TestEnv env(true);
    env.setToday(QDate(2024, 3, 5));
    Fixture fx;
    const auto shown = [](kw::spread::SpreadSheet& g, int c, int r) { return g.displayText(c, r); };
    const long code = GetSQLValue(QStringLiteral("SELECT code FROM paylist WHERE scode = %1 AND sdate = '2024-02'").arg(fx.kim)).toLongLong();
    ASSERT_GT(code, 0);
    for (const char* stored : {"'Infinity'", "'1.#INF'", "'nan'", "'-nan'", "9e999", "-9e999", "'Infinity' || char(10)",
                               "CAST(X'496E66696E69747900' AS TEXT)", "X'496E66696E697479'", "'abc'"}) {
        SCOPED_TRACE(stored);
        ASSERT_EQ(ExecuteSQL(QStringLiteral("UPDATE paylist SET basicost = %1 WHERE code = %2").arg(QString::fromUtf8(stored)).arg(code)), 1);
        frmTotalList w;
        w.show();
        QApplication::setActiveWindow(&w);
        auto& g = *w.spList;
        ASSERT_EQ(g.maxRows(), 2 + 1);
        ASSERT_EQ(shown(g, 1, 2), "2024-02");
        EXPECT_EQ(g.displayText(6, 2).toStdString(), "범위초과");
        EXPECT_EQ(g.displayText(6, 3).toStdString(), "범위초과");          // the total
        const double bases = 6000000 + 100000 * double(fx.kim + fx.park + fx.lee);
        EXPECT_EQ(shown(g, 6, 1).remove(u','), QString::number(bases, 'f', 0));           // January as stored
        EXPECT_EQ(shown(g, 9, 2).remove(u','), QString::number(bases + 300000, 'f', 0));  // 지급총액 of February
        QTest::mouseClick(w.optSelect[3], Qt::LeftButton);
        ASSERT_EQ(g.maxRows(), 6 + 1);
        int kimRow = 0;
        for (int r = 1; r < g.maxRows() && !kimRow; ++r)
            if (shown(g, 1, r) == "2024-02" && shown(g, 2, r) == "김철수") kimRow = r;
        ASSERT_GT(kimRow, 0);
        EXPECT_EQ(g.displayText(6, kimRow).toStdString(), "범위초과");
        EXPECT_EQ(g.displayText(6, g.maxRows()).toStdString(), "범위초과");
        const auto rows = exportedRows(w, env, 14);
        ASSERT_EQ(rows.size(), 1 + 7);
        EXPECT_EQ(rows[kimRow + 1][5].displayText().toStdString(), "범위초과");
        EXPECT_EQ(rows[7 + 1][5].displayText().toStdString(), "범위초과");
    }
}

TEST(PayStatsWindows, ChartPagingAndPrint)
{
    TestEnv env(true);
    Fixture fx;
    FrmZIVizer w;
    w.htMax_0->setText("2");
    w.ClearGraph();
    for (int i = 1; i <= 5; ++i) w.AddData(i * 1000, QString("2024-%1").arg(i, 2, 10, QChar('0')));
    w.ReDrawGraph();
    EXPECT_EQ(w.lblDataCnt->text(), "총 5건");
    EXPECT_EQ(w.lblPage->text(), "1/3");
    EXPECT_FALSE(w.cmdMovePage[0]->isEnabled());
    EXPECT_TRUE(w.cmdMovePage[1]->isEnabled());
    w.cmdMovePage_Click(1);
    w.cmdMovePage_Click(1);
    EXPECT_EQ(w.lblPage->text(), "3/3");
    EXPECT_EQ(w.ZIVizer->pageLabels(), QStringList({"2024-05"}));
    // A new query with fewer pages shows the last page.
    w.ClearGraph();
    w.AddData(1, "a");
    w.ReDrawGraph();
    EXPECT_EQ(w.lblPage->text(), "1/1");
    EXPECT_FALSE(w.cmdMovePage[1]->isEnabled());
    // Colours are kept as Windows-style integers.
    w.ApplyColor(0, 65280);
    EXPECT_EQ(GetGraphSetting("막대색", ""), "65280");
    EXPECT_EQ(kw::chart::ColorFromWin(255), QColor(255, 0, 0));
    EXPECT_EQ(kw::chart::ColorToWin(QColor(0, 0, 255)), 16711680);

    w.ClearGraph();
    w.AddData(2500000, "김철수");
    w.AddData(3100000, "이영희");
    w.ReDrawGraph();
    const QString pdf = env.programFolder() + "/chart.pdf";
    ASSERT_TRUE(w.ZIVizer->PrintGraph("급여분석 2024", kw::print::pdfPrinterName(), pdf));
    QProcess p;
    p.start("pdftotext", {pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(20000));
    // The blank of the title comes out of pdftotext as a blank or a control character.
    const QString text = QString::fromUtf8(p.readAllStandardOutput()).remove(QRegularExpression("[\\s\\x{0001}]"));
    EXPECT_TRUE(text.contains("급여분석2024")) << text.toStdString();
    EXPECT_TRUE(text.contains("김철수")) << text.toStdString();
    EXPECT_TRUE(text.contains("이영희")) << text.toStdString();
}

// Every figure of the chart, on screen and on its printout, is written in grouped digits however
// large or negative: the value labels of the bars and of the line's points, each over its own
// column, and the labels of the value axis.
TEST(PayStatsWindows, ChartFiguresAreGroupedDigitsHoweverLarge)
{
    TestEnv env(true);
    const double values[] = {1'234'567, 999'999'999'999'999, 31'000'000'000'000'000, -1'234'567,
                             12'345'678'901'234'567'890.0};
    const QStringList labels = {"1,234,567", "999,999,999,999,999", "31,000,000,000,000,000", "-1,234,567",
                                "12,345,678,901,234,600,000"};   // at fifteen significant digits
    const QStringList columns = {"가", "나", "다", "라", "마"};
    static const QRegularExpression grouped("^-?\\d{1,3}(,\\d{3})*$");
    // A text with its horizontal middle, on screen or on the page.
    struct Shown {
        QString text;
        double x;
    };
    // Each value's label shows `perValue` times, over its column; every figure is grouped digits.
    const auto check = [&](const QList<Shown>& shown, int perValue) {
        QList<double> columnX;
        for (const QString& column : columns)
            for (const Shown& s : shown)
                if (s.text == column) columnX << s.x;
        ASSERT_EQ(columnX.size(), columns.size());
        const double halfColumn = (columnX[1] - columnX[0]) / 2;
        double axisTop = 0;
        for (const Shown& s : shown) {
            if (!s.text.contains(QRegularExpression("\\d"))) continue;
            const bool digits = grouped.match(s.text).hasMatch();
            EXPECT_TRUE(digits) << s.text.toStdString();
            if (digits && !labels.contains(s.text)) axisTop = std::max(axisTop, QString(s.text).remove(',').toDouble());
        }
        EXPECT_GE(axisTop, values[4]);   // the value axis reaches over the highest bar
        for (int i = 0; i < labels.size(); ++i) {
            int found = 0;
            for (const Shown& s : shown)
                if (s.text == labels[i]) {
                    ++found;
                    EXPECT_LT(std::abs(s.x - columnX[i]), halfColumn) << labels[i].toStdString();
                }
            EXPECT_EQ(found, perValue) << labels[i].toStdString();
        }
    };
    struct Case {
        const char* graphType;
        int perValue;
    };
    for (const Case& c : {Case{"0", 1}, Case{"1", 1}, Case{"2", 2}}) {   // bars, line, bars and line
        SCOPED_TRACE(c.graphType);
        SaveGraphSetting("값보기", "1");
        SaveGraphSetting("GraphType", c.graphType);
        FrmZIVizer w;
        w.resize(1200, 800);
        w.show();
        w.ClearGraph();
        for (int i = 0; i < columns.size(); ++i) w.AddData(values[i], columns[i]);
        w.ReDrawGraph();
        QApplication::processEvents();
        QList<Shown> screen;
        for (QGraphicsItem* item : w.ZIVizer->view()->scene()->items()) {
            if (!item->isVisible()) continue;
            if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(item))
                screen.push_back({t->text(), item->sceneBoundingRect().center().x()});
            else if (auto* t = dynamic_cast<QGraphicsTextItem*>(item))
                screen.push_back({t->toPlainText(), item->sceneBoundingRect().center().x()});
        }
        {
            SCOPED_TRACE("screen");
            check(screen, c.perValue);
        }
        const QString pdf = env.programFolder() + "/chart.pdf";
        ASSERT_TRUE(w.ZIVizer->PrintGraph("급여분석", kw::print::pdfPrinterName(), pdf));
        QList<Shown> page;
        for (const kwtest::PdfWord& word : kwtest::pdfWords(pdf)) page.push_back({word.text, (word.xMin + word.xMax) / 2});
        SCOPED_TRACE("printout");
        check(page, c.perValue);
    }
}

// 값보기 on a chart window as large as a 1024 x 768 screen gives it: each value label shows whole inside
// the chart and no two labels touch, for every graph type, for a year of months (figures as wide as
// 104,157,220), a page of 50 columns and one of 200. Every column is labelled while a label of the
// smallest size fits it (the 50 columns); beyond that (200) at least every fourth. KW_SHOT_DIR names a
// folder that gets a picture of each chart.
TEST(PayStatsWindows, ChartValueLabelsReadApartFromEachOther)
{
    TestEnv env(true);
    struct Case {
        int columns;
        double first;   // the values rise from here by 1,234,567 a column
    };
    for (const Case& c : {Case{12, 104'157'220}, Case{50, 904'157'220}, Case{200, 104'157'220}}) {
        for (const char* graphType : {"0", "1", "2"}) {   // bars, line, bars and line
            SCOPED_TRACE(std::to_string(c.columns) + " columns, graph type " + graphType);
            SaveGraphSetting("값보기", "1");
            SaveGraphSetting("GraphType", graphType);
            SaveGraphSetting("MaxCols", QString::number(c.columns));
            FrmZIVizer w;
            w.resize(1024, 768 - 25);   // maximised on the screen, under its title bar
            w.show();
            w.ClearGraph();
            for (int i = 0; i < c.columns; ++i) w.AddData(c.first + 1'234'567.0 * i, QString::number(i + 1));
            w.ReDrawGraph();
            QApplication::processEvents();
            QChartView* view = w.ZIVizer->view();
            const QRect seen = view->viewport()->rect();
            QList<QRect> labels;
            QSet<int> labelled;
            QStringList cut;
            for (QGraphicsItem* item : view->scene()->items()) {
                auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(item);
                if (!t || !t->isVisible() || item->zValue() < 1000) continue;   // the value labels stand over the chart
                const QRect r = view->mapFromScene(item->sceneBoundingRect()).boundingRect();
                if (!seen.contains(r)) cut << t->text();
                labels << r;
                labelled << int(std::lround((QString(t->text()).remove(',').toDouble() - c.first) / 1'234'567.0));
            }
            int touching = 0;
            for (int i = 0; i < labels.size(); ++i)
                for (int j = i + 1; j < labels.size(); ++j)
                    if (labels[i].adjusted(-1, -1, 1, 1).intersects(labels[j])) ++touching;
            EXPECT_TRUE(cut.isEmpty()) << "cut: " << cut.join(", ").toStdString();
            EXPECT_EQ(touching, 0) << "pairs of labels touching, of " << labels.size() << " labels";
            if (const QString dir = qEnvironmentVariable("KW_SHOT_DIR"); !dir.isEmpty())
                w.grab().save(QStringLiteral("%1/chart_%2_%3.png").arg(dir).arg(c.columns).arg(QString::fromLatin1(graphType)));
            EXPECT_GE(labelled.size(), c.columns <= 50 ? c.columns : c.columns / 4);
        }
    }
}

namespace {

// What a chart shows, on screen in the scene's pixels or on paper in the page's points: the plot
// area (its left and bottom edges are the axes), the value labels and the month labels with their
// boxes, and the line's segments.
struct ChartShown {
    struct Text {
        QString text;
        QRectF box;
    };
    QRectF plot;
    QList<Text> values, months;
    QList<QLineF> line;
};

QString groupedDigits(double v)
{
    QString digits = QString::number(qint64(std::llround(std::abs(v))));
    for (int at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, u',');
    return v < 0 ? u'-' + digits : digits;
}

bool segmentCrosses(const QLineF& s, const QRectF& r)
{
    if (r.contains(s.p1()) || r.contains(s.p2())) return true;
    const QLineF edges[4] = {{r.topLeft(), r.topRight()}, {r.topRight(), r.bottomRight()},
                             {r.bottomRight(), r.bottomLeft()}, {r.bottomLeft(), r.topLeft()}};
    for (const QLineF& e : edges)
        if (s.intersects(e, nullptr) == QLineF::BoundedIntersection) return true;
    return false;
}

// The chart on screen: every visible text of the scene, sorted by where it stands (left of the plot:
// the value axis; above it: the title), and the line's points where the chart puts them.
ChartShown chartOnScreen(kw::chart::ChartControl* control, const QStringList& figures)
{
    ChartShown shown;
    QChart* chart = control->view()->chart();
    shown.plot = chart->mapRectToScene(chart->plotArea());
    for (QGraphicsItem* item : control->view()->scene()->items()) {
        if (!item->isVisible()) continue;
        QString text;
        if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(item))
            text = t->text();
        else if (auto* t = dynamic_cast<QGraphicsTextItem*>(item))
            text = t->toPlainText();
        else
            continue;
        const QRectF box = item->sceneBoundingRect();
        if (text.isEmpty() || box.center().x() < shown.plot.left() || box.bottom() < shown.plot.top()) continue;
        (figures.contains(text) ? shown.values : shown.months).push_back({text, box});
    }
    for (QAbstractSeries* series : chart->series())
        if (auto* line = qobject_cast<QLineSeries*>(series)) {
            const QList<QPointF> points = line->points();
            for (int i = 1; i < points.size(); ++i)
                shown.line.push_back({chart->mapToScene(chart->mapToPosition(points[i - 1], line)),
                                      chart->mapToScene(chart->mapToPosition(points[i], line))});
        }
    return shown;
}

// The printed chart from its PDF's words: the value axis's figures stand left of the month labels, the
// value axis's lowest and highest figure mark the plot's bottom and top, and the line joins each
// column's value over the middle of its month label.
ChartShown chartOnPaper(const QString& pdf, const QString& title, const QStringList& figures, const QVector<double>& values,
                        bool withLine)
{
    static const QRegularExpression grouped("^-?\\d{1,3}(,\\d{3})*$");
    ChartShown shown;
    const QList<kwtest::PdfWord> words = kwtest::pdfWords(pdf);
    for (const kwtest::PdfWord& w : words)
        if (w.text != title && !grouped.match(w.text).hasMatch())
            shown.months.push_back({w.text, QRectF(QPointF(w.xMin, w.yMin), QPointF(w.xMax, w.yMax))});
    std::sort(shown.months.begin(), shown.months.end(), [](const auto& a, const auto& b) { return a.box.center().x() < b.box.center().x(); });
    double monthsLeft = 1e9;
    for (const ChartShown::Text& m : shown.months) monthsLeft = std::min(monthsLeft, m.box.left());
    struct Tick {
        double value, y, right;
    };
    QList<Tick> ticks;
    for (const kwtest::PdfWord& w : words) {
        if (!grouped.match(w.text).hasMatch()) continue;
        const QRectF box(QPointF(w.xMin, w.yMin), QPointF(w.xMax, w.yMax));
        if (box.right() < monthsLeft && !figures.contains(w.text))
            ticks.push_back({QString(w.text).remove(u',').toDouble(), box.center().y(), box.right()});
        else
            shown.values.push_back({w.text, box});
    }
    if (ticks.size() < 2 || shown.months.isEmpty()) return shown;
    std::sort(ticks.begin(), ticks.end(), [](const Tick& a, const Tick& b) { return a.value < b.value; });
    double axisX = 0;
    for (const Tick& t : ticks) axisX = std::max(axisX, t.right);
    const double pitch = shown.months.size() > 1 ? (shown.months.last().box.center().x() - shown.months.first().box.center().x())
                                                       / (shown.months.size() - 1)
                                                 : 0;
    shown.plot = QRectF(QPointF(axisX, ticks.last().y), QPointF(shown.months.last().box.center().x() + pitch / 2, ticks.first().y));
    const auto yOf = [&](double v) {
        return ticks.first().y + (v - ticks.first().value) / (ticks.last().value - ticks.first().value) * (ticks.last().y - ticks.first().y);
    };
    if (withLine && shown.months.size() == values.size())
        for (int i = 1; i < values.size(); ++i)
            shown.line.push_back({QPointF(shown.months[i - 1].box.center().x(), yOf(values[i - 1])),
                                  QPointF(shown.months[i].box.center().x(), yOf(values[i]))});
    return shown;
}

} // namespace

// 값보기 on the chart of a year of months and of 60 months (the default 50 columns a page) with short
// bars beside tall ones, maximised on a 1024 x 768 screen and printed: every month label is written
// whole under its own column, clear of the axis and of the others; every value label stands inside the
// plot, clear of the axes, of the line, of every month label and of every other label, and each
// column's figure is written at least once over its own column. For bars, the line and both, with
// 세로글자 회전 on and off. KW_SHOT_DIR names a folder that gets a picture and the PDF of each chart.
TEST(PayStatsWindows, ChartLabelsStandClearOfTheMonthsTheAxisAndTheLine)
{
    TestEnv env(true);
    const double pattern[12] = {124'456'789,   1'359'024'679, 3'000'000,   1'250'000'000, 8'500'000,  980'000'000,
                                45'000'000,    1'100'000'000, 2'000'000,   760'000'000,   15'000'000, 1'300'000'000};
    struct Case {
        const char* graphType;   // 0 bars, 1 line, 2 bars and line
        bool rotate;
        int months;
    };
    QList<Case> cases;
    for (const char* type : {"0", "1", "2"})
        for (const bool rotate : {false, true})
            for (const int months : {12, 60}) cases.push_back({type, rotate, months});
    for (const Case& c : cases) {
        const QString name = QStringLiteral("type%1_%2_%3").arg(QString::fromLatin1(c.graphType)).arg(c.rotate ? "upright" : "across").arg(c.months);
        SCOPED_TRACE(name.toStdString());
        SaveGraphSetting("값보기", "1");
        SaveGraphSetting("세로글자회전", c.rotate ? "1" : "0");
        SaveGraphSetting("GraphType", c.graphType);
        SaveGraphSetting("MaxCols", "50");
        FrmZIVizer w;
        w.resize(1024, 768 - 25);   // maximised on the screen, under its title bar
        w.show();
        w.ClearGraph();
        for (int i = 0; i < c.months; ++i)
            w.AddData(pattern[i % 12], QStringLiteral("%1-%2").arg(2026 - (c.months - 1 - i) / 12).arg(i % 12 + 1, 2, 10, QChar('0')));
        w.ReDrawGraph();
        QApplication::processEvents();
        const QStringList months = w.ZIVizer->pageLabels();
        const QVector<double> values = w.ZIVizer->pageValues();
        QStringList figures;
        for (double v : values) figures << groupedDigits(v);
        const bool withLine = std::string(c.graphType) != "0";
        const QString title = QStringLiteral("급여분석");
        const QString pdf = env.programFolder() + "/" + name + ".pdf";
        ASSERT_TRUE(w.ZIVizer->PrintGraph(title, kw::print::pdfPrinterName(), pdf));
        if (const QString dir = qEnvironmentVariable("KW_SHOT_DIR"); !dir.isEmpty()) {
            w.grab().save(QStringLiteral("%1/%2.png").arg(dir, name));
            QFile::remove(dir + "/" + name + ".pdf");
            QFile::copy(pdf, dir + "/" + name + ".pdf");
        }
        for (const bool paper : {false, true}) {
            SCOPED_TRACE(paper ? "printed" : "screen");
            const ChartShown shown = paper ? chartOnPaper(pdf, title, figures, values, withLine) : chartOnScreen(w.ZIVizer, figures);
            // Every month whole, one label a column, below the axis and apart.
            QStringList monthTexts;
            for (const ChartShown::Text& m : shown.months) monthTexts << m.text;
            monthTexts.sort();
            EXPECT_EQ(monthTexts.join(' ').toStdString(), months.join(' ').toStdString());
            ASSERT_FALSE(shown.plot.isEmpty());
            QStringList faults;
            const auto fault = [&faults](const QString& what, const QString& text) { faults << what.arg(text); };
            for (int i = 0; i < shown.months.size(); ++i) {
                const ChartShown::Text& m = shown.months[i];
                if (m.box.top() < shown.plot.bottom()) fault("month %1 crosses the axis", m.text);
                for (int j = i + 1; j < shown.months.size(); ++j)
                    if (m.box.intersects(shown.months[j].box)) fault("month %1 over " + shown.months[j].text, m.text);
            }
            // Every value label inside the plot, clear of the axes, the line, the months and the others.
            const QRectF inside = shown.plot.adjusted(0.5, 0.5, -0.5, -0.5);
            for (int i = 0; i < shown.values.size(); ++i) {
                const ChartShown::Text& v = shown.values[i];
                if (!inside.contains(v.box)) fault("%1 leaves the plot or crosses an axis", v.text);
                for (int j = i + 1; j < shown.values.size(); ++j)
                    if (v.box.intersects(shown.values[j].box)) fault("%1 over " + shown.values[j].text, v.text);
                for (const ChartShown::Text& m : shown.months)
                    if (v.box.intersects(m.box)) fault("%1 over the month " + m.text, v.text);
                for (const QLineF& s : shown.line)
                    if (segmentCrosses(s, v.box)) fault("the line runs through %1", v.text);
            }
            // Each column's figure over its own column, at least once.
            if (shown.months.size() == months.size()) {
                QList<ChartShown::Text> byColumn = shown.months;
                std::sort(byColumn.begin(), byColumn.end(), [](const auto& a, const auto& b) { return a.box.center().x() < b.box.center().x(); });
                const double half = shown.plot.width() / months.size() / 2;
                for (int i = 0; i < months.size(); ++i) {
                    bool found = false;
                    for (const ChartShown::Text& v : shown.values)
                        found = found || (v.text == figures[i] && std::abs(v.box.center().x() - byColumn[i].box.center().x()) < half);
                    if (!found) fault("%1 has no figure " + figures[i], months[i]);
                }
            }
            EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults, " << faults.mid(0, 6).join("; ").toStdString();
            if (paper && withLine) EXPECT_EQ(shown.line.size(), months.size() - 1);
        }
    }
}

// 인쇄 of the chart on the PDF printer, to a disk with 8 KB free: a box names the full disk and no part
// of a PDF is left.
TEST(PayStatsWindows, ChartPrintThatFillsTheDiskIsReported)
{
    kwtest::SmallDisk disk(8 * 1024);
    if (!disk.available()) GTEST_SKIP() << disk.why().toStdString();
    TestEnv env(true);
    Fixture fx;
    kw::print::setTestPrinters({}, [](const QString&) { return QString(); });   // the PDF printer only
    const QString pdf = disk.filePath("급여분석.pdf");
    kw::ui::setDialogHandler([&pdf](const kw::ui::DialogRequest&) {
        kw::ui::DialogResult r;
        r.accepted = true;
        r.path = pdf;
        return r;
    });
    FrmZIVizer w;
    w.ClearGraph();
    w.AddData(2500000, "김철수");
    w.AddData(3100000, "이영희");
    w.ReDrawGraph();
    w.show();
    QTest::mouseClick(w.btnPrint, Qt::LeftButton);
    kw::ui::setDialogHandler({});
    kw::print::setTestPrinters({}, {});
    ASSERT_EQ(env.boxes().count(), 1);
    EXPECT_EQ(env.boxes().last().text, "인쇄하지 못했습니다.\n디스크 공간이 부족하여 파일을 쓸 수 없습니다.\r\n" + kw::ui::nameInText(pdf));
    EXPECT_TRUE(disk.entries().isEmpty()) << disk.entries().join(' ').toStdString();
}

TEST(PayStatsWindows, GraphDialogFeedsTheChart)
{
    TestEnv env(true);
    env.setToday(QDate(2024, 3, 5));
    Fixture fx;
    auto* dialog = new FrmGraph1(false);
    FrmZIVizer* chart = dialog->chart();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(dialog->hmDate->Text1(), "2024-01-01");
    dialog->btnQuery->click();
    EXPECT_EQ(chart->ZIVizer->DataCount(), 2);
    EXPECT_EQ(chart->ZIVizer->pageLabels(), QStringList({"2024-01", "2024-02"}));
    dialog->optVal[2]->click();   // allowances: the list shows, nothing is queried
    EXPECT_FALSE(dialog->List1->isHidden());
    EXPECT_EQ(chart->ZIVizer->DataCount(), 2);
    dialog->btnQuery->click();
    EXPECT_EQ(env.boxes().last().text, "수당 또는 공제 항목을 선택해 주십시요.");
    dialog->optDate[2]->setChecked(true);
    dialog->chkAll->click();
    EXPECT_EQ(chart->ZIVizer->DataCount(), 3);   // one bar per employee
    dialog->close();   // closes the chart window too
    QApplication::processEvents();
}

// The pay analysis graph sums each amount as the lists show it: months saved at two amount decimals
// and shown after 금액소수점수 was lowered to 0 give the month's bar the 기본급 that 급여집계현황 shows.
// A base pay stored as no number gives its month no height: the chart is refused, naming the month.
TEST(PayStatsWindows, GraphSumsTheAmountsAsShownAndRefusesASumOfNoNumber)
{
    TestEnv env(true);
    env.setToday(QDate(2026, 12, 20));
    g_lAmountDecimals = 0;
    const long sales = PaySeed::department("영업부");
    const long a = PaySeed::staff("가나다", sales), b = PaySeed::staff("라마바", sales);
    long december = 0;
    for (const char* month : {"2026-11", "2026-12"}) {
        december = PaySeed::pay({.staffCode = a, .sdate = month, .basicost = 1005507.5, .tocost = 1005507.5, .recost = 1005507.5});
        PaySeed::pay({.staffCode = b, .sdate = month, .basicost = 1610396.5, .tocost = 1610396.5, .recost = 1610396.5});
    }
    auto* dialog = new FrmGraph1(false);
    FrmZIVizer* chart = dialog->chart();
    ASSERT_NE(chart, nullptr);
    dialog->optVal[1]->click();   // 기본급
    ASSERT_EQ(chart->ZIVizer->pageLabels(), QStringList({"2026-11", "2026-12"}));
    EXPECT_EQ(chart->ZIVizer->pageValues(), QVector<double>({2615905, 2615905}));
    dialog->optDate[1]->click();   // by year
    EXPECT_EQ(chart->ZIVizer->pageValues(), QVector<double>({5231810}));

    for (const char* stored : {"'Infinity'", "'1.#INF'", "'nan'", "9e999"}) {
        SCOPED_TRACE(stored);
        ASSERT_EQ(ExecuteSQL(QStringLiteral("UPDATE paylist SET basicost = %1 WHERE code = %2").arg(QString::fromUtf8(stored)).arg(december)), 1);
        dialog->optDate[0]->click();
        EXPECT_EQ(chart->ZIVizer->DataCount(), 0);
        ASSERT_GT(env.boxes().count(), 0);
        EXPECT_EQ(env.boxes().last().text,
                  "[2026-12]의 합계 범위초과은(는) 그래프로 그릴 수 없는 값입니다.\n숫자로 읽을 수 없는 금액이 저장되어 있습니다.");
        dialog->optDate[1]->click();
        EXPECT_EQ(chart->ZIVizer->DataCount(), 0);
        EXPECT_TRUE(env.boxes().last().text.startsWith("[2026]의 합계 범위초과"));
    }
    dialog->close();
    QApplication::processEvents();
}

TEST(PayStatsWindows, MenuItemsAreRegistered)
{
    kw::reports::install();
    for (const char* item : {"mnuPays_List", "mnuPays_List2", "mnuPays_List3", "mnuPays_Total", "mnuGraph"})
        EXPECT_TRUE(HasMainMenuAction(item)) << item;
    EXPECT_TRUE(bool(kw::reports::TotalsOpenerFn()));
}

// The chart window opens without a placeholder count, and the query dialog over it leaves the
// chart's toolbar free: it stands inside the chart's drawing area.
TEST(PayStatsWindows, GraphDialogStandsClearOfTheChartsToolbar)
{
    TestEnv env(true);
    auto* dialog = new FrmGraph1;
    dialog->show();
    QApplication::processEvents();
    FrmZIVizer* chart = dialog->chart();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->lblDataCnt->text(), QString());
    auto* toolbar = chart->findChild<QWidget*>("pnlTop");
    ASSERT_NE(toolbar, nullptr);
    const QRect bar(toolbar->mapToGlobal(QPoint(0, 0)), toolbar->size());
    const QRect board(chart->picBoard->mapToGlobal(QPoint(0, 0)), chart->picBoard->size());
    EXPECT_FALSE(dialog->frameGeometry().intersects(bar)) << "dialog at " << dialog->frameGeometry().y() << ", toolbar to "
                                                          << bar.bottom();
    EXPECT_TRUE(board.contains(dialog->frameGeometry().topLeft()));
    dialog->close();
    QApplication::processEvents();
}

// The records read but not their lines (the lines' table out of reach after the records' query):
// 급여상세 and 급여대장 show no row after the query's box, where they showed each record's
// deductions as none and the whole of them under 기타공제 (the ledger its allowances as none).
// Once the lines can be read again the same query shows them.
TEST(PayStatsWindows, RecordsWhoseLinesCannotBeReadShowNoRow)
{
    TestEnv env(true);
    env.setToday(QDate(2024, 3, 5));
    Fixture fx;
    frmPaylist2 detail;
    detail.show();
    frmPaylist3 ledger;
    ledger.show();
    ledger.btnDate->setText("2024-02");
    ExecuteSQL("ALTER TABLE gejunglist RENAME TO gejunglist_away");
    for (const bool away : {true, false}) {
        SCOPED_TRACE(away ? "lines out of reach" : "lines back");
        if (!away) ExecuteSQL("ALTER TABLE gejunglist_away RENAME TO gejunglist");
        env.boxes().clear();
        detail.btnQuery->click();
        EXPECT_EQ(env.boxes().count(), away ? 1 : 0);
        EXPECT_EQ(detail.spList->maxRows(), away ? 0 : 6 + 3 + 1);
        kwtest::untilTheLoopWaits();   // the clerk's next action
        env.boxes().clear();
        ledger.btnQuery->click();
        EXPECT_EQ(env.boxes().count(), away ? 1 : 0);
        EXPECT_EQ(ledger.spList->maxRows(), away ? 0 : 3 + 1);
        kwtest::untilTheLoopWaits();
    }
    EXPECT_EQ(cell(*detail.spList, 11, 1), "90000");   // 국민연금 of the first row
}
