#pragma once
// The mail passwords (the own server's "SMTP_PWD", the relay's "SMTP_RELAY_PWD"): kept in the desktop's
// secret store under the program title. Where no secret store answers (a desktop without a keyring),
// they stay in the owner-only settings file under "Config", as Base64 of their code-page bytes, the
// form earlier versions stored; such a value moves to the secret store at the next save.
#include <QString>

enum class MailPasswordPlace {
    SecretStore,    // the desktop's secret store holds it
    SettingsFile,   // the owner-only settings file holds it (no secret store answered)
};

// The stored password of the key, "" when none is stored.
QString ReadMailPassword(const QString& key);
// Stores a new password (a non-empty value), or, for an empty value, keeps the stored one and moves a
// value of the settings file into the secret store when that answers. Returns where it is kept.
MailPasswordPlace SaveMailPassword(const QString& key, const QString& value);
// Takes the stored password away: from the secret store and from the settings file.
void RemoveMailPassword(const QString& key);
// True when the desktop's secret store answers (it may hold nothing yet).
bool MailSecretStoreAnswers();
