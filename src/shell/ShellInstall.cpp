/*
 * Sets up the shell during start-up. install() first sets up drive-letter mapping and the
 * main-window factory, then binds each shell menu item name to a handler through
 * SetMainMenuAction. That call stores the handler in frmMain's table and refreshes which items are
 * enabled. Handlers whose backup, restore or reinstall step succeeds close the main window, which
 * runs its closing sequence.
 */
#include "shell/ShellInstall.h"
#include "core/modGlobal.h"
#include "core/ui/modFrmCtrl.h"
#include "platform/netdrive/NetDrive.h"
#include "shell/FrmTool_ClearAll.h"
#include "shell/FrmTool_NTSetup.h"
#include "shell/FrmTool_UsbSetup.h"
#include "shell/frmKiwen119.h"
#include "shell/frmMain.h"
#include "shell/frmOption.h"
#include "shell/modBackUp.h"
#include "shell/modSupport.h"

namespace kw::shell {
namespace {
// Returns the data folder with a trailing slash, the form passed to ExecBackUp here and by
// frmMain's exit backup.
QString dataFolderForTool() { return g_sDBPath + QLatin1Char('/'); }

// Creates the window without a parent, shows it modally over the main window, and deletes it once
// ShowModalForm returns.
template <class W>
void showModal(frmMain& form)
{
    auto* w = new W;
    ShowModalForm(w, &form);
    delete w;
}
} // namespace

void install()
{
    // Drive letters of stored paths resolve to mounted folders; the shared window helpers create the
    // main window when they need one.
    kw::netdrive::install();
    RegisterMainWindow();

    SetMainMenuAction(QStringLiteral("mnuFile_BackUp"), [](frmMain& form) {
        if (ExecBackUp(0, false, QString(), dataFolderForTool())) form.close();
    });
    SetMainMenuAction(QStringLiteral("mnuFile_Restore"), [](frmMain& form) {
        if (ExecRestore(1, QString(), QString())) form.close();
    });
    SetMainMenuAction(QStringLiteral("mnuFile_DBAS"), [](frmMain& form) {
        if (ExecBackUp(2, false, QString(), dataFolderForTool())) form.close();
    });
    SetMainMenuAction(QStringLiteral("mnuFile_Delte"), [](frmMain& form) {
        // Every other window is closed first, keeping only the main window by its object name,
        // before the clear-all tool opens.
        UnloadFormsExcept(form.objectName());
        showModal<FrmTool_ClearAll>(form);
    });
    SetMainMenuAction(QStringLiteral("mnuBasic_Option"), [](frmMain& form) { showModal<frmOption>(form); });
    SetMainMenuAction(QStringLiteral("mnuRegister_NetWorkOption"), [](frmMain& form) { showModal<FrmTool_NTSetup>(form); });
    SetMainMenuAction(QStringLiteral("mnuRegister_Usb"), [](frmMain& form) { showModal<FrmTool_UsbSetup>(form); });
    SetMainMenuAction(QStringLiteral("mnuRegister_Update"), [](frmMain& form) {
        if (GoReInst(QStringLiteral("DBS"), QStringLiteral("kiwenpay.exe"))) {
            // This flag is set before close() so frmMain::closeEvent skips the exit backup
            // question while the reinstall runs.
            form.m_bNoExitBackup = true;
            form.close();
        }
    });
    SetMainMenuAction(QStringLiteral("mnuSupport"), [](frmMain&) { GoSupportURL(); });
    SetMainMenuAction(QStringLiteral("mnuHelpDeskSub"), [](frmMain&) {
        SaveHelpDeskInfo(g_sAppTitle, g_sAppTitle, QStringLiteral("kiwenpay.exe"), QStringLiteral("Config;DB경로"),
                         QStringLiteral("Post"), QStringLiteral("DBS"), QStringLiteral("dbPost.mdb"));
        RunHelpDesk();
    });
    SetMainMenuAction(QStringLiteral("mnuHelpDesk_AS"), [](frmMain&) { FormFocus<frmKiwen119>(); });
}

} // namespace kw::shell
