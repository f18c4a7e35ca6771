#pragma once
// Sending one mail over SMTP with libcurl: TLS from the start (smtps), or plain SMTP that switches to
// TLS with STARTTLS. With a login STARTTLS is required: a server that offers no encryption, or refuses
// STARTTLS, gets no AUTH and no mail. Without a login a plain server may be used.
// The message is built here: headers with Korean display names and subject encoded as RFC 2047, the
// body base64 in the given character set, CR LF line ends. No header value can add a header line,
// and long headers are folded at their blanks: no line passes 998 characters, and lines stay within
// 78 where the words allow.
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

// Why a send failed, sorted by what the clerk can do about it. The texts for each are the caller's.
enum class SmtpFault {
    None,
    HeaderLineBreak,    // a name or the subject holds a line break: refused before connecting
    BadRecipient,       // a recipient address that is not plain: refused before connecting
    BadSender,          // the sender address is not plain: refused before connecting
    NoRecipient,
    HostNotFound,       // the server's name is not known (or not a server name)
    Unreachable,        // no connection to the server's port
    Timeout,            // no answer within the time limits
    NotSmtp,            // the connection ended or the answer was no SMTP (wrong port or SSL setting)
    ServerUnavailable,  // the server answered that it takes no mail now (421)
    NoEncryption,       // a login was set and the server offers no encryption: nothing was sent
    TlsFailed,          // the encrypted connection could not be made
    Certificate,        // the server's certificate was not trusted
    LoginRefused,       // the login was refused, or the server wants one
    SenderRefused,      // the server refused the sender address
    RecipientRefused,   // the server refused the recipient address
    MessageRefused,     // the server refused this message
    Other,
};

// True for a fault of the server, the connection or the settings, which every later mail to the
// same server would meet too; false for a fault of one message or one recipient.
bool isServerFault(SmtpFault fault);

struct SmtpResult {
    bool ok = false;
    SmtpFault fault = SmtpFault::None;
    int code = 0;                  // libcurl's code (0 when sent, -1 for a message refused before connecting)
    long response = 0;             // last SMTP reply code
    QString error;                 // the library's own words (English), or the refused address; never the password
};

// The fault of a libcurl result: its code, the server's last reply and the last SMTP command sent
// ("MAIL", "RCPT", "DATA", ...; empty before the first); login: a login was set, ssl: TLS from the start.
SmtpFault classifySmtpFailure(int curlCode, long reply, const QByteArray& lastCommand, bool login, bool ssl);

// "name <address>" and similar forms into name and address ("" address when none is found).
MailAddress parseMailAddress(const QString& text);
// A header value that would break the header (CR, LF or NUL).
bool isUnsafeHeaderValue(const QString& value);
// A plain address local@domain: ASCII, one "@" with text on both sides, a domain of dot-separated
// labels, and no blanks, angle brackets, quotes, commas, semicolons, brackets, backslashes or control
// characters, so that it can add nothing to the SMTP commands or the headers.
bool isPlainMailAddress(const QString& address);
// A header text as RFC 2047 encoded words of at most 75 characters each, folded onto continuation
// lines; plain printable ASCII stays as it is where it folds at its blanks into lines of at most 78
// characters. `used`: the characters before it on its first line.
QByteArray encodeHeaderText(const QString& text, int used = 0);
// The complete message text as it goes to the server.
QByteArray buildMailMessage(const MailMessage& message, const QDateTime& date);
// Sends one mail. A message whose header values hold line breaks, or whose addresses are not plain,
// is refused without a connection.
SmtpResult sendMail(const SmtpServer& server, const MailMessage& message);

} // namespace kw::net
