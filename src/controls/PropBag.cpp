/*
 * Reads and writes a control's stored design values as text in one INI section through the
 * settings helpers, with typed overloads that convert to and from text. Every read goes through
 * raw, which returns a sentinel for a missing name, so a missing name gives the caller's default
 * while a stored empty value still reads as empty. Every write goes through put, which removes the
 * key instead of writing when the value equals its default.
 */
#include "controls/PropBag.h"
#include "platform/settings/IniFile.h"

namespace kw::controls {
namespace {
// A sentinel no stored value can take, to tell a missing name from an empty value.
const QString kMissing = QStringLiteral("\x01missing\x01");
} // namespace

bool PropBag::has(const QString& name) const
{
    // The sentinel is the fallback IniRead hands back, so getting it back means the name has no
    // entry.
    return kw::settings::IniRead(m_path, m_section, name, kMissing) != kMissing;
}

QString PropBag::raw(const QString& name) const { return kw::settings::IniRead(m_path, m_section, name, kMissing); }

void PropBag::put(const QString& name, const QString& value, bool isDefault)
{
    if (isDefault) {
        // The key is deleted only when present, so writing a default over a missing name leaves
        // the file alone.
        if (has(name)) kw::settings::IniDeleteKey(m_path, m_section, name);
        return;
    }
    kw::settings::IniWrite(m_path, m_section, name, value);
}

QString PropBag::ReadProperty(const QString& name, const QString& def) const
{
    const QString v = raw(name);
    if (v == kMissing) return def;
    // Texts are stored quoted so that blanks at either end survive the INI trimming.
    if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"'))) return v.mid(1, v.size() - 2);
    return v;
}

bool PropBag::ReadProperty(const QString& name, bool def) const
{
    const QString v = raw(name);
    if (v == kMissing) return def;
    // Accepts True or False in any case, and -1 or 0; any other text falls back to the default
    // rather than guessing.
    if (v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || v == QLatin1String("-1")) return true;
    if (v.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || v == QLatin1String("0")) return false;
    return def;
}

qint64 PropBag::ReadProperty(const QString& name, qint64 def) const
{
    const QString v = raw(name);
    if (v == kMissing) return def;
    bool ok = false;
    // Integer text is tried first; otherwise a decimal is cut toward zero: "2.9" reads 2 and
    // "-2.9" reads -2.
    const qint64 n = v.toLongLong(&ok);
    if (ok) return n;
    const double d = v.toDouble(&ok);
    return ok ? qint64(d) : def;
}

double PropBag::ReadProperty(const QString& name, double def) const
{
    const QString v = raw(name);
    if (v == kMissing) return def;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : def;
}

QFont PropBag::ReadProperty(const QString& name, const QFont& def) const
{
    const QString v = raw(name);
    if (v == kMissing) return def;
    // The parse works on a copy of the default, and a text that does not parse returns the default
    // untouched.
    QFont f = def;
    return f.fromString(v) ? f : def;
}

void PropBag::WriteProperty(const QString& name, const QString& value, const QString& def)
{
    // The default is compared with the unquoted value, so the quotes added for storage never stop
    // a default from being dropped.
    put(name, QLatin1Char('"') + value + QLatin1Char('"'), value == def);
}

void PropBag::WriteProperty(const QString& name, bool value, bool def)
{
    put(name, value ? QStringLiteral("True") : QStringLiteral("False"), value == def);
}

void PropBag::WriteProperty(const QString& name, qint64 value, qint64 def)
{
    put(name, QString::number(value), value == def);
}

void PropBag::WriteProperty(const QString& name, double value, double def)
{
    // Seventeen significant digits let the double read back as the same value.
    put(name, QString::number(value, 'g', 17), value == def);
}

void PropBag::WriteProperty(const QString& name, const QFont& value, const QFont& def)
{
    put(name, value.toString(), value == def);
}

void PropBag::WriteProperty(const QString& name, const QString& value)
{
    put(name, QLatin1Char('"') + value + QLatin1Char('"'), false);
}

void PropBag::WriteProperty(const QString& name, bool value)
{
    put(name, value ? QStringLiteral("True") : QStringLiteral("False"), false);
}

void PropBag::WriteProperty(const QString& name, qint64 value) { put(name, QString::number(value), false); }

void PropBag::WriteProperty(const QString& name, const QFont& value) { put(name, value.toString(), false); }

} // namespace kw::controls
