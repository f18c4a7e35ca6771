// Fetching 10,000 rows x 20 columns through OpenRecordset against a bare sqlite3 step loop on the
// same file, and translating a typical statement.
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "platform/db/AccessSql.h"
#include "platform/os/ProgramFolder.h"
#include "platform/settings/Registry.h"
#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {
QTemporaryDir* g_dir = nullptr;
QString g_path;
const char* kQuery = "SELECT * FROM wide";

void makeDatabase()
{
    g_dir = new QTemporaryDir;
    g_path = g_dir->filePath("bench.mdb");
    kw::os::setProgramFolder(g_dir->path());
    kw::settings::setRegistryFolder(g_dir->filePath("reg"));
    kw::db::Connection cn;
    cn.create(g_path);
    QString create = "CREATE TABLE wide (code COUNTER";
    for (int c = 1; c < 20; ++c) create += QString(", c%1 %2").arg(c).arg(c % 2 ? "TEXT(30)" : "DOUBLE");
    cn.execute(create + ")");
    cn.beginTrans();
    for (int r = 0; r < 10000; ++r) {
        QString sql = "INSERT INTO wide (";
        QString vals;
        for (int c = 1; c < 20; ++c) {
            sql += QString(c > 1 ? ",c%1" : "c%1").arg(c);
            vals += c > 1 ? "," : "";
            vals += c % 2 ? QString("'값 %1-%2'").arg(r).arg(c) : QString::number(r * 1000.0 + c);
        }
        cn.execute(sql + ") VALUES (" + vals + ")");
    }
    cn.commitTrans();
    cn.close();
    DBConnect(g_path, "", false, 0, QString());
}

void BM_OpenRecordset(benchmark::State& state)
{
    for (auto _ : state) {
        RecordsetPtr rs;
        const long n = OpenRecordset(rs, kQuery);
        double sum = 0;
        for (; !rs->eof(); rs->moveNext()) sum += rs->value(2).toDouble();
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(n);
    }
}

void BM_BareSqliteLoop(benchmark::State& state)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(g_path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, kQuery, -1, &st, nullptr);
        const int cols = sqlite3_column_count(st);
        size_t bytes = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < cols; ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER: bytes += size_t(sqlite3_column_int64(st, c)); break;
                case SQLITE_FLOAT: bytes += size_t(sqlite3_column_double(st, c)); break;
                case SQLITE_TEXT: bytes += std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, c))).size(); break;
                default: break;
                }
            }
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(bytes);
    }
    sqlite3_close(db);
}

void BM_TranslateStatement(benchmark::State& state)
{
    const QString sql = QString::fromUtf8(
        "SELECT TOP 100 p.code, p.scode, s.hname & '(' & s.sacode & ')' AS nm, p.sdate, p.tocost, p.gocost, p.recost, "
        "IIF(p.paycheck = True, '지급', '미지급') AS paid FROM paylist AS p INNER JOIN staff AS s ON p.scode = s.code "
        "WHERE p.sdate BETWEEN '2024-01' AND '2024-12' AND LEN(s.hname) > 0 AND s.hidden = False ORDER BY p.sdate, s.hname");
    for (auto _ : state) benchmark::DoNotOptimize(kw::db::translateAccessSql(sql));
}
} // namespace

BENCHMARK(BM_OpenRecordset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSqliteLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TranslateStatement)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    makeDatabase();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    DBTerminate();
    delete g_dir;
    return 0;
}
