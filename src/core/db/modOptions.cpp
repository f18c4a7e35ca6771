/*
 * Turns an option's stored text into a value the options window accepts, and reads and writes
 * option rows with prepared statements on the connection given. Database failures are not caught
 * here and reach the caller as kw::db::DbException.
 */
#include "core/db/modOptions.h"
#include "core/text/VbConv.h"
#include <cmath>

namespace kw::opt {

namespace {
constexpr auto kSelect = R"(SELECT optvalue FROM options WHERE optname = ?)";
constexpr auto kInsert = R"(INSERT INTO options (optname, optvalue) VALUES (?, ?))";
constexpr auto kUpdate = R"(UPDATE options SET optvalue = ? WHERE optname = ?)";
} // namespace

int OptionNumber(const NumberOption& option, const QString& stored)
{
    // The default text is parsed leniently too, and it is the answer for every unreadable or
    // refused value.
    const int fallback = int(kw::text::Val(option.defaultText()));
    // A leading-number option takes the number at the start of the text; any other option needs
    // the whole text to be a number.
    double v = 0;
    if (option.leadingNumber)
        v = kw::text::Val(stored);
    else if (!kw::text::IsNumericText(stored, &v))
        return fallback;
    if (std::isnan(v)) return fallback;
    const double r = std::nearbyint(v);   // half to even, as a whole-number conversion rounds
    // With least 0 and greatest 4, "2.5" reads 2 and "3.5" reads 4; "7" reads 4, or the default
    // when outsideReadsDefault is set.
    if (r >= option.least && r <= option.greatest) return int(r);
    if (option.outsideReadsDefault) return fallback;
    return r < option.least ? option.least : option.greatest;
}

bool OptionFlag(const FlagOption& option, const QString& stored)
{
    double v = 0;
    if (!kw::text::IsNumericText(stored, &v)) v = kw::text::Val(option.defaultText());
    // With onWhenNotZero any nonzero value such as 2 is on; otherwise only exactly 1 is on, so 2
    // is off.
    return option.onWhenNotZero ? v != 0 : v == 1;
}

QString ReadOption(kw::db::Connection& connection, const Option& option)
{
    kw::db::Statement select = connection.prepare(QString::fromUtf8(kSelect));
    const kw::db::RecordsetPtr rs = select.bind(1, option.nameText()).query();
    // A row holding Null reads as "", not as the default.
    if (!rs->eof()) {
        const QVariant v = rs->value(0);
        return v.isNull() ? QString() : v.toString();
    }
    connection.prepare(QString::fromUtf8(kInsert)).bind(1, option.nameText()).bind(2, option.defaultText()).execute();
    return option.defaultText();
}

void WriteOption(kw::db::Connection& connection, const Option& option, const QString& value)
{
    // Only when the update changes no row is a new row inserted.
    if (connection.prepare(QString::fromUtf8(kUpdate)).bind(1, value).bind(2, option.nameText()).execute() == 0)
        connection.prepare(QString::fromUtf8(kInsert)).bind(1, option.nameText()).bind(2, value).execute();
}

PayOptions LoadPayOptions(kw::db::Connection& connection)
{
    // Every number is one the options window takes, whatever the data folder holds: a window, a
    // list or a report never meets decimals or a rounding choice nobody could set.
    PayOptions o;
    o.amountDecimals = OptionNumber(kAmountDecimals, ReadOption(connection, kAmountDecimals));
    o.payUnit = OptionNumber(kPayUnit, ReadOption(connection, kPayUnit));
    o.insuranceAuto = OptionFlag(kInsuranceAuto, ReadOption(connection, kInsuranceAuto)) ? 1 : 0;
    // The pay day is kept as its stored text, with no parsing or range check.
    o.payDay = ReadOption(connection, kPayDay);
    o.pensionOnPayChange = OptionFlag(kPensionOnPayChange, ReadOption(connection, kPensionOnPayChange));
    o.incomeTaxAuto = OptionFlag(kIncomeTaxAuto, ReadOption(connection, kIncomeTaxAuto));
    o.workHourDecimals = OptionNumber(kWorkHourDecimals, ReadOption(connection, kWorkHourDecimals));
    return o;
}

} // namespace kw::opt
