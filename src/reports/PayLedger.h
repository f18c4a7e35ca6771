#pragma once
// The monthly pay ledger: one row per pay record of a month, one column per allowance account the
// month's records use (in account-code order), the six statutory deductions, other deductions,
// deductions total and net pay.
#include "reports/PayDetail.h"
#include <QString>
#include <QVector>
#include <optional>

namespace kw::reports {

struct PayLedgerFilter : PayRecordConditions {
    QString month;              // "YYYY-MM"
};
BoundSql BuildPayLedgerSql(const PayLedgerFilter& f);

struct LedgerAccount {
    long code = 0;
    QString name;
};
// The allowance accounts (section 0 lines of non-statutory accounts) the records of the month use.
// *read (when given) is false when they could not be read (after the query's box).
QVector<LedgerAccount> LoadLedgerAccounts(const QString& month, const QVector<PaylistRecord>& records, bool* read = nullptr);

// One record's row: index 0 is grid column 3, one value for each column from 3 to the net pay.
// Empty where nothing is written.
struct PayLedgerRow {
    QString dept, name;
    QVector<std::optional<double>> amounts;
    long payCode = 0;
};
// The grid's columns: 1 department, 2 name, 3 base pay, 4 .. N + 3 the accounts, then the bonus,
// "미공제" (only when the ledger has one), 지급합계, the six statutory deductions, 기타공제,
// 공제합계, 실지급액 and the hidden pay code.
struct PayLedger {
    QVector<LedgerAccount> accounts;
    QVector<PayLedgerRow> rows;
    // The pay not deducted that no account column shows (a record's comcost beyond its lines paid
    // outside tax and deductions, i.e. the pension difference paid out with the pay) stands in a
    // column of its own before 지급합계, so that a row's pay columns add up to 지급합계. A month
    // without it has no such column.
    bool hasNotDeducted = false;
    // False when the records' lines could not be read (after the query's box): the rows then hold
    // no account or deduction figure that was read, and are no ledger to show.
    bool linesRead = true;
    int accountCount() const { return int(accounts.size()); }
    int bonusCol() const { return accountCount() + 4; }
    int notDeductedCol() const { return hasNotDeducted ? bonusCol() + 1 : 0; }   // 0: no column
    int grossCol() const { return bonusCol() + (hasNotDeducted ? 2 : 1); }
    int pensionCol() const { return grossCol() + 1; }   // the first of the six statutory columns
    int otherDeductionsCol() const { return grossCol() + 7; }
    int deductionsCol() const { return grossCol() + 8; }
    int netCol() const { return grossCol() + 9; }
    int payCodeCol() const { return netCol() + 1; }
};
// The records' rows for the accounts. excludeOutside: "미공제제외" (net pay less comcost; 지급합계
// keeps it). amountDecimals: 금액소수점수, the decimals 기타공제 is counted to.
PayLedger BuildPayLedger(const QString& month, const QVector<PaylistRecord>& records,
                         const QVector<LedgerAccount>& accounts, bool excludeOutside, int amountDecimals = 0);

} // namespace kw::reports
