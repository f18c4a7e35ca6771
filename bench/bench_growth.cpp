// Growth with the size of the company: the same three reports run over a year of pay records of 300
// and of 3,000 employees (each record with four allowance lines and the six statutory lines), and
// the time per item at 3,000 is compared with the time per item at 300 (target: ratio <= 1.3):
//  - the statements of one month printed to PDF (current layout), per statement;
//  - the pay record list of the year refreshed, per record listed;
//  - the pay ledger of one month refreshed, per employee.
// Work that grows with the records stored rather than with the items shown shows as a ratio far
// above 1. Run by hand: ./build/bench/bench_growth [--small N] [--large N] [--rounds N]
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>
#include "BenchProgram.h"
#include "BenchRatio.h"
#include "core/db/modMDB_Func.h"
#include "core/db/modTaxDB.h"
#include "controls/HCTerm.h"
#include "core/modGlobal.h"
#include "platform/os/Clock.h"
#include "platform/print/Printer.h"
#include "platform/spread/fpSpread.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MsgBox.h"
#include "printing/PayStatements.h"
#include "printing/ui/Install.h"
#include "printing/ui/PrinterDevice.h"
#include "reports/ui/frmPaylist.h"
#include "reports/ui/frmPaylist3.h"

namespace {

// Year of every seeded record. The list window is started on 1 January of it, and the clock is
// fixed on its last day for the list and in its sixth month for the ledger.
constexpr int kYear = 2026;
// Month whose records are printed as statements and whose ledger is refreshed, formatted as
// "2026-06".
constexpr int kMonthShown = 6;

// One prepared statement on the main connection. The binders return *this so a row is bound in one
// chain, and run() steps once and resets so the same statement is reused for the next row. Every
// chain here rebinds all of its parameters.
struct Raw {
    sqlite3_stmt* st = nullptr;
    explicit Raw(const char* sql) { sqlite3_prepare_v2(g_cnMain->handle(), sql, -1, &st, nullptr); }
    ~Raw() { sqlite3_finalize(st); }
    Raw& text(int i, const QByteArray& v)
    {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the temporary QByteArray from toUtf8()
        // may die right after the call.
        sqlite3_bind_text(st, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Raw& num(int i, double v)
    {
        sqlite3_bind_double(st, i, v);
        return *this;
    }
    Raw& integer(int i, qint64 v)
    {
        sqlite3_bind_int64(st, i, v);
        return *this;
    }
    void run()
    {
        // Reset right after the step so the next chain can bind and run the statement again.
        sqlite3_step(st);
        sqlite3_reset(st);
    }
};

// A year of pay of `employees` employees written straight through SQLite (the seeding is not
// measured): five departments, four allowance accounts, one record a month with its ten lines.
void seed(int employees)
{
    sqlite3* db = g_cnMain->handle();
    // All inserts of the company go into one transaction, so the rows are not committed one by
    // one.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    // Department codes 2 to 6, matching the staff column f_station = 2 + i % 5.
    for (int d = 2; d <= 6; ++d)
        Raw("INSERT INTO bstation (code, bname) VALUES (?, ?)").integer(1, d).text(2, QStringLiteral("부서%1").arg(d).toUtf8()).run();
    const char* allowances[] = {"식대", "직책수당", "가족수당", "연장수당"};
    // Accounts 50 to 53. Only the first is tax-free (freetax 1), as is the first line of each
    // record below.
    for (int a = 0; a < 4; ++a)
        Raw("INSERT INTO gejung (code, slist, isection, freetax, isystem) VALUES (?, ?, 0, ?, 0)")
            .integer(1, 50 + a)
            .text(2, QByteArray(allowances[a]))
            .integer(3, a == 0 ? 1 : 0)
            .run();
    // Prepared once and reused for every employee, month and line. The quoted literals are the
    // same for every row.
    Raw staff("INSERT INTO staff (sacode, hname, f_station, paynum, payselect, basicmon, gugnum, goyong, poptax, staff_in, "
              "bank, banknum, bankself) VALUES (?, ?, ?, 1, '월급', ?, ?, 7, 1, '2020-01-01', '국민', ?, ?)");
    Raw pay("INSERT INTO paylist (scode, sdate, payselect, workday, basicost, sucost, freecost, tocost, bagocost, gocost, recost, "
            "spaydate) VALUES (?, ?, '월급', 30, ?, ?, 200000, ?, ?, ?, ?, ?)");
    Raw line("INSERT INTO gejunglist (paycode, scode, sdate, gcode, gcost, isection, freetax, listper) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    for (int i = 0; i < employees; ++i) {
        // Basic pay steps by 50,000 over 60 employees, from 1,900,000 up to 4,850,000, then
        // repeats.
        const double basic = 1'900'000 + (i % 60) * 50'000;
        // Zero-padded to five digits: i = 42 gives 00042, and the staff code E00042.
        const QByteArray name = QStringLiteral("직원%1").arg(i, 5, 10, QLatin1Char('0')).toUtf8();
        staff.text(1, QStringLiteral("E%1").arg(i, 5, 10, QLatin1Char('0')).toUtf8())
            .text(2, name)
            .integer(3, 2 + i % 5)
            .num(4, basic)
            .num(5, basic)
            .text(6, QStringLiteral("123-%1").arg(i).toUtf8())
            .text(7, name)
            .run();
        // Row id of the staff row just written. It becomes scode of its twelve records and their
        // lines.
        const qint64 staffCode = sqlite3_last_insert_rowid(db);
        for (int m = 1; m <= 12; ++m) {
            const QByteArray month = QStringLiteral("%1-%2").arg(kYear).arg(m, 2, 10, QLatin1Char('0')).toUtf8();
            // The taxed total is the three taxed allowances, 330,000; the tax-free 200,000 goes to
            // freecost. With basic 1,900,000: tocost 2,430,000, bagocost 220,000, gocost 240,000,
            // recost 2,190,000.
            const double taxed = 150'000 + 100'000 + 80'000, deductions = 240'000;
            pay.integer(1, staffCode)
                .text(2, month)
                .num(3, basic)
                .num(4, taxed)
                .num(5, basic + taxed + 200'000)
                .num(6, deductions - 20'000)
                .num(7, deductions)
                .num(8, basic + taxed + 200'000 - deductions)
                .text(9, month + "-25")
                .run();
            // Ties the ten lines below to this month's record.
            const qint64 payCode = sqlite3_last_insert_rowid(db);
            // Four allowance lines (section 0) and six deduction lines on accounts 2 to 7 (section
            // 1), each deduction with its rate stored in listper.
            const struct { int gcode; double cost; int section, freetax; double rate; } lines[] = {
                {50, 200'000, 0, 1, 0}, {51, 150'000, 0, 0, 0}, {52, 100'000, 0, 0, 0}, {53, 80'000, 0, 0, 0},
                {2, 90'000, 1, 0, 4.5}, {3, 70'000, 1, 0, 3.545}, {7, 9'000, 1, 0, 12.95}, {4, 18'000, 1, 0, 0.9},
                {5, 48'000, 1, 0, 0}, {6, 4'800, 1, 0, 10},
            };
            for (const auto& l : lines)
                line.integer(1, payCode).integer(2, staffCode).text(3, month).integer(4, l.gcode).num(5, l.cost)
                    .integer(6, l.section).integer(7, l.freetax).num(8, l.rate).run();
        }
    }
    // ANALYZE after the commit gives the query planner statistics for the size just seeded, for
    // each of the two runs.
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "ANALYZE", nullptr, nullptr, nullptr);
}

// Minimum CPU milliseconds of `rounds` runs.
double minCpuMs(int rounds, const std::function<void()>& work)
{
    // Starts above any real time, so the first run always sets the minimum.
    double best = 1e300;
    for (int i = 0; i < rounds; ++i) best = std::min(best, kwbench::timeOnce(work).cpuMs);
    return best;
}

// Microseconds per item for each of the three reports; main divides the large run's figures by the
// small run's.
struct PerItem {
    double statementUs = 0, listUs = 0, ledgerUs = 0;
};

PerItem measure(int employees, int rounds)
{
    // Removed with its folder when measure returns, after both databases are closed at its end.
    QTemporaryDir dir;
    const QString prog = dir.path() + QStringLiteral("/prog");
    // Each call opens a fresh folder, so the large run never sees the small run's rows.
    if (!kwbench::openProgramFolder(prog)) {
        std::fprintf(stderr, "no databases\n");
        std::exit(1);
    }
    seed(employees);
    PerItem out;
    const QString month = QStringLiteral("%1-%2").arg(kYear).arg(kMonthShown, 2, 10, QLatin1Char('0'));

    // Statements of the month shown.
    kw::printing::HandedCodes handed;
    // A leading 0, then below the month's record codes in staff order.
    handed.payCodes = {0};
    RecordsetPtr rs;
    OpenRecordset(rs, QStringLiteral("SELECT code FROM paylist WHERE sdate = '%1' ORDER BY scode").arg(month));
    for (; rs && !rs->eof(); rs->moveNext()) handed.payCodes << long(rs->value(0).toLongLong());
    CloseRecordset(rs);
    handed.given = true;
    kw::print::setDefaultPrinterName(kw::print::pdfPrinterName());
    kw::printing::PrinterDevice& device = kw::printing::StatementPrinterDevice();
    // A third of the rounds (at least one), since each round prints every statement of the month.
    const double statementMs = minCpuMs(std::max(1, rounds / 3), [&] {
        QList<kw::printing::StatementRow> rows;
        // The statement rows are queried inside the timed work, so the figure includes fetching
        // them. Each round overwrites the same PDF.
        kw::printing::QueryStatementRows(handed, QString(), 0, &rows);
        device.setOutputFile(dir.filePath(QStringLiteral("statements.pdf")));
        kw::printing::StatementOptions o;
        o.layout = 2;
        o.codes = handed;
        o.companyName = QStringLiteral("벤치상사");
        kw::printing::PrintPayStatements(rows, o);
    });
    // Per statement: 300 ms for 300 employees gives 1,000 us.
    out.statementUs = statementMs * 1000.0 / employees;

    // The pay record list of the year.
    kw::os::setNowFunction([] { return QDateTime(QDate(kYear, 12, 31), QTime(10, 0)); });
    {
        frmPaylist list;
        // From 1 January, so the list can cover the whole seeded year: 12 records per employee.
        list.htDate->setText1(QStringLiteral("%1-01-01").arg(kYear));
        int rows = 0;
        const double listMs = minCpuMs(rounds, [&] {
            list.RefreshPaylist();
            rows = list.spList->maxRows();
        });
        // Per listed record: 3,600 ms over 12 x 300 records gives 1,000 us.
        out.listUs = listMs * 1000.0 / (12.0 * employees);
        // Warns when the list shows fewer rows than the records the figure is divided by.
        if (rows < 12 * employees) std::printf("   (list shows %d rows)\n", rows);
    }

    // The ledger of the month shown.
    kw::os::setNowFunction([] { return QDateTime(QDate(kYear, kMonthShown, 20), QTime(10, 0)); });
    {
        // Built after the clock is moved to the 20th of the month shown.
        frmPaylist3 ledger;
        const double ledgerMs = minCpuMs(rounds, [&] { ledger.RefreshPayLedger(); });
        out.ledgerUs = ledgerMs * 1000.0 / employees;
    }
    std::printf("%6d employees: statement %8.1f us   list record %8.2f us   ledger employee %8.2f us\n", employees,
                out.statementUs, out.listUs, out.ledgerUs);
    std::fflush(stdout);
    // Both databases are closed before the temporary folder goes, so the next measure can open its
    // own.
    DBTax_Close();
    DBTerminate();
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    // Offscreen so the run needs no display. A platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kwbench::answerBoxesAndUseProgramFonts();
    int small = 300, large = 3000;
    // A flag takes the following argument. A value below 1 or not a number becomes 1, so the
    // per-item division never divides by zero.
    for (int i = 1; i + 1 < argc; ++i) {
        if (QByteArray(argv[i]) == "--small") small = std::max(1, QByteArray(argv[i + 1]).toInt());
        if (QByteArray(argv[i]) == "--large") large = std::max(1, QByteArray(argv[i + 1]).toInt());
    }
    // A third of the requested rounds, but at least 3.
    const int rounds = std::max(3, kwbench::roundsFromArgs(argc, argv) / 3);
    std::printf("a year of pay records; CPU time per item, best of %d runs\n", rounds);
    // Each size seeds its own company, and the small one runs first.
    const PerItem a = measure(small, rounds);
    const PerItem b = measure(large, rounds);
    std::printf("\nper-item time at %d / at %d employees (target <= 1.3):\n", large, small);
    // For example, 1,100 us per statement at 3,000 against 1,000 us at 300 prints 1.10, within the
    // target.
    std::printf("  statements of a month to PDF   %5.2f\n", b.statementUs / a.statementUs);
    std::printf("  pay record list of a year      %5.2f\n", b.listUs / a.listUs);
    std::printf("  pay ledger of a month          %5.2f\n", b.ledgerUs / a.ledgerUs);
    return 0;
}
