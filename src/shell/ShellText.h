#pragma once
// Korean texts written in the shell's sources as UTF-8 literals.
#include <QString>

namespace kw::shell {
inline QString S(const char* utf8) { return QString::fromUtf8(utf8); }
} // namespace kw::shell
