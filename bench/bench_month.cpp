// A year of a company of 300 employees through the program's own paths, one phase after the other:
//  1. every month's pay of every employee through the pay engine (the employee's settings and the
//     new month loaded, four allowance lines added, computed, a bonus in June and December) and its
//     save (record and lines in one transaction): 3,600 records. Beside it, month by month, a bare
//     SQLite program does the same reads and writes with prepared statements, one transaction per
//     record, on a copy of the database: the CPU ratio of the two is the pay path's figure
//     (target: <= 1.5);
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
#include <sqlite3.h>
#include <sys/resource.h>
#include "BenchRatio.h"
#include "core/text/modRound.h"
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

// The allowance lines every employee's month carries: code, name, tax type (1 non-taxable), amount.
struct Allowance {
    int code;
    const char* name;
    int taxType;
    double amount;
};
constexpr Allowance kAllowances[] = {
    {50, "식대", 1, 200'000}, {51, "직책수당", 0, 150'000}, {52, "가족수당", 0, 100'000}, {53, "연장수당", 0, 80'000}};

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
    // The allowance accounts every record carries (the ledger builds a column for each).
    for (const Allowance& a : kAllowances)
        ExecuteSQL(QStringLiteral("INSERT INTO gejung (code, slist, isection, freetax, isystem) VALUES (%1, '%2', 0, %3, 0)")
                       .arg(a.code)
                       .arg(QString::fromUtf8(a.name))
                       .arg(a.taxType));
    tx.commit();
    return codes;
}

