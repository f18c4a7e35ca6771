/*
 * Builds the pay list statement from the search strip's filter, reads its rows into PaylistRecord
 * values, and reads the account lines of all listed records in one statement grouped by pay code.
 * From these it derives each row's shown amounts, its allowance summary and note, and its
 * bank-transfer order; it also deletes records with their lines. The head query's column positions
 * are fixed and are read by index in LoadPaylist and ReadPayColumns. BuildPaylistSql only appends
 * " AND ..." conditions and an ORDER BY, so the head must end inside its WHERE clause.
 */
#include "reports/PaylistQuery.h"
#include "core/db/modMDB_Func.h"
#include "core/text/VbConv.h"
#include "reports/FieldValues.h"
#include "platform/db/Transaction.h"
#include "reports/modPaylist.h"

namespace kw::reports {

namespace {

// Columns 0..3 are staff data, 4..17 the pay columns that ReadPayColumns reads, and 18..22 the
// bank fields, emaildate and sa_bigo. The join on gubun means a staff row whose f_gubun matches no
// gubun row gives no list row.
const QString kPaylistHead = QStringLiteral(R"(
    SELECT s.code, s.hname, b.bname, m.pname, p.code, p.sdate, p.basicost,
           p.sacost, p.bocost, p.sucost, p.tocost, p.freecost, p.bagocost, p.sugocost, p.gocost, comcost, p.recost, p.bigo,
           s.banknum, s.bank, s.bankself,
           p.emaildate,
           p.sa_bigo
    FROM staff AS s, bstation AS b, promotion AS m, gubun AS g, paylist AS p
    WHERE s.code <> 1
      AND s.f_station = b.code
      AND s.f_promotion = m.code
      AND s.f_gubun = g.code
      AND s.code = p.scode)");

// Date sorts newest first; the other keys sort ascending.
QString sortKey(PaylistKey k)
{
    switch (k) {
    case PaylistKey::Date: return QStringLiteral("p.sdate desc");
    case PaylistKey::Dept: return QStringLiteral("b.bname");
    case PaylistKey::Position: return QStringLiteral("m.pname");
    case PaylistKey::Name: return QStringLiteral("s.hname");
    }
    return QString();
}

} // namespace

BoundSql BuildPaylistSql(const PaylistFilter& f)
{
    BoundSql q{kPaylistHead, {}};
    QString& sql = q.sql;
    if (!f.showHiddenStaff) sql += QStringLiteral(" AND s.hidden <> 1");
    if (f.excludeLeftStaff) sql += QStringLiteral(" AND s.quitjob = 0");
    if (f.deptCode != 0) {
        // A department code of 0 adds no condition; any other code adds an equal or not-equal test
        // on its bound value.
        sql += f.deptExclude ? QStringLiteral(" AND s.f_station <> ?") : QStringLiteral(" AND s.f_station = ?");
        q.values << qint64(f.deptCode);
    }

    // The typed word is matched anywhere in the column; the window's "제외" turns the match round.
    const QString word = UpToNul(f.searchText);
    const QString like = f.searchExclude ? QStringLiteral(" NOT LIKE") : QStringLiteral(" LIKE");
    auto fieldCondition = [&](const char* column) {
        // The pattern is built in SQL around the bound word rather than spliced into the text. "%"
        // and "_" inside the word still act as LIKE wildcards. With an empty word, LIKE matches
        // every non-Null value and NOT LIKE matches none.
        sql += QStringLiteral(" AND ") + QString::fromUtf8(column) + like + QStringLiteral(" '%' || ? || '%'");
        q.values << word;
    };
    switch (f.searchField) {
    case SearchAll:
        // "All" adds a condition only for a non-empty word, and it ignores searchExclude.
        if (!word.isEmpty())
            AddContainsAny(q, {QStringLiteral("b.bname"), QStringLiteral("m.pname"), QStringLiteral("g.gname"),
                               QStringLiteral("s.hname"), QStringLiteral("s.sacode"), QStringLiteral("s.payselect")},
                           word);
        break;
    case SearchDept: fieldCondition("b.bname"); break;
    case SearchPosition: fieldCondition("m.pname"); break;
    case SearchName: fieldCondition("s.hname"); break;
    case SearchClass: fieldCondition("g.gname"); break;
    case SearchStaffNo: fieldCondition("s.sacode"); break;
    case SearchPayType: fieldCondition("s.payselect"); break;
    case SearchNetPay:
        // The typed text goes through Val and Round15, so "1500000" with compare 0 adds "p.recost
        // >= 1500000". Any other compare value adds nothing.
        if (f.netPayCompare == 0 || f.netPayCompare == 1) {
            sql += f.netPayCompare == 0 ? QStringLiteral(" AND p.recost >= ?") : QStringLiteral(" AND p.recost <= ?");
            q.values << kw::text::Round15(kw::text::Val(f.searchText));
        }
        break;
    default: break;
    }

    // Pay dates are months: only the "YYYY-MM" of the two dates count.
    auto between = [&](const char* column, const QString& from, const QString& to) {
        sql += QStringLiteral(" AND ") + QString::fromUtf8(column) + QStringLiteral(" BETWEEN ? AND ?");
        q.values << from << to;
    };
    switch (f.dateKind) {
    case DatePayDate:
    // Pay date and pay month both compare sdate by month; entry and leave dates are compared as
    // the full dates given.
    case DatePayMonth: between("p.sdate", f.dateFrom.left(7), f.dateTo.left(7)); break;
    case DateEntry: between("s.staff_in", f.dateFrom, f.dateTo); break;
    case DateLeave: between("s.staff_out", f.dateFrom, f.dateTo); break;
    default: break;
    }

    // keyOrder always holds four keys, so ORDER BY always lists four terms; a key repeated in
    // keyOrder is repeated here.
    QStringList keys;
    for (PaylistKey k : f.keyOrder) keys << sortKey(k);
    sql += QStringLiteral(" ORDER BY ") + keys.join(QStringLiteral(", "));
    return q;
}

// set maps grid column 5..14 to index 0..9. The checks run in this order, so excludeAllowances
// wins over the star mode. Example: with sucost 100, sacost 200 and bocost 300, a is 600. The
// default mode shows 600 in column 8 and tocost + comcost as gross. excludeAllowances shows tocost
// - 600 as gross and recost - 600 - comcost + sugocost as net. The star mode applies only to
// records whose saBigo starts with "*"; it takes sacost out of gross and net and shows only sucost
// + bocost in column 8.
std::array<std::optional<double>, 10> PaylistAmounts(const PaylistRecord& r, const PaylistModes& m)
{
    std::array<std::optional<double>, 10> c;
    auto set = [&](int col, std::optional<double> v) { c[size_t(col - 5)] = v; };
    const double a = r.sucost + r.sacost + r.bocost;
    set(5, r.basicost);
    set(6, r.freecost);
    set(7, r.basicost + r.freecost);
    set(11, r.bagocost);
    if (m.excludeAllowances) {
        set(8, std::nullopt);
        set(9, std::nullopt);
        set(10, r.tocost - a);
        set(12, std::nullopt);
        set(13, r.gocost - r.sugocost);
        set(14, r.recost - a - r.comcost + r.sugocost);
    } else if (m.excludeStarBonus && m.special && r.saBigo.startsWith(QLatin1Char('*'))) {
        set(8, r.sucost + r.bocost);
        set(9, r.comcost);
        set(10, r.tocost - r.sacost);
        set(12, r.sugocost);
        set(13, r.gocost);
        set(14, r.recost - r.sacost);
    } else {
        set(8, a);
        set(9, r.comcost);
        set(10, r.tocost + r.comcost);
        set(12, r.sugocost);
        set(13, r.gocost);
        set(14, r.recost);
    }
    return c;
}

QString PaylistAccountText(const PaylistRecord& r)
{
    // For example, "111-22", "Bank" and "Holder" give "111-22(Bank,Holder)".
    return r.banknum + QLatin1Char('(') + r.bank + QLatin1Char(',') + r.bankself + QLatin1Char(')');
}

// Reads 14 consecutive columns: code, sdate, the 11 amounts in kAmounts-like order, and bigo at
// first + 13. From LoadPaylist, first is 4, so bigo is column 17.
void ReadPayColumns(const kw::db::Recordset& rs, int first, PaylistRecord& r)
{
    r.payCode = long(FieldNumber(rs, first));
    r.sdate = FieldText(rs, first + 1);
    double* const amounts[] = {&r.basicost, &r.sacost,   &r.bocost, &r.sucost,  &r.tocost, &r.freecost,
                               &r.bagocost, &r.sugocost, &r.gocost, &r.comcost, &r.recost};
    int i = first + 2;
    for (double* a : amounts) *a = FieldNumber(rs, i++);
    r.bigo = FieldText(rs, i);
}

bool LoadPaylist(const BoundSql& query, QVector<PaylistRecord>& out)
{
    out.clear();
    RecordsetPtr rs;
    const long n = OpenBoundRecordset(rs, query.sql, query.values);
    // A negative count means the statement failed; out was already cleared.
    if (n < 0) return false;
    out.reserve(int(n));
    for (; !rs->eof(); rs->moveNext()) {
        PaylistRecord r;
        r.staffCode = long(FieldNumber(*rs, 0));
        r.hname = FieldText(*rs, 1);
        r.bname = FieldText(*rs, 2);
        r.pname = FieldText(*rs, 3);
        ReadPayColumns(*rs, 4, r);
        r.banknum = FieldText(*rs, 18);
        r.bank = FieldText(*rs, 19);
        r.bankself = FieldText(*rs, 20);
        r.emaildate = FieldText(*rs, 21);
        r.saBigo = FieldText(*rs, 22);
        out.push_back(r);
    }
    CloseRecordset(rs);
    return true;
}

QHash<long, QVector<PayLine>> LoadPayLines(const QVector<long>& payCodes)
{
    // All codes go in as one bound value that json_each expands. The order by pay code, section,
    // tax type and line key keeps each category's lines together, which BuildAllowanceSummary's
    // headers depend on.
    static const QString kSql = QStringLiteral(R"(SELECT g.paycode, g.code, g.gcode, g.gcost, g.isection, g.freetax, n.slist
                                                  FROM gejunglist AS g, gejung AS n
                                                  WHERE g.gcode = n.code AND g.paycode IN (SELECT value FROM json_each(?))
                                                  ORDER BY g.paycode, g.isection, g.freetax, g.code)");
    QHash<long, QVector<PayLine>> lines;
    // An empty list runs no statement; a failed statement also returns an empty map, so every row
    // then gets an empty summary.
    if (payCodes.isEmpty()) return lines;
    RecordsetPtr rs;
    if (OpenBoundRecordset(rs, kSql, {CodeSetValue(payCodes)}) < 0) return lines;   // the rows keep an empty summary
    for (; !rs->eof(); rs->moveNext()) {
        PayLine l;
        l.code = long(FieldNumber(*rs, 1));
        l.gcode = long(FieldNumber(*rs, 2));
        l.gcost = FieldNumber(*rs, 3);
        l.isection = int(FieldNumber(*rs, 4));
        l.freetax = int(FieldNumber(*rs, 5));
        l.slist = FieldText(*rs, 6);
        lines[long(FieldNumber(*rs, 0))].push_back(l);
    }
    CloseRecordset(rs);
    return lines;
}

// A line that matches none of the four sets (for example section 0 with tax type 3) keeps the
// previous line's category. Before any set is met the category is empty: such lines get no header
// in the note and are left out of the summary. The summary collects only "수당" lines, as "* A :
// 1,000, * B : 2,000".
AllowanceSummary BuildAllowanceSummary(const QVector<PayLine>& lines, int decimals, bool special)
{
    AllowanceSummary out;
    QString category, lastHeader;
    bool firstItem = true;
    for (const PayLine& l : lines) {
        QString set;
        if (l.isection == 0 && l.freetax == 0) set = QStringLiteral("수당");
        else if (l.isection == 0 && l.freetax == 1) set = QStringLiteral("비과세");
        else if (l.isection == 0 && l.freetax == 2) set = QStringLiteral("미공제");
        else if (l.isection == 1) set = QStringLiteral("공제");
        const bool setHere = !set.isEmpty();
        if (setHere) category = set;

        const QString amount = FormatListAmount(l.gcost, decimals);
        const QString item = l.slist + QStringLiteral(" : ") + amount;
        if (category == QStringLiteral("수당")) {
            out.summary += (firstItem ? QStringLiteral("* ") : QStringLiteral(", * ")) + item;
            firstItem = false;
        }
        if (special) {
            if (category != lastHeader) {
                // A header is added each time the category changes. Its dash runs are 14 on each
                // side for 비과세 and 미공제 and 16 otherwise. Headers and items are separated by CR LF.
                const bool narrow =
                    setHere && (category == QStringLiteral("비과세") || category == QStringLiteral("미공제"));
                const QString dashes(narrow ? 14 : 16, QLatin1Char('-'));
                const QString header = dashes + QLatin1Char('[') + category + QLatin1Char(']') + dashes;
                out.note += out.note.isEmpty() ? header : QStringLiteral("\r\n") + header;
                lastHeader = category;
            }
            out.note += QStringLiteral("\r\n* ") + item;
        }
    }
    return out;
}

BankTransferRow MakeBankTransferRow(const PaylistRecord& r)
{
    BankTransferRow b;
    b.bank = r.bank;
    b.account = r.banknum;
    // Hyphens are dropped, so "123-45-678" becomes "12345678".
    b.account.remove(QLatin1Char('-'));
    b.amount = r.recost;
    b.holder = r.bankself;
    if (!r.sdate.isEmpty())
        b.receiverText = QString::number(qint64(kw::text::Val(r.sdate.right(2)))) + QStringLiteral("월급여KWSOFT");
    b.senderText = r.hname;
    return b;
}

PayDeleteResult DeletePayRecords(const QVector<long>& payCodes)
{
    PayDeleteResult result;
    if (!g_cnMain) throw kw::db::DbException(kw::db::errObjectNotSet, QStringLiteral("데이터베이스가 열려 있지 않습니다."));
    static const QString kDeleteRecord = QStringLiteral("DELETE FROM paylist WHERE code = ?");
    static const QString kDeleteLines = QStringLiteral("DELETE FROM gejunglist WHERE paycode = ?");
    kw::db::Transaction tx(*g_cnMain);
    // Code 0 is skipped. A code given twice is deleted the first time and reported missing the
    // second, because the second delete touches no row.
    for (long code : payCodes) {
        if (code == 0) continue;
        const long n = g_cnMain->prepare(kDeleteRecord).bind(1, qint64(code)).execute();
        // The lines are deleted only after their record was, so a missing record's lines stay.
        if (n == 0) {
            result.missing.push_back(code);
            continue;
        }
        g_cnMain->prepare(kDeleteLines).bind(1, qint64(code)).execute();
        result.deleted.push_back(code);
    }
    // The commit is reached only after every code has run; a statement that throws leaves the loop
    // before it.
    tx.commit();
    return result;
}

} // namespace kw::reports
