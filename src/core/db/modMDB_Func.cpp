/*
 * Wraps the program's main database connection: it opens and closes the connection, runs action
 * statements and queries on it, reads single values, and derives counts, duplicate checks and next
 * codes. Every action statement passes through executeReported. That helper times the run and
 * reports a failure as a box unless quiet, as a line in the error file, and as an exception when
 * asked. A statement that did not raise is then written to the SQL log. Queries pass through
 * OpenRecordsetOn or the value helpers, which write to the full SQL log. Every function shares
 * g_cnMain, so DBConnect must have opened it first; until then each call fails with the not-set
 * error from notOpen.
 */
#include "core/db/modMDB_Func.h"
#include "core/db/BoundQuery.h"
#include "core/db/modSQLLog.h"
#include "core/modGlobal.h"
#include "core/modMsgBox.h"
#include "platform/os/Clock.h"
#include "platform/settings/Registry.h"
#include "platform/msg/MsgBox.h"
#include <QTextStream>
#include <functional>

using kw::db::DbError;
using kw::db::DbException;
namespace ui = kw::ui;

// These are references into the shared application state, so a change made here is seen by every
// other module that reads that state, and the reverse.
ConnectionPtr& g_cnMain = kw::detail::theAppState.cnMain;
bool& g_bReadOnlyDB = kw::detail::theAppState.readOnlyDB;

namespace {
// Tick counts are in milliseconds: 1500 ms between t0 and t1 gives 1.5 seconds.
double elapsedSeconds(qint64 t0, qint64 t1) { return double(t1 - t0) / 1000.0; }

// A worded cause is shown without its number: the number is kept in the error log.
QString wordedOrNumbered(const DbError& e, const QString& where, const QString& numbered)
{
    // A cause that only has a number is shown in the caller's numbered form and is not written to
    // the error log; only a worded cause is logged.
    if (!e.worded) return numbered;
    WriteErrorLog(where, QString::number(e.number) + QStringLiteral(": ") + e.description);
    return e.description;
}

// This is the failure every call on the main connection reports when g_cnMain is missing or
// closed.
DbError notOpen()
{
    return {kw::db::errObjectNotSet, QStringLiteral("개체 변수 또는 With 블록 변수가 설정되어 있지 않습니다.")};
}
} // namespace

// The password is read from the program's settings under Config, and a built-in default is used
// when none is stored.
QString DBPassword()
{
    // The old built-in password stays the default so existing set-ups keep working.
    return kw::settings::GetSetting(g_sAppTitle, QStringLiteral("Config"), QStringLiteral("DBPassword"),
                                    QStringLiteral("qp7426"));
}

// The password part is added only when a password is given; an empty one leaves just the provider
// and the data source.
QString BuildConnectionString(const QString& path, const QString& password)
{
    QString s = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path;
    if (!password.isEmpty()) s += QStringLiteral(";Jet OLEDB:Database Password=") + password;
    return s;
}

// An existing connection object in cn is reused and only an empty pointer gets a new one. The open
// is always writable, and a failure shows the connection box and gives False.
bool OpenAccessConnection(ConnectionPtr& cn, const QString& path, const QString& password)
{
    Q_UNUSED(password);   // SQLite files carry no password
    if (!cn) cn = std::make_shared<kw::db::Connection>();
    DbError e;
    if (!cn->open(path, false, &e)) {
        ShowConnectFailure(e);
        return false;
    }
    return true;
}

// g_cnMain is replaced by a new connection even when one was open. The read-only flag and the log
// level are set before the open, so they keep the new values even when the open fails.
bool DBConnect(const QString& path, const QString& password, bool readOnly, short logLevel, const QString& logName)
{
    Q_UNUSED(password);
    g_bReadOnlyDB = readOnly;
    g_iSQLLogLevel = logLevel;
    g_cnMain = std::make_shared<kw::db::Connection>();
    DbError e;
    if (!g_cnMain->open(path, readOnly, &e)) {
        ShowConnectFailure(e);
        return false;
    }
    // The SQL log is prepared only after a successful open. If preparing it fails, the failure is
    // shown as a connection failure and False is returned while the connection itself stays open.
    try {
        PrepareSQLLog(logName);
    } catch (const std::exception& ex) {
        SetErr(ex);
        // SetErr turns the exception into Err(), and that number and text make the connection box.
        ShowConnectFailure({Err().number, Err().description});
        return false;
    }
    return true;
}

