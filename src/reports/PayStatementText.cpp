/*
 * Produces a text pay statement for one pay record and writes it to a file. LoadStatementData
 * reads the record together with its employee, department and position, then its lines and the
 * notice text. It throws on a failed read and returns false for a code that matches no record.
 * BuildPayStatementLines turns that data into lines in which ';' marks a column break.
 * StatementFileBytes converts each ';' into a tab and joins the lines as UTF-8 with CRLF endings.
 * WriteStatementFile replaces the target file in one write.
 */
#include "reports/PayStatementText.h"
#include "core/StatementLists.h"
#include "core/db/modMDB_Func.h"
#include "core/text/AnsiText.h"
#include "core/text/VbConv.h"
#include "core/text/modRound.h"
#include "core/text/modString.h"
#include "reports/FieldValues.h"
#include "platform/db/DbError.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/ProgramFolder.h"
#include "reports/modPaylist.h"

namespace kw::reports {

namespace {

// The rule of 55 dashes that separates the statement's sections.
const QString kRule(55, QLatin1Char('-'));

// Right-aligned in width bytes; a longer text stays whole.
QString padLeft(const QString& text, int width)
{
    // Width is counted with ByteLen rather than in characters. A text already as wide as the
    // width, or wider, is returned whole rather than cut.
    if (ByteLen(text) >= width) return text;
    return LPad(text, width, QStringLiteral(" "));
}

// The record with its employee, department and position; the one value is the record's code.
const QString kRecordSql = QStringLiteral(R"(
    SELECT s.hname, s.staff_in, s.f_station, s.f_promotion, s.paynum, s.payselect, s.payyear, s.yeardiv,
           s.basicyear, s.basicmon, s.paytime, s.basictime, s.email, s.in_retire_pay,
           p.sdate, p.cost, p.basicost, p.sacost, p.bocost, p.sucost, p.tocost,
           p.bagocost, p.sugocost, p.gocost, p.freecost, p.comcost, p.recost, p.payselect,
           p.sa_bigo,
           p.working_days, p.working_times, p.extension_times, p.night_times, p.holiday_times, p.spaydate,
           s.birth, s.regularpay AS s_regularpay,
           b.bname AS dept_name, m.pname AS position_name
    FROM ((staff AS s INNER JOIN paylist AS p ON s.code = p.scode)
           LEFT JOIN bstation AS b ON s.f_station = b.code)
           LEFT JOIN promotion AS m ON s.f_promotion = m.code
    WHERE p.code = ?)");

// The record's allowance and deduction lines with their accounts, in the order they were saved; the
// one value is the record's code. A record may have none (a month of base pay alone).
const QString kLinesSql = QStringLiteral(R"(
    SELECT g.gcode, g.gcost, g.isection, g.freetax, g.listper,
           g1.bigo AS ge_bigo, g1.regularpay AS g_regularpay, g1.slist AS ge_slist
    FROM gejunglist AS g INNER JOIN gejung AS g1 ON g.gcode = g1.code
    WHERE g.paycode = ?
    ORDER BY g.code)");

} // namespace

// The whole-number form used for hours and the hourly wage: rounded by RoundHalfEven, grouped in
// thousands, right-aligned to 12.
QString StatementAmount(double value) { return padLeft(kw::text::FormatNumber(RoundHalfEven(value), QStringLiteral("#,##0")), 12); }
// The amount form at the given decimals, right-aligned to the same width of 12 so both kinds of
// figure line up.
QString StatementAmount(double value, int amountDecimals) { return padLeft(kw::StatementAmountText(value, amountDecimals), 12); }

QStringList BuildPayStatementLines(const StatementData& d, bool special, int amountDecimals)
{
    // Hours and the ordinary hourly wage whole; every amount at the amount decimals.
    auto H = [](double v) { return StatementAmount(v); };
    auto A = [amountDecimals](double v) { return StatementAmount(v, amountDecimals); };
    // A two-character account name gets one extra ';', and so one extra tab in the file, before
    // its amount.
    auto colonFor = [](const QString& name) { return name.size() == 2 ? QStringLiteral(":;;") : QStringLiteral(":;"); };
    QStringList out;
    out << QStringLiteral("[") + d.hname + QStringLiteral("];") + d.sdate + QStringLiteral("명세서");
    out << QString();
    out << QStringLiteral("-급여지급일:") + d.spaydate;
    out << QString();
    out << kRule;
    out << QStringLiteral("-사원명:") + d.nameCell + QStringLiteral(";") + padLeft(QStringLiteral("-E메일 :"), 12) + d.email;
    out << QStringLiteral("-부서명:") + d.deptName + QStringLiteral(";") + padLeft(QStringLiteral("-입사일:"), 12) + d.staffIn;
    out << QStringLiteral("-직  위:") + d.positionName + QStringLiteral(";") + padLeft(QStringLiteral("-생년월일:"), 14) +
               d.birth;
    out << kRule;
    out << QStringLiteral("-근로시간");
    out << QStringLiteral("-근  로  일  수:") + H(d.workingDays);
    out << QStringLiteral("-총  근로시간수:") + H(d.workingTimes);
    out << QStringLiteral("-연장근로시간수:") + H(d.extensionTimes);
    out << QStringLiteral("-야간근로시간수:") + H(d.nightTimes);
    out << QStringLiteral("-휴일근로시간수:") + H(d.holidayTimes);
    // The hourly wage line needs hours worked, so it never divides by zero, and appears only for
    // annual (paynum 0) or monthly (1) pay.
    if (d.workingTimes != 0 && (d.paynum == 0 || d.paynum == 1)) {
        double regular = 0;
        for (const StatementLine& l : d.lines)
            if (l.isection == 0 && l.staffRegularPay == 1 && l.accountRegularPay == 1) regular += l.gcost;
        const double base = d.paynum == 0 ? d.basicyear : d.basicmon;
        // For example, a monthly base of 2,090,000 plus 110,000 of regular allowances over 209
        // hours gives 10,526.3…, which RoundOff shows as 10,526.
        out << QStringLiteral("-통  상  시  급:") + H(RoundOff((base + regular) / d.workingTimes, 0));
    }
    out << kRule;
    out << QStringLiteral("-급여내역");
    switch (d.paynum) {
    case 0:
        // With special, the annual line shows whether severance pay is included; otherwise it
        // shows the divisor yeardiv.
        if (special)
            out << QStringLiteral("-연봉(월급):;") + A(d.payyear) +
                       (d.inRetirePay == 1 ? QStringLiteral(";(퇴직금포함지급)") : QStringLiteral(";(퇴직금별도)"));
        else
            out << QStringLiteral("-연봉:;;") + A(d.payyear) + QStringLiteral(";분모:1/") + d.yeardiv;
        break;
    case 1: out << QStringLiteral("-월급:;;") + A(d.basicmon); break;
    case 2: out << QStringLiteral("-시급:;;") + A(d.basictime); break;
    default: break;
    }
    out << QStringLiteral("-급여:;;") + A(d.basicost);
    out << kRule;

    out << QStringLiteral("-수당내역");
    int n = 0;
    // Numbering starts at 1 only when there is a bonus; the bonus and every listed allowance
    // continue from n.
    if (d.sacost != 0) {
        n = 1;
        out << QStringLiteral("1.상여금:;") + A(d.sacost);
        if (!d.saBigo.isEmpty()) out << QStringLiteral(" -상여금 메모:;") + d.saBigo;
    }
    if (d.bocost != 0) out << QString::number(++n) + QStringLiteral(".보너스:;") + A(d.bocost);
    // Every allowance paid within tax and deductions but the non-taxable ones: taxable (0), taxed
    // for income tax and employment insurance only (3) and exempt from the national pension only
    // (4). The record counts type 3 in its non-taxable total: it moves from that total to this one.
    double taxType3 = 0;
    for (const StatementLine& l : d.lines) {
        if (l.isection != 0 || !kw::ListedUnderAllowances(l.freetax)) continue;
        if (l.freetax == 3) taxType3 += l.gcost;
        QString line = QString::number(++n) + QLatin1Char('.') + l.name + colonFor(l.name) + A(l.gcost);
        if (!l.rule.isEmpty()) line += QStringLiteral(";[") + l.rule + QLatin1Char(']');
        out << line;
    }
    // Together with the non-taxable total below, a type-3 amount moves between the two totals
    // while 급여합계 stays the stored tocost. For example, freecost 200,000 with 50,000 of type-3
    // lines shows 150,000 non-taxable and adds 50,000 to this total.
    out << QStringLiteral("▶수당합계:;") + A(kw::text::Round15(d.sucost + d.sacost + d.bocost + taxType3));
    out << kRule;

    out << QStringLiteral("-비과세내역");
    n = 0;
    for (const StatementLine& l : d.lines)
        if (l.freetax == 1 && l.isection == 0)
            out << QString::number(++n) + QLatin1Char('.') + l.name + colonFor(l.name) + A(l.gcost);
    out << QStringLiteral("▶비과세합계:;") + A(kw::text::Round15(d.freecost - taxType3));
    out << kRule;
    out << QStringLiteral("▶급여합계:;") + A(d.tocost);
    out << kRule;

    out << QStringLiteral("-공제내역");
    n = 0;
    for (const StatementLine& l : d.lines)
        if (l.isection == 1)
            out << QString::number(++n) + QLatin1Char('.') + l.name + QStringLiteral(":;") + A(l.gcost) +
                       QStringLiteral(";[") + l.rule + QLatin1Char(']');
    out << QStringLiteral("-기본공제합계:;") + A(d.bagocost);
    out << QStringLiteral("-수당공제합계:;") + A(d.sugocost);
    // The total is formatted by DeductionsTotalText over the amount text rather than by A, then
    // padded to the same width.
    out << QStringLiteral("▶공제합계:;") + padLeft(kw::DeductionsTotalText(kw::StatementAmountText(d.gocost, amountDecimals)), 12);
    out << kRule;

    // The not-deducted section appears only when comcost is non-zero.
    if (d.comcost != 0) {
        out << QStringLiteral("-미공제내역");
        n = 0;
        double listed = 0;
        for (const StatementLine& l : d.lines)
            if (l.freetax == 2) {
                listed += l.gcost;
                out << QString::number(++n) + QLatin1Char('.') + l.name + colonFor(l.name) + A(l.gcost);
            }
        // Any comcost that the freetax-2 lines do not account for becomes one extra line under
        // PensionNotDeductedLabel. For example, comcost 80,000 with 50,000 listed adds a 30,000
        // line.
        const double pension = kw::text::Round15(d.comcost - listed);
        if (pension != 0)
            out << QString::number(++n) + QLatin1Char('.') + kw::PensionNotDeductedLabel() + colonFor(kw::PensionNotDeductedLabel()) + A(pension);
        out << QStringLiteral("▶미공제합계:;") + A(d.comcost);
        out << kRule;
    }
    out << QStringLiteral("▶실지급액:;") + A(d.recost);
    out << kRule;
    out << QString();
    // The notice text read from local_user closes the statement.
    out << d.notice;
    return out;
}

bool LoadStatementData(long payCode, StatementData& d)
{
    RecordsetPtr rs;
    const long n = OpenBoundRecordset(rs, kRecordSql, {qint64(payCode)});
    // A failed query throws. A code that matches no record returns false before anything in d is
    // written.
    if (n < 0) throw kw::db::DbException(kw::db::errFail, QStringLiteral("명세서 자료를 읽을 수 없습니다."));
    if (n == 0) {
        CloseRecordset(rs);
        return false;
    }
    const kw::db::Recordset& r = *rs;
    d.hname = FieldText(r, "hname");
    d.staffIn = FieldText(r, "staff_in");
    d.paynum = int(FieldNumber(r, "paynum"));
    d.payyear = FieldNumber(r, "payyear");
    d.yeardiv = FieldText(r, "yeardiv");
    d.basicyear = FieldNumber(r, "basicyear");
    d.basicmon = FieldNumber(r, "basicmon");
    d.basictime = FieldNumber(r, "basictime");
    d.email = FieldText(r, "email");
    d.inRetirePay = int(FieldNumber(r, "in_retire_pay"));
    d.sdate = FieldText(r, "sdate");
    d.basicost = FieldNumber(r, "basicost");
    d.sacost = FieldNumber(r, "sacost");
    d.bocost = FieldNumber(r, "bocost");
    d.sucost = FieldNumber(r, "sucost");
    d.tocost = FieldNumber(r, "tocost");
    d.bagocost = FieldNumber(r, "bagocost");
    d.sugocost = FieldNumber(r, "sugocost");
    d.gocost = FieldNumber(r, "gocost");
    d.freecost = FieldNumber(r, "freecost");
    d.comcost = FieldNumber(r, "comcost");
    d.recost = FieldNumber(r, "recost");
    d.saBigo = FieldText(r, "sa_bigo");
    d.workingDays = FieldNumber(r, "working_days");
    d.workingTimes = FieldNumber(r, "working_times");
    d.extensionTimes = FieldNumber(r, "extension_times");
    d.nightTimes = FieldNumber(r, "night_times");
    d.holidayTimes = FieldNumber(r, "holiday_times");
    d.spaydate = FieldText(r, "spaydate");
    d.birth = FieldText(r, "birth");
    d.deptName = FieldText(r, "dept_name");
    d.positionName = FieldText(r, "position_name");
    // The employee's regular-pay mark is read once here and copied into every line, because the
    // lines query does not select it.
    const int staffRegularPay = int(FieldNumber(r, "s_regularpay"));
    CloseRecordset(rs);

    // The recordset handle is reused for the lines once the record's set is closed. Lines are
    // appended to d.lines, so d is expected to start with none.
    if (OpenBoundRecordset(rs, kLinesSql, {qint64(payCode)}) < 0)
        throw kw::db::DbException(kw::db::errFail, QStringLiteral("명세서 자료를 읽을 수 없습니다."));
    for (; !rs->eof(); rs->moveNext()) {
        const kw::db::Recordset& l = *rs;
        StatementLine line;
        line.gcode = long(FieldNumber(l, "gcode"));
        line.name = FieldText(l, "ge_slist");
        line.rule = FieldText(l, "ge_bigo");
        line.gcost = FieldNumber(l, "gcost");
        line.isection = int(FieldNumber(l, "isection"));
        line.freetax = int(FieldNumber(l, "freetax"));
        line.staffRegularPay = staffRegularPay;
        line.accountRegularPay = int(FieldNumber(l, "g_regularpay"));
        d.lines.push_back(line);
    }
    CloseRecordset(rs);
    d.notice = GetSQLValue(QStringLiteral("SELECT words FROM local_user WHERE code = 1")).toString();
    return true;
}

QByteArray StatementFileBytes(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        QString text = line;
        // Every ';' becomes a tab, including any that a name, rule or memo carries.
        text.replace(QLatin1Char(';'), QLatin1Char('\t'));
        bytes += text.toUtf8();
        // Each line ends with CRLF, the last line included.
        bytes += "\r\n";
    }
    return bytes;
}

// A fixed file name inside the program data folder.
QString PayStatementPath() { return kw::os::joinPath(kw::os::programDataFolder(), QStringLiteral("명세서.txt")); }

bool WriteStatementFile(const QString& path, const QStringList& lines, QString* error)
{
    // The new statement takes the place of the last one in one step (never a removal first): a
    // read-only file, or one the clerk reaches through a link, is treated as any file the writer
    // replaces.
    const QString why = kw::os::writeWholeFile(path, StatementFileBytes(lines));
    // error receives writeWholeFile's message, and success means that message is empty.
    if (error) *error = why;
    return why.isEmpty();
}

} // namespace kw::reports
