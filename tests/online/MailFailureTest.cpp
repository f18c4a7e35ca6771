// A mail that can't be sent, as the clerk meets it: each box says in Korean what happened and what
// to do (the library's words only on the detail line), and a run whose server fails stops after its
// first mail with one box, while a fault of one employee's address skips only that employee.
#include "LocalServer.h"
#include "MailTestSetup.h"
#include "TestEnv.h"
#include "builders/StatementBuilders.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "online/PayStatementMailer.h"
#include "online/modEMail_CDO.h"
#include "platform/settings/Registry.h"
#include <QRegularExpression>
#include <curl/curl.h>
#include <gtest/gtest.h>

using namespace kw::online;

namespace {

// The part of a box above its detail line, with the names of the settings the clerk types in taken
// out: what is left must hold no English word.
void expectKoreanHead(const QString& box)
{
    // indexOf gives -1 when the box has no detail line, and left(-1) returns the whole string, so
    // such a box is checked whole.
    QString head = box.left(box.indexOf(QStringLiteral("자세한 내용:")));
    // These setting names are removed before the check, so "PORT와" becomes "와" and passes.
    for (const char* allowed : {"STARTTLS", "SMTP", "PORT", "SSL", "TLS", "ID", "E-Mail"})
        head.remove(QString::fromLatin1(allowed));
    // Only runs of two or more Latin letters fail, so a lone letter passes.
    EXPECT_FALSE(head.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2,}")))) << box.toStdString();
    // Unlike the English check, internal names are searched for in the whole box, detail line
    // included.
    for (const char* internal : {"0x", "modEMail_CDO", "CDOSendMail", "Function(Procedure)"})
        EXPECT_FALSE(box.contains(QString::fromLatin1(internal))) << box.toStdString();
}

} // namespace

