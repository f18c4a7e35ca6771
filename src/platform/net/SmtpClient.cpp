#include "platform/net/SmtpClient.h"
#include <QLocale>
#include <QRegularExpression>
#include <curl/curl.h>
#include <mutex>

namespace kw::net {
namespace {

void globalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// RFC 2047 encoded word for a header text that is not plain ASCII.
QByteArray headerText(const QString& text)
{
    bool ascii = true;
    for (QChar c : text)
        if (c.unicode() > 126 || c.unicode() < 32)
            ascii = false;
    if (ascii)
        return text.toLatin1();
    return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

QByteArray addressField(const MailAddress& a)
{
    const QByteArray addr = "<" + a.address.trimmed().toLatin1() + ">";
    if (a.name.trimmed().isEmpty())
        return addr;
    const QString name = a.name.trimmed();
    bool ascii = true;
    for (QChar c : name)
        if (c.unicode() > 126)
            ascii = false;
    if (ascii) {
        QString quoted = name;
        quoted.replace(QStringLiteral("\\"), QStringLiteral("\\\\")).replace(QStringLiteral("\""), QStringLiteral("\\\""));
        return "\"" + quoted.toLatin1() + "\" " + addr;
    }
    return headerText(name) + " " + addr;
}

QByteArray encodeBody(const MailMessage& m)
{
    if (!m.bodyBytes.isEmpty())
        return m.bodyBytes.toBase64();
    QString text = m.body;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(u'\r', u'\n')
        .replace(u'\n', QStringLiteral("\r\n"));
    return text.toUtf8().toBase64();
}

struct Upload {
    QByteArray data;
    qsizetype pos = 0;
};

size_t onRead(char* buffer, size_t size, size_t count, void* user)
{
    auto* u = static_cast<Upload*>(user);
    const size_t room = size * count;
    const size_t left = size_t(u->data.size() - u->pos);
    const size_t n = std::min(room, left);
    memcpy(buffer, u->data.constData() + u->pos, n);
    u->pos += qsizetype(n);
    return n;
}

} // namespace

MailAddress parseMailAddress(const QString& text)
{
    MailAddress a;
    const QString t = text.trimmed();
    const int lt = int(t.lastIndexOf(u'<'));
    const int gt = int(t.lastIndexOf(u'>'));
    if (lt >= 0 && gt > lt) {
        a.address = t.mid(lt + 1, gt - lt - 1).trimmed();
        QString name = t.left(lt).trimmed();
        if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"'))
            name = name.mid(1, name.size() - 2);
        a.name = name.trimmed();
    } else {
        a.address = t;
    }
    return a;
}

bool isUnsafeHeaderValue(const QString& value)
{
    return value.contains(u'\r') || value.contains(u'\n') || value.contains(QChar(0));
}

QByteArray buildMailMessage(const MailMessage& m, const QDateTime& date)
{
    QByteArrayList to, cc;
    for (const MailAddress& a : m.to)
        to << addressField(a);
    for (const MailAddress& a : m.cc)
        cc << addressField(a);
    QByteArray out;
    out += "Date: " + date.toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    out += "From: " + addressField(m.from) + "\r\n";
    out += "To: " + to.join(", ") + "\r\n";
    if (!cc.isEmpty())
        out += "Cc: " + cc.join(", ") + "\r\n";
    out += "Subject: " + headerText(m.subject) + "\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: text/plain; charset=\"" + m.charset + "\"\r\n";
    out += "Content-Transfer-Encoding: base64\r\n";
    out += "\r\n";
    const QByteArray body = encodeBody(m);
    for (qsizetype i = 0; i < body.size(); i += 76)
        out += body.mid(i, 76) + "\r\n";
    return out;
}

SmtpResult sendMail(const SmtpServer& server, const MailMessage& m)
{
    SmtpResult result;
    QStringList values = {m.subject, m.from.name, m.from.address};
    for (const MailAddress& a : m.to + m.cc)
        values << a.name << a.address;
    for (const QString& v : values)
        if (isUnsafeHeaderValue(v)) {
            result.code = -1;
            result.error = QStringLiteral("A header value holds a line break.");
            return result;
        }
    if (m.to.isEmpty()) {
        result.code = -1;
        result.error = QStringLiteral("No recipient.");
        return result;
    }
    globalInit();
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.code = CURLE_FAILED_INIT;
        result.error = QStringLiteral("curl_easy_init failed");
        return result;
    }
    const QByteArray url = QStringLiteral("%1://%2:%3")
                               .arg(server.ssl ? QStringLiteral("smtps") : QStringLiteral("smtp"), server.host.trimmed())
                               .arg(server.port)
                               .toUtf8();
    const QByteArray user = server.user.toUtf8(), password = server.password.toUtf8();
    const QByteArray from = "<" + m.from.address.trimmed().toLatin1() + ">";
    curl_slist* rcpt = nullptr;
    for (const MailAddress& a : m.to + m.cc)
        rcpt = curl_slist_append(rcpt, ("<" + a.address.trimmed().toUtf8() + ">").constData());
    Upload upload{buildMailMessage(m, QDateTime::currentDateTime()), 0};
    char errbuf[CURL_ERROR_SIZE] = {0};

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(curl, CURLOPT_USE_SSL, server.ssl ? long(CURLUSESSL_ALL) : long(CURLUSESSL_TRY));
    if (!server.user.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, onRead);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(server.connectTimeoutSec));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(server.timeoutSec));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);

    const CURLcode rc = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.response);
    result.code = int(rc);
    result.ok = rc == CURLE_OK;
    if (!result.ok)
        result.error = QString::fromUtf8(errbuf[0] ? errbuf : curl_easy_strerror(rc));
    curl_slist_free_all(rcpt);
    curl_easy_cleanup(curl);
    return result;
}

} // namespace kw::net
