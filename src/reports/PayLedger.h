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
QVector<LedgerAccount> LoadLedgerAccounts(const QString& month, const QVector<PaylistRecord>& records);

// One record's row: index 0 is grid column 3; N + 12 values for columns 3 .. N + 14. Empty where
// nothing is written.
struct PayLedgerRow {
    QString dept, name;
    QVector<std::optional<double>> amounts;
    long payCode = 0;
};
struct PayLedger {
    QVector<LedgerAccount> accounts;
    QVector<PayLedgerRow> rows;
    int accountCount() const { return int(accounts.size()); }
};
// The records' rows for the accounts. excludeOutside: "미공제제외".
PayLedger BuildPayLedger(const QString& month, const QVector<PaylistRecord>& records,
                         const QVector<LedgerAccount>& accounts, bool excludeOutside);

} // namespace kw::reports
