#include "platform/settings/IniFile.h"
#include "platform/settings/KeyValueFile.h"

namespace kw::settings {

QString IniRead(const QString& path, const QString& section, const QString& key, const QString& def)
{
    KeyValueFile f(false);
    f.load(path);
    const KvEntry* e = f.entry(section, key);
    return e ? e->value : def;
}

bool IniWrite(const QString& path, const QString& section, const QString& key, const QString& value)
{
    KeyValueFile f(false);
    f.load(path);
    f.set(section, key, value);
    return f.save(path, false);
}

bool IniDeleteKey(const QString& path, const QString& section, const QString& key)
{
    KeyValueFile f(false);
    f.load(path);
    return f.removeKey(section, key) && f.save(path, false);
}

bool IniDeleteSection(const QString& path, const QString& section)
{
    KeyValueFile f(false);
    f.load(path);
    return f.removeSection(section) && f.save(path, false);
}

QStringList IniSections(const QString& path)
{
    KeyValueFile f(false);
    f.load(path);
    return f.sectionNames();
}

QStringList IniKeys(const QString& path, const QString& section)
{
    KeyValueFile f(false);
    f.load(path);
    QStringList out;
    if (const KvSection* s = f.section(section))
        for (const KvEntry& e : s->entries) out << e.key;
    return out;
}

} // namespace kw::settings
