// The monthly pay ledger of one month with 1,000 employees and 40 allowance accounts (each record with
// a line of every account and the six statutory deductions): the record, account and line queries,
// the rebuilt columns, the total row; and 급여집계현황 of that month. Run by hand: ./build/bench/bench_ledger
#include <benchmark/benchmark.h>

#include "BenchProgram.h"
#include <QPushButton>
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "platform/db/Transaction.h"
#include "platform/os/Clock.h"
#include "platform/spread/fpSpread.h"
#include "reports/ui/frmPaylist3.h"
#include "reports/ui/frmTotalList.h"
#include <QRadioButton>

namespace {

frmPaylist3* g_window = nullptr;
frmTotalList* g_totals = nullptr;

void seed()
{
    kw::db::Transaction tx(*g_cnMain);
    QVector<long> accounts;
    for (int a = 0; a < 40; ++a) {
        ExecuteSQL(QString("INSERT INTO gejung (slist, isection) VALUES ('수당%1', 0)").arg(a, 2, 10, QChar('0')));
        accounts << GetIdentity();
    }
    for (int d = 2; d <= 11; ++d) ExecuteSQL(QString("INSERT INTO bstation (code, bname) VALUES (%1, '부서%1')").arg(d));
    for (int i = 0; i < 1000; ++i) {
        ExecuteSQL(QString("INSERT INTO staff (hname, f_station) VALUES ('직원%1', %2)").arg(i, 4, 10, QChar('0')).arg(2 + i % 10));
        const long staff = GetIdentity();
        ExecuteSQL(QString("INSERT INTO paylist (scode, sdate, basicost, sucost, tocost, gocost, recost) VALUES "
                           "(%1, '2024-03', 2000000, 400000, 2400000, 250000, 2150000)")
                       .arg(staff));
        const long code = GetIdentity();
        for (long a : accounts)
            ExecuteSQL(QString("INSERT INTO gejunglist (paycode, scode, sdate, gcode, gcost, isection) VALUES "
                               "(%1, %2, '2024-03', %3, 10000, 0)")
                           .arg(code)
                           .arg(staff)
                           .arg(a));
        for (int s = 2; s <= 7; ++s)
            ExecuteSQL(QString("INSERT INTO gejunglist (paycode, scode, sdate, gcode, gcost, isection) VALUES "
                               "(%1, %2, '2024-03', %3, 30000, 1)")
                           .arg(code)
                           .arg(staff)
                           .arg(s));
    }
    tx.commit();
}

void setUp()
{
    seed();
    kw::os::setNowFunction([] { return QDateTime(QDate(2024, 3, 31), QTime(10, 0)); });
    g_window = new frmPaylist3;
    g_totals = new frmTotalList;
}

void BM_RefreshPayLedger(benchmark::State& state)
{
    for (auto _ : state) {
        g_window->RefreshPayLedger();
        benchmark::DoNotOptimize(g_window->spList->maxRows());
    }
    state.counters["rows"] = g_window->spList->maxRows();
    state.counters["cols"] = g_window->spList->maxCols();
}
BENCHMARK(BM_RefreshPayLedger)->Unit(benchmark::kMillisecond);

// 급여집계현황 over the same month: its 1,000 records summed into one row (by month), and into a row per
// employee.
void BM_RefreshPayTotals(benchmark::State& state)
{
    g_totals->optSelect[state.range(0)]->setChecked(true);
    for (auto _ : state) {
        g_totals->RefreshTotals();
        benchmark::DoNotOptimize(g_totals->spList->maxRows());
    }
    state.counters["rows"] = g_totals->spList->maxRows();
}
BENCHMARK(BM_RefreshPayTotals)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return kwbench::RunWindowBenchmarks(argc, argv, setUp, [] {
        delete g_totals;
        delete g_window;
    });
}
