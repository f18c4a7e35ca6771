#pragma once
// The network neighbourhood as a tree whose nodes list their children on first use. On this
// computer the network is what is mounted from it (see platform/netdrive/NetMounts.h): the root's
// children are the providers ("Microsoft Windows 네트워크" for SMB shares, "NFS", "SSHFS"), a
// provider's child is its workgroup, a workgroup's children are the servers ("\\server") and a
// server's children its shares ("\\server\share").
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
    // Display types as the platform numbers them.
    enum { Generic = 0, Domain = 1, Server = 2, Share = 3, Group = 5, Network = 6, Root = 7 };

    NetResource() = default;   // the root of the network
    NetResource(int displayType, const QString& remoteName, const QString& provider, const QString& localName = {});

    NetResources& Children();
    QString Comment() const { return m_comment; }
    QString LocalName() const { return m_localName; }
    QString Provider() const { return m_provider; }
    QString RemoteName() const { return m_remoteName; }
    int ResourceType() const { return m_displayType; }
    QString ResourceTypeName() const;
    QString ShortName() const;

private:
    void enumerate();
    bool m_root = true;
    int m_displayType = Generic;
    QString m_remoteName, m_provider, m_localName, m_comment;
    bool m_enumerated = false;
    NetResources m_children;
};
