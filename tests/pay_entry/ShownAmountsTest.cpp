// Amounts with more decimals than 금액소수점수 allows (an hourly wage times hours with decimals):
// every path that calculates a pay record stores each amount as its box shows it, so the pay
// ledger's and the pay detail's totals are the sums of the rows they show.
#include "ActivePayWindow.h"
#include "TestEnv.h"
#include "WidgetTestUtil.h"
#include "builders/AccountBuilders.h"
#include "builders/PayBuilders.h"
#include "builders/PayWorkbookBuilders.h"
#include "builders/StaffBuilders.h"
#include "controls/HCTerm.h"
#include "controls/HCText.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "grid/modSpread60.h"
#include "pay/PayExcelImport.h"
#include "pay/ui/frmPay.h"
#include "platform/spread/fpSpread.h"
#include "platform/workbook/WorkbookReader.h"
#include "reports/ui/frmPaylist2.h"
#include "reports/ui/frmPaylist3.h"
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

double value(const QString& sql) { return kw::text::Val(GetSQLValue(sql).toString()); }
// A figure as a box or cell shows it, read back.
double shown(const QString& text) { return QString(text).remove(QLatin1Char(',')).toDouble(); }

// The columns compared: the box, the paylist column and the caption of the lists' column.
struct Amount {
    int field;
    const char* column;
    const char* caption;
};
const Amount kAmounts[] = {{2, "basicost", "기본급"}, {6, "tocost", nullptr}, {8, "gocost", "공제합계"}, {10, "recost", "실지급액"}};

// The column of a list whose heading (either heading row) is the caption.
int columnOf(kw::spread::SpreadSheet& g, const char* caption)
{
    for (int c = 1; c <= g.maxCols(); ++c)
        for (int h = 0; h <= 1; ++h)
            if (g.headerText(c, h) == QString::fromUtf8(caption)) return c;
    return 0;
}

struct Options {
    explicit Options(int amountDecimals, int hourDecimals = 2)
    {
        g_lAmountDecimals = amountDecimals;
        g_iWorkHourDecimals = hourDecimals;
        g_bIncomeTaxAuto = true;
    }
    ~Options()
    {
        g_lAmountDecimals = 0;
        g_iWorkHourDecimals = 0;
    }
    kwtest::PayWindowOptions window;
};

long hourlyEmployee(const QString& name, double wage, double hours)
{
    Seed::Employee e;
    e.name = name;
    e.paynum = 2;
    e.basictime = wage;
    e.paytime = hours;
    e.gugnum = 1'000'000;
    e.goyong = 7;
    e.poptax = 1;
    return Seed::employee(e);
}

// Each amount of the record stored as the open window shows it.
void expectStoredAsShown(frmPay* w, long code)
{
    for (const Amount& a : kAmounts) {
        SCOPED_TRACE(a.column);
        const QString text = w->htField[a.field]->txtBox->text();
        EXPECT_EQ(value(QStringLiteral("SELECT %1 FROM paylist WHERE code = %2").arg(QLatin1String(a.column)).arg(code)), shown(text))
            << text.toStdString();
    }
}

// The [합 계] row (the last) of a list against the sum of its other rows (without subtotals), as
// shown, for the captioned column; returns the total shown.
double listTotal(kw::spread::SpreadSheet& g, const char* caption)
{
    const int c = columnOf(g, caption);
    EXPECT_GT(c, 0) << caption;
    double rows = 0;
    for (int r = 1; r < g.maxRows(); ++r)
        if (!IsSubTotalRow(g, r)) rows += shown(g.displayText(c, r));
    const double total = shown(g.displayText(c, g.maxRows()));
    EXPECT_NEAR(total, rows, 0.001) << caption << " " << g.displayText(c, g.maxRows()).toStdString();
    return total;
}

} // namespace

