#include "core/db/modOptions.h"
#include "core/text/VbConv.h"
#include <algorithm>
#include <cmath>

namespace kw::opt {

namespace {
constexpr auto kSelect = R"(SELECT optvalue FROM options WHERE optname = ?)";
constexpr auto kInsert = R"(INSERT INTO options (optname, optvalue) VALUES (?, ?))";
constexpr auto kUpdate = R"(UPDATE options SET optvalue = ? WHERE optname = ?)";

qint64 toWhole(double v, double low, double high)
{
    const double r = std::nearbyint(v);
    if (!(r >= low && r <= high)) throw ConversionError(6, QStringLiteral("Overflow"));
    return qint64(r);
}
} // namespace

double StrictNumber(const QString& text)
{
    double v = 0;
    if (!kw::text::IsNumericText(text, &v)) throw ConversionError(13, QStringLiteral("Type mismatch"));
    return v;
}

short ToInt16(double value) { return short(toWhole(value, -32768.0, 32767.0)); }
int ToInt32(double value) { return int(toWhole(value, -2147483648.0, 2147483647.0)); }

QString ReadOption(kw::db::Connection& connection, const Option& option)
{
    kw::db::Statement select = connection.prepare(QString::fromUtf8(kSelect));
    const kw::db::RecordsetPtr rs = select.bind(1, option.nameText()).query();
    if (!rs->eof()) {
        const QVariant v = rs->value(0);
        return v.isNull() ? QString() : v.toString();
    }
    connection.prepare(QString::fromUtf8(kInsert)).bind(1, option.nameText()).bind(2, option.defaultText()).execute();
    return option.defaultText();
}

void WriteOption(kw::db::Connection& connection, const Option& option, const QString& value)
{
    if (connection.prepare(QString::fromUtf8(kUpdate)).bind(1, value).bind(2, option.nameText()).execute() == 0)
        connection.prepare(QString::fromUtf8(kInsert)).bind(1, option.nameText()).bind(2, value).execute();
}

PayOptions LoadPayOptions(kw::db::Connection& connection)
{
    PayOptions o;
    // Read as the decimals an amount holds: a setting above them (written by an older version,
    // which took up to 9) is read as the highest, by every window, list and report alike.
    o.amountDecimals = std::min(ToInt32(StrictNumber(ReadOption(connection, kAmountDecimals))), kMaxAmountDecimals);
    o.payUnit = ToInt32(StrictNumber(ReadOption(connection, kPayUnit)));
    o.insuranceAuto = ToInt16(StrictNumber(ReadOption(connection, kInsuranceAuto)));
    o.payDay = ReadOption(connection, kPayDay);
    o.pensionOnPayChange = StrictNumber(ReadOption(connection, kPensionOnPayChange)) != 0;
    o.incomeTaxAuto = StrictNumber(ReadOption(connection, kIncomeTaxAuto)) == 1;
    // The leading number of the text ("3자리" gives 3, "abc" 0).
    o.workHourDecimals = ToInt32(kw::text::Val(ReadOption(connection, kWorkHourDecimals)));
    return o;
}

} // namespace kw::opt
