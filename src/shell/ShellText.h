#pragma once
// The text of a UTF-8 entry of the shell's constant tables (menu captions, labels); literals in code are
// written QStringLiteral("...").
#include <QString>

namespace kw::shell {
inline QString S(const char* utf8) { return QString::fromUtf8(utf8); }
} // namespace kw::shell
