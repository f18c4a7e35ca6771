#include "pay/modPayCalc.h"
#include "platform/msg/MsgBox.h"
#include "core/db/OptionNames.h"
#include "core/db/modTaxDB.h"
#include "platform/os/Pow10.h"
#include "core/text/VbConv.h"
#include "core/text/modRound.h"
#include "platform/db/Connection.h"
#include "platform/db/StoredNumber.h"
#include <QHash>
#include <cmath>
#include <algorithm>
#include <climits>

namespace kw::pay {

namespace {

using kw::os::kExactPow10;
// The highest 금액소수점수 the options take keeps every amount below the limit within the fifteen
// digits a double gives back exactly, and one decimal more would not.
static_assert(PayLimits::kAmountLimit * kExactPow10[kw::opt::kMaxAmountDecimals] <= 1e15 &&
                  PayLimits::kAmountLimit * kExactPow10[kw::opt::kMaxAmountDecimals + 1] > 1e15,
              "the highest amount decimals must hold every amount below the pay amount limit");

// The row in force from a month on, else (a month before the table) the first row.
const QString kBoundsOfMonthSql = QStringLiteral(R"(
    SELECT lowcost, highcost FROM pensionbound WHERE frommonth <= ? ORDER BY frommonth DESC LIMIT 1)");
const QString kFirstBoundsSql = QStringLiteral(R"(
    SELECT lowcost, highcost FROM pensionbound ORDER BY frommonth LIMIT 1)");

// Prepares a statement on the statutory tables; a table the file lacks (a file of an older
// installation) gives the clerk's message naming the file instead of the engine's words.
kw::db::Statement PrepareStatutory(const QString& sql, const QString& what)
{
    try {
        return g_cnTax->prepare(sql);
    } catch (const kw::db::DbException& e) {
        if (e.number() != kw::db::errNoSuchTable) throw;
        throw kw::db::DbException(kw::db::errNoSuchTable, TaxTableMissingText(what) + QStringLiteral("\r\n상세: ") + e.description());
    }
}

const QString kPensionBoundsName = QStringLiteral("국민연금 기준소득월액 상·하한");

// The clerk's words for a pay the income-tax table has no row for: which pay, which table, which
// file, and what to do.
QString IncomeTaxRowMissingText(double base)
{
    const QString row = base < PayLimits::kTaxTableTop
                            ? QStringLiteral("월 과세급여 %1원이 드는 구간").arg(kw::text::FormatNumber(base, QStringLiteral("#,##0")))
                            : QStringLiteral("월 과세급여 %1원의 세액(1,000만원 행)").arg(kw::text::FormatNumber(base, QStringLiteral("#,##0")));
    return QStringLiteral("세액표 파일의 근로소득 간이세액표(incometax)에 ") + row +
           QStringLiteral("의 자료가 없어 급여를 계산할 수 없습니다.") + QStringLiteral("\r\n") +
           QStringLiteral("이 세액표 파일을 지운 뒤 프로그램을 다시 설치하세요. 세액표 파일이 새로 복사됩니다.") +
           QStringLiteral("\r\n\r\n") + kw::ui::nameInText(g_cnTax->path());
}

} // namespace

PensionBounds PensionBoundsOf(const QString& payMonth)
{
    if (!g_cnTax || !g_cnTax->isOpen())
        throw kw::db::DbException(kw::db::errObjectNotSet, QStringLiteral("간이 세액표 DB가 열려 있지 않습니다."));
    // The bounds of a month stay as they are while the tax-table database stays open: the last
    // month asked is kept, so a recalculation of the same month reads them once.
    static quint64 keptOpening = 0;
    static QString keptMonth;
    static PensionBounds kept;
    if (keptOpening != 0 && keptOpening == TaxTableOpening() && keptMonth == payMonth) return kept;
    kw::db::Statement st = PrepareStatutory(kBoundsOfMonthSql, kPensionBoundsName);
    st.bind(1, payMonth);
    RecordsetPtr rs = st.query();
    if (!rs || rs->eof()) rs = PrepareStatutory(kFirstBoundsSql, kPensionBoundsName).query();
    if (!rs || rs->eof())
        throw kw::db::DbException(kw::db::errFail,
                                  QStringLiteral("간이 세액표 DB에 국민연금 기준소득월액 상·하한이 없습니다."));
    PensionBounds b;
    b.lower = rs->value(QStringLiteral("lowcost")).toDouble();
    b.upper = rs->value(QStringLiteral("highcost")).toDouble();
    keptOpening = TaxTableOpening();
    keptMonth = payMonth;
    kept = b;
    return b;
}

double ClampPensionBase(double amount, const QString& payMonth)
{
    const PensionBounds b = PensionBoundsOf(payMonth);
    if (amount > b.upper) return b.upper;
    if (amount < b.lower) return b.lower;
    return amount;
}

double NationalPensionBase(bool followsPay, double pensionPay, double storedBase, const QString& payMonth)
{
    if (followsPay) return ClampPensionBase(pensionPay, payMonth);
    if (!kw::text::IsHeldNumber(storedBase)) return storedBase;
    return std::min(storedBase, PensionBoundsOf(payMonth).upper);
}

double NationalPensionPremium(double base, double rate) { return RoundDown(RoundDown(base, -3) * rate, -1); }

bool FlatRateIncomeTax(double base, double ratePercent, double* tax)
{
    if (!(ratePercent > 0)) return false;
    *tax = RoundDown(base * ratePercent / 100, -1);
    return true;
}

double IncomeTaxBracketExtra(double base)
{
    if (!(base > PayLimits::kTaxTableTop)) return 0;
    const PayLimits::Bracket* use = &PayLimits::kBrackets[0];
    for (const auto& b : PayLimits::kBrackets)
        if (base > b.lower) use = &b;
    return RoundDown((base - use->lower) * PayLimits::kBracketShare * use->rate, -1) + use->plus;
}

int IncomeTaxFamilyCount(int wife, int family, int children)
{
    // Summed wide: counts read at the ends of their range (a damaged row) never wrap round.
    const long long n = (long long)wife + family + 2LL * children + 1;
    return n > PayLimits::kMaxTaxFamily ? PayLimits::kMaxTaxFamily : int(std::max(n, (long long)INT_MIN));
}

QString IncomeTaxColumn(int familyCount)
{
    if (familyCount < 1) familyCount = 1;
    if (familyCount > PayLimits::kMaxTaxFamily) familyCount = PayLimits::kMaxTaxFamily;
    if (familyCount <= 2) return QStringLiteral("tax") + QString::number(familyCount);
    return QStringLiteral("taxn") + QString::number(familyCount);
}

double IncomeTaxTableKey(double base)
{
    if (base >= PayLimits::kTaxTableTop) return PayLimits::kTaxTableTopKey;
    return RoundDown(base / 1000.0, 0);
}

QString IncomeTaxTableSql(double base)
{
    // The table part of the tax: the first band (in code order) whose upper bound lies above the
    // key, or, from the table's top on, the top row itself. The family column (IncomeTaxColumn's)
    // is chosen by the first bound value, so the two texts are fixed and each is prepared once per
    // connection.
    static const QString column = [] {
        QString c = QStringLiteral("CASE ?");
        for (int n = 1; n < PayLimits::kMaxTaxFamily; ++n)
            c += QStringLiteral(" WHEN %1 THEN %2").arg(n).arg(IncomeTaxColumn(n));
        return c + QStringLiteral(" ELSE ") + IncomeTaxColumn(PayLimits::kMaxTaxFamily) + QStringLiteral(" END");
    }();
    static const QString inBand =
        QStringLiteral("SELECT %1 FROM incometax WHERE downcost > ? ORDER BY code LIMIT 1").arg(column);
    static const QString top = QStringLiteral("SELECT %1 FROM incometax WHERE upcost = ? ORDER BY code LIMIT 1").arg(column);
    return base < PayLimits::kTaxTableTop ? inBand : top;
}

double LookupTableIncomeTax(double base, int familyCount)
{
    if (!g_cnTax || !g_cnTax->isOpen())
        throw kw::db::DbException(kw::db::errObjectNotSet, QStringLiteral("간이 세액표 DB가 열려 있지 않습니다."));
    // A pay no number holds (hours stored as no number) has no tax either: never the 0 of a band
    // that no key finds, and no word of a table lacking a row.
    if (std::isnan(base)) return base;
    const int family = qBound(1, familyCount, int(PayLimits::kMaxTaxFamily));
    const double key = IncomeTaxTableKey(base);
    // The table's amount of a key and family stays as it is while the tax-table database stays
    // open (the program never writes it and holds its lock): each is read once per opening, so a
    // recalculation, and the base-pay tax it repeats, does not scan the table again. A slot holds
    // the statement (band or top row), the key (whole thousand won) and the family (1..11).
    static quint64 keptOpening = 0;
    static const kw::db::Connection* keptConnection = nullptr;
    static QHash<qint64, double> kept;
    if (keptOpening == 0 || keptOpening != TaxTableOpening() || keptConnection != g_cnTax.get() || kept.size() >= 65536) {
        kept.clear();
        keptOpening = TaxTableOpening();
        keptConnection = g_cnTax.get();
    }
    const bool keep = keptOpening != 0 && std::fabs(key) <= 1.0e12;
    const qint64 slot = keep ? (qint64(key) * 16 + family) * 2 + (base < PayLimits::kTaxTableTop ? 0 : 1) : 0;
    const auto found = keep ? kept.constFind(slot) : kept.constEnd();
    double table = 0;
    if (found != kept.constEnd()) {
        table = *found;
    } else {
        kw::db::Statement st = PrepareStatutory(IncomeTaxTableSql(base), QStringLiteral("근로소득 간이세액표"));
        st.bind(1, family);
        st.bind(2, key);
        // The table covers every pay up to its top: a pay below the first band finds the first band
        // (no tax), and the top row holds the tax of the top, which higher pay adds to. No row is a
        // table emptied or cut short, whose tax of 0 would be withheld and stored without a word: the
        // calculation stops here, as it does without the pension bounds, naming what is missing.
        const RecordsetPtr rs = st.query();
        if (!rs || rs->eof()) throw kw::db::DbException(kw::db::errFail, IncomeTaxRowMissingText(base));
        const QVariant v = rs->value(0);
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
            table = v.toDouble();
        } else if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
            // The family column is chosen by an expression, so a text or bytes another program left
            // in the table come as they are: read as a number column reads them, a text that spells
            // no number is no number (the income tax is marked and refused), never 0.
            const QByteArray bytes = v.typeId() == QMetaType::QString ? v.toString().toUtf8() : v.toByteArray();
            table = kw::db::StoredNonNumberValue(bytes.constData(), int(bytes.size()));
        }
        if (keep) kept.insert(slot, table);
    }
    return table + IncomeTaxBracketExtra(base);
}

