#pragma once
// The read-only simplified income-tax table database <program folder>/DBS/dbTaxList.mdb.
#include "core/db/modMDB_Func.h"

extern ConnectionPtr& g_cnTax;
extern QString& g_sTaxTableDate;

bool DBTax_Open();
// A number that changes at every open and close of the tax-table database (never 0 while it is
// open): what a caller kept from the table stays valid while the number stays the same.
quint64 TaxTableOpening();
void DBTax_Close();
QString GetTaxTableDate();
long OpenTaxRecordset(RecordsetPtr& rs, const QString& sql, int cursorType = adOpenForwardOnly,
                      int lockType = adLockReadOnly, int options = adCmdText);
QVariant GetTaxSQLValue(const QString& sql);
