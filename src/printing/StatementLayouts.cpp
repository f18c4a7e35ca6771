// The print run of the statement window and its three layouts. Positions are layout units of the
// page-printing functions: y in rows of 1/6 inch, x in columns of 1/15 inch.
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "core/db/modMainMy_Function.h"
#include "core/text/VbConv.h"
#include "core/text/modRound.h"
#include "core/text/modString.h"
#include "core/ui/modMainMy_Function.h"
#include "core/ui/modMsgBox.h"
#include "platform/os/Clock.h"
#include "printing/PayStatements.h"
#include "printing/modPrn.h"
#include <QDate>
#include <cmath>
#include <limits>

namespace kw::printing {
namespace {

const QString kBlank = QStringLiteral(" ");
// The row step of the statement tables, the single-precision value 1.63 as the forms were tuned to.
const double kStep = double(1.63f);

// Amounts print at the amount decimals, as the windows show them and as the rows' totals are
// shown, so that a column of lines adds up to its total as printed. A line of 0 is left empty, a
// total writes its 0.
QString amount(double v, int decimals) { return kw::text::FormatNumber(v, AmountPattern(decimals)); }
QString amountOrBlank(double v, int decimals) { return v == 0 ? QString() : amount(v, decimals); }
// The withholding return's figures are whole won.
QString amount(double v) { return amount(v, 0); }
// Working times with separators and up to two decimals.
QString hours(double v)
{
    QString s = kw::text::FormatNumber(v, QStringLiteral("#,##0.##"));
    if (s.endsWith(u'.'))
        s.chop(1);
    return s;
}
// A grid amount read as a number (its shown form carries separators). The mark of a value no amount
// holds reads as an infinity, so that a total printed over it is marked too, not a sum without it.
double numberOf(const QString& s)
{
    if (s == kw::text::NumberAsStored(std::numeric_limits<double>::infinity())) return std::numeric_limits<double>::infinity();
    return kw::text::Val(QString(s).remove(u','));
}

QString today(const QString& format) { return kw::os::today().toString(format); }

// The lines of the form pictures, in layout columns from the picture's left edge (a column is 6.4
// pixels of the 96-dpi forms). Amounts and names keep a small gap to the lines of their cells.
constexpr double formCol(double px) { return px / 6.4; }
constexpr double kInset = 0.3;
// Just inside the line that opens or closes a cell, X0 being the left edge of the form.
double afterLine(double X0, double px) { return X0 + formCol(px) + kInset; }
double beforeLine(double X0, double px) { return X0 + formCol(px) - kInset; }

// An account name as the layouts print it: padded to 16 bytes, or whole when longer.
QString nameText(const QString& name) { return ByteLen(name) <= 16 ? rpad(name, 16, kBlank) : name; }

QString noticeText()
{
    try {
        return GetSQLValue(QStringLiteral("SELECT words FROM local_user WHERE code = 1")).toString();
    } catch (const std::exception& e) {
        ShowProcError(e, QStringLiteral("PrintPayStatements"), QStringLiteral("frmPrintList"), QStringLiteral("Form"));
        return QString();
    }
}

void newPage()
{
    if (PrnDevice* dev = CurrentPrnDevice())
        dev->newPage();
}

void paintA4(FormPicture picture, double top, double left) { PrnPicture(picture, top, left, kA4Width, kA4Height); }

// One allowance or deduction line of a pay record.
struct PayLine {
    double amount = 0;
    QString name;
    QString rule;          // the account's rule text (current layout)
    int section = 0;       // 0 allowance, 1 deduction
    int taxType = 0;       // the line's tax type; 2 is paid outside tax and deductions
    bool hidden = false;   // left out of the calculation section
    bool regular = false;  // counts into the ordinary hourly wage
};

// The pay not deducted (the record's comcost) beyond the printed lines paid outside tax and
// deductions: the pension difference the pay window pays out with the pay. It stands as one more
// allowance line "미공제합계", as the mailed statement names it, so that the printed pay lines add
// up to the printed payments total (gross pay plus the pay not deducted). Left out of the
// calculation section, which explains the accounts' lines.
void addNotDeducted(const StatementRow& row, QList<PayLine>& lines)
{
    double outside = 0;
    for (const PayLine& l : lines)
        if (l.section == 0 && l.taxType == 2) outside += l.amount;
    const double rest = kw::text::Round15(numberOf(row.t(colCompanyCost)) - outside);
    if (rest == 0) return;
    PayLine l;
    l.amount = rest;
    l.name = QStringLiteral("미공제합계");
    l.hidden = true;
    lines.push_back(l);
}

// ---- Classic statement ------------------------------------------------------------------------

// Rows of the pay table that hold lines: 0..16; 17 allowance lines fit with the three fixed rows
// before them at 3..16, deductions at 0..16.
constexpr int kClassicRows = 17;

QList<PayLine> classicLines(const StatementRow& row)
{
    QList<PayLine> out;
    static const QString kSql = QStringLiteral(R"(SELECT l.gcost, g.slist, l.isection, l.freetax
                                                  FROM gejunglist AS l, gejung AS g
                                                  WHERE l.gcode = g.code AND g.specificationhidden = 0
                                                    AND sdate = ?
                                                    AND paycode = ?
                                                  ORDER BY l.isection, l.freetax, l.code)");
    RecordsetPtr rs;
    if (OpenBoundRecordset(rs, kSql, {row.t(colDate), qint64(numberOf(row.t(colPayCode)))}) < 0)
        return out;
    for (; !rs->eof(); rs->moveNext()) {
        PayLine l;
        l.amount = rs->value(QStringLiteral("gcost")).toDouble();
        l.name = rs->text(QStringLiteral("slist"));
        l.section = rs->value(QStringLiteral("isection")).toInt();
        l.taxType = rs->value(QStringLiteral("freetax")).toInt();
        out.push_back(l);
    }
    addNotDeducted(row, out);
    return out;
}

void classicHeader(const StatementRow& row, const StatementOptions& o, double Y0, double X0)
{
    PrnSetFont(19, -1);
    PrnText(Y0 - 6, X0 + 10, o.companyName, 0, false);
    PrnSetFont(12, -1);
    PrnText(Y0 - 6, X0 + 90, row.t(colPosition) + QStringLiteral(" : ") + row.t(colName), 0, false);
    const auto title = StatementTitleMonth(row.t(colDate), o.startOfMonth);
    PrnSetFont(19, -1);
    PrnText(Y0, X0 + 35, title.first, 0, false);
    PrnText(Y0, X0 + 52, title.second, 0, false);
    PrnSetFont(10, -1);
    // The staff box's value cells end at the lines of 382 and 711 pixels.
    const double leftEnd = beforeLine(X0, 382), rightEnd = beforeLine(X0, 711);
    PrnTextFit(Y0 + 8, X0 + 30, row.t(colName), 0, false, leftEnd);
    PrnTextFit(Y0 + 8, X0 + 80, row.t(colDept), 0, false, rightEnd);
    PrnTextFit(Y0 + 9.5, X0 + 30, row.t(colStaffNo), 0, false, leftEnd);
    PrnTextFit(Y0 + 9.5, X0 + 80, row.t(colPosition), 0, false, rightEnd);
    PrnTextFit(Y0 + 11, X0 + 30, row.t(colEntryDate), 0, false, leftEnd);
    PrnTextFit(Y0 + 11, X0 + 80, row.t(colAccount), 0, false, rightEnd);
}

void printClassic(const QList<StatementRow>& rows, const StatementOptions& o)
{
    const QString notice = noticeText();
    const double Y0 = o.top + 7, X0 = o.left;
    const double T = Y0 + 16;   // the first row of the pay table
    // The pay table's cells: names of allowances up to the line of 378 pixels, their amounts from
    // there; names of deductions up to the line of 610 pixels, their amounts from there.
    const double payNameTo = beforeLine(X0, 378), payAmountFrom = afterLine(X0, 378);
    const double deductNameTo = beforeLine(X0, 610), deductAmountFrom = afterLine(X0, 610);
    for (int r = 0; r < rows.size(); ++r) {
        // A cancel ends the document after the last whole statement, without a blank page.
        if (o.progress && !o.progress(r, int(rows.size())))
            break;
        if (r > 0)
            newPage();
        const StatementRow& row = rows[r];
        const QList<PayLine> lines = classicLines(row);
        QList<PayLine> allowances, deductions;
        for (const PayLine& l : lines) {
            if (l.section == 0) allowances << l;
            else if (l.section == 1) deductions << l;
        }
        // Lines beyond the table's rows go on over continuation pages of the same form.
        const int firstAllow = kClassicRows - 3;
        const int overA = std::max(0, int(allowances.size()) - firstAllow);
        const int overD = std::max(0, int(deductions.size()) - kClassicRows);
        const int pages = 1 + (std::max(overA, overD) + kClassicRows - 1) / kClassicRows;

        paintA4(FormPicture::ClassicStatement, o.top, o.left);
        classicHeader(row, o, Y0, X0);
        const bool hourly = row.t(colPayType) == QStringLiteral("시급");
        const QStringList labels = {QStringLiteral("급여방법"), hourly ? QStringLiteral("근무시간") : QStringLiteral("근무일수"), QStringLiteral("국민연금등급"),
                                    QStringLiteral("고용보험"), QStringLiteral("지방소득세"), QStringLiteral("부양가족총수"), QStringLiteral("급여지급일")};
        const QStringList values = {row.t(colPayType), row.t(colWorkDay), row.t(colPensionGrade),
                                    row.t(colEmploymentIns), row.t(colLocalTax), row.t(colFamily),
                                    GetOption(QStringLiteral("급여날짜1"), QStringLiteral("말일"))};
        for (int k = 0; k < labels.size(); ++k) {
            PrnText(T + k * kStep, X0 + 12, labels[k], 0, false);
            PrnText(T + k * kStep, X0 + 28, values[k], 0, false);
        }
        const QStringList fixed = {QStringLiteral("기본급"), QStringLiteral("상여금"), QStringLiteral("인센티브")};
        for (int k = 0; k < 3; ++k) {
            PrnText(T + k * kStep, X0 + 42, fixed[k], 0, false);
            PrnAmount(T + k * kStep, X0 + 65, row.d(colBasic + k), 9, 0, false, payAmountFrom);
        }
        const auto allowance = [&](double y, const PayLine& l) {
            PrnTextFit(y, X0 + 42, nameText(l.name), 0, false, payNameTo);
            PrnAmount(y, X0 + 65, amountOrBlank(l.amount, o.amountDecimals), 9, 0, false, payAmountFrom);
        };
        const auto deduction = [&](double y, const PayLine& l) {
            PrnTextFit(y, X0 + 78, nameText(l.name), 0, false, deductNameTo);
            PrnAmount(y, X0 + 100, amountOrBlank(l.amount, o.amountDecimals), 9, 0, false, deductAmountFrom);
        };
        for (int a = 0; a < allowances.size() && a < firstAllow; ++a)
            allowance(T + (a + 3) * kStep, allowances[a]);
        for (int d = 0; d < deductions.size() && d < kClassicRows; ++d)
            deduction(T + d * kStep, deductions[d]);
        const double yTot = T + 17.7 * kStep;
        PrnText(yTot, X0 + 42, rpad(QStringLiteral("지급총액"), 10, kBlank), 0, true);
        PrnAmount(yTot, X0 + 65, amount(numberOf(row.t(colGross)) + numberOf(row.t(colCompanyCost)), o.amountDecimals), 9, 0, true,
                  payAmountFrom);
        PrnText(yTot, X0 + 78, rpad(QStringLiteral("공제총액"), 10, kBlank), 0, true);
        PrnAmount(yTot, X0 + 100, row.d(colDeductions), 9, 0, true, deductAmountFrom);
        PrnText(T + 18.7 * kStep, X0 + 78, rpad(QStringLiteral("실지급액"), 10, kBlank), 0, true);
        PrnAmount(T + 18.7 * kStep, X0 + 100, row.d(colNet), 9, 0, true, deductAmountFrom);
        PrnText(T + 21 * kStep, X0 + 11, QStringLiteral("알림말 : "), 0, false);
        PrintMulty(T + 21 * kStep, X0 + 21, notice, 3);
        if (o.printMemo)
            PrnText(T + 23 * kStep, X0 + 11, row.t(colMemo), 0, false);
        PrnText(T + 24 * kStep, X0 + 11, QStringLiteral("출력일자: ") + today(QStringLiteral("yyyy-MM-dd")), 0, false);
        if (pages > 1)
            PrnText(T + 24 * kStep, X0 + 102, QStringLiteral("(1/%1)").arg(pages) + QStringLiteral("쪽"), 0, false);

        for (int j = 2; j <= pages; ++j) {
            newPage();
            paintA4(FormPicture::ClassicStatement, o.top, o.left);
            classicHeader(row, o, Y0, X0);
            const int from = (j - 2) * kClassicRows;
            for (int k = 0; k < kClassicRows; ++k) {
                const int a = firstAllow + from + k;
                if (a < allowances.size())
                    allowance(T + k * kStep, allowances[a]);
                const int d = kClassicRows + from + k;
                if (d < deductions.size())
                    deduction(T + k * kStep, deductions[d]);
            }
            PrnText(T + 24 * kStep, X0 + 11, QStringLiteral("출력일자: ") + today(QStringLiteral("yyyy-MM-dd")), 0, false);
            PrnText(T + 24 * kStep, X0 + 102, QStringLiteral("(%1/%2)").arg(j).arg(pages) + QStringLiteral("쪽"), 0, false);
        }
    }
}

// ---- Withholding return -------------------------------------------------------------------------

bool printReturn(const QList<StatementRow>& rows, const StatementOptions& o)
{
    if (rows.isEmpty()) {
        ShowInfo(QStringLiteral("인쇄할 자료가 없습니다."));
        return false;
    }
    const double Y0 = o.top + 5.5, X0 = o.left;
    paintA4(FormPicture::WithholdingReturn, o.top, o.left);

    RecordsetPtr rs;
    QString company, name, serial, address, tel;
    if (OpenRecordset(rs, QStringLiteral(" SELECT company, name, serial, add1, add2, tel, fax FROM local_user WHERE code = 1"),
                      adOpenForwardOnly, adLockReadOnly, adCmdText) > 0) {
        company = rs->text(QStringLiteral("company"));
        name = rs->text(QStringLiteral("name"));
        serial = rs->text(QStringLiteral("serial"));
        address = rs->text(QStringLiteral("add1")) + QStringLiteral(" ") + rs->text(QStringLiteral("add2"));
        tel = rs->text(QStringLiteral("tel"));
        if (tel.isEmpty())
            tel = rs->text(QStringLiteral("fax"));
    }
    if (company.isEmpty())
        ShowInfo(QStringLiteral("사용자를 등록하여 주십시요.   "));
    PrnText(Y0, X0 + 32, rpad(company, 15, kBlank), 0, false);
    PrnText(Y0, X0 + 62, rpad(name, 15, kBlank), 0, false);
    PrnText(Y0 + 2, X0 + 32, rpad(serial, 15, kBlank), 0, false);
    PrnText(Y0 + 2, X0 + 62, rpad(address, 30, kBlank), 0, false);
    PrnText(Y0 + 2, X0 + 98, rpad(tel, 15, kBlank), 0, false);
    PrnText(Y0 + 47, X0 + 24, today(QStringLiteral("yyyy")), 0, false);
    PrnText(Y0 + 47, X0 + 36, today(QStringLiteral("MM")), 0, false);
    PrnText(Y0 + 47, X0 + 48, today(QStringLiteral("dd")), 0, false);
    PrnText(Y0 + 48.5, X0 + 48, name, 0, false);

    // The month's totals over the handed-in records: head count and gross pay, and the income tax
    // (account 5). Each amount is added as the statements show it, rounded to 금액소수점수, so the
    // totals are the sums of the statements; one stored as no number (an infinity, or another
    // program's text spelling of one or of a not-a-number) makes its total no number, printed as
    // such, where a sum inside the statement would take the text for 0 or 1.
    double count = 0, gross = 0, tax = 0;
    static const QString kTotalsSql = QStringLiteral(R"(SELECT p.tocost
                                                        FROM paylist AS p
                                                        WHERE p.sdate = ?)") + PayCodeCondition();
    static const QString kTaxSql = QStringLiteral(R"(SELECT g.gcost
                                                     FROM paylist AS p INNER JOIN gejunglist AS g ON p.code = g.paycode
                                                     WHERE p.sdate = ? AND g.gcode = 5)") + PayCodeCondition();
    const QVariantList values{o.returnMonth, CodeSetValue(o.codes.codes())};
    const auto add = [](double sum, double value) {
        if (std::isfinite(value) && value != std::trunc(value)) value = RoundOff(value, g_lAmountDecimals);
        return kw::text::Round15(sum + value);
    };
    RecordsetPtr t;
    if (OpenBoundRecordset(t, kTotalsSql, values) > 0) {
        for (; !t->eof(); t->moveNext()) {
            ++count;
            gross = add(gross, t->value(0).toDouble());
        }
    }
    if (OpenBoundRecordset(t, kTaxSql, values) > 0)
        for (; !t->eof(); t->moveNext()) tax = add(tax, t->value(0).toDouble());
    const QString per = QString::number(qint64(count));
    // Columns ④인원 from 179 pixels, ⑤총지급액 from 227, ⑥소득세 등 from 333 (its pad starts on
    // that line) and ⑩ from 578.
    for (double y : {10.5, 16.0, 34.0}) {
        PrnAmount(Y0 + y, X0 + 31, per, 3, 0, false, afterLine(X0, 179));
        PrnAmount(Y0 + y, X0 + 39, amount(gross), 13, 0, false, afterLine(X0, 227));
    }
    PrnAmount(Y0 + 10.5, X0 + 52, amount(tax), 10, 0, false, X0 + 52);
    PrnAmount(Y0 + 16, X0 + 52, amount(tax), 10, 0, false, X0 + 52);
    PrnAmount(Y0 + 16, X0 + 93, amount(tax), 10, 0, false, afterLine(X0, 578));
    return true;
}

// ---- Current statement --------------------------------------------------------------------------

constexpr int kFirstPageCalcRows = 9;
constexpr int kNextPageCalcRows = 28;
constexpr int kAllowanceRows = 16;   // two column pairs of eight body rows

struct CurrentRecord {
    QList<PayLine> lines;
    int deductions = 0;
    bool hasTimes = false;
    double times[5] = {};   // days, total, extension, night, holiday
    double basicYear = 0, basicMon = 0;
    int payNum = -1;
};

CurrentRecord currentRecord(const StatementRow& row, bool taxOrder)
{
    CurrentRecord rec;
    // The record's lines with their account, the record and the employee.
    static const QString kHead = QStringLiteral(R"(SELECT l.gcost, g.slist, l.isection, l.freetax,
                                                   p.working_days, p.working_times, p.extension_times, p.night_times,
                                                   p.holiday_times, p.spaydate, g.bigo AS ge_bigo,
                                                   s.basicyear, s.basicmon, s.basictime, s.paynum,
                                                   s.regularpay AS s_regularpay, g.regularpay AS g_regularpay,
                                                   g.specificationhidden
                                            FROM gejunglist AS l, gejung AS g, paylist AS p, staff AS s
                                            WHERE l.gcode = g.code
                                              AND l.paycode = p.code
                                              AND s.code = p.scode
                                              AND l.sdate = ?
                                              AND l.paycode = ?)");
    static const QString kTaxOrder = kHead + QStringLiteral(" ORDER BY l.isection, l.freetax, l.code");
    static const QString kLineOrder = kHead + QStringLiteral(" ORDER BY l.isection, l.code");
    RecordsetPtr rs;
    if (OpenBoundRecordset(rs, taxOrder ? kTaxOrder : kLineOrder, {row.t(colDate), qint64(numberOf(row.t(colPayCode)))}) <= 0) {
        addNotDeducted(row, rec.lines);
        return rec;
    }
    rec.hasTimes = true;
    const char* timeCols[] = {"working_days", "working_times", "extension_times", "night_times", "holiday_times"};
    for (int i = 0; i < 5; ++i)
        rec.times[i] = rs->value(QString::fromLatin1(timeCols[i])).toDouble();
    rec.basicYear = rs->value(QStringLiteral("basicyear")).toDouble();
    rec.basicMon = rs->value(QStringLiteral("basicmon")).toDouble();
    rec.payNum = rs->value(QStringLiteral("paynum")).toInt();
    for (; !rs->eof(); rs->moveNext()) {
        PayLine l;
        l.amount = rs->value(QStringLiteral("gcost")).toDouble();
        l.name = rs->text(QStringLiteral("slist"));
        l.rule = rs->text(QStringLiteral("ge_bigo"));
        l.section = rs->value(QStringLiteral("iSection")).toInt();
        l.taxType = rs->value(QStringLiteral("freetax")).toInt();
        l.regular = qint64(rs->value(QStringLiteral("s_regularpay")).toDouble()) == 1 &&
                    qint64(rs->value(QStringLiteral("g_regularpay")).toDouble()) == 1;
        if (rs->value(QStringLiteral("specificationhidden")).toInt() != 0)
            l.hidden = true;
        if (l.section == 1)
            ++rec.deductions;
        rec.lines.push_back(l);
    }
    addNotDeducted(row, rec.lines);
    return rec;
}

void currentHeader(const StatementRow& row, const StatementOptions& o, double Y0, double X0)
{
    PrnSetFont(19, 1);
    PrnText(Y0 - 6, X0 + 10, o.companyName, 0, false);
    PrnSetFont(12, 1);
    PrnText(Y0 - 6, X0 + 90, row.t(colPosition) + QStringLiteral(" : ") + row.t(colName), 0, false);
    PrnSetFont(19, 1);
    const auto title = StatementTitleMonth(row.t(colDate), o.startOfMonth);
    PrnText(Y0 - 3.5, X0 + 35, title.first, 0, false);
    PrnText(Y0 - 3.5, X0 + 52, title.second, 0, false);
    PrnSetFont(10, 0);
    QString name = row.t(colName);
    if (o.printBirth)
        name += QStringLiteral("(") + row.t(colBirth) + QStringLiteral(")");
    // The staff box's value cells end at the lines of 381 and 710 pixels.
    const double leftEnd = beforeLine(X0, 381), rightEnd = beforeLine(X0, 710);
    PrnTextFit(Y0 + 4.5, X0 + 30, name, 0, false, leftEnd);
    PrnTextFit(Y0 + 4.5, X0 + 80, row.t(colDept), 0, false, rightEnd);
    PrnTextFit(Y0 + 6, X0 + 30, row.t(colStaffNo), 0, false, leftEnd);
    PrnTextFit(Y0 + 6, X0 + 80, row.t(colPosition), 0, false, rightEnd);
    QString entry = row.t(colEntryDate);
    if (o.printPayDate)
        entry += QStringLiteral("(") + row.t(colPayDate) + QStringLiteral(")");
    PrnTextFit(Y0 + 7.5, X0 + 30, entry, 0, false, leftEnd);
    PrnTextFit(Y0 + 7.5, X0 + 80, row.t(colAccount), 0, false, rightEnd);
}

void printCurrent(const QList<StatementRow>& rows, const StatementOptions& o)
{
    const QString notice = noticeText();
    const double Y0 = o.top + 7, X0 = o.left;
    const double Yt = Y0 + 14.8;
    const auto bodyRow = [&](double r) { return Yt + r * kStep; };
    for (int ri = 0; ri < rows.size(); ++ri) {
        if (o.progress && !o.progress(ri, int(rows.size())))
            break;
        if (ri > 0)
            newPage();
        const StatementRow& row = rows[ri];
        const CurrentRecord rec = currentRecord(row, o.taxOrder);
        const bool longForm = rec.deductions >= 9;
        const int deductionRows = longForm ? 16 : 8;

        // The calculation section: every shown line with its rule, then the lines that did not fit
        // the allowance or deduction rows and are not shown there already.
        struct CalcLine { QString name, rule; double amount; };
        QList<CalcLine> calc;
        for (const PayLine& l : rec.lines)
            if (!l.hidden)
                calc.push_back({l.name, l.rule, l.amount});

        paintA4(longForm ? FormPicture::CurrentLong : FormPicture::CurrentShort, o.top, o.left);
        currentHeader(row, o, Y0, X0);

        int skipped = 0;
        const QStringList fixed = {QStringLiteral("기본급"), QStringLiteral("상여금"), QStringLiteral("인센티브")};
        for (int k = 0; k < 3; ++k) {
            const QString shown = row.d(colBasic + k);
            if (numberOf(shown) != 0) {
                PrnText(bodyRow(k - skipped), X0 + 11, fixed[k], 9, false);
                PrnAmount(bodyRow(k - skipped), X0 + 26.5, shown, 9, 9, false, afterLine(X0, 149));
            } else {
                ++skipped;
            }
        }
        double W = 0;
        if (rec.hasTimes) {
            const double y = Yt + 18.745;
            const double xs[] = {10, 30, 50, 70, 90};
            const double cells[] = {67, 196, 324, 452, 582};   // where each time's cell begins
            for (int i = 0; i < 5; ++i)
                PrnAmount(y, X0 + xs[i], hours(rec.times[i]), 18, 0, true, afterLine(X0, cells[i]));
            W = rec.times[1];
        }
        double regularSum = 0;
        int a = 0, d = 0;
        for (const PayLine& l : rec.lines) {
            if (l.section == 0) {
                const int r = a + 3 - skipped;
                if (r < kAllowanceRows) {
                    // Two column pairs: name to the line of 149 pixels and amount to 230, name to
                    // 307 and amount to 381.
                    const double y = bodyRow(r < 8 ? r : r - 8);
                    const bool first = r < 8;
                    PrnTextFit(y, X0 + (first ? 11 : 36), nameText(l.name), 9, false, beforeLine(X0, first ? 149 : 307));
                    PrnAmount(y, X0 + (first ? 26.5 : 49.5), amountOrBlank(l.amount, o.amountDecimals), 9, 9, false,
                              afterLine(X0, first ? 149 : 307));
                } else if (l.hidden) {
                    calc.push_back({l.name, QStringLiteral("지급 내역 (계속)"), l.amount});
                }
                if (l.regular)
                    regularSum += l.amount;
                ++a;
            } else if (l.section == 1) {
                if (d < deductionRows) {
                    // The short form's deduction cells meet at the line of 550 pixels; the long form
                    // has two pairs, lines at 465, 550 and 633.
                    if (!longForm) {
                        PrnTextFit(bodyRow(d), X0 + 60, nameText(l.name), 0, false, beforeLine(X0, 550));
                        PrnAmount(bodyRow(d), X0 + 101, amountOrBlank(l.amount, o.amountDecimals), 9, 0, false, afterLine(X0, 550));
                    } else if (d < 8) {
                        PrnTextFit(bodyRow(d), X0 + 60, nameText(l.name), 0, false, beforeLine(X0, 465));
                        PrnAmount(bodyRow(d), X0 + 76, amountOrBlank(l.amount, o.amountDecimals), 9, 0, false, afterLine(X0, 465));
                    } else {
                        PrnTextFit(bodyRow(d - 8), X0 + 87, nameText(l.name), 0, false, beforeLine(X0, 633));
                        PrnAmount(bodyRow(d - 8), X0 + 101, amountOrBlank(l.amount, o.amountDecimals), 9, 0, false, afterLine(X0, 633));
                    }
                } else if (l.hidden) {
                    calc.push_back({l.name, QStringLiteral("공제 내역 (계속)"), l.amount});
                }
                ++d;
            }
        }
        const int pages = CurrentLayoutPages(int(calc.size()));
        // The calculation section's columns meet at the lines of 230 and 550 pixels.
        const auto calcLine = [&](const CalcLine& c, double r) {
            PrnTextFit(bodyRow(r), X0 + 11, nameText(c.name), 0, false, beforeLine(X0, 230));
            PrnText(bodyRow(r), X0 + 37, rpad(c.rule, 46, kBlank), 0, false);
            PrnAmount(bodyRow(r), X0 + 101, amountOrBlank(c.amount, o.amountDecimals), 9, 0, false, afterLine(X0, 550));
        };
        int next = 0;
        for (; next < calc.size() && next < kFirstPageCalcRows; ++next)
            calcLine(calc[next], next + 15);

        if (W != 0 && (rec.payNum == 0 || rec.payNum == 1)) {
            const double base = rec.payNum == 0 ? rec.basicYear : rec.basicMon;
            const double wage = RoundOff((base + regularSum) / W, 0);
            const QString shown = FormatAmount(long(wage));
            PrnText(bodyRow(9), X0 + 11, QStringLiteral("통상시급:") + LPad(shown, std::max(9, ByteLen(shown)), kBlank), 0, true);
        }
        // 지급액 계 has its value cell from 230 to 381 pixels; 공제액 계 and 실수령액 from 550.
        PrnAmount(bodyRow(8), X0 + 49, amount(numberOf(row.t(colGross)) + numberOf(row.t(colCompanyCost)), o.amountDecimals), 9, 0, true,
                  afterLine(X0, 230));
        PrnAmount(bodyRow(8), X0 + 100.5, row.d(colDeductions), 9, 0, true, afterLine(X0, 550));
        PrnAmount(bodyRow(9), X0 + 100.5, row.d(colNet), 9, 0, true, afterLine(X0, 550));

        PrnText(bodyRow(24.2), X0 + 11, QStringLiteral("알림말 : "), 0, false);
        PrintMulty(bodyRow(24.2), X0 + 21, notice, 3);
        if (o.printMemo)
            PrnText(bodyRow(26.2), X0 + 11, row.t(colMemo), 0, false);
        PrnText(bodyRow(27.2), X0 + 11, QStringLiteral("출력일자: ") + today(QStringLiteral("yyyy-MM-dd")), 0, false);
        PrnText(bodyRow(27.2), X0 + 102, QStringLiteral("(1/%1)").arg(pages) + QStringLiteral("쪽"), 0, false);

        for (int j = 2; j <= pages; ++j) {
            newPage();
            paintA4(FormPicture::CurrentContinuation, o.top, o.left);
            currentHeader(row, o, Y0, X0);
            for (int c = 0; c < kNextPageCalcRows && next < calc.size(); ++c, ++next)
                calcLine(calc[next], c - 1);
            PrnSetFont(11, 0);
            PrnText(bodyRow(27.2), X0 + 11, QStringLiteral("출력일자: ") + today(QStringLiteral("yyyy-MM-dd")), 0, false);
            PrnText(bodyRow(27.2), X0 + 102, QStringLiteral("(%1/%2)").arg(j).arg(pages) + QStringLiteral("쪽"), 0, false);
        }
    }
}

} // namespace

int CurrentLayoutPages(int shownLines)
{
    if (shownLines < 10)
        return 1;
    return 1 + (shownLines - kFirstPageCalcRows + kNextPageCalcRows - 1) / kNextPageCalcRows;
}

QPair<QString, QString> StatementTitleMonth(const QString& payMonth, bool startOfMonth)
{
    QString month = payMonth;
    if (startOfMonth) {
        const QStringList p = payMonth.split(u'-');
        const QDate first(p.value(0).toInt(), p.value(1).toInt(), 1);
        if (first.isValid())
            month = first.addMonths(-1).toString(QStringLiteral("yyyy-MM"));
    }
    const int dash = month.indexOf(u'-');
    if (dash < 0)
        return {month, QString()};
    return {month.left(dash), month.mid(dash + 1)};
}

void PrintMulty(double yPos, double xPos, const QString& text, int maxRow)
{
    if (text.isEmpty())
        return;
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    int row = 0;
    for (const QString& line : lines) {
        if (!line.isEmpty())
            PrnText(yPos + row, xPos, line, 11, false);
        ++row;
        if (maxRow != 0 && row >= maxRow)
            break;
    }
}

void PrintPayStatements(const QList<StatementRow>& rows, const StatementOptions& o)
{
    PrnInit(StatementPrinterName(), 0, 0, 1, kScaleInches, 9);
    switch (o.layout) {
    case 0:
        printClassic(rows, o);
        break;
    case 1:
        if (!printReturn(rows, o))
            return;
        break;
    case 2:
        printCurrent(rows, o);
        break;
    default:
        break;
    }
    if (PrnDevice* dev = CurrentPrnDevice())
        dev->endDoc();
}

} // namespace kw::printing
