#include "platform/net/SmtpClient.h"
#include <QLocale>
#include <QRandomGenerator>
#include <algorithm>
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

constexpr qsizetype kLineLimit = 78;   // the recommended length of a header line, CR LF not counted

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A header line folded at its blanks: a line ends before a run of blanks, which begins the next
// (continuation) line, so that unfolding gives the line back. Lines stay within 78 characters where
// the words allow; a word longer than that stays whole on a longer line. The first line breaks no
// earlier than firstBreak (after the header's name).
QByteArray foldLine(const QByteArray& line, qsizetype firstBreak)
{
    QByteArray out;
    qsizetype start = 0;
    while (line.size() - start > kLineLimit) {
        const qsizetype from = start == 0 ? std::max<qsizetype>(firstBreak, 1) : start + 1;
        const auto breakAt = [&](qsizetype b) { return isBlank(line[b]) && !isBlank(line[b - 1]); };
        qsizetype at = -1;
        for (qsizetype b = from; b <= start + kLineLimit && b < line.size(); ++b)
            if (breakAt(b))
                at = b;
        for (qsizetype b = std::max(from, start + kLineLimit + 1); at < 0 && b < line.size(); ++b)
            if (breakAt(b))
                at = b;
        if (at < 0)
            break;
        out += line.mid(start, at - start) + "\r\n";
        start = at;
    }
    return out + line.mid(start);
}

// A whole header "Name: value" (value unfolded or folded) folded anew.
QByteArray foldHeader(const QByteArray& name, const QByteArray& value)
{
    QByteArray v = value;
    v.replace("\r\n", "");
    return foldLine(name + ": " + v, name.size() + 2);
}

// Whether text, after `used` characters on its first line, folds at its blanks into lines of 78.
bool foldsWithinLimit(const QByteArray& text, int used)
{
    const QByteArray folded = foldLine(QByteArray(std::max(used, 0), 'x') + text, used + 1);
    for (const QByteArray& l : folded.split('\n'))
        if (l.size() - (l.endsWith('\r') ? 1 : 0) > kLineLimit)
            return false;
    return true;
}

bool isPlainAscii(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() > 126 || c.unicode() < 32)
            return false;
    return true;
}

// The text as RFC 2047 encoded words of at most 75 characters each, on continuation lines.
QByteArray encodedWords(const QString& text, int used)
{
    // "=?UTF-8?B?" + base64 + "?=" within 75 characters leaves 63 for the base64, which holds 45
    // bytes; the first word also leaves room for what precedes it on its line (lines of encoded
    // words stay within 76). A word ends before a character that would not fit whole.
    const auto bytesFor = [](int room) { return qsizetype(std::max(1, (std::min(room, 75) - 12) / 4) * 3); };
    qsizetype maxBytes = bytesFor(76 - used);
    QByteArrayList words;
    QByteArray chunk;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray bytes = text.mid(i, n).toUtf8();
        if (!chunk.isEmpty() && chunk.size() + bytes.size() > maxBytes) {
            maxBytes = bytesFor(75);
            words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
            chunk.clear();
        }
        chunk += bytes;
        i += n;
    }
    if (!chunk.isEmpty())
        words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
    return words.join("\r\n ");
}

// "name" <address>: a plain ASCII name quoted where it folds at its blanks into lines of 78,
// otherwise (other characters, or a word or a run of blanks too long to fold) as encoded words.
QByteArray addressField(const MailAddress& a, int used)
{
    const QByteArray addr = "<" + a.address.trimmed().toLatin1() + ">";
    if (a.name.trimmed().isEmpty())
        return addr;
    const QString name = a.name.trimmed();
    if (isPlainAscii(name)) {
        QString quoted = name;
        quoted.replace(QStringLiteral("\\"), QStringLiteral("\\\\")).replace(QStringLiteral("\""), QStringLiteral("\\\""));
        const QByteArray field = "\"" + quoted.toLatin1() + "\"";
        if (foldsWithinLimit(field, used))
            return field + " " + addr;
    }
    return encodedWords(name, used) + " " + addr;
}

