#pragma once
// The company the pay benchmarks pay: five departments and their employees paid by the month, the
// allowance accounts every month carries, a month of an employee built and saved through the pay
// record as the program computes it, and the bare SQLite program that does the same reads and
// writes with prepared statements on a copy of the database.
#include <QString>
#include <QTemporaryDir>
#include <QVector>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "core/text/modRound.h"
#include "pay/PayRecord.h"
#include "platform/db/Transaction.h"
#include "platform/os/Clock.h"
#include "BenchProgram.h"

namespace kwbench {

// The allowance lines every employee's month carries: code, name, tax type (1 non-taxable), amount.
struct Allowance {
    int code;
    const char* name;
    int taxType;
    double amount;
};
constexpr Allowance kAllowances[] = {
    {50, "식대", 1, 200'000}, {51, "직책수당", 0, 150'000}, {52, "가족수당", 0, 100'000}, {53, "연장수당", 0, 80'000}};

// Five departments and the employees, paid by the month from 1.9 to over 7 million won (some above
// the pension's upper bound), all with the insurances and income tax; and the allowance accounts.
inline QVector<long> seedCompany(int employees)
{
    kw::db::Transaction tx(*g_cnMain);
    for (int d = 2; d <= 6; ++d)
        ExecuteBoundSQL(QStringLiteral("INSERT INTO bstation (code, bname) VALUES (?, ?)"), {d, QStringLiteral("부서%1").arg(d)});
    QVector<long> codes;
    for (int i = 0; i < employees; ++i) {
        const double pay = 1'900'000 + (i % 60) * 90'000;
        const QString number = QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
        const QString name = QStringLiteral("직원") + number;
        ExecuteBoundSQL(QStringLiteral("INSERT INTO staff (sacode, hname, f_station, paynum, payselect, basicmon, gugnum, goyong, "
                                       "poptax, wife, children, staff_in, bank, banknum, bankself) "
                                       "VALUES (?, ?, ?, 1, '월급', ?, ?, 7, 1, ?, ?, '2020-01-01', '국민', ?, ?)"),
                        {QStringLiteral("E") + number, name, 2 + i % 5, pay, pay, i % 2, i % 3, QStringLiteral("123-") + number, name});
        codes << GetIdentity();
    }
    for (const Allowance& a : kAllowances)
        ExecuteBoundSQL(QStringLiteral("INSERT INTO gejung (code, slist, isection, freetax, isystem) VALUES (?, ?, 0, ?, 0)"),
                        {a.code, QString::fromUtf8(a.name), a.taxType});
    tx.commit();
    return codes;
}

// The number of employees from the command line ("--employees N"), 300 by default.
inline int employeesFromArgs(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--employees") return std::max(1, QByteArray(argv[i + 1]).toInt());
    return 300;
}

// A company in a temporary program folder.
struct Company {
    QTemporaryDir dir;
    QString prog;          // the program folder inside it
    QVector<long> staff;   // the employees' codes
};

// The company's program folder opened as the start-up opens it, the clock on January 20th of the
// year, the insurances and income tax computed, the employees and accounts written; false when a
// database does not open.
inline bool openCompany(Company& company, int year, int employees)
{
    company.prog = company.dir.path() + QStringLiteral("/prog");
    if (!openProgramFolder(company.prog)) {
        std::fprintf(stderr, "no databases\n");
        return false;
    }
    kw::os::setNowFunction([year] { return QDateTime(QDate(year, 1, 20), QTime(10, 0)); });
    g_iInsuranceAuto = 1;
    g_bIncomeTaxAuto = true;
    company.staff = seedCompany(employees);
    return true;
}

// An employee's month through the pay record: settings and the new month loaded, the allowance
// lines added, a bonus of half the base pay when asked, computed and saved. False when not saved.
[[gnu::noinline]] inline bool payMonthThroughRecord(long staffCode, const QString& year, const QString& month, bool bonus)
{
    kw::pay::PayRecord rec;
    if (!rec.LoadStaffPaySettings(staffCode)) return false;
    rec.year = year;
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
    if (bonus) rec.setField(3, rec.V(2) / 2);
    rec.CalcPayFields(3);
    return rec.SavePayRecord().outcome == kw::pay::SaveResult::Saved;
}

// The bare program: the same reads and writes of one record through prepared statements on its own
// connection, one transaction per record, the calculation on plain doubles.
class BareProgram {
public:
    // One record and its lines as the bare program computed them.
    struct Row {
        qint64 staffCode = 0;
        QByteArray month, payType;
        double basic = 0, bonusPay = 0, taxable = 0, free = 0, deductions = 0, net = 0;
        double ded[8] = {}, rates[8] = {};
    };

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
        prepare(m_db, &m_probation, "SELECT suendday FROM staff WHERE goyong = 0 AND code = ?");
        prepare(m_db, &m_begin, "BEGIN IMMEDIATE");
        prepare(m_db, &m_commit, "COMMIT");
    }
    ~BareProgram()
    {
        for (sqlite3_stmt* st : {m_staff, m_existing, m_accounts, m_taxRow, m_insertPay, m_insertLine, m_probation, m_begin, m_commit})
            sqlite3_finalize(st);
        sqlite3_close(m_tax);
        sqlite3_close(m_db);
    }
    BareProgram(const BareProgram&) = delete;
    BareProgram& operator=(const BareProgram&) = delete;

