#pragma once
// Sending one mail over SMTP with libcurl: plain SMTP that switches to TLS whenever the server offers
// STARTTLS (so a login never goes out in the clear to such a server), or TLS from the start (smtps).
// The message is built here: headers with Korean display names and subject encoded as RFC 2047, the
// body base64 in the given character set, CR LF line ends. No header value can add a header line.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace kw::net {

struct MailAddress {
    QString name;      // display name, may be empty
    QString address;   // user@host
};

struct MailMessage {
    MailAddress from;
    QList<MailAddress> to;
    QList<MailAddress> cc;
    QString subject;
    QString body;                  // sent as UTF-8 unless bodyBytes is given
    QByteArray bodyBytes;          // the body already in its character set (CR LF line ends)
    QByteArray charset = "UTF-8";   // the body's character set (e.g. "ks_c_5601-1987" for code page 949)
};

struct SmtpServer {
    QString host;
    int port = 25;
    QString user;                  // empty: no login
    QString password;
    bool ssl = false;              // TLS from the start (smtps); otherwise STARTTLS when offered
    int connectTimeoutSec = 10;
    int timeoutSec = 60;
};

struct SmtpResult {
    bool ok = false;
    int code = 0;                  // libcurl's code (0 when sent, -1 for a refused message)
    long response = 0;             // last SMTP reply code
    QString error;                 // why it failed (never holds the password)
};

// "name <address>" and similar forms into name and address ("" address when none is found).
MailAddress parseMailAddress(const QString& text);
// A header value that would break the header (CR, LF or NUL).
bool isUnsafeHeaderValue(const QString& value);
// The complete message text as it goes to the server.
QByteArray buildMailMessage(const MailMessage& message, const QDateTime& date);
// Sends one mail. A message whose header values hold line breaks is refused without a connection.
SmtpResult sendMail(const SmtpServer& server, const MailMessage& message);

} // namespace kw::net
