#pragma once
// Sending one plain-text mail at a time over SMTP with a login. One current server setting, set by
// CDOSetServer and used by every CDOSendMail until the next CDOSetServer. The module shows its own
// messages (in Korean: what happened and what the clerk can do), unless the caller asks for them.
#include "platform/net/SmtpClient.h"
#include <QByteArray>
#include <QString>

namespace kw::online {

void CDOSetServer(const QString& server, const QString& account, const QString& password, const QString& port,
                  int useSSL);
// Why a mail was not sent, in the clerk's words.
struct MailFailure {
    QString text;           // what happened and what the clerk can do, in Korean
    QString detail;         // the mail library's own words and the server's reply code (may be empty)
    bool stopsRun = false;  // a fault of the server, the connection or the mail settings: every later
                            // mail of a run would meet it too
    // text, then the detail on a line of its own
    QString message() const;
};

// The clerk's words for a send that failed: one text for each kind of fault, the library's words
// and the server's reply code as the detail.
MailFailure MailFailureOf(const kw::net::SmtpResult& result);

// to, from, cc: a display name in double quotes and the address in angle brackets (or an address
// alone); attachment and cc empty for none. True when the server took the mail. A mail not sent
// shows the module's error box, or, when failure is given, is reported there and shows nothing.
bool CDOSendMail(const QString& to, const QString& from, const QString& subject, const QString& body,
                 const QString& attachment, const QString& cc, MailFailure* failure = nullptr);
// Shows the pending mail error (if any) in the error box and clears it.
void ShowCDOError(const QString& procedure, const QString& module);

// The body's character set for a server: "UTF-8" when its name contains "daum", else
// "ks_c_5601-1987" (code page 949).
QByteArray MailBodyCharset(const QString& server);

// The current setting (for tests and the window's checks); the password is never shown or logged.
QString CurrentMailServer();
QString CurrentMailPort();
bool CurrentMailSsl();

} // namespace kw::online
