/*
 * Builds the network tree lazily. Children() calls enumerate on first use. enumerate reads the
 * mount table for the root and for NFS and SSHFS nodes, and asks the SMB browser about Windows
 * nodes. It then merges in mounted Windows shares the browser did not list. NetResources holds
 * each level and drops a second child whose RemoteName is already there. A node counts as listed
 * only when its browser call returned a listing, so a refused level is fetched again.
 */
#include "shell/NetResource.h"
#include "platform/netdrive/NetMounts.h"
#include "platform/smb/NetworkBrowser.h"

namespace {
// Mounted Windows shares whose workgroup the mount table does not tell are shown under this one.
const QString kMountGroup = QStringLiteral("WORKGROUP");

// Mount kinds starting with "nfs", such as "nfs4", map to NFS, "fuse.sshfs" maps to SSHFS, and any
// other kind maps to the Windows network.
QString providerOf(const QString& kind)
{
    if (kind.startsWith(QLatin1String("nfs"))) return QStringLiteral("NFS");
    if (kind == QLatin1String("fuse.sshfs")) return QStringLiteral("SSHFS");
    return WindowsNetworkName();
}

// Server nodes carry a leading double backslash: "PC1" becomes "\\PC1".
QString serverName(const QString& server) { return QStringLiteral("\\\\") + server; }

// The network file systems mounted here.
QList<kw::netdrive::NetMount> mountsOf(const QString& provider)
{
    QList<kw::netdrive::NetMount> out;
    for (const kw::netdrive::NetMount& m : kw::netdrive::networkMounts())
        if (providerOf(m.kind) == provider) out.append(m);
    return out;
}

// Matching ignores case, so a server or share the browser already listed under other capitals is
// not added a second time.
bool hasChild(const NetResources& children, const QString& remoteName)
{
    for (const auto& c : children.items())
        if (c->RemoteName().compare(remoteName, Qt::CaseInsensitive) == 0) return true;
    return false;
}
} // namespace

QString WindowsNetworkName() { return QStringLiteral("Microsoft Windows 네트워크"); }

// Positions start at 1: Item(1) is the first child, and 0 or anything past Count gives null.
std::shared_ptr<NetResource> NetResources::Item(int index) const
{
    return (index >= 1 && index <= m_items.size()) ? m_items[index - 1] : nullptr;
}

std::shared_ptr<NetResource> NetResources::Item(const QString& key) const
{
    for (const auto& r : m_items)
        if (r->RemoteName() == key) return r;
    return nullptr;
}

void NetResources::Remove(int index)
{
    if (index >= 1 && index <= m_items.size()) m_items.removeAt(index - 1);
}

std::shared_ptr<NetResource> NetResources::AddResource(std::shared_ptr<NetResource> resource)
{
    // Two resources of one name under one node: the first one stays.
    if (Item(resource->RemoteName())) return Item(resource->RemoteName());
    m_items.append(resource);
    return resource;
}

// Only this constructor clears m_root; a default-constructed node is the root.
NetResource::NetResource(int displayType, const QString& remoteName, const QString& provider, const QString& localName,
                         const QString& comment)
    : m_root(false), m_displayType(displayType), m_remoteName(remoteName), m_provider(provider), m_localName(localName),
      m_comment(comment)
{
}

QString NetResource::ResourceTypeName() const
{
    if (m_printer) return QStringLiteral("Printer");
    static const char* names[] = {"Generic", "Domain", "Server", "Share", "File", "Group", "Network", "Root",
                                  "AdminShare", "Directory", "Tree", "NDSContainer"};
    // The display type indexes the name table: Share (3) gives "Share" and Network (6) gives
    // "Network", while values outside 0 to 11 give an empty string.
    return (m_displayType >= 0 && m_displayType <= 11) ? QString::fromLatin1(names[m_displayType]) : QString();
}

QString NetResource::ShortName() const
{
    // The short name is the text after the last backslash: "\\PC1\Data" gives "Data", "\\PC1"
    // gives "PC1", and a name without a backslash comes back whole.
    const int slash = int(m_remoteName.lastIndexOf(QLatin1Char('\\')));
    return slash < 0 ? m_remoteName : m_remoteName.mid(slash + 1);
}

NetResources& NetResource::Children()
{
    if (!m_enumerated) enumerate();
    return m_children;
}

