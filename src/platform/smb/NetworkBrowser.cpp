#include "platform/smb/NetworkBrowser.h"
#include <QUrl>
#include <libsmbclient.h>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kw::smb {
namespace {
using Clock = std::chrono::steady_clock;

// One listing handed to the worker thread. The caller may give up on it; the worker still owns a
// reference and finishes it.
struct Job {
    std::string url;
    std::string configFile;
    int timeoutMs = 0;
    quint16 port = 0;
    bool kerberos = true;
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    bool ok = false;
    struct Raw {
        unsigned type;
        std::string name, comment;
    };
    std::vector<Raw> entries;
};

// libsmbclient keeps global state: one listing at a time, also when an earlier one was given up.
// The gate lives as long as the process (never destroyed), since a given-up listing may still end
// while the program exits.
struct Gate {
    std::mutex m;
    std::condition_variable cv;
    bool busy = false;
};
Gate& gate()
{
    static Gate* g = new Gate;
    return *g;
}

// No password is asked for: the credentials of the user's Kerberos ticket where there is one,
// otherwise an anonymous (guest) connection, as the network of a small office allows.
void noCredentials(SMBCCTX*, const char*, const char*, char*, int, char*, int, char*, int) {}

void runJob(const std::shared_ptr<Job>& job)
{
    bool ok = false;
    std::vector<Job::Raw> entries;
    if (SMBCCTX* ctx = smbc_new_context()) {
        smbc_setDebug(ctx, 0);
        smbc_setTimeout(ctx, job->timeoutMs);
        smbc_setPort(ctx, job->port);
        smbc_setFunctionAuthDataWithContext(ctx, &noCredentials);
        smbc_setOptionUseKerberos(ctx, job->kerberos ? 1 : 0);
        smbc_setOptionFallbackAfterKerberos(ctx, 1);
        const bool configured = job->configFile.empty() || smbc_setConfiguration(ctx, job->configFile.c_str()) == 0;
        if (configured && smbc_init_context(ctx)) {
            if (SMBCFILE* dir = smbc_getFunctionOpendir(ctx)(ctx, job->url.c_str())) {
                ok = true;
                while (const smbc_dirent* d = smbc_getFunctionReaddir(ctx)(ctx, dir))
                    entries.push_back({d->smbc_type, std::string(d->name, d->namelen),
                                       d->comment ? std::string(d->comment, d->commentlen) : std::string()});
                smbc_getFunctionClosedir(ctx)(ctx, dir);
            }
        }
        smbc_free_context(ctx, 1);
    }
    {
        std::lock_guard lock(job->m);
        job->ok = ok;
        job->entries = std::move(entries);
        job->done = true;
    }
    job->cv.notify_all();
    {
        std::lock_guard lock(gate().m);
        gate().busy = false;
    }
    gate().cv.notify_all();
}

QString field(const std::string& s)
{
    QString t = QString::fromUtf8(s.data(), qsizetype(s.size()));
    // Names and comments may come NUL-padded from older servers.
    while (t.endsWith(QChar(0))) t.chop(1);
    return t.trimmed();
}

class SmbClientBrowser : public NetworkBrowser {
public:
    explicit SmbClientBrowser(const SmbClientOptions& o) : m_options(o) {}

    NetListing workgroups() override { return list(QStringLiteral("smb://"), NetEntry::Workgroup); }
    NetListing servers(const QString& workgroup) override { return list(url(workgroup), NetEntry::Server); }
    NetListing shares(const QString& server) override { return list(url(server), NetEntry::Share); }

private:
    // "smb://<name>/"; "" for an empty name.
    static QString url(QString name)
    {
        name = name.trimmed();
        while (name.startsWith(QLatin1Char('\\')) || name.startsWith(QLatin1Char('/'))) name.remove(0, 1);
        if (name.isEmpty()) return QString();
        return QStringLiteral("smb://") + QString::fromLatin1(QUrl::toPercentEncoding(name)) + QLatin1Char('/');
    }

    // The entries of one level: workgroups, the servers of a workgroup, or the shares of a server.
    NetListing list(const QString& url, NetEntry::Kind level)
    {
        if (url.isEmpty()) return std::nullopt;
        const auto deadline = Clock::now() + std::chrono::milliseconds(m_options.timeLimitMs);
        {
            std::unique_lock lock(gate().m);
            if (!gate().cv.wait_until(lock, deadline, [] { return !gate().busy; })) return std::nullopt;
            gate().busy = true;
        }
        auto job = std::make_shared<Job>();
        job->url = url.toStdString();
        job->configFile = m_options.configFile.toStdString();
        job->timeoutMs = m_options.timeLimitMs;
        job->port = m_options.port;
        job->kerberos = m_options.kerberos;
        try {
            std::thread([job] { runJob(job); }).detach();
        } catch (const std::system_error&) {
            std::lock_guard lock(gate().m);
            gate().busy = false;
            return std::nullopt;
        }
        std::unique_lock lock(job->m);
        if (!job->cv.wait_until(lock, deadline, [&] { return job->done; }) || !job->ok) return std::nullopt;
        QList<NetEntry> out;
        for (const Job::Raw& r : job->entries) {
            NetEntry e;
            e.name = field(r.name);
            e.comment = field(r.comment);
            if (e.name.isEmpty()) continue;
            if (level == NetEntry::Share) {
                if (e.name.endsWith(QLatin1Char('$'))) continue;   // hidden and administrative shares
                if (r.type == SMBC_FILE_SHARE) e.kind = NetEntry::Share;
                else if (r.type == SMBC_PRINTER_SHARE) e.kind = NetEntry::Printer;
                else continue;
            } else if (level == NetEntry::Workgroup && r.type == SMBC_WORKGROUP) {
                e.kind = NetEntry::Workgroup;
            } else if (level == NetEntry::Server && r.type == SMBC_SERVER) {
                e.kind = NetEntry::Server;
            } else {
                continue;
            }
            out.append(e);
        }
        return out;
    }

    SmbClientOptions m_options;
};

std::shared_ptr<NetworkBrowser>& current()
{
    static std::shared_ptr<NetworkBrowser> browser;
    return browser;
}
} // namespace

std::shared_ptr<NetworkBrowser> makeSmbClientBrowser(const SmbClientOptions& options)
{
    return std::make_shared<SmbClientBrowser>(options);
}

NetworkBrowser& networkBrowser()
{
    if (!current()) current() = makeSmbClientBrowser();
    return *current();
}

void setNetworkBrowser(std::shared_ptr<NetworkBrowser> browser) { current() = std::move(browser); }

} // namespace kw::smb
