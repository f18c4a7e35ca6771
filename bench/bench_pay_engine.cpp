// The pay calculation from the database: 1,000 employees' saved months loaded and recomputed
// (target: under 1 s), one full recalculation of a loaded month (target: under 1 ms), and the
// previous-month copy of 500 employees, each saved in its own transaction (target: under 3 s).
#include <algorithm>
#include "core/db/modMDB_Func.h"
#include "core/db/modTaxDB.h"
#include "core/modGlobal.h"
#include "pay/PayRecord.h"
#include "platform/os/ProgramFolder.h"
#include "platform/settings/Registry.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include "BenchRatio.h"
#include "core/text/modRound.h"
#include "pay/modPayCalc.h"

namespace {

// Holds the copied databases for the whole run. Deleting it in main removes the folder.
QTemporaryDir* g_dir = nullptr;
// Staff row ids in insertion order. BM_OneRecalculation and the ratio use the first; the bulk copy
// uses the first 500.
QList<long> g_staff;
constexpr int kEmployees = 1000;

// Settings every record is built with: automatic insurance and income tax, and payUnit 2.
kw::pay::PayOptions options()
{
    kw::pay::PayOptions o;
    o.insuranceAuto = true;
    o.incomeTaxAuto = true;
    o.payUnit = 2;
    return o;
}

// Copies both databases into a temporary program folder and points the program and registry
// folders there. Then it opens both databases and seeds the accounts, employees and May records.
void makeDatabase()
{
    g_dir = new QTemporaryDir;
    QDir(g_dir->path()).mkpath(QStringLiteral("DBS"));
    for (const char* f : {"dbMain.mdb", "dbTaxList.mdb"})
        QFile::copy(QStringLiteral(KW_BENCH_DATA_DIR "/") + QLatin1String(f), g_dir->filePath(QStringLiteral("DBS/")) + QLatin1String(f));
    kw::os::setProgramFolder(g_dir->path());
    kw::settings::setRegistryFolder(g_dir->filePath(QStringLiteral("reg")));
    kw::settings::SaveSetting(g_sAppTitle, QStringLiteral("Config"), QStringLiteral("Pay_소득세계산기준알림"), QStringLiteral("1"));
    DBConnect(g_dir->filePath(QStringLiteral("DBS/dbMain.mdb")), QString(), false, 0, QString());
    DBTax_Open();

    // Account 20 is tax-free (freetax 1) and account 21 taxed. Both are written before the
    // transaction.
    ExecuteSQL(QStringLiteral("INSERT INTO gejung (code, slist, isection, freetax) VALUES (20, '식대', 0, 1)"));
    ExecuteSQL(QStringLiteral("INSERT INTO gejung (code, slist, isection, freetax) VALUES (21, '직책수당', 0, 0)"));
    // One transaction around all 1,000 employees' rows.
    BeginTrans();
    for (int i = 0; i < kEmployees; ++i) {
        // Steps by 10,000 over 300 employees, from 1,800,000 to 4,790,000, then repeats.
        const double pay = 1'800'000 + 10'000 * (i % 300);
        // The pay fills both %2 columns, basicmon and gugnum. The wife value cycles 0 and 1, the
        // children value 0 to 2.
        ExecuteSQL(QStringLiteral("INSERT INTO staff (sacode, hname, paynum, payselect, basicmon, gugnum, goyong, poptax, wife, children)"
                                  " VALUES ('B%1', '사원%1', 1, '월급', %2, %2, 7, 1, %3, %4)")
                       .arg(i).arg(pay, 0, 'f', 0).arg(i % 2).arg(i % 3));
        const long staff = GetIdentity();
        g_staff << staff;
        ExecuteSQL(QStringLiteral("INSERT INTO paylist (scode, sdate, payselect, workday, basicost) VALUES (%1, '2024-05', '월급', 31, %2)")
                       .arg(staff).arg(pay, 0, 'f', 0));
        const long rec = GetIdentity();
        const QString line = QStringLiteral("INSERT INTO gejunglist (paycode, scode, sdate, gcode, gcost, isection, freetax, listper)"
                                            " VALUES (%1, %2, '2024-05', %3, %4, %5, %6, %7)");
        // Arguments in column order: record, staff, account, amount, section, freetax, rate.
        ExecuteSQL(line.arg(rec).arg(staff).arg(20).arg(200'000).arg(0).arg(1).arg(0));
        ExecuteSQL(line.arg(rec).arg(staff).arg(21).arg(150'000).arg(0).arg(0).arg(0));
        const struct { int code; double rate; } ded[] = {{2, 4.5}, {3, 3.43}, {7, 11.52}, {4, 0.8}, {5, 0}, {6, 10}};
        // Six deduction lines with amount 0 and the rate in listper, left for the calculation to
        // fill.
        for (const auto& d : ded) ExecuteSQL(line.arg(rec).arg(staff).arg(d.code).arg(0).arg(1).arg(0).arg(d.rate));
    }
    CommitTrans();
}

void BM_ThousandMonthsFromTheDatabase(benchmark::State& state)
{
    // Summed and passed to DoNotOptimize so the loop's work is kept.
    double total = 0;
    for (auto _ : state) {
        for (long staff : std::as_const(g_staff)) {
            // A fresh record per employee: settings loaded before the month, then computed.
            kw::pay::PayRecord r(options());
            r.year = QStringLiteral("2024");
            r.month = QStringLiteral("05");
            r.LoadStaffPaySettings(staff);
            r.LoadPayMonth(0, 0);
            r.CalcPayFields(2);
            total += r.V(10);
        }
    }
    benchmark::DoNotOptimize(total);
}

void BM_OneRecalculation(benchmark::State& state)
{
    // Loaded once outside the loop, so the timed part is only the recalculation.
    kw::pay::PayRecord r(options());
    r.year = QStringLiteral("2024");
    r.month = QStringLiteral("05");
    r.LoadStaffPaySettings(g_staff.first());
    r.LoadPayMonth(0, 0);
    for (auto _ : state) {
        r.CalcPayFields(2);
        benchmark::DoNotOptimize(r.V(10));
    }
}

// The bulk copy as the pay entry window runs it for each employee: pick, load the chosen month,
// copy the month before, save.
void BM_BulkCopy500(benchmark::State& state)
{
    // Each iteration writes a new month. With three iterations, 06 copies the seeded 05, 07 copies
    // 06 and 08 copies 07.
    int month = 6;
    for (auto _ : state) {
        const QString m = QStringLiteral("%1").arg(month++, 2, 10, QLatin1Char('0'));
        for (int i = 0; i < 500; ++i) {
            kw::pay::PayRecord r(options());
            r.year = QStringLiteral("2024");
            r.month = m;
            r.LoadStaffPaySettings(g_staff[i]);
            r.LoadPayMonth(0, 0);
            // Only when m_FormMode is 1 are the default workday and pay date set before the copy.
            if (r.m_FormMode == 1) r.SetDefaultWorkdayAndPayDate(r.year, r.month, true);
            r.CopyPrevMonthPay();
            r.SavePayRecord();
        }
    }
}

// The floor of one recalculation: the same arithmetic on plain doubles (line sums by tax type,
// the four premiums truncated to 10 won, the income tax from the table through a prepared
// statement, the local tax, the net pay rounded to 10 won), none of the record's bookkeeping.
struct PlainMonth {
    // The first line has tax type 1 and so is tax-free.
    double lines[2] = {200'000, 150'000};
    int taxType[2] = {1, 0};
    double basic = 2'000'000, pensionBase = 2'000'000;
    // Pension, health, long-term care and employment rates, in the order plainRecalc indexes them.
    double rates[4] = {4.5, 3.43, 11.52, 0.8};
    int family = 2;
};

double plainRecalc(const PlainMonth& m, sqlite3_stmt* taxQuery)
{
    double taxable = m.basic, free = 0;
    // With the defaults: taxable 2,150,000, free 200,000, gross 2,350,000.
    for (int i = 0; i < 2; ++i) (m.taxType[i] == 1 ? free : taxable) += m.lines[i];
    const double gross = taxable + free;
    // The pension base is held between 410,000 and 6,590,000, and 2,000,000 x 4.5% gives 90,000.
    const double pension = RoundDown(std::clamp(m.pensionBase, 410'000.0, 6'590'000.0) * m.rates[0] / 100.0, -1);
    // 2,150,000 x 3.43% = 73,745, cut to 73,740. Care is 73,740 x 11.52% = 8,494.85, cut to 8,490.
    // Employment is 17,200.
    const double health = RoundDown(taxable * m.rates[1] / 100.0, -1);
    const double care = RoundDown(health * m.rates[2] / 100.0, -1);
    const double employment = RoundDown(taxable * m.rates[3] / 100.0, -1);
    sqlite3_reset(taxQuery);
    // Taxable pay in thousands, truncated: 2,150,000 binds 2150. The first row by code whose
    // downcost is above it gives the tax.
    sqlite3_bind_double(taxQuery, 1, RoundDown(taxable / 1000.0, 0));
    // No matching row counts as no tax.
    double tax = sqlite3_step(taxQuery) == SQLITE_ROW ? sqlite3_column_double(taxQuery, 0) : 0;
    tax = RoundDown(tax, -1);
    const double local = RoundDown(tax / 10.0, -1);
    return RoundDown(gross - pension - health - care - employment - tax - local, -1);
}

// Recalculation of a loaded month by the pay record against the plain loop, interleaved.
void ReportRecalcRatio(int rounds)
{
    // Set up as in BM_OneRecalculation, so both sides start from a loaded month.
    kw::pay::PayRecord r(options());
    r.year = QStringLiteral("2024");
    r.month = QStringLiteral("05");
    r.LoadStaffPaySettings(g_staff.first());
    r.LoadPayMonth(0, 0);
    sqlite3* tax = nullptr;
    // A separate read-only connection, so the plain loop reaches the tax table without the
    // program's database layer.
    sqlite3_open_v2(g_dir->filePath(QStringLiteral("DBS/dbTaxList.mdb")).toUtf8().constData(), &tax, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(tax, "SELECT taxn3 FROM incometax WHERE downcost > ? ORDER BY code LIMIT 1", -1, &q, nullptr);
    PlainMonth m;
    // volatile keeps the repeated calls from being optimised away.
    volatile double sink = 0;
    constexpr int kRepeat = 1000;
    // Each side repeats its calculation 1,000 times per round.
    const auto pair = kwbench::comparePair(
        rounds,
        [&] { for (int i = 0; i < kRepeat; ++i) { r.CalcPayFields(2); sink = sink + r.V(10); } },
        [&] { for (int i = 0; i < kRepeat; ++i) sink = sink + plainRecalc(m, q); });
    kwbench::printHeader();
    kwbench::printPair("1,000 recalculations / plain arithmetic", pair);
    sqlite3_finalize(q);
    sqlite3_close(tax);
}

} // namespace

// A fixed three iterations keep the copied months to 06, 07 and 08.
BENCHMARK(BM_BulkCopy500)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ThousandMonthsFromTheDatabase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneRecalculation)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Set before makeDatabase, whose SaveSetting uses g_sAppTitle.
    g_sAppTitle = QString::fromUtf8(kAppTitleUtf8);
    makeDatabase();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Runs after the benchmarks, on the same database, which by then holds the bulk-copied months.
    ReportRecalcRatio(kwbench::roundsFromArgs(argc, argv));
    // Closed before the temporary folder is deleted.
    DBTax_Close();
    DBTerminate();
    delete g_dir;
    return 0;
}