void DBTerminate()
{
    try {
        // A failure while closing is shown, but the pointer is reset in every case, so a later
        // DBConnect starts from an empty connection.
        CloseAdoObject(g_cnMain);
    } catch (const std::exception& e) {
        ShowProcError(e, QStringLiteral("DBTerminate"), QStringLiteral("modMDB_Func"));
    }
    g_cnMain.reset();
}

// This overload takes sql by reference, so the caller sees the text as it actually ran, for
// example after a TRUNCATE was rewritten.
long ExecuteSQL(QString& sql, bool quiet, bool raise, QTextStream* errorFile)
{
    return kw::core::ExecuteSQLOn(g_cnMain, sql, quiet, raise, errorFile);
}

namespace {
// The text with its line breaks turned into spaces.
QString oneLine(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
}
} // namespace

QString StatementFailureText(const DbError& e)
{
    // An errFail on a connection opened read-only is taken as a refused write and gets that
    // message in place of the engine's text.
    if (e.number == kw::db::errFail && g_bReadOnlyDB)
        return QStringLiteral("읽기전용으로 DB가 열렸기 때문에 쓰기를 할 수 없습니다.");
    return wordedOrNumbered(e, QStringLiteral("SQL"), QStringLiteral("Error %1: %2").arg(e.number).arg(e.description));
}

void ShowStatementFailure(const DbError& e)
{
    if (!FirstTellingInAction(e.fileInTheWay)) return;
    ui::msgBox(StatementFailureText(e), ui::Buttons::OK, ui::Icon::None, QString());
}

void ShowStatementFailure(const std::exception& ex)
{
    SetErr(ex);
    // A database exception keeps its own error, including the file in the way. Any other exception
    // is shown with the number and text that SetErr derived from it.
    if (const auto* db = dynamic_cast<const DbException*>(&ex)) ShowStatementFailure(db->error());
    else ShowStatementFailure(DbError{Err().number, Err().description});
}

void ShowConnectFailure(const DbError& e)
{
    const QString text = wordedOrNumbered(e, QStringLiteral("DB 연결"), QStringLiteral("%1 : %2").arg(e.number).arg(e.description));
    ui::msgBox(QStringLiteral("DB 연결 실패\r\n") + text, ui::Buttons::OK, ui::Icon::Exclamation, QStringLiteral("오류"));
}

void ReportSQLFailure(const DbError& e, const QString& sql, bool quiet, QTextStream* errorFile)
{
    // Err() is set even when quiet, so a caller can read the cause after a quiet failure.
    SetErr(e);
    if (!quiet) ShowStatementFailure(e);
    // One line per failure: the reader counts the lines, and descriptions and statements may span
    // several lines.
    if (errorFile) *errorFile << e.number << '\t' << oneLine(e.description) << '\t' << oneLine(sql) << '\n';
}

namespace {
// Runs one action statement through `run` (which fills the count or the failure and says whether it
// ran) with what every statement of the program gets: the failure's box unless quiet, its line in
// errorFile, the failure raised when asked, and the SQL log.
long executeReported(const QString& sql, bool quiet, bool raise, QTextStream* errorFile,
                     const std::function<bool(long*, DbError*)>& run)
{
    // The count starts at 0, and run writes it only on success.
    long affected = 0;
    DbError e;
    const qint64 t0 = kw::os::tickMs();
    const bool ok = run(&affected, &e);
    const qint64 t1 = kw::os::tickMs();
    if (!ok) {
        // A failed run always gives 0, even when run had written a partial count.
        affected = 0;
        ReportSQLFailure(e, sql, quiet, errorFile);
        // The throw comes after the box and the error-file line but before the log, so a raised
        // failure never reaches the SQL log.
        if (raise) throw DbException(e);
    }
    try {
        WriteSQLLog(sql, QString::number(affected), elapsedSeconds(t0, t1));
    } catch (const std::exception& ex) {
        // A log that cannot be written is reported like a failed statement, but the count stands.
        SetErr(ex);
        if (!quiet)
            ui::msgBox(QStringLiteral("Error %1: %2").arg(Err().number).arg(Err().description), ui::Buttons::OK,
                       ui::Icon::None, QString());
        // With raise, the log failure is passed on to the caller; without it, the statement's
        // count is still returned.
        if (raise) throw;
    }
    return affected;
}
} // namespace

