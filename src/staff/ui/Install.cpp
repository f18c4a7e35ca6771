/*
 * Registers the main menu's staff items: the staff list is raised through FormFocus, and each code
 * register opens over the main window.
 */
#include "staff/ui/Install.h"
#include "core/ui/modFrmCtrl.h"
#include "shell/frmMain.h"
#include "staff/StaffCommon.h"
#include "staff/ui/StaffWindows.h"
#include "staff/ui/frmStaff.h"

namespace kw::staff {

void install()
{
    SetMainMenuAction(QStringLiteral("mnuBasic_Staff"), [](frmMain&) { FormFocus<frmStaff>(); });
    SetMainMenuAction(QStringLiteral("mnuBasic_Station"), [](frmMain& main) {
        // A register opened from the menu feeds no editor's list, so the flag its closeEvent
        // checks is cleared first.
        g_bFromStaffEditor = false;
        ShowStationRegister(&main);
    });
    SetMainMenuAction(QStringLiteral("mnuBasic_Promotion"), [](frmMain& main) {
        g_bFromStaffEditor = false;
        ShowPromotionRegister(&main);
    });
    SetMainMenuAction(QStringLiteral("mnuBasic_Gubun"), [](frmMain& main) {
        g_bFromStaffEditor = false;
        ShowGubunRegister(&main);
    });
}

} // namespace kw::staff