    // An employee's month read and computed (the employee, the month not saved yet, the rates, the
    // tax); false when there is nothing to write.
    bool compute(qint64 staffCode, const QByteArray& month, bool bonus, Row* row)
    {
        sqlite3_bind_int64(m_staff, 1, staffCode);
        if (sqlite3_step(m_staff) != SQLITE_ROW) {
            sqlite3_reset(m_staff);
            return false;
        }
        Row& r = *row;
        r = Row();
        r.staffCode = staffCode;
        r.month = month;
        r.basic = sqlite3_column_double(m_staff, 10);
        const double pensionBase = sqlite3_column_double(m_staff, 11);
        r.payType = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(m_staff, 6)));
        sqlite3_reset(m_staff);
        if (exists(staffCode, month)) return false;
        while (sqlite3_step(m_accounts) == SQLITE_ROW) {
            const int code = sqlite3_column_int(m_accounts, 1);
            if (code >= 2 && code <= 7) r.rates[code] = sqlite3_column_double(m_accounts, 3);
        }
        sqlite3_reset(m_accounts);

        // The calculation: allowances by tax type, premiums cut to 10 won, tax from the table.
        r.bonusPay = bonus ? r.basic / 2 : 0;
        r.taxable = r.basic + r.bonusPay;
        for (const Allowance& a : kAllowances) (a.taxType == 1 ? r.free : r.taxable) += a.amount;
        const double gross = r.taxable + r.free;
        r.ded[2] = RoundDown(std::clamp(RoundDown(pensionBase, -3), 410'000.0, 6'590'000.0) * r.rates[2] / 100.0, -1);
        r.ded[3] = RoundDown(r.taxable * r.rates[3] / 100.0, -1);
        r.ded[7] = RoundDown(r.ded[3] * r.rates[7] / 100.0, -1);
        r.ded[4] = RoundDown(r.taxable * r.rates[4] / 100.0, -1);
        sqlite3_bind_double(m_taxRow, 1, RoundDown(r.taxable / 1000.0, 0));
        r.ded[5] = sqlite3_step(m_taxRow) == SQLITE_ROW ? RoundDown(sqlite3_column_double(m_taxRow, 0), -1) : 0;
        sqlite3_reset(m_taxRow);
        r.ded[6] = RoundDown(r.ded[5] / 10.0, -1);
        for (double d : r.ded) r.deductions += d;
        r.net = RoundDown(gross - r.deductions, -1);
        return true;
    }

    // The month's read, calculation and write, one transaction for the record and its lines.
    [[gnu::noinline]] void payMonth(qint64 staffCode, const QByteArray& month, bool bonus)
    {
        Row r;
        if (!compute(staffCode, month, bonus, &r)) return;
        step(m_begin);
        write(r);
        step(m_commit);
    }

    // The save of a computed row: in one transaction the month checked to be still free, the record
    // and its lines written; then the employee's probation end read, as after a new record.
    [[gnu::noinline]] void save(const Row& r)
    {
        step(m_begin);
        if (exists(r.staffCode, r.month)) {
            step(m_commit);
            return;
        }
        write(r);
        step(m_commit);
        sqlite3_bind_int64(m_probation, 1, r.staffCode);
        sqlite3_step(m_probation);
        sqlite3_reset(m_probation);
    }

private:
    static void prepare(sqlite3* db, sqlite3_stmt** st, const char* sql)
    {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "bare program: %s\n", sqlite3_errmsg(db));
    }
    static void step(sqlite3_stmt* st)
    {
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    bool exists(qint64 staffCode, const QByteArray& month)
    {
        sqlite3_bind_int64(m_existing, 1, staffCode);
        sqlite3_bind_text(m_existing, 2, month.constData(), int(month.size()), SQLITE_STATIC);
        const bool found = sqlite3_step(m_existing) == SQLITE_ROW;
        sqlite3_reset(m_existing);
        return found;
    }
    void write(const Row& r)
    {
        int i = 1;
        sqlite3_bind_text(m_insertPay, i++, r.month.constData(), int(r.month.size()), SQLITE_STATIC);
        for (double v : {30.0, r.basic, r.bonusPay, 0.0, r.taxable - r.basic - r.bonusPay, r.taxable, r.free, r.deductions, 0.0,
                         r.deductions, r.net})
            sqlite3_bind_double(m_insertPay, i++, v);
        sqlite3_bind_int64(m_insertPay, i++, r.staffCode);
        const QByteArray payDate = r.month + "-25";
        sqlite3_bind_text(m_insertPay, i++, payDate.constData(), int(payDate.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(m_insertPay, i++, r.payType.constData(), int(r.payType.size()), SQLITE_TRANSIENT);
        step(m_insertPay);
        const qint64 payCode = sqlite3_last_insert_rowid(m_db);
        const auto line = [&](int gcode, double cost, int section, int taxType, double rate) {
            sqlite3_bind_text(m_insertLine, 1, r.month.constData(), int(r.month.size()), SQLITE_STATIC);
            sqlite3_bind_int(m_insertLine, 2, gcode);
            sqlite3_bind_int64(m_insertLine, 3, r.staffCode);
            sqlite3_bind_double(m_insertLine, 4, cost);
            sqlite3_bind_int(m_insertLine, 5, section);
            sqlite3_bind_int(m_insertLine, 6, taxType);
            sqlite3_bind_int64(m_insertLine, 7, payCode);
            sqlite3_bind_double(m_insertLine, 8, rate);
            step(m_insertLine);
        };
        for (const Allowance& a : kAllowances) line(a.code, a.amount, 0, a.taxType, 0);
        for (int code : {2, 3, 7, 4, 5, 6}) line(code, r.ded[code], 1, 0, r.rates[code]);
    }

    sqlite3* m_db = nullptr;
    sqlite3* m_tax = nullptr;
    sqlite3_stmt *m_staff = nullptr, *m_existing = nullptr, *m_accounts = nullptr, *m_taxRow = nullptr, *m_insertPay = nullptr,
                 *m_insertLine = nullptr, *m_probation = nullptr, *m_begin = nullptr, *m_commit = nullptr;
};

} // namespace kwbench