void NetResource::enumerate()
{
    // The list is emptied first, so a retry after a refused listing keeps nothing from the earlier
    // attempt.
    m_children = NetResources();
    const QString windows = WindowsNetworkName();
    bool complete = true;   // false when the network refused a listing: the next access asks again
    if (m_root) {
        // Several mounts of one provider add just one node, because AddResource keeps the first of
        // equal names.
        m_children.AddResource(std::make_shared<NetResource>(Network, windows, windows));
        for (const kw::netdrive::NetMount& m : kw::netdrive::networkMounts()) {
            const QString provider = providerOf(m.kind);
            m_children.AddResource(std::make_shared<NetResource>(Network, provider, provider));
        }
    } else if (m_provider == windows) {
        kw::smb::NetworkBrowser& browser = kw::smb::networkBrowser();
        const QList<kw::netdrive::NetMount> mounts = mountsOf(windows);
        if (m_displayType == Network) {
            const kw::smb::NetListing groups = browser.workgroups();
            // A missing listing means the browser refused; the node keeps only its mount-based
            // children and is listed again on the next access.
            complete = groups.has_value();
            for (const kw::smb::NetEntry& e : groups.value_or(QList<kw::smb::NetEntry>()))
                m_children.AddResource(std::make_shared<NetResource>(Domain, e.name, windows, QString(), e.comment));
            if (!mounts.isEmpty() && !hasChild(m_children, kMountGroup))
                m_children.AddResource(std::make_shared<NetResource>(Domain, kMountGroup, windows));
        } else if (m_displayType == Domain) {
            const kw::smb::NetListing servers = browser.servers(m_remoteName);
            complete = servers.has_value();
            for (const kw::smb::NetEntry& e : servers.value_or(QList<kw::smb::NetEntry>()))
                m_children.AddResource(std::make_shared<NetResource>(Server, serverName(e.name), windows, QString(), e.comment));
            if (m_remoteName.compare(kMountGroup, Qt::CaseInsensitive) == 0)
                for (const kw::netdrive::NetMount& m : mounts)
                    if (!hasChild(m_children, serverName(m.server)))
                        m_children.AddResource(std::make_shared<NetResource>(Server, serverName(m.server), windows));
        } else if (m_displayType == Server) {
            // The browser is asked by the bare server name. Children carry the full
            // "\\server\share" path, with the share's mount point, if any, as LocalName.
            const kw::smb::NetListing shares = browser.shares(ShortName());
            complete = shares.has_value();
            QList<std::shared_ptr<NetResource>> printers;
            for (const kw::smb::NetEntry& e : shares.value_or(QList<kw::smb::NetEntry>())) {
                const QString remote = m_remoteName + QLatin1Char('\\') + e.name;
                auto r = std::make_shared<NetResource>(Share, remote, windows,
                                                       kw::netdrive::mountPointOfShare(remote), e.comment);
                if (e.kind == kw::smb::NetEntry::Printer) {
                    r->SetPrinter(true);
                    printers.append(r);
                } else {
                    m_children.AddResource(r);
                }
            }
            // Windows mounts on this server that the browser did not list are added as shares with
            // their mount points.
            for (const kw::netdrive::NetMount& m : mounts)
                if (serverName(m.server).compare(m_remoteName, Qt::CaseInsensitive) == 0 && !hasChild(m_children, m.remoteName()))
                    m_children.AddResource(std::make_shared<NetResource>(Share, m.remoteName(), windows, m.mountPoint));
            // Disk shares first, then the print shares.
            for (const auto& p : printers) m_children.AddResource(p);
        }
    } else {
        // NFS and SSHFS: only what is mounted, under one group named after the provider.
        for (const kw::netdrive::NetMount& m : mountsOf(m_provider)) {
            // Each node type takes its own slice of the same mounts: the provider node gets one
            // Group node, the group gets a server per mount, and a server gets the mounts made
            // from it.
            if (m_displayType == Network && m_remoteName == m_provider) {
                m_children.AddResource(std::make_shared<NetResource>(Group, m_provider, m_provider));
            } else if (m_displayType == Group && m_remoteName == m_provider) {
                m_children.AddResource(std::make_shared<NetResource>(Server, serverName(m.server), m_provider));
            } else if (m_displayType == Server && m_remoteName.compare(serverName(m.server), Qt::CaseInsensitive) == 0) {
                m_children.AddResource(std::make_shared<NetResource>(Share, m.remoteName(), m_provider, m.mountPoint));
            }
        }
    }
    // Root, NFS and SSHFS nodes never set complete to false, so they are listed only once.
    m_enumerated = complete;
}
