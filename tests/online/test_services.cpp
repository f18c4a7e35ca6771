// The server directory against a local HTTP server, mail over a local SMTP server, the mailed
// statement text, the staff search and the hand-off to the text-message sender.
#include "LocalServer.h"
#include "MailTestSetup.h"
#include "StatementLists.h"
#include "TestEnv.h"
#include "builders/StatementBuilders.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "core/text/AnsiText.h"
#include "core/text/modString.h"
#include "online/PayStatementMailer.h"
#include "online/SmsSearch.h"
#include "online/modEMail_CDO.h"
#include "online/modPayStatementText.h"
#include "online/modSMSLink.h"
#include "online/modServerAddressUtil.h"
#include "platform/net/SmtpClient.h"
#include "platform/os/Launcher.h"
#include "platform/settings/IniFile.h"
#include "platform/settings/Registry.h"
#include <QFile>
#include <QRegularExpression>
#include <sqlite3.h>
#include "SmallDisk.h"
#include <gtest/gtest.h>

using namespace kw::online;
namespace Seed = StatementSeed;

namespace {

// Fixture for the server directory tests: points the webserver url in config.ini at the loopback
// HttpReplier and starts each test with nothing looked up.
class DirectoryTest : public ::testing::Test {
protected:
    // The ini is written before any fetch so FetchServerAddressList asks the local server;
    // g_oServerList is global, so it is reset to an empty JsonValue or hosts loaded by an earlier
    // test would still answer GetServerAddress.
    void SetUp() override
    {
        kw::settings::IniWrite(env.programFolder() + QStringLiteral("/config.ini"), QStringLiteral("webserver"),
                               QStringLiteral("url"), QStringLiteral("http://127.0.0.1:%1").arg(http.port()));
        g_oServerList = JsonValue();
    }
    // Raw bytes of the cache file; a missing or unreadable file gives an empty array, which the
    // tests take as no cache.
    QByteArray cache() const
    {
        QFile f(ServerAddressCachePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Declared before http, so the environment is built before the server and torn down after it.
    TestEnv env;
    HttpReplier http;
};

TEST_F(DirectoryTest, GoodReplyReplacesTheCacheAndHostsAreLookedUp)
{
    // Two entries share a name, one has no name and one is a bare number: the lookup must still
    // give the first host, sms1, for the shared name.
    http.body = R"({"success": true, "data": {"ver": 12, "servers": [{"name": "키웬SMS서버", "host": "sms1"},
                  {"name": "키웬SMS서버", "host": "sms2"}, {"host": "nameless"}, 7]}})";
    // A good reply writes the cache file but loads nothing into memory; ReadServerAddressFile must
    // run before GetServerAddress sees the hosts.
    EXPECT_TRUE(FetchServerAddressList(QString()));
    ASSERT_EQ(http.paths().size(), 1u);
    EXPECT_EQ(http.paths()[0], "/serverinfo/server-address-checker.php");   // no cache: no query
    // The cache holds the reply's data object, not the whole reply, so it starts with the ver
    // field after the same three-byte prefix WriteUTF8File puts before its text in the disk test
    // below.
    EXPECT_TRUE(cache().startsWith("\xEF\xBB\xBF{\"ver\": 12,"));
    EXPECT_EQ(GetServerAddress(QStringLiteral("키웬SMS서버")), QString());   // nothing loaded yet
    ReadServerAddressFile();
    EXPECT_EQ(GetServerAddress(QStringLiteral("키웬SMS서버")), QStringLiteral("sms1"));
    // Names are matched case-sensitively: the lowercase spelling of the same name finds nothing,
    // and an empty name finds nothing either.
    EXPECT_EQ(GetServerAddress(QStringLiteral("키웬sms서버")), QString());
    EXPECT_EQ(GetServerAddress(QString()), QString());

    // The cached version goes with the next request, URL-encoded with the user.
    http.body = R"({"success": false})";
    // The user's blank and ampersand are percent-encoded, so "a b&c" becomes a%20b%26c and cannot
    // split the query.
    EXPECT_TRUE(FetchServerAddressList(QStringLiteral("a b&c")));
    EXPECT_EQ(http.paths()[1], "/serverinfo/server-address-checker.php?ver=12&user=a%20b%26c");
    // A reply with success false still counts as a finished fetch and returns true, yet the
    // earlier cache with both hosts stays.
    EXPECT_TRUE(cache().contains("sms2"));   // success false: untouched
}

// A directory that no longer fits on the disk: the box says so, and the cache in place is kept whole.
TEST_F(DirectoryTest, ACacheThatFillsTheDiskKeepsTheOldOne)
{
    // An 8 KiB volume: the short first write fits, the 10,000-character rewrite cannot; where such
    // a disk cannot be made the test is skipped with the reason SmallDisk gives.
    kwtest::SmallDisk disk(8 * 1024);
    if (!disk.available()) GTEST_SKIP() << disk.why().toStdString();
    const QString file = disk.filePath(QStringLiteral("server_address_setting.json"));
    ASSERT_TRUE(WriteUTF8File(file, QStringLiteral("{\"ver\": 12}")));
    // The failed rewrite returns false and shows one box; it must neither truncate nor replace the
    // file already there.
    EXPECT_FALSE(WriteUTF8File(file, QString(10000, u'x')));
    ASSERT_EQ(env.boxes().count(), 1);
    // The box gives the reason, then CR LF, then the file's name as kw::ui::nameInText writes it,
    // so the user learns which file was not saved.
    EXPECT_EQ(env.boxes().last().text,
              QStringLiteral("파일 저장 중 오류 발생: 디스크 공간이 부족하여 파일을 쓸 수 없습니다.\r\n") + kw::ui::nameInText(file));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\xEF\xBB\xBF{\"ver\": 12}"));
    // The failed write leaves no other entry on the volume beside the cache file.
    EXPECT_EQ(disk.entries(), QStringList{QStringLiteral("server_address_setting.json")});
}

