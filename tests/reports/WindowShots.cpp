// Pictures of the pay-list windows filled with a fixture, for a person to look at, written into the
// folder KW_SCREENSHOT_DIR names (under Xvfb for real fonts):
//   KW_SCREENSHOT_DIR=/tmp/shots xvfb-run -a -s "-screen 0 1280x1024x24" build/tests/reports_shots
#include "TestEnv.h"
#include "builders/PayListBuilders.h"
#include "core/modGlobal.h"
#include "platform/spread/fpSpread.h"
#include "core/db/modMDB_Func.h"
#include "platform/chart/ChartControl.h"
#include "reports/ui/FrmGraph1.h"
#include "reports/ui/FrmZIVizer.h"
#include "reports/ui/frmPaylist.h"
#include "reports/ui/frmPaylist2.h"
#include "reports/ui/frmPaylist2sub.h"
#include "reports/ui/frmPaylist3.h"
#include "reports/ui/frmTotalList.h"
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <gtest/gtest.h>

// Declared here so seedYear above its definition can call it. It truncates toward zero to a
// multiple of 10: RoundHalf(12345.6) gives qint64(1234.56) = 1234, so 12340, and RoundHalf(-15)
// gives -10.
double RoundHalf(double v);

namespace {

// An empty value, meaning the variable is unset, makes each test skip before it seeds or opens any
// window.
QString shotDir() { return qEnvironmentVariable("KW_SCREENSHOT_DIR"); }

// Seeds eight staff with pay rows for 2024-01 to 2024-03, three rows each and 24 in all, so every
// window has rows to show.
void seedYear()
{
    // Staff i takes department i % 3 and position i % 2, so departments cycle through all three
    // and the two positions alternate.
    const long depts[3] = {PaySeed::department("영업부"), PaySeed::department("관리부"), PaySeed::department("생산부")};
    const long pos[2] = {PaySeed::position("사원"), PaySeed::position("과장")};
    const char* names[8] = {"김철수", "이영희", "박민수", "최지우", "정우성", "한가인", "오세훈", "유재석"};
    const long duty = PaySeed::account("직책수당", 0, 0);
    const long meal = PaySeed::account("식대", 0, 1);
    // Exempt from national pension only: the pension difference is paid out as pay not deducted.
    const long research = PaySeed::account("연구수당", 0, 4);
    for (int i = 0; i < 8; ++i) {
        PaySeed::Staff s;
        s.name = QString::fromUtf8(names[i]);
        s.station = depts[i % 3];
        s.promotion = pos[i % 2];
        s.bank = "국민";
        // The bank numbers run from 123-45-1000 to 123-45-1007, one for each staff member, and the
        // account holder is the staff name.
        s.banknum = QString("123-45-%1").arg(1000 + i);
        s.bankself = s.name;
        const long staff = PaySeed::staff(s);
        for (int m = 1; m <= 3; ++m) {
            PaySeed::Pay p;
            p.staffCode = staff;
            // The month is zero-padded to two digits: m = 1 gives "2024-01".
            p.sdate = QString("2024-%1").arg(m, 2, 10, QChar('0'));
            // Basic pay rises 150,000 per staff member. For i = 1: basicost 2,150,000, sucost
            // 100,000, freecost 200,000, so tocost is 2,450,000.
            p.basicost = 2000000 + 150000 * i;
            p.sucost = 100000 * (i % 3);
            p.freecost = 200000;
            p.tocost = p.basicost + p.sucost + p.freecost;
            p.bagocost = RoundHalf(p.basicost * 0.045);
            // gocost is bagocost plus 30,000. The two deduction lines below carry the same two
            // amounts.
            p.gocost = p.bagocost + 30000;
            p.sugocost = 30000;
            p.recost = p.tocost - p.gocost;
            p.lines = {{meal, 200000, 0, 1}, {2, p.bagocost, 1, 0, 4.5}, {5, 30000, 1, 0}};
            // The duty line is added only when sucost is nonzero, that is for i % 3 != 0, so no
            // zero-amount line is written.
            if (p.sucost != 0) p.lines.push_back({duty, p.sucost, 0, 0});
            // Applies to staff 1 and 5. The 300,000 is added to both sucost and tocost, so the
            // totals still match the lines. For i = 1, sucost becomes 400,000 and tocost
            // 2,750,000.
            if (i % 4 == 1) {
                p.lines.push_back({research, 300000, 0, 4});
                p.sucost += 300000;
                p.tocost += 300000;
                p.comcost = 13500;
                // comcost is added back on top of tocost - gocost.
                p.recost = p.tocost - p.gocost + p.comcost;
            }
            PaySeed::pay(p);
        }
    }
}

} // namespace

