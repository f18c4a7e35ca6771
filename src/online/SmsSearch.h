#pragma once
// The staff search of the text-message window: the statement of each of its five filters and the
// value each shows in the list's fourth column.
#include "core/db/BoundQuery.h"
#include <QString>

namespace kw::online {

struct SmsFilter {
    int kind = 0;              // 0 all, 1 pay type, 2 field, 3 period, 4 amount
    bool excludeLeavers = true;
    int payType = 0;           // 0 연봉, 1 월급, 2 시급
    int field = 0;             // 0 all, 1 name, 2 department, 3 position, 4 telephone
    QString text;              // the search text of the field filter
    int period = 0;            // 0 all, 1 entry, 2 leaving, 3 probation end, 4 birthday, 5 wedding, 6 other day
    QString from, to;          // "YYYY-MM-DD"
    int amountKind = 0;        // 0 net, 1 gross, 2 base, 3 allowances, 4 deductions, 5 non-taxable
    QString month;             // "YYYY-MM" of the amount filter
    double amount = 0;
};

// The statement of the search and its values (rows ordered by staff code).
kw::core::BoundQuery BuildSmsQuery(const SmsFilter& f);
// The column of the statement shown in the fourth column ("" for none); the amount filter's
// allowances are the sum "sucost + sacost + bocost", which the caller adds up.
QString SmsNoteColumn(const SmsFilter& f);
// True when the fourth column holds amounts.
bool SmsNoteIsAmount(const SmsFilter& f);

} // namespace kw::online
