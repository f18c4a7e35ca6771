// A modal window that closes hands the activation back to the window it was opened over, also when
// it closes before the window system has made it active (the clerk's key came first on a busy
// machine): the activation the window system still delivers for it must not leave the program
// without an active window and the keyboard.
#include "TestEnv.h"
#include "WidgetTestUtil.h"
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

TEST(ModalReturn, AModalWindowClosedBeforeItWasActiveGivesTheKeyboardBack)
{
    for (const bool keptAfterClose : {true, false}) {
        SCOPED_TRACE(keptAfterClose ? "the box kept after it closed" : "the box deleted as it closes");
        TestEnv env{false};
        kwtest::Host host;
        auto* typed = host.add(new QLineEdit);
        host.add(new QLineEdit);
        host.open();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
        typed->setFocus();
        kwtest::pump();
        ASSERT_EQ(QApplication::focusWidget(), typed);

        QPointer<QDialog> box = new QDialog(&host);
        box->setModal(true);
        new QLineEdit(box);
        bool wasActive = false;
        QObject::connect(box, &QDialog::finished, [&] { wasActive = box->isActiveWindow(); });
        // Closed by the first work the box's own loop runs, before the window system's activation
        // of the box, queued as it showed, comes round.
        QTimer::singleShot(0, box, [&] { box->reject(); });
        box->exec();
        EXPECT_FALSE(wasActive);
        if (!keptAfterClose) delete box;

        EXPECT_TRUE(kwtest::waitUntil([&] {
            return QApplication::activeWindow() == &host && QApplication::focusWidget() == typed;
        })) << "active " << QApplication::activeWindow() << " focus " << QApplication::focusWidget();
        delete box;
    }
}
