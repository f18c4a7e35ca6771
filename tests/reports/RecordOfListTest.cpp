// A pay record opened from 급여내역 is its own employee's, whoever else bears the name the list
// shows: the pay window shows that employee and has their row chosen in its picker, and a base pay
// typed and saved stores the income tax of that employee's settings on the record.
#include "../pay_entry/ActivePayWindow.h"
#include "TestEnv.h"
#include "WidgetTestUtil.h"
#include "builders/PayBuilders.h"
#include "builders/StaffBuilders.h"
#include "controls/HCText.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "core/ui/SSPanel.h"
#include "grid/modSpread60.h"
#include "pay/ui/Install.h"
#include "platform/settings/Registry.h"
#include "platform/spread/fpSpread.h"
#include "reports/ui/PaylistSeams.h"
#include "reports/ui/frmPaylist.h"
#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

double stored(const QString& sql) { return kw::text::Val(GetSQLValue(sql).toString()); }

// The employee the list names first in the pay window's picker (an earlier department), and the
// employee whose record the clerk opens.
struct Case {
    const char* what;
    Seed::Employee other;
    Seed::Employee own;
    QString familyShown;       // 총 가족수 of the record's own employee
    double incomeTax, localTax;   // of a base pay of 1,800,000 by the own employee's settings
    bool listed = true;        // the picker lists the own employee (it never lists a hidden one)
};

Seed::Employee person(const char* sacode, const char* name, const char* since, int poptax, int wife, const char* bank,
                      const char* account)
{
    Seed::Employee e;
    e.sacode = QString::fromUtf8(sacode);
    e.name = QString::fromUtf8(name);
    e.staffIn = QString::fromUtf8(since);
    e.basicmon = 1'500'000;
    e.poptax = poptax;
    e.wife = wife;
    e.bank = QString::fromUtf8(bank);
    e.banknum = QString::fromUtf8(account);
    e.bankself = e.name;
    return e;
}

std::vector<Case> cases()
{
    std::vector<Case> out;
    // Two of one name: the first subject to income tax with a family of two, the record's own not.
    out.push_back({"two employees of one name", person("000001", "김철수", "2019-03-01", 1, 1, "국민은행", "123-45"),
                   person("000007", "김철수", "2022-07-01", 0, 0, "신한은행", "987-65"), QStringLiteral("1"), 0, 0});
    // A name inside another: the record's own 김철 alone, subject to income tax; 김철수 not.
    out.push_back({"a name inside another", person("000001", "김철수", "2019-03-01", 0, 1, "국민은행", "123-45"),
                   person("000007", "김철", "2022-07-01", 1, 0, "신한은행", "987-65"), QStringLiteral("1"), 15'110, 1'510});
    // One who has left, whose name an employee still working bears too.
    Case left{"an employee who has left", person("000001", "김철수", "2019-03-01", 0, 0, "국민은행", "123-45"),
              person("000007", "김철수", "2022-07-01", 1, 1, "신한은행", "987-65"), QStringLiteral("2"), 10'610, 1'060};
    left.own.quitjob = 1;
    left.own.staffOut = QStringLiteral("2024-05-31");
    out.push_back(left);
    // A hidden one, listed in 급여내역 with 숨긴사원 포함: the picker can't list them, and chooses nobody else.
    Case hidden{"a hidden employee", person("000001", "김철수", "2019-03-01", 1, 1, "국민은행", "123-45"),
                person("000007", "김철수", "2022-07-01", 0, 0, "신한은행", "987-65"), QStringLiteral("1"), 0, 0};
    hidden.own.hidden = 1;
    hidden.listed = false;
    out.push_back(hidden);
    return out;
}

