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
// A number the options window takes only within a range (a box's rule, or its buttons or list
// items). A stored text is read into that range wherever the option is read (OptionNumber in
// modOptions.h): a data folder edited by hand or damaged may hold anything.
struct NumberOption : Option {
    int least;
    int greatest;
    // A number outside the range is read as the default (a choice among the window's buttons, where
    // the nearer end would be a choice nobody made), else as the nearer end (a width, decimals).
    bool outsideReadsDefault = false;
    // The text's leading number counts ("3자리" is 3, a text without one 0); else the whole text
    // must be a number, and one that is not is read as the default.
    bool leadingNumber = false;
};

// A switch of the options window, stored "1" ticked and "0" not. A stored number is read by the
// switch's rule: on only when it is 1, or (onWhenNotZero) whenever it is not 0; a text that is no
// number is read as the default (OptionFlag in modOptions.h).
struct FlagOption : Option {
    bool onWhenNotZero = false;
};

inline constexpr NumberOption kStaffCodeLen{{u"사원코드자리수", u"6"}, 1, 20};   // width of staff numbers
// The most decimals an amount is held at: every pay amount lies below 1,000억 won (eleven whole
// digits), and a stored double gives back fifteen digits exactly, so four decimals are the most at
// which every amount is kept and shown as typed. A stored higher setting is read as this one.
inline constexpr int kMaxAmountDecimals = 4;
inline constexpr NumberOption kAmountDecimals{{u"금액소수점수", u"0"}, 0, kMaxAmountDecimals};   // decimals of amounts
inline constexpr NumberOption kPayUnit{{u"급여단위", u"0"}, 0, 3, true};   // net-pay rounding, one of four buttons
inline constexpr FlagOption kInsuranceAuto{{u"고용자동계산", u"0"}};         // 1: insurances computed
inline constexpr Option kPayDay{u"급여날짜1", u"말일"};                // pay day, "말일" or a day
inline constexpr FlagOption kPensionOnPayChange{{u"급여변경국민연금반영", u"0"}, true};   // not 0: pension follows pay
inline constexpr FlagOption kIncomeTaxAuto{{u"소득세자동계산", u"1"}};       // 1: income tax computed
// Decimals of working hours, one of the five items of the window's list.
inline constexpr NumberOption kWorkHourDecimals{{u"근로시간소수점수", u"0"}, 0, 4, false, true};
inline constexpr Option kDBVersion{u"DBVer", u"0"};                    // schema version of the database
// The doubled pay months (employee code and month, "scode:yyyy-mm;...") the clerk was last told of.
inline constexpr Option kDoubledMonthsTold{u"중복급여월안내", u""};

} // namespace kw::opt
