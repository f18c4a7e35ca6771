// Pay statements: 300 records printed to PDF in the current layout (target: under 5 s).
// Run by hand: ./build/bench/bench_statements
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include "core/db/modMDB_Func.h"
#include "platform/os/ProgramFolder.h"
#include "platform/print/Printer.h"
#include "BenchProgram.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MsgBox.h"
#include <cstdio>
#include "printing/PayStatements.h"
#include "printing/ui/Install.h"
#include "printing/ui/PrinterDevice.h"

using namespace kw::printing;

namespace {

// 300 employees with a month each: base pay, two allowances and five deductions.
QList<long> seed(int records)
{
    // The two allowance items, codes 50 and 51, go in before the transaction, and only 50 is
    // marked regularpay.
    ExecuteSQL(QStringLiteral("INSERT INTO gejung (code, slist, bigo, isection, regularpay) VALUES (50, '식대', '월 20만원', 0, 1)"));
    ExecuteSQL(QStringLiteral("INSERT INTO gejung (code, slist, bigo, isection) VALUES (51, '직책수당', '직책별', 0)"));
    BeginTrans();
    QList<long> codes;
    for (int i = 1; i <= records; ++i) {
        // Staff take code i + 1 and paylist rows code i, so for i = 1 staff 2 holds pay record 1
        // through scode.
        ExecuteSQL(QStringLiteral("INSERT INTO staff (code, sacode, hname, paynum, payselect, basicmon, regularpay) "
                                  "VALUES (%1, 'E%1', '직원%1', 1, '월급', 2500000, 1)").arg(i + 1));
        // Gross is 2,800,000 (base plus the two allowances) and the five deductions sum to
        // 316,950, which leaves recost 2,483,050.
        const double gross = 2500000 + 200000 + 100000, ded = 112500 + 88620 + 22500 + 84850 + 8480;
        ExecuteSQL(QStringLiteral("INSERT INTO paylist (code, scode, sdate, basicost, tocost, gocost, recost, working_times) "
                                  "VALUES (%1, %2, '2024-05', 2500000, %3, %4, %5, 209)")
                       .arg(i).arg(i + 1).arg(gross).arg(ded).arg(gross - ded));
        // These lines repeat the figures above: 50 and 51 are the allowances in gross, 2 to 6 the
        // deductions in ded, with isection 0 for codes from 50 and 1 below.
        const int lines[][2] = {{50, 200000}, {51, 100000}, {2, 112500}, {3, 88620}, {4, 22500}, {5, 84850}, {6, 8480}};
        for (const auto& l : lines)
            ExecuteSQL(QStringLiteral("INSERT INTO gejunglist (paycode, scode, sdate, gcode, gcost, isection) "
                                      "VALUES (%1, %2, '2024-05', %3, %4, %5)")
                           .arg(i).arg(i + 1).arg(l[0]).arg(l[1]).arg(l[0] >= 50 ? 0 : 1));
        codes << i;
    }
    CommitTrans();
    return codes;
}

void BM_StatementsToPdf(benchmark::State& state)
{
    QTemporaryDir dir;
    kw::os::setProgramFolder(dir.path());
    const QString db = dir.filePath(QStringLiteral("dbMain.mdb"));
    // The database is a copy of the bench data in a temporary program folder, made owner-writable
    // so the seed can write to it.
    QFile::copy(QStringLiteral(KW_BENCH_DATA_DIR "/dbMain.mdb"), db);
    QFile(db).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    if (!DBConnect(db, QString(), false, 0, QString())) {
        state.SkipWithError("no database");
        return;
    }
    const int n = int(state.range(0));
    const QList<long> codes = seed(n);
    HandedCodes handed;
    // Index 0 stays 0 and the codes fill 1 to n: with 300, payCodes has 301 entries and
    // payCodes[300] is 300.
    handed.payCodes = QVector<long>(n + 1, 0);
    for (int i = 0; i < n; ++i)
        handed.payCodes[i + 1] = codes[i];
    handed.given = true;
    QList<StatementRow> rows;
    // Rows are queried once before the loop, so only the printing is timed.
    QueryStatementRows(handed, QString(), 0, &rows);
    kw::print::setDefaultPrinterName(kw::print::pdfPrinterName());
    PrinterDevice& device = StatementPrinterDevice();
    int pages = 0;
    for (auto _ : state) {
        device.setOutputFile(dir.filePath(QStringLiteral("statements.pdf")));
        StatementOptions o;
        o.layout = 2;
        o.codes = handed;
        o.companyName = QStringLiteral("벤치상사");
        PrintPayStatements(rows, o);
        // The counter takes the number of rows handed to the printer, not pages read back from the
        // PDF.
        pages = int(rows.size());
    }
    state.counters["statements"] = pages;
    // The connection is closed and the program folder cleared before the temporary folder is
    // removed on return.
    DBTerminate();
    kw::os::setProgramFolder(QString());
}
// Arg(300) comes back as state.range(0), the record count.
BENCHMARK(BM_StatementsToPdf)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kwbench::answerBoxesAndUseProgramFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
