// The desktop's secret store through QtKeychain, waited for in a local event loop.
#include "platform/secret/SecretStore.h"
#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <qt6keychain/keychain.h>

namespace kw::secret {
namespace {

// Each call builds one QtKeychain job for the service and key and hands it to run, which blocks
// until the job finishes or the timeout passes.
class DesktopStore : public SecretStore {
public:
    explicit DesktopStore(int timeoutMs) : m_timeoutMs(timeoutMs) {}

    Status read(const QString& service, const QString& key, QString* value) override
    {
        auto* job = new QKeychain::ReadPasswordJob(service);
        job->setKey(key);
        QString text;
        // The callback runs only on success, so text stays empty otherwise and *value is left
        // untouched unless the status is Ok.
        const Status s = run(job, [&text](QKeychain::Job* j) { text = static_cast<QKeychain::ReadPasswordJob*>(j)->textData(); });
        if (s == Status::Ok && value) *value = text;
        return s;
    }
    Status write(const QString& service, const QString& key, const QString& value) override
    {
        auto* job = new QKeychain::WritePasswordJob(service);
        job->setKey(key);
        job->setTextData(value);
        return run(job, {});
    }
    Status remove(const QString& service, const QString& key) override
    {
        auto* job = new QKeychain::DeletePasswordJob(service);
        job->setKey(key);
        return run(job, {});
    }

private:
    // Starts the job and waits for it; a store that does not answer in time counts as none.
    Status run(QKeychain::Job* job, const std::function<void(QKeychain::Job*)>& done)
    {
        // Without an application object no event loop can deliver the job's finished signal, so
        // the unstarted job is deleted here and the store counts as absent.
        if (!QCoreApplication::instance()) {
            delete job;
            return Status::NoService;
        }
        job->setAutoDelete(true);
        job->setInsecureFallback(false);   // never a plain file behind the caller's back
        struct Answer {
            bool finished = false;
            QKeychain::Error error = QKeychain::NoError;
        };
        // The answer is shared with the slot because the job may finish after a timeout has ended
        // run; the guard turns null once the local loop is gone, so a late slot then neither calls
        // done, whose reference has gone out of scope, nor quits a dead loop.
        auto answer = std::make_shared<Answer>();
        QEventLoop loop;
        QPointer<QEventLoop> guard(&loop);
        QObject::connect(job, &QKeychain::Job::finished, job, [answer, guard, &done](QKeychain::Job* j) {
            answer->finished = true;
            answer->error = j->error();
            if (guard) {
                if (j->error() == QKeychain::NoError && done) done(j);
                guard->quit();
            }
        });
        QTimer::singleShot(m_timeoutMs, &loop, &QEventLoop::quit);
        job->start();
        // A job that finished inside start needs no loop; user input is held back while waiting.
        if (!answer->finished) loop.exec(QEventLoop::ExcludeUserInputEvents);
        if (!answer->finished) return Status::NoService;
        switch (answer->error) {
        case QKeychain::NoError: return Status::Ok;
        case QKeychain::EntryNotFound: return Status::NotFound;
        case QKeychain::NoBackendAvailable:
        case QKeychain::NotImplemented: return Status::NoService;
        default: return Status::Failed;
        }
    }
    int m_timeoutMs;
};

std::shared_ptr<SecretStore>& installed()
{
    static std::shared_ptr<SecretStore> store;
    return store;
}

} // namespace

std::shared_ptr<SecretStore> desktopSecretStore(int timeoutMs) { return std::make_shared<DesktopStore>(timeoutMs); }

SecretStore& secretStore()
{
    std::shared_ptr<SecretStore>& s = installed();
    // With nothing installed, or null set back, the desktop store with its default timeout of 5000
    // ms is made here once and kept.
    if (!s) s = desktopSecretStore();
    return *s;
}

void setSecretStore(std::shared_ptr<SecretStore> store) { installed() = std::move(store); }

} // namespace kw::secret
