#pragma once
// Private INI files with Windows semantics: sections and keys compare without case, values are
// trimmed, a missing file or key reads as the default. Files are written as UTF-8.
#include <QString>
#include <QStringList>

namespace kw::settings {

QString IniRead(const QString& path, const QString& section, const QString& key,
                const QString& defaultValue = QString());
bool IniWrite(const QString& path, const QString& section, const QString& key, const QString& value);
bool IniDeleteKey(const QString& path, const QString& section, const QString& key);
bool IniDeleteSection(const QString& path, const QString& section);
QStringList IniSections(const QString& path);
QStringList IniKeys(const QString& path, const QString& section);

} // namespace kw::settings