TEST_F(DirectoryTest, ErrorsAndGarbageLeaveTheCacheAsItWas)
{
    // The version comes as the string "5"; the later request still sends ver=5, so a string
    // version is kept and passed on as written.
    http.body = R"({"success": true, "data": {"ver": "5", "servers": [{"name": "a", "host": "h"}]}})";
    ASSERT_TRUE(FetchServerAddressList(QString()));
    const QByteArray good = cache();
    // A 500 status is a failed fetch; the status goes back to 200 so the bodies below are judged
    // on their content alone.
    http.status = 500;
    EXPECT_FALSE(FetchServerAddressList(QString()));
    http.status = 200;
    // HTML, an empty body, an array, success without data, and success given as the string "true"
    // must each leave the cache byte for byte as it was; the return value is not checked here.
    for (const char* body : {"<html>oops</html>", "", "[1,2]", "{\"success\": true}", "{\"success\": \"true\", \"data\": {}}"}) {
        http.body = body;
        FetchServerAddressList(QString());
        EXPECT_EQ(cache(), good) << body;
    }
    // A reply beyond the size limit is refused, however well-formed.
    http.body = R"({"success": true, "data": {"ver": 6, "pad": ")" + std::string(kMaxDirectoryReply, 'x') + R"("}})";
    // The padding makes the body longer than kMaxDirectoryReply though it is valid JSON, so the
    // size limit, not the parser, turns it away.
    EXPECT_FALSE(FetchServerAddressList(QString()));
    EXPECT_EQ(cache(), good);
    // The refused request was still made with the cached ver=5, so the limit is applied to the
    // reply once it arrives.
    EXPECT_EQ(http.paths().back(), "/serverinfo/server-address-checker.php?ver=5");
    // A cache that is no object sends nothing at all.
    QFile f(ServerAddressCachePath());
    // The cache is overwritten with text that does not parse as a JSON object.
    f.open(QIODevice::WriteOnly);
    f.write("not json");
    f.close();
    const size_t asked = http.paths().size();
    // With such a cache the fetch returns false before any request: the count of paths the server
    // saw stays the same.
    EXPECT_FALSE(FetchServerAddressList(QString()));
    EXPECT_EQ(http.paths().size(), asked);
    // Reading the broken cache loads no hosts, so the name a, once held by the good reply, is no
    // longer found.
    ReadServerAddressFile();
    EXPECT_EQ(GetServerAddress(QStringLiteral("a")), QString());
}

// ---- Mail ---------------------------------------------------------------------------------------

TEST(Mail, MessageHeadersAreEncodedAndCannotBeInjected)
{
    kw::net::MailMessage m;
    m.from = {QStringLiteral("홍대표"), QStringLiteral("boss@example.com")};
    m.to = {{QStringLiteral("Kim \"K\""), QStringLiteral("kim@example.com")}};
    m.subject = QStringLiteral("2024-05월 급여 명세서");
    m.body = QStringLiteral("첫 줄\n둘째 줄");
    // A fixed time keeps the built bytes independent of the clock.
    const QByteArray msg = kw::net::buildMailMessage(m, QDateTime(QDate(2024, 6, 10), QTime(9, 0)));
    // A non-ASCII display name goes out as one UTF-8 base64 encoded word, followed by the address
    // in angle brackets.
    EXPECT_TRUE(msg.contains("From: =?UTF-8?B?" + QStringLiteral("홍대표").toUtf8().toBase64() + "?= <boss@example.com>\r\n"));
    // An ASCII name holding quotes is sent as a quoted string, each inner quote escaped with a
    // backslash.
    EXPECT_TRUE(msg.contains("To: \"Kim \\\"K\\\"\" <kim@example.com>\r\n"));
    EXPECT_TRUE(msg.contains("Subject: =?UTF-8?B?"));
    // The body's bare LF is turned into CR LF before the base64 encoding, as the expected text
    // shows.
    EXPECT_TRUE(msg.contains(QStringLiteral("첫 줄\r\n둘째 줄").toUtf8().toBase64()));
    // A subject with CR LF would start a header line of its own; sendMail must refuse it, with ok
    // false and code -1.
    m.subject = QStringLiteral("x\r\nBcc: evil@example.com");
    const kw::net::SmtpResult r = kw::net::sendMail({QStringLiteral("127.0.0.1"), 1}, m);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.code, -1);
    // The quotes around a display name are stripped and the blank inside it is kept.
    EXPECT_EQ(kw::net::parseMailAddress(QStringLiteral("\"이 름\" <a@b.c>")).name, QStringLiteral("이 름"));
}

TEST(Mail, CharsetFollowsTheServerName)
{
    // The server name is compared case-sensitively: only the lowercase spelling gets UTF-8, and
    // the same host in capitals gets ks_c_5601-1987.
    EXPECT_EQ(MailBodyCharset(QStringLiteral("smtp.daum.net")), QByteArray("UTF-8"));
    EXPECT_EQ(MailBodyCharset(QStringLiteral("SMTP.DAUM.NET")), QByteArray("ks_c_5601-1987"));
}

