// A year of a company of 300 employees through the program's own paths, one phase after the other:
//  1. every month's pay of every employee through the pay engine (the employee's settings and the
//     new month loaded, computed, a bonus in June and December) and its save (record and lines in
//     one transaction): 3,600 records;
//  2. the year's pay ledger: the ledger window refreshed for each of the twelve months and printed
//     to PDF by the grid's print engine;
//  3. the year's pay statements (3,600) printed to one PDF in the current layout.
// Reports each phase's time and the process's peak memory (high-water mark of the resident set)
// after it. Run by hand: ./build/bench/bench_month [--employees N]
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>
#include "core/db/modMDB_Func.h"
#include "core/db/modTaxDB.h"
#include "core/modGlobal.h"
#include "BenchProgram.h"
#include "platform/print/SpreadPrint.h"
#include "pay/PayRecord.h"
#include "platform/db/Transaction.h"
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

// Five departments and the employees, paid by the month from 1.9 to over 7 million won (some above
// the pension's upper bound), all with the insurances and income tax.
QVector<long> seedStaff(int employees)
{
    kw::db::Transaction tx(*g_cnMain);
    for (int d = 2; d <= 6; ++d) ExecuteSQL(QStringLiteral("INSERT INTO bstation (code, bname) VALUES (%1, '부서%1')").arg(d));
    QVector<long> codes;
    for (int i = 0; i < employees; ++i) {
        const double pay = 1'900'000 + (i % 60) * 90'000;
        ExecuteSQL(QStringLiteral("INSERT INTO staff (sacode, hname, f_station, paynum, payselect, basicmon, gugnum, goyong, poptax, "
                                  "wife, children, staff_in, bank, banknum, bankself) VALUES ('E%1', '직원%1', %2, 1, '월급', %3, %3, 7, "
                                  "1, %4, %5, '2020-01-01', '국민', '123-%1', '직원%1')")
                       .arg(i, 4, 10, QLatin1Char('0'))
                       .arg(2 + i % 5)
                       .arg(pay)
                       .arg(i % 2)
                       .arg(i % 3));
        codes << GetIdentity();
    }
    tx.commit();
    return codes;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kw::ui::installFontSubstitutes();
    // A benchmark has nobody to answer a box: it is printed and answered with its default.
    kw::ui::setMsgBoxHandler([](const kw::ui::MsgBoxRequest& r) {
        std::fprintf(stderr, "box: %s\n", r.text.toUtf8().constData());
        return int(kw::ui::vbOK);
    });
    int employees = 300;
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--employees") employees = std::max(1, QByteArray(argv[i + 1]).toInt());

    QTemporaryDir dir;
    const QString prog = dir.path() + "/prog";
    if (!kwbench::openProgramFolder(prog)) {
        std::fprintf(stderr, "no databases\n");
        return 1;
    }
    kw::os::setNowFunction([] { return QDateTime(QDate(kYear, 1, 20), QTime(10, 0)); });
    g_iInsuranceAuto = 1;
    g_bIncomeTaxAuto = true;
    const QVector<long> staff = seedStaff(employees);
    std::printf("company of %d employees, year %d\n", employees, kYear);
    report("start (databases open, staff written)", 0, 0, "");

    // 1. The engine and the save path.
    QElapsedTimer t;
    t.start();
    int saved = 0, failed = 0;
    for (int m = 1; m <= 12; ++m) {
        for (long code : staff) {
            kw::pay::PayRecord rec;
            if (!rec.LoadStaffPaySettings(code)) {
                ++failed;
                continue;
            }
            rec.year = QString::number(kYear);
            rec.month = QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
            rec.LoadPayMonth(0, 0);
            rec.SetDefaultWorkdayAndPayDate(rec.year, rec.month, true);
            if (m == 6 || m == 12) {
                rec.setField(3, rec.V(2) / 2);
                rec.CalcPayFields(3);
            }
            if (rec.SavePayRecord().outcome == kw::pay::SaveResult::Saved) ++saved;
            else ++failed;
        }
    }
    report("1. pay engine and save, 12 months", t.elapsed(), saved, "records");
    if (failed) std::printf("   %d records not saved\n", failed);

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
