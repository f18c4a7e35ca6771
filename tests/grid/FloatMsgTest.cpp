// The floating message: shown for the given time, over the working window, without taking the focus.
#include <gtest/gtest.h>
#include "TestEnv.h"
#include "grid/modFloatMsg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

TEST(FloatMsg, ShowsTextForTheTimeAndLeavesTheFocus)
{
    TestEnv env;
    QWidget window;
    auto* edit = new QLineEdit(&window);
    (new QVBoxLayout(&window))->addWidget(edit);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();

    // The later arguments are not checked here. The test expects a single-shot timer named
    // floatMsgTimer running for the given 500 ms.
    ShowFloatMsg(QStringLiteral("검색된 결과가 없습니다."), 500, 1, 16776960);
    QPointer<QWidget> first = CurrentFloatMsg();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(qobject_cast<QLabel*>(first.data())->text(), QStringLiteral("검색된 결과가 없습니다."));
    // Because the message shows without activating and ignores the mouse, the line edit keeps the
    // focus and the window stays active.
    EXPECT_TRUE(first->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(first->testAttribute(Qt::WA_TransparentForMouseEvents));
    auto* timer = first->findChild<QTimer*>(QStringLiteral("floatMsgTimer"));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 500);
    EXPECT_TRUE(timer->isSingleShot());
    // Lets pending activation and focus events run before focus is checked.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(QApplication::activeWindow(), &window);
    EXPECT_EQ(env.boxes().count(), 0);

    // A new message replaces the one still showing; the time's end closes and frees it.
    ShowFloatMsg(QStringLiteral("자료가 저장되었습니다."));
    // A second message, given without a time, replaces the first. QTRY keeps waiting until the
    // first widget is deleted and its QPointer becomes null.
    QTRY_VERIFY(first.isNull());
    QPointer<QWidget> second = CurrentFloatMsg();
    ASSERT_TRUE(second);
    // Restarting the timer with interval 0 makes it time out at once; the timeout is expected to
    // delete the message and clear CurrentFloatMsg.
    second->findChild<QTimer*>(QStringLiteral("floatMsgTimer"))->setInterval(0);
    second->findChild<QTimer*>(QStringLiteral("floatMsgTimer"))->start();
    QTRY_VERIFY(second.isNull());
    EXPECT_EQ(CurrentFloatMsg(), nullptr);
}