TEST(Mail, EveryMailHasAMessageIdAndEncodedWordsStayWithin75Characters)
{
    kw::net::MailMessage m;
    m.from = {QStringLiteral("홍대표"), QStringLiteral("boss@example.com")};
    // The emoji sits between two runs of Hangul, so a split of its four UTF-8 bytes across two
    // encoded words would show up in the decoder below.
    m.to = {{QStringLiteral("가나다라마바사아자차카타파하") + QStringLiteral("😀") + QStringLiteral("가나다라마바사아자차카타파하"),
             QStringLiteral("kim@example.com")}};
    // 40 Hangul characters are 120 UTF-8 bytes, 160 base64 characters, far more than one
    // 75-character encoded word can carry, so the subject must be split into several words.
    m.subject = QString(40, QChar(u'급'));
    const QByteArray msg = kw::net::buildMailMessage(m, QDateTime(QDate(2024, 6, 10), QTime(9, 0)));
    // The second message is built for the same second, so differing ids show the Message-ID does
    // not come from the time alone.
    const QByteArray again = kw::net::buildMailMessage(m, QDateTime(QDate(2024, 6, 10), QTime(9, 0)));
    // The id's local part has no angle brackets, at sign or blanks, and its domain is example.com,
    // the domain both addresses share.
    const QRegularExpression id(QStringLiteral("\r\nMessage-ID: <[^<>@\\s]+@example\\.com>\r\n"));
    const QRegularExpressionMatch a = id.match(QString::fromLatin1(msg)), b = id.match(QString::fromLatin1(again));
    ASSERT_TRUE(a.hasMatch());
    ASSERT_TRUE(b.hasMatch());
    EXPECT_NE(a.captured(), b.captured());   // two mails of the same second differ

    // Each encoded word within 75 characters, folded onto continuation lines; decoded together
    // they give the text back, no character split between two words.
    const auto decoded = [](const QByteArray& field) {
        QString text;
        const QRegularExpression word(QStringLiteral("=\\?UTF-8\\?B\\?([A-Za-z0-9+/=]*)\\?="));
        for (auto it = word.globalMatch(QString::fromLatin1(field)); it.hasNext();) {
            const auto w = it.next();
            EXPECT_LE(w.capturedLength(), 75);
            const QByteArray bytes = QByteArray::fromBase64(w.captured(1).toLatin1());
            // A word that ended inside a multi-byte character would decode to a replacement
            // character and encode back to different bytes.
            EXPECT_EQ(QString::fromUtf8(bytes).toUtf8(), bytes);   // whole characters only
            text += QString::fromUtf8(bytes);
        }
        return text;
    };
    const qsizetype subject = msg.indexOf("Subject: "), to = msg.indexOf("To: ");
    // Each line of the folded Subject, up to the Message-ID header, is at most 76 characters once
    // its CR and leading fold blank are trimmed.
    for (const QByteArray& line : msg.mid(subject, msg.indexOf("\r\nMessage-ID") - subject).split('\n'))
        EXPECT_LE(line.trimmed().size(), 76) << line.constData();
    EXPECT_EQ(decoded(msg.mid(subject, msg.indexOf("\r\nMessage-ID") - subject)), m.subject);
    // The To field is decoded up to the address, so the name must come back whole around the
    // emoji.
    EXPECT_EQ(decoded(msg.mid(to, msg.indexOf("<kim@") - to)), m.to[0].name);
    // Plain ASCII text is passed through without encoding.
    EXPECT_EQ(kw::net::encodeHeaderText(QStringLiteral("Pay 2024-05")), QByteArray("Pay 2024-05"));
}

TEST(Mail, OnlyPlainAddressesAreUsedAndOthersAreRefusedBeforeConnecting)
{
    struct Case {
        const char* address;
        bool plain;
    } cases[] = {
        {"kim@example.com", true},
        {"k.im+pay@mail.example.co.kr", true},
        {"kim@example.com> NOTIFY=SUCCESS ORCPT=rfc822;x", false},
        {"kim@example.com>", false},
        {"<kim@example.com>", false},
        {"kim @example.com", false},
        {"\"kim\"@example.com", false},
        {"kim@example.com,lee@example.com", false},
        {"kim@exa\tmple.com", false},
        {"kim@@example.com", false},
        {"kim@", false},
        {"@example.com", false},
        {"kim@example..com", false},
        {"kim@-example.com", false},
        {"김@example.com", false},
        {"kim", false},
    };
    // Only a bare local@domain passes: brackets, blanks, tabs, quotes, commas, a doubled at sign
    // or dot, an empty side, a domain starting with a hyphen, or non-ASCII each make an address
    // fail.
    for (const Case& c : cases)
        EXPECT_EQ(kw::net::isPlainMailAddress(QString::fromUtf8(c.address)), c.plain) << c.address;

    SmtpRecorder smtp;
    kw::net::MailMessage m;
    m.from = {QString(), QStringLiteral("boss@example.com")};
    // This address closes the angle bracket early and adds SMTP parameters; sendMail must refuse
    // it with code -1, and the recorder's empty dialogue shows nothing reached the server.
    m.to = {{QString(), QStringLiteral("kim@example.com> NOTIFY=SUCCESS ORCPT=rfc822;x")}};
    m.subject = QStringLiteral("s");
    const kw::net::SmtpResult r = kw::net::sendMail({QStringLiteral("127.0.0.1"), smtp.port()}, m);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.code, -1);
    EXPECT_TRUE(smtp.dialogue().empty());
}

// The send of CDOSendMail against a recording server: the lines it got, whether any began "AUTH".
struct MailRun {
    // What CDOSendMail returned.
    bool sent = false;
    // True when any line the server got starts with AUTH, in any letter case.
    bool auth = false;
    // True when any line starts with MAIL FROM, which shows whether a message envelope was begun.
    bool mailFrom = false;
    // True when any line holds the password in either of the two spellings searched for below.
    bool password = false;
};
// Points CDOSetServer at the recorder's port with the given account and a fixed password, sends
// one mail and scans the dialogue; an empty account means no login.
MailRun sendThrough(SmtpRecorder& smtp, const QString& account)
{
    CDOSetServer(QStringLiteral("127.0.0.1"), account, QStringLiteral("secret"), QString::number(smtp.port()), 0);
    MailRun run;
    run.sent = CDOSendMail(QStringLiteral("\"김(철수)\" <kim@example.com>"), QStringLiteral("\"회사\" <boss@example.com>"),
                           QStringLiteral("제목"), QStringLiteral("본문"), QString(), QString());
    for (const std::string& l : smtp.dialogue()) {
        // An upper-case copy lets the verbs match however the client spells them; the password
        // search uses the line as sent.
        std::string up = l;
        for (char& c : up)
            c = char(toupper(c));
        // rfind with position 0 only tests the start of the line.
        run.auth = run.auth || up.rfind("AUTH", 0) == 0;
        run.mailFrom = run.mailFrom || up.rfind("MAIL FROM", 0) == 0;
        run.password = run.password || l.find("secret") != std::string::npos || l.find("c2VjcmV0") != std::string::npos;
    }
    return run;
}

