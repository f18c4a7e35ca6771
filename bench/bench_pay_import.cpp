// The month's pay of 1,000 employees imported from a workbook: the workbook read and every
// employee written with its lines, each in its own transaction (target: under 5 s).
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "pay/PayExcelImport.h"
#include "platform/os/ProgramFolder.h"
#include "platform/settings/Registry.h"
#include "platform/workbook/WorkbookReader.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

namespace {

QTemporaryDir* g_dir = nullptr;
QVector<kw::pay::PayImportStaff> g_staff;
QString g_book;
constexpr int kEmployees = 1000;

void setUp()
{
    g_dir = new QTemporaryDir;
    QDir(g_dir->path()).mkpath(QStringLiteral("DBS"));
    for (const char* f : {"dbMain.mdb", "dbTaxList.mdb"})
        QFile::copy(QStringLiteral(KW_BENCH_DATA_DIR "/") + QLatin1String(f), g_dir->filePath(QStringLiteral("DBS/")) + QLatin1String(f));
    kw::os::setProgramFolder(g_dir->path());
    kw::settings::setRegistryFolder(g_dir->filePath(QStringLiteral("reg")));
    DBConnect(g_dir->filePath(QStringLiteral("DBS/dbMain.mdb")), QString(), false, 0, QString());
    for (const char* a : {"교통비(비과세)", "육아수당(비과세)", "전월실적수당"})
        ExecuteSQL(QStringLiteral("INSERT INTO gejung (slist, isection) VALUES ('%1', 0)").arg(QString::fromUtf8(a)));

    g_book = g_dir->filePath(QStringLiteral("pay.xlsx"));
    lxw_workbook* wb = workbook_new(QFile::encodeName(g_book).constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "3월");
    const char* headings[] = {"성명", "기본급", "자가운전보조금", "육아수당", "성과급", "상여금(임금포함)", "인건비총계", "고용보험",
                              "건강보험", "장기요양보험", "국민연금", "근로소득세", "지방소득세", "공제계", "실지급액"};
    for (int c = 0; c < 15; ++c) worksheet_write_string(ws, 4, lxw_col_t(c + 1), headings[c], nullptr);
    BeginTrans();
    for (int i = 0; i < kEmployees; ++i) {
        const QString name = QStringLiteral("사원%1").arg(i);
        ExecuteSQL(QStringLiteral("INSERT INTO staff (sacode, hname, paynum, payselect, basicmon) VALUES ('B%1', '%2', 1, '월급', 2000000)")
                       .arg(i).arg(name));
        g_staff.push_back({name, GetIdentity()});
        const lxw_row_t r = lxw_row_t(5 + i);
        worksheet_write_string(ws, r, 1, name.toUtf8().constData(), nullptr);
        const double amounts[] = {2000000 + i, 200000, 100000, 50000, 300000, 2650000, 18000, 70000, 9000, 90000, 40000, 4000, 231000, 2419000};
        for (int c = 0; c < 14; ++c) worksheet_write_number(ws, r, lxw_col_t(c + 2), amounts[c], nullptr);
    }
    CommitTrans();
    workbook_close(wb);
}

void BM_ImportThousandEmployees(benchmark::State& state)
{
    for (auto _ : state) {
        QString error;
        auto book = kw::workbook::WorkbookReader::open(g_book, &error);
        const kw::pay::PayImportResult r = kw::pay::ImportPayFromWorkbook(*book, QStringLiteral("2024"), QStringLiteral("03"), g_staff);
        if (r.imported != kEmployees) state.SkipWithError("not every employee was imported");
    }
}
BENCHMARK(BM_ImportThousandEmployees)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    setUp();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_dir;
    return 0;
}
