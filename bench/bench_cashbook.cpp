// The cash book over a year of 20,000 entries: listing a year with the brought-forward balance and
// the running balances (the rules), the balance brought forward over the whole year, the same
// listing filling the entry window's grid, the rebuild of the month-end balances, and the sums of
// each month of the year. Run by hand: ./build/bench/bench_cashbook
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "office/CashBook.h"
#include "office/CashBookReports.h"
#include "office/modCashBook.h"
#include "controls/HCDate.h"
#include "office/ui/frmCashbook.h"
#include "platform/db/Transaction.h"
#include "platform/spread/fpSpread.h"
#include "platform/os/Clock.h"
#include "platform/os/ProgramFolder.h"

using namespace kw::office;

namespace {
constexpr int kEntries = 20000;

// A main database copied from the build's template, filled with a year of entries (2025) and a
// few of the month before, in one transaction.
struct Year {
    QTemporaryDir dir;
    Year()
    {
        QDir().mkpath(dir.path() + QStringLiteral("/DBS"));
        QDir().mkpath(dir.path() + QStringLiteral("/log"));
        const QString db = dir.path() + QStringLiteral("/DBS/dbMain.mdb");
        QFile::copy(QStringLiteral(KW_BENCH_DATA_DIR "/dbMain.mdb"), db);
        QFile(db).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        kw::os::setProgramFolder(dir.path());
        kw::os::setNowFunction([] { return QDateTime(QDate(2026, 1, 15), QTime(9, 0)); });
        DBConnect(db, QString(), false, 0, QString());
        kw::db::Transaction tx(*g_cnMain);
        for (int i = 0; i < kEntries; ++i) {
            const QDate d = QDate(2025, 1, 1).addDays(i * 365 / kEntries);
            g_cnMain->execute(QStringLiteral("INSERT INTO cashbook (sDate, AcntName, ctype, detail, income, outlay)"
                                             " VALUES ('%1', '계정%2', 1, '내역 %3', %4, %5)")
                                  .arg(d.toString(QStringLiteral("yyyy-MM-dd")))
                                  .arg(i % 40)
                                  .arg(i)
                                  .arg(i % 3 ? 0 : 15000)
                                  .arg(i % 3 ? 4000 : 0));
        }
        tx.commit();
    }
    ~Year() { DBTerminate(); }
};

Year& year()
{
    static Year y;
    return y;
}

void BM_ListYearWithBalances(benchmark::State& state)
{
    year();
    for (auto _ : state) {
        const double bf = GetCashBookPrevBaln(*g_cnMain, QStringLiteral("2025-01-01"), 0, 0);
        const QVector<CashEntry> rows = ListEntries(*g_cnMain, QStringLiteral("2025-01-01"), QStringLiteral("2025-12-31"), 0, 0);
        const QVector<double> balances = RunningBalances(bf, rows);
        state.counters["rows"] = double(balances.size());
    }
}
BENCHMARK(BM_ListYearWithBalances)->Unit(benchmark::kMillisecond);

// The balance brought forward to the next year's first day over the year's 20,000 entries, each
// amount rounded as shown and added (the opening row of a January listing), unfiltered and for one
// settlement section.
void BM_BroughtForwardOverAYear(benchmark::State& state)
{
    year();
    for (auto _ : state) benchmark::DoNotOptimize(GetCashBookPrevBaln(*g_cnMain, QStringLiteral("2026-01-01"), state.range(0), 0));
}
BENCHMARK(BM_BroughtForwardOverAYear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RebuildBalances(benchmark::State& state)
{
    year();
    for (auto _ : state) benchmark::DoNotOptimize(CashBookStore(*g_cnMain).RebuildBalances());
}
BENCHMARK(BM_RebuildBalances)->Unit(benchmark::kMillisecond);

// An amount typed into an entry of the current month: a larger one each time (1), which checks the
// year's whole income and outlay against what the book counts exactly, or 0 each time (0), which
// adds nothing to check.
void BM_AmountEdit(benchmark::State& state)
{
    year();
    CashBookStore store(*g_cnMain);
    static const long code = store.InsertEntry(QStringLiteral("2026-01-10"), QStringLiteral("매출"), 1);
    const bool up = state.range(0) != 0;
    double amount = 1000;
    for (auto _ : state) {
        store.EditColumn(code, CashColumn::Income, up ? ++amount : 0.0);
    }
}
BENCHMARK(BM_AmountEdit)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// 현금출납 집계현황 of the year: each month's income, outlay and balance.
void BM_MonthlySums(benchmark::State& state)
{
    year();
    for (auto _ : state) benchmark::DoNotOptimize(MonthlySums(*g_cnMain, QStringLiteral("2025")));
}
BENCHMARK(BM_MonthlySums)->Unit(benchmark::kMillisecond);
// The entry window's refresh over the year: brought-forward row, 20,000 entry rows, running
// balances and totals in the grid.
void BM_CashbookWindowRefresh(benchmark::State& state)
{
    year();
    frmCashbook w;
    w.DTPicker[0]->setText(QStringLiteral("2025-01-01"));
    w.DTPicker[1]->setText(QStringLiteral("2025-12-31"));
    for (auto _ : state) {
        w.RefreshSheet();
        state.counters["rows"] = w.spList->maxRows();
    }
}
BENCHMARK(BM_CashbookWindowRefresh)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
