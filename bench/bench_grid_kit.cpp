// The grid kit over a large list: filling 10,000 rows x 20 columns (10 text, 10 number columns)
// through the kit's set-up and number-cell functions, then the grand-total row and the column
// sums by value. Run by hand: ./build/bench/bench_grid_kit
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include "grid/modSpread60.h"
#include "platform/spread/SpreadModel.h"

using namespace kw::spread;

namespace {
constexpr int kRows = 10000;
constexpr int kTextCols = 10;
constexpr int kCols = 20;

// Peak resident memory of the process in MB (VmHWM).
double peakMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

void fillList(SpreadSheet& g)
{
    CommonSpreadDesign(g, true, true, true, true, true);
    g.setMaxCols(kCols);
    for (int c = kTextCols + 1; c <= kCols; ++c) SetCellTypeNumber(g, c, 0, true, -1, true, false);
    g.setMaxRows(kRows);
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kTextCols; ++c) g.setText(c, r, QStringLiteral("부서%1-%2").arg(r % 37).arg(c));
        for (int c = kTextCols + 1; c <= kCols; ++c) g.setText(c, r, double(r * 1000 + c));
    }
}

void totals(SpreadSheet& g)
{
    InsertGrandTotalRow(g, 1, true, QStringLiteral("[합 계]"), rgb(224, 240, 224), -1);
    for (int c = kTextCols + 1; c <= kCols; ++c) SetColSumFormula(g, c, true, -1);
}

void BM_FillAndTotals(benchmark::State& state)
{
    for (auto _ : state) {
        SpreadModel g;
        fillList(g);
        totals(g);
        benchmark::DoNotOptimize(g.cellText(kCols, kRows + 1));
    }
    state.counters["peak_MB"] = peakMb();
}
BENCHMARK(BM_FillAndTotals)->Unit(benchmark::kMillisecond);

void BM_TotalsOnly(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto g = std::make_unique<SpreadModel>();
        fillList(*g);
        state.ResumeTiming();
        totals(*g);
        benchmark::DoNotOptimize(g->cellText(kCols, kRows + 1));
        state.PauseTiming();
        g.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TotalsOnly)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
