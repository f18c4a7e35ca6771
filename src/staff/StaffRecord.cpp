/*
 * Loads, saves, lists and deletes employees in the staff table, and checks their values before a
 * save. LoadStaffRecord fills a StaffRecord from one row by column name. SaveStaffRecord turns
 * columnValues into an INSERT or an UPDATE and runs the row check, the staff-number check and the
 * write in one transaction; it then copies the new code and the pay word back into the record.
 * FirstStaffValueNotHeld finds a number a column cannot hold, and StoredStaffId with the compare
 * helpers gives staff_id one stored form and one compared form. DeleteStaff removes an employee
 * together with the rows of every detail table; code 1 is the reserved row, left out of ListStaff
 * and never deleted.
 */
#include "staff/StaffRecord.h"
#include "core/db/modMDB_Func.h"
#include "core/text/VbConv.h"
#include "core/text/modVerifyRule.h"
#include "platform/db/Transaction.h"
#include "staff/StaffCommon.h"
#include "staff/StaffDb.h"
#include <QStringList>
#include <cmath>
#include <limits>

namespace kw::staff {

namespace {

// The row is selected by code alone, and LoadStaffRecord reads the columns by name, so their order
// here does not matter.
const QString kLoadSql = QStringLiteral(
    R"(SELECT code, sacode, hname, cname, ename, staff_id, hp, staff_in, zipcode, add1, add2, email, style, f_gubun,
 f_in, suendday, f_station, f_promotion, staff_out, outreason, birth, sex, blood, marry, marryday, etcday, tel, fax,
 paynum, payselect, payyear, yeardiv, basicyear, paymon, basicmon, basictime, paytime, gugmin, gugnum, gugnum1,
 gugnum2, goyong, bank, bankself, banknum, wife, children, family, picload, bigo, birthsm, etcsm, marrysm, poptax,
 compay, QuitJob, in_retire_pay, notax1, notax2, notax3, notax4, regularpay, thismonthyn, hidden, thismonthtotal
 FROM staff AS s WHERE code = ?)");

// The inner join on bstation and promotion lists only employees whose department and position
// codes have a row; %1 takes ListStaff's extra conditions, each of which starts with AND.
const QString kBriefSql = QStringLiteral(
    R"(SELECT s.code, s.sacode, s.hname, b.bname, p.pname, s.payselect, s.hidden, s.quitjob
 FROM staff AS s, bstation AS b, promotion AS p
 WHERE s.f_station = b.code AND s.f_promotion = p.code AND s.code <> 1%1
 ORDER BY s.f_station, s.f_promotion, s.sacode)");

QString t(const kw::db::Recordset& rs, const char* name) { return rs.value(QLatin1String(name)).toString(); }
double d(const kw::db::Recordset& rs, const char* name) { return rs.value(QLatin1String(name)).toDouble(); }
// A whole number of a code or flag column; a value beyond the type's range stays at its end
// (a flag stays set), never wraps round into another number.
template <class T>
T whole(const kw::db::Recordset& rs, const char* name)
{
    // NaN becomes 0; for an int, 3e10 stays at 2147483647 and -3e10 stays at the type's minimum.
    const double v = d(rs, name);
    if (std::isnan(v)) return 0;
    if (v <= double(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    if (v >= double(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    return T(v);
}
int i(const kw::db::Recordset& rs, const char* name) { return whole<int>(rs, name); }
long l(const kw::db::Recordset& rs, const char* name) { return whole<long>(rs, name); }

// Column = value pairs of both statements, in the order the editor writes them.
QList<QPair<QString, QVariant>> columnValues(const StaffRecord& r)
{
    // Both statements use this one list for the column names and the bound values, so the two
    // always stay in step. code, hidden and thismonthtotal are not in it. payselect is derived
    // from paynum rather than taken from r.payselect, and compay is always written as 0.
    auto txt = [](const QString& v) { return TextValue(v); };
    auto num = [](double v) { return NumberValue(v); };
    return {
        {QStringLiteral("sacode"), txt(r.sacode)},
        {QStringLiteral("hname"), txt(r.hname)},
        {QStringLiteral("staff_id"), txt(r.staff_id)},
        {QStringLiteral("cname"), txt(r.cname)},
        {QStringLiteral("ename"), txt(r.ename)},
        {QStringLiteral("hp"), txt(r.hp)},
        {QStringLiteral("tel"), txt(r.tel)},
        {QStringLiteral("fax"), txt(r.fax)},
        {QStringLiteral("zipcode"), txt(r.zipcode)},
        {QStringLiteral("add1"), txt(r.add1)},
        {QStringLiteral("add2"), txt(r.add2)},
        {QStringLiteral("email"), txt(r.email)},
        {QStringLiteral("bigo"), txt(r.bigo)},
        {QStringLiteral("outreason"), txt(r.outreason)},
        {QStringLiteral("sex"), txt(r.sex)},
        {QStringLiteral("picload"), txt(r.picload)},
        {QStringLiteral("blood"), txt(r.blood)},
        {QStringLiteral("style"), txt(r.style)},
        {QStringLiteral("f_gubun"), num(r.f_gubun)},
        {QStringLiteral("f_station"), num(r.f_station)},
        {QStringLiteral("f_promotion"), num(r.f_promotion)},
        {QStringLiteral("marry"), txt(r.marry)},
        {QStringLiteral("staff_in"), txt(r.staff_in)},
        {QStringLiteral("staff_out"), txt(r.staff_out)},
        {QStringLiteral("suendday"), txt(r.suendday)},
        {QStringLiteral("birth"), txt(r.birth)},
        {QStringLiteral("etcday"), txt(r.etcday)},
        {QStringLiteral("marryday"), txt(r.marryday)},
        {QStringLiteral("birthsm"), num(r.birthsm)},
        {QStringLiteral("etcsm"), num(r.etcsm)},
        {QStringLiteral("marrysm"), num(r.marrysm)},
        {QStringLiteral("paynum"), num(r.paynum)},
        {QStringLiteral("payselect"), txt(PaySelectWord(r.paynum))},
        {QStringLiteral("payyear"), num(r.payyear)},
        {QStringLiteral("yeardiv"), num(r.yeardiv)},
        {QStringLiteral("basicyear"), num(r.basicyear)},
        {QStringLiteral("basicmon"), num(r.basicmon)},
        {QStringLiteral("basictime"), num(r.basictime)},
        {QStringLiteral("paytime"), num(r.paytime)},
        {QStringLiteral("gugmin"), num(r.gugmin)},
        {QStringLiteral("gugnum"), num(r.gugnum)},
        {QStringLiteral("gugnum1"), num(r.gugnum1)},
        {QStringLiteral("gugnum2"), num(r.gugnum2)},
        {QStringLiteral("goyong"), num(r.goyong)},
        {QStringLiteral("bank"), txt(r.bank)},
        {QStringLiteral("banknum"), txt(r.banknum)},
        {QStringLiteral("bankself"), txt(r.bankself)},
        {QStringLiteral("wife"), num(r.wife)},
        {QStringLiteral("children"), num(r.children)},
        {QStringLiteral("family"), num(r.family)},
        {QStringLiteral("poptax"), num(r.poptax)},
        {QStringLiteral("QuitJob"), num(r.quitjob)},
        {QStringLiteral("compay"), num(0)},
        {QStringLiteral("in_retire_pay"), num(r.in_retire_pay)},
        {QStringLiteral("notax1"), num(r.notax[0])},
        {QStringLiteral("notax2"), num(r.notax[1])},
        {QStringLiteral("notax3"), num(r.notax[2])},
        {QStringLiteral("notax4"), num(r.notax[3])},
        {QStringLiteral("regularpay"), num(r.regularpay)},
        {QStringLiteral("thismonthyn"), num(r.thismonthyn)},
    };
}

} // namespace

// Any paynum other than 0, 1 and 2 gives an empty word, so payselect is stored empty.
QString PaySelectWord(int paynum)
{
    switch (paynum) {
    case 0: return QStringLiteral("연봉");
    case 1: return QStringLiteral("월급");
    case 2: return QStringLiteral("시급");
    }
    return QString();
}

QString StoredStaffId(const QString& typed)
{
    // Text that IDNo_Check rejects is stored as typed. Accepted text loses its hyphens and outer
    // spaces and is regrouped as the first six and last seven characters: 1234561234567 becomes
    // 123456-1234567.
    if (!IDNo_Check(typed)) return typed;
    const QString digits = QString(typed).remove(QLatin1Char('-')).trimmed();
    return digits.left(6) + QLatin1Char('-') + digits.right(7);
}

// The column and the value both drop their hyphens, so a stored 123456-1234567 and a typed
// 1234561234567 compare equal.
QString StaffIdCompareColumn() { return QStringLiteral("REPLACE(staff_id, '-', '')"); }

QString StaffIdCompareValue(const QString& number) { return QString(number).remove(QLatin1Char('-')); }

// The value is shown through NumberAsStored, the same form PlainNumber uses for values a box
// cannot hold.
QString StaffValueNotHeld::message() const
{
    return QStringLiteral("[%1]의 값 %2은(는) 이 항목에 저장할 수 없는 값입니다.\n값을 다시 입력하세요.")
        .arg(caption, kw::text::NumberAsStored(value));
}

// Fields are checked in the listed order, and the first one not held is returned. A null checked
// tests every field; otherwise the columns it rejects are skipped.
std::optional<StaffValueNotHeld> FirstStaffValueNotHeld(const StaffRecord& r,
                                                        const std::function<bool(const QString& column)>& checked)
{
    // digits > 0: a whole number of at most that many digits; 0: an amount or hours.
    struct Field {
        const char* column;
        const char* caption;
        double value;
        int digits;
    };
    const Field fields[] = {
        {"gugmin", "국민연금등급", r.gugmin, 3},         {"children", "20세이하자녀수", r.children, 3},
        {"gugnum1", "건강보험증번호", r.gugnum1, 3},     {"gugnum2", "건강보험증번호", r.gugnum2, 10},
        {"family", "기타부양가족수", r.family, 2},       {"gugnum", "기준소득월액", r.gugnum, 0},
        {"payyear", "연봉", r.payyear, 0},               {"yeardiv", "분모", r.yeardiv, 0},
        {"basicyear", "기본급", r.basicyear, 0},         {"basicmon", "월기본금", r.basicmon, 0},
        {"basictime", "시간당임금", r.basictime, 0},     {"paytime", "한달평균근로시간", r.paytime, 0},
        {"notax1", "교통비", r.notax[0], 0},             {"notax2", "식대", r.notax[1], 0},
        {"notax3", "육아수당", r.notax[2], 0},           {"notax4", "직책수당", r.notax[3], 0},
    };
    for (const Field& f : fields) {
        const QString column = QString::fromLatin1(f.column);
        if (checked && !checked(column)) continue;
        // With digits 3, 999 is held, but 1000, any NaN and any infinity are not; digits 0 leaves
        // the decision to IsHeldNumber.
        const bool held = f.digits > 0 ? std::isfinite(f.value) && std::abs(f.value) < std::pow(10.0, f.digits)
                                       : kw::text::IsHeldNumber(f.value);
        if (!held) return StaffValueNotHeld{column, QString::fromUtf8(f.caption), f.value};
    }
    return std::nullopt;
}

bool LoadStaffRecord(long code, StaffRecord& r)
{
    auto rs = db::Query(kLoadSql, {qlonglong(code)});
    // When no row matches, the function returns false and leaves r untouched.
    if (rs->eof()) return false;
    const kw::db::Recordset& x = *rs;
    // Codes and flags are read through l and i, so they saturate rather than wrap; amounts are
    // read through d and texts through t.
    r.code = l(x, "code");
    r.sacode = t(x, "sacode");
    r.hname = t(x, "hname");
    r.cname = t(x, "cname");
    r.ename = t(x, "ename");
    r.staff_id = t(x, "staff_id");
    r.hp = t(x, "hp");
    r.tel = t(x, "tel");
    r.fax = t(x, "fax");
    r.zipcode = t(x, "zipcode");
    r.add1 = t(x, "add1");
    r.add2 = t(x, "add2");
    r.email = t(x, "email");
    r.bigo = t(x, "bigo");
    r.outreason = t(x, "outreason");
    r.style = t(x, "style");
    r.sex = t(x, "sex");
    r.blood = t(x, "blood");
    r.marry = t(x, "marry");
    r.f_gubun = l(x, "f_gubun");
    r.f_station = l(x, "f_station");
    r.f_promotion = l(x, "f_promotion");
    r.staff_in = t(x, "staff_in");
    r.staff_out = t(x, "staff_out");
    r.suendday = t(x, "suendday");
    r.birth = t(x, "birth");
    r.etcday = t(x, "etcday");
    r.marryday = t(x, "marryday");
    r.picload = t(x, "picload");
    r.birthsm = i(x, "birthsm");
    r.etcsm = i(x, "etcsm");
    r.marrysm = i(x, "marrysm");
    r.paynum = i(x, "paynum");
    r.payselect = t(x, "payselect");
    r.payyear = d(x, "payyear");
    r.yeardiv = d(x, "yeardiv");
    r.basicyear = d(x, "basicyear");
    r.basicmon = d(x, "basicmon");
    r.basictime = d(x, "basictime");
    r.paytime = d(x, "paytime");
    r.gugmin = d(x, "gugmin");
    r.gugnum = d(x, "gugnum");
    r.gugnum1 = d(x, "gugnum1");
    r.gugnum2 = d(x, "gugnum2");
    r.goyong = i(x, "goyong");
    r.bank = t(x, "bank");
    r.bankself = t(x, "bankself");
    r.banknum = t(x, "banknum");
    r.wife = i(x, "wife");
    r.children = d(x, "children");
    r.family = d(x, "family");
    r.poptax = i(x, "poptax");
    r.quitjob = i(x, "QuitJob");
    r.in_retire_pay = i(x, "in_retire_pay");
    r.notax = {d(x, "notax1"), d(x, "notax2"), d(x, "notax3"), d(x, "notax4")};
    r.regularpay = i(x, "regularpay");
    r.thismonthyn = i(x, "thismonthyn");
    r.hidden = i(x, "hidden");
    // thismonthtotal is read here but written only by SaveThisMonthTotal.
    r.thismonthtotal = d(x, "thismonthtotal");
    return true;
}

long SaveStaffRecord(StaffRecord& r, bool insert)
{
    const auto pairs = columnValues(r);
    QString sql;
    QVariantList values;
    // The values follow columnValues order; an update appends the code last, for WHERE code = ?.
    for (const auto& p : pairs) values << p.second;
    if (insert) {
        QStringList cols, marks;
        for (const auto& p : pairs) {
            cols << p.first;
            marks << QStringLiteral("?");
        }
        sql = QStringLiteral("INSERT INTO staff (%1) VALUES (%2)")
                  .arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    } else {
        QStringList sets;
        for (const auto& p : pairs) sets << p.first + QStringLiteral(" = ?");
        sql = QStringLiteral("UPDATE staff SET %1 WHERE code = ?").arg(sets.join(QStringLiteral(", ")));
        values << qlonglong(r.code);
    }
    // Two PCs may add an employee with the same number at the same moment: the check and the write
    // run in one write transaction, so the second sees the first's row.
    kw::db::Transaction tx(db::Main());
    if (!insert) {
        // A row gone meanwhile (deleted on another PC) is not written: nothing to compare.
        kw::db::Statement exists = db::Main().prepare(QStringLiteral("SELECT COUNT(*) FROM staff WHERE code = ?"));
        exists.bind(1, qlonglong(r.code));
        // Returning here leaves the transaction uncommitted, so nothing is written and 0 is
        // returned.
        if (exists.scalar().toLongLong() == 0) return 0;
    }
    // An empty staff number is never checked. On insert, exceptCode 0 compares the number with
    // every other row; on update, the employee's own row is left out. The throw also leaves the
    // transaction uncommitted.
    if (!r.sacode.isEmpty() && StaffNumberTaken(r.sacode, insert ? 0 : r.code)) throw StaffNumberTakenError{r.sacode};
    const long n = db::Exec(sql, values);
    // An insert takes its code from GetIdentity inside the transaction; an update, or an insert
    // that wrote nothing, keeps r.code.
    const long code = insert && n > 0 ? GetIdentity() : r.code;
    tx.commit();
    // r changes only after the commit; payselect is refreshed to the word that was actually
    // stored.
    r.code = code;
    r.payselect = PaySelectWord(r.paynum);
    return n;
}

QString StaffNumberTakenError::message() const
{
    return QStringLiteral("『%1』는 이미 등록된 사원코드입니다.").arg(sacode);
}

bool StaffNumberTaken(const QString& sacode, long exceptCode)
{
    // Counts the rows holding the number, other than the row exceptCode names; with exceptCode 0,
    // every row whose code is not 0 counts.
    kw::db::Statement st = db::Main().prepare(QStringLiteral("SELECT COUNT(*) FROM staff WHERE sacode = ? AND code <> ?"));
    st.bind(1, TextValue(sacode)).bind(2, qlonglong(exceptCode));
    return st.scalar().toLongLong() > 0;
}

long SetStaffHidden(long code, bool hidden)
{
    // Stores 1 or 0; ListStaff leaves out rows whose hidden is 1 unless asked to include them.
    return db::Exec(QStringLiteral("UPDATE staff SET hidden = ? WHERE code = ?"), {hidden ? 1 : 0, qlonglong(code)});
}

const QStringList& StaffDetailTables()
{
    // userselect is in the list, so an employee's user-field row goes with them too; DeleteStaff's
    // scode <> 1 keeps the caption row.
    static const QStringList tables = {QStringLiteral("userselect"),    QStringLiteral("family"),
                                       QStringLiteral("officialorder"), QStringLiteral("career"),
                                       QStringLiteral("certification"), QStringLiteral("school"),
                                       QStringLiteral("education"),     QStringLiteral("speak"),
                                       QStringLiteral("reward")};
    return tables;
}

long DeleteStaff(long code)
{
    // Codes of 1 or less are never deleted, because 1 is the reserved row.
    if (code <= 1) return 0;
    kw::db::Transaction tx(db::Main());
    const long n = db::Exec(QStringLiteral("DELETE * FROM staff WHERE code = ?"), {qlonglong(code)});
    if (n == 0) return 0;   // the guard rolls back: nothing else goes either
    // Each detail table is cleared after the staff row. If any statement throws, the transaction
    // is never committed, so the staff row's delete is rolled back as well.
    for (const QString& table : StaffDetailTables())
        db::Exec(QStringLiteral("DELETE * FROM %1 WHERE scode = ? AND scode <> 1").arg(table), {qlonglong(code)});
    tx.commit();
    // Returns the number of staff rows deleted, not the detail rows.
    return n;
}

long SaveThisMonthTotal(long code, double amount)
{
    // A separate write: SaveStaffRecord never touches thismonthtotal.
    return db::Exec(QStringLiteral("UPDATE staff SET thismonthtotal = ? WHERE code = ?"),
                    {NumberValue(amount), qlonglong(code)});
}

QList<StaffBrief> ListStaff(bool includeHidden, bool includeQuit)
{
    QString cond;
    // With both flags false the condition becomes AND s.hidden <> 1 AND s.quitjob = 0; with both
    // true, every joined employee except code 1 is listed.
    if (!includeHidden) cond += QStringLiteral(" AND s.hidden <> 1");
    if (!includeQuit) cond += QStringLiteral(" AND s.quitjob = 0");
    auto rs = db::Query(kBriefSql.arg(cond));
    QList<StaffBrief> out;
    for (; !rs->eof(); rs->moveNext()) {
        StaffBrief b;
        // code is read through a double and cut to a whole number, while hidden and quitjob are
        // read with toInt.
        b.code = long(rs->value(0).toDouble());
        b.sacode = rs->value(1).toString();
        b.hname = rs->value(2).toString();
        b.bname = rs->value(3).toString();
        b.pname = rs->value(4).toString();
        b.payselect = rs->value(5).toString();
        b.hidden = rs->value(6).toInt();
        b.quitjob = rs->value(7).toInt();
        out << b;
    }
    return out;
}

} // namespace kw::staff