long kw::core::ExecuteSQLOn(const ConnectionPtr& cn, QString& sql, bool quiet, bool raise, QTextStream* errorFile)
{
    // A statement beginning with the word TRUNCATE (upper case, then a blank) runs as a DELETE.
    if (sql.left(9) == QLatin1String("TRUNCATE ")) sql = QStringLiteral("DELETE FROM ") + sql.mid(9);
    // The open check sits inside run, so a missing connection is boxed, written to the error file
    // and raised like any failed statement. Example: "TRUNCATE tblA" runs as "DELETE FROM tblA",
    // while "truncate tblA" is sent unchanged.
    return executeReported(sql, quiet, raise, errorFile, [&](long* affected, DbError* e) {
        if (!cn || !cn->isOpen()) {
            *e = notOpen();
            return false;
        }
        return cn->execute(sql, affected, e);
    });
}

// The values fill the statement's ? marks in order. A DbException from prepare, bind or execute is
// reported like a failed statement. Any other exception leaves without a box or a log line.
long ExecuteBoundSQL(const QString& sql, const QVariantList& values, bool quiet, bool raise, QTextStream* errorFile)
{
    return executeReported(sql, quiet, raise, errorFile, [&](long* affected, DbError* e) {
        if (!g_cnMain || !g_cnMain->isOpen()) {
            *e = notOpen();
            return false;
        }
        try {
            kw::db::Statement st = g_cnMain->prepare(sql);
            st.bind(values);
            *affected = st.execute();
            return true;
        } catch (const DbException& ex) {
            *e = ex.error();
            return false;
        }
    });
}


// The text is copied, so the caller's own string stays unchanged even when a TRUNCATE is
// rewritten.
long ExecuteSQL(const QString& sql, bool quiet, bool raise, QTextStream* errorFile)
{
    QString copy = sql;
    return ExecuteSQL(copy, quiet, raise, errorFile);
}

void ShowOpenRecordsetError(const DbError& e, const QString& sql, bool mainConnection)
{
    SetErr(e);
    if (!FirstTellingInAction(e.fileInTheWay)) return;
    QString text, title;
    // When a file is in the way, the description is already worded for the clerk and is shown
    // alone, while the query goes only to the error log.
    if (!e.fileInTheWay.isEmpty()) {
        // The clerk's words name the file and what to do: the query stays in the error log.
        WriteErrorLog(QStringLiteral("SQL"), QString::number(e.number) + QStringLiteral(": ") + e.description +
                                                 QStringLiteral("\t") + sql);
        ui::msgBox(e.description, ui::Buttons::OK, ui::Icon::Information, QStringLiteral("ERROR"));
        return;
    }
    switch (e.number) {
    case kw::db::errObjectNotSet:
        text = QStringLiteral("Data Base MDB가 선언되지 않았습니다.\r") + sql;
        title = QStringLiteral("MDB 오류");
        break;
    case kw::db::errBadExpression:
        text = QStringLiteral("Jet Data Base Engine의 식을 확인하세요.\r") + sql;
        title = QStringLiteral("Query");
        break;
    case kw::db::errLockedOrMissing:
        text = e.description + u'\r' + sql;
        title = QStringLiteral("MDB 오류");
        break;
    case kw::db::errSyntax:
        // On the main connection a syntax error gets the general special-character message without
        // the query. On any other connection it falls through to show the description with the
        // query.
        if (mainConnection) {
            text = QStringLiteral("입력된 DB 데이터 중 특수문자 또는 지원하지 않는 언어(일본어, 기타 외국어 등)가 존재하거나, 기타 실행오류 입니다. ");
            title = QStringLiteral("Error");
            break;
        }
        [[fallthrough]];
    default:
        text = e.description + u'\r' + sql;
        title = QStringLiteral("ERROR");
        break;
    }
    ui::msgBox(text, ui::Buttons::OK, ui::Icon::Information, title);
}

