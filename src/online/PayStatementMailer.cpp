#include "online/PayStatementMailer.h"
#include "core/db/modMDB_Func.h"
#include "core/db/modSQLLog.h"
#include "platform/db/Transaction.h"
#include "core/modGlobal.h"
#include "core/modMailSecret.h"
#include "core/text/VbConv.h"
#include "core/text/modCodec.h"
#include "core/ui/modMsgBox.h"
#include "online/modEMail_CDO.h"
#include "online/modPayStatementText.h"
#include "platform/net/SmtpClient.h"
#include "platform/os/Clock.h"
#include "platform/settings/Registry.h"
#include "platform/ui/MsgBox.h"

namespace kw::online {
namespace {

QString config(const QString& key, const QString& def = QString())
{
    return kw::settings::GetSetting(g_sAppTitle, QStringLiteral("Config"), key, def);
}
void plainBox(const QString& text) { kw::ui::msgBox(text, kw::ui::Buttons::OK, kw::ui::Icon::None, QString()); }

QString representative()
{
    try {
        return GetSQLValue(QStringLiteral("SELECT name FROM local_user WHERE code= 1")).toString();
    } catch (const std::exception& e) {
        ShowProcError(e, QStringLiteral("Email_Setting"), QStringLiteral("frmEmailLogin"), QStringLiteral("Form"));
        return QString();
    }
}

// The maker's relay: host, port, account, password (Base64 like the own server's) and sender
// address are settings; nothing is built in.
struct Relay {
    QString host, port, account, password, sender;
};
Relay relay()
{
    return {config(QStringLiteral("SMTP_RELAY_HOST")), config(QStringLiteral("SMTP_RELAY_PORT"), QStringLiteral("25")),
            config(QStringLiteral("SMTP_RELAY_ID")), ReadMailPassword(QStringLiteral("SMTP_RELAY_PWD")),
            config(QStringLiteral("SMTP_RELAY_EMAIL"))};
}

} // namespace

void PresetRelayServer()
{
    const Relay r = relay();
    CDOSetServer(r.host, r.account, r.password, r.port, 0);
}

QString MailServerSummary()
{
    if (config(QStringLiteral("SMTP_TYPE"), QStringLiteral("0")) != QLatin1String("0")) {
        const QString server = config(QStringLiteral("SMTP_URL")).trimmed();
        if (server.isEmpty())
            return QStringLiteral("메일 서버(SMTP)가 입력되지 않았습니다. [설정]에서 입력하세요.");
        const QString port = config(QStringLiteral("SMTP_PORT")).trimmed();
        return QStringLiteral("메일 서버: ") + server + (port.isEmpty() ? QString() : QStringLiteral(":") + port);
    }
    const Relay r = relay();
    if (r.host.isEmpty() || r.sender.isEmpty())
        return QStringLiteral("메일 서버가 설정되지 않았습니다. [설정]의 메일 설정에서 직접설정으로 메일 서버를 입력하세요.");
    return QStringLiteral("메일 서버: 케이더블유소프트 서버");
}

void PayStatementMailer::setPayCode(const QString& text)
{
    m_payList = text.isEmpty() ? QStringList() : text.split(u';');
}

bool PayStatementMailer::Email_Setting()
{
    if (config(QStringLiteral("SMTP_TYPE"), QStringLiteral("0")) != QLatin1String("0")) {
        m_senderAddress = config(QStringLiteral("SMTP_EMAIL"));
        const QString port = config(QStringLiteral("SMTP_PORT"));
        m_senderName = representative();
        const QString account = config(QStringLiteral("SMTP_ID"));
        const bool ssl = kw::text::Val(config(QStringLiteral("SMTP_SSL"), QStringLiteral("0"))) != 0;
        const QString server = config(QStringLiteral("SMTP_URL"));
        const QString password = ReadMailPassword(QStringLiteral("SMTP_PWD"));
        const QString missing = password.isEmpty()         ? QStringLiteral(" 환경설정에서 비밀번호를 입력 하십시요.")
                                : m_senderAddress.isEmpty() ? QStringLiteral(" 환경설정에서 사용자 메일 주소를 입력 하십시요. ")
                                : m_senderName.isEmpty()    ? QStringLiteral(" 환경설정에서 대표자를 입력 하십시요.")
                                : port.isEmpty()            ? QStringLiteral(" 환경설정에서 PORT를 입력 하십시요.")
                                : account.isEmpty()         ? QStringLiteral(" 환경설정에서 사용자 ID 입력 하십시요.")
                                                            : QString();
        if (!missing.isEmpty()) {
            plainBox(missing);
            return false;
        }
        CDOSetServer(server, account, password, port, ssl ? 1 : 0);
        return true;
    }
    m_senderName = representative();
    if (m_senderName.isEmpty()) {
        plainBox(QStringLiteral(" 환경설정에서 대표자를 입력 하십시요."));
        return false;
    }
    const Relay r = relay();
    if (r.host.isEmpty() || r.sender.isEmpty()) {
        plainBox(QStringLiteral(" 메일 중계 서버가 설정되어 있지 않습니다.") + QStringLiteral("\n") +
                 QStringLiteral(" 환경설정의 메일 설정에서 사용할 메일 서버(주소, PORT, ID, 비밀번호)를 입력 하십시요."));
        return false;
    }
    m_senderAddress = r.sender;
    CDOSetServer(r.host, r.account, r.password, r.port, 0);
    return true;
}

int PayStatementMailer::EMail_Info_Chk(QString* badNames, QStringList* notMade)
{
    m_items.clear();
    badNames->clear();
    notMade->clear();
    for (const QString& item : m_payList) {
        const QStringList parts = item.split(u',');
        bool payOk = false, staffOk = false;
        const long payCode = parts.value(0).trimmed().toLong(&payOk);
        const long staffCode = parts.value(1).trimmed().toLong(&staffOk);
        if (!payOk || !staffOk)
            continue;
        RecordsetPtr rs;
        if (OpenBoundRecordset(rs, QStringLiteral("SELECT email, hname FROM staff WHERE code = ?"), {qlonglong(staffCode)}) <= 0)
            continue;
        const QString email = rs->text(QStringLiteral("email")).trimmed();
        const QString name = rs->text(QStringLiteral("hname"));
        // Only a plain local@domain is used: anything more could add to the SMTP commands.
        if (email.isEmpty() || !email.contains(u'.') || !kw::net::isPlainMailAddress(email)) {
            if (!badNames->isEmpty())
                *badNames += QStringLiteral(", ");
            *badNames += name;
            continue;
        }
        const StatementText st = MakePayStatementText(payCode);
        if (!st.ok()) {
            *notMade << name + QStringLiteral(": ") + st.error;
            continue;
        }
        m_items.push_back({st.text, email, name, payCode, st.month});
    }
    return int(m_items.size());
}

int PayStatementMailer::Email_Sending(const std::function<void(const QString&)>& progress)
{
    int sent = 0;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const MailItem& it = m_items.at(i);
        if (progress)
            progress(QStringLiteral("[") + it.name + QStringLiteral("]") + QStringLiteral("님께 Email 발송중..."));
        const QString subject = it.month + QStringLiteral("월 급여 명세서");
        const QString from = QStringLiteral("\"") + m_senderName + QStringLiteral("\" <") + m_senderAddress + QStringLiteral(">");
        const QString to = QStringLiteral("\"") + it.name + QStringLiteral("\" <") + it.address + QStringLiteral(">");
        MailFailure failure;
        if (!CDOSendMail(to, from, subject, it.text, QString(), QString(), &failure)) {
            if (!failure.stopsRun) {
                // A fault of this employee's address or mail: reported, and the run goes on.
                kw::ui::msgBox(QStringLiteral("[") + it.name + QStringLiteral("]님께 급여명세서 메일을 보내지 못했습니다.") +
                                   QStringLiteral("\r\n") + failure.message(),
                               kw::ui::Buttons::OK, kw::ui::Icon::Exclamation, g_sAppTitle);
                continue;
            }
            // The server, the connection or the settings failed: every later mail would fail the
            // same way, so the run stops with one box.
            const qsizetype left = m_items.size() - i;
            QString stopped = QStringLiteral("메일 발송을 멈췄습니다. [") + it.name + QStringLiteral("]님") +
                              (left > 1 ? QStringLiteral("부터 %1명에게").arg(left) : QStringLiteral("께")) +
                              QStringLiteral(" 보내지 않았습니다.");
            if (sent > 0)
                stopped += QStringLiteral(" 먼저 보낸 %1명의 급여자료에는 발송일이 표시되었습니다.").arg(sent);
            kw::ui::msgBox(failure.text + QStringLiteral("\r\n\r\n") + stopped +
                               (failure.detail.isEmpty() ? QString() : QStringLiteral("\r\n\r\n자세한 내용: ") + failure.detail),
                           kw::ui::Buttons::OK, kw::ui::Icon::Exclamation, g_sAppTitle);
            break;
        }
        m_bMailOK = true;
        ++sent;
        // Marked at once, in a short write of its own: a run cut off later still shows which
        // statements went out, and no write lock is held while the next mail is sent.
        QString error;
        if (SetEmailDates({it.payCode}, &error) != 1) {
            // The mail went out but the database did not take its mark (a full disk, a disk
            // error): the run stops, so that every mail sent unmarked is the one named here.
            kw::ui::msgBox(QStringLiteral("[") + it.name + QStringLiteral("]님께 급여명세서 메일을 보냈지만 발송일을 저장하지 못해 ") +
                               QStringLiteral("메일 발송을 멈췄습니다.") + QStringLiteral("\r\n") +
                               QStringLiteral("이 직원의 급여자료에는 발송일이 표시되지 않습니다. 나머지 직원에게는 보내지 않았습니다.") +
                               QStringLiteral("\r\n\r\n") + error,
                           kw::ui::Buttons::OK, kw::ui::Icon::Exclamation, g_sAppTitle);
            break;
        }
    }
    return sent;
}

