// The mail passwords in the desktop's secret store, with the settings file as the fallback.
#include "core/modMailSecret.h"
#include "core/modGlobal.h"
#include "core/text/modCodec.h"
#include "platform/secret/SecretStore.h"
#include "platform/settings/Registry.h"

namespace {
const QString kSection = QStringLiteral("Config");

QString filed(const QString& key) { return kw::settings::GetSetting(g_sAppTitle, kSection, key); }
} // namespace

QString ReadMailPassword(const QString& key)
{
    QString value;
    if (kw::secret::secretStore().read(g_sAppTitle, key, &value) == kw::secret::Status::Ok) return value;
    const QString stored = filed(key);
    return stored.isEmpty() ? QString() : DecodeStr(stored);
}

MailPasswordPlace SaveMailPassword(const QString& key, const QString& value)
{
    QString secret = value;
    if (secret.isEmpty()) {
        const QString stored = filed(key);
        if (stored.isEmpty()) {
            // Nothing to move: the secret store holds the password, or none is stored.
            return MailSecretStoreAnswers() ? MailPasswordPlace::SecretStore : MailPasswordPlace::SettingsFile;
        }
        secret = DecodeStr(stored);
        if (secret.isEmpty()) return MailPasswordPlace::SettingsFile;   // not readable: left as it is
    }
    if (kw::secret::secretStore().write(g_sAppTitle, key, secret) == kw::secret::Status::Ok) {
        // Only the secret store holds it from now on: the copy in the settings file goes.
        if (!filed(key).isEmpty()) kw::settings::DeleteSetting(g_sAppTitle, kSection, key);
        return MailPasswordPlace::SecretStore;
    }
    if (!value.isEmpty()) kw::settings::SaveSetting(g_sAppTitle, kSection, key, EncodeStr(value));
    return MailPasswordPlace::SettingsFile;
}

void RemoveMailPassword(const QString& key)
{
    kw::secret::secretStore().remove(g_sAppTitle, key);
    if (!filed(key).isEmpty()) kw::settings::DeleteSetting(g_sAppTitle, kSection, key);
}

bool MailSecretStoreAnswers()
{
    QString ignored;
    const kw::secret::Status s = kw::secret::secretStore().read(g_sAppTitle, QStringLiteral("SMTP_PWD"), &ignored);
    return s == kw::secret::Status::Ok || s == kw::secret::Status::NotFound;
}