// A static cursor, or an optimistic or pessimistic lock, asks for a writable recordset. The
// options are ignored and a failure always shows its box. The result is the record count, or -1 on
// failure.
long OpenRecordset(RecordsetPtr& rs, const QString& sql, int cursorType, int lockType, int options)
{
    Q_UNUSED(options);
    const bool writable = cursorType == adOpenStatic || lockType == adLockOptimistic || lockType == adLockPessimistic;
    return kw::core::OpenRecordsetOn(g_cnMain, kw::core::DbKind::Main, rs, sql, writable, true);
}

long OpenBoundRecordset(RecordsetPtr& rs, const QString& sql, const QVariantList& values)
{
    // rs is closed and replaced by an empty recordset first, so after a failure the caller holds
    // an empty recordset and not its old one.
    CloseAdoObject(rs);
    rs = std::make_shared<kw::db::Recordset>();
    DbError e;
    const qint64 t0 = kw::os::tickMs();
    RecordsetPtr opened;
    if (!g_cnMain || !g_cnMain->isOpen()) {
        e = notOpen();
    } else {
        try {
            kw::db::Statement st = g_cnMain->prepare(sql);
            st.bind(values);
            opened = st.query();
        } catch (const DbException& ex) {
            e = ex.error();
        }
    }
    const qint64 t1 = kw::os::tickMs();
    long result = -1;
    if (opened) {
        rs = opened;
        result = rs->recordCount();
    } else {
        // A query that returns nothing without giving a cause still gets a generic failure, so the
        // box always has text.
        if (!e.isError()) e = {kw::db::errFail, QStringLiteral("The statement failed.")};
        ShowOpenRecordsetError(e, sql, true);
    }
    // The log line is written on failure too, with -1 as the result.
    WriteSQLFullLog(sql, QString::number(result), elapsedSeconds(t0, t1), false);
    return result;
}

// Example: codes {3, 15} give "[3,15]", and an empty list gives "[]". The reserve is only an
// estimate of 8 characters per code.
QString CodeSetValue(const QList<long>& codes)
{
    QString s;
    s.reserve(int(codes.size()) * 8 + 2);
    s += u'[';
    for (int i = 0; i < int(codes.size()); ++i) {
        if (i) s += u',';
        s += QString::number(codes[i]);
    }
    s += u']';
    return s;
}

namespace {
// The failure of a connection that is missing or closed, worded per database.
DbError notOpenOn(const ConnectionPtr& cn, kw::core::DbKind kind)
{
    using kw::core::DbKind;
    // For the Address database, a connection object that exists but is closed gets its own number
    // and text, kept apart from a missing one. Any other non-main kind gets the local not-set
    // text.
    if (kind == DbKind::Main) return notOpen();
    if (kind == DbKind::Address && cn) return {3709, QStringLiteral("The connection is closed.")};
    if (kind == DbKind::Address) return {kw::db::errObjectNotSet, QStringLiteral("Object variable not set")};
    return {kw::db::errObjectNotSet, QStringLiteral("개체 변수가 설정되어 있지 않습니다.")};
}
} // namespace

// The result is the record count, or -1 on failure. The cause is copied to *failure when given,
// and the box appears only when showBox is set.
long kw::core::OpenRecordsetOn(const ConnectionPtr& cn, DbKind kind, RecordsetPtr& rs, const QString& sql,
                               bool writable, bool showBox, DbError* failure)
{
    CloseAdoObject(rs);
    rs = std::make_shared<kw::db::Recordset>();
    DbError e;
    const qint64 t0 = kw::os::tickMs();
    RecordsetPtr opened;
    if (!cn || !cn->isOpen()) e = notOpenOn(cn, kind);
    else opened = cn->query(sql, &e, writable);
    // This covers a query that returned no recordset and gave no cause.
    if (!opened && !e.isError()) e = {kw::db::errFail, QStringLiteral("The statement failed.")};
    const qint64 t1 = kw::os::tickMs();
    long result = -1;
    if (opened) {
        rs = opened;
        result = rs->recordCount();
    } else {
        // Only for the Address database is rs left null after a failure; every other kind keeps
        // the empty recordset made above.
        if (kind == DbKind::Address) rs.reset();
        if (failure) *failure = e;
        if (showBox) ShowOpenRecordsetError(e, sql, kind == DbKind::Main);
    }
    // Only queries on the main connection are written to the full SQL log.
    if (kind == DbKind::Main) WriteSQLFullLog(sql, QString::number(result), elapsedSeconds(t0, t1), false);
    return result;
}