int PayStatementMailer::SetEmailDates(const QList<long>& payCodes, QString* error)
{
    if (error) error->clear();
    if (payCodes.isEmpty())
        return 0;
    static const QString kSql = QStringLiteral("UPDATE paylist SET emaildate = ? WHERE code = ?");
    const QString today = kw::os::today().toString(QStringLiteral("yyyy-MM-dd"));
    int marked = 0;
    try {
        if (!g_cnMain || !g_cnMain->isOpen())
            throw kw::db::DbException(kw::db::errObjectNotSet, QStringLiteral("데이터베이스가 열려 있지 않습니다."));
        // One transaction for the records given (the e-mail run gives one: each mail is marked
        // alone, as it goes out); each mark in its own savepoint, so a mark the database refuses
        // leaves the others of the call standing.
        kw::db::Transaction run(*g_cnMain);
        for (long code : payCodes) {
            try {
                kw::db::Transaction one(*g_cnMain);
                g_cnMain->prepare(kSql).bind(1, today).bind(2, qint64(code)).execute();
                one.commit();
                ++marked;
            } catch (const kw::db::DbException& ex) {
                WriteSQLFullLog(kSql, QStringLiteral("-1 ") + ex.description(), 0, false);
                if (error && error->isEmpty()) *error = ex.description();
                // A full disk or a disk error ended the whole transaction: no mark of the run is
                // kept, and none after it could be.
                if (g_cnMain->transactionLost()) throw;
            }
        }
        run.commit();
    } catch (const kw::db::DbException& ex) {
        // None of this call's records is marked. A caller that asks for the error says what that
        // means for its run (the marks of its earlier calls stand); the box speaks of this call alone.
        if (error)
            *error = ex.description();
        else
            kw::ui::msgBox(QStringLiteral("메일 발송일을 저장하지 못했습니다. 발송일이 표시된 급여자료는 없습니다.") +
                               QStringLiteral("\r\n\r\n") + ex.description(),
                           kw::ui::Buttons::OK, kw::ui::Icon::Exclamation, g_sAppTitle);
        return 0;
    }
    return marked;
}

} // namespace kw::online
