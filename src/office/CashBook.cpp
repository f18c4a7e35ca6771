#include "office/CashBook.h"
#include "core/db/modMDB_Func.h"
#include "office/OfficeDb.h"
#include "office/modCashBook.h"
#include "platform/db/Transaction.h"
#include <QDate>
#include <algorithm>
#include <cmath>

namespace kw::office {

namespace {
QString s_lastCheckedMonth;

// Which month CheckPrevBalance examined last, taken over only when the work it was part of
// committed: a rolled-back insert must not make the next call skip a month row that is missing.
struct CheckedMonth {
    QString pending;
    bool set = false;
    void commit()
    {
        if (set) s_lastCheckedMonth = pending;
    }
};
thread_local CheckedMonth* t_checked = nullptr;

struct CheckedMonthScope {
    CheckedMonth state;
    CheckedMonth* outer;
    CheckedMonthScope() : outer(t_checked) { t_checked = &state; }
    ~CheckedMonthScope() { t_checked = outer; }
};

QString lastChecked() { return (t_checked && t_checked->set) ? t_checked->pending : s_lastCheckedMonth; }
void setLastChecked(const QString& m)
{
    if (t_checked) {
        t_checked->pending = m;
        t_checked->set = true;
    } else {
        s_lastCheckedMonth = m;
    }
}

// A month-end balance as it is written: a balance over an amount that is no number is no number
// either. An infinity is stored as one; a not-a-number, which the database would take for Null, is
// stored as its spelling "NaN", which every reading of the column gives back as a not-a-number.
QVariant storedAmount(double amount)
{
    if (std::isnan(amount)) return QStringLiteral("NaN");
    return amount;
}

// What the cash book can count exactly, in units of the last shown decimal: fifteen digits.
constexpr qint64 kLimitUnits = 1'000'000'000'000'000;

// What an entry adds to the book's two sides: its income and a negative outlay raise the balance,
// its outlay and a negative income lower it. Summed in 128 bits, so no book overflows them.
struct BookSides {
    __int128 in = 0, out = 0;
    void add(double income, double outlay, int decimals)
    {
        const qint64 i = ShownUnits(income, decimals), o = ShownUnits(outlay, decimals);
        in += (i > 0 ? i : 0) + (o < 0 ? -__int128(o) : 0);
        out += (i < 0 ? -__int128(i) : 0) + (o > 0 ? o : 0);
    }
};

// The whole book's two sides at `decimals`, the entry `exceptCode` left out (0: none), of every
// settlement type and date, as the widest period lists them: each amount rounded to the decimals,
// in units, summed in the engine (a sum of whole numbers, exact below 2^53 units, far past the limit).
BookSides bookSides(kw::db::Connection& cn, int decimals, long exceptCode)
{
    const double scale = std::pow(10.0, decimals);
    const auto rs = Query(cn, QStringLiteral(R"(SELECT TOTAL(CASE WHEN i > 0 THEN i ELSE 0 END) + TOTAL(CASE WHEN o < 0 THEN -o ELSE 0 END),
                                                      TOTAL(CASE WHEN i < 0 THEN -i ELSE 0 END) + TOTAL(CASE WHEN o > 0 THEN o ELSE 0 END)
                                               FROM (SELECT ROUND(income * ?) AS i, ROUND(outlay * ?) AS o FROM cashbook WHERE code <> ?))"),
                          {scale, scale, qint64(exceptCode)});
    const auto units = [](double v) { return std::isfinite(v) && v < 1e30 ? __int128(v) : __int128(1e30); };
    BookSides sides;
    sides.in = units(rs->value(0).toDouble());
    sides.out = units(rs->value(1).toDouble());
    return sides;
}

QString limitText(int decimals)
{
    static const char* const kWords[] = {"1,000조원", "100조원", "10조원", "1조원", "1,000억원"};
    if (decimals >= 0 && decimals <= 4) return QString::fromUtf8(kWords[decimals]);
    return UnitsText(kLimitUnits, decimals) + QStringLiteral("원");
}

CashEntry entryFromRow(const kw::db::RecordsetPtr& rs)
{
    CashEntry e;
    e.code = long(rs->value(QStringLiteral("code")).toLongLong());
    e.sDate = rs->text(QStringLiteral("sdate"));
    e.ctype = long(rs->value(QStringLiteral("ctype")).toLongLong());
    e.acntName = rs->text(QStringLiteral("acntname"));
    e.detail = rs->text(QStringLiteral("detail"));
    e.income = rs->value(QStringLiteral("income")).toDouble();
    e.outlay = rs->value(QStringLiteral("outlay")).toDouble();
    return e;
}
} // namespace

QVector<CashEntry> ListEntries(kw::db::Connection& cn, const QString& from, const QString& to, long section, long ctype)
{
    static const QString kHead = QStringLiteral(R"(SELECT c.code AS code, c.sDate AS sdate, c.ctype AS ctype, c.AcntName AS acntname,
                                                      c.detail AS detail, c.income AS income, c.outlay AS outlay,
                                                      s.`section` AS ssection, s.name AS name
                                               FROM cashbook AS c INNER JOIN stltypes AS s ON c.ctype = s.code
                                               WHERE c.sDate BETWEEN ? AND ?)");
    static const QString kOrder = QStringLiteral(" ORDER BY c.sDate, c.code");
    static const QString kAll = kHead + kOrder;
    static const QString kOfType = kHead + QStringLiteral(" AND c.ctype = ?") + kOrder;
    static const QString kOfSection = kHead + QStringLiteral(" AND s.`section` = ?") + kOrder;
    QVariantList values{from, to};
    const QString* sql = &kAll;
    if (ctype > 0) {
        sql = &kOfType;
        values << qint64(ctype);
    } else if (section > 0) {
        sql = &kOfSection;
        values << qint64(section);
    }
    const auto rs = Query(cn, *sql, values);
    QVector<CashEntry> out;
    out.reserve(int(rs->recordCount()));
    const int iSection = rs->fieldIndex(QStringLiteral("ssection"));
    const int iName = rs->fieldIndex(QStringLiteral("name"));
    for (; !rs->eof(); rs->moveNext()) {
        CashEntry e = entryFromRow(rs);
        e.section = rs->value(iSection).toInt();
        e.typeName = rs->value(iName).toString();
        out.append(e);
    }
    return out;
}

double CashEntry::shownNet(int amountDecimals) const
{
    return AddAmount(ShownAmount(income, amountDecimals), -ShownAmount(outlay, amountDecimals), amountDecimals);
}

QVector<double> RunningBalances(double broughtForward, const QVector<CashEntry>& entries, int amountDecimals)
{
    QVector<double> out;
    out.reserve(entries.size());
    AmountSum b(amountDecimals);
    b.add(broughtForward);
    for (const CashEntry& e : entries) out.append(b.move(e.income, e.outlay).value());
    return out;
}

QString CashBookPastExactAt(kw::db::Connection& cn, int decimals)
{
    decimals = std::max(decimals, 0);
    const BookSides sides = bookSides(cn, decimals, 0);
    const bool income = sides.in >= kLimitUnits;
    if (!income && sides.out < kLimitUnits) return QString();
    return QStringLiteral("현금출납장 전체의 %1 합계 %2원은 금액소수점수 %3자리로 정확히 계산할 수 있는 범위(%4 미만)를 벗어납니다.")
               .arg(income ? QStringLiteral("수입") : QStringLiteral("지출"), UnitsText(income ? sides.in : sides.out, decimals),
                    QString::number(decimals), limitText(decimals)) +
           QStringLiteral("\r\n%1자리로 바꾸면 현금출납장의 잔액과 합계가 마지막 자리에서 틀릴 수 있고, 합계를 늘리는 금액은 저장되지 않습니다.")
               .arg(decimals);
}

bool ReadEntry(kw::db::Connection& cn, long code, CashEntry* entry)
{
    static const QString kSql = QStringLiteral("SELECT * FROM cashbook WHERE code = ?");
    const auto rs = Query(cn, kSql, {qint64(code)});
    if (rs->eof()) return false;
    if (entry) *entry = entryFromRow(rs);
    return true;
}

CashColumn CashColumnFromId(const QString& id)
{
    const QString u = id.toUpper();
    if (u == QLatin1String("SDATE")) return CashColumn::Date;
    if (u == QLatin1String("CTYPE")) return CashColumn::Type;
    if (u == QLatin1String("ACNTNAME")) return CashColumn::Account;
    if (u == QLatin1String("DETAIL")) return CashColumn::Detail;
    if (u == QLatin1String("INCOME")) return CashColumn::Income;
    if (u == QLatin1String("OUTLAY")) return CashColumn::Outlay;
    return CashColumn::Unknown;
}

QString CashBookStore::LastCheckedMonth() { return s_lastCheckedMonth; }
void CashBookStore::ResetLastCheckedMonth() { s_lastCheckedMonth.clear(); }

long CashBookStore::InsertEntry(const QString& date, const QString& acntName, long ctype)
{
    CheckedMonthScope scope;
    kw::db::Transaction tx(m_cn);
    static const QString kSql = QStringLiteral("INSERT INTO cashbook (sDate, AcntName, ctype) VALUES (?, ?, ?)");
    const long n = Execute(m_cn, kSql, {date, acntName, qint64(ctype)});
    if (n <= 0) throw kw::db::DbException(kw::db::errFail, QStringLiteral("no row inserted"));
    // The row just inserted on this connection, not the largest code: another PC may insert too.
    const long code = long(m_cn.lastInsertId());
    checkPrevBalanceNoTx(date);
    tx.commit();
    scope.state.commit();
    return code;
}

bool CashBookStore::EditColumns(long code, const QVector<QPair<CashColumn, QVariant>>& values)
{
    CheckedMonthScope scope;
    kw::db::Transaction tx(m_cn);
    CashEntry old;
    if (!ReadEntry(m_cn, code, &old)) return false;
    CashEntry now = old;
    for (const auto& [column, value] : values) {
        switch (column) {
        case CashColumn::Date: now.sDate = value.toString(); break;
        case CashColumn::Type: now.ctype = long(value.toLongLong()); break;
        case CashColumn::Account: now.acntName = value.toString(); break;
        case CashColumn::Detail: now.detail = value.toString(); break;
        case CashColumn::Income: now.income = value.toDouble(); break;
        case CashColumn::Outlay: now.outlay = value.toDouble(); break;
        case CashColumn::Unknown:
            throw kw::db::DbException(kw::db::errUnknownColumn, QStringLiteral("unknown column"));
        }
    }
    if (values.isEmpty()) return true;
    refuseBeyondLimit(old, now);
    const bool monthMoved = now.sDate.left(7) != old.sDate.left(7);
    // The cash book's balances move by the entry as shown, before and after.
    const double oldNet = old.shownNet(m_decimals);
    const double change = AddAmount(now.shownNet(m_decimals), -oldNet, m_decimals);
    // Missing month rows are made while the entry still stands as it was, so each holds the balance
    // before the change and the corrections below move it like every other row. (A row made after
    // the entry moved would already count it, and the correction would count it again; a row made
    // before the move but not corrected would keep it where it no longer is.)
    if (monthMoved || change != 0) {
        if (old.sDate.left(7) < CurrentMonth()) checkPrevBalanceNoTx(old.sDate);
        if (now.sDate.left(7) < CurrentMonth()) checkPrevBalanceNoTx(now.sDate);
        settleMonthRows(qMin(old.sDate.left(7), now.sDate.left(7)));
    }
    // The whole entry is written back: the columns not asked for keep the values just read.
    const QVariantList bound{now.sDate, qint64(now.ctype), now.acntName, now.detail, now.income, now.outlay, qint64(code)};
    if (Execute(m_cn, QStringLiteral(R"(UPDATE cashbook SET sDate = ?, ctype = ?, AcntName = ?, detail = ?, income = ?,
                                        outlay = ? WHERE code = ?)"), bound) <= 0)
        throw kw::db::DbException(kw::db::errFail, QStringLiteral("no row updated"));
    // The month-end balances move by what the entry adds to the cash book. A date moved to another
    // month takes the old net out from the old month on and puts it in from the new month on; an
    // amount change moves the rows from the entry's month on.
    if (monthMoved) {
        moveMonthRows(old.sDate, -oldNet);
        moveMonthRows(now.sDate, oldNet);
    }
    if (change != 0) moveMonthRows(now.sDate, change);
    tx.commit();
    scope.state.commit();
    return true;
}

bool CashBookStore::DeleteEntry(long code, CashEntry* deleted)
{
    CheckedMonthScope scope;
    kw::db::Transaction tx(m_cn);
    CashEntry old;
    if (!ReadEntry(m_cn, code, &old)) return false;
    settleMonthRows(old.sDate.left(7));
    static const QString kSql = QStringLiteral("DELETE FROM cashbook WHERE code = ?");
    if (Execute(m_cn, kSql, {qint64(code)}) <= 0) return false;
    CalcPrevBaln(old.sDate, -old.shownNet(m_decimals));
    tx.commit();
    scope.state.commit();
    if (deleted) *deleted = old;
    return true;
}

void CashBookStore::refuseBeyondLimit(const CashEntry& old, const CashEntry& now)
{
    const int decimals = std::max(m_decimals, 0);
    BookSides was, becomes;
    was.add(old.income, old.outlay, decimals);
    becomes.add(now.income, now.outlay, decimals);
    if (becomes.in <= was.in && becomes.out <= was.out) return;
    const BookSides rest = bookSides(m_cn, decimals, old.code);
    const auto refuse = [&](bool incomeSide, __int128 total) {
        // The amount named is the one of the entry that feeds this side and changed.
        const bool named = incomeSide ? now.income != old.income || now.outlay == old.outlay
                                      : now.outlay == old.outlay && now.income != old.income;
        const double amount = named ? now.income : now.outlay;
        const QString side = incomeSide ? QStringLiteral("수입") : QStringLiteral("지출");
        throw CashAmountRefused(
            QStringLiteral("%1 %2원을 저장하면 현금출납장 전체의 %3 합계가 %4원이 되어, 금액소수점수 %5자리로 정확히 계산할 수 있는 "
                           "범위(%6 미만)를 벗어납니다.")
                .arg(named ? QStringLiteral("수입") : QStringLiteral("지출"), UnitsText(ShownUnits(amount, decimals), decimals),
                     side, UnitsText(total, decimals), QString::number(decimals), limitText(decimals)) +
            QStringLiteral("\r\n잔액과 합계가 틀리게 되므로 저장하지 않았습니다."));
    };
    if (becomes.in > was.in && rest.in + becomes.in >= kLimitUnits) refuse(true, rest.in + becomes.in);
    if (becomes.out > was.out && rest.out + becomes.out >= kLimitUnits) refuse(false, rest.out + becomes.out);
}

void CashBookStore::CheckPrevBalance(const QString& date)
{
    CheckedMonthScope scope;
    kw::db::Transaction tx(m_cn);
    checkPrevBalanceNoTx(date);
    tx.commit();
    scope.state.commit();
}

void CashBookStore::checkPrevBalanceNoTx(const QString& date)
{
    const QString month = PreviousMonth(date);
    if (month.isEmpty() || month == lastChecked()) return;
    setLastChecked(month);
    if (!(month < CurrentMonth())) return;
    if (!Query(m_cn, QStringLiteral("SELECT 1 FROM transfer WHERE sMonth = ?"), {month})->eof()) return;
    const double balance = GetCashBookPrevBaln(m_cn, date.left(7) + QStringLiteral("-01"), 0, 0, m_decimals);
    if (Execute(m_cn, QStringLiteral("INSERT INTO transfer (sMonth, amount) VALUES (?, ?)"),
                {month, storedAmount(balance)}) <= 0)
        throw kw::db::DbException(kw::db::errFail, QStringLiteral("no row inserted"));
}

void CashBookStore::CalcPrevBaln(const QString& date, double change)
{
    if (!(date.left(7) < CurrentMonth())) return;
    checkPrevBalanceNoTx(date);
    moveMonthRows(date, change);
}

void CashBookStore::moveMonthRows(const QString& date, double change)
{
    if (!(date.left(7) < CurrentMonth()) || change == 0) return;
    // Each row is read, moved here as every sum of amounts is made, and written back: a stored
    // balance that is no number stays no number, and decimals add up without the binary remainders
    // of the database's own addition.
    const auto rs = Query(m_cn, QStringLiteral("SELECT rowid, amount FROM transfer WHERE sMonth >= ?"), {date.left(7)});
    for (; !rs->eof(); rs->moveNext())
        Execute(m_cn, QStringLiteral("UPDATE transfer SET amount = ? WHERE rowid = ?"),
                {storedAmount(AddAmount(rs->value(1).toDouble(), change, m_decimals)), rs->value(0)});
}

void CashBookStore::settleMonthRows(const QString& month)
{
    if (!(month < CurrentMonth())) return;
    const auto rs = Query(m_cn, QStringLiteral("SELECT rowid, sMonth, amount FROM transfer WHERE sMonth >= ?"), {month});
    for (; !rs->eof(); rs->moveNext()) {
        const double stored = rs->value(2).toDouble();
        if (!std::isfinite(stored) || ShownAmount(stored, m_decimals) == stored) continue;
        const QDate first = QDate::fromString(rs->value(1).toString() + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
        if (!first.isValid()) continue;   // no month: nothing to sum it from
        Execute(m_cn, QStringLiteral("UPDATE transfer SET amount = ? WHERE rowid = ?"),
                {storedAmount(balanceBefore(first.addMonths(1).toString(QStringLiteral("yyyy-MM-dd")))), rs->value(0)});
    }
}

double CashBookStore::balanceBefore(const QString& date)
{
    const auto rs = Query(m_cn, QStringLiteral("SELECT income, outlay FROM cashbook WHERE sDate < ?"), {date});
    AmountSum balance(m_decimals);
    for (; !rs->eof(); rs->moveNext()) balance.move(rs->value(0).toDouble(), rs->value(1).toDouble());
    return balance.value();
}

int CashBookStore::RebuildBalances()
{
    kw::db::Transaction tx(m_cn);
    Execute(m_cn, QStringLiteral("DELETE FROM transfer"));
    // The entries of every month before the current one, month by month; each amount is taken as
    // the cash book shows it and added to the running balance, which is written at each month's end.
    const auto rs = Query(m_cn, QStringLiteral(R"(SELECT LEFT(sDate, 7), income, outlay
                                                 FROM cashbook
                                                 WHERE LEFT(sDate, 7) < ?
                                                 ORDER BY sDate, code)"),
                    {CurrentMonth()});
    AmountSum running(m_decimals);
    int months = 0;
    QString month;
    auto writeMonth = [&] {
        Execute(m_cn, QStringLiteral("INSERT INTO transfer (sMonth, amount) VALUES (?, ?)"), {month, storedAmount(running.value())});
        ++months;
    };
    for (bool first = true; !rs->eof(); rs->moveNext(), first = false) {
        const QString entryMonth = rs->value(0).toString();
        if (!first && entryMonth != month) writeMonth();
        month = entryMonth;
        running.move(rs->value(1).toDouble(), rs->value(2).toDouble());
    }
    if (rs->recordCount() > 0) writeMonth();
    tx.commit();
    // The rows were all written afresh: the next entry checks its month before again.
    s_lastCheckedMonth.clear();
    return months;
}

} // namespace kw::office