StatutoryCharges StatutoryChargesOf(bool insuranceAuto, bool incomeTaxAuto, int insuranceMarks, int incomeTaxOn,
                                    bool manualDeductions)
{
    StatutoryCharges c;
    const LineCharge charged = manualDeductions ? LineCharge::Typed : LineCharge::Computed;
    const auto insurance = [&](int mark) {
        return insuranceAuto && (insuranceMarks & mark) != 0 ? charged : LineCharge::Kept;
    };
    c.pension = insurance(InsurePension);
    c.health = insurance(InsureHealth);
    c.employment = insurance(InsureEmployment);
    if (incomeTaxAuto) c.incomeTax = incomeTaxOn == 1 ? charged : LineCharge::Zero;
    return c;
}

DeductionEntry DeductionEntryOf(double stored)
{
    if (stored == double(DeductionEntry::Computed)) return DeductionEntry::Computed;
    if (stored == double(DeductionEntry::Typed)) return DeductionEntry::Typed;
    return DeductionEntry::NotRecorded;
}

bool DeductionsTyped(DeductionEntry made, bool manualToday)
{
    switch (made) {
    case DeductionEntry::Computed: return false;
    case DeductionEntry::Typed: return true;
    case DeductionEntry::NotRecorded: break;
    }
    return manualToday;
}

