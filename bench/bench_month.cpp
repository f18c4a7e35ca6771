// A year of a company of 300 employees through the program's own paths, one phase after the other:
//  1. every month's pay of every employee through the pay engine (the employee's settings and the
//     new month loaded, four allowance lines added, computed, a bonus in June and December) and its
//     save (record and lines in one transaction): 3,600 records. Beside it, month by month, a bare
//     SQLite program does the same reads and writes with prepared statements, one transaction per
//     record, on a copy of the database: the CPU ratio of the two is the pay path's figure
//     (target: <= 1.3);
//  2. the year's pay ledger: the ledger window refreshed for each of the twelve months and printed
//     to PDF by the grid's print engine;
//  3. the year's pay statements (3,600) printed to one PDF in the current layout.
// Reports each phase's time and the process's peak memory (high-water mark of the resident set)
// after it. Run by hand: ./build/bench/bench_month [--employees N]
#include <algorithm>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>
#include "BenchRatio.h"
#include "core/db/modMDB_Func.h"
#include "core/db/modTaxDB.h"
#include "core/modGlobal.h"
#include "BenchPayCompany.h"
#include "BenchProgram.h"
#include "platform/print/SpreadPrint.h"
#include "platform/os/Clock.h"
#include "platform/os/ProgramFolder.h"
#include "platform/print/Printer.h"
#include "platform/settings/Registry.h"
#include "platform/spread/fpSpread.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MsgBox.h"
#include "printing/PayStatements.h"
#include "printing/ui/Install.h"
#include "printing/ui/PrinterDevice.h"
#include "reports/ui/frmPaylist3.h"

namespace {

constexpr int kYear = 2026;

double peakMiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;   // kilobytes on Linux
}

void report(const char* phase, qint64 ms, int items, const char* unit)
{
    std::printf("%-44s %8lld ms  %6d %-11s %8.1f us each   peak RSS %7.1f MiB\n", phase, static_cast<long long>(ms), items,
                unit, items ? ms * 1000.0 / items : 0.0, peakMiB());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kwbench::answerBoxesAndUseProgramFonts();
    kwbench::Company company;
    if (!kwbench::openCompany(company, kYear, kwbench::employeesFromArgs(argc, argv))) return 1;
    QTemporaryDir& dir = company.dir;
    const QString& prog = company.prog;
    const QVector<long>& staff = company.staff;
    std::printf("company of %d employees, year %d\n", int(staff.size()), kYear);
    report("start (databases open, staff written)", 0, 0, "");

    // 1. The engine and the save path, month by month beside the bare program on a copy.
    const QString bareMain = dir.filePath(QStringLiteral("bare.mdb"));
    QFile::copy(prog + QStringLiteral("/DBS/dbMain.mdb"), bareMain);
    kwbench::BareProgram bare(bareMain, prog + QStringLiteral("/DBS/dbTaxList.mdb"));
    QElapsedTimer t;
    t.start();
    int saved = 0, failed = 0;
    std::vector<double> subjectMs, floorMs, ratios;
    double subjectWallMs = 0;
    for (int m = 1; m <= 12; ++m) {
        const QString month = QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
        const kwbench::Timing subject = kwbench::timeOnce([&] {
            for (long code : staff) {
                if (kwbench::payMonthThroughRecord(code, QString::number(kYear), month, m == 6 || m == 12)) ++saved;
                else ++failed;
            }
        });
        const QByteArray bareMonth = (QString::number(kYear) + QLatin1Char('-') + month).toUtf8();
        const kwbench::Timing floor = kwbench::timeOnce([&] {
            for (long code : staff) bare.payMonth(code, bareMonth, m == 6 || m == 12);
        });
        subjectWallMs += subject.wallMs;
        subjectMs.push_back(subject.cpuMs);
        floorMs.push_back(floor.cpuMs);
        ratios.push_back(floor.cpuMs > 0 ? subject.cpuMs / floor.cpuMs : 0);
    }
    report("1. pay engine and save, 12 months", qint64(subjectWallMs), saved, "records");
    if (failed) std::printf("   %d records not saved\n", failed);
    std::printf("   pay path CPU per record: program %.1f us, bare SQLite program %.1f us; ratio median %.2fx, min %.2fx"
                " over 12 months (target <= 1.3x: %s)\n",
                kwbench::median(subjectMs) * 1000.0 / staff.size(), kwbench::median(floorMs) * 1000.0 / staff.size(),
                kwbench::median(ratios), kwbench::minimum(ratios), kwbench::median(ratios) <= 1.3 ? "met" : "NOT MET");

    // 2. The year's ledger, month by month, refreshed and printed.
    kw::os::setNowFunction([] { return QDateTime(QDate(kYear, 1, 20), QTime(10, 0)); });
    t.restart();
    int ledgerPages = 0, ledgerRows = 0;
    {
        frmPaylist3 ledger;
        ledger.RefreshPayLedger();
        for (int m = 1; m <= 12; ++m) {
            if (m > 1) ledger.cmdMoveMon_Click(1);
            ledgerRows += std::max(0, ledger.spList->maxRows() - 1);
            kw::print::Printer printer(kw::print::pdfPrinterName());
            printer.setOutputFileName(dir.filePath(QStringLiteral("ledger%1.pdf").arg(m)));
            kw::print::SpreadPrint engine(*ledger.spList, kw::print::paperSizeTwips(printer.deviceName()));
            ledgerPages += engine.pageCount();
            engine.print(printer);
        }
    }
    report("2. year's ledger, 12 months to PDF", t.elapsed(), ledgerRows, "rows");
    std::printf("   %d ledger pages\n", ledgerPages);

    // 3. The year's statements.
    t.restart();
    kw::printing::HandedCodes handed;
    handed.payCodes = {0};
    RecordsetPtr rs;
    OpenRecordset(rs, QStringLiteral("SELECT code FROM paylist ORDER BY sdate, scode"));
    for (; rs && !rs->eof(); rs->moveNext()) handed.payCodes << long(rs->value(QStringLiteral("code")).toLongLong());
    CloseRecordset(rs);
    handed.given = true;
    QList<kw::printing::StatementRow> rows;
    kw::printing::QueryStatementRows(handed, QString(), 0, &rows);
    kw::print::setDefaultPrinterName(kw::print::pdfPrinterName());
    kw::printing::PrinterDevice& device = kw::printing::StatementPrinterDevice();
    device.setOutputFile(dir.filePath(QStringLiteral("statements.pdf")));
    kw::printing::StatementOptions o;
    o.layout = 2;
    o.codes = handed;
    o.companyName = QStringLiteral("벤치상사");
    kw::printing::PrintPayStatements(rows, o);
    report("3. year's statements to PDF", t.elapsed(), int(rows.size()), "statements");
    std::printf("   statements.pdf %.1f MiB\n", QFileInfo(dir.filePath(QStringLiteral("statements.pdf"))).size() / 1048576.0);

    DBTax_Close();
    DBTerminate();
    return 0;
}
