// Pictures of the pay-list windows filled with a fixture, for a person to look at. Runs only when
// KW_SCREENSHOT_DIR names a folder (under Xvfb for real fonts); skipped otherwise.
#include "TestEnv.h"
#include "builders/PayListBuilders.h"
#include "core/modGlobal.h"
#include "platform/spread/fpSpread.h"
#include "reports/ui/frmPaylist.h"
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <gtest/gtest.h>

double RoundHalf(double v);

namespace {

QString shotDir() { return qEnvironmentVariable("KW_SCREENSHOT_DIR"); }

void seedYear()
{
    const long depts[3] = {PaySeed::department("영업부"), PaySeed::department("관리부"), PaySeed::department("생산부")};
    const long pos[2] = {PaySeed::position("사원"), PaySeed::position("과장")};
    const char* names[8] = {"김철수", "이영희", "박민수", "최지우", "정우성", "한가인", "오세훈", "유재석"};
    const long duty = PaySeed::account("직책수당", 0, 0);
    const long meal = PaySeed::account("식대", 0, 1);
    for (int i = 0; i < 8; ++i) {
        PaySeed::Staff s;
        s.name = QString::fromUtf8(names[i]);
        s.station = depts[i % 3];
        s.promotion = pos[i % 2];
        s.bank = "국민";
        s.banknum = QString("123-45-%1").arg(1000 + i);
        s.bankself = s.name;
        const long staff = PaySeed::staff(s);
        for (int m = 1; m <= 3; ++m) {
            PaySeed::Pay p;
            p.staffCode = staff;
            p.sdate = QString("2024-%1").arg(m, 2, 10, QChar('0'));
            p.basicost = 2000000 + 150000 * i;
            p.sucost = 100000 * (i % 3);
            p.freecost = 200000;
            p.tocost = p.basicost + p.sucost + p.freecost;
            p.bagocost = RoundHalf(p.basicost * 0.045);
            p.gocost = p.bagocost + 30000;
            p.sugocost = 30000;
            p.recost = p.tocost - p.gocost;
            p.lines = {{meal, 200000, 0, 1}, {2, p.bagocost, 1, 0, 4.5}, {5, 30000, 1, 0}};
            if (p.sucost != 0) p.lines.push_back({duty, p.sucost, 0, 0});
            PaySeed::pay(p);
        }
    }
}

} // namespace

double RoundHalf(double v) { return double(qint64(v / 10) * 10); }

TEST(WindowShots, PayRecordList)
{
    if (shotDir().isEmpty()) GTEST_SKIP() << "KW_SCREENSHOT_DIR not set";
    TestEnv env(true);
    env.setToday(QDate(2024, 3, 25));
    seedYear();
    auto* w = new frmPaylist;
    w->resize(1260, 700);
    w->show();
    QApplication::processEvents();
    w->spList->setText(17, 2, "1");
    QApplication::processEvents();
    w->grab().save(QDir(shotDir()).filePath("frmPaylist.png"));
    delete w;
}
