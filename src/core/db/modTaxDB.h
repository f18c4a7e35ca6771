#pragma once
// The read-only simplified income-tax table database <program folder>/DBS/dbTaxList.mdb.
#include "core/db/modMDB_Func.h"

// The file's name, in the data folder (and shipped in the program folder's DBS).
inline const QString kTaxDBFileName = QStringLiteral("dbTaxList.mdb");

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

// The statutory tables file is the program's own: its version is the file's user_version (0 when the
// file has none, the oldest). -1 when the file can't be read as a database.
int TaxDBFileVersion(const QString& path);
// What RenewTaxDBFile did. A copy that could not be renewed is named with the cause; the start can
// go on with it only when it still opens.
struct TaxRenewal {
    bool ok = true;           // renewed, or nothing to renew
    bool oldUsable = true;    // failed only: the copy left in place opens as it was
    QString path;             // failed only: the copy that was not renewed
    QString cause;            // failed only: why, in the clerk's words, with the system's last
};
// A program folder that can't be written keeps its data in the user's data folder, whose copy of
// dbTaxList.mdb came from an earlier installation: the copy is replaced by the program folder's file
// when that one is newer. Nothing happens when the data folder is the program folder, when the copy
// is as new or newer, or when the program's file can't be read. A copy that an earlier program was
// cut off writing has its journal played back into it first (by SQLite, its own file): no journal,
// WAL or shared-memory file of the old copy ever lies beside the new one. A failed renewal leaves
// the old copy whole, with its journal when that could not be played back.
TaxRenewal RenewTaxDBFile();
// Plays a journal or WAL that a writer cut off left beside a database back into it, as SQLite's own
// read-write open does, and leaves it in rollback-journal mode. True when nothing is left to play
// (also when there was nothing); false with *why (the clerk's words) otherwise, also when the file
// or its folder can't be written or another database's WAL lies beside it (kw::db::openBlockedBeside):
// nothing is opened then.
bool SettleDatabaseFile(const QString& path, QString* why = nullptr);
// The message when a statutory table is missing from the file: what is missing, which file, and
// what to do. `what` names the table as the clerk knows it.
QString TaxTableMissingText(const QString& what);
