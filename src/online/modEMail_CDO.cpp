#include "online/modEMail_CDO.h"
#include "core/text/AnsiText.h"
#include "core/ui/modMsgBox.h"
#include "platform/net/SmtpClient.h"
#include "platform/ui/MsgBox.h"

namespace kw::online {
namespace {


struct ServerSetting {
    QString server, account, password, port;
    int useSSL = 0;
} g_server;

struct PendingError {
    bool pending = false;
    qint64 number = 0;
    QString description;
} g_error;

void raise(qint64 number, const QString& description)
{
    g_error = {true, number, description};
}

} // namespace

void CDOSetServer(const QString& server, const QString& account, const QString& password, const QString& port,
                  int useSSL)
{
    g_server = {server, account, password, port, useSSL};
}

QString CurrentMailServer() { return g_server.server; }
QString CurrentMailPort() { return g_server.port; }
bool CurrentMailSsl() { return g_server.useSSL != 0; }

QByteArray MailBodyCharset(const QString& server)
{
    return server.contains(QLatin1String("daum")) ? QByteArray("UTF-8") : QByteArray("ks_c_5601-1987");
}

void ShowCDOError(const QString& procedure, const QString& module)
{
    if (!g_error.pending)
        return;
    const QString hex = QString::number(quint32(g_error.number), 16).toUpper();
    kw::ui::msgBox(QStringLiteral("오류가 발생하였습니다.") + QStringLiteral("\n") + QStringLiteral("오류번호: 0x") + hex + QStringLiteral("\n") +
                       QStringLiteral("오류내용: ") + g_error.description + QStringLiteral("\n") +
                       QStringLiteral("오류위치 Function(Procedure) : ") + procedure + QStringLiteral("Module : ") + module,
                   kw::ui::Buttons::OK, kw::ui::Icon::Critical, QString());
    g_error = {};
}

bool CDOSendMail(const QString& to, const QString& from, const QString& subject, const QString& body,
                 const QString& attachment, const QString& cc)
{
    if (!to.contains(u'@')) {
        ShowInfo(QStringLiteral("받는사람 메일주소가 잘못되었습니다.") + QStringLiteral("\n\n") + to);
        return false;
    }
    const auto clean = [](QString s) { return s.replace(u'(', u' ').replace(u')', u' '); };
    kw::net::MailMessage m;
    m.to << kw::net::parseMailAddress(clean(to));
    if (!cc.isEmpty())
        m.cc << kw::net::parseMailAddress(clean(cc));
    m.from = kw::net::parseMailAddress(clean(from));
    m.subject = subject;
    m.body = body;
    m.charset = MailBodyCharset(g_server.server);
    QString text = body;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(u'\r', u'\n')
        .replace(u'\n', QStringLiteral("\r\n"));
    m.bodyBytes = m.charset == "UTF-8" ? text.toUtf8() : kw::text::toAnsi(text);

    bool ok = false;
    if (!attachment.isEmpty()) {
        raise(-1, QStringLiteral("첨부 파일은 보낼 수 없습니다: ") + attachment);
    } else if (g_server.server.trimmed().isEmpty()) {
        raise(-1, QStringLiteral("메일 서버가 지정되지 않았습니다."));
    } else {
        kw::net::SmtpServer s;
        s.host = g_server.server.trimmed();
        bool portOk = false;
        s.port = g_server.port.trimmed().toInt(&portOk);
        if (!portOk || s.port <= 0)
            s.port = 25;
        s.user = g_server.account;
        s.password = g_server.password;
        s.ssl = g_server.useSSL != 0;
        s.connectTimeoutSec = 10;
        const kw::net::SmtpResult r = kw::net::sendMail(s, m);
        ok = r.ok;
        if (!ok)
            raise(r.code, r.response ? QStringLiteral("%1 (%2)").arg(r.error).arg(r.response) : r.error);
    }
    ShowCDOError(QStringLiteral("CDOSendMail"), QStringLiteral("modEMail_CDO"));
    return ok;
}

} // namespace kw::online