// The pay window as the clerk finds it over the record, then 기본급 typed over and F2, and the
// window closed with Alt+C.
void checkAndSave(frmPay* w, const Case& c, long ownCode)
{
    EXPECT_EQ(w->windowTitle().toStdString(), "사원급여 - 『급여수정』");
    EXPECT_EQ(w->pnlName[0]->Caption().toStdString(), c.own.name.toStdString());
    EXPECT_EQ(w->pnlName[20]->Caption().toStdString(), c.own.sacode.toStdString());
    EXPECT_EQ(w->pnlName[9]->Caption().toStdString(), "사원");
    EXPECT_EQ(w->pnlName[12]->Caption().toStdString(), c.own.staffIn.toStdString());
    EXPECT_EQ(w->pnlName[2]->Caption().toStdString(), c.own.bank.toStdString());
    EXPECT_EQ(w->pnlName[3]->Caption().toStdString(), c.own.banknum.toStdString());
    EXPECT_EQ(w->pnlName[19]->Caption().toStdString(), c.familyShown.toStdString());
    // The picker has the record's employee chosen (nobody, when it can't list them).
    kw::spread::fpSpread* picker = w->spList[2];
    if (c.listed) {
        ASSERT_GE(picker->activeRow(), 1);
        EXPECT_EQ(long(kw::text::Val(picker->cellText(3, picker->activeRow()))), ownCode);
        EXPECT_EQ(picker->cellText(1, picker->activeRow()).toStdString(), "관리부");
    } else {
        EXPECT_EQ(picker->activeRow(), 0);
    }
    // The record's own figures.
    EXPECT_EQ(w->htField[2]->Text().toStdString(), "1500000");

    // The window comes up with the focus in the worked days; Tab goes on to 기본급 with its figure
    // selected, and the clerk types over it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    paywindow::key(Qt::Key_Tab);
    paywindow::type(QStringLiteral("1800000"));
    paywindow::key(Qt::Key_F2);
    paywindow::key(Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(kwtest::waitForKeyClicks());
}

} // namespace

TEST(PayRecordOfTheList, OpensWithItsOwnEmployeeAndSavesThatEmployeesTax)
{
    for (const Case& c : cases()) {
        for (const bool byKey : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (byKey ? ", 수정 by Alt+E" : ", by a double click"));
            TestEnv env(true);
            env.setToday(QDate(2024, 6, 10));
            g_iInsuranceAuto = 0;
            g_bIncomeTaxAuto = true;
            const long sales = Seed::department(QStringLiteral("영업부"));
            const long office = Seed::department(QStringLiteral("관리부"));
            const long chief = Seed::position(QStringLiteral("과장"));
            const long clerk = Seed::position(QStringLiteral("사원"));
            Seed::Employee other = c.other, own = c.own;
            other.station = sales;
            other.promotion = chief;
            own.station = office;
            own.promotion = clerk;
            const long otherCode = Seed::employee(other);
            const long ownCode = Seed::employee(own);
            ASSERT_GT(otherCode, 0);
            ASSERT_GT(ownCode, 0);
            const long payCode = Seed::payMonth({.staff = ownCode, .month = QStringLiteral("2024-05"), .workday = 31,
                                                 .basicost = 1'500'000, .spaydate = QStringLiteral("2024-05-31"),
                                                 .lines = Seed::statutoryDeductions(0, 0, 0, 0, 0, 0)});
            ASSERT_GT(payCode, 0);

            kw::settings::SaveSetting(g_sAppTitle, QStringLiteral("Config"), QStringLiteral("CHKHSTAFFSHOW"), QStringLiteral("1"));
            kw::pay::install();
            struct Unregister {
                ~Unregister() { kw::reports::SetPayEntryOpener({}); }
            } unregister;
            frmPaylist list;
            list.show();
            ASSERT_TRUE(kwtest::activate(&list));
            kw::spread::fpSpread& g = *list.spList;
            int row = 0;
            for (int r = 1; r <= g.maxRows(); ++r)
                if (long(kw::text::Val(GetCellText(g, 20, r))) == ownCode) row = r;
            ASSERT_GE(row, 1);
            EXPECT_EQ(GetCellText(g, 4, row).toStdString(), own.name.toStdString());

            bool opened = false;
            kwtest::onNextModal<frmPay>([&](frmPay* w) {
                opened = true;
                checkAndSave(w, c, ownCode);
            });
            paywindow::clickCell(&g, 4, row);
            if (byKey) {
                kwtest::pressKey(Qt::Key_E, Qt::AltModifier);
            } else {
                QWidget* vp = g.view()->viewport();
                QTest::mouseDClick(vp, Qt::LeftButton, Qt::NoModifier, vp->mapFrom(&g, g.cellRect(4, row).center()));
            }
            ASSERT_TRUE(kwtest::waitUntil([&] { return opened && !QApplication::activeModalWidget(); }));
            kwtest::settle();

            // The record stays its employee's, with the base pay typed and the tax of their settings.
            const auto line = [&](int account) {
                return stored(QStringLiteral("SELECT gcost FROM gejunglist WHERE paycode = %1 AND gcode = %2").arg(payCode).arg(account));
            };
            EXPECT_EQ(stored(QStringLiteral("SELECT scode FROM paylist WHERE code = %1").arg(payCode)), ownCode);
            EXPECT_EQ(stored(QStringLiteral("SELECT basicost FROM paylist WHERE code = %1").arg(payCode)), 1'800'000);
            EXPECT_EQ(line(5), c.incomeTax);
            EXPECT_EQ(line(6), c.localTax);
            EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM paylist WHERE scode = %1").arg(otherCode)), 0);
        }
    }
}

