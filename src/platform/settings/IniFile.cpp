/*
 * Each call loads the whole file into a fresh KeyValueFile with plain values, answers from it or
 * changes it, and writes every change back as a whole file through save. A missing file loads as
 * empty, so reads give the default and writes create it, while a file that exists but cannot be
 * read is reported through reportSettingsFailure.
 */
#include "platform/settings/IniFile.h"
#include "platform/settings/KeyValueFile.h"
#include "platform/settings/SettingsFailure.h"

namespace kw::settings {
namespace {
// Loads the file; a file that is there but cannot be read is reported.
void load(KeyValueFile& f, const QString& path, bool forWriting)
{
    f.load(path);
    if (f.readFailed()) reportSettingsFailure({path, forWriting, f.errorString()});
}

// Writes the changed file back; a file that could not be read is left as it is.
bool save(const KeyValueFile& f, const QString& path)
{
    // An unreadable file loads as empty, so saving would drop settings that could not be read; its
    // failure was already reported by load.
    if (f.readFailed()) return false;
    if (f.save(path, false)) return true;
    reportSettingsFailure({path, true, f.errorString()});
    return false;
}
} // namespace

QString IniRead(const QString& path, const QString& section, const QString& key, const QString& def)
{
    KeyValueFile f(false);
    load(f, path, false);
    const KvEntry* e = f.entry(section, key);
    return e ? e->value : def;
}

bool IniWrite(const QString& path, const QString& section, const QString& key, const QString& value)
{
    KeyValueFile f(false);
    load(f, path, true);
    f.set(section, key, value);
    return save(f, path);
}

bool IniDeleteKey(const QString& path, const QString& section, const QString& key)
{
    KeyValueFile f(false);
    load(f, path, true);
    // Nothing is written and false is returned when there is no such key; IniDeleteSection does
    // the same for a missing section.
    return f.removeKey(section, key) && save(f, path);
}

bool IniDeleteSection(const QString& path, const QString& section)
{
    KeyValueFile f(false);
    load(f, path, true);
    return f.removeSection(section) && save(f, path);
}

QStringList IniSections(const QString& path)
{
    KeyValueFile f(false);
    load(f, path, false);
    return f.sectionNames();
}

QStringList IniKeys(const QString& path, const QString& section)
{
    KeyValueFile f(false);
    load(f, path, false);
    QStringList out;
    if (const KvSection* s = f.section(section))
        for (const KvEntry& e : s->entries) out << e.key;
    return out;
}

} // namespace kw::settings
