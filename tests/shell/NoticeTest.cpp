// The notice text of the company record and the start-up notice.
#include "ShellFixture.h"
#include "shell/frmIntroMsg.h"
#include "shell/frmWords.h"
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {
class NoticeTest : public ShellTest {
protected:
    // Reads the stored notice of the company row with code 1.
    QString storedWords() { return sqlText("SELECT words FROM local_user WHERE code = 1"); }
};

TEST_F(NoticeTest, AnEmptyNoticeIsSavedAsEmptyText)
{
    // The form loads the stored notice when it is built, which is empty in a new database.
    frmWords w;
    auto* box = w.findChild<QPlainTextEdit*>("txtWords");
    EXPECT_EQ(w.windowTitle(), U("알림말"));
    EXPECT_EQ(box->toPlainText(), "");
    w.findChild<QPushButton*>("btnRecAdd")->click();
    EXPECT_EQ(env->boxes().last().text, U("자료가 저장되었습니다."));
    EXPECT_EQ(storedWords(), "");
}

TEST_F(NoticeTest, ApostrophesAndLineBreaksComeBackUnchanged)
{
    {
        frmWords w;
        w.show();
        // The window must be active for the key clicks to reach it.
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        auto* box = w.findChild<QPlainTextEdit*>("txtWords");
        box->setPlainText(U("사장's 공지\n둘째 줄"));
        QTest::keyClick(box, Qt::Key_F2);   // F2 saves from anywhere in the window
        ASSERT_EQ(env->boxes().count(), 1);
        EXPECT_EQ(env->boxes().last().text, U("자료가 저장되었습니다."));
    }
    // Line breaks are stored as CR LF and shown again as a single LF.
    EXPECT_EQ(storedWords(), U("사장's 공지\r\n둘째 줄"));
    frmWords again;
    EXPECT_EQ(again.findChild<QPlainTextEdit*>("txtWords")->toPlainText(), U("사장's 공지\n둘째 줄"));
}

TEST_F(NoticeTest, ANoticePastedWithANulIsStoredUpToIt)
{
    frmWords w;
    // Only the text before the NUL is stored.
    w.findChild<QPlainTextEdit*>("txtWords")->setPlainText(U("공지") + QChar(0) + U("x"));
    w.findChild<QPushButton*>("btnRecAdd")->click();
    EXPECT_EQ(env->boxes().last().text, U("자료가 저장되었습니다."));
    EXPECT_EQ(storedWords(), U("공지"));
}

TEST_F(NoticeTest, TypingStopsAtTheByteLimit)
{
    frmWords w;
    auto* box = w.findChild<QPlainTextEdit*>("txtWords");
    // Each of these characters counts two bytes, so the box holds 110 bytes; "a" takes it to 111
    // and "b" is refused, and 109 + 2 = 111 fits while a second break (113) does not, so the limit
    // is 111 bytes.
    box->setPlainText(QString(55, QChar(0xAC00)));   // 110 bytes
    box->moveCursor(QTextCursor::End);
    QTest::keyClicks(box, "ab");
    EXPECT_EQ(box->toPlainText(), QString(55, QChar(0xAC00)) + "a");
    box->setPlainText(QString(109, 'x'));
    box->moveCursor(QTextCursor::End);
    QTest::keyClick(box, Qt::Key_Return);             // a line break takes two bytes
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->toPlainText(), QString(109, 'x') + "\n");
}

TEST_F(NoticeTest, ALongerStoredNoticeShowsWholeAndCanOnlyShrink)
{
    const QString longText(150, 'y');
    // The stored 150 bytes are over the limit, yet the form shows them whole, refuses any added
    // character and still lets a Backspace remove one.
    ExecuteSQL("UPDATE local_user SET words = '" + longText + "' WHERE code = 1");
    frmWords w;
    auto* box = w.findChild<QPlainTextEdit*>("txtWords");
    EXPECT_EQ(box->toPlainText(), longText);
    box->moveCursor(QTextCursor::End);
    QTest::keyClick(box, Qt::Key_Z);
    EXPECT_EQ(box->toPlainText(), longText);
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->toPlainText(), QString(149, 'y'));
}

TEST_F(NoticeTest, ClearThenCloseLeavesTheStoredText)
{
    ExecuteSQL(U("UPDATE local_user SET words = '유지' WHERE code = 1"));
    frmWords w;
    // Clearing empties only the box; closing saves nothing, so the stored text stays as it was.
    w.findChild<QPushButton*>("btnRecDel")->click();
    EXPECT_EQ(w.findChild<QPlainTextEdit*>("txtWords")->toPlainText(), "");
    w.findChild<QPushButton*>("btnClose")->click();
    EXPECT_EQ(storedWords(), U("유지"));
}

TEST_F(NoticeTest, AMissingCompanyRowIsReported)
{
    // With no company row, saving changes nothing and the failure message is shown.
    ExecuteSQL("DELETE FROM local_user");
    frmWords w;
    w.findChild<QPushButton*>("btnRecAdd")->click();
    EXPECT_EQ(env->boxes().last().text, U("수정된 내용이 없거나, 자료저장을 실패하였습니다."));
}

TEST_F(NoticeTest, TheStartUpNoticeClosesAndCanBeTurnedOff)
{
    {
        frmIntroMsg intro;
        intro.show();
        EXPECT_EQ(intro.windowTitle(), U("안내 메시지"));
        EXPECT_EQ(intro.size(), QSize(600, 480));
        // Escape hides the notice and writes nothing to Config/NoMsg.
        QTest::keyClick(&intro, Qt::Key_Escape);
        EXPECT_FALSE(intro.isVisible());
        EXPECT_TRUE(setting("Config", "NoMsg").isEmpty());
    }
    frmIntroMsg intro;
    intro.show();
    // Ticking the box hides the notice and stores 1 under Config/NoMsg.
    intro.findChild<QCheckBox*>("Check1")->click();
    EXPECT_FALSE(intro.isVisible());
    EXPECT_EQ(setting("Config", "NoMsg"), "1");
}
} // namespace
