#pragma once
// A Windows network of the test: workgroups, servers and shares held in maps. A level that is not
// in its map is refused, as by a network without a browse service or a server that does not
// answer. Every TestEnv starts with an empty one, so no test browses a real network.
#include "platform/smb/NetworkBrowser.h"
#include <QMap>
#include <QStringList>

class FakeNetworkBrowser : public kw::smb::NetworkBrowser {
public:
    std::optional<QStringList> groups;                  // nullopt: no browse service
    QMap<QString, QStringList> serversOf;               // workgroup -> servers
    QMap<QString, QList<kw::smb::NetEntry>> sharesOf;   // server -> shares and printers
    QStringList asked;                                  // "workgroups", "servers WG", "shares SERVER"

    kw::smb::NetListing workgroups() override
    {
        asked << QStringLiteral("workgroups");
        if (!groups) return std::nullopt;
        return entries(*groups, kw::smb::NetEntry::Workgroup);
    }
    kw::smb::NetListing servers(const QString& workgroup) override
    {
        asked << QStringLiteral("servers ") + workgroup;
        if (!serversOf.contains(workgroup)) return std::nullopt;
        return entries(serversOf.value(workgroup), kw::smb::NetEntry::Server);
    }
    kw::smb::NetListing shares(const QString& server) override
    {
        asked << QStringLiteral("shares ") + server;
        if (!sharesOf.contains(server)) return std::nullopt;
        return sharesOf.value(server);
    }

    static kw::smb::NetEntry share(const QString& name, bool printer = false)
    {
        return {printer ? kw::smb::NetEntry::Printer : kw::smb::NetEntry::Share, name, QString()};
    }

private:
    static QList<kw::smb::NetEntry> entries(const QStringList& names, kw::smb::NetEntry::Kind kind)
    {
        QList<kw::smb::NetEntry> out;
        for (const QString& n : names) out.append({kind, n, QString()});
        return out;
    }
};
