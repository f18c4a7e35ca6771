#pragma once
// Korean texts of the printing sources written as UTF-8 literals.
#include <QString>

namespace kw::printing {
inline QString S(const char* utf8) { return QString::fromUtf8(utf8); }
} // namespace kw::printing
