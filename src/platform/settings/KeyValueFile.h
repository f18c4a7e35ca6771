#pragma once
// In-memory form of an INI-like file: ordered sections of ordered keys, names without case.
#include <QList>
#include <QString>
#include <QStringList>

namespace kw::settings {

struct KvEntry { QString key; QString value; };
struct KvSection { QString name; QList<KvEntry> entries; };

class KeyValueFile {
public:
    // escaped: values are stored with \n, \r and \\ escaped (the registry); plain for INI files.
    explicit KeyValueFile(bool escaped) : m_escaped(escaped) {}
    // False when missing or unreadable (the content is then empty); readFailed() tells the two apart.
    bool load(const QString& path);
    bool save(const QString& path, bool privateFile) const;
    // The last load found the file but could not read it; errorString() says why.
    bool readFailed() const { return m_readFailed; }
    // Why the last load or save failed.
    QString errorString() const { return m_error; }

    const KvSection* section(const QString& name) const;
    KvSection* section(const QString& name, bool create);
    const KvEntry* entry(const QString& section, const QString& key) const;
    void set(const QString& section, const QString& key, const QString& value);
    bool removeKey(const QString& section, const QString& key);
    bool removeSection(const QString& section);
    QStringList sectionNames() const;

private:
    bool m_escaped;
    bool m_readFailed = false;
    mutable QString m_error;
    QList<KvSection> m_sections;
};

} // namespace kw::settings
