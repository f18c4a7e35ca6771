/*
 * Sends a plain-text mail over SMTP using server settings kept in a module-level record, and turns
 * SMTP outcomes into MailFailure texts with a hint of what to check. CDOSetServer must be called
 * before CDOSendMail, which reads the record on every send. raise first stores a failure in the
 * single pending slot. CDOSendMail then either moves it into the caller's MailFailure or lets
 * ShowCDOError show it in a message box, and both paths clear the slot.
 */
#include "online/modEMail_CDO.h"
#include "core/text/AnsiText.h"
#include "core/ui/modMsgBox.h"
#include "platform/net/SmtpClient.h"
#include "platform/ui/MsgBox.h"

namespace kw::online {
namespace {


// Stays as set until the next CDOSetServer; the Current* functions read it back.
struct ServerSetting {
    QString server, account, password, port;
    int useSSL = 0;
} g_server;

// Holds at most one failure, so a later raise overwrites an earlier failure that has not yet been
// shown.
struct PendingError {
    bool pending = false;
    MailFailure failure;
} g_error;

void raise(const MailFailure& failure) { g_error = {true, failure}; }

MailFailure failureOf(const QString& text, const QString& todo, bool stopsRun, const QString& detail = QString())
{
    // The hint follows the text on its own line; the detail is kept apart and added by message().
    return {todo.isEmpty() ? text : text + QStringLiteral("\n") + todo, detail, stopsRun};
}

// The start of every hint that points at the options window's mail page.
const QString kSettings = QStringLiteral("환경설정의 메일 설정에서 ");

} // namespace

MailFailure MailFailureOf(const kw::net::SmtpResult& r)
{
    using F = kw::net::SmtpFault;
    // A code of -1 leaves the error text out of the detail. A server reply of 400 or more is
    // appended, so a 535 reply adds its number in parentheses.
    QString detail = r.code == -1 ? QString() : r.error;
    if (r.response >= 400)
        detail += (detail.isEmpty() ? QString() : QStringLiteral(" ")) + QStringLiteral("(서버 응답 %1)").arg(r.response);
    // Whether the failure stops the run depends only on the fault kind, the same for every case
    // below.
    const bool stops = kw::net::isServerFault(r.fault);
    const auto f = [&](const QString& text, const QString& todo) { return failureOf(text, todo, stops, detail); };
    switch (r.fault) {
    case F::HeaderLineBreak:
        return f(QStringLiteral("이름이나 제목에 줄바꿈 문자가 들어 있어 메일을 보내지 않았습니다."),
                 QStringLiteral("직원 이름과 환경설정의 대표자 이름을 확인하세요."));
    case F::BadRecipient:
        return f(QStringLiteral("받는 사람의 메일 주소가 올바르지 않아 메일을 보내지 않았습니다: ") + r.error,
                 QStringLiteral("직원 정보의 E-Mail 주소를 확인하세요."));
    case F::BadSender:
        return f(QStringLiteral("보내는 메일주소가 올바르지 않아 메일을 보내지 않았습니다: ") + r.error,
                 kSettings + QStringLiteral("보내는 메일주소를 확인하세요."));
    case F::NoRecipient:
        return f(QStringLiteral("받는 사람이 없어 메일을 보내지 않았습니다."), QString());
    case F::HostNotFound:
        return f(QStringLiteral("메일 서버의 주소를 찾을 수 없습니다."),
                 kSettings + QStringLiteral("보내는 메일서버(SMTP) 주소가 맞는지, 이 컴퓨터가 인터넷(네트워크)에 연결되어 있는지 확인하세요."));
    case F::Unreachable:
        return f(QStringLiteral("메일 서버에 연결할 수 없습니다."),
                 kSettings + QStringLiteral("보내는 메일서버(SMTP) 주소와 PORT가 맞는지, 이 컴퓨터가 인터넷(네트워크)에 연결되어 있는지 확인하세요. ") +
                     QStringLiteral("방화벽이나 보안 프로그램이 메일 포트를 막고 있을 수도 있습니다."));
    case F::Timeout:
        return f(QStringLiteral("메일 서버가 제한 시간 안에 응답하지 않았습니다."),
                 kSettings + QStringLiteral("보내는 메일서버(SMTP) 주소와 PORT, 네트워크 연결을 확인하고 잠시 후 다시 보내세요."));
    case F::NotSmtp:
        return f(QStringLiteral("메일 서버와의 연결이 끊겼거나, 그 PORT에서 메일 서버(SMTP)가 응답하지 않았습니다."),
                 kSettings + QStringLiteral("PORT와 보안 암호 인증(SSL) 설정이 메일 서비스의 안내와 같은지 확인하세요."));
    case F::ServerUnavailable:
        return f(QStringLiteral("메일 서버가 지금은 메일을 받지 않습니다."),
                 QStringLiteral("잠시 후 다시 보내고, 계속되면 메일 서버 관리자에게 문의하세요."));
    case F::NoEncryption:
        return f(QStringLiteral("메일 서버가 암호화 연결(SSL/TLS, STARTTLS)을 제공하지 않아 로그인하지 않았습니다. ") +
                     QStringLiteral("비밀번호가 암호화되지 않은 채 전송되는 것을 막기 위해 메일을 보내지 않았습니다."),
                 kSettings + QStringLiteral("보안 암호 인증(SSL)을 사용하거나 암호화를 지원하는 메일 서버를 지정하세요."));
    case F::TlsFailed:
        return f(QStringLiteral("메일 서버와 암호화 연결(SSL/TLS)을 맺지 못했습니다."),
                 kSettings + QStringLiteral("PORT와 보안 암호 인증(SSL) 설정이 메일 서비스의 안내와 같은지 확인하세요."));
    case F::Certificate:
        return f(QStringLiteral("메일 서버의 보안 인증서를 확인할 수 없어 연결을 끊었습니다. 비밀번호와 메일은 보내지 않았습니다."),
                 kSettings + QStringLiteral("보내는 메일서버(SMTP)에 메일 서비스가 안내한 서버 이름을 그대로 입력했는지 확인하세요. ") +
                     QStringLiteral("맞게 입력했는데도 계속되면 메일 서버 관리자에게 문의하세요."));
    case F::LoginRefused:
        return f(QStringLiteral("메일 서버가 로그인을 거부했습니다."),
                 kSettings + QStringLiteral("사용자 ID와 암호를 확인하세요. 메일 서비스에 따라 외부 프로그램의 메일 발송(SMTP) 사용 설정이나 ") +
                     QStringLiteral("앱 비밀번호가 필요할 수 있습니다."));
    case F::SenderRefused:
        return f(QStringLiteral("메일 서버가 보내는 사람의 메일 주소를 거부했습니다."),
                 kSettings + QStringLiteral("보내는 메일주소가 로그인하는 계정의 주소인지 확인하세요."));
    case F::RecipientRefused:
        return f(QStringLiteral("메일 서버가 받는 사람의 메일 주소를 거부했습니다."),
                 QStringLiteral("직원 정보의 E-Mail 주소가 맞는지 확인하세요."));
    case F::MessageRefused:
        return f(QStringLiteral("메일 서버가 이 메일을 받지 않았습니다."),
                 QStringLiteral("메일 서버의 발송 한도에 걸렸을 수 있습니다. 잠시 후 다시 보내거나 메일 서버 관리자에게 문의하세요."));
    // None and Other fall through to the general message after the switch.
    case F::None:
    case F::Other:
        break;
    }
    return f(QStringLiteral("메일을 보내는 중 오류가 발생했습니다."),
             kSettings + QStringLiteral("메일 서버 설정을 확인하고, 네트워크 연결을 확인한 뒤 다시 보내세요."));
}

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
    // Servers whose name contains this text get UTF-8; all others get the legacy Korean charset
    // label.
    return server.contains(QLatin1String("daum")) ? QByteArray("UTF-8") : QByteArray("ks_c_5601-1987");
}

