// The e-mail window through the pay record list's hand-over, and the text-message window.
#include "LocalServer.h"
#include "MailTestSetup.h"
#include "TestEnv.h"
#include "builders/StatementBuilders.h"
#include "controls/HCCombo.h"
#include "core/db/modMDB_Func.h"
#include "core/modGlobal.h"
#include "grid/modSpread60.h"
#include "online/ui/Install.h"
#include "online/ui/frmEmailLogin.h"
#include "online/ui/frmSMS.h"
#include "controls/HCText.h"
#include "platform/settings/Registry.h"
#include "reports/ui/PaylistSeams.h"
#include "platform/spread/fpSpread.h"
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QTableView>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kw::online;
namespace Seed = StatementSeed;

namespace {

void shot(QWidget& w, const char* name)
{
    const QString dir = qEnvironmentVariable("KW_SHOT_DIR");
    if (!dir.isEmpty())
        w.grab().save(dir + QStringLiteral("/") + QString::fromLatin1(name) + QStringLiteral(".png"));
}

long employee(const QString& name, const QString& email, int payNum = 1, const QString& out = QString())
{
    Seed::Staff s;
    s.name = name;
    s.email = email;
    s.payNum = payNum;
    s.hp = QStringLiteral("010-%1").arg(qHash(name) % 10000);
    long code = Seed::staff(s);
    if (!out.isEmpty())
        ExecuteSQL(QStringLiteral("UPDATE staff SET staff_out = '%1' WHERE code = %2").arg(out).arg(code));
    return code;
}

long record(long staff)
{
    Seed::PayRecord p;
    p.staff = staff;
    p.month = QStringLiteral("2024-05");
    p.basic = 2000000;
    p.lines = {{5, 20000}};
    return Seed::payRecord(p);
}

// Three employees with an address and their month of May, as the pay record list hands them over
// ticked: "record,staff" items.
QStringList threeMailedRecords()
{
    QStringList items;
    for (const char* n : {"김철수", "이영희", "박민수"}) {
        const long s = employee(QString::fromUtf8(n), QStringLiteral("%1@example.com").arg(items.size()));
        items << QStringLiteral("%1,%2").arg(record(s)).arg(s);
    }
    return items;
}

TEST(EmailWindow, TickedRecordsAreMailedThroughTheListsHandOver)
{
    TestEnv env(true);
    env.setToday(QDate(2024, 6, 10));
    Seed::company();
    SmtpRecorder smtp;
    kwmail::useLoopbackRelay(smtp.port());
    install();
    ASSERT_TRUE(bool(kw::reports::EmailOpenerFn()));
    const QStringList items = threeMailedRecords();
    env.boxes().queue(6);   // "정말 전송하시겠습니까?"
    QTimer::singleShot(0, [] {
        auto* w = qobject_cast<frmEmailLogin*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        shot(*w, "frmEmailLogin");
        w->btnSend_Click();
    });
    EXPECT_TRUE(kw::reports::EmailOpenerFn()(nullptr, items.join(';')));
    EXPECT_EQ(smtp.mails().size(), 3u);
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT COUNT(*) FROM paylist WHERE emaildate = '2024-06-10'")).toInt(), 3);
    EXPECT_EQ(env.boxes().shown().first().title, QStringLiteral("Email 전송"));
}

// The clerk sends to a server that refuses the connection: after the question, one box says in
// Korean that the server can't be reached and that the run stopped; nothing is marked and the list
// is told that nothing went out.
TEST(EmailWindow, AServerThatCantBeReachedGivesOneBoxAndMarksNothing)
{
    TestEnv env(true);
    env.setToday(QDate(2024, 6, 10));
    Seed::company();
    // A loopback port bound but not listening: every connection is refused.
    ClosedPort closed;
    ASSERT_TRUE(closed.bound());
    kwmail::useLoopbackRelay(closed.port());
    install();
    const QStringList items = threeMailedRecords();
    env.boxes().queue(6);   // "정말 전송하시겠습니까?"
    QTimer::singleShot(0, [] {
        auto* w = qobject_cast<frmEmailLogin*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btnSend")), Qt::LeftButton);
    });
    EXPECT_FALSE(kw::reports::EmailOpenerFn()(nullptr, items.join(';')));
    const auto shown = env.boxes().shown();
    ASSERT_EQ(shown.size(), 2);   // the question and one box
    EXPECT_TRUE(shown[1].text.startsWith(QStringLiteral("메일 서버에 연결할 수 없습니다."))) << shown[1].text.toStdString();
    EXPECT_TRUE(shown[1].text.contains(QStringLiteral("메일 발송을 멈췄습니다. [김철수]님부터 3명에게 보내지 않았습니다.")));
    EXPECT_EQ(GetSQLValue(QStringLiteral("SELECT COUNT(*) FROM paylist WHERE emaildate <> ''")).toInt(), 0);
}

TEST(SmsWindow, ListsTicksAndCounts)
{
    TestEnv env(true);
    employee(QStringLiteral("연봉자"), QString(), 0);
    employee(QStringLiteral("월급자"), QString(), 1);
    employee(QStringLiteral("시급자"), QString(), 2);
    employee(QStringLiteral("퇴사자"), QString(), 1, QStringLiteral("2024-01-31"));
    frmSMS w;
    auto* grid = w.findChild<kw::spread::fpSpread*>(QStringLiteral("spList"));
    ASSERT_EQ(grid->maxRows(), 3);
    EXPECT_EQ(GetCellText(*grid, 2, 1), QStringLiteral("연봉자"));
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("lblCountRec"))->text(), QStringLiteral("0"));
    // The clerk ticks with the grid itself, from the first listing on.
    grid->setActiveCell(1, 1);
    QTest::keyClick(grid->view(), Qt::Key_Space);
    EXPECT_EQ(w.selectedCount(), 1);
    grid->setCol(3);
    grid->setRow(1);
    EXPECT_EQ(grid->backColor(), kw::spread::Color(254 + 254 * 256 + 186 * 65536));   // the whole row
    QTest::keyClick(grid->view(), Qt::Key_Space);
    EXPECT_EQ(w.selectedCount(), 0);
    w.findChild<QCheckBox*>(QStringLiteral("chkOutStaff"))->click();
    EXPECT_EQ(grid->maxRows(), 4);
    w.findChild<QRadioButton*>(QStringLiteral("optPay_1"))->click();
    ASSERT_EQ(grid->maxRows(), 2);
    EXPECT_EQ(GetCellText(*grid, 4, 1), QStringLiteral("월급"));
    w.findChild<QRadioButton*>(QStringLiteral("optSelect_0"))->click();
    w.setTick(1, true);
    w.setTick(2, true);
    w.setTick(3, true);
    w.setTick(2, false);
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("lblCountRec"))->text(), QStringLiteral("2"));
    w.findChild<QCheckBox*>(QStringLiteral("chkAllSel"))->click();
    EXPECT_EQ(w.selectedCount(), 4);
    w.show();
    QTest::qWaitForWindowExposed(&w);
    shot(w, "frmSMS");
    w.RefreshSMSList();
    EXPECT_EQ(w.selectedCount(), 0);
}