namespace {
// Runs a query on the main connection and measures it; raises the failure to the caller.
RecordsetPtr timedQuery(const QString& sql, double* seconds)
{
    // These helpers raise and show nothing; the public caller decides how a failure is reported.
    if (!g_cnMain || !g_cnMain->isOpen()) throw DbException(notOpen());
    DbError e;
    const qint64 t0 = kw::os::tickMs();
    const RecordsetPtr rs = g_cnMain->query(sql, &e);
    *seconds = elapsedSeconds(t0, kw::os::tickMs());
    if (!rs) throw DbException(e);
    return rs;
}

// First column of the first row, Null (invalid) when there is none.
QVariant firstValue(const RecordsetPtr& rs)
{
    // A query with no row, or no column, gives an invalid QVariant, which the callers treat as
    // Null.
    return (rs->eof() || rs->fieldCount() == 0) ? QVariant() : rs->value(0);
}

// The first column of the first row of a query on the main connection, measured; with values, they
// are bound and the row is read straight from the statement, without fetching a recordset.
QVariant timedValue(const QString& sql, double* seconds, const QVariantList& values = {})
{
    // Without values a recordset is fetched and its first field read; with values the single value
    // comes from the prepared statement's scalar.
    if (values.isEmpty()) return firstValue(timedQuery(sql, seconds));
    if (!g_cnMain || !g_cnMain->isOpen()) throw DbException(notOpen());
    const qint64 t0 = kw::os::tickMs();
    kw::db::Statement st = g_cnMain->prepare(sql);
    st.bind(values);
    const QVariant v = st.scalar();
    *seconds = elapsedSeconds(t0, kw::os::tickMs());
    return v;
}

QVariant scalar(const QString& sql, const QVariantList& values = {})
{
    double secs = 0;
    const QVariant v = timedValue(sql, &secs, values);
    // The value itself is logged; this path serves counts and maxima.
    WriteSQLFullLog(sql, v.isNull() ? QString() : v.toString(), secs, false);
    return v;
}

// The value GetSQLValue gives on the main connection ("" for no row or Null), values bound.
QVariant mainValue(const QString& sql, const QVariantList& values)
{
    double secs = 0;
    const QVariant first = timedValue(sql, &secs, values);
    // A missing row or a Null becomes the empty text, so GetSQLValue on the main connection never
    // returns Null.
    const QVariant v = (first.isValid() && !first.isNull()) ? first : QVariant(QString());
    // The value read may be personal data (a resident or phone number): the log keeps only its shape.
    WriteSQLFullLog(sql, v.toString().isEmpty() ? QString() : QStringLiteral("?"), secs, false);
    return v;
}
} // namespace

QVariant GetSQLValue(const QString& sql) { return kw::core::SQLValueOn(g_cnMain, kw::core::DbKind::Main, sql); }

QVariant GetBoundSQLValue(const QString& sql, const QVariantList& values) { return mainValue(sql, values); }

QVariant kw::core::SQLValueOn(const ConnectionPtr& cn, DbKind kind, const QString& sql)
{
    // Other databases are read without timing or logging, and their failures are raised. They
    // follow the same rule of Null to empty text.
    if (kind != DbKind::Main) {
        if (!cn || !cn->isOpen()) throw DbException(notOpenOn(cn, kind));
        DbError e;
        RecordsetPtr rs = cn->query(sql, &e);
        if (!rs) throw DbException(e);
        const QVariant first = firstValue(rs);
        return (first.isValid() && !first.isNull()) ? first : QVariant(QString());
    }
    return mainValue(sql, {});
}

long GetIdentity()
{
    const QString sql = QStringLiteral("SELECT @@Identity");
    double secs = 0;
    // An invalid first value converts to 0, so a missing row gives 0. A failed query raises
    // instead.
    const long id = long(firstValue(timedQuery(sql, &secs)).toLongLong());
    // Unlike the other reads, this one goes to the SQL log and not the full log.
    WriteSQLLog(sql, QString::number(id), secs);
    return id;
}

QString SQLQuote(QString text)
{
    // The text is cut at its first NUL, and each single quote is doubled: it's becomes it''s.
    text = kw::core::UpToNul(text);
    text.replace(u'\'', QStringLiteral("''"));
    return text;
}

