/*
 * Keeps one parsed settings file per application in a process-wide cache keyed by the lower-cased
 * name, so names that differ only in case share one in-memory copy. Reads go through fileOf, which
 * loads the file on first use. Writes change that copy and then hand it to store, which writes it
 * to disk. A file that failed to load stays cached with its failure and is not written over.
 * setRegistryFolder and reloadRegistry empty the cache, so the next call reads from disk again.
 */
#include "platform/settings/Registry.h"
#include "platform/settings/KeyValueFile.h"
#include "platform/settings/SettingsFailure.h"
#include <QDir>
#include <QHash>
#include <QStandardPaths>
#include <memory>

namespace kw::settings {
namespace {
// Empty means the default folder under the user's config directory.
QString g_folder;
QHash<QString, std::shared_ptr<KeyValueFile>> g_cache;   // by lower-case application name

QString fileFor(const QString& app)
{
    // Application names are used as file names; keep them to one path piece.
    QString name = app;
    // Slashes become underscores, and "." or ".." gets a leading underscore: "a/b" maps to
    // "a_b.reg" and ".." to "_...reg", so the file always sits directly in the folder.
    name.replace(u'/', u'_').replace(u'\\', u'_');
    if (name == QStringLiteral(".") || name == QStringLiteral("..")) name = QStringLiteral("_") + name;
    return QDir(registryFolder()).filePath(name + QStringLiteral(".reg"));
}

// The path of an application's file: an existing file of any case, else the name made of it.
QString existingFileFor(const QString& app)
{
    QString path = fileFor(app);
    const QDir dir(registryFolder());
    // When several files match without case, the last one listed wins.
    for (const QString& e : dir.entryList({QStringLiteral("*.reg")}, QDir::Files))
        if (e.compare(QFileInfo(path).fileName(), Qt::CaseInsensitive) == 0) path = dir.filePath(e);
    return path;
}

KeyValueFile& fileOf(const QString& app)
{
    const QString k = app.toLower();
    auto it = g_cache.find(k);
    if (it != g_cache.end()) return **it;
    auto f = std::make_shared<KeyValueFile>(true);
    // Applications are found by name without case: look for an existing file of any case.
    const QString path = existingFileFor(app);
    f->load(path);
    g_cache.insert(k, f);
    // Reported after caching, so a file that cannot be read is reported once per cache lifetime,
    // not on every lookup.
    if (f->readFailed()) reportSettingsFailure({path, false, f->errorString()});
    return *f;
}

bool store(const QString& app)
{
    KeyValueFile& f = fileOf(app);
    // Looked up again, so the write goes to whichever file of that name exists now, in any case.
    const QString path = existingFileFor(app);
    if (f.readFailed()) {
        // Written now, the file would lose every setting that could not be read.
        reportSettingsFailure({path, true, f.errorString()});
        return false;
    }
    if (f.save(path, true)) return true;
    reportSettingsFailure({path, true, f.errorString()});
    return false;
}
} // namespace

QString registryFolder()
{
    if (!g_folder.isEmpty()) return g_folder;
    // The default is only named here, not created; it follows XDG_CONFIG_HOME, else ~/.config.
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/KWSoft/registry");
}

void setRegistryFolder(const QString& folder)
{
    g_folder = folder;
    // Cached files belong to the old folder, so they are dropped.
    g_cache.clear();
}

void reloadRegistry() { g_cache.clear(); }

QString GetSetting(const QString& app, const QString& section, const QString& key, const QString& def)
{
    const KvEntry* e = fileOf(app).entry(section, key);
    return e ? e->value : def;
}

bool SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value)
{
    fileOf(app).set(section, key, value);
    return store(app);
}

bool DeleteSetting(const QString& app, const QString& section, const QString& key)
{
    KeyValueFile& f = fileOf(app);
    const bool changed = key.isEmpty() ? f.removeSection(section) : f.removeKey(section, key);
    // Nothing removed means nothing to write, which counts as success.
    return !changed || store(app);
}

QString RegistryFile(const QString& app) { return existingFileFor(app); }

bool RegistryReadable(const QString& app, QString* reason)
{
    const KeyValueFile& f = fileOf(app);
    if (reason) *reason = f.errorString();
    return !f.readFailed();
}

QList<QPair<QString, QString>> GetAllSettings(const QString& app, const QString& section)
{
    QList<QPair<QString, QString>> out;
    if (const KvSection* s = fileOf(app).section(section))
        for (const KvEntry& e : s->entries) out.append({e.key, e.value});
    return out;
}

QStringList GetSections(const QString& app) { return fileOf(app).sectionNames(); }

QStringList GetApplications()
{
    QStringList out;
    const QDir dir(registryFolder());
    for (const QString &e : dir.entryList({QStringLiteral("*.reg")}, QDir::Files, QDir::Name))
        out << e.left(e.size() - 4);
    return out;
}

bool SettingExists(const QString& app, const QString& section, const QString& key)
{
    return fileOf(app).entry(section, key) != nullptr;
}

} // namespace kw::settings
