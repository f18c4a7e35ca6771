#pragma once
// A secret store of the test: a map in memory that answers or, with answers = false, behaves like a
// desktop without a keyring. Every TestEnv starts with one that does not answer.
#include "platform/secret/SecretStore.h"
#include <QEventLoop>
#include <QHash>
#include <QTimer>

class FakeSecretStore : public kw::secret::SecretStore {
public:
    explicit FakeSecretStore(bool answers = true) : answers(answers) {}
    bool answers;
    // Answers a moment later, as the desktop's store does: the call waits in a loop of its own that
    // runs the program's other events but none of the clerk's keys and clicks.
    bool answersLater = false;
    QHash<QString, QString> entries;   // "service/key" -> value

    kw::secret::Status read(const QString& service, const QString& key, QString* value) override
    {
        waitForTheAnswer();
        if (!answers) return kw::secret::Status::NoService;
        const auto it = entries.constFind(service + u'/' + key);
        if (it == entries.constEnd()) return kw::secret::Status::NotFound;
        *value = *it;
        return kw::secret::Status::Ok;
    }
    kw::secret::Status write(const QString& service, const QString& key, const QString& value) override
    {
        waitForTheAnswer();
        if (!answers) return kw::secret::Status::NoService;
        entries.insert(service + u'/' + key, value);
        return kw::secret::Status::Ok;
    }
    kw::secret::Status remove(const QString& service, const QString& key) override
    {
        waitForTheAnswer();
        if (!answers) return kw::secret::Status::NoService;
        return entries.remove(service + u'/' + key) ? kw::secret::Status::Ok : kw::secret::Status::NotFound;
    }

private:
    void waitForTheAnswer() const
    {
        if (!answersLater) return;
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
};
