#pragma once
// The network neighbourhood as a tree whose nodes list their children on first use. The root's
// children are the providers: the Windows network ("Microsoft Windows 네트워크", browsed over SMB)
// and the other network file systems mounted here ("NFS", "SSHFS"). A Windows provider's children
// are its workgroups, a workgroup's children its servers ("\\server") and a server's children its
// disk shares followed by its print shares ("\\server\share"). Shares mounted on this computer stay
// in the tree even where the browse service does not show them: their servers are found under the
// workgroup "WORKGROUP", and such a share carries its mount point as LocalName.
#include <QList>
#include <QString>
#include <memory>

class NetResource;

// Children of a node, in the order found, keyed by RemoteName and reached by position from 1.
class NetResources {
public:
    std::shared_ptr<NetResource> Item(int index) const;
    std::shared_ptr<NetResource> Item(const QString& key) const;
    int Count() const { return int(m_items.size()); }
    void Remove(int index);
    std::shared_ptr<NetResource> AddResource(std::shared_ptr<NetResource> resource);
    const QList<std::shared_ptr<NetResource>>& items() const { return m_items; }

private:
    QList<std::shared_ptr<NetResource>> m_items;
};

class NetResource {
public:
    // Display types as the platform numbers them; a print share reports PrinterType.
    enum { Generic = 0, Domain = 1, Server = 2, Share = 3, Group = 5, Network = 6, Root = 7, PrinterType = 255 };

    NetResource() = default;   // the root of the network
    NetResource(int displayType, const QString& remoteName, const QString& provider, const QString& localName = {},
                const QString& comment = {});

    // The children; the first access lists them. A listing the network refused leaves the node
    // without children and is tried again at the next access.
    NetResources& Children();
    QString Comment() const { return m_comment; }
    QString LocalName() const { return m_localName; }
    QString Provider() const { return m_provider; }
    QString RemoteName() const { return m_remoteName; }
    int ResourceType() const { return m_printer ? int(PrinterType) : m_displayType; }
    QString ResourceTypeName() const;
    QString ShortName() const;
    void SetPrinter(bool printer) { m_printer = printer; }

private:
    void enumerate();
    bool m_root = true;
    int m_displayType = Generic;
    QString m_remoteName, m_provider, m_localName, m_comment;
    bool m_printer = false;
    bool m_enumerated = false;
    NetResources m_children;
};

// The provider name of the Windows network.
QString WindowsNetworkName();
