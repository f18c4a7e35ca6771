#pragma once
// The read-only simplified income-tax table database <program folder>/DBS/dbTaxList.mdb.
#include "core/db/modMDB_Func.h"

extern ConnectionPtr& g_cnTax;
extern QString& g_sTaxTableDate;

bool DBTax_Open();
void DBTax_Close();
QString GetTaxTableDate();
long OpenTaxRecordset(RecordsetPtr& rs, const QString& sql, int cursorType = adOpenForwardOnly,
                      int lockType = adLockReadOnly, int options = adCmdText);
QVariant GetTaxSQLValue(const QString& sql);