TEST(Mail, WithALoginTheConnectionMustBeEncryptedElseNothingGoesOut)
{
    TestEnv env;
    struct Case {
        const char* what;
        bool offerStartTls, refuseStartTls;
    } cases[] = {
        {"no STARTTLS offered", false, false},
        {"STARTTLS answered 454", true, true},
    };
    // Both cases leave the client without an encrypted channel: STARTTLS is either not offered or
    // answered 454. With a login configured, nothing may follow: no AUTH, no MAIL FROM, no
    // password.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SmtpRecorder smtp;
        smtp.offerStartTls = c.offerStartTls;
        smtp.refuseStartTls = c.refuseStartTls;
        // Boxes are counted before each case, so exactly one new box is expected per refused send.
        const int boxes = env.boxes().count();
        const MailRun run = sendThrough(smtp, QStringLiteral("user"));
        EXPECT_FALSE(run.sent);
        EXPECT_FALSE(run.auth);
        EXPECT_FALSE(run.mailFrom);
        EXPECT_FALSE(run.password);
        EXPECT_TRUE(smtp.mails().empty());
        ASSERT_EQ(env.boxes().count(), boxes + 1);
        // The box says an encrypted connection is needed and must not repeat the password.
        EXPECT_TRUE(env.boxes().last().text.contains(QStringLiteral("암호화 연결")));
        EXPECT_FALSE(env.boxes().last().text.contains(QStringLiteral("secret")));
    }

    // A server that offers STARTTLS gets no login before the TLS handshake (this one then hangs up).
    SmtpRecorder tls;
    tls.offerStartTls = true;
    const MailRun handshake = sendThrough(tls, QStringLiteral("user"));
    EXPECT_FALSE(handshake.sent);
    EXPECT_FALSE(handshake.auth);
    EXPECT_FALSE(handshake.password);
    // The exact line STARTTLS is required, not a prefix, to show the client asked for the upgrade
    // before anything else.
    bool startTls = false;
    for (const std::string& l : tls.dialogue())
        startTls = startTls || l == "STARTTLS";
    EXPECT_TRUE(startTls);

    // Without a login a plain server may be used.
    SmtpRecorder plain;
    // With an empty account the plain server gets the mail and no AUTH line is sent.
    const MailRun open = sendThrough(plain, QString());
    EXPECT_TRUE(open.sent);
    EXPECT_FALSE(open.auth);
    ASSERT_EQ(plain.mails().size(), 1u);
    // The envelope recipient is the bare address in brackets, taken out of the quoted name with
    // its parentheses.
    EXPECT_EQ(plain.mails()[0].to[0], "<kim@example.com>");
    // The body of this send is declared in the ks_c_5601-1987 charset.
    EXPECT_NE(plain.mails()[0].data.find("charset=\"ks_c_5601-1987\""), std::string::npos);

    // No "@": refused before any connection.
    EXPECT_FALSE(CDOSendMail(QStringLiteral("\"김철수\""), QStringLiteral("<boss@example.com>"), QStringLiteral("s"),
                             QStringLiteral("b"), QString(), QString()));
    // The box puts the rejected address after a blank line, as written by the caller.
    EXPECT_EQ(env.boxes().last().text, QStringLiteral("받는사람 메일주소가 잘못되었습니다.\n\n\"김철수\""));
}

// ---- The mailed statement ---------------------------------------------------------------------------

class MailedTest : public ::testing::Test {
protected:
    // Sets the rates and remarks the expected lines rely on: code 2 at 4.5% gives 2,000,000 x 4.5%
    // = 90,000, printed with its remark in brackets.
    void SetUp() override
    {
        env.setToday(QDate(2024, 6, 10));
        // The rates and remarks of the worked examples (a new database starts with later ones).
        for (const char* sql : {"UPDATE gejung SET ipercent = 4.5, bigo = '기준소득월액*4.5%' WHERE code = 2",
                                "UPDATE gejung SET ipercent = 3.43, bigo = '과세임금*3.43%' WHERE code = 3",
                                "UPDATE gejung SET ipercent = 0.8, bigo = '과세임금*0.8%' WHERE code = 4",
                                "UPDATE gejung SET ipercent = 11.52, bigo = '건강보험*11.52%' WHERE slist = '요양보험'"})
            ExecuteSQL(QString::fromUtf8(sql));
        Seed::Company co;
        // The company's closing words end the statement text, as the first test checks.
        co.words = QStringLiteral("수고하셨습니다.");
        Seed::company(co);
        dept = Seed::department(QStringLiteral("영업부"));
        // The meal and duty accounts are both made with the fifth argument true; their 200,000 and
        // 90,000 are the 290,000 of regular allowances in the hourly-rate line.
        meal = Seed::account(QStringLiteral("식대"), QString(), 0, false, true, 1);
        duty = Seed::account(QStringLiteral("직책수당"), QStringLiteral("직책별 지급"), 0, false, true, 0);
    }
    // Each employee is in the one department with a monthly base of 2,000,000 and regularPay set.
    long employee(const QString& name, const QString& email)
    {
        Seed::Staff s;
        s.name = name;
        s.email = email;
        s.department = dept;
        s.basicMon = 2000000;
        s.regularPay = true;
        return Seed::staff(s);
    }
    // Every record has the same amounts: base 2,000,000, bonus 100,000, meal 200,000, duty 90,000,
    // account 2 at 90,000 and account 5 at 19,520.
    long record(long staff, const QString& month = QStringLiteral("2024-05"))
    {
        Seed::PayRecord p;
        p.staff = staff;
        p.month = month;
        p.basic = 2000000;
        p.bonus = 100000;
        p.workingDays = 21.5;
        p.workingTimes = 209;
        p.payDate = QStringLiteral("2024-06-05");
        p.lines = {{meal, 200000}, {duty, 90000}, {2, 90000}, {5, 19520}};
        return Seed::payRecord(p);
    }
    TestEnv env{true};
    // Codes SetUp fills in; 0 until it runs.
    long dept = 0, meal = 0, duty = 0;
};

