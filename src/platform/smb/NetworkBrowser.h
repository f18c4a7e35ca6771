#pragma once
// Browsing the Windows (SMB) network: the workgroups, the servers of a workgroup and the shares of a
// server. The program asks through NetworkBrowser, so tests can put a fake in its place; the real
// one asks libsmbclient and gives each listing a time limit, so a server that never answers or a
// network without a browse service costs at most that limit and never hangs the window.
#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace kw::smb {

struct NetEntry {
    enum Kind { Workgroup, Server, Share, Printer };
    Kind kind = Share;
    QString name;      // workgroup, server ("SERVER1", no backslashes) or share name
    QString comment;
};

// The entries of one listing; nullopt when the network refused it, could not be reached or did
// not answer within the time limit.
using NetListing = std::optional<QList<NetEntry>>;

class NetworkBrowser {
public:
    virtual ~NetworkBrowser() = default;
    // The workgroups and domains the network's browse service knows.
    virtual NetListing workgroups() = 0;
    // The servers of a workgroup.
    virtual NetListing servers(const QString& workgroup) = 0;
    // The disk and print shares of a server (a name or an address); hidden ones ("C$", "IPC$") are left out.
    virtual NetListing shares(const QString& server) = 0;
};

// Settings of the libsmbclient browser.
struct SmbClientOptions {
    QString configFile;      // the client's smb.conf; empty: the system's
    int timeLimitMs = 10000; // for each listing
    quint16 port = 0;        // the servers' SMB port; 0: the standard one
    bool kerberos = true;    // offer the user's Kerberos ticket (looking up a realm's servers may ask DNS)
};

// A browser over libsmbclient. Listings run one at a time on a worker thread; one that outlasts its
// limit is given up (its thread ends by itself later) and the next waits for it within its own limit.
std::shared_ptr<NetworkBrowser> makeSmbClientBrowser(const SmbClientOptions& options = {});

// The browser the program uses: libsmbclient with the system's configuration unless one was set.
NetworkBrowser& networkBrowser();
// Test seam: use this browser instead (null: libsmbclient again).
void setNetworkBrowser(std::shared_ptr<NetworkBrowser> browser);

} // namespace kw::smb
