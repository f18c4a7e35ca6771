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
// Both write the application's file at once. False (after the failure handler, SettingsFailure.h)
// when it cannot be written, or when the file is there but could not be read: it is then left as
// it is rather than replaced by the few values of this run. The value stays in memory for the run.
bool SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value);
// Deletes one key, or the whole section when key is empty.
bool DeleteSetting(const QString& app, const QString& section, const QString& key = QString());
// All keys of a section in stored order, as (key, value).
QList<QPair<QString, QString>> GetAllSettings(const QString& app, const QString& section);
QStringList GetSections(const QString& app);
QStringList GetApplications();
bool SettingExists(const QString& app, const QString& section, const QString& key);

// The file of an application's settings (it need not exist yet).
QString RegistryFile(const QString& app);
// False when the application's file is there but could not be read (its values then read as their
// defaults); reason: why.
bool RegistryReadable(const QString& app, QString* reason = nullptr);

// Folder that holds the store; tests point it at a temporary folder. Empty: the default.
void setRegistryFolder(const QString& folder);
QString registryFolder();
// Forgets cached files (after a test swapped the folder or files changed on disk).
void reloadRegistry();

} // namespace kw::settings
