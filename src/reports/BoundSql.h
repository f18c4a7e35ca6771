#pragma once
// A statement of the lists with the values for its "?" placeholders, in order. The text holds only
// the program's own words (tables, columns, keywords, the chosen sort keys); every value a clerk
// typed or picked travels in values and is bound when the statement runs. A typed search word is
// bound up to its first NUL (kw::core::UpToNul) and matched anywhere with LIKE '%' || ? || '%'.
#include "core/db/BoundQuery.h"

namespace kw::reports {
using BoundSql = kw::core::BoundQuery;
using kw::core::UpToNul;
} // namespace kw::reports
