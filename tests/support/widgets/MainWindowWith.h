#pragma once
// The main window as the program shows it, with one subsystem's menu items installed, for the window
// tests that reach a window the way a clerk does: from the menu.
#include "DesktopScript.h"
#include "core/ui/modFrmCtrl.h"
#include "shell/frmMain.h"
#include <QGuiApplication>
#include <QString>
#include <QtTest/QTest>

// Registers and shows the main window with the menu items `install` adds; nullptr when none shows.
inline frmMain* ShowMainWindowWith(void (*install)())
{
    RegisterMainWindow();
    install();
    ShowMainWindow();
    return MainForm();
}

// Shows the main window as above (into `main`) and runs its menu item `item`; the window of type Form
// the item opened, or nullptr (also when no main window shows). On a real display the item runs once
// the window manager has handed the main window the keyboard, as when a clerk picks it: a window
// shown before that may see the main window take the keyboard after it and never get it back.
template <class Form>
Form* OpenFromMenu(frmMain*& main, void (*install)(), const QString& item)
{
    main = ShowMainWindowWith(install);
    if (!main) return nullptr;
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        QTest::qWaitFor([main] { return kwtest::DesktopScript::hasTheKeyboard(main); }, kwtest::DesktopScript::kHangGuardMs);
    main->runItem(item);
    return kw::ui::FindForm<Form>();
}
