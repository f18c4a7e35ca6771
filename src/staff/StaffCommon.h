#pragma once
// What the staff register shares with the rest of the program: the one-company switch, the flag
// that a code register was opened from the staff editor, and the form of the values its statements bind.
#include "core/db/BoundQuery.h"
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace kw::staff {

// The business number of the one company whose windows offer more (allowance columns, the
// this-month pay column, the department filter, ...). A setting ("Config"/"OneCompanyBizNo" of the
// program title); the default is the number the main window uses for its own extra item.
QString OneCompanyBizNo();
// True when the company record's business number (g_sBizNo) is that number.
bool OneCompanyFeatures();

// A statement and the values of its ? placeholders, in order. Table and column names in the text
// come from the register's own fixed lists, never from input.
using BoundSql = kw::core::BoundQuery;

// A text as the register stores it: up to its first NUL, as every text the program writes is cut there.
QVariant TextValue(const QString& text);
// A number as the register stores it: a whole number as an integer, anything else as a double.
QVariant NumberValue(double value);

} // namespace kw::staff

// True while a code register (departments, positions, staff classes) was opened from the staff
// editor; the main window's menu items set it False before they open a register.
extern bool g_bFromStaffEditor;