// Defined at file scope to match the declaration above the anonymous namespace.
double RoundHalf(double v) { return double(qint64(v / 10) * 10); }

TEST(WindowShots, PayRecordList)
{
    if (shotDir().isEmpty()) GTEST_SKIP() << "KW_SCREENSHOT_DIR not set";
    // The date is fixed inside the last seeded month, so the windows show the same data whatever
    // day the test runs.
    TestEnv env(true);
    env.setToday(QDate(2024, 3, 25));
    seedYear();
    auto* w = new frmPaylist;
    w->resize(1260, 700);
    w->show();
    // Lets the window lay itself out and paint before the cell is edited.
    QApplication::processEvents();
    // Edits one grid cell after the first event pass. The second pass lets the window react to it
    // before the picture is taken.
    w->spList->setText(17, 2, "1");
    QApplication::processEvents();
    // grab() renders the widget into a pixmap, which is saved as a PNG in the folder
    // KW_SCREENSHOT_DIR names. Each window gets a file named after its class.
    w->grab().save(QDir(shotDir()).filePath("frmPaylist.png"));
    delete w;
}

TEST(WindowShots, StatisticsWindows)
{
    if (shotDir().isEmpty()) GTEST_SKIP() << "KW_SCREENSHOT_DIR not set";
    TestEnv env(true);
    env.setToday(QDate(2024, 3, 25));
    seedYear();
    const QDir dir(shotDir());
    auto* detail = new frmPaylist2;
    detail->resize(1260, 700);
    detail->show();
    // Each window is filled by clicking its own query button, then one event pass runs before the
    // grab.
    detail->btnQuery->click();
    QApplication::processEvents();
    detail->grab().save(dir.filePath("frmPaylist2.png"));
    delete detail;

    auto* ledger = new frmPaylist3;
    ledger->resize(1260, 500);
    ledger->show();
    ledger->btnQuery->click();
    QApplication::processEvents();
    ledger->grab().save(dir.filePath("frmPaylist3.png"));
    delete ledger;

    auto* totals = new frmTotalList;
    totals->resize(1260, 400);
    totals->show();
    // The window is filled through one of its option buttons instead of a query button.
    totals->optSelect[1]->click();
    QApplication::processEvents();
    totals->grab().save(dir.filePath("frmTotalList.png"));
    delete totals;

    // Lives on the stack and is destroyed at the end of the test, unlike the windows above, which
    // are deleted once grabbed.
    frmPaylist2sub popup;
    // InitParam takes a paylist code, a month and a staff name. The code is the largest in
    // paylist, and the month and name are those of the last pay row seedYear writes.
    popup.InitParam(GetSQLValue("SELECT MAX(code) FROM paylist").toLongLong(), "2024-03", "유재석");
    popup.show();
    QApplication::processEvents();
    popup.grab().save(dir.filePath("frmPaylist2sub.png"));

    // Only the chart widget is resized. Both options are set before show and query, so the first
    // drawing already uses them.
    auto* graph = new FrmGraph1(false);
    graph->chart()->resize(1260, 700);
    graph->optDate[2]->setChecked(true);
    graph->chart()->chkGrpStat[0]->setChecked(true);
    graph->chart()->ZIVizer->ShowValue = true;
    graph->show();
    graph->btnQuery->click();
    QApplication::processEvents();
    // The chart is saved on its own and then inside the whole window, giving two pictures from one
    // query.
    graph->chart()->grab().save(dir.filePath("FrmZIVizer.png"));
    graph->grab().save(dir.filePath("FrmGraph1.png"));
    // The window is closed, not deleted, and the event pass afterwards lets the close take effect
    // before the test ends.
    graph->close();
    QApplication::processEvents();
}
