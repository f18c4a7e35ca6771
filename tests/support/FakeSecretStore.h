#pragma once
// A secret store of the test: a map in memory that answers or, with answers = false, behaves like a
// desktop without a keyring. Every TestEnv starts with one that does not answer.
#include "platform/secret/SecretStore.h"
#include <QHash>

class FakeSecretStore : public kw::secret::SecretStore {
public:
    explicit FakeSecretStore(bool answers = true) : answers(answers) {}
    bool answers;
    QHash<QString, QString> entries;   // "service/key" -> value

    kw::secret::Status read(const QString& service, const QString& key, QString* value) override
    {
        if (!answers) return kw::secret::Status::NoService;
        const auto it = entries.constFind(service + u'/' + key);
        if (it == entries.constEnd()) return kw::secret::Status::NotFound;
        *value = *it;
        return kw::secret::Status::Ok;
    }
    kw::secret::Status write(const QString& service, const QString& key, const QString& value) override
    {
        if (!answers) return kw::secret::Status::NoService;
        entries.insert(service + u'/' + key, value);
        return kw::secret::Status::Ok;
    }
    kw::secret::Status remove(const QString& service, const QString& key) override
    {
        if (!answers) return kw::secret::Status::NoService;
        return entries.remove(service + u'/' + key) ? kw::secret::Status::Ok : kw::secret::Status::NotFound;
    }
};
