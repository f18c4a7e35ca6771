/*
 * Builds the rows of the statement window's grid from the pay records. It also supplies the header
 * texts, the amount pattern and the stored printer name that the print run uses.
 * QueryStatementRows adds the handed-in code condition, and optionally a month, to the base query,
 * then turns each record into a StatementRow. In that row, text holds plain numbers and shown
 * holds amounts formatted with AmountPattern. HandedCodes::codes yields the non-zero codes that
 * the condition binds.
 */
#include "printing/PayStatements.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "platform/settings/Registry.h"
#include <cmath>

namespace kw::printing {
namespace {

// The records with their employee, department and position. The code condition (and the month)
// follow; the rows come in the order the database returns them.
const QString kStatementQuery = QStringLiteral(R"(
    SELECT s.code, s.hname, s.sacode, s.staff_in, s.paynum, s.payselect, s.bank, s.bankself, s.banknum,
           s.wife, s.children, s.family, s.goyong, s.poptax, s.gugmin, s.compay,
           b.bname, t.pname, p.bigo,
           p.code, p.sdate, p.basicost, p.bocost, p.sacost, p.comcost, p.gocost, p.tocost, p.recost, p.workday,
           p.spaydate,
           s.birth, p.spaydate
    FROM staff AS s, bstation AS b, promotion AS t, paylist AS p
    WHERE s.code = p.scode
      AND s.f_station = b.code
      AND s.f_promotion = t.code)");

// Position of p.code in the statement query (s.code, the first column, has the same name).
constexpr int kPayCodeField = 19;

// A number as the grid's cells hold it: no exponent, no trailing zeros. A value no amount holds (an
// Infinity another program left) is the mark the other lists show for it, not "inf".
QString plainNumber(double v)
{
    // Non-finite values and magnitudes from 1e15 up take the stored-number form; everything else
    // is printed in fixed notation below.
    if (!std::isfinite(v) || std::fabs(v) >= 1e15) return kw::text::NumberAsStored(v);
    // Rounds to 15 significant digits first, then writes six decimals, e.g. 1234.5 gives
    // "1234.500000" before trimming.
    QString s = QString::number(kw::text::Round15(v), 'f', 6);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0')) s.chop(1);
        // A whole value loses every zero and then its dot: "12.000000" becomes "12".
        if (s.endsWith(u'.')) s.chop(1);
    }
    // A small negative value that rounds to zero would otherwise show as "-0".
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

} // namespace

QString AmountPattern(int decimals)
{
    // Negative decimals fall to the whole-number pattern as well.
    return decimals > 0 ? QStringLiteral("#,##0.") + QString(decimals, u'0') : QStringLiteral("#,##0");
}

QStringList StatementHeaders()
{
    // Index 0 is empty so that each header's index equals its 1-based StatementCol value.
    return {QString(),       QStringLiteral("날짜"),     QStringLiteral("부서"),        QStringLiteral("직위"),     QStringLiteral("성명"),
            QStringLiteral("사원번호"),   QStringLiteral("입사일"),   QStringLiteral("계좌번호"),    QStringLiteral("급여방법"), QStringLiteral("근무일"),
            QStringLiteral("기본급"),     QStringLiteral("상여금"),   QStringLiteral("인센티브"),    QStringLiteral("총지급총액"), QStringLiteral("회사경비"),
            QStringLiteral("공제합계"),   QStringLiteral("실지급액"), QStringLiteral("국민연금등급"), QStringLiteral("고용보험여부"), QStringLiteral("주민세여부"),
            QStringLiteral("부양가족(총)수"), QStringLiteral("메모"), QStringLiteral("PCODE"), QStringLiteral("생년월일"), QStringLiteral("급여지급일")};
}

QList<long> HandedCodes::codes() const
{
    QList<long> out;
    // Before the first hand-in the list is empty, whatever payCodes holds.
    if (!given)
        return out;
    // Index 0 is skipped; zero entries are list rows without a record and are dropped.
    for (int i = 1; i < payCodes.size(); ++i)
        if (payCodes[i] != 0)
            out.push_back(payCodes[i]);
    return out;
}

// The single placeholder takes the whole code set, expanded by SQLite's json_each.
QString PayCodeCondition() { return QStringLiteral(" AND p.code IN (SELECT value FROM json_each(?))"); }

bool QueryStatementRows(const HandedCodes& codes, const QString& month, int amountDecimals,
                        QList<StatementRow>* rows)
{
    rows->clear();
    const QString pattern = AmountPattern(amountDecimals);
    // Built once; the bound values must follow placeholder order, code set first and then the
    // month.
    static const QString kAnyMonth = kStatementQuery + PayCodeCondition();
    static const QString kOneMonth = kAnyMonth + QStringLiteral(" AND p.sdate = ?");
    QVariantList values{CodeSetValue(codes.codes())};
    if (!month.isNull())
        values << month;
    RecordsetPtr rs;
    // A negative result means the query failed; rows stays empty from the clear above.
    if (OpenBoundRecordset(rs, month.isNull() ? kAnyMonth : kOneMonth, values) < 0)
        return false;
    for (; !rs->eof(); rs->moveNext()) {
        StatementRow r;
        // Reads by column name, so "code" is ambiguous between s.code and p.code; p.code is read
        // by position further down.
        const auto num = [&](const char* name) { return rs->value(QString::fromLatin1(name)).toDouble(); };
        const auto txt = [&](const char* name) { return rs->text(QString::fromLatin1(name)); };
        r.text[colDate] = txt("sdate");
        r.text[colDept] = txt("bname");
        r.text[colPosition] = txt("pname");
        r.text[colName] = txt("hname");
        r.text[colStaffNo] = txt("sacode");
        r.text[colEntryDate] = txt("staff_in");
        // The account number is followed by bank and bankself in parentheses, separated by a
        // comma.
        r.text[colAccount] = txt("banknum") + QStringLiteral("(") + txt("bank") + QStringLiteral(",") +
                             txt("bankself") + QStringLiteral(")");
        r.text[colPayType] = txt("payselect");
        // A paynum of 0 or 1 labels workday as days (일), 2 as hours (시간); any other value leaves
        // the cell empty.
        const int payNum = int(num("paynum"));
        if (payNum == 0 || payNum == 1)
            r.text[colWorkDay] = plainNumber(num("workday")) + QStringLiteral("일");
        else if (payNum == 2)
            r.text[colWorkDay] = plainNumber(num("workday")) + QStringLiteral("시간");
        // The order matches colBasic..colNet: bonus comes from sacost and incentive from bocost.
        const char* amounts[] = {"basicost", "sacost", "bocost", "tocost", "comcost", "gocost", "recost"};
        for (int c = colBasic; c <= colNet; ++c) {
            const double v = num(amounts[c - colBasic]);
            r.text[c] = plainNumber(v);
            // Only amount columns get a shown text; StatementRow::d falls back to text elsewhere.
            r.shown[c] = kw::text::FormatNumber(v, pattern);
        }
        r.text[colPensionGrade] = plainNumber(num("gugmin")) + QStringLiteral("등급");
        // Only bit 4 of goyong decides, e.g. 5 is 대상자, 3 is 비대상자.
        r.text[colEmploymentIns] = (qint64(num("goyong")) & 4) ? QStringLiteral("대상자") : QStringLiteral("비대상자");
        // Only an exact 1 counts as liable.
        r.text[colLocalTax] = qint64(num("poptax")) == 1 ? QStringLiteral("대상자") : QStringLiteral("비대상자");
        // Adding 1 counts the employee: wife 1, family 0, children 2 gives "4명".
        r.text[colFamily] = plainNumber(num("wife") + num("family") + num("children") + 1) + QStringLiteral("명");
        r.text[colMemo] = txt("bigo");
        // Read by position, since p.code shares its name with s.code.
        r.text[colPayCode] = plainNumber(rs->value(kPayCodeField).toDouble());
        r.text[colBirth] = txt("birth");
        r.text[colPayDate] = txt("spaydate");
        rows->push_back(r);
    }
    return true;
}

QString PrinterKey(const QString& kindName) { return kindName + QStringLiteral("_Printer"); }

QString StatementPrinterName()
{
    // Returns an empty name when nothing is stored.
    return kw::settings::GetSetting(g_sAppTitle, QStringLiteral("Config"), PrinterKey(QStringLiteral("A4일반")), QString());
}

} // namespace kw::printing
