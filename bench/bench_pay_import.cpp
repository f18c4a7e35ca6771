// The month's pay of 100,000 employees imported from one workbook sheet: the sheet streamed, every
// employee written with its lines in one transaction. Prints the time and the peak memory of the
// import (the process's resident high-water mark, reset after the set-up) beside the targets:
// within 30 s and 300 MB.
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "pay/PayExcelImport.h"
#include "platform/os/ProgramFolder.h"
#include "platform/settings/Registry.h"
#include "platform/workbook/WorkbookReader.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <xlsxwriter.h>

namespace {

constexpr int kEmployees = 100000;
constexpr double kTargetSeconds = 30, kTargetMiB = 300;

double peakMiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// Lowers the resident high-water mark to the current resident set, so that the next peak is the import's.
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("DBS"));
    for (const char* f : {"dbMain.mdb", "dbTaxList.mdb"})
        QFile::copy(QStringLiteral(KW_BENCH_DATA_DIR "/") + QLatin1String(f), dir.filePath(QStringLiteral("DBS/")) + QLatin1String(f));
    kw::os::setProgramFolder(dir.path());
    kw::settings::setRegistryFolder(dir.filePath(QStringLiteral("reg")));
    if (!DBConnect(dir.filePath(QStringLiteral("DBS/dbMain.mdb")), QString(), false, 0, QString())) return 1;
    for (const char* a : {"교통비(비과세)", "육아수당(비과세)", "전월실적수당"})
        ExecuteSQL(QStringLiteral("INSERT INTO gejung (slist, isection) VALUES ('%1', 0)").arg(QString::fromUtf8(a)));
    // The look-up of an employee's month needs the index of the schema's upgrade; a database that
    // predates it gets it here, as the upgrade would give it.
    const bool indexed = GetSQLValue(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'paylist'"
                                                    " AND sql LIKE '%scode%sdate%'"))
                             .toInt() > 0;
    if (!indexed) ExecuteSQL(QStringLiteral("CREATE INDEX bench_paylist_scode_sdate ON paylist (scode, sdate)"));

    // The workbook, written row by row (libxlsxwriter's constant-memory mode writes names inline).
    const QString book = dir.filePath(QStringLiteral("pay.xlsx"));
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* wb = workbook_new_opt(QFile::encodeName(book).constData(), &options);
    lxw_worksheet* ws = workbook_add_worksheet(wb, "3월");
    const char* headings[] = {"성명", "기본급", "자가운전보조금", "육아수당", "성과급", "상여금(임금포함)", "인건비총계", "고용보험",
                              "건강보험", "장기요양보험", "국민연금", "근로소득세", "지방소득세", "공제계", "실지급액"};
    for (int c = 0; c < 15; ++c) worksheet_write_string(ws, 4, lxw_col_t(c + 1), headings[c], nullptr);
    QVector<kw::pay::PayImportStaff> staff;
    staff.reserve(kEmployees);
    BeginTrans();
    for (int i = 0; i < kEmployees; ++i) {
        const QString name = QStringLiteral("사원%1").arg(i);
        ExecuteSQL(QStringLiteral("INSERT INTO staff (sacode, hname, paynum, payselect, basicmon) VALUES ('B%1', '%2', 1, '월급', 2000000)")
                       .arg(i)
                       .arg(name));
        staff.push_back({name, GetIdentity()});
        const lxw_row_t r = lxw_row_t(5 + i);
        worksheet_write_string(ws, r, 1, name.toUtf8().constData(), nullptr);
        const double amounts[] = {2000000.0 + i, 200000, 100000, 50000, 300000, 2650000, 18000, 70000, 9000, 90000, 40000, 4000, 231000, 2419000};
        for (int c = 0; c < 14; ++c) worksheet_write_number(ws, r, lxw_col_t(c + 2), amounts[c], nullptr);
    }
    CommitTrans();
    if (workbook_close(wb) != LXW_NO_ERROR) return 1;

    resetPeak();
    const double before = peakMiB();
    QElapsedTimer t;
    t.start();
    QString error;
    auto reader = kw::workbook::WorkbookReader::open(book, &error);
    const kw::pay::PayImportResult r =
        reader ? kw::pay::ImportPayFromWorkbook(*reader, QStringLiteral("2024"), QStringLiteral("03"), staff) : kw::pay::PayImportResult{};
    const double seconds = t.elapsed() / 1000.0;
    const double peak = peakMiB();

    std::printf("pay import of %d rows (%s)\n", kEmployees, indexed ? "schema's index" : "index added for the run");
    std::printf("  imported   %d rows%s\n", r.imported, r.imported == kEmployees ? "" : "  << NOT ALL ROWS");
    std::printf("  time       %8.2f s     target <= %.0f s    %s\n", seconds, kTargetSeconds, seconds <= kTargetSeconds ? "ok" : "OVER");
    std::printf("  peak RSS   %8.1f MiB   target <= %.0f MiB  %s   (resident before the import %.1f MiB)\n", peak, kTargetMiB,
                peak <= kTargetMiB ? "ok" : "OVER", before);
    DBTerminate();
    return r.imported == kEmployees ? 0 : 1;
}