void CloseRecordset(RecordsetPtr& rs) { CloseAdoObject(rs); }

void CloseAdoObject(RecordsetPtr& rs)
{
    // close is called only when the state is 1; the pointer is reset in every case, including
    // null.
    if (rs && rs->state() == 1) rs->close();
    rs.reset();
}

void CloseAdoObject(ConnectionPtr& cn)
{
    if (cn && cn->state() == 1) cn->close();
    cn.reset();
}

// Each of these gives False when there is no main connection.
bool BeginTrans() { return g_cnMain && g_cnMain->beginTrans(); }
bool CommitTrans() { return g_cnMain && g_cnMain->commitTrans(); }
bool RollbackTrans() { return g_cnMain && g_cnMain->rollbackTrans(); }

// ---------------------------------------------------------------------------------------------
// Counts, duplicates and next codes
// ---------------------------------------------------------------------------------------------
long GetRecordCount(const QString& table, const QString& condition) { return GetRecordCount(table, condition, {}); }

long GetRecordCount(const QString& table, const QString& condition, const QVariantList& values)
{
    // The condition follows WHERE exactly as given, and values fill its ? marks.
    QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + table;
    if (!condition.isEmpty()) sql += QStringLiteral(" WHERE ") + condition;
    return long(scalar(sql, values).toLongLong());
}

long CountTrimmed(const QString& table, const QString& column, const QString& condition)
{
    return CountTrimmed(table, column, condition, {});
}

long CountTrimmed(const QString& table, const QString& column, const QString& condition, const QVariantList& values)
{
    // The subquery exposes the trimmed column under its own name, so " A01 " counts as "A01". The
    // condition is prefixed with "s.", so it must begin with the column name, and that column is
    // the only one the subquery provides.
    QString sql = QStringLiteral("SELECT COUNT(*) FROM (SELECT TRIM(%1) AS %1 FROM %2) AS s").arg(column, table);
    if (!condition.isEmpty()) sql += QStringLiteral(" WHERE s.") + condition;
    return long(scalar(sql, values).toLongLong());
}

bool CheckDuplicate(const QString& table, const QString& column, const QString& value, const QString& extraCondition,
                    bool ask, const QString& label, const QString& shownValue, bool trimmed)
{
    return CheckDuplicate(table, column, value, extraCondition, {}, ask, label, shownValue, trimmed);
}

// True means "do not register": either a duplicate was found while ask is off, or the clerk
// answered No. False means no duplicate was found, or the clerk chose Yes.
bool CheckDuplicate(const QString& table, const QString& column, const QString& value, const QString& extraCondition,
                    const QVariantList& extraValues, bool ask, const QString& label, const QString& shownValue,
                    bool trimmed)
{
    // The value is bound as it was typed (up to a NUL, as the stored text is cut there).
    QString condition = column + QStringLiteral(" = ?");
    if (!extraCondition.isEmpty()) condition += QStringLiteral(" AND ") + extraCondition;
    QVariantList values{kw::core::UpToNul(value)};
    values += extraValues;
    const long count = trimmed ? CountTrimmed(table, column, condition, values) : GetRecordCount(table, condition, values);
    if (count == 0) return false;
    if (!ask) return true;
    const QString shown = shownValue.isEmpty() ? value : shownValue;
    ui::MsgBoxRequest r;
    r.text = QStringLiteral("『") + shown + QStringLiteral("』는 이미 등록된 ") + label + QStringLiteral("입니다.") +
             QStringLiteral("\r\n\r\n") + QStringLiteral("그래도, 등록하시겠습니까?");
    r.title = QStringLiteral("동일 ") + label + QStringLiteral(" 발견");
    r.buttons = ui::Buttons::YesNo;
    r.icon = ui::Icon::Question;
    // No is the default button, so pressing Enter declines the registration and gives True.
    r.defaultButton = 2;
    return ui::msgBox(r) == ui::vbNo;
}

