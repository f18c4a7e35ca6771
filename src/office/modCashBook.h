#pragma once
// The cash book's tables and the small functions its windows share.
//   cashbook  one row per entry: code, sDate "YYYY-MM-DD", ctype (stltypes.code), AcntName (the
//             title as text), detail, income, outlay (never Null; new entries start at 0)
//   transfer  one row per month: sMonth "YYYY-MM", amount = balance at the end of that month
//   accounts  account titles: code, name, section (0 income, 1 expense)
//   stltypes  settlement types: code, name, section (1 cash, 2 bank account, 3 card); code 1
//             "현금" is reserved
// Dates and months compare as text. Failing statements raise kw::db::DbException.
#include "core/modGlobal.h"
#include "platform/db/Connection.h"
#include <QString>
#include <QVector>

namespace kw::office {

// "현금" for 1, "통장" for 2, "카드" for 3, "" for any other section.
QString GetStlSectionName(long section);

// The name of settlement type `code`; sectionName receives the name of its section. Both are ""
// when the type does not exist.
QString GetStlName(kw::db::Connection& cn, long code, QString& sectionName);

struct StlType {
    long code = 0;
    QString name;
    int section = 0;
};
// The settlement types of one section in the database's order (the items of a type drop-down
// after its first item "전체"); none for a section of 0 or less.
QVector<StlType> StlTypesOfSection(kw::db::Connection& cn, long section);

// The balance brought forward to `date` ("YYYY-MM-DD"): the sum of income - outlay of the entries
// dated before it, of one settlement type when ctype > 0, else of one section when section > 0,
// else of all entries. 0 when nothing is dated before. Each amount counts as the cash book shows it,
// rounded to the amount decimals, so the balance brought forward to a month's first day is the
// closing balance the cash book shows for the month before. An entry's amount stored as no number
// (an infinity, or another program's text spelling of one or of a not-a-number) makes the balance
// no number too, as the cash book's running balance over it is.
double GetCashBookPrevBaln(kw::db::Connection& cn, const QString& date, long section, long ctype,
                           int amountDecimals = g_lAmountDecimals);

} // namespace kw::office
