/*
 * httpGet and httpDownloadToFile each point a Transfer at either a byte buffer or an open .part
 * file and hand it to perform. perform sets up one libcurl handle, runs it to the end on the
 * calling thread and turns the outcome into an HttpResult. The write and progress callbacks reach
 * the Transfer through libcurl's user pointers. writeFailed tells perform that a failure came from
 * storing data rather than from the network.
 */
#include "platform/net/HttpClient.h"
#include <QFile>
#include <curl/curl.h>
#include <cstdio>
#include <mutex>

namespace kw::net {

namespace {

void globalInit()
{
    static std::once_flag once;
    // call_once runs the process-wide libcurl initialisation exactly once, even when several
    // threads call in together.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A text reply larger than this is refused (the program only fetches small texts this way).
constexpr qint64 kMaxTextBytes = 64 * 1024 * 1024;

struct Transfer {
    const HttpOptions* options = nullptr;
    QByteArray* body = nullptr;   // text GET
    QFile* file = nullptr;        // file download
    bool writeFailed = false;
};

size_t onWrite(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->body) {
        // The limit is checked before appending: with a body 10 bytes under the limit, a 20-byte
        // chunk is refused. Returning a count other than n makes libcurl abort the transfer.
        if (t->body->size() + qint64(n) > kMaxTextBytes) {
            t->writeFailed = true;
            return 0;
        }
        t->body->append(data, qsizetype(n));
        return n;
    }
    // A short write to the file counts as a failure, and so does a Transfer with neither a body
    // nor a file.
    if (t->file && t->file->write(data, qint64(n)) == qint64(n)) return n;
    t->writeFailed = true;
    return 0;
}

int onProgress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t)
{
    auto* t = static_cast<Transfer*>(user);
    // Returning nonzero aborts the transfer with CURLE_ABORTED_BY_CALLBACK, which perform reports
    // as cancelled; the upload counts are ignored.
    if (t->options->progress && !t->options->progress(qint64(dlnow), qint64(dltotal))) return 1;
    return 0;
}

HttpResult perform(const QString& url, const HttpOptions& options, Transfer& transfer)
{
    globalInit();
    HttpResult result;
    const QByteArray u = url.toUtf8();
    if (!(url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
          || url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))) {
        result.error = QStringLiteral("Only http:// and https:// addresses are supported: ") + url;
        return result;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = QStringLiteral("The HTTP client could not be started.");
        return result;
    }
    char errbuf[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, u.constData());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // This is off so that a 4xx or 5xx reply completes normally and is judged by its status below.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 0L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(options.connectTimeoutSec));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(options.timeoutSec));
    if (options.stallTimeoutSec > 0) {
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(options.stallTimeoutSec));
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &onWrite);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    // Without this, libcurl never calls onProgress.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "KWPay");

    const CURLcode rc = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    curl_easy_cleanup(curl);

    if (rc != CURLE_OK) {
        // Cancellation is tested first and writeFailed second, because a refused write also ends
        // with a non-OK code.
        if (rc == CURLE_ABORTED_BY_CALLBACK)
            result.error = QStringLiteral("The transfer was cancelled.");
        else if (transfer.writeFailed)
            result.error = QStringLiteral("The received data could not be stored.");
        else
            result.error = QString::fromUtf8(errbuf[0] ? errbuf : curl_easy_strerror(rc));
        return result;
    }
    if (result.status >= 400) {
        result.error = QStringLiteral("HTTP status %1").arg(result.status);
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace

HttpResult httpGet(const QString& url, const HttpOptions& options)
{
    QByteArray body;
    Transfer t;
    t.options = &options;
    t.body = &body;
    HttpResult r = perform(url, options, t);
    // A failed request leaves body empty even when the server sent a page with its error status.
    if (r.ok) r.body = body;
    return r;
}

HttpResult httpDownloadToFile(const QString& url, const QString& localPath, const HttpOptions& options)
{
    const QString partPath = localPath + QStringLiteral(".part");
    QFile part(partPath);
    // Truncate drops whatever an earlier failed attempt left in the .part file.
    if (!part.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        HttpResult r;
        r.error = QStringLiteral("Cannot write %1: %2").arg(partPath, part.errorString());
        return r;
    }
    Transfer t;
    t.options = &options;
    t.file = &part;
    HttpResult r = perform(url, options, t);
    // flush pushes QFile's buffered bytes out, and a failure there still fails the download.
    if (r.ok && !part.flush()) {
        r.ok = false;
        r.error = QStringLiteral("Cannot write %1: %2").arg(partPath, part.errorString());
    }
    // The file is closed before it is moved or removed.
    part.close();
    if (!r.ok) {
        QFile::remove(partPath);
        return r;
    }
    // rename() replaces an existing target in one step.
    if (std::rename(QFile::encodeName(partPath).constData(), QFile::encodeName(localPath).constData()) != 0) {
        QFile::remove(partPath);
        r.ok = false;
        r.error = QStringLiteral("Cannot replace %1").arg(localPath);
    }
    return r;
}

} // namespace kw::net
