// KW급여관리: the start-up of the shell; the program then lives in its windows.
#include "core/modGlobal.h"
#include "controls/ui/Install.h"
#include "grid/ui/Install.h"
#include "office/ui/Install.h"
#include "online/ui/Install.h"
#include "pay/ui/Install.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MsgBox.h"
#include "printing/ui/Install.h"
#include "reports/ui/Install.h"
#include "shell/ShellImages.h"
#include "shell/ShellInstall.h"
#include "shell/modMain.h"
#include "staff/ui/Install.h"
#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(g_sAppTitle);
    app.setWindowIcon(kw::shell::programIcon());
    // The program ends through its own close-down (login failed, main window closed), not when a
    // window between the login and the main window happens to be the last one.
    app.setQuitOnLastWindowClosed(false);
    kw::ui::installFontSubstitutes();
    // Qt's own texts in Korean, and one font family for Hangul and Latin alike.
    kw::ui::installQtKoreanTexts();
    kw::ui::installUiFont();
    kw::ui::setDefaultTitle(g_sAppTitle);
    kw::ui::installMessageBoxes();
    // The parts of the program register their menu items (SetMainMenuAction) and seams here, one
    // install() per subsystem; an item without a registration stays disabled.
    kw::shell::install();
    kw::grid::install();
    kw::controls::install();
    kw::staff::install();
    kw::pay::install();
    kw::reports::install();
    kw::printing::install();
    kw::office::install();
    kw::online::install();

    if (!Main()) return 0;
    const int rc = app.exec();
    ReleaseSingleInstance();
    return rc;
}