// The bare program: the same reads and writes of one record through prepared statements on its own
// connection, one transaction per record, the calculation on plain doubles.
class BareProgram {
public:
    BareProgram(const QString& mainPath, const QString& taxPath)
    {
        sqlite3_open_v2(mainPath.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_open_v2(taxPath.toUtf8().constData(), &m_tax, SQLITE_OPEN_READONLY, nullptr);
        prepare(m_db, &m_staff, "SELECT code, sacode, hname, staff_in, staff_out, paynum, payselect, bank, bankself, banknum, "
                                "basicmon, gugnum, goyong, poptax, wife, children, family, f_promotion, f_gubun FROM staff WHERE code = ?");
        prepare(m_db, &m_existing, "SELECT code FROM paylist WHERE scode = ? AND sdate = ?");
        prepare(m_db, &m_accounts, "SELECT slist, code, freetax, ipercent FROM gejung WHERE isystem = 1 ORDER BY code");
        prepare(m_tax, &m_taxRow, "SELECT taxn3 FROM incometax WHERE downcost > ? ORDER BY code LIMIT 1");
        prepare(m_db, &m_insertPay, "INSERT INTO paylist (sdate, cost, workday, basicost, sacost, bocost, sucost, tocost, freecost, "
                                    "bagocost, sugocost, gocost, comcost, recost, bigo, sa_bigo, scode, spaydate, paycheck, payselect, "
                                    "working_days, working_times, extension_times, night_times, holiday_times) "
                                    "VALUES (?, '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, '', '', ?, ?, 1, ?, 0, 0, 0, 0, 0)");
        prepare(m_db, &m_insertLine, "INSERT INTO gejunglist (sdate, gcode, scode, gcost, isection, freetax, paycode, listper) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        prepare(m_db, &m_begin, "BEGIN IMMEDIATE");
        prepare(m_db, &m_commit, "COMMIT");
    }
    ~BareProgram()
    {
        for (sqlite3_stmt* st : {m_staff, m_existing, m_accounts, m_taxRow, m_insertPay, m_insertLine, m_begin, m_commit})
            sqlite3_finalize(st);
        sqlite3_close(m_tax);
        sqlite3_close(m_db);
    }

    void payMonth(qint64 staffCode, const QByteArray& month, bool bonus)
    {
        sqlite3_bind_int64(m_staff, 1, staffCode);
        if (sqlite3_step(m_staff) != SQLITE_ROW) {
            sqlite3_reset(m_staff);
            return;
        }
        const double basic = sqlite3_column_double(m_staff, 10), pensionBase = sqlite3_column_double(m_staff, 11);
        const QByteArray payType(reinterpret_cast<const char*>(sqlite3_column_text(m_staff, 6)));
        sqlite3_reset(m_staff);
        sqlite3_bind_int64(m_existing, 1, staffCode);
        sqlite3_bind_text(m_existing, 2, month.constData(), int(month.size()), SQLITE_STATIC);
        const bool exists = sqlite3_step(m_existing) == SQLITE_ROW;
        sqlite3_reset(m_existing);
        if (exists) return;
        double rates[8] = {};
        while (sqlite3_step(m_accounts) == SQLITE_ROW) {
            const int code = sqlite3_column_int(m_accounts, 1);
            if (code >= 2 && code <= 7) rates[code] = sqlite3_column_double(m_accounts, 3);
        }
        sqlite3_reset(m_accounts);

        // The calculation: allowances by tax type, premiums cut to 10 won, tax from the table.
        const double bonusPay = bonus ? basic / 2 : 0;
        double taxable = basic + bonusPay, free = 0;
        for (const Allowance& a : kAllowances) (a.taxType == 1 ? free : taxable) += a.amount;
        const double gross = taxable + free;
        double ded[8] = {};
        ded[2] = RoundDown(std::clamp(RoundDown(pensionBase, -3), 410'000.0, 6'590'000.0) * rates[2] / 100.0, -1);
        ded[3] = RoundDown(taxable * rates[3] / 100.0, -1);
        ded[7] = RoundDown(ded[3] * rates[7] / 100.0, -1);
        ded[4] = RoundDown(taxable * rates[4] / 100.0, -1);
        sqlite3_bind_double(m_taxRow, 1, RoundDown(taxable / 1000.0, 0));
        ded[5] = sqlite3_step(m_taxRow) == SQLITE_ROW ? RoundDown(sqlite3_column_double(m_taxRow, 0), -1) : 0;
        sqlite3_reset(m_taxRow);
        ded[6] = RoundDown(ded[5] / 10.0, -1);
        double deductions = 0;
        for (double d : ded) deductions += d;
        const double net = RoundDown(gross - deductions, -1);

        sqlite3_step(m_begin);
        sqlite3_reset(m_begin);
        int i = 1;
        sqlite3_bind_text(m_insertPay, i++, month.constData(), int(month.size()), SQLITE_STATIC);
        for (double v : {30.0, basic, bonusPay, 0.0, taxable - basic - bonusPay, taxable, free, deductions, 0.0, deductions, net})
            sqlite3_bind_double(m_insertPay, i++, v);
        sqlite3_bind_int64(m_insertPay, i++, staffCode);
        const QByteArray payDate = month + "-25";
        sqlite3_bind_text(m_insertPay, i++, payDate.constData(), int(payDate.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(m_insertPay, i++, payType.constData(), int(payType.size()), SQLITE_TRANSIENT);
        sqlite3_step(m_insertPay);
        sqlite3_reset(m_insertPay);
        const qint64 payCode = sqlite3_last_insert_rowid(m_db);
        const auto line = [&](int gcode, double cost, int section, int taxType, double rate) {
            sqlite3_bind_text(m_insertLine, 1, month.constData(), int(month.size()), SQLITE_STATIC);
            sqlite3_bind_int(m_insertLine, 2, gcode);
            sqlite3_bind_int64(m_insertLine, 3, staffCode);
            sqlite3_bind_double(m_insertLine, 4, cost);
            sqlite3_bind_int(m_insertLine, 5, section);
            sqlite3_bind_int(m_insertLine, 6, taxType);
            sqlite3_bind_int64(m_insertLine, 7, payCode);
            sqlite3_bind_double(m_insertLine, 8, rate);
            sqlite3_step(m_insertLine);
            sqlite3_reset(m_insertLine);
        };
        for (const Allowance& a : kAllowances) line(a.code, a.amount, 0, a.taxType, 0);
        for (int code : {2, 3, 7, 4, 5, 6}) line(code, ded[code], 1, 0, rates[code]);
        sqlite3_step(m_commit);
        sqlite3_reset(m_commit);
    }

private:
    static void prepare(sqlite3* db, sqlite3_stmt** st, const char* sql)
    {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "bare program: %s\n", sqlite3_errmsg(db));
    }
    sqlite3* m_db = nullptr;
    sqlite3* m_tax = nullptr;
    sqlite3_stmt *m_staff = nullptr, *m_existing = nullptr, *m_accounts = nullptr, *m_taxRow = nullptr, *m_insertPay = nullptr,
                 *m_insertLine = nullptr, *m_begin = nullptr, *m_commit = nullptr;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kwbench::answerBoxesAndUseProgramFonts();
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

    // 1. The engine and the save path, month by month beside the bare program on a copy.
    const QString bareMain = dir.filePath(QStringLiteral("bare.mdb"));
    QFile::copy(prog + QStringLiteral("/DBS/dbMain.mdb"), bareMain);
    BareProgram bare(bareMain, prog + QStringLiteral("/DBS/dbTaxList.mdb"));
    QElapsedTimer t;
    t.start();
    int saved = 0, failed = 0;
    std::vector<double> subjectMs, floorMs, ratios;
    double subjectWallMs = 0;
    for (int m = 1; m <= 12; ++m) {
        const QString month = QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
        const kwbench::Timing subject = kwbench::timeOnce([&] {
            for (long code : staff) {
                kw::pay::PayRecord rec;
                if (!rec.LoadStaffPaySettings(code)) {
                    ++failed;
                    continue;
                }
                rec.year = QString::number(kYear);
                rec.month = month;
                rec.LoadPayMonth(0, 0);
                rec.SetDefaultWorkdayAndPayDate(rec.year, rec.month, true);
                QVector<kw::pay::PayLine>& lines = rec.grid(kw::pay::PayRecord::Allowances);
                int at = int(lines.size());
                if (at > 0 && lines.last().blank) --at;
                for (const Allowance& a : kAllowances) {
                    kw::pay::PayLine l;
                    l.name = QString::fromUtf8(a.name);
                    l.amount = a.amount;
                    l.taxType = a.taxType;
                    l.accountCode = a.code;
                    lines.insert(at++, l);
                }
                rec.SumGridToFields(kw::pay::PayRecord::Allowances);
                if (m == 6 || m == 12) rec.setField(3, rec.V(2) / 2);
                rec.CalcPayFields(3);
                if (rec.SavePayRecord().outcome == kw::pay::SaveResult::Saved) ++saved;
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
                " over 12 months (target <= 1.5x: %s)\n",
                kwbench::median(subjectMs) * 1000.0 / staff.size(), kwbench::median(floorMs) * 1000.0 / staff.size(),
                kwbench::median(ratios), kwbench::minimum(ratios), kwbench::median(ratios) <= 1.5 ? "met" : "NOT MET");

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
