#pragma once
// The per-user settings store ("registry"): application -> section -> key -> text.
// Names compare without case. One UTF-8 file per application under
// $XDG_CONFIG_HOME/KWSoft/registry/, readable by the user only.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace kw::settings {

QString GetSetting(const QString& app, const QString& section, const QString& key,
                   const QString& defaultValue = QString());
void SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value);
// Deletes one key, or the whole section when key is empty.
void DeleteSetting(const QString& app, const QString& section, const QString& key = QString());
// All keys of a section in stored order, as (key, value).
QList<QPair<QString, QString>> GetAllSettings(const QString& app, const QString& section);
QStringList GetSections(const QString& app);
QStringList GetApplications();
bool SettingExists(const QString& app, const QString& section, const QString& key);

// Folder that holds the store; tests point it at a temporary folder. Empty: the default.
void setRegistryFolder(const QString& folder);
QString registryFolder();
// Forgets cached files (after a test swapped the folder or files changed on disk).
void reloadRegistry();

} // namespace kw::settings
