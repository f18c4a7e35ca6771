/*
 * Builds the monthly pay ledger from pay records already loaded by the shared record query.
 * LoadLedgerAccounts finds the allowance accounts that the month's records use, and these fix the
 * account columns. BuildPayLedger then reads the same records' allowance lines and statutory lines
 * and decides whether a separate not-deducted column is needed. It then fills one row per record
 * through PayLedger's column helpers. Both calls must get the same month and records, because the
 * account names found by the first are matched by name against the lines read by the second.
 */
#include "reports/PayLedger.h"
#include "core/db/modMDB_Func.h"
#include "core/text/VbConv.h"
#include "core/text/modRound.h"
#include "reports/FieldValues.h"
#include <QHash>

namespace kw::reports {

namespace {

// Pay codes in record order, bound through CodeSetValue as the one list that each json_each filter
// reads.
QList<long> payCodesOf(const QVector<PaylistRecord>& records)
{
    QList<long> codes;
    codes.reserve(records.size());
    for (const PaylistRecord& r : records) codes.push_back(r.payCode);
    return codes;
}

} // namespace

// The ledger covers a single month, so both bounds of the shared record query are that month.
BoundSql BuildPayLedgerSql(const PayLedgerFilter& f) { return BuildPayRecordsSql(f.month, f.month, f); }

QVector<LedgerAccount> LoadLedgerAccounts(const QString& month, const QVector<PaylistRecord>& records, bool* read)
{
    if (read) *read = true;
    // Keying by account code leaves one entry per code and yields the accounts in ascending code
    // order, which the column walk in BuildPayLedger relies on.
    QMap<long, QString> found;
    static const QString kSql = QStringLiteral(R"(SELECT g.slist, g.code
                                                  FROM gejunglist AS l, gejung AS g
                                                  WHERE l.gcode = g.code
                                                    AND l.isection = 0 AND isystem = 0 AND l.sdate = ?
                                                    AND l.paycode IN (SELECT value FROM json_each(?))
                                                  GROUP BY g.code, g.slist
                                                  ORDER BY g.code)");
    RecordsetPtr rs;
    // With no records, nothing is queried, read stays true and the account list is empty.
    if (!records.isEmpty()) {
        if (OpenBoundRecordset(rs, kSql, {month, CodeSetValue(payCodesOf(records))}) < 0) {
            if (read) *read = false;
            return {};
        }
        for (; !rs->eof(); rs->moveNext()) found.insert(long(FieldNumber(rs->value(1))), rs->value(0).toString());
        CloseRecordset(rs);
    }
    QVector<LedgerAccount> out;
    for (auto it = found.cbegin(); it != found.cend(); ++it) out.push_back({it.key(), it.value()});
    return out;
}

PayLedger BuildPayLedger(const QString& month, const QVector<PaylistRecord>& records,
                         const QVector<LedgerAccount>& accounts, bool excludeOutside, int amountDecimals)
{
    PayLedger ledger;
    ledger.accounts = accounts;
    const int n = int(accounts.size());

    // The allowance lines of every record of the month, in account-code order.
    struct Line {
        QString slist;
        double gcost;
        int freetax;
    };
    QHash<long, QVector<Line>> allowances;
    static const QString kSql = QStringLiteral(R"(SELECT l.paycode, l.gcost, g.slist, l.freetax
                                                  FROM gejunglist AS l, gejung AS g
                                                  WHERE l.gcode = g.code AND l.isection = 0 AND isystem = 0
                                                    AND l.sdate = ? AND l.paycode IN (SELECT value FROM json_each(?))
                                                  ORDER BY l.paycode, g.code)");
    RecordsetPtr rs;
    if (!records.isEmpty()) {
        if (OpenBoundRecordset(rs, kSql, {month, CodeSetValue(payCodesOf(records))}) < 0) {
            ledger.linesRead = false;
            return ledger;
        }
        // Lines are grouped by pay code; within each record they arrive in account-code order.
        for (; !rs->eof(); rs->moveNext())
            allowances[long(FieldNumber(rs->value(0)))].push_back(
                {rs->value(2).toString(), FieldNumber(rs->value(1)), int(FieldNumber(rs->value(3)))});
        CloseRecordset(rs);
    }
    bool statutoryRead = true;
    // If the statutory lines cannot be read, the ledger comes back with its accounts but no rows,
    // and linesRead is false.
    const QHash<long, QVector<StatutoryLine>> statutory = LoadStatutoryLines(records, &statutoryRead);
    if (!statutoryRead) {
        ledger.linesRead = false;
        return ledger;
    }

    // The pay not deducted beyond the record's lines paid outside tax and deductions, which stand
    // in their accounts' columns already.
    QVector<double> notDeducted;
    notDeducted.reserve(records.size());
    // This has to be worked out for every record first, because one non-zero value adds the column
    // to every row and shifts all later columns. For example, comcost 150,000 with 100,000 of
    // freetax-2 lines leaves 50,000.
    for (const PaylistRecord& r : records) {
        double outside = 0;
        for (const Line& l : allowances.value(r.payCode))
            if (l.freetax == 2) outside += l.gcost;
        notDeducted.push_back(kw::text::Round15(r.comcost - outside));
        if (notDeducted.last() != 0) ledger.hasNotDeducted = true;
    }

    ledger.rows.reserve(records.size());
    for (int i = 0; i < records.size(); ++i) {
        const PaylistRecord& r = records[i];
        PayLedgerRow row;
        row.dept = r.bname;
        row.name = r.hname;
        row.payCode = r.payCode;
        // The row has netCol() - 2 slots for columns 3 up to the net pay. For example, 2 accounts
        // and no not-deducted column give net column 16 and 14 slots; the pay-code column has no
        // slot.
        row.amounts.resize(ledger.netCol() - 2);
        auto set = [&](int col, double v) { row.amounts[col - 3] = v; };
        set(3, r.basicost);
        set(ledger.bonusCol(), r.bocost + r.sacost);
        if (ledger.hasNotDeducted) set(ledger.notDeductedCol(), notDeducted[i]);
        set(ledger.grossCol(), r.basicost + r.freecost + r.comcost + r.sucost + r.sacost + r.bocost);
        // The accounts and the record's lines walk together, both in account-code order.
        const QVector<Line> lines = allowances.value(r.payCode);
        int li = 0;
        // Accounts and lines share account-code order, so a single forward pass matches them by
        // name. Accounts the record has no line for stay empty.
        for (int k = 0; k < n && li < lines.size(); ++k) {
            if (lines[li].slist == accounts[k].name) {
                set(k + 4, lines[li].gcost);
                ++li;
            }
        }
        double sum = 0;
        for (const StatutoryLine& l : statutory.value(r.payCode)) {
            // StatutoryColumn yields 11..16, which maps onto the six columns starting at
            // pensionCol(). A line with any other name is skipped here, so its amount ends up only
            // in 기타공제.
            const int col = StatutoryColumn(l.slist);
            if (col == 0) continue;
            set(ledger.pensionCol() + (col - 11), l.gcost);
            // The running sum is rounded as shown at each step, so 기타공제 is the record's deduction
            // total less the shown statutory figures.
            sum = ShownAmount(sum + l.gcost, amountDecimals);
        }
        set(ledger.otherDeductionsCol(), r.gocost - sum);
        set(ledger.deductionsCol(), r.gocost);
        set(ledger.netCol(), excludeOutside ? r.recost - r.comcost : r.recost);
        ledger.rows.push_back(row);
    }
    return ledger;
}

} // namespace kw::reports
