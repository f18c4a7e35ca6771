// A modal window minimised on a desktop with a window manager (an iconify request to the window
// manager, as its title bar's button sends): the window manager takes it off the screen, and it comes
// straight back on top with the keyboard, or (a dialog the window manager minimises with its main
// window) the program is minimised as a whole and comes back whole with the main window; never is the
// main window it blocks left on screen without it.
// Every kind of modal window: an editor or a window of its own shown by ShowModalForm, a dialog run by
// exec() (one of them a window of its own, as the cash book's 집계현황 is) and a message box.
#include "TestEnv.h"
#include "core/modMsgBox.h"
#include "core/ui/frmMainStandIn.h"
#include "core/ui/modFrmCtrl.h"
#include "DesktopScript.h"
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

namespace {

using kwtest::DesktopScript;

struct Case {
    const char* what;
    std::function<void(QWidget* main)> open;   // runs the modal window until it closes
};

// A request to the window manager about a window, as xdotool sends it.
void askWindowManager(const char* action, const QWidget* w)
{
    EXPECT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QString::fromLatin1(action), QString::number(w->window()->winId())}), 0)
        << action;
}

} // namespace

TEST(ModalWindowsOnADesktop, AModalWindowMinimisedIsNeverHiddenFromItsMainWindow)
{
    TestEnv env;
    kw::ui::setMainWindowFactory([] { return new kw::ui::frmMainStandIn; });
    kw::ui::MainWindowBase* main = kw::ui::EnsureMainWindow();
    ASSERT_NE(main, nullptr);
    main->resize(900, 600);
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));

    const auto editor = [](Qt::WindowFlags flags) {
        return [flags](QWidget* owner) {
            QWidget form(nullptr, flags);
            form.setObjectName(QStringLiteral("frmEditor"));
            form.resize(400, 300);
            ShowModalForm(&form, owner);
        };
    };
    const Case cases[] = {
        {"an editor shown by ShowModalForm", editor(Qt::Widget)},
        {"a window of its own shown by ShowModalForm", editor(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)},
        {"a window of its own run by exec()",
         [](QWidget* owner) {
             QDialog sums(owner);
             sums.setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
             sums.setFixedSize(500, 350);
             sums.exec();
         }},
        {"a dialog run by exec()",
         [](QWidget* owner) {
             QDialog dialog(owner);
             dialog.resize(400, 300);
             dialog.exec();
         }},
        {"a message box",
         [](QWidget*) {
             kw::ui::setMsgBoxHandler({});   // a real box
             ShowInfo(QStringLiteral("저장되었습니다."));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QPointer<QWidget> modal;
        std::unique_ptr<kwtest::OffScreenCount> offScreen;
        DesktopScript clerk;
        clerk.then([&] { c.open(main); })
            .waitFor("the modal window with the keyboard", [&] {
                modal = QApplication::activeModalWidget();
                return modal && DesktopScript::hasTheKeyboard(modal) && DesktopScript::managedOnScreen(modal);
            })
            .then([&] {
                offScreen = std::make_unique<kwtest::OffScreenCount>(modal);
                askWindowManager("windowminimize", modal);
            })
            .waitFor("the window manager taking the modal window off the screen", [&] { return offScreen->count > 0; })
            // Back at once, or minimised with the whole program (the window manager may take a dialog's
            // main window along), never off the screen while the main window it blocks shows.
            .waitFor("the modal window back over the main window, or the program minimised as a whole", [&] {
                const bool modalOff = DesktopScript::minimisedOnScreen(modal), mainOff = DesktopScript::minimisedOnScreen(main);
                return modal && modalOff == mainOff;
            })
            .then([&] {
                if (DesktopScript::minimisedOnScreen(main)) askWindowManager("windowactivate", main);
            })
            .waitFor("the modal window on top of the main window with the keyboard", [&] {
                return modal && !DesktopScript::minimisedOnScreen(modal) && !DesktopScript::minimisedOnScreen(main) &&
                       DesktopScript::hasTheKeyboard(modal);
            })
            .then([&] {
                offScreen.reset();
                if (auto* d = qobject_cast<QDialog*>(modal.data())) d->reject();
                else if (modal) modal->close();
            })
            .waitFor("the modal window closed", [] { return !QApplication::activeModalWidget(); });
        EXPECT_TRUE(clerk.run()) << clerk.failure().toStdString() << "\n" << DesktopScript::describeFocus().toStdString();
        // The next case starts from the main window on screen.
        if (DesktopScript::minimisedOnScreen(main)) askWindowManager("windowactivate", main);
        ASSERT_TRUE(QTest::qWaitFor([&] { return DesktopScript::hasTheKeyboard(main); }, 10000));
    }
    kw::ui::setMainWindowFactory({});
    delete main;
}
