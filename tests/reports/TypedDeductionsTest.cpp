// The one company's bonus recompute of 급여상세 over months a clerk saved in the pay entry window:
// a month saved with 공제수동입력 ticked keeps the deductions typed into it and a month the window
// computed is computed with the bonus in its bases, whichever way the box stands when the list is
// asked for; only a month that does not say how its deductions were made (saved before months
// kept it) follows the box as it stands.
#include "../grid_print/WindowOutputs.h"
#include "../pay_entry/ActivePayWindow.h"
#include "TestEnv.h"
#include "WidgetTestUtil.h"
#include "builders/PayBuilders.h"
#include "builders/StaffBuilders.h"
#include "controls/HCText.h"
#include "core/ui/SSPanel.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "grid/modSpread60.h"
#include "pay/PayRecord.h"
#include "pay/ui/frmPay.h"
#include "platform/settings/Registry.h"
#include "platform/spread/fpSpread.h"
#include "reports/ui/frmPaylist2.h"
#include <QApplication>
#include <QCheckBox>
#include <QLocale>
#include <QTest>
#include <array>
#include <gtest/gtest.h>

namespace {

using kw::pay::PayRecord;

double value(const QString& sql) { return kw::text::Val(GetSQLValue(sql).toString()); }
double shown(QString text) { return text.remove(QLatin1Char(',')).toDouble(); }

// Columns 11 to 19 of a month's row in 급여상세: 국민연금, 건강보험, 고용보험, 소득세, 지방소득세,
// 장기요양, 기타공제, 공제합계, 실지급액.
using Row = std::array<double, 9>;
const char* const kStatutory[6] = {"국민연금", "건강보험", "고용보험", "소득세", "지방소득세", "요양보험"};

// What the pay entry window makes of a saved month with its bonus in every base (the one company's
// window leaves it out): the month opened in the window's own model without that switch and
// calculated whole, its statutory amounts typed (kept as they stand) or computed.
Row windowFigures(long payCode, bool typed)
{
    PayRecord r;
    EXPECT_TRUE(r.LoadStaffPaySettings(long(value(QStringLiteral("SELECT scode FROM paylist WHERE code = %1").arg(payCode)))));
    r.LoadPayMonth(1, payCode);
    r.m_OneCompany = false;
    r.manualDeductions = typed;
    r.CalcPayFields(2);
    Row row{};
    double lines = 0;
    for (int i = 0; i < 6; ++i) {
        for (const kw::pay::PayLine& l : r.grid(PayRecord::Deductions))
            if (!l.blank && l.name == QString::fromUtf8(kStatutory[i])) row[size_t(i)] = l.amount;
        lines += row[size_t(i)];
    }
    row[6] = r.V(8) - lines;
    row[7] = r.V(8);
    row[8] = r.V(10);
    return row;
}

// A click on the pay window's 공제수동입력 box, where the mouse ticks it (beside its caption).
void clickManualBox(frmPay* w)
{
    QCheckBox* box = w->chkGoManualCalYn;
    const bool was = box->isChecked();
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
    kwtest::settle();
    ASSERT_NE(box->isChecked(), was);
}

// The employee's month of today in the pay window, as the clerk saves it: the box clicked to the
// way given, the bonus typed, the deduction lines typed where given (row of the deduction grid,
// amount), then F2. Returns the saved record's code.
long saveMonthInWindow(const QString& name, bool manual, const QString& bonus, const QList<std::pair<int, QString>>& typed = {})
{
    frmPay* w = kwtest::openActivePayWindow(1, 0, name);
    EXPECT_EQ(w->pnlName[0]->Caption(), name);
    if (w->chkGoManualCalYn->isChecked() != manual) clickManualBox(w);
    w->htField[3]->SetFocus();
    kwtest::pump();
    kwtest::typeKeys(bonus);
    kwtest::pressKey(Qt::Key_Tab);
    kwtest::settle();
    for (const auto& [row, amount] : typed) paywindow::typeCell(w->spList[1], 2, row, amount);
    kwtest::pressKey(Qt::Key_F2);
    kwtest::settle();
    const long code = w->record().m_PayCode;
    delete w;
    return code;
}

} // namespace