// A clerk types a search word or an amount and leaves the box: its filter is chosen, and 조회
// searches for what was typed instead of listing the whole staff.
TEST(SmsWindow, LeavingATypedSearchBoxChoosesItsFilter)
{
    TestEnv env(true);
    env.setToday(QDate(2024, 5, 20));
    const struct { const char* name; double basic; } staff[] = {{"김철수", 1500000}, {"이영희", 3500000}, {"박민수", 2500000}};
    for (const auto& e : staff) {
        Seed::PayRecord p;
        p.staff = employee(QString::fromUtf8(e.name), QString());
        p.month = QStringLiteral("2024-05");
        p.basic = e.basic;
        Seed::payRecord(p);
    }
    frmSMS w;
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto* grid = w.findChild<kw::spread::fpSpread*>(QStringLiteral("spList"));
    auto* query = w.findChild<QPushButton*>(QStringLiteral("btnQuery"));
    auto* word = w.findChild<HCText*>(QStringLiteral("htField_1"));
    auto* amount = w.findChild<HCText*>(QStringLiteral("htField_2"));
    ASSERT_EQ(grid->maxRows(), 3);
    const auto names = [&] {
        QStringList out;
        for (int r = 1; r <= grid->maxRows(); ++r) out << GetCellText(*grid, 2, r);
        return out;
    };

    // The search word, left with Tab.
    word->hwnd()->setFocus();
    for (QChar c : QStringLiteral("영희")) {   // Hangul has no key code: typed as text
        QTest::sendKeyEvent(QTest::Press, word->hwnd(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, word->hwnd(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    QTest::keyClick(word->hwnd(), Qt::Key_Tab);
    EXPECT_TRUE(w.findChild<QRadioButton*>(QStringLiteral("optSelect_2"))->isChecked());
    QTest::mouseClick(query, Qt::LeftButton);
    EXPECT_EQ(names(), QStringList{QStringLiteral("이영희")});

    // A box left empty chooses nothing: 전체 stays chosen.
    QTest::mouseClick(w.findChild<QRadioButton*>(QStringLiteral("optSelect_0")), Qt::LeftButton);
    ASSERT_EQ(grid->maxRows(), 3);
    amount->hwnd()->setFocus();
    QTest::keyClick(amount->hwnd(), Qt::Key_Tab);
    EXPECT_TRUE(w.findChild<QRadioButton*>(QStringLiteral("optSelect_0"))->isChecked());

    // The amount (net pay of this month by default), left with Tab.
    amount->hwnd()->setFocus();
    QTest::keyClicks(amount->hwnd(), QStringLiteral("2000000"));
    QTest::keyClick(amount->hwnd(), Qt::Key_Tab);
    EXPECT_TRUE(w.findChild<QRadioButton*>(QStringLiteral("optSelect_4"))->isChecked());
    QTest::mouseClick(query, Qt::LeftButton);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("이영희"), QStringLiteral("박민수")}));
}

} // namespace
