#pragma once
// The per-employee and per-month pay detail: every pay record of a period spread over fixed columns,
// the six statutory deductions taken from the record's lines by their account's name; for the one
// company the bonus can be left out or the statutory deductions of bonus months recomputed with the
// bonus in their base. Also the lines of one record for the lines pop-up.
#include "reports/PaylistQuery.h"
#include <QHash>
#include <QString>
#include <QVector>
#include <array>
#include <functional>
#include <optional>

namespace kw::reports {

// The conditions the detail view and the ledger share beside their period.
struct PayRecordConditions {
    QString name;               // part of the employee name; "" (blanks only) for all
    bool nameExclude = false;
    long deptCode = 0;          // 0: every department
    bool deptExclude = false;
    bool excludeLeftStaff = false;
    int sort = 0;               // 0 by employee, 1 by month
};
// The record query of the detail view and the ledger: the records of the months monthFrom to monthTo
// ("YYYY-MM") that meet the conditions, in the chosen order.
BoundSql BuildPayRecordsSql(const QString& monthFrom, const QString& monthTo, const PayRecordConditions& f);

struct PayDetailFilter : PayRecordConditions {
    QString dateFrom, dateTo;   // "YYYY-MM-DD"; only the months count
};
BoundSql BuildPayDetailSql(const PayDetailFilter& f);
// The records of the detail view and the ledger (PaylistRecord without position and bank fields).
bool LoadPayDetailRecords(const BoundSql& query, QVector<PaylistRecord>& out);

// A statutory deduction line of a record.
struct StatutoryLine {
    long code = 0;
    double gcost = 0;
    QString slist;
    double listper = 0;
};
// The statutory deduction lines (section 1, statutory accounts, the record's own month) of the given
// records, each record's lines in the order they were saved. *read (when given) is false when the
// lines could not be read (after the query's box): none is then no line.
QHash<long, QVector<StatutoryLine>> LoadStatutoryLines(const QVector<PaylistRecord>& records, bool* read = nullptr);
// Column 11..16 of the detail view (or the ledger's offset 0..5) for a statutory account name; 0 for
// any other name.
int StatutoryColumn(const QString& slist);

struct PayDetailOptions {
    bool special = false;            // the one company's features
    bool recomputeBonus = false;     // "4대보험,소득세 재계산(상여금)"
    bool excludeAllBonus = false;    // "상여금제외"
    bool excludeStarBonus = false;   // "상여금 *제외"
    bool excludeOutside = false;     // "미공제제외"
    int amountDecimals = 0;          // 금액소수점수
    // The pay options that decide, with the employee's marks, which statutory lines the recompute
    // works out (those the pay entry window charges): 고용자동계산 and 소득세자동계산.
    bool insuranceAuto = false;
    bool incomeTaxAuto = true;
    // 공제수동입력 as the pay entry window's per-user setting stands today: taken for the months
    // that do not say how their deductions were made (saved before months kept it); every other
    // month is recomputed as it was saved, its typed amounts kept, its computed ones computed.
    bool manualDeductions = false;
    // 급여변경국민연금반영: the pension base follows the month's pay instead of the stored one.
    bool pensionFollowsPay = false;
};

// One data row: columns 1..3 texts, 4..19 amounts (empty where nothing is written), 20 memo,
// 21 and 22 the codes.
struct PayDetailRow {
    QString dept, name, month, memo;
    std::array<std::optional<double>, 16> amounts;   // index 0 = column 4
    long payCode = 0, staffCode = 0;
    std::optional<double> at(int col) const { return amounts[size_t(col - 4)]; }
};
// incomeTax: the income tax of an amount for an employee (RecalcBonusIncomeTax in the program).
using IncomeTaxFn = std::function<double(double amount, long staffCode)>;
PayDetailRow ComputePayDetailRow(const PaylistRecord& r, const QVector<StatutoryLine>& lines,
                                 const PayDetailOptions& o, const IncomeTaxFn& incomeTax);

// Group label and text colour of a record line in the lines pop-up: "수당", "비과세", "미공제",
// "공제" or "" by section and tax type.
QString LineGroupLabel(int isection, int freetax);

} // namespace kw::reports