// Each case sends one mail that must fail and leave exactly one box, either to a fresh recorder
// set up for that case or to the closed port.
TEST(MailFailure, EveryBoxSaysInKoreanWhatHappenedAndWhatToDo)
{
    TestEnv env;
    ClosedPort closed;
    struct Case {
        const char* what;
        // A null setUp selects the closed port when the server is configured below.
        std::function<void(SmtpRecorder&)> setUp;   // null: the closed port
        QString account, subject, head, todo;
        bool detail;
        // Passed as CDOSetServer's last argument. Only the case that uses SSL against the plain
        // recorder sets it to 1.
        int ssl = 0;
    } cases[] = {
        {"connection refused", nullptr, QString(), QStringLiteral("s"), QStringLiteral("메일 서버에 연결할 수 없습니다."),
         QStringLiteral("주소와 PORT"), true},
        {"a line break in the subject", [](SmtpRecorder&) {}, QString(), QStringLiteral("5월\nBcc: x@example.com"),
         QStringLiteral("줄바꿈 문자"), QStringLiteral("대표자 이름"), false},
        {"server takes no mail", [](SmtpRecorder& s) { s.greeting = "421 busy"; }, QString(), QStringLiteral("s"),
         QStringLiteral("메일 서버가 지금은 메일을 받지 않습니다."), QStringLiteral("잠시 후"), true},
        {"login wanted", [](SmtpRecorder& s) { s.senderRefusal = "530 5.7.0 Authentication required"; }, QString(),
         QStringLiteral("s"), QStringLiteral("메일 서버가 로그인을 거부했습니다."), QStringLiteral("사용자 ID와 암호"), true},
        {"sender refused", [](SmtpRecorder& s) { s.senderRefusal = "553 sender not allowed"; }, QString(), QStringLiteral("s"),
         QStringLiteral("보내는 사람의 메일 주소를 거부"), QStringLiteral("보내는 메일주소"), true},
        {"recipient refused", [](SmtpRecorder& s) { s.refused = {"kim@example.com"}; }, QString(), QStringLiteral("s"),
         QStringLiteral("받는 사람의 메일 주소를 거부"), QStringLiteral("E-Mail 주소"), true},
        {"no encryption for a login", [](SmtpRecorder&) {}, QStringLiteral("user"), QStringLiteral("s"),
         QStringLiteral("암호화 연결"), QStringLiteral("보안 암호 인증(SSL)"), true},
        {"SSL to a server without it", [](SmtpRecorder&) {}, QString(), QStringLiteral("s"),
         QStringLiteral("암호화 연결(SSL/TLS)을 맺지 못했습니다."), QStringLiteral("PORT와 보안 암호 인증(SSL) 설정"), true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh recorder per case keeps mails() down to this case's traffic and lets setUp
        // change its settings before the client connects.
        SmtpRecorder smtp;
        if (c.setUp)
            c.setUp(smtp);
        // In the "no encryption for a login" case, account "user" is paired with ssl 0 against a
        // recorder that does not offer STARTTLS by default.
        CDOSetServer(QStringLiteral("127.0.0.1"), c.account, QStringLiteral("secret"),
                     QString::number(c.setUp ? smtp.port() : closed.port()), c.ssl);
        // Cleared so that the count of 1 below refers to this send alone.
        env.boxes().clear();
        EXPECT_FALSE(CDOSendMail(QStringLiteral("\"김철수\" <kim@example.com>"), QStringLiteral("\"회사\" <boss@example.com>"), c.subject,
                                 QStringLiteral("본문"), QString(), QString()));
        ASSERT_EQ(env.boxes().count(), 1);
        const QString box = env.boxes().last().text;
        EXPECT_TRUE(box.startsWith(QStringLiteral("메일을 보내지 못했습니다.\n"))) << box.toStdString();
        // Section 1 is the second line, right after the fixed first line checked above.
        EXPECT_TRUE(box.section(u'\n', 1, 1).contains(c.head)) << box.toStdString();
        EXPECT_TRUE(box.contains(c.todo)) << box.toStdString();
        EXPECT_EQ(box.contains(QStringLiteral("\n\n자세한 내용: ")), c.detail) << box.toStdString();
        expectKoreanHead(box);
        // The password passed to CDOSetServer must not appear anywhere in the box.
        EXPECT_FALSE(box.contains(QStringLiteral("secret")));
        // No case may get a mail through DATA.
        EXPECT_TRUE(smtp.mails().empty());
    }
}

// Faults that need a TLS server or a real network, by libcurl's code: the clerk's text, whether a
// run stops on it, and the library's words kept as the detail.
TEST(MailFailure, LibraryCodesGiveTheClerksTextAndWhetherTheRunStops)
{
    using kw::net::SmtpResult;
    // Each row builds an SmtpResult by hand from a libcurl code, the SMTP reply number, the last
    // command and whether a login was used. In the table, a refused recipient (450 on RCPT) and a
    // refused message (552 on DATA) let the run go on, while 451 and 452 are treated as server
    // faults and stop it.
    struct Case {
        int code;
        long reply;
        const char* lastCommand;
        bool login;
        const char* library;
        QString head;
        bool stopsRun;
    } cases[] = {
        {CURLE_PEER_FAILED_VERIFICATION, 0, "", false, "SSL certificate problem: self-signed certificate",
         QStringLiteral("메일 서버의 보안 인증서를 확인할 수 없어"), true},
        {CURLE_SSL_CONNECT_ERROR, 0, "", false, "OpenSSL SSL_connect: SSL_ERROR_SYSCALL", QStringLiteral("암호화 연결(SSL/TLS)을 맺지 못했습니다."), true},
        {CURLE_USE_SSL_FAILED, 0, "EHLO", true, "STARTTLS not supported.", QStringLiteral("암호화 연결(SSL/TLS, STARTTLS)을 제공하지 않아"), true},
        {CURLE_LOGIN_DENIED, 535, "AUTH", true, "Authentication failed: 535", QStringLiteral("메일 서버가 로그인을 거부했습니다."), true},
        {CURLE_COULDNT_RESOLVE_HOST, 0, "", false, "Could not resolve host: smtp.example.invalid", QStringLiteral("메일 서버의 주소를 찾을 수 없습니다."), true},
        {CURLE_OPERATION_TIMEDOUT, 0, "", false, "Connection timed out after 10001 milliseconds", QStringLiteral("제한 시간 안에 응답하지"), true},
        {CURLE_WEIRD_SERVER_REPLY, 0, "", false, "Got unexpected smtp-server response", QStringLiteral("메일 서버(SMTP)가 응답하지 않았습니다."), true},
        {CURLE_SEND_ERROR, 552, "DATA", false, "Failed sending DATA", QStringLiteral("메일 서버가 이 메일을 받지 않았습니다."), false},
        {CURLE_SEND_ERROR, 450, "RCPT", false, "RCPT failed: 450", QStringLiteral("받는 사람의 메일 주소를 거부"), false},
        // A passing fault of the server is not a refused address: the run stops, to be sent again later.
        {CURLE_SEND_ERROR, 451, "MAIL", false, "MAIL failed: 451", QStringLiteral("메일 서버가 지금은 메일을 받지 않습니다."), true},
        {CURLE_SEND_ERROR, 452, "RCPT", false, "RCPT failed: 452", QStringLiteral("메일 서버가 지금은 메일을 받지 않습니다."), true},
        {CURLE_SEND_ERROR, 550, "MAIL", false, "MAIL failed: 550", QStringLiteral("보내는 사람의 메일 주소를 거부"), true},
        {CURLE_OUT_OF_MEMORY, 0, "", false, "Out of memory", QStringLiteral("메일을 보내는 중 오류가 발생했습니다."), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library);
        SmtpResult r;
        r.code = c.code;
        r.response = c.reply;
        r.error = QString::fromLatin1(c.library);
        // The fault class comes from the same classifier the mailer uses, so each row checks
        // classification and wording together.
        r.fault = kw::net::classifySmtpFailure(c.code, c.reply, c.lastCommand, c.login, false);
        const MailFailure f = MailFailureOf(r);
        // The clerk's line sits on the first line of text. The library's words must open detail.
        EXPECT_TRUE(f.text.section(u'\n', 0, 0).contains(c.head)) << f.text.toStdString();
        EXPECT_EQ(f.stopsRun, c.stopsRun);
        EXPECT_TRUE(f.detail.startsWith(r.error)) << f.detail.toStdString();
        // message() is the text shown in the box, so the English check covers what the clerk
        // actually sees.
        expectKoreanHead(f.message());
    }
}

class MailRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fixes today's date, which is the date the sending run can write into emaildate.
        env.setToday(QDate(2024, 6, 10));
        StatementSeed::company();
    }
    void useServer(int port) { kwmail::useLoopbackRelay(port); }
    // Three employees with a record each; their records' codes.
    QList<long> seed() { return kwmail::seedThreeMailedMonths(&m_handOver); }
    // The order matters: setPayCode gives the mailer the records seeded by seed(), Email_Setting
    // must succeed, and EMail_Info_Chk must find all 3 addresses valid. Boxes are cleared last, so
    // only the sending's boxes are counted. The tests expect Email_Sending's result to be 0, 1 or
    // 2, the number of mails that should have gone out.
    int run()
    {
        PayStatementMailer m;
        m.setPayCode(m_handOver);
        EXPECT_TRUE(m.Email_Setting());
        QString bad;
        QStringList notMade;
        EXPECT_EQ(m.EMail_Info_Chk(&bad, &notMade), 3);
        env.boxes().clear();
        return m.Email_Sending();
    }
    static QStringList marked()
    {
        QStringList out;
        RecordsetPtr rs;
        // A record counts as marked once emaildate is non-empty. Codes come back as text in code
        // order, so they compare directly with the seeded codes list.
        if (OpenRecordset(rs, QStringLiteral("SELECT p.code FROM paylist p WHERE emaildate <> '' ORDER BY p.code")) > 0)
            for (; !rs->eof(); rs->moveNext())
                out << rs->text(QStringLiteral("code"));
        return out;
    }
    TestEnv env{true};
    QString m_handOver;
};

