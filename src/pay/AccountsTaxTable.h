#pragma once
// The simplified income-tax table as its view lists it: monthly pay bands in thousand won (lower
// bound inclusive, upper bound exclusive) with the monthly tax for 1 to 11 family members, general
// and multi-child columns from 3 members on. Read only, from the tax-table database.
#include "core/db/BoundQuery.h"
#include "platform/db/Connection.h"
#include <QString>
#include <QVector>
#include <array>

namespace kw::pay {

// Above this monthly pay (thousand won) the table has no band: the statutory formula applies.
constexpr double kTaxTableTopAmount = 10000;

// The list's filter: bands from the amount up, or bands below it.
enum TaxTableFilter { TaxBandsFrom = 0, TaxBandsBelow = 1 };

// The view's query. amount 0 lists the whole table; otherwise filter 0 keeps the bands whose lower
// bound is at or above the amount, filter 1 those whose upper bound is below it. Ordered by code.
kw::core::BoundQuery TaxTableSql(double amount, int filter);

// One row of the view: its 22 columns in order (upcost, downcost, tax1, tax2, taxn3, taxc3, ...,
// taxn11, taxc11).
using TaxBandRow = std::array<double, 22>;
QVector<TaxBandRow> ReadTaxTable(kw::db::Connection& taxConnection, double amount, int filter);

// The explanation shown instead of the list for a pay above the table's top.
QString TaxFormulaMessage();

} // namespace kw::pay
