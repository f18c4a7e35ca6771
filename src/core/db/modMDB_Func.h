#pragma once
// The functions every window reads and writes the main database through. SQL text is built by
// the calling window; these functions time and log each statement and show their own messages.
#include "platform/db/Connection.h"
#include <QString>
#include <QVariant>
#include <QVariantList>

using kw::db::ConnectionPtr;
using kw::db::RecordsetPtr;

extern ConnectionPtr& g_cnMain;       // the main connection, open from start-up to exit
extern bool& g_bReadOnlyDB;           // the main database was opened read-only

// The database password: formerly built in, now a setting ("Config"/"DBPassword") whose default
// is the old value. SQLite files carry no password; it is kept for the connection string only.
QString DBPassword();
// Connection string as the classic provider took it (the password clause only when non-empty).
QString BuildConnectionString(const QString& path, const QString& password);

bool DBConnect(const QString& path, const QString& password, bool readOnly, short logLevel,
               const QString& logName);
void DBTerminate();
bool OpenAccessConnection(ConnectionPtr& cn, const QString& path, const QString& password);

// Cursor, lock and option values as ADO numbers them.
enum { adOpenForwardOnly = 0, adOpenKeyset = 1, adOpenDynamic = 2, adOpenStatic = 3 };
enum { adLockReadOnly = 1, adLockPessimistic = 2, adLockOptimistic = 3, adLockBatchOptimistic = 4 };
enum { adCmdText = 1 };

// Runs a statement; returns the records affected, 0 on failure (after its box unless quiet).
// errorFile: when set, a failing statement appends "number<TAB>description<TAB>statement".
// raise: rethrows the failure as kw::db::DbException.
long ExecuteSQL(QString& sql, bool quiet = false, bool raise = false, class QTextStream* errorFile = nullptr);
long ExecuteSQL(const QString& sql, bool quiet = false, bool raise = false, QTextStream* errorFile = nullptr);
// The same with values bound to the statement's "?" placeholders, in order: no value is written
// into the statement's text.
long ExecuteBoundSQL(const QString& sql, const QVariantList& values, bool quiet = false, bool raise = false,
                     QTextStream* errorFile = nullptr);
// What a failing statement of ExecuteSQL gets: the error recorded (Err()), its box unless quiet (the
// read-only message for a write refused by a read-only database), and one line
// "number<TAB>description<TAB>statement" in errorFile when set.
void ReportSQLFailure(const kw::db::DbError& e, const QString& sql, bool quiet, QTextStream* errorFile);
// The box of a failed statement: a write refused because the database was opened read-only says so;
// a cause worded for the clerk (a full disk, a read-only file) stands alone, its number going to the
// error log; any other failure reads "Error <number>: <description>". The exception form records the
// error (SetErr) first.
QString StatementFailureText(const kw::db::DbError& e);
void ShowStatementFailure(const kw::db::DbError& e);
void ShowStatementFailure(const std::exception& e);
// The box of a database that could not be opened ("DB 연결 실패"), worded as above.
void ShowConnectFailure(const kw::db::DbError& e);
// The box of a query that failed to open, chosen by the error number (the main connection words a
// command error as the special-characters message).
void ShowOpenRecordsetError(const kw::db::DbError& e, const QString& sql, bool mainConnection);
// Opens a fully fetched recordset; returns its record count, -1 on failure (after its box).
long OpenRecordset(RecordsetPtr& rs, const QString& sql, int cursorType = adOpenForwardOnly,
                   int lockType = adLockReadOnly, int options = adCmdText);
// The same with values bound to the statement's placeholders ("?", numbered from 1 in the order of
// values): the statement is prepared once per connection and run again with new values, and no
// value is written into its text. Returns the record count, -1 on failure (after its box).
long OpenBoundRecordset(RecordsetPtr& rs, const QString& sql, const QVariantList& values);
// A set of record codes as one bound value: a JSON array text that the statement reads back with
// "IN (SELECT value FROM json_each(?))", so a list of any length is one statement and one join.
QString CodeSetValue(const QList<long>& codes);
// First column of the first row; "" for no row or Null. Throws kw::db::DbException.
QVariant GetSQLValue(const QString& sql);
// The same with values bound to the statement's placeholders, in order. Throws kw::db::DbException.
QVariant GetBoundSQLValue(const QString& sql, const QVariantList& values);
// Last AutoNumber of the main connection. Throws kw::db::DbException.
long GetIdentity();
// Cuts at the first NUL and doubles apostrophes.
QString SQLQuote(QString text);
void CloseRecordset(RecordsetPtr& rs);
void CloseAdoObject(RecordsetPtr& rs);
void CloseAdoObject(ConnectionPtr& cn);

// The one implementation behind the query functions of every database: the main database
// (OpenRecordset, GetSQLValue), the tax table (OpenTaxRecordset, GetTaxSQLValue) and the address
// files (ZipOpenRecordset). The kind decides the wording of a missing connection, whether the
// statement goes to the SQL log and how a command error is worded.
namespace kw::core {
enum class DbKind { Main, Tax, Address };
// Opens a fully fetched recordset on the connection; returns its record count, or -1 with the
// failure in *failure. With showBox the failure's box (ShowOpenRecordsetError) has been shown.
long OpenRecordsetOn(const ConnectionPtr& cn, DbKind kind, RecordsetPtr& rs, const QString& sql, bool writable,
                     bool showBox, kw::db::DbError* failure = nullptr);
// First column of the first row; "" for no row or Null. Throws kw::db::DbException.
QVariant SQLValueOn(const ConnectionPtr& cn, DbKind kind, const QString& sql);
// Runs a statement on the connection as ExecuteSQL does (the main connection's messages and log).
long ExecuteSQLOn(const ConnectionPtr& cn, QString& sql, bool quiet, bool raise, QTextStream* errorFile);
} // namespace kw::core

// Transactions on the main connection, for work that must not half-happen.
bool BeginTrans();
bool CommitTrans();
bool RollbackTrans();

// Counts, duplicates, next codes. These raise kw::db::DbException on a failing query.
// A condition's "?" placeholders take the values in order; the checked value itself is always bound.
long GetRecordCount(const QString& table, const QString& condition = QString());
long GetRecordCount(const QString& table, const QString& condition, const QVariantList& values);
long CountTrimmed(const QString& table, const QString& column, const QString& condition = QString());
long CountTrimmed(const QString& table, const QString& column, const QString& condition, const QVariantList& values);
bool CheckDuplicate(const QString& table, const QString& column, const QString& value,
                    const QString& extraCondition, bool ask, const QString& label,
                    const QString& shownValue = QString(), bool trimmed = false);
bool CheckDuplicate(const QString& table, const QString& column, const QString& value,
                    const QString& extraCondition, const QVariantList& extraValues, bool ask, const QString& label,
                    const QString& shownValue = QString(), bool trimmed = false);
QString GetNextCode(const QString& table, const QString& column, short width,
                    const QString& prefix = QString(), const QString& extraCondition = QString());
long TBLNewSEQ(const QString& table, const QString& column);
bool CheckDataInUse(const QString& table, const QString& column, const QVariant& value, bool isText,
                    const QString& place, bool showMessage = true, const QString& extraCondition = QString());