// The first connection is refused, so no mail goes out. The one box names the first employee and
// all 3 as unsent, and nothing is marked.
TEST_F(MailRunTest, AServerThatCantBeReachedStopsTheRunWithOneBox)
{
    ClosedPort closed;
    useServer(closed.port());
    seed();
    EXPECT_EQ(run(), 0);
    ASSERT_EQ(env.boxes().count(), 1);
    const QString box = env.boxes().last().text;
    EXPECT_TRUE(box.startsWith(QStringLiteral("메일 서버에 연결할 수 없습니다."))) << box.toStdString();
    EXPECT_TRUE(box.contains(QStringLiteral("메일 발송을 멈췄습니다. [김철수]님부터 3명에게 보내지 않았습니다."))) << box.toStdString();
    expectKoreanHead(box);
    EXPECT_TRUE(marked().isEmpty());
}

// With sendersAccepted 1, the first employee's MAIL FROM is accepted and the second gets 553,
// which stops the run. Only the first record keeps its mark.
TEST_F(MailRunTest, AServerThatFailsMidwayStopsThereAndKeepsTheMarksOfWhatWentOut)
{
    SmtpRecorder smtp;
    smtp.senderRefusal = "553 sender not allowed";
    smtp.sendersAccepted = 1;
    useServer(smtp.port());
    const QList<long> codes = seed();
    EXPECT_EQ(run(), 1);
    ASSERT_EQ(env.boxes().count(), 1);
    const QString box = env.boxes().last().text;
    EXPECT_TRUE(box.contains(QStringLiteral("[이영희]님부터 2명에게 보내지 않았습니다. 먼저 보낸 1명의 급여자료에는 발송일이 표시되었습니다.")))
        << box.toStdString();
    EXPECT_EQ(marked(), QStringList{QString::number(codes[0])});
    EXPECT_EQ(smtp.mails().size(), 1u);
}

// The second seeded employee's address is refused with 550. The run goes on to the third, so
// records 0 and 2 are marked, 2 mails arrive, and the one box is about the skipped employee.
TEST_F(MailRunTest, ARefusedRecipientSkipsOnlyThatEmployee)
{
    SmtpRecorder smtp;
    smtp.refused = {"p1@example.com"};
    useServer(smtp.port());
    const QList<long> codes = seed();
    EXPECT_EQ(run(), 2);
    ASSERT_EQ(env.boxes().count(), 1);
    const QString box = env.boxes().last().text;
    EXPECT_TRUE(box.startsWith(QStringLiteral("[이영희]님께 급여명세서 메일을 보내지 못했습니다.\r\n메일 서버가 받는 사람의 메일 주소를 거부했습니다.")))
        << box.toStdString();
    expectKoreanHead(box);
    EXPECT_EQ(marked(), (QStringList{QString::number(codes[0]), QString::number(codes[2])}));
    EXPECT_EQ(smtp.mails().size(), 2u);
}
