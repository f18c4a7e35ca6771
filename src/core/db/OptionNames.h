#pragma once
// The company options of the table options (optname / optvalue): every name and its default in one
// place. Read them with GetOption(kOpt..., ...) or ReadOption(connection, kOpt...).
#include <QString>
#include <QStringView>

namespace kw::opt {

struct Option {
    QStringView name;
    QStringView defaultValue;
    QString nameText() const { return name.toString(); }
    QString defaultText() const { return defaultValue.toString(); }
};

inline constexpr Option kAdminPassword{u"관리자암호", u""};            // administrator password record
inline constexpr Option kLoginPassword{u"로그인암호", u""};            // login password record
inline constexpr Option kStaffCodeLen{u"사원코드자리수", u"6"};        // width of staff numbers
inline constexpr Option kAmountDecimals{u"금액소수점수", u"0"};        // decimals of amounts
// The most decimals an amount is held at: every pay amount lies below 1,000억 won (eleven whole
// digits), and a stored double gives back fifteen digits exactly, so four decimals are the most at
// which every amount is kept and shown as typed. A stored higher setting is read as this one.
inline constexpr int kMaxAmountDecimals = 4;
inline constexpr Option kPayUnit{u"급여단위", u"0"};                   // net-pay rounding 0..3
inline constexpr Option kInsuranceAuto{u"고용자동계산", u"0"};         // 1: insurances computed
inline constexpr Option kPayDay{u"급여날짜1", u"말일"};                // pay day, "말일" or a day
inline constexpr Option kPensionOnPayChange{u"급여변경국민연금반영", u"0"};   // not 0: pension follows pay
inline constexpr Option kIncomeTaxAuto{u"소득세자동계산", u"1"};       // 1: income tax computed
inline constexpr Option kWorkHourDecimals{u"근로시간소수점수", u"0"};  // decimals of working hours
inline constexpr Option kDBVersion{u"DBVer", u"0"};                    // schema version of the database
// The doubled pay months (employee code and month, "scode:yyyy-mm;...") the clerk was last told of.
inline constexpr Option kDoubledMonthsTold{u"중복급여월안내", u""};

} // namespace kw::opt
