#pragma once
// Synchronous HTTP GET over libcurl: a text reply, or a file written to disk. Only http:// and
// https:// addresses are followed (also on redirects). A reply with a status of 400 or more is a
// failure. A file download writes to "<path>.part" first and moves it over the target only when
// the whole body arrived, so a failed download never leaves a half file under the target's name.
#include <QByteArray>
#include <QString>
#include <functional>

namespace kw::net {

// Called while the transfer runs (several times a second while data flows, at least about once a
// second otherwise): bytes received so far and the total announced by the server (0 when unknown).
// Return false to abort the transfer.
using ProgressFn = std::function<bool(qint64 received, qint64 total)>;

struct HttpOptions {
    int connectTimeoutSec = 15;   // time to reach the server
    int timeoutSec = 0;           // whole transfer, 0 = no limit (large files)
    int stallTimeoutSec = 60;     // abort when less than 1 byte/s arrives for this long, 0 = never
    ProgressFn progress;
};

struct HttpResult {
    bool ok = false;
    long status = 0;              // HTTP status, 0 when no reply came
    QByteArray body;              // GET text only
    QString error;                // why it failed ("" when ok)
};

HttpResult httpGet(const QString& url, const HttpOptions& options = {});
HttpResult httpDownloadToFile(const QString& url, const QString& localPath, const HttpOptions& options = {});

} // namespace kw::net
