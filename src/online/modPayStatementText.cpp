/*
 * Builds the plain-text pay statement of one pay record. One bound query reads the record and its
 * employee, and a second reads the record's lines. The department, the position and each account's
 * name are each looked up once. Every number the layout needs must be non-null, or the result
 * carries an error instead of text. The text is then laid out in fixed sections: hours, base pay,
 * allowances, non-taxable items, deductions, items not deducted and net pay. Each label is padded
 * to 18 columns and each amount is right-aligned in a 12-byte field, and the company's notice
 * words close the statement.
 */
#include "online/modPayStatementText.h"
#include "core/StatementLists.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "core/text/modRound.h"
#include "core/text/modString.h"
#include "core/ui/modMainMy_Function.h"
#include "platform/settings/Registry.h"
#include <cmath>

namespace kw::online {
namespace {

const QString kBlank = QStringLiteral(" ");
// Ends every statement line, the last one included, as the join at the end shows.
const QString kNL = QStringLiteral("\r\n");

// The record with its employee; the one value bound is the record's code.
const QString kRecordQuery = QStringLiteral(R"(
    SELECT s.hname, s.staff_in, s.f_station, s.f_promotion, s.paynum, s.payselect, s.payyear, s.yeardiv,
           s.basicyear, s.basicmon, s.paytime, s.basictime, s.email, s.in_retire_pay, p.sdate, p.cost, p.basicost,
           p.sacost, p.bocost, p.sucost, p.tocost, p.bagocost, p.sugocost, p.gocost, p.freecost, p.comcost,
           p.recost, p.payselect, p.sa_bigo,
           p.working_days, p.working_times, p.extension_times, p.night_times, p.holiday_times, p.spaydate,
           s.birth, s.regularpay AS s_regularpay
    FROM staff AS s, paylist AS p
    WHERE s.code = p.scode AND p.code = ?)");

// The record's lines whose account is there, in the order they were saved; the one value bound is
// the record's code. A record may have none (a month of base pay alone): its lists are then empty.
const QString kLinesQuery = QStringLiteral(R"(
    SELECT g.gcode, g.gcost, g.isection, g.freetax, g.listper, g1.bigo AS ge_bigo, g1.regularpay AS g_regularpay
    FROM gejunglist AS g, gejung AS g1
    WHERE g.gcode = g1.code AND g.paycode = ?
    ORDER BY g.code)");

// R left-aligns a text by padding blanks after it up to w; L right-aligns it by padding in front.
QString R(const QString& t, int w) { return rpad(t, w, kBlank); }
QString L(const QString& t, int w) { return LPad(t, w, kBlank); }
// Whole number with separators (hours, the ordinary hourly wage); a half goes to the even neighbour.
QString N(double v) { return kw::text::FormatNumber(RoundHalfEven(v), QStringLiteral("#,##0")); }
// An amount's text right-aligned in its 12-byte field; a wider amount is written whole, never cut to
// another figure.
QString field(const QString& amount) { return ByteLen(amount) >= 12 ? amount : L(amount, 12); }
// The rule of 55 dashes that separates the statement's sections.
QString dashes() { return QString(55, u'-'); }

// One line of the record as kLinesQuery reads it. Section 0 lines go under the allowance and
// non-taxable lists and section 1 lines under the deductions. freeTax picks the list, rule is the
// account's note printed beside the amount, and regular is set only when both the employee and the
// account carry regularpay 1.
struct Line {
    long gcode;
    double gcost;
    int section, freeTax;
    QString rule;
    bool regular;
};

} // namespace

// Read from the application's Config settings on each call; an absent key gives the empty default,
// which no business number matches.
QString AnnualAsMonthlyBizNo()
{
    return kw::settings::GetSetting(g_sAppTitle, QStringLiteral("Config"), QStringLiteral("AnnualAsMonthlyBizNo"), QString());
}

// Returns at the first failure with only error set; text and month are filled only once the whole
// layout is built.
StatementText MakePayStatementText(long payCode, int amountDecimals)
{
    StatementText out;
    // Every amount at the amount decimals, as the windows show it.
    const auto M = [amountDecimals](double v) { return field(kw::StatementAmountText(v, amountDecimals)); };
    // A labelled amount line: the label padded to 18 columns, then the amount's 12-byte field.
    const auto A = [&M](const QString& label, double v) { return R(label, 18) + M(v); };
    RecordsetPtr rs;
    // A negative count means the query failed; zero means no pay record with this code joins a
    // staff row.
    const long count = OpenBoundRecordset(rs, kRecordQuery, {qlonglong(payCode)});
    if (count < 0) {
        out.error = QStringLiteral("급여 자료를 읽지 못했습니다.");
        return out;
    }
    if (count == 0) {
        out.error = QStringLiteral("급여 자료나 그 사원을 찾을 수 없습니다.");
        return out;
    }
    // Every number of the record must be there: an empty one makes no statement.
    const auto num = [&](const char* name, double* v) {
        // Reads from whichever query rs currently holds, so the same check serves the record's
        // numbers and each line's gcost.
        const QVariant value = rs->value(QString::fromLatin1(name));
        if (!value.isValid() || value.isNull())
            return false;
        *v = value.toDouble();
        return true;
    };
    // The only record numbers the layout reads. The first null one names itself in the error: a
    // null sacost gives the error text ending in "sacost".
    const char* numbers[] = {"paynum", "payyear", "yeardiv", "basicyear", "basicmon", "basictime", "basicost", "sacost",
                             "bocost", "sucost", "tocost", "bagocost", "sugocost", "gocost", "freecost", "comcost",
                             "recost", "working_days", "working_times", "extension_times", "night_times",
                             "holiday_times", "f_station", "f_promotion", "s_regularpay"};
    QHash<QString, double> v;
    for (const char* name : numbers) {
        double d = 0;
        if (!num(name, &d)) {
            out.error = QStringLiteral("급여 자료에 빈 금액이 있습니다: ") + QString::fromLatin1(name);
            return out;
        }
        v.insert(QString::fromLatin1(name), d);
    }
    // Text fields are not checked for null, unlike the numbers above.
    const auto txt = [&](const char* name) { return rs->text(QString::fromLatin1(name)); };
    const QString name = txt("hname"), month = txt("sdate"), email = txt("email"), entry = txt("staff_in"),
                  birth = txt("birth"), payDate = txt("spaydate"), bonusMemo = txt("sa_bigo");
    // The employee's regularpay flag is stored as a number and counts only when it is exactly 1;
    // it gates every line's regular flag below.
    const bool staffRegular = qint64(v[QStringLiteral("s_regularpay")]) == 1;
    QList<Line> lines;
    // rs is reopened on the lines query here, which is why every record value was copied into v
    // and the texts above.
    if (OpenBoundRecordset(rs, kLinesQuery, {qlonglong(payCode)}) < 0) {
        out.error = QStringLiteral("급여 자료를 읽지 못했습니다.");
        return out;
    }
    // Only gcost goes through the null check; the other columns are taken as they are read.
    for (; !rs->eof(); rs->moveNext()) {
        Line l;
        double d = 0;
        if (!num("gcost", &d)) {
            out.error = QStringLiteral("급여 자료에 빈 금액이 있습니다: gcost");
            return out;
        }
        l.gcost = d;
        l.gcode = rs->value(QStringLiteral("gcode")).toLongLong();
        l.section = rs->value(QStringLiteral("isection")).toInt();
        l.freeTax = rs->value(QStringLiteral("freetax")).toInt();
        l.rule = rs->text(QStringLiteral("ge_bigo"));
        l.regular = staffRegular && rs->value(QStringLiteral("g_regularpay")).toInt() == 1;
        lines.push_back(l);
    }
    QString dept, position;
    // Each account's name is looked up once, however many lines share its code.
    QHash<long, QString> accountNames;
    try {
        dept = GetCodeName(1, long(v[QStringLiteral("f_station")]));
        position = GetCodeName(2, long(v[QStringLiteral("f_promotion")]));
        for (const Line& l : lines)
            if (!accountNames.contains(l.gcode))
                accountNames.insert(l.gcode, GetCodeName(4, l.gcode));
    } catch (const std::exception& e) {
        // A name lookup that throws turns its message into the statement's error.
        out.error = QString::fromUtf8(e.what());
        return out;
    }
    QString words;
    // The notice words are optional: a failing query leaves them empty and the statement is still
    // made.
    try {
        words = GetSQLValue(QStringLiteral("SELECT words FROM local_user WHERE code = 1")).toString();
    } catch (const std::exception&) {
    }

    // paynum picks the base-pay line below: 0 is the annual salary, 1 the monthly salary and 2 the
    // hourly wage.
    const int payNum = int(v[QStringLiteral("paynum")]);
    const double workTimes = v[QStringLiteral("working_times")];
    QStringList t;
    t << QStringLiteral("[") + name + QStringLiteral("]") + month + QStringLiteral("   명세서") << QString()
      << QStringLiteral("▶급여지급일:") + payDate << QString() << dashes()
      << QStringLiteral("▶사원명:") + name + QStringLiteral("  ") + L(QStringLiteral("▶메일주소:"), 12) + email
      << QStringLiteral("▶부서명:") + dept + QStringLiteral("  ") + L(QStringLiteral("▶입사일자:"), 12) + entry
      << QStringLiteral("▶직  위:") + position + QStringLiteral("  ") + L(QStringLiteral("▶생년월일:"), 14) + birth << dashes()
      << QStringLiteral("▶근로시간")
      << QStringLiteral("▶근  로  일  수:") + L(N(v[QStringLiteral("working_days")]), 12)
      << QStringLiteral("▶총  근로시간수:") + L(N(workTimes), 12)
      << QStringLiteral("▶연장근로시간수:") + L(N(v[QStringLiteral("extension_times")]), 12)
      << QStringLiteral("▶야간근로시간수:") + L(N(v[QStringLiteral("night_times")]), 12)
      << QStringLiteral("▶휴일근로시간수:") + L(N(v[QStringLiteral("holiday_times")]), 12);
    // The ordinary hourly wage appears only for pay kinds 0 and 1, and only when hours were
    // worked, which also keeps the division off zero. It is the regular section-0 lines plus the
    // base (basicyear for 0, basicmon for 1) divided by total hours. For example, regular lines of
    // 200,000 and basicmon of 2,000,000 over 209 hours give 10,526.3, printed as 10,526.
    if (workTimes != 0 && (payNum == 0 || payNum == 1)) {
        double regular = 0;
        for (const Line& l : lines)
            if (l.section == 0 && l.regular)
                regular += l.gcost;
        const double base = payNum == 0 ? v[QStringLiteral("basicyear")] : v[QStringLiteral("basicmon")];
        t << QStringLiteral("▶통  상  시  급:") + L(N(RoundOff((regular + base) / workTimes, 0)), 12);
    }
    t << dashes();
    // An empty setting never matches, so the annual line then shows its divisor as "분모:1/"
    // followed by yeardiv. Only the company whose business number matches gets the 연봉(월급) label
    // without the divisor.
    if (payNum == 0) {
        const QString biz = AnnualAsMonthlyBizNo();
        if (!biz.isEmpty() && biz == g_sBizNo)
            t << A(QStringLiteral("▶연봉(월급):"), v[QStringLiteral("payyear")]);
        else
            t << A(QStringLiteral("▶연봉:"), v[QStringLiteral("payyear")]) + QStringLiteral(" 분모:1/") +
                     QString::number(qint64(v[QStringLiteral("yeardiv")]));
    } else if (payNum == 1) {
        t << A(QStringLiteral("▶월급:"), v[QStringLiteral("basicmon")]);
    } else if (payNum == 2) {
        t << A(QStringLiteral("▶시급:"), v[QStringLiteral("basictime")]);
    }
    t << A(QStringLiteral("▶봉급:"), v[QStringLiteral("basicost")]) << dashes() << QStringLiteral("▶수당내역");
    // k numbers the items of a list. It runs on from the bonus lines into the allowances and
    // restarts at 1 for the non-taxable, deduction and not-deducted lists.
    int k = 1;
    const double bonus = v[QStringLiteral("sacost")], incentive = v[QStringLiteral("bocost")];
    // Bonus and incentive lines appear only when non-zero, and the bonus memo appears only under a
    // bonus.
    if (bonus != 0) {
        t << A(QString::number(k++) + QStringLiteral(".상여금:"), bonus);
        if (!bonusMemo.isEmpty())
            t << R(QStringLiteral(" -상여금 메모:"), 18) + bonusMemo;
    }
    if (incentive != 0)
        t << A(QString::number(k++) + QStringLiteral(".보너스:"), incentive);
    // Every allowance paid within tax and deductions but the non-taxable ones: taxable (0), taxed
    // for income tax and employment insurance only (3) and exempt from the national pension only
    // (4). The record counts type 3 in its non-taxable total: it moves from that total to this one.
    double taxType3 = 0;
    for (const Line& l : lines)
        if (l.section == 0 && kw::ListedUnderAllowances(l.freeTax)) {
            if (l.freeTax == 3) taxType3 += l.gcost;
            QString s = A(QString::number(k++) + QStringLiteral(".") + accountNames[l.gcode] + QStringLiteral(":"), l.gcost);
            if (!l.rule.isEmpty())
                s += QStringLiteral("[") + l.rule + QStringLiteral("]");
            t << s;
        }
    // sucost plus bonus, incentive and the type-3 amount. For example, sucost 300,000, a bonus of
    // 100,000 and 50,000 of type 3 print 450,000.
    t << A(QStringLiteral("▶수당합계:"), kw::text::Round15(v[QStringLiteral("sucost")] + bonus + incentive + taxType3)) << dashes()
      << QStringLiteral("▶비과세내역");
    k = 1;
    // Only type-1 lines are listed here. The total below is the record's freecost less the type-3
    // amount, so freecost 150,000 with 50,000 of type 3 prints 100,000.
    for (const Line& l : lines)
        if (l.section == 0 && l.freeTax == 1)
            t << A(QString::number(k++) + QStringLiteral(".") + accountNames[l.gcode] + QStringLiteral(":"), l.gcost);
    t << A(QStringLiteral("▶비과세합계:"), kw::text::Round15(v[QStringLiteral("freecost")] - taxType3)) << dashes()
      << A(QStringLiteral("▶봉급합계:"), v[QStringLiteral("tocost")])
      << dashes() << QStringLiteral("▶공제내역");
    k = 1;
    // Every section-1 line is followed by its rule in brackets, whether or not the rule is empty.
    for (const Line& l : lines)
        if (l.section == 1)
            t << A(QString::number(k++) + QStringLiteral(".") + accountNames[l.gcode] + QStringLiteral(":"), l.gcost) +
                     QStringLiteral("[") + l.rule + QStringLiteral("]");
    t << A(QStringLiteral("▶기본공제합계:"), v[QStringLiteral("bagocost")]) << A(QStringLiteral("▶수당공제합계:"), v[QStringLiteral("sugocost")])
      << R(QStringLiteral("▶공제합계:"), 18) + field(kw::DeductionsTotalText(kw::StatementAmountText(v[QStringLiteral("gocost")], amountDecimals)))
      << dashes();
    // The not-deducted section appears only when comcost is non-zero. Its type-2 lines are taken
    // from any section, and the part of comcost they do not cover becomes one pension line. For
    // example, comcost 120,000 with 80,000 listed gives a pension line of 40,000, and there is no
    // pension line when the two match.
    const double notDeducted = v[QStringLiteral("comcost")];
    if (notDeducted != 0) {
        t << QStringLiteral("▶미공제내역");
        k = 1;
        double listed = 0;
        for (const Line& l : lines)
            if (l.freeTax == 2) {
                listed += l.gcost;
                t << A(QString::number(k++) + QStringLiteral(".") + accountNames[l.gcode] + QStringLiteral(":"), l.gcost);
            }
        const double pension = kw::text::Round15(notDeducted - listed);
        if (pension != 0)
            t << A(QString::number(k++) + QStringLiteral(".") + kw::PensionNotDeductedLabel() + QStringLiteral(":"), pension);
        t << A(QStringLiteral("▶미공제합계:"), notDeducted) << dashes();
    }
    // Net pay, a blank line and the notice words close the text. The join plus one more CR LF ends
    // the last line as well.
    t << A(QStringLiteral("▶실지급액:"), v[QStringLiteral("recost")]) << dashes() << QString() << words;
    out.text = t.join(kNL) + kNL;
    out.month = month;
    return out;
}

} // namespace kw::online
