// KW급여관리: the start-up of the shell; the program then lives in its windows.
#include "app/InstallAll.h"
#include "core/modGlobal.h"
#include "core/ui/GuardedApplication.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ModalReturn.h"
#include "platform/ui/ModalStaysShown.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TypeAhead.h"
#include "shell/ShellImages.h"
#include "shell/modMain.h"
#include <QApplication>

int main(int argc, char** argv)
{
    // A fault that leaves a click, key or timer handler shows its box and the program goes on.
    kw::ui::GuardedApplication app(argc, argv);
    app.setApplicationName(g_sAppTitle);
    app.setWindowIcon(kw::shell::programIcon());
    // The program ends through its own close-down (login failed, main window closed), not when a
    // window between the login and the main window happens to be the last one.
    app.setQuitOnLastWindowClosed(false);
    kw::ui::installFontSubstitutes();
    // Qt's own texts in Korean, one font family for Hangul and Latin alike, Alt keys that never type.
    kw::ui::installQtKoreanTexts();
    kw::ui::installUiFont();
    kw::ui::installAltKeysTypeNothing();
    // Keys typed while a window opens wait for it.
    kw::ui::installTypeAhead();
    kw::ui::setDefaultTitle(g_sAppTitle);
    kw::ui::installMessageBoxes();
    kw::ui::installModalReturn();
    kw::ui::installModalStaysShown();
    kw::app::installAll();

    if (!Main()) return 0;
    const int rc = app.exec();
    ReleaseSingleInstance();
    return rc;
}
