// The database layer against its floor: OpenRecordset fetching 10,000 rows x 20 columns and reading
// them back, beside a bare sqlite3 step loop that keeps every row in a vector and reads it back the
// same way; and the time to translate a typical statement. Run: ./build/bench/bench_db [--rounds N]
#include "BenchRatio.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "platform/db/AccessSql.h"
#include "platform/db/Transaction.h"
#include "platform/os/ProgramFolder.h"
#include "platform/settings/Registry.h"
#include <QCoreApplication>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {
QTemporaryDir* g_dir = nullptr;
QString g_path;
const char* kQuery = "SELECT * FROM wide";
constexpr int kRows = 10000;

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
    for (int r = 0; r < kRows; ++r) {
        QString sql = "INSERT INTO wide (";
        QString vals;
        for (int c = 1; c < 20; ++c) {
            sql += QString(c > 1 ? ",c%1" : "c%1").arg(c);
            vals += c > 1 ? "," : "";
            vals += c % 2 ? QString("'값 %1-%2'").arg(r).arg(c) : QString::number(r * 1000.0 + c + 0.5);
        }
        cn.execute(sql + ") VALUES (" + vals + ")");
    }
    cn.commitTrans();
    cn.close();
    DBConnect(g_path, "", false, 0, QString());
}

// The recordset: fetched whole, then every row's number and text column read.
double subjectRound()
{
    RecordsetPtr rs;
    OpenRecordset(rs, kQuery);
    double sum = 0;
    for (; !rs->eof(); rs->moveNext()) sum += rs->value(2).toDouble() + rs->value(1).toString().size();
    return sum;
}

// The floor: the same statement stepped through by hand, each row kept as compact tagged cells with
// the texts in one buffer, as a careful hand-written loop keeps them.
struct BareCell {
    int type = SQLITE_NULL;
    union { long long i; double d; struct { unsigned off, len; } s; };
    BareCell() : i(0) {}
};

sqlite3* g_bare = nullptr;

double floorRound()
{
    std::vector<BareCell> cells;
    std::string texts;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(g_bare, kQuery, -1, &st, nullptr);
    const int cols = sqlite3_column_count(st);
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < cols; ++c) {
            BareCell cell;
            cell.type = sqlite3_column_type(st, c);
            switch (cell.type) {
            case SQLITE_INTEGER: cell.i = sqlite3_column_int64(st, c); break;
            case SQLITE_FLOAT: cell.d = sqlite3_column_double(st, c); break;
            case SQLITE_TEXT: {
                const unsigned len = unsigned(sqlite3_column_bytes(st, c));
                cell.s.off = unsigned(texts.size());
                cell.s.len = len;
                texts.append(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), len);
                break;
            }
            default: break;
            }
            cells.push_back(cell);
        }
        ++rows;
    }
    sqlite3_finalize(st);
    double sum = 0;
    for (int r = 0; r < rows; ++r) {
        const BareCell& n = cells[size_t(r) * size_t(cols) + 2];
        const BareCell& t = cells[size_t(r) * size_t(cols) + 1];
        const QVariant number = n.type == SQLITE_INTEGER ? QVariant(qlonglong(n.i)) : QVariant(n.d);
        const QVariant text = QVariant(QString::fromUtf8(texts.data() + t.s.off, qsizetype(t.s.len)));
        sum += number.toDouble() + text.toString().size();
    }
    return sum;
}
// 1,000 rows written in one transaction (rolled back), three ways: statement texts through
// ExecuteSQL (each one translated and prepared), one bound statement of the connection, and the
// floor, one statement bound by hand on the bare handle.
constexpr int kInsertRows = 1000;
const char* kInsertSql = "INSERT INTO wide (c1, c2) VALUES (?, ?)";

void insertAsTexts()
{
    kw::db::Transaction tx(*g_cnMain);
    for (int r = 0; r < kInsertRows; ++r)
        ExecuteSQL(QString("INSERT INTO wide (c1, c2) VALUES ('") + SQLQuote(QString("값 %1").arg(r)) + "', " +
                   QString::number(r * 10.0) + ")");
    tx.rollback();
}

void insertBound()
{
    kw::db::Transaction tx(*g_cnMain);
    kw::db::Statement st = g_cnMain->prepare(QString::fromLatin1(kInsertSql));
    for (int r = 0; r < kInsertRows; ++r) st.bind(1, QString("값 %1").arg(r)).bind(2, r * 10.0).execute();
    tx.rollback();
}

void insertFloor()
{
    sqlite3* db = g_cnMain->handle();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, kInsertSql, -1, &st, nullptr);
    for (int r = 0; r < kInsertRows; ++r) {
        const QByteArray text = QString("값 %1").arg(r).toUtf8();
        sqlite3_bind_text(st, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 2, r * 10.0);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = kwbench::roundsFromArgs(argc, argv);
    makeDatabase();
    sqlite3_open_v2(g_path.toUtf8().constData(), &g_bare, SQLITE_OPEN_READONLY, nullptr);

    volatile double sink = 0;
    kwbench::printHeader();
    const auto pair = kwbench::comparePair(rounds, [&] { sink = sink + subjectRound(); }, [&] { sink = sink + floorRound(); });
    kwbench::printPair("recordset 10,000 x 20 / bare loop", pair, 1.5);

    // Translation of a typical statement, in microseconds (no floor: nothing else translates).
    const QString sql = QString::fromUtf8(
        "SELECT TOP 100 p.code, p.scode, s.hname & '(' & s.sacode & ')' AS nm, p.sdate, p.tocost, p.gocost, p.recost, "
        "IIF(p.paycheck = True, '지급', '미지급') AS paid FROM paylist AS p INNER JOIN staff AS s ON p.scode = s.code "
        "WHERE p.sdate BETWEEN '2024-01' AND '2024-12' AND LEN(s.hname) > 0 AND s.hidden = False ORDER BY p.sdate, s.hname");
    std::vector<double> us;
    for (int i = 0; i < rounds; ++i) {
        const auto t = kwbench::timeOnce([&] {
            for (int k = 0; k < 1000; ++k) sink = sink + kw::db::translateAccessSql(sql).size();
        });
        us.push_back(t.cpuMs);   // 1000 translations: ms per 1000 = us per one
    }
    std::printf("%-34s %10.2f us (median), %.2f us (min) per statement\n", "translate a 300-character statement",
                kwbench::median(us), kwbench::minimum(us));

    kwbench::printPair("1,000 inserts: bound statement / bare", kwbench::comparePair(rounds, insertBound, insertFloor));
    kwbench::printPair("1,000 inserts: ExecuteSQL texts / bare", kwbench::comparePair(rounds, insertAsTexts, insertFloor));

    sqlite3_close(g_bare);
    DBTerminate();
    delete g_dir;
    return 0;
}