TEST_F(MailedTest, StatementTextLaysTheRecordOutInByteColumns)
{
    const long code = record(employee(QStringLiteral("김철수"), QStringLiteral("kim@example.com")));
    const StatementText st = MakePayStatementText(code);
    ASSERT_TRUE(st.ok()) << st.error.toStdString();
    EXPECT_EQ(st.month, QStringLiteral("2024-05"));
    const QStringList lines = st.text.split(QStringLiteral("\r\n"));
    EXPECT_TRUE(st.text.endsWith(QStringLiteral("수고하셨습니다.\r\n")));
    EXPECT_EQ(lines[0], QStringLiteral("[김철수]2024-05   명세서"));
    EXPECT_EQ(lines[2], QStringLiteral("▶급여지급일:2024-06-05"));
    EXPECT_EQ(lines[4], QString(55, '-'));
    EXPECT_EQ(lines[5], QStringLiteral("▶사원명:김철수   ▶메일주소:kim@example.com"));
    EXPECT_EQ(lines[6], QStringLiteral("▶부서명:영업부   ▶입사일자:2020-03-02"));
    EXPECT_EQ(lines[10], QStringLiteral("▶근  로  일  수:          22"));   // 21.5 to the even 22
    // (2,000,000 + 290,000 regular allowances) / 209 = 10,956.9 -> 10,957
    EXPECT_TRUE(lines.contains(QStringLiteral("▶통  상  시  급:      10,957")));
    // The basis line pads its label with 11 blanks and right-aligns the amount in 12 columns:
    // three blanks and 2,000,000 make 12.
    EXPECT_TRUE(lines.contains(QStringLiteral("▶월급:") + QString(11, ' ') + QStringLiteral("   2,000,000")));
    EXPECT_TRUE(lines.contains(QStringLiteral("▶봉급:           ") + LPad(QStringLiteral("2,000,000"), 12, QStringLiteral(" "))));
    // Item labels are padded with rpad to 18, amounts right-aligned to 12, and an account's remark
    // follows the amount in brackets when it has one.
    EXPECT_TRUE(lines.contains(rpad(QStringLiteral("1.상여금:"), 18, QStringLiteral(" ")) + QStringLiteral("     100,000")));
    EXPECT_TRUE(lines.contains(rpad(QStringLiteral("2.직책수당:"), 18, QStringLiteral(" ")) + QStringLiteral("      90,000[직책별 지급]")));
    EXPECT_TRUE(lines.contains(rpad(QStringLiteral("1.식대:"), 18, QStringLiteral(" ")) + QStringLiteral("     200,000")));
    EXPECT_TRUE(lines.contains(rpad(QStringLiteral("1.국민연금:"), 18, QStringLiteral(" ")) + QStringLiteral("      90,000[기준소득월액*4.5%]")));
    // 90,000 + 19,520 = 109,520 deducted, written with a minus since it comes off the pay.
    EXPECT_TRUE(lines.contains(rpad(QStringLiteral("▶공제합계:"), 18, QStringLiteral(" ")) + QStringLiteral("    -109,520")));
    // With nothing left undeducted, the 미공제내역 section is left out altogether.
    EXPECT_FALSE(st.text.contains(QStringLiteral("▶미공제내역")));

    // A record without lines has its statement, with empty lists; a record or an employee that is
    // gone has none.
    Seed::PayRecord empty;
    // A record with only a base pay and no lines.
    empty.staff = employee(QStringLiteral("빈자료"), QStringLiteral("e@example.com"));
    empty.month = QStringLiteral("2024-05");
    empty.basic = 900000;
    const long bare = Seed::payRecord(empty);
    const StatementText made = MakePayStatementText(bare);
    ASSERT_TRUE(made.ok()) << made.error.toStdString();
    // The empty deduction list keeps its heading, followed at once by the basic deduction total
    // line.
    EXPECT_TRUE(made.text.contains(QStringLiteral("▶공제내역\r\n") + rpad(QStringLiteral("▶기본공제합계:"), 18, QStringLiteral(" "))));
    // The net pay is the base alone, 900,000.
    EXPECT_TRUE(made.text.contains(rpad(QStringLiteral("▶실지급액:"), 18, QStringLiteral(" ")) + QStringLiteral("     900,000")));
    // A code with no record behind it gives no statement.
    EXPECT_FALSE(MakePayStatementText(bare + 1000).ok());
    // Deleting the employee makes the same record fail: the statement needs both the record and
    // its employee.
    ExecuteSQL(QStringLiteral("DELETE FROM staff WHERE code = %1").arg(empty.staff));
    EXPECT_FALSE(MakePayStatementText(bare).ok());
}

// Every allowance the record pays stands in a list of the mail and every list adds up to its
// total: type 4 (all but the national pension) and type 3 (income tax and employment insurance
// only) under 수당내역, type 3 taken out of the non-taxable total that the record counts it in, and
// the national pension not deducted on a type-4 allowance under 미공제내역.
TEST_F(MailedTest, EveryListOfTheStatementAddsUpToItsTotal)
{
    const long research = Seed::account(QStringLiteral("연구수당"), QString(), 0, false, false, 4);
    const long licence = Seed::account(QStringLiteral("자격수당"), QStringLiteral("자격별"), 0, false, false, 3);
    const long gift = Seed::account(QStringLiteral("경조금"), QString(), 0, false, false, 2);
    Seed::PayRecord p;
    p.staff = employee(QStringLiteral("김철수"), QStringLiteral("kim@example.com"));
    p.month = QStringLiteral("2024-05");
    p.basic = 2000000;
    p.bonus = 100000;
    p.companyCost = 2250;   // the pension difference of 연구수당
    p.lines = {{duty, 100000}, {research, 50000}, {licence, 30000}, {meal, 200000}, {gift, 25000}, {2, 90000}, {5, 19520}};
    const StatementText st = MakePayStatementText(Seed::payRecord(p));
    ASSERT_TRUE(st.ok()) << st.error.toStdString();
    const QStringList lines = st.text.split(QStringLiteral("\r\n"));
    const QString pad = QStringLiteral(" ");
    // Allowances are numbered in list order after the bonus, which is item 1: duty 2, research 3,
    // licence 4.
    EXPECT_TRUE(lines.contains(rpad(QStringLiteral("3.연구수당:"), 18, pad) + QStringLiteral("      50,000")));
    EXPECT_TRUE(lines.contains(rpad(QStringLiteral("4.자격수당:"), 18, pad) + QStringLiteral("      30,000[자격별]")));
    // The uncollected pension is item 2 of its list, after the gift.
    EXPECT_TRUE(lines.contains(rpad(QStringLiteral("2.국민연금 미공제:"), 18, pad) + QStringLiteral("       2,250")));
    const struct {
        QString heading, total;
        QStringList names;
        double amount;
    } lists[] = {
        {QStringLiteral("▶수당내역"), QStringLiteral("▶수당합계:"),
         {QStringLiteral("상여금"), QStringLiteral("직책수당"), QStringLiteral("연구수당"), QStringLiteral("자격수당")}, 280000},
        {QStringLiteral("▶비과세내역"), QStringLiteral("▶비과세합계:"), {QStringLiteral("식대")}, 200000},
        {QStringLiteral("▶미공제내역"), QStringLiteral("▶미공제합계:"), {QStringLiteral("경조금"), QStringLiteral("국민연금 미공제")}, 27250},
    };
    // Each list must name exactly these items in order, and both the sum of its lines and its
    // written total must equal the amount: 100,000 bonus + 100,000 + 50,000 + 30,000 = 280,000;
    // the meal's 200,000 alone; 25,000 + 2,250 = 27,250.
    for (const auto& l : lists) {
        SCOPED_TRACE(l.heading.toStdString());
        const kwtest::StatementList list = kwtest::ReadStatementList(lines, l.heading, l.total);
        ASSERT_TRUE(list.found);
        EXPECT_EQ(list.names, l.names) << list.names.join(QLatin1Char('/')).toStdString();
        EXPECT_EQ(list.sum, l.amount);
        EXPECT_EQ(list.total, l.amount);
    }
    // 봉급, 수당합계 and 비과세합계 make 봉급합계.
    EXPECT_TRUE(lines.contains(rpad(QStringLiteral("▶봉급합계:"), 18, pad) + QStringLiteral("   2,480,000")));
}

