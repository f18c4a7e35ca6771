// Draws the cash book's and the schedule's windows, filled with a small fixture, into PNG files for
// a person to look at. Writes into the folder KW_SHOT_DIR names; under Xvfb for real fonts:
//   KW_SHOT_DIR=/tmp/shots xvfb-run -a -s "-screen 0 1280x1024x24" build/tests/office_shots
#include "OfficeFixtures.h"
#include "TestEnv.h"
#include "builders/CashBookBuilders.h"
#include "office/CashBook.h"
#include "office/Schedule.h"
#include "office/ui/FrmTool_SCED.h"
#include "office/ui/FrmTool_SCED_sub.h"
#include "office/ui/frmCashFindAcnt.h"
#include "office/ui/frmCashFindSTL.h"
#include "office/ui/frmCashbook.h"
#include "office/ui/frmCashbookList.h"
#include "office/ui/frmCashbookListSum.h"
#include "core/modGlobal.h"
#include "core/db/modMDB_Func.h"
#include "controls/HCDate.h"
#include <gtest/gtest.h>

using CashBookShots = CashBookFixture;
using ScheduleShots = ScheduleFixture;

// Seeds two settlement types, three accounts and four cash entries, then opens the cash book on
// the fixture's day of 2027-02-10 and saves it and each of its finder, editor, list and sum
// windows as a PNG.
TEST_F(CashBookShots, CashBookWindows)
{
    const QString dir = qEnvironmentVariable("KW_SHOT_DIR");
    // With the variable unset the test is skipped, so ordinary test runs write no files.
    if (dir.isEmpty()) GTEST_SKIP() << "KW_SHOT_DIR not set";
    // The code returned for the first settlement type is kept so the entry seeded on 2027-02-03
    // can name it, while the 2027-02-02 entry passes settlement 1 directly.
    const long bank = Seed::stlType(QStringLiteral("국민은행"), 2);
    Seed::stlType(QStringLiteral("신한 카드"), 3);
    Seed::account(QStringLiteral("식대"), 1);
    Seed::account(QStringLiteral("매출"), 0);
    Seed::account(QStringLiteral("교통비"), 1);
    Seed::cashEntry(QStringLiteral("2027-01-20"), QStringLiteral("매출"), 1500000, 0);
    Seed::cashEntry(QStringLiteral("2027-02-02"), QStringLiteral("식대"), 0, 45000, 1, QStringLiteral("점심 회식"));
    Seed::cashEntry(QStringLiteral("2027-02-03"), QStringLiteral("매출"), 320000, 0, bank, QStringLiteral("거래처 입금"));
    Seed::cashEntry(QStringLiteral("2027-02-05"), QStringLiteral("교통비"), 0, 12500);
    // open() creates, shows and activates the window and pumps events before the grab.
    open();
    w->grab().save(dir + QStringLiteral("/frmCashbook.png"));
    {
        frmCashFindAcnt p;
        p.show();
        pump();
        // The list is filled after the dialog is shown and events are pumped, and the grab follows
        // directly.
        p.FillList();
        p.grab().save(dir + QStringLiteral("/frmCashFindAcnt.png"));
        frmCashEditAcnt e;
        // The account editor is drawn in mode 2 with code 1, while the settlement editor below
        // uses mode 1 and sets no code.
        e.setMode(2);
        e.setCCode(1);
        e.show();
        pump();
        e.grab().save(dir + QStringLiteral("/frmCashEditAcnt.png"));
    }
    {
        frmCashFindSTL p;
        p.show();
        pump();
        p.FillList();
        p.grab().save(dir + QStringLiteral("/frmCashFindSTL.png"));
        frmCashEditSTL e;
        e.setMode(1);
        e.show();
        pump();
        e.grab().save(dir + QStringLiteral("/frmCashEditSTL.png"));
    }
    {
        frmCashbookList l;
        // The first date picker is set to 2027-01-01 before RefreshSheet, so the requested range
        // starts on the day of the January entry.
        l.DTPicker[0]->setText(QStringLiteral("2027-01-01"));
        l.RefreshSheet();
        l.show();
        pump();
        l.grab().save(dir + QStringLiteral("/frmCashbookList.png"));
    }
    {
        frmCashbookListSum s;
        s.show();
        pump();
        s.grab().save(dir + QStringLiteral("/frmCashbookListSum.png"));
    }
}

// The cash book at 금액소수점수 2 with the largest amounts it takes and a balance past a thousand
// billion: every figure and column shows.
TEST_F(CashBookShots, CashBookWithLargeAmounts)
{
    const QString dir = qEnvironmentVariable("KW_SHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "KW_SHOT_DIR not set";
    g_lAmountDecimals = 2;
    Seed::cashEntry(QStringLiteral("2027-01-20"), QStringLiteral("매출"), 999'999'999'999.99, 0);
    // The loop seeds 30 entries on 1 to 9 February (i=10 gives "02"). Every third entry (i%3==2,
    // 10 entries) is an expense of 1,234,567,890.45 and the other 20 are income of
    // 25,000,000,000.55. With the opening entry this nets to 1,487,654,321,106.49.
    for (int i = 0; i < 30; ++i)
        Seed::cashEntry(QStringLiteral("2027-02-%1").arg(1 + i % 9, 2, 10, QLatin1Char('0')), QStringLiteral("매출"),
                        i % 3 == 2 ? 0 : 25'000'000'000.55, i % 3 == 2 ? 1'234'567'890.45 : 0, 1, QStringLiteral("거래처 입금"));
    open();
    w->grab().save(dir + QStringLiteral("/frmCashbook_large.png"));
    // The global outlives the fixture, so later tests would otherwise run with two decimals.
    g_lAmountDecimals = 0;
}

TEST_F(ScheduleShots, ScheduleWindows)
{
    const QString dir = qEnvironmentVariable("KW_SHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "KW_SHOT_DIR not set";
    // Entries are seeded for owner 1 against the fixed clock of 2024-06-15 15:04:05. They use
    // cyclic values 0, 1 and 2.
    add("2024-06-15", "09:30", "주간 회의", 0);
    add("2024-06-15", "", "거래처 방문 일정 확인 및 계약서 작성", 0);
    add("2024-01-25", "", "급여 지급", 1);
    add("2023-06-03", "", "창립 기념일", 2);
    // done=true makes add() call SetScheduleDone on the new sequence after the insert.
    add("2024-06-10", "14:00", "세무서 신고", 0, true);
    FrmTool_SCED w;
    w.show();
    pump();
    w.grab().save(dir + QStringLiteral("/FrmTool_SCED.png"));
    FrmTool_SCED_sub d;
    // The sub dialog is set to the fixture's day, which is the date the two entries above were
    // seeded on.
    d.setDate(QDate(2024, 6, 15), false);
    d.show();
    pump();
    d.grab().save(dir + QStringLiteral("/FrmTool_SCED_sub.png"));
}
