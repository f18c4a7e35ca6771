// A month imported from the one company's pay workbook whose row has base pay and a bonus only and
// every deduction 0 (a part-timer below the tax threshold without the four insurances): the import
// stores the record without a single allowance or deduction line. Its payslip is written by the pay
// record list's 명세서 button and mailed through the list's Email전송 like any other month's: the pay,
// empty lists, the totals and the net pay.
#include "LocalServer.h"
#include "MailTestSetup.h"
#include "TestEnv.h"
#include "WidgetTestUtil.h"
#include "builders/PayWorkbookBuilders.h"
#include "builders/StatementBuilders.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "core/text/AnsiText.h"
#include "core/text/modString.h"
#include "grid/modSpread60.h"
#include "online/ui/Install.h"
#include "online/ui/frmEmailLogin.h"
#include "pay/ui/frmPay.h"
#include "platform/os/Launcher.h"
#include "platform/spread/fpSpread.h"
#include "platform/ui/DialogService.h"
#include "reports/PayStatementText.h"
#include "reports/ui/frmPaylist.h"
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace PayWorkbook;

namespace {

const QString kBlank = QStringLiteral(" ");
QString field(const char* figure) { return LPad(QString::fromUtf8(figure), 12, kBlank); }
// A line of 명세서.txt: the label, a TAB (two after a two-character name), the amount field.
QString fileLine(const char* label, const char* figure, int tabs = 1)
{
    return QString::fromUtf8(label) + QString(tabs, u'\t') + field(figure);
}
// A line of the mailed text: the label padded to 18 bytes, the amount field.
QString mailLine(const char* label, const char* figure) { return rpad(QString::fromUtf8(label), 18, kBlank) + field(figure); }

// The lines from the one that is `from` up to the one that starts with `to`, both included.
QStringList section(const QStringList& lines, const QString& from, const QString& to)
{
    const qsizetype a = lines.indexOf(from);
    if (a < 0) return {};
    for (qsizetype b = a; b < lines.size(); ++b)
        if (lines[b].startsWith(to)) return lines.mid(a, b - a + 1);
    return {};
}

// Clicks the cell of the grid as the clerk does, scrolled into view first.
void clickCell(kw::spread::fpSpread& g, int col, int row)
{
    g.setActiveCell(col, row);
    kwtest::pump();
    const QRect r = g.cellRect(col, row);
    ASSERT_FALSE(r.isEmpty());
    QWidget* vp = g.view()->viewport();
    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, vp->mapFrom(&g, r.center()));
    kwtest::pump();
}

class ImportedMonthPayslip : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.setToday(QDate(2024, 3, 20));
        g_sBizNo = QStringLiteral("000-00-00000");   // the one company: the pay window offers the import
        StatementSeed::company();
        kwmail::useLoopbackRelay(smtp.port());
        kw::online::install();
        kw::os::setLaunchHandler([this](const kw::os::LaunchRequest& r) {
            opened << r.program;
            return kw::os::LaunchResult{true, 0, 1};
        });
        for (const char* a : {"교통비(비과세)", "육아수당(비과세)"}) StatementSeed::account(QString::fromUtf8(a), QString(), 0, false, false, 1);
        StatementSeed::account(QStringLiteral("전월실적수당"), QString(), 0);
        StatementSeed::Staff s;
        s.name = QStringLiteral("박알바");
        s.email = QStringLiteral("alba@example.com");
        s.basicMon = 900'000;
        s.goyong = 0;
        s.poptax = 0;
        staff = StatementSeed::staff(s);
        ASSERT_GT(staff, 0);
    }
    void TearDown() override
    {
        kw::ui::setDialogHandler({});
        kw::os::setLaunchHandler({});
        g_sBizNo.clear();
        kwtest::pump();
    }

    // 엑셀 가져오기 in the pay window of a sheet whose row has 기본급 900,000 and 상여금 100,000, every
    // deduction 0; returns the record's code.
    long importMonth()
    {
        const QString book = dir.filePath(QStringLiteral("급여.xlsx"));
        writeXlsx(book, {march({payRow("박알바", {900'000.0, {}, {}, {}, 100'000.0, 1'000'000.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
                                                    1'000'000.0})})});
        frmPay w;
        w.SetFormMode(1, nullptr, 0);
        w.show();
        kwtest::pump();
        EXPECT_TRUE(w.btnExcel->isVisible());
        kw::ui::setDialogHandler([book](const kw::ui::DialogRequest&) { return kw::ui::DialogResult{true, book, {}}; });
        env.boxes().queue(6);   // the question before the import writes
        QTest::mouseClick(w.btnExcel, Qt::LeftButton);
        kwtest::pump();
        EXPECT_EQ(env.boxes().last().text.toStdString(), "1건의 급여가져오기가 완료되었습니다. (누락 직원 없음)");
        w.close();
        return GetSQLValue(QStringLiteral("SELECT code FROM paylist WHERE scode = %1 AND sdate = '2024-03'").arg(staff)).toLongLong();
    }

    TestEnv env{true};
    SmtpRecorder smtp;
    QTemporaryDir dir;
    QStringList opened;
    long staff = 0;
};

} // namespace

