#pragma once
// The main window as the program shows it, with one subsystem's menu items installed, for the window
// tests that reach a window the way a clerk does: from the menu.
#include "core/ui/modFrmCtrl.h"
#include "shell/frmMain.h"
#include <QString>

// Registers and shows the main window with the menu items `install` adds; nullptr when none shows.
inline frmMain* ShowMainWindowWith(void (*install)())
{
    RegisterMainWindow();
    install();
    ShowMainWindow();
    return MainForm();
}

// Shows the main window as above (into `main`) and runs its menu item `item`; the window of type Form
// the item opened, or nullptr (also when no main window shows).
template <class Form>
Form* OpenFromMenu(frmMain*& main, void (*install)(), const QString& item)
{
    main = ShowMainWindowWith(install);
    if (!main) return nullptr;
    main->runItem(item);
    return kw::ui::FindForm<Form>();
}