// The record of an employee the picker can't list (hidden): 변경된 적용률적용 ticked refills the
// deductions at the accounts' rates, and unticked brings back the record's own lines and rates,
// still of that employee.
TEST(PayRecordOfTheList, ChangedRatesUntickedReloadTheRecordsOwnEmployee)
{
    TestEnv env(true);
    env.setToday(QDate(2024, 6, 10));
    g_iInsuranceAuto = 0;
    g_bIncomeTaxAuto = true;
    Seed::Employee other = person("000001", "김철수", "2019-03-01", 1, 1, "국민은행", "123-45");
    Seed::Employee own = person("000007", "김철수", "2022-07-01", 0, 0, "신한은행", "987-65");
    own.hidden = 1;
    ASSERT_GT(Seed::employee(other), 0);
    const long ownCode = Seed::employee(own);
    ASSERT_GT(ownCode, 0);
    const long payCode = Seed::payMonth({.staff = ownCode, .month = QStringLiteral("2024-05"), .workday = 31,
                                         .basicost = 1'500'000, .spaydate = QStringLiteral("2024-05-31"),
                                         .lines = Seed::statutoryDeductions(0, 0, 0, 0, 0, 0)});
    ASSERT_GT(payCode, 0);
    const QString storedRate = GetSQLValue(QStringLiteral("SELECT listper FROM gejunglist WHERE paycode = %1 AND gcode = 3").arg(payCode)).toString();
    ASSERT_NE(kw::text::Val(storedRate), 4.1);
    ASSERT_EQ(ExecuteSQL(QStringLiteral("UPDATE gejung SET ipercent = 4.1 WHERE code = 3")), 1);

    QPointer<frmPay> w;
    kwtest::openActivePayWindow(w, 2, payCode, own.name);
    ASSERT_TRUE(w);
    const auto healthRate = [&] {
        kw::spread::fpSpread* g = w->spList[1];
        for (int r = 1; r <= g->maxRows(); ++r)
            if (long(kw::text::Val(g->cellText(4, r))) == 3) return kw::text::Val(g->cellText(6, r));
        return -1.0;
    };
    EXPECT_EQ(w->pnlName[20]->Caption().toStdString(), "000007");
    EXPECT_EQ(w->spList[2]->activeRow(), 0);
    ASSERT_TRUE(w->chkPerCh->isVisible());
    EXPECT_EQ(healthRate(), kw::text::Val(storedRate));

    QCheckBox* box = w->chkPerCh;
    const QPoint onBox(6, box->height() / 2);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, onBox);
    kwtest::settle();
    ASSERT_TRUE(box->isChecked());
    EXPECT_EQ(healthRate(), 4.1);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, onBox);
    kwtest::settle();
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(w->pnlName[20]->Caption().toStdString(), "000007");
    EXPECT_EQ(w->record().m_StaffCode, ownCode);
    EXPECT_EQ(w->record().m_PayCode, payCode);
    EXPECT_EQ(healthRate(), kw::text::Val(storedRate));
    delete w;
}