TEST_F(ImportedMonthPayslip, TheListWritesAndMailsThePayslipOfAMonthWithoutLines)
{
    const long code = importMonth();
    ASSERT_GT(code, 0);
    ASSERT_EQ(GetSQLValue(QStringLiteral("SELECT COUNT(*) FROM gejunglist WHERE paycode = %1").arg(code)).toInt(), 0);

    frmPaylist list;
    list.show();
    kwtest::pump();
    kw::spread::fpSpread& g = *list.spList;
    const int row = g.searchCol(4, 0, g.maxRows(), QStringLiteral("박알바"), 0);
    ASSERT_GT(row, 0);

    // 명세서: the file is written and opened, no box.
    env.boxes().clear();
    clickCell(g, 16, row);
    EXPECT_EQ(env.boxes().count(), 0) << env.boxes().last().text.toStdString();
    EXPECT_EQ(opened, QStringList{kw::reports::PayStatementPath()});
    QFile f(kw::reports::PayStatementPath());
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList file = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    EXPECT_EQ(file.value(0), QStringLiteral("[박알바]\t2024-03명세서"));
    const QString rule(55, u'-');
    const QStringList fileExpected{
        QStringLiteral("-급여내역"),
        fileLine("-월급:", "900,000", 2),
        fileLine("-급여:", "900,000", 2),
        rule,
        QStringLiteral("-수당내역"),
        fileLine("1.상여금:", "100,000"),
        fileLine("▶수당합계:", "100,000"),
        rule,
        QStringLiteral("-비과세내역"),
        fileLine("▶비과세합계:", "0"),
        rule,
        fileLine("▶급여합계:", "1,000,000"),
        rule,
        QStringLiteral("-공제내역"),
        fileLine("-기본공제합계:", "0"),
        fileLine("-수당공제합계:", "0"),
        fileLine("▶공제합계:", "0"),
        rule,
        fileLine("▶실지급액:", "1,000,000"),
    };
    EXPECT_EQ(section(file, QStringLiteral("-급여내역"), QStringLiteral("▶실지급액:")).join(u'|').toStdString(),
              fileExpected.join(u'|').toStdString());

    // Ticked and mailed through Email전송: one mail to the employee, the record marked as mailed.
    env.boxes().clear();
    clickCell(g, 17, row);
    ASSERT_EQ(GetCellText(g, 17, row), QStringLiteral("1"));
    env.boxes().queue(6);   // "정말 전송하시겠습니까?"
    kwtest::onNextModal<frmEmailLogin>([](frmEmailLogin* w) {
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btnSend")), Qt::LeftButton);
    });
    QTest::mouseClick(list.btnEmail, Qt::LeftButton);
    ASSERT_TRUE(kwtest::waitUntil([&] { return !QApplication::activeModalWidget(); }));
    ASSERT_EQ(env.boxes().count(), 1) << env.boxes().last().text.toStdString();   // the question alone
    ASSERT_EQ(smtp.mails().size(), 1u);
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT emaildate FROM paylist WHERE code = %1").arg(code)).toString(), QStringLiteral("2024-03-20"));
    const std::string data = smtp.mails().back().data;
    QByteArray b64;
    for (const QByteArray& l : QByteArray::fromStdString(data.substr(data.find("\r\n\r\n") + 4)).split('\n')) b64 += l.trimmed();
    const QStringList mail = kw::text::fromAnsi(QByteArray::fromBase64(b64)).split(QStringLiteral("\r\n"));
    EXPECT_EQ(mail.value(0), QStringLiteral("[박알바]2024-03   명세서"));
    const QString dashes(55, u'-');
    const QStringList mailExpected{
        mailLine("▶월급:", "900,000"),
        mailLine("▶봉급:", "900,000"),
        dashes,
        QStringLiteral("▶수당내역"),
        mailLine("1.상여금:", "100,000"),
        mailLine("▶수당합계:", "100,000"),
        dashes,
        QStringLiteral("▶비과세내역"),
        mailLine("▶비과세합계:", "0"),
        dashes,
        mailLine("▶봉급합계:", "1,000,000"),
        dashes,
        QStringLiteral("▶공제내역"),
        mailLine("▶기본공제합계:", "0"),
        mailLine("▶수당공제합계:", "0"),
        mailLine("▶공제합계:", "0"),
        dashes,
        mailLine("▶실지급액:", "1,000,000"),
    };
    EXPECT_EQ(section(mail, mailExpected.first(), QStringLiteral("▶실지급액:")).join(u'|').toStdString(),
              mailExpected.join(u'|').toStdString());
}