TEST(TypedDeductions, BonusRecomputeTakesEachMonthAsItWasSavedWhateverTheBoxShowsToday)
{
    TestEnv env{true};
    kwtest::PayWindowOptions options;   // the insurances computed
    g_bIncomeTaxAuto = true;
    g_sBizNo = QStringLiteral("000-00-00000");   // the one company
    env.setToday(QDate(2026, 12, 10));
    const auto employee = [](const char* name, double pay) {
        Seed::Employee e;
        e.name = QString::fromUtf8(name);
        e.basicmon = pay;
        e.gugnum = pay;
        e.goyong = 7;
        e.poptax = 1;
        return Seed::employee(e);
    };
    const long kim = employee("김철수", 3'000'000), park = employee("박부장", 6'000'000), choi = employee("최과장", 4'000'000);
    ASSERT_GT(kim, 0);
    ASSERT_GT(park, 0);

    // 박부장's December: 공제수동입력 ticked, the bonus and his income tax typed, F2.
    const long parkPay = saveMonthInWindow(QStringLiteral("박부장"), true, QStringLiteral("1000000"), {{5, QStringLiteral("900000")}});
    ASSERT_GT(parkPay, 0);
    // 김철수's December: the box unticked, the bonus typed, the deductions computed, F2.
    const long kimPay = saveMonthInWindow(QStringLiteral("김철수"), false, QStringLiteral("500000"));
    ASSERT_GT(kimPay, 0);
    // 최과장's December as it was stored before months kept how their deductions were made.
    const long choiPay = Seed::payMonth({.staff = choi, .month = QStringLiteral("2026-12"), .workday = 31, .basicost = 4'000'000,
                                         .sacost = 800'000,
                                         .lines = Seed::statutoryDeductions(190'000, 143'800, 18'890, 36'000, 50'000, 5'000)});
    ASSERT_GT(choiPay, 0);

    const auto storedLine = [](long pay, const char* account) {
        return value(QStringLiteral("SELECT l.gcost FROM gejunglist AS l, gejung AS g WHERE l.gcode = g.code AND l.paycode = %1"
                                    " AND g.slist = '%2'")
                         .arg(pay)
                         .arg(QString::fromUtf8(account)));
    };
    const auto mark = [](long pay) { return value(QStringLiteral("SELECT gocalcmode FROM paylist WHERE code = %1").arg(pay)); };
    // Each month carries how its deductions were made: typed, computed, not said.
    EXPECT_EQ(mark(parkPay), 2);
    EXPECT_EQ(mark(kimPay), 1);
    EXPECT_EQ(mark(choiPay), 0);
    EXPECT_EQ(storedLine(parkPay, "소득세"), 900'000);
    EXPECT_EQ(storedLine(parkPay, "지방소득세"), 90'000);

    // His month keeps what he was paid; hers is computed with the bonus in her bases, which takes
    // more than the window stored (it left the one company's bonus out).
    const Row parkRow = windowFigures(parkPay, true), kimRow = windowFigures(kimPay, false);
    EXPECT_EQ(parkRow[3], 900'000);
    EXPECT_EQ(parkRow[4], 90'000);
    EXPECT_EQ(parkRow[8], value(QStringLiteral("SELECT recost FROM paylist WHERE code = %1").arg(parkPay)));
    EXPECT_GT(kimRow[3], storedLine(kimPay, "소득세"));
    EXPECT_GT(kimRow[1], storedLine(kimPay, "건강보험"));

    frmPaylist2 list;
    list.show();
    QApplication::setActiveWindow(&list);
    kwtest::pump();
    ASSERT_TRUE(list.Check1[2]->isVisible());
    ASSERT_TRUE(list.Check1[2]->isChecked());
    auto& g = *list.spList;
    const auto money = [](double v) { return QLocale(QLocale::English).toString(v, 'f', 0); };

    // The box as 김철수's save left it (unticked), then ticked again in the pay window.
    for (const bool boxToday : {false, true}) {
        SCOPED_TRACE(boxToday ? "box ticked" : "box unticked");
        if (boxToday) {
            frmPay* w = kwtest::openActivePayWindow(1, 0, QStringLiteral("최과장"));
            clickManualBox(w);
            delete w;
        }
        ASSERT_EQ(kw::pay::ManualDeductionsSetting(), boxToday);
        // 최과장's month follows the box.
        const Row choiRow = windowFigures(choiPay, boxToday);

        QApplication::setActiveWindow(&list);
        kwtest::pump();
        QTest::keyClick(&list, Qt::Key_F5);
        // 김철수, [계], 박부장, [계], 최과장, [계], [합 계].
        ASSERT_EQ(g.maxRows(), 7);
        EXPECT_EQ(GetCellText(g, 2, 1), QStringLiteral("김철수"));
        EXPECT_EQ(GetCellText(g, 3, 2), QStringLiteral("[계]"));
        EXPECT_EQ(GetCellText(g, 2, 3), QStringLiteral("박부장"));
        EXPECT_EQ(GetCellText(g, 2, 5), QStringLiteral("최과장"));
        EXPECT_EQ(GetCellText(g, 2, 7), QStringLiteral("[합 계]"));
        Row total{};
        for (size_t i = 0; i < 9; ++i) total[i] = kimRow[i] + parkRow[i] + choiRow[i];
        const Row* const expected[7] = {&kimRow, &kimRow, &parkRow, &parkRow, &choiRow, &choiRow, &total};
        for (int r = 1; r <= 7; ++r)
            for (int c = 11; c <= 19; ++c)
                EXPECT_EQ(shown(GetCellText(g, c, r)), (*expected[r - 1])[size_t(c - 11)]) << "column " << c << " row " << r;

        // F8: the workbook holds the rows of the grid.
        const auto rows = printtest::exportedRows(list, env, 22);
        EXPECT_EQ(rows.size(), 2 + 7);
        for (int r = 1; r <= 7 && rows.contains(r + 2); ++r)
            for (int c = 11; c <= 19; ++c)
                EXPECT_EQ(rows[r + 2][c - 1].number, (*expected[r - 1])[size_t(c - 11)]) << "workbook column " << c << " row " << r;

        // F7: the paper shows them too.
        printtest::PdfAnswers pdf;
        printtest::printToPdf(list);
        ASSERT_EQ(pdf.requests.size(), 1);
        const QString text = kwtest::pdfAllText(pdf.last());
        for (double v : {parkRow[3], parkRow[8], kimRow[3], kimRow[8], choiRow[3], total[7], total[8]})
            EXPECT_TRUE(text.contains(money(v))) << money(v).toStdString() << "\n" << text.toStdString();
    }
    g_sBizNo.clear();
}
