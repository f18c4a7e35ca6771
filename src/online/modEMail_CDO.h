#pragma once
// Sending one plain-text mail at a time over SMTP with a login. One current server setting, set by
// CDOSetServer and used by every CDOSendMail until the next CDOSetServer. The module shows its own
// messages; the caller only tests the result.
#include <QByteArray>
#include <QString>

namespace kw::online {

void CDOSetServer(const QString& server, const QString& account, const QString& password, const QString& port,
                  int useSSL);
// to, from, cc: a display name in double quotes and the address in angle brackets (or an address
// alone); attachment and cc empty for none. True when the server took the mail.
bool CDOSendMail(const QString& to, const QString& from, const QString& subject, const QString& body,
                 const QString& attachment, const QString& cc);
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
