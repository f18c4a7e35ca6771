#pragma once
// What the staff register shares with the rest of the program: the one-company switch, the flag
// that a code register was opened from the staff editor, and small SQL text helpers.
#include <QString>

namespace kw::staff {

// The business number of the one company whose windows offer more (allowance columns, the
// this-month pay column, the department filter, ...). A setting ("Config"/"OneCompanyBizNo" of the
// program title); the default is the number the main window uses for its own extra item.
QString OneCompanyBizNo();
// True when the company record's business number (g_sBizNo) is that number.
bool OneCompanyFeatures();

// A text value between apostrophes, apostrophes doubled.
QString SqlText(const QString& text);
// A number written plainly for SQL: no separators, a point before decimals, no exponent.
QString SqlNumber(double value);

} // namespace kw::staff

// True while a code register (departments, positions, staff classes) was opened from the staff
// editor; the main window's menu items set it False before they open a register.
extern bool g_bFromStaffEditor;