// The domain of an address, for the Message-ID; "localhost" when none.
QByteArray messageIdDomain(const MailMessage& m)
{
    const QString a = m.from.address.trimmed();
    const qsizetype at = a.lastIndexOf(u'@');
    if (at < 0 || !isPlainMailAddress(a))
        return "localhost";
    return a.mid(at + 1).toLatin1();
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

// The verb of each SMTP command sent ("MAIL", "RCPT", ...), the last one kept; the rest of the line
// (an AUTH line carries the credentials) is never looked at.
int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* user)
{
    if (type != CURLINFO_HEADER_OUT)
        return 0;
    QByteArray verb;
    for (size_t i = 0; i < size && i < 8 && data[i] != ' ' && data[i] != '\r' && data[i] != '\n'; ++i)
        verb += char(toupper(static_cast<unsigned char>(data[i])));
    // The QUIT (or RSET) that ends a failed dialogue is not the command that failed.
    if (verb != "QUIT" && verb != "RSET")
        *static_cast<QByteArray*>(user) = verb;
    return 0;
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

bool isPlainMailAddress(const QString& address)
{
    if (address.size() > 254)
        return false;
    const qsizetype at = address.indexOf(u'@');
    if (at <= 0 || at != address.lastIndexOf(u'@') || at == address.size() - 1)
        return false;
    for (const QChar c : address) {
        const char16_t u = c.unicode();
        if (u <= 32 || u >= 127)
            return false;
        if (QStringView(u"<>\"',;:()[]\\").contains(c))
            return false;
    }
    const QString domain = address.mid(at + 1);
    for (const QString& label : domain.split(u'.')) {
        if (label.isEmpty() || label.startsWith(u'-') || label.endsWith(u'-'))
            return false;
        for (const QChar c : label)
            if (!c.isLetterOrNumber() && c != u'-')
                return false;
    }
    return true;
}

QByteArray encodeHeaderText(const QString& text, int used)
{
    if (isPlainAscii(text) && foldsWithinLimit(text.toLatin1(), used))
        return text.toLatin1();
    return encodedWords(text, used);
}

bool isServerFault(SmtpFault fault)
{
    switch (fault) {
    case SmtpFault::None:
    case SmtpFault::HeaderLineBreak:
    case SmtpFault::BadRecipient:
    case SmtpFault::NoRecipient:
    case SmtpFault::RecipientRefused:
    case SmtpFault::MessageRefused:
        return false;
    default:
        return true;
    }
}

SmtpFault classifySmtpFailure(int curlCode, long reply, const QByteArray& lastCommand, bool login, bool ssl)
{
    switch (curlCode) {
    case CURLE_OK:
        return SmtpFault::None;
    case CURLE_URL_MALFORMAT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return SmtpFault::HostNotFound;
    case CURLE_COULDNT_CONNECT:
        return SmtpFault::Unreachable;
    case CURLE_OPERATION_TIMEDOUT:
        return SmtpFault::Timeout;
    case CURLE_USE_SSL_FAILED:
        return login && !ssl ? SmtpFault::NoEncryption : SmtpFault::TlsFailed;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CIPHER:
        return SmtpFault::TlsFailed;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return SmtpFault::Certificate;
    case CURLE_LOGIN_DENIED:
    case CURLE_AUTH_ERROR:
        return SmtpFault::LoginRefused;
    default:
        break;
    }
    // A refusal by the server: its reply, then the command it answered. 421 (service not available),
    // 451 (local error in processing) and 452 (insufficient storage) are the server's own passing
    // faults whatever the command; a passing refusal of the sender is one too, since the sender is the
    // same for every mail of a run.
    if (reply == 421 || reply == 451 || reply == 452 || (reply >= 400 && reply < 500 && lastCommand == "MAIL"))
        return SmtpFault::ServerUnavailable;
    if (reply == 530 || reply == 534 || reply == 535 || reply == 538)
        return SmtpFault::LoginRefused;
    if (reply >= 400) {
        if (lastCommand == "MAIL")
            return SmtpFault::SenderRefused;
        if (lastCommand == "RCPT")
            return SmtpFault::RecipientRefused;
        if (lastCommand == "DATA")
            return SmtpFault::MessageRefused;
        if (lastCommand == "AUTH")
            return SmtpFault::LoginRefused;
        return SmtpFault::ServerUnavailable;   // the greeting or EHLO refused
    }
    switch (curlCode) {
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return SmtpFault::NotSmtp;
    default:
        return SmtpFault::Other;
    }
}

QByteArray buildMailMessage(const MailMessage& m, const QDateTime& date)
{
    // Every header is folded at its blanks (RFC 5322): no line of the message passes 998
    // characters, and lines stay within 78 where the words allow.
    const auto header = [](const QByteArray& name, const QByteArray& value) { return foldHeader(name, value) + "\r\n"; };
    // An address after a break starts its own continuation line: one blank before it.
    QByteArrayList to, cc;
    for (const MailAddress& a : m.to)
        to << addressField(a, to.isEmpty() ? 4 : 1);
    for (const MailAddress& a : m.cc)
        cc << addressField(a, cc.isEmpty() ? 4 : 1);
    QByteArray out;
    out += header("Date", date.toString(Qt::RFC2822Date).toLatin1());
    out += header("From", addressField(m.from, 6));
    out += header("To", to.join(", "));
    if (!cc.isEmpty())
        out += header("Cc", cc.join(", "));
    out += header("Subject", encodeHeaderText(m.subject, 9));
    out += "Message-ID: <" + date.toUTC().toString(QStringLiteral("yyyyMMddHHmmsszzz")).toLatin1() + "." +
           QByteArray::number(QRandomGenerator::system()->generate64(), 36) + "@" + messageIdDomain(m) + ">\r\n";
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
    const auto refuse = [&result](SmtpFault fault, const QString& what) {
        result.code = -1;
        result.fault = fault;
        result.error = what;
        return result;
    };
    QStringList values = {m.subject, m.from.name, m.from.address};
    for (const MailAddress& a : m.to + m.cc)
        values << a.name << a.address;
    for (const QString& v : values)
        if (isUnsafeHeaderValue(v))
            return refuse(SmtpFault::HeaderLineBreak, QStringLiteral("A header value holds a line break."));
    if (m.to.isEmpty())
        return refuse(SmtpFault::NoRecipient, QStringLiteral("No recipient."));
    if (!isPlainMailAddress(m.from.address.trimmed()))
        return refuse(SmtpFault::BadSender, m.from.address);
    for (const MailAddress& a : m.to + m.cc)
        if (!isPlainMailAddress(a.address.trimmed()))
            return refuse(SmtpFault::BadRecipient, a.address);
    globalInit();
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.code = CURLE_FAILED_INIT;
        result.fault = SmtpFault::Other;
        result.error = QString::fromUtf8(curl_easy_strerror(CURLE_FAILED_INIT));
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
    // A login goes out only over an encrypted connection: with one, STARTTLS is required and libcurl
    // stops before AUTH when the server offers none or refuses it.
    const bool login = !server.user.isEmpty();
    curl_easy_setopt(curl, CURLOPT_USE_SSL, server.ssl || login ? long(CURLUSESSL_ALL) : long(CURLUSESSL_TRY));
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
    QByteArray lastCommand;
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, onDebug);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &lastCommand);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);

    const CURLcode rc = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.response);
    result.code = int(rc);
    result.ok = rc == CURLE_OK;
    if (!result.ok) {
        result.error = QString::fromUtf8(errbuf[0] ? errbuf : curl_easy_strerror(rc));
        result.fault = classifySmtpFailure(int(rc), result.response, lastCommand, login, server.ssl);
    }
    curl_slist_free_all(rcpt);
    curl_easy_cleanup(curl);
    return result;
}

} // namespace kw::net
