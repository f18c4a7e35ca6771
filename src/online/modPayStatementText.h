#pragma once
// The plain-text pay statement of one pay record, the body of the mail an employee gets: the
// record, its employee and its lines laid out in columns counted in code-page bytes, closed by the
// company's notice words.
#include "core/modGlobal.h"
#include <QString>

namespace kw::online {

struct StatementText {
    QString text;       // the statement, every line ended by CR LF
    QString month;      // the record's pay month "YYYY-MM" (for the subject)
    QString error;      // why no statement could be made ("" when made)
    bool ok() const { return error.isEmpty(); }
};

// Amounts are written at amountDecimals (금액소수점수), as the windows show them.
StatementText MakePayStatementText(long payCode, int amountDecimals = g_lAmountDecimals);

// The company whose business number switches the annual-salary line to "▶연봉(월급):" (a setting,
// empty by default: no company).
QString AnnualAsMonthlyBizNo();

} // namespace kw::online
