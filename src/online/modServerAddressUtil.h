#pragma once
// The maker's directory of its servers (name and host of each), fetched over HTTP and kept in the
// cache file server_address_setting.json in the program's data folder. The start-up refreshes the cache,
// loads it and looks up the hosts it writes into config.ini. A failed refresh keeps the old cache.
#include "online/json.h"
#include <QString>

namespace kw::online {

// The in-memory copy of the cache (empty until ReadServerAddressFile loaded a readable cache).
extern JsonValue g_oServerList;

// Path of the cache file in the program folder.
QString ServerAddressCachePath();
// The request address: the web server's address, the script path, "?ver=" with the cached version
// and "user=" with user, both URL-encoded. Empty when no web server is configured.
QString ServerAddressRequestUrl(const QString& version, const QString& user);

// Refreshes the cache; true when the service answered with status 200 and a JSON object.
bool FetchServerAddressList(const QString& user);
// Loads the cache file into g_oServerList (a missing file leaves it as it was).
void ReadServerAddressFile();
// The host of the first entry named exactly serverName; "" when none or nothing is loaded.
QString GetServerAddress(const QString& serverName);

// Whole-file UTF-8 text: writing puts a byte-order mark first, reading drops one. Failures show
// their message ("파일 읽기 중 오류 발생: " / "파일 저장 중 오류 발생: ").
bool FileExists(const QString& path);
QString ReadUTF8File(const QString& path);
bool WriteUTF8File(const QString& path, const QString& text);

// Limits of the directory request: a reply larger than this is refused, and the request gives up
// after this many seconds.
constexpr qint64 kMaxDirectoryReply = 256 * 1024;
constexpr int kDirectoryTimeoutSec = 10;

} // namespace kw::online
