// The whole-staff copy on a disk that fills up during the run: the database rolls the run back,
// the run stops there and says that nothing changed, and the database holds nothing of it.
#include "ActivePayWindow.h"
#include "TestEnv.h"
#include "builders/AccountBuilders.h"
#include "builders/PayBuilders.h"
#include "controls/HCCombo.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "pay/ui/frmPay.h"
#include "platform/ui/MsgBox.h"
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

TEST(WholeStaffCopyFullDisk, AFullDiskStopsTheRunAndNothingOfItIsStored)
{
    TestEnv env{true};
    Seed::exampleRates();
    env.setToday(QDate(2024, 5, 20));
    kwtest::PayWindowOptions options;
    constexpr int kStaff = 40;
    ASSERT_TRUE(BeginTrans());
    for (int i = 0; i < kStaff; ++i) {
        ExecuteSQL(QStringLiteral("INSERT INTO staff (sacode, hname, paynum, payselect, basicmon, gugnum, goyong, staff_in)"
                                  " VALUES ('S%1', '사원%1', 1, '월급', 2000000, 2000000, 7, '2020-01-01')")
                       .arg(100 + i));
        ASSERT_GT(Seed::payMonth({.staff = GetIdentity(), .month = QStringLiteral("2024-04"), .workday = 30,
                                  .basicost = 2'000'000,
                                  .bigo = QString(400, QChar(u'메')),
                                  .lines = Seed::statutoryDeductions(90'000, 68'600, 7'900, 16'000, 0, 0)}),
                  0);
    }
    ASSERT_TRUE(CommitTrans());
    const long before = GetRecordCount(QStringLiteral("paylist"));
    const long linesBefore = GetRecordCount(QStringLiteral("gejunglist"));

    auto* w = new frmPay;
    w->SetFormMode(1, nullptr, 0);
    w->show();
    QApplication::processEvents();
    // Room for a few employees only.
    ASSERT_TRUE(env.fillDiskAfterPages(2));
    env.boxes().clear();
    QTest::mouseClick(w->btnFrePaybach, Qt::LeftButton);

    // One box for the whole run.
    ASSERT_EQ(env.boxes().count(), 1);
    const QString last = env.boxes().last().text;
    EXPECT_TRUE(last.startsWith(QStringLiteral("전달급여로 일괄변경한 자료를 저장하지 못했습니다. 데이터는 바뀌지 않았습니다.")))
        << last.toStdString();
    EXPECT_TRUE(last.contains(QStringLiteral("디스크 공간이 부족"))) << last.toStdString();
    EXPECT_EQ(GetRecordCount(QStringLiteral("paylist")), before);
    EXPECT_EQ(GetRecordCount(QStringLiteral("gejunglist")), linesBefore);
    EXPECT_FALSE(g_cnMain->inTransaction());
    delete w;
}