// Three hourly employees saved by F2: each stores what its boxes show, and the ledger's and the
// detail's totals are the sums of the rows shown, equal to each other.
TEST(ShownAmounts, HourlyMonthsSavedByF2AddUpInTheLedgerAndTheDetail)
{
    struct Case {
        const char* name;
        int decimals;
        double wage, hours;
        const char* shownBase;
        QDate today;
    };
    // 10,030 x 100.25 = 1,005,507.5; 10,030.5 x 160.55 = 1,610,396.775.
    const Case cases[] = {
        {"whole won", 0, 10'030, 100.25, "1,005,508", QDate(2025, 3, 20)},
        {"two decimals", 2, 10'030.5, 160.55, "1,610,396.78", QDate(2026, 3, 20)},
    };
    TestEnv env{true};
    Seed::statutoryRates(4.75, 3.595, 13.14, 0.9);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Options options(c.decimals);
        env.setToday(c.today);
        for (int i = 0; i < 3; ++i) {
            const QString name = QStringLiteral("시급%1").arg(++n);
            ASSERT_GT(hourlyEmployee(name, c.wage, c.hours), 0);
            frmPay* w = kwtest::openActivePayWindow(1, 0, name);
            EXPECT_EQ(w->htField[2]->txtBox->text(), QString::fromLatin1(c.shownBase));
            kwtest::pressKey(Qt::Key_F2);
            const long code = w->record().m_PayCode;
            ASSERT_GT(code, 0);
            expectStoredAsShown(w, code);
            delete w;
        }

        frmPaylist3 ledger;
        ledger.show();
        ledger.btnQuery->click();
        ASSERT_EQ(ledger.spList->maxRows(), 3 + 1);
        frmPaylist2 detail;
        detail.show();
        detail.btnQuery->click();
        ASSERT_GT(detail.spList->maxRows(), 3);
        EXPECT_NEAR(listTotal(*ledger.spList, "기본급"), 3 * shown(QString::fromLatin1(c.shownBase)), 0.001);
        for (const char* caption : {"기본급", "공제합계", "실지급액"}) {
            SCOPED_TRACE(caption);
            EXPECT_NEAR(listTotal(*detail.spList, caption), listTotal(*ledger.spList, caption), 0.001);
        }
    }
}

// Every other path that writes a calculated or read amount: the previous month copied into a new
// month (one employee and the whole staff), a saved month whose hours are changed, the pay
// workbook imported. Each stores its amounts at the decimals of 금액소수점수, the pay of the hours
// as the base-pay box shows it.
TEST(ShownAmounts, CopiesRecalculationAndImportStoreShownDecimals)
{
    TestEnv env{true};
    QTemporaryDir dir;
    env.setToday(QDate(2026, 3, 20));
    Seed::statutoryRates(4.75, 3.595, 13.14, 0.9);
    const QString march = QStringLiteral("2026-03");
    // A month stored with more decimals than the option allows (as saves stored it before): the
    // copy prices its hours again, the changed save computes from what the boxes show.
    const auto storedMonth = [](long staff, const QString& month, double hours, double pay) {
        return Seed::payMonth({.staff = staff, .month = month, .workday = hours, .basicost = pay, .payselect = QStringLiteral("시급"),
                               .lines = QList<Seed::PayLineSeed>{Seed::allowance(20, 100'000.255)}
                                        + Seed::statutoryDeductions(47'500, 36'140, 4'740, 9'040, 0, 0)});
    };
    ASSERT_EQ(ExecuteSQL(QStringLiteral("INSERT INTO gejung (code, slist, isection, freetax) VALUES (20, '직책수당', 0, 0)")), 1);
    // The allowance accounts the pay workbook's columns go to.
    for (const char* a : {"교통비(비과세)", "육아수당(비과세)", "전월실적수당"})
        ASSERT_EQ(ExecuteSQL(QStringLiteral("INSERT INTO gejung (slist, isection) VALUES ('%1', 0)").arg(QString::fromUtf8(a))), 1);
    const auto saveOpenWindow = [](frmPay* w) {
        kwtest::pressKey(Qt::Key_F2);
        const long code = w->record().m_PayCode;
        delete w;
        return code;
    };
    // The pay workbook's net pay, computed from its unrounded cells.
    const auto sheetNet = [](double wage, double hours) { return wage * hours + 100'000.255 - 97'420; };
    struct Path {
        const char* name;
        std::function<long(const QString& name, long staff, double wage, double hours)> run;
        bool netOfTheSheet = false;   // the net pay stored is the sheet's, as its cell shows it
    };
    const Path paths[] = {
        {"previous month", [&](const QString& name, long staff, double wage, double hours) -> long {
             EXPECT_GT(storedMonth(staff, QStringLiteral("2026-02"), hours, wage * hours), 0);
             frmPay* w = kwtest::openActivePayWindow(1, 0, name);
             QTest::mouseClick(w->btnFrePay, Qt::LeftButton);
             kwtest::settle();
             return saveOpenWindow(w);
         }},
        {"whole staff", [&](const QString& name, long staff, double wage, double hours) -> long {
             EXPECT_GT(storedMonth(staff, QStringLiteral("2026-02"), hours, wage * hours), 0);
             frmPay* w = kwtest::openActivePayWindow(1, 0, name);
             QTest::mouseClick(w->btnFrePaybach, Qt::LeftButton);
             kwtest::settle();
             delete w;
             return long(value(QStringLiteral("SELECT code FROM paylist WHERE scode = %1 AND sdate = '2026-03'").arg(staff)));
         }},
        {"hours changed", [&](const QString& name, long staff, double wage, double hours) -> long {
             const long code = storedMonth(staff, march, 90, wage * 90);
             frmPay* w = kwtest::openActivePayWindow(2, code, name);
             w->htField[1]->SetFocus();
             kwtest::settle();
             w->htField[1]->txtBox->selectAll();
             kwtest::typeKeys(QString::number(hours));
             kwtest::pressKey(Qt::Key_Tab);
             kwtest::settle();
             EXPECT_EQ(saveOpenWindow(w), code);
             return code;
         }},
        {"workbook", [&](const QString& name, long staff, double wage, double hours) -> long {
             const double pay = wage * hours;
             const QString path = dir.filePath(name + QStringLiteral(".xlsx"));
             const QByteArray utf8 = name.toUtf8();
             PayWorkbook::writeXlsx(path, {PayWorkbook::march({PayWorkbook::payRow(
                                              utf8.constData(), {pay, 0.0, 0.0, 100'000.255, 0.0, pay + 100'000.255, 9'040.0,
                                                                 36'140.0, 4'740.0, 47'500.0, 0.0, 0.0, 97'420.0,
                                                                 sheetNet(wage, hours)})})});
             QString error;
             const auto book = kw::workbook::WorkbookReader::open(path, &error);
             EXPECT_TRUE(book) << error.toStdString();
             if (!book) return 0;
             const kw::pay::PayImportResult r =
                 kw::pay::ImportPayFromWorkbook(*book, QStringLiteral("2026"), QStringLiteral("03"), {{name, staff}});
             EXPECT_EQ(r.imported, 1) << r.message.toStdString() << r.refused.join(QLatin1Char('/')).toStdString();
             return long(value(QStringLiteral("SELECT code FROM paylist WHERE scode = %1 AND sdate = '2026-03'").arg(staff)));
         },
         true},
    };
    struct Decimals {
        int decimals;
        double wage, hours, pay;   // the pay as its box shows it
    };
    const Decimals decimals[] = {{0, 10'030, 100.25, 1'005'508}, {2, 10'030.5, 160.55, 1'610'396.78}};
    const QStringList columns = {QStringLiteral("basicost"), QStringLiteral("sucost"),   QStringLiteral("tocost"),
                                 QStringLiteral("freecost"), QStringLiteral("bagocost"), QStringLiteral("sugocost"),
                                 QStringLiteral("gocost"),   QStringLiteral("comcost"),  QStringLiteral("recost")};
    int n = 0;
    for (const Decimals& d : decimals)
        for (const Path& p : paths) {
            SCOPED_TRACE(std::string(p.name) + ", " + std::to_string(d.decimals) + " decimals");
            Options options(d.decimals);
            const QString name = QStringLiteral("시급%1").arg(++n);
            const long staff = hourlyEmployee(name, d.wage, d.hours);
            ASSERT_GT(staff, 0);
            const long code = p.run(name, staff, d.wage, d.hours);
            ASSERT_GT(code, 0);
            const auto at = [&](const QString& column) {
                return value(QStringLiteral("SELECT %1 FROM paylist WHERE code = %2").arg(column).arg(code));
            };
            EXPECT_EQ(at(QStringLiteral("basicost")), d.pay);
            for (const QString& column : columns) {
                const double v = at(column);
                EXPECT_EQ(v, QString::number(v, 'f', d.decimals).toDouble()) << column.toStdString();
            }
            RecordsetPtr rs;
            ASSERT_GT(OpenRecordset(rs, QStringLiteral("SELECT gcost FROM gejunglist WHERE paycode = %1").arg(code)), 0);
            for (; !rs->eof(); rs->moveNext()) {
                const double v = kw::text::Val(rs->text(QStringLiteral("gcost")));
                EXPECT_EQ(v, QString::number(v, 'f', d.decimals).toDouble()) << "line";
            }
            CloseRecordset(rs);
            // The net pay is the gross less the deductions plus what is paid outside them; an
            // imported one is the sheet's (1,612,977.03 where the amounts as stored give .04).
            EXPECT_NEAR(at(QStringLiteral("recost")),
                        p.netOfTheSheet ? QString::number(sheetNet(d.wage, d.hours), 'f', d.decimals).toDouble()
                                        : at(QStringLiteral("tocost")) - at(QStringLiteral("gocost")) + at(QStringLiteral("comcost")),
                        0.001);
        }
}

// Lines stored with more decimals than 금액소수점수 shows (a month saved before the option was
// lowered): the previous month copied (one employee and the whole staff), a saved month whose base
// pay or hours are changed. Each stores every total as the sum of its lines as their cells show
// them, with the insurances and income tax computed and with both typed, and each row of the pay
// ledger adds up to its 지급합계 and its net pay.
TEST(ShownAmounts, RecalculatedTotalsAreTheSumsOfTheShownLines)
{
    TestEnv env{true};
    Seed::statutoryRates(4.75, 3.595, 13.14, 0.9);
    const long duty = Seed::allowance(QStringLiteral("직책수당"), 0), research = Seed::allowance(QStringLiteral("연구수당"), 4),
               meal = Seed::allowance(QStringLiteral("식대"), 1), childcare = Seed::allowance(QStringLiteral("보육수당"), 3),
               outside = Seed::allowance(QStringLiteral("경조금"), 2), advance = Seed::deduction(QStringLiteral("가불금")),
               dues = Seed::deduction(QStringLiteral("조합비"));
    // Each line half a step (of 금액소수점수) above a round amount: its cell shows it a step up, and
    // the totals stored with it (the sums of the lines as stored) are a step short of the sums of
    // the cells.
    const auto storedMonth = [&](long staff, const QString& month, double hours, double half) {
        return Seed::payMonth({.staff = staff, .month = month, .workday = hours, .basicost = 10'030 * hours,
                               .payselect = QStringLiteral("시급"),
                               .lines = QList<Seed::PayLineSeed>{Seed::allowance(duty, 100'000 + half, 0),
                                                                 Seed::allowance(research, 50'000 + half, 4),
                                                                 Seed::allowance(meal, 30'000 + half, 1),
                                                                 Seed::allowance(childcare, 20'000 + half, 3),
                                                                 Seed::allowance(outside, 10'000 + half, 2),
                                                                 Seed::deduction(advance, 5'000 + half), Seed::deduction(dues, 3'000 + half)}
                                        + Seed::statutoryDeductions(47'500, 36'140, 4'740, 9'040, 0, 0)});
    };
    const auto retype = [](frmPay* w, int field, const QString& text) {
        w->htField[field]->SetFocus();
        kwtest::settle();
        w->htField[field]->txtBox->selectAll();
        kwtest::typeKeys(text);
        kwtest::pressKey(Qt::Key_Tab);
        kwtest::settle();
    };
    const auto saveAndClose = [](frmPay* w) {
        kwtest::pressKey(Qt::Key_F2);
        kwtest::settle();
        delete w;
    };
    struct Path {
        const char* name;
        // Runs the path for the employee; returns the code of the record it saved.
        std::function<long(const QString& name, long staff, const QString& prev, const QString& month, double half)> run;
    };
    const auto codeOf = [](long staff, const QString& month) {
        return long(value(QStringLiteral("SELECT code FROM paylist WHERE scode = %1 AND sdate = '%2'").arg(staff).arg(month)));
    };
    const Path paths[] = {
        {"previous month", [&](const QString& name, long staff, const QString& prev, const QString& month, double half) {
             EXPECT_GT(storedMonth(staff, prev, 100.25, half), 0);
             frmPay* w = kwtest::openActivePayWindow(1, 0, name);
             QTest::mouseClick(w->btnFrePay, Qt::LeftButton);
             kwtest::settle();
             saveAndClose(w);
             return codeOf(staff, month);
         }},
        {"whole staff", [&](const QString& name, long staff, const QString& prev, const QString& month, double half) {
             EXPECT_GT(storedMonth(staff, prev, 100.25, half), 0);
             frmPay* w = kwtest::openActivePayWindow(1, 0, name);
             QTest::mouseClick(w->btnFrePaybach, Qt::LeftButton);
             kwtest::settle();
             delete w;
             return codeOf(staff, month);
         }},
        {"base pay changed", [&](const QString& name, long staff, const QString&, const QString& month, double half) {
             const long code = storedMonth(staff, month, 100.25, half);
             frmPay* w = kwtest::openActivePayWindow(2, code, name);
             retype(w, 2, QStringLiteral("1000000"));
             saveAndClose(w);
             return code;
         }},
        {"hours changed", [&](const QString& name, long staff, const QString&, const QString& month, double half) {
             const long code = storedMonth(staff, month, 90, half);
             frmPay* w = kwtest::openActivePayWindow(2, code, name);
             retype(w, 1, QStringLiteral("100.25"));
             saveAndClose(w);
             return code;
         }},
    };
    int n = 0;
    for (const int decimals : {0, 2}) {
        // Each number of decimals in a month of its own, so that the ledger shows its records alone.
        const QDate today(2026, 3 + 2 * decimals, 20);
        env.setToday(today);
        const QString month = today.toString(QStringLiteral("yyyy-MM")), prev = today.addMonths(-1).toString(QStringLiteral("yyyy-MM"));
        const double step = std::pow(10.0, -decimals);
        Options options(decimals);
        for (const bool computed : {true, false})
            for (const Path& p : paths) {
                SCOPED_TRACE(std::string(p.name) + ", " + std::to_string(decimals) + " decimals, " + (computed ? "computed" : "typed"));
                g_iInsuranceAuto = computed ? 1 : 0;
                g_bIncomeTaxAuto = computed;
                const QString name = QStringLiteral("합계%1번").arg(++n);
                const long staff = hourlyEmployee(name, 10'030, 100.25);
                ASSERT_GT(staff, 0);
                const long code = p.run(name, staff, prev, month, step / 2);
                ASSERT_GT(code, 0);
                const auto at = [&](const char* column) {
                    return value(QStringLiteral("SELECT %1 FROM paylist WHERE code = %2").arg(QLatin1String(column)).arg(code));
                };
                const auto lines = [&](const char* where) {
                    return value(QStringLiteral("SELECT TOTAL(gcost) FROM gejunglist WHERE paycode = %1 AND %2").arg(code).arg(QLatin1String(where)));
                };
                // The lines as their cells show them, each a step above its round amount ...
                EXPECT_NEAR(lines("isection = 0"), 210'000 + 5 * step, 1e-6);
                // ... and every total the sum of them.
                EXPECT_NEAR(at("sucost"), 150'000 + 2 * step, 1e-6);
                EXPECT_NEAR(at("sucost"), lines("isection = 0 AND freetax IN (0, 4)"), 1e-6);
                EXPECT_NEAR(at("freecost"), lines("isection = 0 AND freetax IN (1, 3)"), 1e-6);
                EXPECT_NEAR(at("comcost"), lines("isection = 0 AND freetax = 2"), 1e-6);
                EXPECT_NEAR(at("gocost"), lines("isection = 1"), 1e-6);
                EXPECT_NEAR(at("tocost"), at("basicost") + at("sacost") + at("bocost") + at("sucost") + at("freecost"), 1e-6);
                EXPECT_NEAR(at("recost"), at("tocost") - at("gocost") + at("comcost"), 1e-6);
            }

        // The pay ledger of the month, read as the clerk reads it: each row's pay columns add up to
        // its 지급합계, and 지급합계 less 공제합계 is its net pay.
        frmPaylist3 ledger;
        ledger.show();
        ledger.btnQuery->click();
        kw::spread::SpreadSheet& g = *ledger.spList;
        ASSERT_EQ(g.maxRows(), 8 + 1);
        const int gross = columnOf(g, "지급합계"), deductions = columnOf(g, "공제합계"), net = columnOf(g, "실지급액");
        ASSERT_GT(gross, 3);
        for (int r = 1; r < g.maxRows(); ++r) {
            SCOPED_TRACE(g.displayText(2, r).toStdString() + ", " + std::to_string(decimals) + " decimals");
            double pay = 0;
            for (int c = 3; c < gross; ++c) pay += shown(g.displayText(c, r));
            EXPECT_NEAR(pay, shown(g.displayText(gross, r)), 1e-6) << g.displayText(gross, r).toStdString();
            EXPECT_NEAR(shown(g.displayText(gross, r)) - shown(g.displayText(deductions, r)), shown(g.displayText(net, r)), 1e-6);
        }
    }
}

// A high pay with a deduction line of decimals (금액소수점수 2): the deductions total is tens of
// millions with cents, and the other deductions (sugocost) are that total less the base pay's part.
// Every path that calculates and saves the month stores the split at two decimals, as the boxes show
// amounts: the dues line itself, not the dues line with the binary form's tail (785,556.120000001).
TEST(ShownAmounts, TheDeductionSplitIsStoredAtTheAmountDecimals)
{
    TestEnv env{true};
    env.setToday(QDate(2026, 3, 20));
    Seed::statutoryRates(4.75, 3.595, 13.14, 0.9);
    const long dues = Seed::deduction(QStringLiteral("조합비"));
    Options options(2);   // the insurances and the income tax computed
    const auto storedMonth = [&](long staff, const QString& month) {
        return Seed::payMonth({.staff = staff, .month = month, .workday = 30, .basicost = 60'000'000,
                               .lines = Seed::statutoryDeductions(0, 0, 0, 0, 0, 0) + QList<Seed::PayLineSeed>{Seed::deduction(dues, 785'556.12)}});
    };
    const auto codeOf = [](long staff) {
        return long(value(QStringLiteral("SELECT code FROM paylist WHERE scode = %1 AND sdate = '2026-03'").arg(staff)));
    };
    struct Path {
        const char* name;
        std::function<long(const QString& name, long staff)> run;
    };
    const Path paths[] = {
        {"previous month", [&](const QString& name, long staff) {
             EXPECT_GT(storedMonth(staff, QStringLiteral("2026-02")), 0);
             frmPay* w = kwtest::openActivePayWindow(1, 0, name);
             QTest::mouseClick(w->btnFrePay, Qt::LeftButton);
             kwtest::settle();
             kwtest::pressKey(Qt::Key_F2);
             delete w;
             return codeOf(staff);
         }},
        {"whole staff", [&](const QString& name, long staff) {
             EXPECT_GT(storedMonth(staff, QStringLiteral("2026-02")), 0);
             frmPay* w = kwtest::openActivePayWindow(1, 0, name);
             QTest::mouseClick(w->btnFrePaybach, Qt::LeftButton);
             kwtest::settle();
             delete w;
             return codeOf(staff);
         }},
        {"base pay retyped", [&](const QString& name, long staff) {
             const long code = storedMonth(staff, QStringLiteral("2026-03"));
             frmPay* w = kwtest::openActivePayWindow(2, code, name);
             w->htField[2]->SetFocus();
             kwtest::settle();
             w->htField[2]->txtBox->selectAll();
             kwtest::typeKeys(QStringLiteral("60000000"));
             kwtest::pressKey(Qt::Key_Tab);
             kwtest::settle();
             kwtest::pressKey(Qt::Key_F2);
             delete w;
             return code;
         }},
    };
    int n = 0;
    for (const Path& p : paths) {
        SCOPED_TRACE(p.name);
        const QString name = QStringLiteral("고액%1").arg(++n);
        const long staff = Seed::monthlyEmployee(name, 60'000'000);
        ASSERT_GT(staff, 0);
        const long code = p.run(name, staff);
        ASSERT_GT(code, 0);
        const auto at = [&](const char* column) {
            return value(QStringLiteral("SELECT %1 FROM paylist WHERE code = %2").arg(QLatin1String(column)).arg(code));
        };
        // The premiums and taxes of the pay came out (tens of millions), so the total has the size
        // that shows the fault.
        EXPECT_GT(at("gocost"), 10'000'000);
        EXPECT_EQ(at("sugocost"), 785'556.12) << GetSQLValue(QStringLiteral("SELECT sugocost FROM paylist WHERE code = %1").arg(code)).toString().toStdString();
        EXPECT_NEAR(at("bagocost") + at("sugocost"), at("gocost"), 1e-6);
        for (const char* column : {"basicost", "tocost", "bagocost", "sugocost", "gocost", "recost"}) {
            const double v = at(column);
            EXPECT_EQ(v, QString::number(v, 'f', 2).toDouble()) << column << " " << QString::number(v, 'g', 17).toStdString();
        }
    }
}
