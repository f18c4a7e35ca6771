// The pay record list over 2,000 pay records (ten lines each) in 24 months: the query, the allowance
// summaries, the total row and the subtotal rows of a refresh. Run by hand: ./build/bench/bench_paylist
#include <benchmark/benchmark.h>

#include "BenchProgram.h"
#include "controls/HCTerm.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "platform/db/Transaction.h"
#include "platform/os/Clock.h"
#include "platform/spread/fpSpread.h"
#include "reports/ui/frmPaylist.h"

namespace {

frmPaylist* g_window = nullptr;

void seed()
{
    kw::db::Transaction tx(*g_cnMain);
    // Five departments, codes 2 to 6; the 84 staff below are spread over them by i % 5.
    for (int d = 2; d <= 6; ++d) ExecuteSQL(QString("INSERT INTO bstation (code, bname) VALUES (%1, '부서%1')").arg(d));
    for (int i = 0; i < 84; ++i)
        ExecuteSQL(QString("INSERT INTO staff (hname, f_station, bank, banknum, bankself) VALUES ('직원%1', %2, '국민', "
                           "'123-45-%1', '직원%1')")
                       .arg(i)
                       .arg(2 + i % 5));
    int records = 0;
    // Records stop at 2,000: 23 full months of 84 make 1,932, so the 24th month (m = 23, 2024-12)
    // gets only 68. The month string for m = 13 is 2024-02.
    for (int m = 0; m < 24 && records < 2000; ++m) {
        const QString month = QString("%1-%2").arg(2023 + m / 12).arg(m % 12 + 1, 2, 10, QChar('0'));
        for (int i = 0; i < 84 && records < 2000; ++i, ++records) {
            ExecuteSQL(QString("INSERT INTO paylist (scode, sdate, basicost, sucost, freecost, tocost, bagocost, gocost, recost)"
                               " VALUES (%1, '%2', 2000000, 300000, 200000, 2500000, 150000, 200000, 2300000)")
                           .arg(i + 2)
                           .arg(month));
            const long code = GetIdentity();
            // Ten lines per record: l = 0..5 give gcode 2..7 with isection 1; l = 6..9 give gcode
            // 8, 9, 10, 8 with isection 0. So gcode 8 appears twice on each record.
            for (int l = 0; l < 10; ++l)
                ExecuteSQL(QString("INSERT INTO gejunglist (paycode, scode, sdate, gcode, gcost, isection) VALUES (%1, %2, '%3', %4, "
                                   "30000, %5)")
                               .arg(code)
                               .arg(i + 2)
                               .arg(month)
                               .arg(l < 6 ? 2 + l : 8 + (l - 6) % 3)
                               .arg(l < 6 ? 1 : 0));
        }
    }
    // All seeded rows are written in this one transaction and become visible only at this commit.
    tx.commit();
}

void setUp()
{
    seed();
    // A fixed "now" keeps any date the window takes from the clock the same on every run.
    kw::os::setNowFunction([] { return QDateTime(QDate(2024, 12, 31), QTime(10, 0)); });
    g_window = new frmPaylist;
    // The start date is the first seeded month, so the range begins with all 24 months' records.
    g_window->htDate->setText1("2023-01-01");
}

void BM_RefreshPaylist(benchmark::State& state)
{
    for (auto _ : state) {
        g_window->RefreshPaylist();
        benchmark::DoNotOptimize(g_window->spList->maxRows());
    }
    // The row count after the last refresh is reported beside the timing.
    state.counters["rows"] = g_window->spList->maxRows();
}
BENCHMARK(BM_RefreshPaylist)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // setUp seeds the data and builds the window; the lambda deletes it afterwards.
    return kwbench::RunWindowBenchmarks(argc, argv, setUp, [] { delete g_window; });
}
