#pragma once
// The stored design of a control: named values kept with the window that holds the control, in one
// section of an INI file (one section per control, named after the control). A value equal to its
// default is not written, and a missing name reads as its default.
#include <QFont>
#include <QString>

namespace kw::controls {

class PropBag {
public:
    PropBag(const QString& iniPath, const QString& section) : m_path(iniPath), m_section(section) {}

    QString ReadProperty(const QString& name, const QString& def) const;
    bool ReadProperty(const QString& name, bool def) const;
    qint64 ReadProperty(const QString& name, qint64 def) const;
    int ReadProperty(const QString& name, int def) const { return int(ReadProperty(name, qint64(def))); }
    double ReadProperty(const QString& name, double def) const;
    QFont ReadProperty(const QString& name, const QFont& def) const;

    void WriteProperty(const QString& name, const QString& value, const QString& def);
    void WriteProperty(const QString& name, bool value, bool def);
    void WriteProperty(const QString& name, qint64 value, qint64 def);
    void WriteProperty(const QString& name, int value, int def) { WriteProperty(name, qint64(value), qint64(def)); }
    void WriteProperty(const QString& name, double value, double def);
    void WriteProperty(const QString& name, const QFont& value, const QFont& def);
    // Without a default the value is always written.
    void WriteProperty(const QString& name, const QString& value);
    void WriteProperty(const QString& name, bool value);
    void WriteProperty(const QString& name, qint64 value);
    void WriteProperty(const QString& name, int value) { WriteProperty(name, qint64(value)); }
    void WriteProperty(const QString& name, const QFont& value);

    const QString& path() const { return m_path; }
    const QString& section() const { return m_section; }

private:
    bool has(const QString& name) const;
    QString raw(const QString& name) const;
    void put(const QString& name, const QString& value, bool isDefault);

    QString m_path;
    QString m_section;
};

} // namespace kw::controls