double IncomeTaxablePay(double gross, double nonTaxable, double partTaxed) { return gross - nonTaxable + partTaxed; }

bool RoundNetPay(double net, int payUnit, double* rounded)
{
    switch (payUnit) {
    case 0: *rounded = net; return true;
    case 1: *rounded = RoundUp(net, -1); return true;
    case 2: *rounded = RoundDown(net, -1); return true;
    case 3: *rounded = RoundOff(net, -1); return true;
    default: return false;
    }
}

double RoundAmount(double value, int decimals)
{
    if (!kw::text::IsHeldNumber(value)) return value;
    const double r = RoundOff(value, decimals);
    return r == 0 ? 0 : r;   // no -0
}

int PlainWholeText(double value, char16_t (&out)[kPlainWholeTextSize])
{
    if (!kw::text::IsHeldNumber(value)) return 0;
    value = kw::text::Round15(value);
    if (!(value == double(qint64(value)) && value > -9.0e15 && value < 9.0e15)) return 0;
    // The digits from the last, then the sign; a zero is "0", never "-0".
    qint64 whole = qint64(value);
    const bool negative = whole < 0;
    char16_t digits[kPlainWholeTextSize];
    int n = 0;
    do {
        const qint64 d = whole % 10;
        digits[n++] = char16_t(u'0' + (negative ? -d : d));
        whole /= 10;
    } while (whole != 0);
    int length = 0;
    if (negative) out[length++] = u'-';
    while (n > 0) out[length++] = digits[--n];
    return length;
}

QString PlainNumber(double value)
{
    // A value no amount holds (a damaged row, a product past fifteen digits) is written as stored:
    // its fifteen significant digits and zeros after them, never an exponent.
    if (!kw::text::IsHeldNumber(value)) return kw::text::NumberAsStored(value);
    char16_t digits[kPlainWholeTextSize];
    if (const int n = PlainWholeText(value, digits)) return QString(reinterpret_cast<const QChar*>(digits), n);
    // The fifteen digits the value was rounded to, and never more than eight decimals: a digit
    // beyond them is the double's noise (99999999999.9999 is held as 99999999999.99989319). The
    // value, not whole, is below 1e15.
    value = kw::text::Round15(value);
    const double size = std::fabs(value);
    int whole = 0;
    while (whole < 15 && size >= kExactPow10[whole]) ++whole;
    QString s = QString::number(value, 'f', std::clamp(15 - whole, 0, 8));
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    return s;
}

} // namespace kw::pay
