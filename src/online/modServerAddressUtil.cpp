/*
 * Keeps the maker's server directory. FetchServerAddressList sends the cached version and the user
 * to the directory script and replaces the cache only with a successful directory object.
 * ReadServerAddressFile loads the cache into g_oServerList, which GetServerAddress searches by
 * name. The cache is written whole with a byte-order mark and read back with the mark dropped, so
 * a failed write leaves the old cache in place.
 */
#include "online/modServerAddressUtil.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ServerConfig.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/ProgramFolder.h"
#include "platform/ui/MsgBox.h"
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace kw::online {

JsonValue g_oServerList;

namespace {
// Percent-encodes a query value so that characters such as "&" or spaces cannot break the query
// string.
QString encoded(const QString& v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); }
} // namespace

QString ServerAddressCachePath()
{
    return kw::os::joinPath(kw::os::programDataFolder(), QStringLiteral("server_address_setting.json"));
}

QString ServerAddressRequestUrl(const QString& version, const QString& user)
{
    const QString base = kw::net::WebServerUrl();
    if (base.isEmpty())
        return QString();
    QString url = kw::net::JoinUrl(base, QStringLiteral("/serverinfo/server-address-checker.php"));
    // Each parameter is added only when non-empty, and user takes "?" when there is no version: a
    // user of "a b" alone gives "?user=a%20b".
    if (!version.isEmpty())
        url += QStringLiteral("?ver=") + encoded(version);
    if (!user.isEmpty())
        url += (version.isEmpty() ? QStringLiteral("?user=") : QStringLiteral("&user=")) + encoded(user);
    return url;
}

bool FetchServerAddressList(const QString& user)
{
    const QString cache = ServerAddressCachePath();
    QString version;
    // Without a cache the request is sent without ver.
    if (FileExists(cache)) {
        const JsonValue cached = JSONParse(ReadUTF8File(cache));
        // A cache that is no object has no version to send: nothing is asked.
        if (!cached.isDictionary())
            return false;
        version = cached[QStringLiteral("ver")].toText();
    }
    const QString url = ServerAddressRequestUrl(version, user);
    if (url.isEmpty())
        return false;
    kw::net::HttpOptions options;
    options.connectTimeoutSec = kDirectoryTimeoutSec;
    options.timeoutSec = kDirectoryTimeoutSec;
    // A reply over kMaxDirectoryReply is refused twice: the callback returns false while the reply
    // arrives, and the size check below rejects it afterwards.
    options.progress = [](qint64 received, qint64) { return received <= kMaxDirectoryReply; };
    const kw::net::HttpResult reply = kw::net::httpGet(url, options);
    if (reply.status != 200 || !reply.ok || reply.body.size() > kMaxDirectoryReply)
        return false;
    const JsonValue answer = JSONParse(QString::fromUtf8(reply.body));
    if (!answer.isDictionary())
        return false;
    // Only a directory object replaces the cache, so that the cache always stays readable.
    const JsonValue& success = answer[QStringLiteral("success")];
    const JsonValue& data = answer[QStringLiteral("data")];
    if (success.type() == JsonValue::Bool && success.toBool() && data.isDictionary())
        WriteUTF8File(cache, JSONToString(data));
    // true means the service answered with an object, even when it reported no success and the
    // cache was left unchanged.
    return true;
}

void ReadServerAddressFile()
{
    const QString cache = ServerAddressCachePath();
    if (!FileExists(cache))
        return;
    // Whatever the cache parses to replaces g_oServerList; if it is not an object,
    // GetServerAddress then finds nothing.
    g_oServerList = JSONParse(ReadUTF8File(cache));
}

QString GetServerAddress(const QString& serverName)
{
    if (!g_oServerList.isDictionary())
        return QString();
    const JsonValue& servers = g_oServerList[QStringLiteral("servers")];
    if (!servers.isCollection())
        return QString();
    // Entries that are not objects or have no name are skipped, and the first match wins.
    for (const JsonValue& entry : servers.items()) {
        if (!entry.isDictionary() || !entry.contains(QStringLiteral("name")))
            continue;
        if (entry[QStringLiteral("name")].toText() == serverName)
            return entry[QStringLiteral("host")].toText();
    }
    return QString();
}

bool FileExists(const QString& path)
{
    const QFileInfo fi(path);
    // A hidden file counts as missing.
    return fi.isFile() && !fi.isHidden();
}

QString ReadUTF8File(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        kw::ui::msgBox(QStringLiteral("파일 읽기 중 오류 발생: ") + f.errorString());
        return QString();
    }
    QByteArray bytes = f.readAll();
    // A leading UTF-8 byte-order mark is dropped so the text starts at its first character.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return QString::fromUtf8(bytes);
}

bool WriteUTF8File(const QString& path, const QString& text)
{
    // Written whole or not at all, so the file in place stays readable when the disk is full.
    const QString why = kw::os::writeWholeFile(path, QByteArray("\xEF\xBB\xBF") + text.toUtf8());
    if (why.isEmpty())
        return true;
    kw::ui::msgBox(QStringLiteral("파일 저장 중 오류 발생: ") + why);
    return false;
}

} // namespace kw::online
