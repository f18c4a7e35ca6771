#include "shell/NetResource.h"
#include "platform/netdrive/NetMounts.h"

namespace {
QString providerOf(const QString& kind)
{
    if (kind.startsWith(QLatin1String("nfs"))) return QStringLiteral("NFS");
    if (kind == QLatin1String("fuse.sshfs")) return QStringLiteral("SSHFS");
    return QStringLiteral("Microsoft Windows 네트워크");
}
} // namespace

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

NetResource::NetResource(int displayType, const QString& remoteName, const QString& provider, const QString& localName)
    : m_root(false), m_displayType(displayType), m_remoteName(remoteName), m_provider(provider), m_localName(localName)
{
}

QString NetResource::ResourceTypeName() const
{
    static const char* names[] = {"Generic", "Domain", "Server", "Share", "File", "Group", "Network", "Root",
                                  "AdminShare", "Directory", "Tree", "NDSContainer"};
    return (m_displayType >= 0 && m_displayType <= 11) ? QString::fromLatin1(names[m_displayType]) : QString();
}

QString NetResource::ShortName() const
{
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
    m_children = NetResources();
    const QList<kw::netdrive::NetMount> mounts = kw::netdrive::networkMounts();
    for (const kw::netdrive::NetMount& m : mounts) {
        const QString provider = providerOf(m.kind);
        const QString group = provider == QLatin1String("NFS") || provider == QLatin1String("SSHFS") ? provider
                                                                                                     : QStringLiteral("WORKGROUP");
        const QString server = QStringLiteral("\\\\") + m.server;
        if (m_root) {
            m_children.AddResource(std::make_shared<NetResource>(Network, provider, provider));
        } else if (m_displayType == Network && m_remoteName == provider) {
            m_children.AddResource(std::make_shared<NetResource>(Group, group, provider));
        } else if (m_displayType == Group && m_provider == provider && m_remoteName == group) {
            m_children.AddResource(std::make_shared<NetResource>(Server, server, provider));
        } else if (m_displayType == Server && m_provider == provider && m_remoteName.compare(server, Qt::CaseInsensitive) == 0) {
            m_children.AddResource(std::make_shared<NetResource>(Share, m.remoteName(), provider, m.mountPoint));
        }
    }
    m_enumerated = true;
}
