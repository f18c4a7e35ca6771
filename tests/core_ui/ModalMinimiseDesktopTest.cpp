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
#include "platform/ui/TypeAhead.h"
#include "DesktopScript.h"
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QThread>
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

// The program's main window (a stand-in) shown as the start shows it; null where it could not be made.
kw::ui::MainWindowBase* showMainWindow()
{
    kw::ui::setMainWindowFactory([] { return new kw::ui::frmMainStandIn; });
    kw::ui::MainWindowBase* main = kw::ui::EnsureMainWindow();
    if (main) {
        main->resize(900, 600);
        main->show();
    }
    return main;
}

void closeMainWindow(kw::ui::MainWindowBase* main)
{
    kw::ui::setMainWindowFactory({});
    delete main;
}

} // namespace

TEST(ModalWindowsOnADesktop, AModalWindowMinimisedIsNeverHiddenFromItsMainWindow)
{
    TestEnv env;
    kw::ui::MainWindowBase* main = showMainWindow();
    ASSERT_NE(main, nullptr);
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
    closeMainWindow(main);
}


// Digits typed at once under a modal window that has come back: the program minimised (its main
// window's button) and brought back as a taskbar does, or the modal window minimised alone (it comes
// straight back). Typed as the program reads them, or while it is busy and reads them later (the
// window manager has put the keyboard on the main window, which the modal window blocks, on its way
// back). They land in the modal window's box as typed, where they were held for the main window
// (or for the modal window as if it had closed) until the hold ran out, or dropped at the main
// window. That wait is made longer than the test's own waits here, so a key held at all never lands.
TEST(ModalWindowsOnADesktop, KeysTypedAtOnceAfterAMinimiseLandInTheModalWindow)
{
    TestEnv env;
    struct LongHold {
        LongHold() { kw::ui::setTypeAheadFocusWaitMs(10 * DesktopScript::kHangGuardMs); }
        ~LongHold() { kw::ui::setTypeAheadFocusWaitMs(0); }
    } longHold;
    kw::ui::MainWindowBase* main = showMainWindow();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));

    // Each window holds a box with the keyboard focus.
    const auto withBox = [](QWidget* form) {
        auto* box = new QLineEdit(form);
        (new QVBoxLayout(form))->addWidget(box);
        box->setFocus();
    };
    const auto editor = [withBox](Qt::WindowFlags flags) {
        return [flags, withBox](QWidget* owner) {
            QWidget form(nullptr, flags);
            form.resize(400, 300);
            withBox(&form);
            ShowModalForm(&form, owner);
        };
    };
    struct Kind {
        const char* what;
        std::function<void(QWidget* main)> open;   // runs the modal window until it closes
        bool minimisedAlone;   // the window manager minimises it without the main window
    };
    const Kind kinds[] = {
        {"an editor shown by ShowModalForm", editor(Qt::Widget), true},
        {"a window of its own shown by ShowModalForm", editor(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), true},
        {"a window of its own run by exec()",
         [withBox](QWidget* owner) {
             QDialog sums(owner);
             sums.setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
             sums.setFixedSize(500, 350);
             withBox(&sums);
             sums.exec();
         },
         true},
        {"a dialog run by exec()",
         [withBox](QWidget* owner) {
             QDialog dialog(owner);
             dialog.resize(400, 300);
             withBox(&dialog);
             dialog.exec();
         },
         false},
    };
    struct Way {
        const char* what;
        bool wholeProgram;   // the main window minimised and brought back, else the modal window alone
        bool busy;           // the program reads nothing from the request to the last key
    };
    const Way ways[] = {
        {"the program minimised and brought back, typed at once", true, false},
        {"the program minimised and brought back, typed while it is busy", true, true},
        {"minimised alone, typed as it comes back", false, false},
        {"minimised alone, typed while the program is busy", false, true},
    };
    const QString digits = QStringLiteral("2024");
    for (const Way& way : ways)
        for (const Kind& k : kinds) {
            if (!way.wholeProgram && !k.minimisedAlone) continue;
            SCOPED_TRACE(std::string(k.what) + ", " + way.what);
            QPointer<QWidget> modal;
            QPointer<QLineEdit> box;
            QString typed;   // what the box held when last looked at
            std::unique_ptr<kwtest::OffScreenCount> offScreen;
            // A wait that reads nothing from the window system (the program is busy meanwhile).
            const auto busyUntil = [](const char* what, const std::function<bool()>& state) {
                QDeadlineTimer deadline(DesktopScript::kHangGuardMs);
                while (!state() && !deadline.hasExpired()) QThread::msleep(5);
                EXPECT_TRUE(state()) << "waited in vain for " << what;
            };
            DesktopScript clerk;
            clerk.then([&] { k.open(main); })
                .waitFor("the modal window with the keyboard", [&] {
                    modal = QApplication::activeModalWidget();
                    box = modal ? modal->findChild<QLineEdit*>() : nullptr;
                    return box && DesktopScript::hasTheKeyboard(modal) && DesktopScript::managedOnScreen(modal) &&
                           QApplication::focusWidget() == box;
                });
            if (way.busy)
                clerk.then([&] {
                    if (way.wholeProgram) {
                        askWindowManager("windowminimize", main);
                        busyUntil("the main window minimised", [&] { return DesktopScript::minimisedOnScreen(main); });
                        askWindowManager("windowactivate", main);   // the taskbar's button
                        busyUntil("the main window back on the screen", [&] { return DesktopScript::managedOnScreen(main); });
                    } else {
                        askWindowManager("windowminimize", modal);
                        busyUntil("the modal window minimised", [&] { return DesktopScript::minimisedOnScreen(modal); });
                    }
                    busyUntil("the keyboard on a window of the program",
                              [&] { return DesktopScript::keyboardFocusOn(main) || DesktopScript::keyboardFocusOn(modal); });
                    EXPECT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), digits}), 0);
                });
            else if (way.wholeProgram)
                clerk.then([&] { askWindowManager("windowminimize", main); })
                    .waitFor("the main window minimised", [&] { return DesktopScript::minimisedOnScreen(main); })
                    .then([&] { askWindowManager("windowactivate", main); })   // the taskbar's button
                    .waitFor("the main window back on the screen", [&] { return DesktopScript::managedOnScreen(main); })
                    .type(digits);
            else
                clerk.then([&] {
                         offScreen = std::make_unique<kwtest::OffScreenCount>(modal);
                         askWindowManager("windowminimize", modal);
                     })
                    .waitFor("the modal window off the screen and back", [&] {
                        return modal && offScreen->count > 0 && DesktopScript::managedOnScreen(modal);
                    })
                    .type(digits);
            clerk.waitFor("the digits in the modal window's box", [&] {
                     if (box) typed = box->text();
                     return typed == digits;
                 })
                .then([&] {
                    if (auto* d = qobject_cast<QDialog*>(modal.data())) d->reject();
                    else if (modal) modal->close();
                })
                .waitFor("the modal window closed", [] { return !QApplication::activeModalWidget(); });
            EXPECT_TRUE(clerk.run()) << clerk.failure().toStdString() << "; the box held \"" << typed.toStdString() << '"';
            if (DesktopScript::minimisedOnScreen(main)) askWindowManager("windowactivate", main);
            ASSERT_TRUE(QTest::qWaitFor([&] { return DesktopScript::hasTheKeyboard(main); }, DesktopScript::kHangGuardMs));
        }
    closeMainWindow(main);
}