TEST_F(MailedTest, ThreeTickedRecordsGiveThreeMailsAndARefusedOneStaysUnsent)
{
    SmtpRecorder smtp;
    // The recorder rejects this recipient, so the second mail fails at the server while the others
    // go through.
    smtp.refused = {"lee@example.com"};
    kwmail::useLoopbackRelay(smtp.port());
    const long kim = employee(QStringLiteral("김철수"), QStringLiteral("kim@example.com"));
    const long lee = employee(QStringLiteral("이영희"), QStringLiteral("lee@example.com"));
    const long park = employee(QStringLiteral("박민수"), QStringLiteral("park@example.com"));
    // One address has no at sign and one smuggles SMTP parameters; the check turns both away,
    // listing their names in bad.
    const long nomail = employee(QStringLiteral("주소없음"), QStringLiteral("nomail"));
    const long smuggler = employee(QStringLiteral("최추가"), QStringLiteral("choi@example.com> NOTIFY=SUCCESS ORCPT=rfc822;x"));
    const long a = record(kim), b = record(lee), c = record(park, QStringLiteral("2024-04")), d = record(nomail),
               e = record(smuggler);

    PayStatementMailer m;
    // Six record,staff pairs joined by semicolons; the last matches no record, and the count of 3
    // below shows it is not counted.
    m.setPayCode(QStringLiteral("%1,%2;%3,%4;%5,%6;%7,%8;%9,%10;9999,9999")
                     .arg(a).arg(kim).arg(b).arg(lee).arg(c).arg(park).arg(d).arg(nomail).arg(e).arg(smuggler));
    ASSERT_TRUE(m.Email_Setting());
    QString bad;
    QStringList notMade;
    // Three are ready to send: kim, lee and park.
    EXPECT_EQ(m.EMail_Info_Chk(&bad, &notMade), 3);
    EXPECT_EQ(bad, QStringLiteral("주소없음, 최추가"));
    // Each mail is marked as soon as it is out: before each next mail the ones sent are marked.
    QList<int> markedBefore;
    // The callback runs before each mail and notes how many records are marked at that moment.
    EXPECT_EQ(m.Email_Sending([&](const QString&) {
                  markedBefore << GetSQLValue(QStringLiteral("SELECT COUNT(*) FROM paylist WHERE emaildate <> ''")).toInt();
              }),
              2);
    // 0 before the first mail, 1 before the second, still 1 before the third since lee's refused
    // mail is not marked; the run reports 2 sent.
    EXPECT_EQ(markedBefore, (QList<int>{0, 1, 1}));
    // m_bMailOK stays true although one recipient was refused.
    EXPECT_TRUE(m.m_bMailOK);
    const auto sentDate = [](long code) {
        return GetSQLValue(QStringLiteral("SELECT emaildate FROM paylist WHERE code = %1").arg(code)).toString();
    };
    // Marks carry the test's today, 2024-06-10.
    EXPECT_EQ(sentDate(a), QStringLiteral("2024-06-10"));
    EXPECT_EQ(sentDate(b), QString());   // refused recipient: not marked
    EXPECT_EQ(sentDate(c), QStringLiteral("2024-06-10"));
    const auto mails = smtp.mails();
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(mails[0].to[0], "<kim@example.com>");
    EXPECT_EQ(mails[1].to[0], "<park@example.com>");
    // Decodes the first encoded word after Subject; these short subjects each fit in one word.
    const auto subjectOf = [](const std::string& data) {
        const size_t at = data.find("Subject: =?UTF-8?B?") + 19;
        return QString::fromUtf8(QByteArray::fromBase64(QByteArray::fromStdString(data.substr(at, data.find("?=", at) - at))));
    };
    EXPECT_EQ(subjectOf(mails[0].data), QStringLiteral("2024-05월 급여 명세서"));
    // Each subject carries its own record's month, so park's April record gives an April subject.
    EXPECT_EQ(subjectOf(mails[1].data), QStringLiteral("2024-04월 급여 명세서"));
    // The body is the statement in code page 949.
    const size_t body = mails[0].data.find("\r\n\r\n") + 4;
    QByteArray b64;
    for (const QByteArray& l : QByteArray::fromStdString(mails[0].data.substr(body)).split('\n'))
        b64 += l.trimmed();
    // Decoded from code page 949, the body equals the statement text made for the same record.
    EXPECT_EQ(kw::text::fromAnsi(QByteArray::fromBase64(b64)), MakePayStatementText(a).text);
    // No line of the dialogue holds the password string these tests use.
    for (const std::string& l : smtp.dialogue())
        EXPECT_EQ(l.find("secret"), std::string::npos);
}