QString MailFailure::message() const
{
    // The detail follows the text after a blank line.
    return detail.isEmpty() ? text : text + QStringLiteral("\n\n") + QStringLiteral("자세한 내용: ") + detail;
}

void ShowCDOError(const QString& procedure, const QString& module)
{
    // With nothing pending nothing is shown, so this may be called after every send.
    if (!g_error.pending)
        return;
    qWarning("%s (%s): %s", qPrintable(procedure), qPrintable(module), qPrintable(g_error.failure.detail));
    kw::ui::msgBox(QStringLiteral("메일을 보내지 못했습니다.") + QStringLiteral("\n") + g_error.failure.message(), kw::ui::Buttons::OK,
                   kw::ui::Icon::Critical, QString());
    // Clearing the slot keeps the same failure from being shown twice.
    g_error = {};
}

bool CDOSendMail(const QString& to, const QString& from, const QString& subject, const QString& body,
                 const QString& attachment, const QString& cc, MailFailure* failure)
{
    if (failure)
        *failure = {};
    // An address without '@' is refused before any server setting is read, and nothing is stored
    // in the pending slot.
    if (!to.contains(u'@')) {
        const QString text = QStringLiteral("받는사람 메일주소가 잘못되었습니다.") + QStringLiteral("\n\n") + to;
        if (failure)
            *failure = failureOf(text, QString(), false);
        else
            ShowInfo(text);
        return false;
    }
    // Parentheses are replaced by spaces before the addresses are parsed.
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
    // The order matters: CRLF first becomes LF, so the last step makes "\r\n" again rather than
    // "\r\r\n". A lone CR also ends a line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(u'\r', u'\n')
        .replace(u'\n', QStringLiteral("\r\n"));
    m.bodyBytes = m.charset == "UTF-8" ? text.toUtf8() : kw::text::toAnsi(text);

    bool ok = false;
    if (!attachment.isEmpty()) {
        // With an attachment the message is built but never sent.
        raise(failureOf(QStringLiteral("첨부 파일은 보낼 수 없습니다: ") + attachment, QString(), false));
    } else if (g_server.server.trimmed().isEmpty()) {
        raise(failureOf(QStringLiteral("메일 서버가 지정되지 않았습니다."),
                        kSettings + QStringLiteral("보내는 메일서버(SMTP) 주소를 입력하세요."), true));
    } else {
        kw::net::SmtpServer s;
        s.host = g_server.server.trimmed();
        bool portOk = false;
        s.port = g_server.port.trimmed().toInt(&portOk);
        // A blank, non-numeric or non-positive port falls back to 25.
        if (!portOk || s.port <= 0)
            s.port = 25;
        s.user = g_server.account;
        s.password = g_server.password;
        s.ssl = g_server.useSSL != 0;
        s.connectTimeoutSec = 10;
        const kw::net::SmtpResult r = kw::net::sendMail(s, m);
        ok = r.ok;
        if (!ok)
            raise(MailFailureOf(r));
    }
    // With a failure pointer, the pending failure is moved to the caller and cleared, so
    // ShowCDOError below finds nothing to show. Without a pointer, ShowCDOError shows the message
    // box.
    if (failure && g_error.pending) {
        *failure = g_error.failure;
        g_error = {};
    }
    ShowCDOError(QStringLiteral("CDOSendMail"), QStringLiteral("modEMail_CDO"));
    return ok;
}

} // namespace kw::online
