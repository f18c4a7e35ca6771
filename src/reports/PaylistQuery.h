#pragma once
// The pay record list: its query built from the search strip, the amounts each row shows by the
// list's modes, the allowance summary and breakdown of a record's lines, the bank-transfer order of
// a record, and the deletion of pay records with their lines.
#include "pay/modPayCalc.h"
#include "reports/BoundSql.h"
#include <QHash>
#include <QString>
#include <QVector>
#include <array>
#include <optional>

namespace kw::db {
class Recordset;
}

namespace kw::reports {

// The four key columns of the list; the window keeps them in grid columns 1..4 in any order.
enum class PaylistKey { Date = 0, Dept = 1, Position = 2, Name = 3 };

// Search fields of the strip's field combo, by index.
enum PaylistSearchField {
    SearchAll = 0, SearchDept = 1, SearchPosition = 2, SearchName = 3, SearchClass = 4,
    SearchStaffNo = 5, SearchPayType = 6, SearchNetPay = 7
};
// Date kinds of the strip's date combo, by index.
enum PaylistDateKind { DatePayDate = 0, DateEntry = 1, DateLeave = 2, DatePayMonth = 3 };

struct PaylistFilter {
    bool showHiddenStaff = false;    // "숨긴사원 포함"
    bool excludeLeftStaff = false;   // "퇴사자 제외"
    long deptCode = 0;               // 0: every department
    bool deptExclude = false;        // "제외" beside the department
    int searchField = SearchAll;     // -1: no search condition
    QString searchText;              // as typed
    bool searchExclude = false;      // "제외" beside the search text
    int netPayCompare = 0;           // 0 at least, 1 at most; any other value: no condition
    int dateKind = DatePayDate;      // -1: no date condition
    QString dateFrom, dateTo;        // "YYYY-MM-DD"
    // The key standing in grid columns 1, 2, 3 and 4; the list is ordered by them left to right.
    std::array<PaylistKey, 4> keyOrder{PaylistKey::Date, PaylistKey::Dept, PaylistKey::Position, PaylistKey::Name};
};

// The list's statement: the conditions of the strip with its typed and picked values bound.
BoundSql BuildPaylistSql(const PaylistFilter& filter);

// One record of the list query.
struct PaylistRecord {
    long staffCode = 0;
    long payCode = 0;
    QString hname, bname, pname, sdate, bigo, banknum, bank, bankself, emaildate, saBigo;
    double basicost = 0, sacost = 0, bocost = 0, sucost = 0, tocost = 0, freecost = 0, bagocost = 0,
           sugocost = 0, gocost = 0, comcost = 0, recost = 0;
    // The employee's insurance marks (staff.goyong) and income-tax mark (staff.poptax); read by the
    // detail view and the ledger only.
    int goyong = 0, poptax = 0;
    // The record's allowances of tax type 3 ("갑근세,고용보험만 적용"): held in freecost, taxed for
    // income tax all the same. Read by the detail view and the ledger only.
    double partTaxed = 0;
    // The record's allowances of tax type 4 ("국민연금 제외"), which the pension base that follows
    // the pay leaves out, and the employee's standard monthly income for the national pension
    // (staff.gugnum, or his grade's while none is stored). Read by the detail view and the ledger only.
    double noPension = 0, pensionBase = 0;
    // How the month's statutory deductions were made (paylist.gocalcmode). Read by the detail view
    // and the ledger only.
    kw::pay::DeductionEntry deductionEntry = kw::pay::DeductionEntry::NotRecorded;
};

// The pay columns the record queries select in this order, p.code, p.sdate, p.basicost, p.sacost,
// p.bocost, p.sucost, p.tocost, p.freecost, p.bagocost, p.sugocost, p.gocost, comcost, p.recost and
// p.bigo, read from the current row starting at column first.
void ReadPayColumns(const kw::db::Recordset& rs, int first, PaylistRecord& r);

// Shown amounts of grid columns 5 to 14 (index 0 = column 5); an empty optional leaves the cell empty.
struct PaylistModes {
    bool excludeAllowances = false;   // "수당,미공제 제외"; wins over the other box
    bool excludeStarBonus = false;    // "상여금 *제외" (the one company's box)
    bool special = false;             // the one company's features
};
std::array<std::optional<double>, 10> PaylistAmounts(const PaylistRecord& r, const PaylistModes& modes);
// Column 18: account number, "(", bank, ",", holder, ")".
QString PaylistAccountText(const PaylistRecord& r);

// Runs the list query. Returns false after the data-access box when it failed.
bool LoadPaylist(const BoundSql& query, QVector<PaylistRecord>& out);

// One account line of a pay record with its account's name.
struct PayLine {
    long code = 0;        // the line's own key
    long gcode = 0;
    double gcost = 0;
    int isection = 0;
    int freetax = 0;
    QString slist;
};
// The lines of the given pay records, each record's lines ordered by section, tax type and line key.
// Read in a few statements for the whole list rather than one per row.
QHash<long, QVector<PayLine>> LoadPayLines(const QVector<long>& payCodes);

// Column 22 (taxable allowance lines on one line) and, with the one company's features, the cell
// note of column 14 (every line under a header per category).
struct AllowanceSummary {
    QString summary;
    QString note;
};
AllowanceSummary BuildAllowanceSummary(const QVector<PayLine>& lines, int decimals, bool special);

// One order of the bank-transfer sheet.
struct BankTransferRow {
    QString bank, account, holder, receiverText, senderText;
    double amount = 0;
};
BankTransferRow MakeBankTransferRow(const PaylistRecord& r);

// Deletes pay records and their lines in one transaction. A record that is no longer there is
// reported in missing and its lines are left alone. Throws kw::db::DbException when the database
// refuses (nothing is deleted then).
struct PayDeleteResult {
    QVector<long> deleted;
    QVector<long> missing;
};
PayDeleteResult DeletePayRecords(const QVector<long>& payCodes);

} // namespace kw::reports
