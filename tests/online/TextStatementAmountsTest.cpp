// The amounts of both text statements, the plain-text one the pay record list's 명세서 button writes
// and the one mailed to the employee, in the layout of every company and in the one company's: each
// amount at the decimals the windows show (금액소수점수), each list adding up to its total as written,
// a month with nothing deducted reading 0, and a refund month's deductions total reading as given back.
#include "LocalServer.h"
#include "MailTestSetup.h"
#include "StatementLists.h"
#include "TestEnv.h"
#include "builders/StatementBuilders.h"
#include "core/modGlobal.h"
#include "core/text/AnsiText.h"
#include "grid/modSpread60.h"
#include "online/PayStatementMailer.h"
#include "platform/os/Launcher.h"
#include "platform/settings/Registry.h"
#include "platform/spread/fpSpread.h"
#include "reports/PayStatementText.h"
#include "reports/ui/frmPaylist.h"
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace Seed = StatementSeed;

namespace {

// The figures a statement writes for a record, as the windows show them; nullptr: no such line.
struct Figures {
    const char* basis;        // the pay basis: monthly or annual pay
    const char* base;         // 급여 / 봉급
    const char* bonus;
    const char* allowances;   // 수당합계
    const char* nonTaxable;   // 비과세합계
    const char* gross;        // 급여합계 / 봉급합계
    const char* deductions;   // 공제합계
    const char* notDeducted;  // 미공제합계
    const char* net;          // 실지급액
};

struct Case {
    const char* what;
    int decimals;
    bool annual;              // an annual pay (the line the one company's layout words its own way)
    double payYear, basicMon, basic, bonus;
    QList<QPair<const char*, double>> lines;   // account name and amount
    Figures shown;
};

const Case kCases[] = {
    {"a month with nothing deducted, whole won", 0, false, 0, 1'000'000, 1'000'000, 100'000,
     {{"국민연금", 0}, {"소득세", 0}},
     {"1,000,000", "1,000,000", "100,000", "100,000", "0", "1,100,000", "0", nullptr, "1,100,000"}},
    {"a month with nothing deducted, at 2 decimals", 2, false, 0, 1'000'000.40, 1'000'000.40, 100'000.40,
     {{"국민연금", 0}, {"소득세", 0}},
     {"1,000,000.40", "1,000,000.40", "100,000.40", "100,000.40", "0.00", "1,100,000.80", "0.00", nullptr, "1,100,000.80"}},
    {"every list, whole won", 0, true, 36'000'000, 0, 3'000'000, 0,
     {{"직책수당", 100'000}, {"식대", 200'000}, {"경조금", 50'000}, {"국민연금", 135'000}, {"소득세", 74'350}},
     {"36,000,000", "3,000,000", nullptr, "100,000", "200,000", "3,300,000", "-209,350", "50,000", "3,140,650"}},
    // Amounts of ten million and more at 2 decimals are wider than the amount field: written whole.
    {"every list, at 2 decimals", 2, true, 120'000'004.80, 0, 10'000'000.40, 0,
     {{"직책수당", 50'000.25}, {"식대", 100'000.10}, {"경조금", 20'000.05}, {"국민연금", 45'000.02}, {"소득세", 12'345.67}},
     {"120,000,004.80", "10,000,000.40", nullptr, "50,000.25", "100,000.10", "10,150,000.75", "-57,345.69", "20,000.05",
      "10,112,655.11"}},
    // A refund month: a year-end settlement gives back more than the month deducts. The total is
    // given back with the pay and reads so, beside the minus of a total taken off the pay.
    {"a refund month, at 1 decimal", 1, false, 0, 2'000'000, 2'000'000, 0,
     {{"국민연금", 16'434.2}, {"소득세", -300'000}},
     {"2,000,000.0", "2,000,000.0", nullptr, "0.0", "0.0", "2,000,000.0", "+283,565.8", nullptr, "2,283,565.8"}},
};

// The labels of one text: the file's and the mail's words for the same line.
struct Labels {
    const char *monthly, *annual, *annualOneCompany, *base, *gross;
    const char *allowanceHead, *nonTaxableHead, *deductionHead, *notDeductedHead;
};
const Labels kFileLabels = {"-월급:", "-연봉:", "-연봉(월급):", "-급여:", "▶급여합계:", "-수당내역", "-비과세내역", "-공제내역", "-미공제내역"};
const Labels kMailLabels = {"▶월급:", "▶연봉:", "▶연봉(월급):", "▶봉급:", "▶봉급합계:", "▶수당내역", "▶비과세내역", "▶공제내역", "▶미공제내역"};

const char* const kOneCompany = "000-00-00000";

QString u(const char* s) { return QString::fromUtf8(s); }

// The figure written after the label on the line that begins with it ("" when there is no line).
QString figureOf(const QStringList& lines, const char* label)
{
    const QRegularExpression re(QLatin1Char('^') + QRegularExpression::escape(u(label)) + QStringLiteral(R"([\s;]*([^\s;\[]+))"));
    for (const QString& l : lines) {
        const QRegularExpressionMatch m = re.match(l);
        if (m.hasMatch()) return m.captured(1);
    }
    return QString();
}
qint64 cents(const QString& figure) { return qRound64(QString(figure).remove(u',').toDouble() * 100); }
qint64 cents(double v) { return qRound64(v * 100); }

class TextStatementAmounts : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.setToday(QDate(2026, 3, 20));
        kwmail::useLoopbackRelay(smtp.port());
        kw::settings::SaveSetting(g_sAppTitle, QStringLiteral("Config"), QStringLiteral("AnnualAsMonthlyBizNo"), u(kOneCompany));
        kw::os::setLaunchHandler([](const kw::os::LaunchRequest&) { return kw::os::LaunchResult{true, 0, 1}; });
        Seed::company();
        for (const char* name : {"직책수당", "식대", "경조금"}) {
            const int freeTax = QByteArray(name) == "식대" ? 1 : QByteArray(name) == "경조금" ? 2 : 0;
            accounts[u(name)] = Seed::account(u(name), QString(), 0, false, false, freeTax);
        }
        accounts[u("국민연금")] = 2;
        accounts[u("소득세")] = 5;
        bizNo = g_sBizNo;
    }
    void TearDown() override
    {
        g_sBizNo = bizNo;
        g_lAmountDecimals = 0;
        kw::os::setLaunchHandler({});
    }

    // The employee and the month of March 2026 of a case; the employee's name is the case's number.
    QPair<long, long> seed(const Case& c, int k)
    {
        Seed::Staff s;
        s.name = QStringLiteral("직원%1").arg(k);
        s.email = QStringLiteral("p%1@example.com").arg(k);
        s.payNum = c.annual ? 0 : 1;
        s.payYear = c.payYear;
        s.basicYear = c.payYear / 12;
        s.basicMon = c.basicMon;
        Seed::PayRecord p;
        p.staff = Seed::staff(s);
        p.month = QStringLiteral("2026-03");
        p.basic = c.basic;
        p.bonus = c.bonus;
        for (const auto& [name, amount] : c.lines) p.lines.push_back({accounts.value(u(name)), amount});
        return {Seed::payRecord(p), p.staff};
    }

    // The file the 명세서 button of the employee's row writes, in lines; the row's cells of 기본급
    // and 실지급액 as the list shows them.
    QStringList fileOf(const QString& name, QString* baseCell, QString* netCell)
    {
        frmPaylist list;
        list.show();
        kw::spread::fpSpread& g = *list.spList;
        const int row = g.searchCol(4, 0, g.maxRows(), name, 0);
        if (row <= 0) return {};
        *baseCell = g.displayText(5, row);
        *netCell = g.displayText(14, row);
        g.setActiveCell(16, row);
        emit g.click(16, row);
        QFile f(kw::reports::PayStatementPath());
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    }

    // The body of the mail the e-mail run sends for the record, in lines.
    QStringList mailOf(long payCode, long staff)
    {
        kw::online::PayStatementMailer m;
        m.setPayCode(QStringLiteral("%1,%2").arg(payCode).arg(staff));
        QString bad;
        QStringList notMade;
        if (!m.Email_Setting() || m.EMail_Info_Chk(&bad, &notMade) != 1 || m.Email_Sending() != 1) return {};
        const std::string data = smtp.mails().back().data;
        QByteArray b64;
        for (const QByteArray& l : QByteArray::fromStdString(data.substr(data.find("\r\n\r\n") + 4)).split('\n')) b64 += l.trimmed();
        return kw::text::fromAnsi(QByteArray::fromBase64(b64)).split(QStringLiteral("\r\n"));
    }

    TestEnv env{true};
    SmtpRecorder smtp;
    QHash<QString, long> accounts;
    QString bizNo;
};

// Every case in both layouts: the figures as the windows show them, in the file and in the mail;
// each list's lines add up to its total as written, and 급여 with the totals makes the net pay.
TEST_F(TextStatementAmounts, EveryAmountIsWrittenAsTheWindowsShowItAndEachListAddsUp)
{
    for (int k = 0; k < int(std::size(kCases)); ++k) {
        const Case& c = kCases[k];
        SCOPED_TRACE(c.what);
        g_lAmountDecimals = c.decimals;
        const auto [payCode, staff] = seed(c, k);
        for (const bool oneCompany : {false, true}) {
            SCOPED_TRACE(oneCompany ? "the one company's layout" : "every company's layout");
            g_sBizNo = oneCompany ? u(kOneCompany) : bizNo;
            QString baseCell, netCell;
            const QStringList file = fileOf(QStringLiteral("직원%1").arg(k), &baseCell, &netCell);
            // The list shows the amounts the statements write.
            EXPECT_EQ(baseCell, u(c.shown.base));
            EXPECT_EQ(netCell, u(c.shown.net));
            const struct {
                const char* what;
                QStringList lines;
                const Labels& label;
            } texts[] = {{"명세서.txt", file, kFileLabels}, {"mail", mailOf(payCode, staff), kMailLabels}};
            for (const auto& t : texts) {
                SCOPED_TRACE(t.what);
                ASSERT_TRUE(t.lines.value(0).startsWith(QStringLiteral("[직원%1]").arg(k))) << t.lines.join(u'|').toStdString();
                const Labels& l = t.label;
                const char* basis = !c.annual ? l.monthly : oneCompany ? l.annualOneCompany : l.annual;
                const struct {
                    const char* label;
                    const char* figure;
                } expected[] = {{basis, c.shown.basis},          {l.base, c.shown.base},
                                {"1.상여금:", c.shown.bonus},     {"▶수당합계:", c.shown.allowances},
                                {"▶비과세합계:", c.shown.nonTaxable}, {l.gross, c.shown.gross},
                                {"▶공제합계:", c.shown.deductions}, {"▶미공제합계:", c.shown.notDeducted},
                                {"▶실지급액:", c.shown.net}};
                for (const auto& e : expected)
                    EXPECT_EQ(figureOf(t.lines, e.label).toStdString(), e.figure ? e.figure : "") << e.label;

                const struct {
                    const char* heading;
                    const char* total;
                    int sign;   // the deductions total is written signed as it acts on the pay
                } lists[] = {{l.allowanceHead, "▶수당합계:", 1},
                             {l.nonTaxableHead, "▶비과세합계:", 1},
                             {l.deductionHead, "▶공제합계:", -1},
                             {l.notDeductedHead, "▶미공제합계:", 1}};
                for (const auto& list : lists) {
                    if (!c.shown.notDeducted && QByteArray(list.total) == "▶미공제합계:") continue;
                    SCOPED_TRACE(list.heading);
                    const kwtest::StatementList read = kwtest::ReadStatementList(t.lines, u(list.heading), u(list.total));
                    ASSERT_TRUE(read.found);
                    EXPECT_EQ(cents(read.sum), list.sign * cents(read.total));
                }
                const qint64 gross = cents(figureOf(t.lines, l.gross));
                EXPECT_EQ(cents(figureOf(t.lines, l.base)) + cents(figureOf(t.lines, "▶수당합계:")) +
                              cents(figureOf(t.lines, "▶비과세합계:")),
                          gross);
                EXPECT_EQ(gross + cents(figureOf(t.lines, "▶공제합계:")) + cents(figureOf(t.lines, "▶미공제합계:")),
                          cents(figureOf(t.lines, "▶실지급액:")));
            }
        }
    }
}

} // namespace
