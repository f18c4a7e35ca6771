// Long header values are folded at their blanks: no line of a sent message passes 998 characters
// (and none passes 78 here), and each display name and subject arrives whole once the lines are
// unfolded and its quoted string or encoded words are read back.
#include "LocalServer.h"
#include "platform/net/SmtpClient.h"
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The header's value, unfolded (CR LF before a blank removed), from a message as the server got it.
QString unfoldedHeader(const std::string& data, const char* name)
{
    const QString text = QString::fromStdString(data.substr(0, data.find("\r\n\r\n")));
    QString unfolded = text;
    unfolded.replace(QRegularExpression(QStringLiteral("\r\n(?=[ \t])")), QString());
    for (const QString& line : unfolded.split(QStringLiteral("\r\n")))
        if (line.startsWith(QString::fromLatin1(name) + QStringLiteral(": ")))
            return line.mid(int(strlen(name)) + 2);
    return QString();
}

// The text of a phrase: a quoted string, or encoded words (the blanks between them dropped).
QString phraseText(const QString& phrase)
{
    if (phrase.startsWith(u'"')) {
        QString out;
        for (qsizetype i = 1; i < phrase.size() - 1; ++i)
            out += phrase[i] == u'\\' ? phrase[++i] : phrase[i];
        return out;
    }
    QString out;
    const QRegularExpression word(QStringLiteral("=\\?UTF-8\\?B\\?([A-Za-z0-9+/=]*)\\?="));
    QByteArray bytes;
    for (auto it = word.globalMatch(phrase); it.hasNext();)
        bytes += QByteArray::fromBase64(it.next().captured(1).toLatin1());
    return bytes.isEmpty() ? phrase : QString::fromUtf8(bytes);
}

} // namespace

TEST(MailHeaderFold, LongNamesAndSubjectsFoldWithinTheLineLimitAndArriveWhole)
{
    QString words;
    while (words.size() < 1200)
        words += QStringLiteral("Payroll Department Seoul ");
    words = words.left(1200).trimmed();
    struct Case {
        const char* what;
        QString name, subject;
        bool plain;   // readable as it is: a quoted name, a plain subject, folded at the blanks
    } cases[] = {
        {"1,200 ASCII characters with blanks", words, words, true},
        {"1,200 ASCII characters without a blank", QString(1200, u'x'), QString(1200, u'y'), false},
        {"a run of 300 blanks", QStringLiteral("A") + QString(300, u' ') + QStringLiteral("B \"q\" \\"),
         QStringLiteral("C") + QString(300, u' ') + QStringLiteral("D"), false},
        {"Korean", QString(400, u'김'), QString(400, u'급'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SmtpRecorder smtp;
        kw::net::MailMessage m;
        m.from = {c.name, QStringLiteral("boss@example.com")};
        m.to = {{c.name, QStringLiteral("kim@example.com")}};
        m.subject = c.subject;
        m.body = QStringLiteral("본문");
        const kw::net::SmtpResult r = kw::net::sendMail({QStringLiteral("127.0.0.1"), smtp.port()}, m);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        ASSERT_EQ(smtp.mails().size(), 1u);
        const std::string data = smtp.mails()[0].data;
        size_t at = 0;
        for (size_t end; (end = data.find("\r\n", at)) != std::string::npos; at = end + 2)
            EXPECT_LE(end - at, 78u) << data.substr(at, 100);
        for (const char* field : {"From", "To"}) {
            const QString value = unfoldedHeader(data, field);
            const qsizetype lt = value.lastIndexOf(u'<');
            ASSERT_GT(lt, 0) << field;
            EXPECT_EQ(value.startsWith(u'"'), c.plain) << field;
            EXPECT_EQ(phraseText(value.left(lt - 1)), c.name) << field;
        }
        EXPECT_EQ(phraseText(unfoldedHeader(data, "Subject")), c.subject);
        EXPECT_EQ(unfoldedHeader(data, "Subject").startsWith(QStringLiteral("=?")), !c.plain);
    }
}
