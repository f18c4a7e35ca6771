/*
 * Finds config.ini in the program data folder and turns its webserver url into a base address that
 * JoinUrl extends with request paths.
 */
#include "platform/net/ServerConfig.h"
#include "platform/os/ProgramFolder.h"
#include "platform/settings/IniFile.h"

namespace kw::net {

QString configIniPath()
{
    return kw::os::joinPath(kw::os::programDataFolder(), QStringLiteral("config.ini"));
}

QString WebServerUrl()
{
    QString url = kw::settings::IniRead(configIniPath(), QStringLiteral("webserver"), QStringLiteral("url")).trimmed();
    if (url.isEmpty()) return QString();
    // A bare host is reached over https; plain http only when config.ini says so.
    if (!url.contains(QLatin1String("://"))) url.prepend(QStringLiteral("https://"));
    while (url.endsWith(QLatin1Char('/'))) url.chop(1);
    return url;
}

QString JoinUrl(const QString& base, const QString& path)
{
    QString b = base;
    while (b.endsWith(QLatin1Char('/'))) b.chop(1);
    return path.startsWith(QLatin1Char('/')) ? b + path : b + QLatin1Char('/') + path;
}

} // namespace kw::net
