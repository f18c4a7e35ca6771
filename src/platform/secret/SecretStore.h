#pragma once
// Secrets (passwords) kept in the desktop's secret store through QtKeychain, under one service name
// (the program title). The calls wait for the store's answer, at most a few seconds: a desktop without
// a keyring (or a session without one) answers NoService, and the caller keeps its own fallback.
// Tests replace the store through setSecretStore.
#include <QString>
#include <memory>

namespace kw::secret {

enum class Status {
    Ok,          // done (read: the value is there)
    NotFound,    // read or remove: the store holds no such entry
    NoService,   // no secret store answers
    Failed,      // the store answered with an error (access refused, locked and not opened ...)
};

class SecretStore {
public:
    virtual ~SecretStore() = default;
    virtual Status read(const QString& service, const QString& key, QString* value) = 0;
    virtual Status write(const QString& service, const QString& key, const QString& value) = 0;
    virtual Status remove(const QString& service, const QString& key) = 0;
};

// The store in use: the one set by setSecretStore, else the desktop's.
SecretStore& secretStore();
// Test seam: the given store answers from now on; null: the desktop's again.
void setSecretStore(std::shared_ptr<SecretStore> store);
// The desktop's store through QtKeychain (never its plain-file fallback).
std::shared_ptr<SecretStore> desktopSecretStore(int timeoutMs = 5000);

} // namespace kw::secret
