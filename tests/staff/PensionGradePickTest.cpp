// The pension grade picked in the staff editor and the premium the pay calculation then withholds:
// the clerk opens the grade table from the editor (it opens on the grades, its search list closed, the
// top grade's open-ended band without an upper bound), goes to the top grade and takes it.
#include "TestEnv.h"
#include "WidgetTestUtil.h"
#include "builders/StaffBuilders.h"
#include "controls/HCCombo.h"
#include "controls/HCText.h"
#include "core/db/modMDB_Func.h"
#include "pay/PayRecord.h"
#include "platform/spread/fpSpread.h"
#include "staff/ui/frmStaff_sub.h"
#include "staff/ui/frmTaxList.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using kw::pay::PayOptions;
using kw::pay::PayRecord;

TEST(PensionGradePick, TopGradeWithholdsThePremiumAtTheUpperBound)
{
    TestEnv env(true);
    const long kim = Seed::employee({.name = QStringLiteral("김연금"), .paynum = 1, .basicmon = 7'500'000, .goyong = 1});

    auto* ed = new frmStaff_sub;
    ed->setAttribute(Qt::WA_DeleteOnClose, false);
    ed->SetFormMode(2, nullptr, kim);
    ed->show();
    QApplication::setActiveWindow(ed);
    kwtest::pump();

    int rows = 0;
    QString note, lastIncome, topBelow, secondBelow;
    bool searchListDropped = true;
    bool gridHasFocus = false;
    kwtest::onNextModal<frmTaxList>([&](frmTaxList* picker) {
        kwtest::pump();
        searchListDropped = picker->hcmbSelect->cmbMain->view()->isVisible();
        gridHasFocus = picker->spList->isAncestorOf(QApplication::focusWidget()) ||
                       QApplication::focusWidget() == picker->spList;
        rows = picker->spList->maxRows();
        lastIncome = picker->spList->displayText(4, rows);
        topBelow = picker->spList->displayText(3, rows);
        secondBelow = picker->spList->displayText(3, rows - 1);
        if (auto* label = picker->findChild<QLabel*>(QStringLiteral("lblNote"))) note = label->text();
        QApplication::setActiveWindow(picker);
        picker->spList->setFocus();
        picker->spList->setActiveCell(1, 1);
        kwtest::pump();
        // Up on the first row wraps to the last grade; Enter takes it.
        QPointer<frmTaxList> open(picker);
        kwtest::pressKey(Qt::Key_Up);
        kwtest::pressKey(Qt::Key_Return);
        kwtest::pump();
        if (open) open->close();   // a pick that failed must not leave the test waiting
    });
    QTest::mouseClick(ed->btnSelect, Qt::LeftButton);
    kwtest::pump();

    EXPECT_FALSE(searchListDropped);   // the picker opens on the grades, its search list closed
    EXPECT_TRUE(gridHasFocus);
    EXPECT_EQ(rows, 45);
    EXPECT_EQ(lastIncome, QStringLiteral("6,590,000"));
    EXPECT_EQ(topBelow, QString());   // the top band has no upper end
    EXPECT_FALSE(secondBelow.isEmpty());
    EXPECT_EQ(note, QStringLiteral("주) 사업장 가입자 연금보험료는 표준소득월액의 9.5%(근로자 4.75%, 사용자 4.75%), "
                                   "지역가입자 연금보험료는 표준소득월액의 9.5% (참고자료용)"));
    EXPECT_EQ(ed->htField[15]->Text(), QStringLiteral("45"));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : ed, Qt::Key_F2);
    kwtest::pump();
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT gugmin FROM staff WHERE code = %1").arg(kim)).toString(), "45");
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT gugnum FROM staff WHERE code = %1").arg(kim)).toString(), "6590000");
    delete ed;

    // The new database's options: insurances computed, the pension on the stored standard income.
    PayOptions o;
    o.insuranceAuto = true;
    o.incomeTaxAuto = false;
    o.pensionFollowsPay = false;
    o.payDay = QStringLiteral("말일");
    PayRecord r(o);
    r.year = QStringLiteral("2026");
    r.month = QStringLiteral("08");
    ASSERT_TRUE(r.LoadStaffPaySettings(kim));
    r.LoadPayMonth(0, 0);
    r.SetDefaultWorkdayAndPayDate(r.year, r.month, true);
    EXPECT_EQ(r.V(2), 7'500'000);
    EXPECT_EQ(r.line(PayRecord::Deductions, r.m_RowPension).amount, 313'020);
}
