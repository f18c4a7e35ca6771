// The calculation of a pay record: base pay from the worked days, gross pay, the social insurances,
// income tax and local income tax, the deduction split and the rounded net pay.
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "core/text/modDate2.h"
#include "core/text/modRound.h"
#include "pay/PayRecord.h"
#include "platform/settings/Registry.h"
#include <QDate>
#include <algorithm>
#include <exception>
#include <limits>

namespace kw::pay {

namespace {

// Premiums and taxes are cut to 10 won.
double RD(double x) { return RoundDown(x, -1); }

const QString kCR = QStringLiteral("\r\n");
const QString kTaxNoticeKey = QStringLiteral("Pay_소득세계산기준알림");

} // namespace

double PayRecord::lineAmount(int row) const
{
    if (row < 1 || row > m_deductions.size()) return 0;
    return m_deductions[row - 1].amount;
}

void PayRecord::setLineAmount(int row, double amount)
{
    // An absent statutory line (row 0) is skipped, never written into another line.
    if (row < 1 || row > m_deductions.size()) return;
    m_deductions[row - 1].amount = amount;
}

QString PayRecord::GetPrevYearMonth() const
{
    const int m = int(kw::text::Val(month));
    if (m == 1) return QString::number(int(kw::text::Val(year)) - 1) + QStringLiteral("-12");
    return year + QLatin1Char('-') + QStringLiteral("%1").arg(m - 1, 2, 10, QLatin1Char('0'));
}

void PayRecord::CalcPayFields(int index)
{
    // A pass stopped by an error (a statutory table missing from the tax file, a table that can't
    // be read) has written some figures and not others: the month is marked so, and no save
    // stores it until a whole calculation finishes.
    try {
        calcPass(index);
    } catch (const std::exception& e) {
        MarkNotCalculated(QString::fromUtf8(e.what()), false);
        throw;
    }
}

void PayRecord::calcPass(int index)
{
    if (index <= 0 || index >= FieldCount || index == 11) return;
    if (m_field[size_t(index)].isEmpty()) return;

    switch (index) {
    case 1: {
        const QString type = pnlName[pnlPayType].left(2);
        if (type == QStringLiteral("연봉") || type == QStringLiteral("월급")) {
            // A saved record keeps its base pay; a new one takes the employee's amount again.
            if (m_PayCode == 0) setField(2, money(m_PayBase));
        } else if (type == QStringLiteral("시급")) {
            // The pay of the hours as the base-pay box shows it: the wage times hours with decimals
            // (10,030 x 100.25) is rounded here, once, and everything after is computed from it.
            // Hours no amount holds give a base pay no amount holds, never 0.
            const double hours = holdsMark(1) ? std::numeric_limits<double>::quiet_NaN() : V(1);
            const double pay = money(hours * m_PayBase);
            setField(2, pay);
            showPayAmount(kw::text::FormatNumber(pay, QStringLiteral("0,000")));
            pnlName[pnlPayForm] = QStringLiteral("시급 :") + kw::text::FormatNumber(m_PayBase, QStringLiteral("0,000"))
                                  + QStringLiteral(" * ") + m_field[1];
            CalcPayFields(2);
        }
        netPayStep();
        return;
    }
    case 2: case 3: case 4: case 5: case 6: case 8:
        fullRecalc();
        netPayStep();
        return;
    default:
        netPayStep();
        return;
    }
}

void PayRecord::takeShownAmounts()
{
    // A field holding the mark of a value no amount holds keeps it: the save refuses it by name,
    // and nothing takes its place.
    for (int i = 2; i <= 10; ++i)
        if (!m_field[size_t(i)].isEmpty() && !holdsMark(i)) setField(i, money(V(i)));
    for (int g = Allowances; g <= Deductions; ++g) {
        bool rounded = false;
        for (PayLine& l : grid(g)) {
            if (l.blank) continue;
            const double shown = money(l.amount);
            rounded = rounded || !kw::text::IsHeldNumber(l.amount) || shown != l.amount;
            l.amount = shown;
        }
        // A grid whose lines were read with more decimals than their cells show has totals that
        // are the sums of the lines as stored; they become the sums of the lines as shown, which
        // the lines are saved as. A line no amount holds (범위초과) makes its totals no amounts
        // either, not the stored sums without it. A grid whose lines show as they are keeps its
        // totals (typed ones too, while the totals are typed).
        if (rounded) SumGridToFields(g);
    }
}

void PayRecord::fullRecalc()
{
    // A record calculated again is saved as it is shown: amounts read with more decimals than the
    // boxes show (stored before 금액소수점수 was lowered, or copied from such a month) are taken
    // as shown, so that the totals computed below are the sums of what the boxes show.
    takeShownAmounts();
    m_BaseDeduction = 0;
    m_OtherDeduction = 0;
    // The pension difference of the last pass leaves field 9; this pass puts its own in.
    if (m_PensionDiff != 0) {
        setField(9, V(9) - m_PensionDiff);
        m_PensionDiff = 0;
    }

    setField(6, money(V(2) + V(3) + V(4) + V(5) + V(7)));

    // A record that lacks a statutory line gets it, so that it stores what a new month stores.
    completeStatutoryLines();
    int marks = (m_Insure[0] == 1 ? InsurePension : 0) | (m_Insure[1] == 1 ? InsureHealth : 0)
                | (m_Insure[2] == 1 ? InsureEmployment : 0);
    // An employee without insurances whose probation has ended is charged all three once the clerk
    // says so (and income tax with them).
    if (m_options.insuranceAuto && marks == 0 && probationAsks()) marks = InsureAll;
    const StatutoryCharges charges =
        StatutoryChargesOf(m_options.insuranceAuto, m_options.incomeTaxAuto, marks, m_IncomeTaxOn, manualDeductions);
    // The month's statutory lines are now as this pass makes them: worked out, or taken as typed.
    deductionEntry = manualDeductions ? DeductionEntry::Typed : DeductionEntry::Computed;
    insuranceStep(charges);
    incomeTaxStep(charges);

    if (m_options.insuranceAuto || m_options.incomeTaxAuto) {
        SumGridToFields(Deductions);
        // Both parts of the split are stored amounts: each is made at the decimals of 금액소수점수,
        // so that the difference of two large sums (a deductions total of tens of millions with
        // decimals less the base pay's part) is stored without the binary form's tail
        // (785,556.12, not 785,556.120000001).
        m_BaseDeduction = money(m_BaseDeduction);
        m_OtherDeduction = money(V(8) - m_BaseDeduction);
    }
    // Every figure of the month is computed: a calculation stopped before is made good.
    madeGood(CalcHalfMade);
}

bool PayRecord::probationAsks()
{
    // Asked once in each opening of a month: the calculation runs more than once as a month is
    // prepared (an hourly month prices its hours, then calculates the whole record) and again at
    // each change, and each pass keeps the answer given.
    if (m_ProbationAnswer == ProbationAnswer::NotAsked) {
        const QString end =
            GetBoundSQLValue(QStringLiteral("SELECT suendday FROM staff WHERE code = ?"), {qlonglong(m_StaffCode)}).toString();
        const QDate d = kw::text::ParseYmdDate(end.trimmed());
        const QString endMonth = d.isValid() ? d.toString(QStringLiteral("yyyy-MM")) : end;
        if (!end.isEmpty() && endMonth <= GetPrevYearMonth()) {
            const QString text = QStringLiteral("수습만료일이 지났습니다.   ") + kCR + kCR + pnlName[pnlStaffName]
                                 + QStringLiteral("사원을 4대보험 대상자로 수정 하시겠습니까?   ");
            m_ProbationAnswer = ask(text, g_sAppTitle, true) ? ProbationAnswer::Yes : ProbationAnswer::No;
        }
    }
    // The panel and the income tax follow this month's answer, never an answer given for another
    // month: without a Yes they are the employee's own.
    const bool yes = m_ProbationAnswer == ProbationAnswer::Yes;
    pnlName[pnlInsurances] = yes ? QStringLiteral("수습만료일 대상자") : insurancesText();
    m_IncomeTaxOn = yes ? 1 : m_StaffIncomeTaxOn;
    return yes;
}

void PayRecord::insuranceStep(const StatutoryCharges& charges)
{
    const double base = V(6) - V(7) - (m_OneCompany ? V(3) : 0);
    const double hb = RD(V(2) * m_RateHealth);
    const double cb = RD(hb * m_RateCare);
    // A typed line is charged at the clerk's amount; a kept one is not charged in this pass.
    const auto charged = [](LineCharge c) { return c == LineCharge::Computed || c == LineCharge::Typed; };

    if (charged(charges.pension) && m_RowPension > 0) {
        const double p = charges.pension == LineCharge::Typed ? lineAmount(m_RowPension) : CalcNationalPension();
        setLineAmount(m_RowPension, p);
        m_BaseDeduction += p;
    }
    if (charged(charges.employment) && m_RowEmployment > 0) {
        if (charges.employment == LineCharge::Computed) setLineAmount(m_RowEmployment, RD(base * m_RateEmployment));
        m_BaseDeduction += RD(V(2) * m_RateEmployment);
    }
    if (charged(charges.health) && m_RowHealth > 0) {
        const double h = charges.health == LineCharge::Typed ? lineAmount(m_RowHealth) : RD(base * m_RateHealth);
        setLineAmount(m_RowHealth, h);
        m_BaseDeduction += hb;
        if (m_RowCare > 0) {
            setLineAmount(m_RowCare, RD(h * m_RateCare));
            m_BaseDeduction += cb;
        }
    }
}

void PayRecord::incomeTaxStep(const StatutoryCharges& charges)
{
    if (charges.incomeTax == LineCharge::Kept) return;
    if (charges.incomeTax == LineCharge::Zero) {
        setLineAmount(m_RowIncomeTax, 0);
        setLineAmount(m_RowLocalTax, 0);
        return;
    }
    if (m_RowIncomeTax < 1) {
        // No income-tax line: nothing is withheld, so no local income tax either.
        setLineAmount(m_RowLocalTax, 0);
        return;
    }
    const double rate = m_deductions[m_RowIncomeTax - 1].ratePercent;
    if (charges.incomeTax == LineCharge::Computed) {
        const double taxable = IncomeTaxablePay(V(6), V(7), tag7) - (m_OneCompany ? V(3) : 0);
        setLineAmount(m_RowIncomeTax, CalcIncomeTax(taxable, rate));
    }
    const double tb = CalcIncomeTax(V(2), rate);
    setLineAmount(m_RowLocalTax, RD(lineAmount(m_RowIncomeTax) * PayLimits::kLocalTaxShare));
    m_BaseDeduction += tb;
    if (m_RowLocalTax > 0) m_BaseDeduction += RD(tb * PayLimits::kLocalTaxShare);
}

void PayRecord::netPayStep()
{
    const double n = V(6) - V(8) + V(9) + tag9;
    tag9 = 0;
    double rounded = 0;
    if (!RoundNetPay(n, m_options.payUnit, &rounded)) return;
    setField(10, money(rounded));
}

double PayRecord::CalcNationalPension()
{
    tag9 = 0;
    double b0 = 0, b1 = 0;
    bool hasB1 = false;
    if (m_options.pensionFollowsPay) {
        b1 = V(2) + V(3) + V(4) + V(5) - (m_OneCompany ? V(3) : 0);
        hasB1 = true;
    }
    // A stored base no amount holds (an Infinity left by another program) is no pay above the
    // bound: the premium computed on it holds no amount either and the save refuses it by name.
    b0 = NationalPensionBase(m_options.pensionFollowsPay, b1 - tag5, m_PensionBase, payMonth());
    if (hasB1) pnlName[pnlPensionBase] = kw::text::FormatNumber(b0, QStringLiteral("###,##0"));
    const double p0 = NationalPensionPremium(b0, m_RatePension);
    if (hasB1 && b1 != 0) {
        // The premium the type-4 allowances would add is paid out with the pay (field 9), once.
        const double p1 = NationalPensionPremium(ClampPensionBase(b1, payMonth()), m_RatePension);
        const double d = p1 - p0;
        if (d != 0 || m_PensionDiff != 0) {
            setField(9, money(V(9) - m_PensionDiff + d));
            m_PensionDiff = d;
        }
    }
    return p0;
}

double PayRecord::CalcIncomeTax(double base, double ratePercent)
{
    double flat = 0;
    if (FlatRateIncomeTax(base, ratePercent, &flat)) {
        if (!m_TaxNoticeShown
            && kw::settings::GetSetting(g_sAppTitle, QStringLiteral("Config"), kTaxNoticeKey) != QStringLiteral("1")) {
            const QString text = QStringLiteral("설정하신 소득세율(") + PlainNumber(ratePercent)
                                 + QStringLiteral("%)로 계산이 됩니다.") + kCR + kCR
                                 + QStringLiteral("계정관리에서 소득세율을 0%로 설정하시면, [근로소득간이세액표]대로 처리됩니다.")
                                 + kCR + kCR + QStringLiteral("앞으로 이 메시지를 생략하시겠습니까?");
            if (ask(text, QStringLiteral("소득세 계산기준 알림"), false))
                kw::settings::SaveSetting(g_sAppTitle, QStringLiteral("Config"), kTaxNoticeKey, QStringLiteral("1"));
            m_TaxNoticeShown = true;
        }
        return flat;
    }
    return LookupTableIncomeTax(base, IncomeTaxFamilyCount(m_Wife, m_Family, m_Children));
}

} // namespace kw::pay
