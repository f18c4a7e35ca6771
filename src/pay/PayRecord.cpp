#include "pay/PayRecord.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "core/text/VbConv.h"
#include "core/text/modDate2.h"
#include "core/text/modRound.h"
#include "platform/os/Clock.h"
#include "platform/settings/Registry.h"
#include <QDate>
#include <algorithm>
#include <QHash>
#include <QStringList>
#include <cmath>
#include <limits>

namespace kw::pay {

namespace {

using kw::text::FormatNumber;
using kw::text::Val;

const QString kCR = QStringLiteral("\r\n");

// A date as "YYYY-MM-DD", written digit by digit (a year of four digits; any other as the date
// writes itself).
QString isoDate(const QDate& d)
{
    const int y = d.year(), m = d.month(), day = d.day();
    if (y < 1000 || y > 9999) return d.toString(QStringLiteral("yyyy-MM-dd"));
    const char16_t text[10] = {char16_t(u'0' + y / 1000), char16_t(u'0' + y / 100 % 10), char16_t(u'0' + y / 10 % 10),
                               char16_t(u'0' + y % 10),   u'-', char16_t(u'0' + m / 10), char16_t(u'0' + m % 10), u'-',
                               char16_t(u'0' + day / 10), char16_t(u'0' + day % 10)};
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

// The pay-basis amount as the panels show it: thousands separators, at least four digits.
QString F(double v) { return FormatNumber(v, QStringLiteral("0,000")); }

constexpr long kAccountPension = 2;
constexpr long kAccountHealth = 3;
constexpr long kAccountEmployment = 4;
constexpr long kAccountIncomeTax = 5;
constexpr long kAccountLocalTax = 6;
const char* const kCareAccountName = "요양보험";
// The first pay month with a long-term-care premium.
const char* const kCareFromMonth = "200807";

// The employee's pay settings; the one value is the employee's code.
const QString kStaffSql = QStringLiteral(R"(
    SELECT s.code, s.sacode, s.hname, s.staff_in, s.staff_out, s.paynum, s.payselect, s.bank, s.bankself,
           s.banknum, s.basicyear, s.yeardiv, s.basicmon, s.basictime, s.paytime, s.gugmin, s.gugnum, s.goyong,
           s.wife, s.children, s.family, s.poptax, s.hp, s.payyear, s.f_gubun, s.f_promotion, s.bigo,
           s.notax1, s.notax2, s.notax3, s.notax4,
           (SELECT pname FROM promotion WHERE code = s.f_promotion) AS position_name,
           (SELECT gname FROM gubun WHERE code = s.f_gubun) AS class_name
    FROM staff AS s
    WHERE s.code = ?)");

const QString kRecordSql = QStringLiteral(R"(
    SELECT p.code, p.sdate, p.cost, p.workday, p.basicost, p.sacost, p.bocost, p.payselect,
           p.sucost, p.tocost, p.bagocost, p.sugocost, p.gocost, p.freecost, p.comcost, p.recost, p.bigo,
           p.scode, p.spaydate, p.paycheck, s.hname, s.code AS staffcode, p.sa_bigo,
           p.working_days, p.working_times, p.extension_times, p.night_times, p.holiday_times, p.gocalcmode
    FROM paylist AS p, staff AS s
    WHERE s.code <> 1 AND p.scode = s.code)");

const QString kLinesSql = QStringLiteral(R"(
    SELECT g.code, g.gcode, g.gcost, g.isection, g.freetax, u.slist, s.code AS staffcode, g.listper, u.isystem
    FROM gejunglist AS g, gejung AS u, staff AS s
    WHERE u.code = g.gcode AND s.code = g.scode AND g.scode = ? AND g.paycode = ?
    ORDER BY g.code)");

const QString kDefaultDeductionsSql = QStringLiteral(R"(
    SELECT slist, code, freetax, ipercent
    FROM gejung
    WHERE isystem = 1 AND code > 1
    ORDER BY iord)");

// A stored value (a column's, or one value read alone) as a number: a number as it is stored (an
// Infinity too), a text as it reads. A value that is no finite number (a damaged or foreign file: a
// real Infinity, a text "NaN" or "-inf") stays what it is, as the lists read it, never 0: the window
// shows it, the save refuses it.
double numValue(const QVariant& v)
{
    if (v.typeId() == QMetaType::LongLong) return double(v.toLongLong());
    if (v.typeId() == QMetaType::Double) return v.toDouble();
    const QString text = v.toString();
    bool number = false;
    if (const double named = text.toDouble(&number); number && !std::isfinite(named)) return named;
    return Val(text);
}

double num(const RecordsetPtr& rs, const char* name)
{
    const int column = rs->fieldIndex(QLatin1StringView(name));
    return numValue(column >= 0 ? rs->value(column) : rs->value(QString::fromLatin1(name)));
}

// A stored record in one text, to tell whether it changed since it was read: every column of the
// record query but the employee's own (a renamed employee changed no pay) ...
QString recordStamp(const RecordsetPtr& rs)
{
    QString s;
    for (int c = 0; c < rs->fieldCount(); ++c) {
        const QString name = rs->fieldName(c);
        if (name == QLatin1String("hname") || name == QLatin1String("staffcode")) continue;
        s += rs->value(c).toString();
        s += QChar(0x1f);
    }
    return s;
}
// ... and each line of the line query, by its own columns (not its account's name or mark).
QString lineStamp(const RecordsetPtr& lines)
{
    QString s = QChar(0x1e);
    for (const char* name : {"code", "gcode", "gcost", "isection", "freetax", "listper"}) {
        s += lines->value(QString::fromLatin1(name)).toString();
        s += QChar(0x1f);
    }
    return s;
}
// A whole number of a column; a value beyond the int range stays at its end, never wraps round.
int inum(const RecordsetPtr& rs, const char* name)
{
    const double v = num(rs, name);
    if (std::isnan(v)) return 0;
    if (v <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (v >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return int(v);
}

// A statutory deduction line of the account on the row of kDefaultDeductionsSql, at 0, not saved yet.
PayLine statutoryLine(const RecordsetPtr& rs)
{
    PayLine l;
    l.name = rs->text(QStringLiteral("slist"));
    l.taxType = inum(rs, "freetax");
    l.accountCode = long(num(rs, "code"));
    l.ratePercent = num(rs, "ipercent");
    l.isSystem = 1;
    return l;
}

} // namespace

PayOptions PayOptions::current()
{
    PayOptions o;
    o.insuranceAuto = g_iInsuranceAuto == 1;
    o.incomeTaxAuto = g_bIncomeTaxAuto;
    o.pensionFollowsPay = g_bPensionOnPayChange;
    o.payUnit = g_lPayUnit;
    o.amountDecimals = g_lAmountDecimals;
    o.workHourDecimals = g_iWorkHourDecimals;
    o.payDay = g_sPayDay;
    return o;
}

bool ManualDeductionsSetting()
{
    return kw::settings::GetSetting(g_sAppTitle, QStringLiteral("Config"), QStringLiteral("chkGoManualCalYn"),
                                    QStringLiteral("0"))
           == QStringLiteral("1");
}

void SaveManualDeductionsSetting(bool on)
{
    kw::settings::SaveSetting(g_sAppTitle, QStringLiteral("Config"), QStringLiteral("chkGoManualCalYn"),
                              on ? QStringLiteral("1") : QStringLiteral("0"));
}

PayRecord::PayRecord(const PayOptions& options) : m_options(options)
{
    m_OneCompany = OneCompanyFromSettings();
    const QDate today = kw::os::today();
    year = today.toString(QStringLiteral("yyyy"));
    month = today.toString(QStringLiteral("MM"));
    ClearPayFields();
}

bool PayRecord::OneCompanyFromSettings()
{
    const QString fixed = kw::settings::GetSetting(g_sAppTitle, QStringLiteral("Config"),
                                                   QStringLiteral("OneCompanyBizNo"), QStringLiteral("000-00-00000"));
    return !fixed.isEmpty() && g_sBizNo == fixed;
}

double PayRecord::V(int i) const
{
    // A whole amount, as the fields nearly always hold, is read directly.
    if (double whole = 0; kw::text::ReadPlainWhole(m_field[size_t(i)], &whole)) return whole;
    // A field marked as holding no amount (범위초과) counts as one no amount holds, never as 0: the
    // totals computed over it are marked too, and the save refuses it by name.
    if (holdsMark(i)) return std::numeric_limits<double>::infinity();
    return Val(m_field[size_t(i)]);
}

void PayRecord::setField(int i, double value)
{
    QString& field = m_field[size_t(i)];
    // A whole amount is written from its digits; a field that already reads so keeps its text, so a
    // recalculation that changes nothing allocates nothing.
    char16_t digits[kPlainWholeTextSize];
    const int n = PlainWholeText(value, digits);
    if (n == 0) {
        field = PlainNumber(value);
        return;
    }
    const QStringView text(digits, n);
    if (field == text) return;
    field.resize(n);   // the field's own storage, when it has room and is not shared
    std::copy_n(text.data(), n, field.data());
}

bool PayRecord::ask(const QString& text, const QString& title, bool yesDefault)
{
    if (!m_prompts.askYesNo) return yesDefault;
    return m_prompts.askYesNo(text, title, yesDefault);
}

void PayRecord::info(const QString& text, const QString& title)
{
    if (m_prompts.info) m_prompts.info(text, title.isEmpty() ? g_sAppTitle : title);
}

void PayRecord::ClearPayFields()
{
    for (int i = 0; i <= 12; ++i) m_field[size_t(i)].clear();
    for (int i = 13; i <= 17; ++i) m_field[size_t(i)] = QStringLiteral("0");
}

// ---------------------------------------------------------------------------------------------
// The employee's pay settings

void PayRecord::showPayAmount(const QString& amount)
{
    pnlName[pnlPayAmount] = amount;
    if (m_OneCompany && m_PayType == 2) pnlName[pnlPayWithNonTax] = amount;
}

bool PayRecord::LoadStaffPaySettings(long staffCode)
{
    m_StaffCode = staffCode;
    // The month shown belongs to the employee shown before until the employee's month is loaded:
    // an employee who can't be read whole leaves a record no save may store.
    const QString unread = QStringLiteral("사원 자료를 읽지 못했습니다.");
    RecordsetPtr rs;
    if (OpenBoundRecordset(rs, kStaffSql, {qlonglong(staffCode)}) <= 0) {
        CloseRecordset(rs);
        markHalfMade(StaffHalfMade, unread);
        return false;
    }
    try {
        readStaffPaySettings(rs);
    } catch (const std::exception& e) {
        CloseRecordset(rs);
        markHalfMade(StaffHalfMade, unread + kCR + QString::fromUtf8(e.what()));
        throw;
    }
    CloseRecordset(rs);
    madeGood(StaffHalfMade);
    return true;
}

QString PayRecord::insurancesText() const
{
    QStringList ins;
    if (m_Insure[0] == 1) ins << QStringLiteral("연금");
    if (m_Insure[1] == 1) ins << QStringLiteral("건강");
    if (m_Insure[2] == 1) ins << QStringLiteral("고용");
    return ins.join(QLatin1Char(','));
}

void PayRecord::readStaffPaySettings(const RecordsetPtr& rs)
{

    pnlName[pnlStaffName] = rs->text(QStringLiteral("hname"));
    pnlName[pnlPayType] = rs->text(QStringLiteral("payselect"));
    m_PayType = inum(rs, "paynum");

    const double basicyear = num(rs, "basicyear"), basicmon = num(rs, "basicmon"), basictime = num(rs, "basictime");
    const double notaxes = num(rs, "notax1") + num(rs, "notax2") + num(rs, "notax3") + num(rs, "notax4");
    const QString yeardiv = QString::number(inum(rs, "yeardiv"));
    switch (m_PayType) {
    case 0:
        pnlName[pnlPayType] = rs->text(QStringLiteral("payselect")) + QLatin1Char('(') + yeardiv + QLatin1Char(')');
        m_PayBase = basicyear;
        workdayCaption = QStringLiteral(" 근무일수 ");
        pnlName[pnlPayForm] = QStringLiteral("연봉 :") + F(num(rs, "payyear")) + QLatin1Char('/') + yeardiv;
        pnlName[pnlPayAmount] = F(basicyear);
        if (m_OneCompany) pnlName[pnlPayWithNonTax] = F(basicyear + notaxes);
        workdayDecimals = m_options.amountDecimals;
        break;
    case 1:
        m_PayBase = basicmon;
        workdayCaption = QStringLiteral("총근무일수");
        pnlName[pnlPayForm] = QStringLiteral("월급 :") + F(basicmon);
        pnlName[pnlPayAmount] = F(basicmon);
        if (m_OneCompany) pnlName[pnlPayWithNonTax] = F(basicmon);
        workdayDecimals = m_options.amountDecimals;
        break;
    case 2:
        m_PayBase = basictime;
        workdayCaption = QStringLiteral("총근무시간");
        pnlName[pnlPayForm] = QStringLiteral("시급 :") + F(basictime) + QStringLiteral(" * ") + m_field[1];
        showPayAmount(F(basictime * V(1)));
        workdayDecimals = m_options.workHourDecimals;
        break;
    default:
        break;
    }
    if (m_PayType >= 0 && m_PayType <= 2) {
        pnlTag[pnlPayType] = pnlName[pnlPayType];
        pnlTag[pnlPayForm] = pnlName[pnlPayForm];
        pnlTag[pnlPayAmount] = pnlName[pnlPayAmount];
    }

    m_PayTime = num(rs, "paytime");
    m_PensionGrade = inum(rs, "gugmin");
    m_PensionBase = num(rs, "gugnum");
    if (m_PensionBase == 0 && m_PensionGrade != 0) {
        // A grade without its base: the grade's standard monthly income, kept in the staff row. A
        // standard income the grade table holds as no number is no base either, never 0: the pension
        // over it is marked and the month refused, and the staff row keeps what it holds.
        const double avg = numValue(GetBoundSQLValue(QStringLiteral("SELECT avgcost FROM taxlist WHERE code = ?"), {m_PensionGrade}));
        if (!kw::text::IsHeldNumber(avg))
            m_PensionBase = avg;
        else if (ExecuteBoundSQL(QStringLiteral("UPDATE staff SET gugnum = ? WHERE code = ?"),
                                 {kw::text::Round15(avg), qlonglong(m_StaffCode)}) >= 1)
            m_PensionBase = avg;
    }

    const int goyong = inum(rs, "goyong");
    m_Insure[0] = (goyong & 1) ? 1 : 0;
    m_Insure[1] = (goyong & 2) ? 1 : 0;
    m_Insure[2] = (goyong & 4) ? 1 : 0;
    m_IncomeTaxOn = m_StaffIncomeTaxOn = inum(rs, "poptax");
    m_Family = inum(rs, "family");
    m_Wife = inum(rs, "wife");
    m_Children = inum(rs, "children");

    pnlName[pnlBank] = rs->text(QStringLiteral("bank"));
    pnlName[pnlBankNumber] = rs->text(QStringLiteral("banknum"));
    pnlName[pnlBankHolder] = rs->text(QStringLiteral("bankself"));
    pnlName[pnlStaffMemo] = rs->text(QStringLiteral("bigo"));
    pnlName[pnlPosition] = rs->text(QStringLiteral("position_name"));
    pnlName[pnlStaffClass] = rs->text(QStringLiteral("class_name"));
    pnlName[pnlHireDate] = rs->text(QStringLiteral("staff_in"));
    pnlName[pnlLeaveDate] = rs->text(QStringLiteral("staff_out"));
    pnlName[pnlPensionBase] = FormatNumber(m_PensionBase, QStringLiteral("#,##0"));
    pnlName[pnlMobile] = rs->text(QStringLiteral("hp"));
    pnlName[pnlInsurances] = insurancesText();
    // The count as stored: a damaged count shows in its digits as it is, not wrapped into another number.
    pnlName[pnlFamilyCount] = kw::text::NumberAsStored(num(rs, "family") + num(rs, "wife") + num(rs, "children") + 1);
    pnlName[pnlStaffNumber] = rs->text(QStringLiteral("sacode"));
}

// ---------------------------------------------------------------------------------------------
// The pay month

void PayRecord::LoadPayMonth(int mode, long code)
{
    m_Loading = true;
    m_RowPension = m_RowHealth = m_RowCare = m_RowEmployment = m_RowIncomeTax = m_RowLocalTax = 0;
    m_allowances.clear();
    m_deductions.clear();
    // The side values belong to the lines of the record shown before.
    tag5 = tag7 = tag9 = 0;
    m_PensionDiff = 0;

    // The employee's record of the month (mode 0) or the record with that code.
    static const QString kOfMonth = kRecordSql + QStringLiteral(" AND p.scode = ? AND p.sdate = ?");
    static const QString kByCode = kRecordSql + QStringLiteral(" AND p.code = ?");
    RecordsetPtr rs;
    const long n = mode == 0 ? OpenBoundRecordset(rs, kOfMonth, {qlonglong(m_StaffCode), payMonth()})
                             : OpenBoundRecordset(rs, kByCode, {qlonglong(code)});
    if (n < 0) {
        // The box was shown; nothing is read from a failed query, and the lines are gone: what is
        // left is no month a save may store.
        markHalfMade(MonthHalfMade, QStringLiteral("급여자료를 읽지 못했습니다."));
        m_Loading = false;
        return;
    }
    // A record asked for by its code is its own employee's: the figures shown and calculated
    // follow that employee's settings, whoever was shown before (a caller that found the employee
    // by a name another employee bears too, or holds inside theirs).
    if (n > 0 && mode == 1) {
        const long owner = long(num(rs, "staffcode"));
        if (owner != m_StaffCode) {
            try {
                LoadStaffPaySettings(owner);
            } catch (...) {
                m_Loading = false;
                throw;
            }
        }
    }
    // A month opened: its figures are the stored ones or those of a new month, and the probation
    // question of an earlier month no longer holds (the panel and the income tax are the
    // employee's own until this month's answer).
    madeGood(CalcHalfMade | MonthHalfMade);
    m_ProbationAnswer = ProbationAnswer::NotAsked;
    pnlName[pnlInsurances] = insurancesText();
    m_IncomeTaxOn = m_StaffIncomeTaxOn;

    bool changed = false;
    m_ReadCode = 0;
    m_ReadStamp.clear();
    if (n == 0) {
        m_FormMode = 1;
        ClearPayFields();
        m_PayCode = 0;
        deductionEntry = manualDeductions ? DeductionEntry::Typed : DeductionEntry::Computed;
        pnlName[pnlPayForm] = pnlTag[pnlPayForm];
        showPayAmount(pnlTag[pnlPayAmount]);
        FillDefaultDeductions();
    } else {
        m_FormMode = 2;
        const QStringList ym = rs->text(QStringLiteral("sdate")).split(QLatin1Char('-'));
        year = ym.value(0);
        month = ym.value(1);
        m_BaseDeduction = num(rs, "bagocost");
        m_OtherDeduction = num(rs, "sugocost");
        setField(1, num(rs, "workday"));
        setField(2, num(rs, "basicost"));
        showPayAmount(F(num(rs, "basicost")));

        const double bonus = num(rs, "sacost");
        bool takeBonus = true;
        if (m_AskBonus && bonus != 0) {
            QString amount = FormatNumber(bonus, m_options.amountDecimals > 0
                                                     ? QStringLiteral("#,##0.") + QString(m_options.amountDecimals, QLatin1Char('0'))
                                                     : QStringLiteral("#,##0"));
            takeBonus = ask(QStringLiteral("상여금을 가져오시겠습니까?") + kCR + kCR + QStringLiteral("상여금 : ") + amount,
                            QStringLiteral("확인"), true);
        }
        if (takeBonus) {
            setField(3, bonus);
            setField(12, rs->text(QStringLiteral("sa_bigo")));
        } else {
            setField(3, QStringLiteral("0"));
            setField(12, QString());
        }

        setField(4, num(rs, "bocost"));
        setField(5, num(rs, "sucost"));
        setField(6, num(rs, "tocost"));
        setField(7, num(rs, "freecost"));
        setField(8, num(rs, "gocost"));
        setField(9, num(rs, "comcost"));
        setField(10, num(rs, "recost"));
        setField(11, rs->text(QStringLiteral("bigo")));
        pnlName[pnlPayType] = rs->text(QStringLiteral("payselect"));
        pnlName[pnlPayForm] = rs->text(QStringLiteral("cost"));
        setField(13, num(rs, "working_days"));
        setField(14, num(rs, "working_times"));
        setField(15, num(rs, "extension_times"));
        setField(16, num(rs, "night_times"));
        setField(17, num(rs, "holiday_times"));
        payCheck = inum(rs, "paycheck") == 1;
        payDate = rs->text(QStringLiteral("spaydate"));
        deductionEntry = DeductionEntryOf(num(rs, "gocalcmode"));
        m_StaffCode = long(num(rs, "staffcode"));
        m_PayCode = long(num(rs, "code"));
        m_ReadCode = m_PayCode;
        m_ReadStamp = recordStamp(rs);

        RecordsetPtr lines;
        if (OpenBoundRecordset(lines, kLinesSql, {qlonglong(m_StaffCode), qlonglong(m_PayCode)}) > 0) {
            for (; !lines->eof(); lines->moveNext()) {
                m_ReadStamp += lineStamp(lines);
                const int section = inum(lines, "isection");
                if (section != 0 && section != 1) continue;
                PayLine l;
                l.name = lines->text(QStringLiteral("slist"));
                l.amount = num(lines, "gcost");
                l.taxType = inum(lines, "freetax");
                l.accountCode = long(num(lines, "gcode"));
                l.lineCode = long(num(lines, "code"));
                if (section == 0) {
                    m_allowances.append(l);
                    continue;
                }
                l.ratePercent = num(lines, "listper");
                l.isSystem = inum(lines, "isystem");
                m_deductions.append(l);
                const int row = int(m_deductions.size());
                switch (l.accountCode) {
                case kAccountPension: m_RowPension = row; m_RatePension = l.ratePercent / 100; break;
                case kAccountHealth: m_RowHealth = row; m_RateHealth = l.ratePercent / 100; break;
                case kAccountEmployment: m_RowEmployment = row; m_RateEmployment = l.ratePercent / 100; break;
                case kAccountIncomeTax: m_RowIncomeTax = row; break;
                case kAccountLocalTax: m_RowLocalTax = row; break;
                default:
                    if (l.name == QString::fromUtf8(kCareAccountName) && l.isSystem == 1) {
                        m_RowCare = row;
                        m_RateCare = l.ratePercent / 100;
                    }
                }
            }
        }
        CloseRecordset(lines);
        changed = ratesDifferFromAccounts();
    }
    CloseRecordset(rs);

    rateChanged = changed;
    if (m_FormMode == 2) {
        // A saved record shows what was stored: its totals and net pay stay as saved (the net pay
        // rounded by 급여단위, field 9 with the pension difference of the type-4 allowances), so
        // saving it again unchanged stores the same. Only the side values come from the lines.
        double f9 = 0;
        tag5 = tag7 = 0;
        for (const PayLine& l : std::as_const(m_allowances)) {
            if (l.taxType == 3) tag7 += l.amount;
            else if (l.taxType == 4) tag5 += l.amount;
            else if (l.taxType == 2) f9 += l.amount;
        }
        // What field 9 holds beyond its lines is the engine's pension difference; the next
        // calculation replaces it with its own.
        if (!m_allowances.isEmpty() && m_options.insuranceAuto) m_PensionDiff = V(9) - f9;
    } else {
        SumGridToFields(Allowances);
        SumGridToFields(Deductions);
    }
    AddEmptyGridRow(Allowances);
    AddEmptyGridRow(Deductions);
    m_Loading = false;
}

PayRecord::RecordEmployee PayRecord::EmployeeOfRecord(long payCode)
{
    RecordEmployee e;
    RecordsetPtr rs;
    if (OpenBoundRecordset(rs, QStringLiteral("SELECT s.code, s.quitjob FROM paylist AS p, staff AS s"
                                              " WHERE s.code <> 1 AND p.scode = s.code AND p.code = ?"),
                           {qlonglong(payCode)}) > 0) {
        e.staffCode = long(num(rs, "code"));
        e.left = inum(rs, "quitjob") == 1;
    }
    CloseRecordset(rs);
    return e;
}

bool PayRecord::ratesDifferFromAccounts() const
{
    // Rates stored with the record against the accounts' current rates, read in one query; a
    // line whose account is gone or has no rate counts as changed.
    if (m_deductions.isEmpty()) return false;
    QList<long> codes;
    for (const PayLine& l : m_deductions)
        if (!l.blank) codes << l.accountCode;
    if (codes.isEmpty()) return false;
    QHash<long, QString> current;
    RecordsetPtr rates;
    if (OpenBoundRecordset(rates, QStringLiteral("SELECT code, ipercent FROM gejung WHERE code IN (SELECT value FROM json_each(?))"),
                           {CodeSetValue(codes)}) > 0) {
        for (; !rates->eof(); rates->moveNext())
            current.insert(long(num(rates, "code")), rates->text(QStringLiteral("ipercent")));
    }
    CloseRecordset(rates);
    for (const PayLine& l : m_deductions) {
        if (l.blank) continue;
        const QString rate = current.value(l.accountCode);
        if (rate.isEmpty() || Val(rate) != l.ratePercent) return true;
    }
    return false;
}

void PayRecord::takeCurrentRates()
{
    // The statutory lines keep their place and amount and take the rate their account has now,
    // the rate a new month's lines get; the premiums then follow from those rates.
    QHash<long, double> current;
    RecordsetPtr rs;
    if (OpenBoundRecordset(rs, kDefaultDeductionsSql, {}) > 0)
        for (; !rs->eof(); rs->moveNext()) current.insert(long(num(rs, "code")), num(rs, "ipercent"));
    CloseRecordset(rs);
    for (PayLine& l : m_deductions)
        if (!l.blank && l.isSystem == 1 && current.contains(l.accountCode)) l.ratePercent = current.value(l.accountCode);
    const auto rateOf = [this](int row) { return row >= 1 && row <= m_deductions.size() ? m_deductions[row - 1].ratePercent / 100 : 0.0; };
    if (m_RowPension > 0) m_RatePension = rateOf(m_RowPension);
    if (m_RowHealth > 0) m_RateHealth = rateOf(m_RowHealth);
    if (m_RowEmployment > 0) m_RateEmployment = rateOf(m_RowEmployment);
    if (m_RowCare > 0) m_RateCare = rateOf(m_RowCare);
    // Long-term care is deducted from July 2008 on, as in a new month.
    if (year + month < QString::fromLatin1(kCareFromMonth)) m_RowCare = 0;
    rateChanged = ratesDifferFromAccounts();
}

void PayRecord::FillDefaultDeductions()
{
    RecordsetPtr rs;
    // Prepared once per connection, as the record's other reads: a new month reads it every time.
    const long n = OpenBoundRecordset(rs, kDefaultDeductionsSql, {});
    const QVector<PayLine> before = m_deductions;
    m_deductions.clear();
    m_RowPension = m_RowHealth = m_RowCare = m_RowEmployment = m_RowIncomeTax = m_RowLocalTax = 0;
    const bool careMonth = year + month >= QString::fromLatin1(kCareFromMonth);
    for (long k = 1; n > 0 && !rs->eof(); rs->moveNext(), ++k) {
        PayLine l = statutoryLine(rs);
        // The line code of a row refilled in place stays; the save decides what becomes of it.
        l.lineCode = k <= before.size() ? before[k - 1].lineCode : 0;
        m_deductions.append(l);
        takeStatutoryRow(l, int(k), careMonth);
    }
    CloseRecordset(rs);
}

QString PayRecord::storedStamp(long payCode) const
{
    if (!g_cnMain || !g_cnMain->isOpen())
        throw kw::db::DbException(kw::db::errObjectNotSet, QStringLiteral("개체 변수가 설정되어 있지 않습니다."));
    static const QString kByCode = kRecordSql + QStringLiteral(" AND p.code = ?");
    const RecordsetPtr rs = g_cnMain->prepare(kByCode).bind(1, qlonglong(payCode)).query();
    if (rs->eof()) return QString();
    QString stamp = recordStamp(rs);
    const RecordsetPtr lines = g_cnMain->prepare(kLinesSql).bind(1, qlonglong(num(rs, "staffcode"))).bind(2, qlonglong(payCode)).query();
    for (; !lines->eof(); lines->moveNext()) stamp += lineStamp(lines);
    return stamp;
}

void PayRecord::completeStatutoryLines()
{
    // Nothing to look up while every statutory role has its line (the care line is listed, at 0,
    // before July 2008 too).
    bool care = m_RowCare > 0;
    for (int i = 0; !care && i < m_deductions.size(); ++i)
        care = !m_deductions[i].blank && m_deductions[i].isSystem == 1 && m_deductions[i].name == QString::fromUtf8(kCareAccountName);
    if (care && m_RowPension > 0 && m_RowHealth > 0 && m_RowEmployment > 0 && m_RowIncomeTax > 0 && m_RowLocalTax > 0) return;

    QVector<PayLine> missing;
    RecordsetPtr rs;
    if (OpenBoundRecordset(rs, kDefaultDeductionsSql, {}) > 0) {
        for (; !rs->eof(); rs->moveNext()) {
            const long code = long(num(rs, "code"));
            const bool present = std::any_of(m_deductions.cbegin(), m_deductions.cend(),
                                             [code](const PayLine& l) { return !l.blank && l.accountCode == code; });
            if (present) continue;
            missing.append(statutoryLine(rs));
        }
    }
    CloseRecordset(rs);
    if (missing.isEmpty()) return;

    // The added lines follow the record's last statutory line (or lead the grid), in the accounts'
    // order; the rows of the lines after them move down.
    int at = 0;
    for (int i = 0; i < m_deductions.size(); ++i)
        if (!m_deductions[i].blank && m_deductions[i].isSystem == 1) at = i + 1;
    const int added = int(missing.size());
    for (int* m : {&m_RowPension, &m_RowHealth, &m_RowCare, &m_RowEmployment, &m_RowIncomeTax, &m_RowLocalTax})
        if (*m > at) *m += added;
    const bool careMonth = year + month >= QString::fromLatin1(kCareFromMonth);
    for (int k = 0; k < added; ++k) {
        m_deductions.insert(at + k, missing[k]);
        takeStatutoryRow(missing[k], at + k + 1, careMonth);
    }
}

void PayRecord::takeStatutoryRow(const PayLine& l, int row, bool careMonth)
{
    // The statutory lines are found by their account, whatever their order.
    switch (l.accountCode) {
    case kAccountPension: m_RatePension = l.ratePercent / 100; m_RowPension = row; break;
    case kAccountHealth: m_RateHealth = l.ratePercent / 100; m_RowHealth = row; break;
    case kAccountEmployment: m_RateEmployment = l.ratePercent / 100; m_RowEmployment = row; break;
    case kAccountIncomeTax: m_RowIncomeTax = row; break;
    case kAccountLocalTax: m_RowLocalTax = row; break;
    default:
        if (l.name == QString::fromUtf8(kCareAccountName)) {
            m_RateCare = l.ratePercent / 100;
            // Long-term care is deducted from July 2008 on; earlier months list it at 0.
            if (careMonth) m_RowCare = row;
        }
    }
}

void PayRecord::SetDefaultWorkdayAndPayDate(const QString& yearText, const QString& monthText, bool recompute)
{
    const QString option = m_options.payDay;
    if (option == QStringLiteral(" ")) return;
    const bool lastDay = option == QStringLiteral("말일");
    const int m = int(Val(monthText));
    const auto daysOf = [](int mon) {
        switch (mon) {
        case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
        case 2: return 28;
        default: return 30;
        }
    };
    const int refMonth = lastDay ? m : (m == 1 ? 12 : m - 1);
    const int days = daysOf(refMonth);
    if (m_PayType == 2)
        // The hours as the worked-hours field holds them (근로시간소수점수 decimals), so that the
        // pay computed from them is the pay of the hours stored.
        setField(1, RoundOff(m_PayTime, m_options.workHourDecimals));
    else
        setField(1, double(days));

    payDate = *DefaultPayDate(yearText, monthText);

    if (recompute) {
        CalcPayFields(1);
        CalcPayFields(2);
    }
}

std::optional<QString> PayRecord::DefaultPayDate(const QString& yearText, const QString& monthText) const
{
    const QString option = m_options.payDay;
    if (option == QStringLiteral(" ")) return std::nullopt;
    const int y = int(Val(yearText));
    const int m = int(Val(monthText));
    // The last day of the pay month is the calendar's (February 29th in a leap year).
    const int day = option == QStringLiteral("말일") ? QDate(y, m, 1).daysInMonth() : int(Val(option.left(2)));
    const QDate d(y, m, day);
    return d.isValid() ? isoDate(d) : QString();
}

void PayRecord::MarkNotCalculated(const QString& cause, bool untilLoaded)
{
    markHalfMade(untilLoaded ? MonthHalfMade : CalcHalfMade, cause);
}

void PayRecord::markHalfMade(int what, const QString& cause)
{
    m_HalfMade |= what;
    m_NotCalculated = cause.trimmed().isEmpty() ? QStringLiteral("알 수 없는 오류가 났습니다.") : cause;
}

void PayRecord::madeGood(int what)
{
    m_HalfMade &= ~what;
    if (m_HalfMade == 0) m_NotCalculated.clear();
}

QString PayRecord::NotCalculatedMessage() const
{
    return QLatin1Char('[') + pnlName[pnlStaffName] + QStringLiteral("]님의 ") + year + QStringLiteral("년 ") + month
           + QStringLiteral("월 급여는 계산을 마치지 못해 저장하지 않았습니다.") + kCR + kCR + m_NotCalculated + kCR + kCR
           + QStringLiteral("계산에 필요한 자료를 갖춘 뒤 급여를 다시 계산하세요.");
}

// ---------------------------------------------------------------------------------------------
// Line sums, gross and net

void PayRecord::AddEmptyGridRow(int g)
{
    PayLine l;
    l.blank = true;
    grid(g).append(l);
}

void PayRecord::SumGridToFields(int g)
{
    QVector<PayLine>& rows = grid(g);
    if (rows.isEmpty()) return;
    // Each line counts, and is saved, as its cell shows it; the totals are the sums of the cells.
    for (PayLine& l : rows)
        if (!l.blank) l.amount = money(l.amount);
    if (g == Allowances) {
        double f5 = 0, f7 = 0, f9 = 0;
        tag5 = tag7 = 0;
        for (const PayLine& l : rows) {
            const double a = l.blank ? 0 : l.amount;
            switch (l.taxType) {
            case 0: f5 += a; break;
            case 1: f7 += a; break;
            case 2: f9 += a; break;
            case 3: f7 += a; tag7 += a; break;
            case 4: f5 += a; tag5 += a; break;
            default: break;
            }
        }
        setField(5, money(f5));
        setField(7, money(f7));
        setField(9, money(f9));
        // Field 9 is rebuilt from its lines: no pension difference is in it any more.
        m_PensionDiff = 0;
    } else {
        double f8 = 0;
        for (const PayLine& l : rows) f8 += l.blank ? 0 : l.amount;
        setField(8, money(f8));
    }
    CalcGrossAndNet();
}

void PayRecord::CalcGrossAndNet()
{
    setField(6, money(V(2) + V(3) + V(4) + V(5) + V(7)));
    setField(10, money(V(6) - V(8) + V(9) + tag9));
    tag9 = 0;
}

} // namespace kw::pay