QString GetNextCode(const QString& table, const QString& column, short width, const QString& prefix,
                    const QString& extraCondition)
{
    // A prefix as long as the width, or longer, leaves no room for digits and is returned as it
    // is.
    if (prefix.size() >= width) return prefix;
    // Example: width 6 with prefix "B" gives n 5, zeros "00000" and nines "99999".
    const int n = width - int(prefix.size());
    const QString zeros(n, u'0'), nines(n, u'9');
    QString sql;
    QVariantList values;
    if (!prefix.isEmpty()) {
        // The prefix is matched as it stands (no character of it is a pattern) and without case, as
        // every text of the program compares: "B" continues a series stored as "b00001".
        sql = QStringLiteral(
                  "SELECT MAX(%1) FROM %2 WHERE SUBSTR(%1, 1, ?) = ? COLLATE NOCASE AND RIGHT(%1, ?) BETWEEN ? AND ?")
                  .arg(column, table);
        values = {int(prefix.size()), prefix, n, zeros, nines};
    } else {
        // Without a prefix only numeric codes exactly n long count. BETWEEN compares text, which
        // the equal lengths make numeric in order.
        sql = QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %1 BETWEEN ? AND ? AND LEN(%1) = ? AND ISNUMERIC(%1)")
                  .arg(column, table);
        values = {zeros, nines, n};
    }
    if (!extraCondition.isEmpty()) sql += QStringLiteral(" AND ") + extraCondition;
    const QVariant max = scalar(sql, values);
    QString code;
    // An empty table, or no matching code, starts the series at 1: for width 6 and prefix "B" that
    // is "B00001".
    if (max.isNull() || !max.isValid()) {
        code = prefix + QStringLiteral("%1").arg(1, n, 10, QChar(u'0'));
    } else {
        // Example: a maximum of "B00041" gives the tail "00041", then 41 + 1, giving "B00042".
        const QString tail = max.toString().right(n);
        bool ok = false;
        const qlonglong num = tail.toLongLong(&ok);
        // A tail that is not a whole number raises instead of guessing a code.
        if (!ok) throw DbException(13, QStringLiteral("형식이 일치하지 않습니다."));
        code = prefix + QStringLiteral("%1").arg(num + 1, n, 10, QChar(u'0'));
    }
    // After "B99999", 99999 + 1 gives "B100000", which is 7 characters, over the width of 6. The
    // box appears and the empty text is returned.
    if (code.size() > width) {
        ui::msgBox(QStringLiteral("해당 순번이 최대값을 넘어 자동으로 값을 구할 수가 없습니다.(") + table + u'.' + column + u')',
                   ui::Buttons::OK, ui::Icon::Information, QString());
        return QString();
    }
    return code;
}

// The result is the column's maximum plus 1, or 1 when the table is empty or the maximum is Null.
// It is -1 when the query fails, with the box already shown.
long TBLNewSEQ(const QString& table, const QString& column)
{
    RecordsetPtr rs;
    try {
        if (OpenRecordset(rs, QStringLiteral("SELECT MAX(%1) FROM %2").arg(column, table)) == -1) {
            CloseRecordset(rs);
            return -1;
        }
        const QVariant v = rs->eof() ? QVariant() : rs->value(0);
        const long result = (v.isNull() || !v.isValid()) ? 1 : long(v.toLongLong()) + 1;
        CloseRecordset(rs);
        return result;
    } catch (const std::exception& e) {
        ShowProcError(e, QStringLiteral("TBLNewSEQ"), QStringLiteral("modMDB_Func"));
        CloseRecordset(rs);
        return -1;
    }
}

bool CheckDataInUse(const QString& table, const QString& column, const QVariant& value, bool isText, const QString& place,
                    bool showMessage, const QString& extraCondition)
{
    // The value is bound: a text as text, anything else as a number (no number matches nothing).
    QString condition = column + QStringLiteral(" = ?");
    QVariant bound;
    // A non-text value that does not convert to a number leaves the bound value Null. "= Null"
    // matches no row, so such a value counts as not in use.
    if (isText) {
        bound = value.toString();
    } else {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (ok) bound = d;
    }
    if (!extraCondition.isEmpty()) condition += QStringLiteral(" AND ") + extraCondition;
    // Any matching row means the value is in use; the message is optional, but the result is True
    // either way.
    if (GetRecordCount(table, condition, {bound}) <= 0) return false;
    if (showMessage)
        ShowInfo(QStringLiteral("해당 데이터가 「") + place + QStringLiteral("」에서 사용중이기 때문에 삭제할 수 없습니다."));
    return true;
}