// Records marked by one call are written in one commit; a mark the database refuses stays unwritten
// alone and the others of the call stand. (The e-mail run marks each mail by itself as it goes out:
// ThreeTickedRecordsGiveThreeMailsAndARefusedOneStaysUnsent.)
TEST_F(MailedTest, MarksOfOneCallAreOneCommitAndARefusedMarkFailsAlone)
{
    const long kim = employee(QStringLiteral("김철수"), QStringLiteral("kim@example.com"));
    const long a = record(kim), b = record(kim, QStringLiteral("2024-04")), c = record(kim, QStringLiteral("2024-03"));
    // The trigger aborts only the update of record b, with the message refused.
    const QByteArray trigger = QStringLiteral("CREATE TRIGGER refuse_mark BEFORE UPDATE OF emaildate ON paylist "
                                              "WHEN NEW.code = %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                   .arg(b)
                                   .toUtf8();
    ASSERT_EQ(sqlite3_exec(g_cnMain->handle(), trigger.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    int commits = 0;
    // The hook counts commits on the main connection while the marks are written; it is removed
    // right after so later statements are not counted.
    sqlite3_commit_hook(g_cnMain->handle(), [](void* n) { ++*static_cast<int*>(n); return 0; }, &commits);
    // Three records asked for, b refused: 2 marked, and the count below shows they share one
    // commit.
    EXPECT_EQ(PayStatementMailer::SetEmailDates({a, b, c}), 2);
    sqlite3_commit_hook(g_cnMain->handle(), nullptr, nullptr);
    EXPECT_EQ(commits, 1);
    const auto sentDate = [](long code) {
        return GetSQLValue(QStringLiteral("SELECT emaildate FROM paylist WHERE code = %1").arg(code)).toString();
    };
    EXPECT_EQ(sentDate(a), QStringLiteral("2024-06-10"));
    EXPECT_EQ(sentDate(b), QString());
    EXPECT_EQ(sentDate(c), QStringLiteral("2024-06-10"));
    // An empty list marks nothing and returns 0.
    EXPECT_EQ(PayStatementMailer::SetEmailDates({}), 0);
}

TEST_F(MailedTest, SettingsSayWhatIsMissing)
{
    PayStatementMailer m;
    EXPECT_FALSE(m.Email_Setting());   // the relay without its settings
    EXPECT_TRUE(env.boxes().last().text.contains(QStringLiteral("메일 중계 서버")));
    // While nothing is set, the summary reports that no server is configured.
    EXPECT_TRUE(MailServerSummary().startsWith(QStringLiteral("메일 서버가 설정되지 않았습니다.")));
    const auto set = [](const char* key, const QString& v) {
        kw::settings::SaveSetting(g_sAppTitle, QStringLiteral("Config"), QString::fromLatin1(key), v);
    };
    set("SMTP_TYPE", QStringLiteral("1"));
    // Type 1 without a password fails with a box asking for one.
    EXPECT_FALSE(m.Email_Setting());
    EXPECT_EQ(env.boxes().last().text, QStringLiteral(" 환경설정에서 비밀번호를 입력 하십시요."));
    set("SMTP_URL", QStringLiteral("smtp.example.com"));
    set("SMTP_PORT", QStringLiteral("587"));
    // Once SMTP_URL and SMTP_PORT are set, the summary shows them as host:port.
    EXPECT_EQ(MailServerSummary(), QStringLiteral("메일 서버: smtp.example.com:587"));
    // The relay, once its settings are there, is used on its own port without SSL.
    set("SMTP_TYPE", QStringLiteral("0"));
    set("SMTP_RELAY_HOST", QStringLiteral("relay.example.com"));
    set("SMTP_RELAY_EMAIL", QStringLiteral("pay@example.com"));
    set("SMTP_RELAY_ID", QStringLiteral("kw"));
    set("SMTP_RELAY_PWD", QStringLiteral("c2VjcmV0"));
    ASSERT_TRUE(m.Email_Setting());
    EXPECT_EQ(m.senderAddress(), QStringLiteral("pay@example.com"));
    // No setting given in this test supplies the sender's name.
    EXPECT_EQ(m.senderName(), QStringLiteral("홍대표"));
    EXPECT_EQ(CurrentMailServer(), QStringLiteral("relay.example.com"));
    // The relay gets port 25 though no SMTP_RELAY_PORT was set here.
    EXPECT_EQ(CurrentMailPort(), QStringLiteral("25"));
    EXPECT_FALSE(CurrentMailSsl());
    // For the relay the summary names the service, not the relay host.
    EXPECT_EQ(MailServerSummary(), QStringLiteral("메일 서버: 케이더블유소프트 서버"));
}

// ---- Text-message hand-off ------------------------------------------------------------------------

TEST(SmsHandOff, StartsTheSenderWithTheListOrZero)
{
    TestEnv env;
    QList<kw::os::LaunchRequest> started;
    // The handler records each launch request instead of starting a program and reports success.
    kw::os::setLaunchHandler([&](const kw::os::LaunchRequest& r) {
        started << r;
        return kw::os::LaunchResult{true, 0, 1};
    });
    const QList<TelRow> rows = {{true, QStringLiteral("가나"), QStringLiteral("010-1111-2222")}};
    // With no sender path in the settings the hand-off fails with a not-found box.
    EXPECT_FALSE(TransFromRows(rows, 0));   // no sender anywhere
    EXPECT_EQ(env.boxes().last().text, QStringLiteral("문자전송 실행파일을 찾을 수 없습니다."));
    // The second argument 1 is refused with a not-supported box.
    EXPECT_FALSE(TransFromRows(rows, 1));
    EXPECT_EQ(env.boxes().last().text, QStringLiteral("팩스,음성은 현재 지원하지 않은 기능입니다."));

    const QString folder = env.homeFolder() + QStringLiteral("/sms");
    QDir().mkpath(folder);
    // The folder is registered but holds no executable yet, so the call still fails with a
    // different box.
    kw::settings::SaveSetting(QStringLiteral("키웬SMS"), QStringLiteral("환경설정"), QStringLiteral("AppPath"), folder);
    EXPECT_FALSE(TransFromRows(rows, 0));
    EXPECT_TRUE(env.boxes().last().text.startsWith(QStringLiteral("문자전송 프로그램을 찾을 수 없습니다.")));
    QFile exe(folder + QStringLiteral("/ZIVEZ.exe"));
    exe.open(QIODevice::WriteOnly);
    exe.close();
    // Once the executable exists, even empty, the launcher is asked to start it with the list file
    // of the same folder as its only argument and that folder as working directory.
    EXPECT_TRUE(TransFromRows(rows, 0));
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0].program, folder + QStringLiteral("/ZIVEZ.exe"));
    EXPECT_EQ(started[0].arguments, QStringList{folder + QStringLiteral("/ExternTelNo.txt")});
    EXPECT_EQ(started[0].workingFolder, folder);

    // The queued answer goes to the box that warns nothing is ticked, and the run goes on.
    env.boxes().queue(6);   // nothing ticked, start it anyway
    EXPECT_TRUE(TransFromRows({{false, QStringLiteral("x"), QStringLiteral("1")}}, 0));
    // With no ticked row the sender gets the argument 0 instead of a list file.
    EXPECT_EQ(started.last().arguments, QStringList{QStringLiteral("0")});
    EXPECT_EQ(env.boxes().last().title, QStringLiteral("SMS"));
    // The handler is reset so later tests do not see this test's recorder.
    kw::os::setLaunchHandler({});
}

TEST(SmsSearchDb, BirthdaysMatchInAnyYear)
{
    TestEnv env(true);
    env.setToday(QDate(2024, 5, 20));
    Seed::Staff a;
    a.name = QStringLiteral("오월생");
    a.birth = QStringLiteral("1990-05-15");
    a.hp = QStringLiteral("010-1");
    Seed::staff(a);
    Seed::Staff b;
    b.name = QStringLiteral("유월생");
    b.birth = QStringLiteral("1985-06-15");
    Seed::staff(b);
    SmsFilter f;
    f.kind = 3;
    f.period = 4;
    f.from = QStringLiteral("2024-05-01");
    f.to = QStringLiteral("2024-05-31");
    RecordsetPtr rs;
    // Birthdays are compared by month and day: the 1990 May birthday falls in the May 2024 range,
    // the June one does not.
    const kw::core::BoundQuery q = BuildSmsQuery(f);
    ASSERT_EQ(OpenBoundRecordset(rs, q.sql, q.values), 1);
    EXPECT_EQ(rs->text(QStringLiteral("hname")), QStringLiteral("오월생"));
    EXPECT_EQ(SmsNoteColumn(f), QStringLiteral("birth"));
    f.period = 0;   // any of the six dates: each condition takes its own two bound dates
    const kw::core::BoundQuery any = BuildSmsQuery(f);
    // Six conditions of two bound dates each make 12 values.
    EXPECT_EQ(any.values.size(), 12);
    ASSERT_EQ(OpenBoundRecordset(rs, any.sql, any.values), 1);
    EXPECT_EQ(rs->text(QStringLiteral("hname")), QStringLiteral("오월생"));
}

TEST(SmsSearchDb, FieldAndAmountFiltersFindTheRightRows)
{
    TestEnv env(true);
    // Every staff gets the same mobile number and a tel of its own, so a search on 0000 across
    // every field finds both.
    const auto staff = [](const QString& name, const QString& tel) {
        Seed::Staff s;
        s.name = name;
        s.hp = QStringLiteral("010-0000-0000");
        const long code = Seed::staff(s);
        ExecuteSQL(QStringLiteral("UPDATE staff SET tel = '%1' WHERE code = %2").arg(tel).arg(code));
        return code;
    };
    // A name with an apostrophe checks that a quote in the search text still matches.
    const long a = staff(QStringLiteral("O'Neil"), QStringLiteral("02-1234-5678"));
    const long b = staff(QStringLiteral("나머지"), QStringLiteral("02-999-0000"));
    // a has May at 1,500,000; b has May at 900,000 and April at 2,000,000.
    for (const auto& [staffCode, month, basic] : {std::tuple{a, "2024-05", 1500000.0}, std::tuple{b, "2024-05", 900000.0},
                                                  std::tuple{b, "2024-04", 2000000.0}}) {
        Seed::PayRecord p;
        p.staff = staffCode;
        p.month = QString::fromLatin1(month);
        p.basic = basic;
        Seed::payRecord(p);
    }
    const auto names = [](const SmsFilter& f) {
        QStringList out;
        RecordsetPtr rs;
        const kw::core::BoundQuery q = BuildSmsQuery(f);
        if (OpenBoundRecordset(rs, q.sql, q.values) > 0)
            for (; !rs->eof(); rs->moveNext())
                out << rs->text(QStringLiteral("hname"));
        return out;
    };
    SmsFilter f;
    f.kind = 2;
    f.field = 4;   // telephone: hp, tel or fax
    f.text = QStringLiteral("1234");
    // Only a's tel holds 1234.
    EXPECT_EQ(names(f), QStringList{QStringLiteral("O'Neil")});
    f.field = 1;
    f.text = QStringLiteral("O'N");
    EXPECT_EQ(names(f), QStringList{QStringLiteral("O'Neil")});
    f.text = QStringLiteral("'Ne") + QChar(0) + QStringLiteral("x");   // up to the NUL, anywhere in the field
    EXPECT_EQ(names(f), QStringList{QStringLiteral("O'Neil")});
    f.field = 0;   // every field
    f.text = QStringLiteral("0000");
    // 0000 is in both mobiles and in b's tel, giving two names.
    EXPECT_EQ(names(f).size(), 2);

    f = SmsFilter();
    f.kind = 4;
    f.amountKind = 2;   // base pay
    f.month = QStringLiteral("2024-05");
    f.amount = 1000000;
    // In May only a's base of 1,500,000 reaches 1,000,000; b's 900,000 falls short, and b's April
    // record lies outside the month.
    EXPECT_EQ(names(f), QStringList{QStringLiteral("O'Neil")});
    f.amount = 0;   // no amount: every record of every month
    // With no amount all three records match, b twice, so three names come back.
    EXPECT_EQ(names(f).size(), 3);
}

} // namespace
