// The staff list over 5,000 employees: the query, the fill of the grid and the totals, as the
// clerk's "조회" runs them (target: under 300 ms). Run by hand: ./build/bench/bench_staff_list
#include <benchmark/benchmark.h>

#include <QApplication>
#include "TestEnv.h"
#include "builders/StaffBuilders.h"
#include "core/db/modMDB_Func.h"
#include "platform/spread/fpSpread.h"
#include "staff/ui/frmStaff.h"

namespace {

constexpr int kEmployees = 5000;

// Seeds everything in one transaction, the ten departments first; employee i goes to department i
// % 10, so each gets 500, and paynum cycles 0, 1, 2.
void seed()
{
    BeginTrans();
    long depts[10];
    for (int d = 0; d < 10; ++d) depts[d] = Seed::department(QStringLiteral("부서%1").arg(d));
    for (int i = 0; i < kEmployees; ++i) {
        Seed::Employee e;
        // Codes are six digits, zero-padded from 1: i = 0 gives 000001 and i = 4999 gives 005000.
        e.sacode = QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0'));
        e.name = QStringLiteral("사원%1").arg(i);
        e.station = depts[i % 10];
        e.paynum = i % 3;
        e.payyear = 30000000;
        e.basicyear = 2500000;
        e.basicmon = 2000000 + i;
        e.basictime = 10000;
        e.paytime = 209;
        e.goyong = 7;
        e.poptax = 1;
        Seed::employee(e);
    }
    CommitTrans();
}

void BM_StaffListQueryFillTotals(benchmark::State& state)
{
    TestEnv env(true);
    seed();
    // The window is built once, outside the timed loop, so each iteration times only SearchStaff.
    frmStaff list;
    for (auto _ : state) {
        list.SearchStaff();
        benchmark::DoNotOptimize(list.spList->maxRows());
    }
    // Reports the grid's row count from the last run beside the time.
    state.counters["rows"] = list.spList->maxRows();
}
BENCHMARK(BM_StaffListQueryFillTotals)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is made so the benchmark runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
