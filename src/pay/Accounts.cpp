/*
 * Does the database work of the pay account register on a connection the caller supplies. Fixed
 * SQL texts for the gejung table feed small helpers that prepare, bind, run and time statements
 * into the SQL log, and the public functions the header declares are built on those helpers. Reads
 * turn rows into Account through readAccount; writes share bindInput, so insert and update store
 * the same fields the same way. DeleteAccounts checks and deletes the codes one by one inside a
 * single transaction and rolls everything back at the first refusal.
 */
#include "pay/Accounts.h"
#include "core/db/modMDB_Func.h"
#include "core/db/modSQLLog.h"
#include "core/text/VbConv.h"
#include "platform/db/Transaction.h"
#include "platform/os/Clock.h"

namespace kw::pay {
namespace {
using kw::db::Connection;
using kw::db::DbError;
using kw::db::DbException;


// ?1 appears twice, so the one bound value searches both name and remark. The value is wrapped in
// %, and any % or _ inside it still act as LIKE wildcards. code <> 1 leaves out the reserved row.
const char* const kListSql = R"(SELECT code, slist, bigo, freetax , isection ,ipercent, isystem FROM gejung WHERE (slist LIKE '%' || ?1 || '%' OR bigo LIKE '%' || ?1 || '%') AND code <> 1)";
const char* const kListAllowances = " AND isection = 0 ";
const char* const kListDeductions = " AND isection = 1 ";
// isection DESC puts deductions (1) ahead of allowances (0).
const char* const kListOrder = " ORDER BY isection  DESC  , code ";
// Also selects regularpay and specificationhidden, which readAccount does not read, so LoadAccount
// reads them itself.
const char* const kLoadSql = R"(SELECT slist, bigo, code, isection, freetax , ipercent, isystem, regularpay, specificationhidden FROM gejung  WHERE code = ?)";
const char* const kNameCountSql = R"(SELECT COUNT(*) AS CO FROM gejung WHERE slist = ?)";
// isystem and iord are not written by the insert.
const char* const kInsertSql = R"(INSERT INTO gejung (slist, bigo, isection, freetax, ipercent, regularpay, specificationhidden) VALUES (:slist, :bigo, :isection, :freetax, :ipercent, :regularpay, :hidden))";
// A deduction keeps the regularpay it has: only an allowance counts into the ordinary hourly wage.
const char* const kUpdateSql = R"(UPDATE gejung SET slist = :slist, bigo = :bigo, isection = :isection, freetax = :freetax, ipercent = :ipercent, regularpay = CASE WHEN :isection = 0 THEN :regularpay ELSE regularpay END, specificationhidden = :hidden WHERE code = :code)";
// Counts the pay lines that refer to an account code.
const char* const kUsedSql = R"(SELECT COUNT(*) FROM gejunglist WHERE gcode = ?)";
const char* const kDeleteSql = R"(DELETE FROM gejung WHERE code = ?)";

// tickMs counts milliseconds; 1500 ms gives 1.5.
double secondsSince(qint64 t0) { return double(kw::os::tickMs() - t0) / 1000.0; }

// A query with its values bound, timed into the SQL log with its text.
kw::db::RecordsetPtr query(Connection& cn, const kw::core::BoundQuery& q)
{
    const qint64 t0 = kw::os::tickMs();
    kw::db::RecordsetPtr rs;
    try {
        kw::db::Statement st = cn.prepare(q.sql);
        st.bind(q.values);
        rs = st.query();
    } catch (const DbException&) {
        // A failure is logged with -1 as its row count and rethrown, so callers still receive the
        // DbException.
        WriteSQLFullLog(q.sql, QStringLiteral("-1"), secondsSince(t0), false);
        throw;
    }
    WriteSQLFullLog(q.sql, QString::number(rs->recordCount()), secondsSince(t0), false);
    return rs;
}

// A bound statement that changes data, timed into the SQL log with its text.
long runBound(kw::db::Statement& st)
{
    const qint64 t0 = kw::os::tickMs();
    const long affected = st.execute();
    WriteSQLLog(st.sql(), QString::number(affected), secondsSince(t0));
    return affected;
}

// The first column of a bound count query.
long countBound(kw::db::Statement& st)
{
    const qint64 t0 = kw::os::tickMs();
    // scalar() gives the first column of the first row; here that is the COUNT.
    const long n = long(st.scalar().toLongLong());
    WriteSQLFullLog(st.sql(), QString::number(n), secondsSince(t0), false);
    return n;
}

// The values an insert and an update of an account both write; texts up to a pasted NUL.
kw::db::Statement& bindInput(kw::db::Statement& st, const AccountInput& in)
{
    // Both texts are cut at a NUL, and the rate is rounded by Round15, the same rounding RateText
    // uses for display. :regularpay is left to each caller, because insert and update treat it
    // differently.
    return st.bind(QStringLiteral(":slist"), kw::core::UpToNul(in.name))
        .bind(QStringLiteral(":bigo"), kw::core::UpToNul(in.remark))
        .bind(QStringLiteral(":isection"), in.section == SectionDeduction ? 1 : 0)
        .bind(QStringLiteral(":freetax"), in.freetax)
        .bind(QStringLiteral(":ipercent"), kw::text::Round15(in.rate))
        .bind(QStringLiteral(":hidden"), in.specificationhidden);
}

Account readAccount(const kw::db::Recordset& rs)
{
    Account a;
    a.code = long(rs.value(QStringLiteral("code")).toLongLong());
    a.slist = rs.text(QStringLiteral("slist"));
    a.bigo = rs.text(QStringLiteral("bigo"));
    a.isection = rs.value(QStringLiteral("isection")).toInt();
    a.freetax = rs.value(QStringLiteral("freetax")).toInt();
    a.ipercent = rs.value(QStringLiteral("ipercent")).toDouble();
    a.isystem = rs.value(QStringLiteral("isystem")).toInt();
    return a;
}
} // namespace

QString CareAccountName() { return QStringLiteral("요양보험"); }

QStringList TaxTypeTexts()
{
    return {QStringLiteral("과세(4대보험,갑근세 적용)"), QStringLiteral("비과세(4대보험,갑근세 미적용)"), QStringLiteral("미공제(세금과 무관하게 지급되는 급여)"),
            QStringLiteral("갑근세,고용보험만 적용"), QStringLiteral("국민연금만 미적용료")};
}

// 'g' with 15 significant digits drops trailing zeros, which gives the header's "4.5" and "0".
QString RateText(double rate) { return QString::number(kw::text::Round15(rate), 'g', 15); }

bool ParseRate(const QString& text, double* rate)
{
    // A blank field means rate 0 and counts as valid; any other text is accepted only when
    // IsNumericText parses it.
    if (text.trimmed().isEmpty()) {
        *rate = 0;
        return true;
    }
    return kw::text::IsNumericText(text, rate);
}

QString RegisterMemo(const Account& a)
{
    // Statutory rows show their rate in place of the remark.
    if (a.isystem == 1) return QStringLiteral("적용률 : ") + RateText(a.ipercent) + QLatin1Char('%');
    return a.bigo;
}

kw::core::BoundQuery AccountListSql(const QString& text, int filter)
{
    QString sql = QString::fromUtf8(kListSql);
    if (filter == FilterAllowances) sql += QLatin1String(kListAllowances);
    else if (filter == FilterDeductions) sql += QLatin1String(kListDeductions);
    // The search text is the only bound value. The filter only chooses between fixed fragments, so
    // no typed text enters the SQL itself.
    return {sql + QLatin1String(kListOrder), {kw::core::UpToNul(text)}};
}

QVector<Account> ListAccounts(Connection& cn, const QString& text, int filter)
{
    kw::db::RecordsetPtr rs = query(cn, AccountListSql(text, filter));
    QVector<Account> out;
    out.reserve(int(rs->recordCount()));
    for (; !rs->eof(); rs->moveNext()) out.append(readAccount(*rs));
    return out;
}

std::optional<Account> LoadAccount(Connection& cn, long code)
{
    kw::db::RecordsetPtr rs = query(cn, {QString::fromUtf8(kLoadSql), {qlonglong(code)}});
    // No row means no account with that code.
    if (rs->eof()) return std::nullopt;
    Account a = readAccount(*rs);
    a.regularpay = rs->value(QStringLiteral("regularpay")).toInt();
    a.specificationhidden = rs->value(QStringLiteral("specificationhidden")).toInt();
    return a;
}

bool NameOnly(Connection& cn, const QString& name)
{
    kw::db::Statement st = cn.prepare(QString::fromUtf8(kNameCountSql));
    st.bind(1, kw::core::UpToNul(name));
    // Compares exact names across every row, the reserved and statutory rows included.
    return countBound(st) == 0;
}

long InsertAccount(Connection& cn, const AccountInput& in)
{
    // A deduction is inserted with regularpay 0 whatever the input says.
    const int regular = in.section == SectionAllowance ? in.regularpay : 0;
    kw::db::Statement st = cn.prepare(QString::fromUtf8(kInsertSql));
    bindInput(st, in).bind(QStringLiteral(":regularpay"), regular);
    // When no row was written, 0 is returned rather than lastInsertId().
    if (runBound(st) < 1) return 0;
    return long(cn.lastInsertId());
}

long UpdateAccount(Connection& cn, long code, const AccountInput& in)
{
    kw::db::Statement st = cn.prepare(QString::fromUtf8(kUpdateSql));
    // regularpay is bound as given here; the CASE in kUpdateSql keeps a deduction's stored value.
    bindInput(st, in).bind(QStringLiteral(":regularpay"), in.regularpay).bind(QStringLiteral(":code"), qlonglong(code));
    return runBound(st);
}

DeleteRefusal CheckAccountDeletable(Connection& cn, long code)
{
    // The cheap checks come first: 0 and the protected codes are refused without a query, and only
    // then is usage counted.
    if (code == 0) return DeleteRefusal::NoSelection;
    if (IsProtectedAccount(code)) return DeleteRefusal::Protected;
    kw::db::Statement used = cn.prepare(QString::fromUtf8(kUsedSql));
    used.bind(1, qlonglong(code));
    if (countBound(used) > 0) return DeleteRefusal::InUse;
    return DeleteRefusal::None;
}

DeleteResult DeleteAccounts(Connection& cn, const QVector<long>& codes)
{
    DeleteResult result;
    kw::db::Transaction tx(cn);
    for (long code : codes) {
        // Checked again inside the transaction: another PC may have used the account meanwhile.
        DeleteRefusal why = CheckAccountDeletable(cn, code);
        if (why == DeleteRefusal::None) {
            kw::db::Statement del = cn.prepare(QString::fromUtf8(kDeleteSql));
            del.bind(1, qlonglong(code));
            // A row that vanished between the check and the delete counts as NotFound.
            if (runBound(del) < 1) why = DeleteRefusal::NotFound;
        }
        if (why != DeleteRefusal::None) {
            // The rollback also undoes the deletes already made, hence the cleared list. With
            // codes {10, 11, 3}, 10 and 11 are deleted, 3 is Protected, everything is rolled back,
            // deleted ends up empty and refusedCode is 3.
            tx.rollback();
            result.deleted.clear();
            result.refusal = why;
            result.refusedCode = code;
            return result;
        }
        result.deleted.append(code);
    }
    // Reached only when every code passed; an empty list commits at once and returns an empty
    // result with no refusal.
    tx.commit();
    return result;
}

} // namespace kw::pay
