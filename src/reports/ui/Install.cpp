/*
 * Registers the main window's menu actions for the pay record list, details, ledger, totals and
 * analysis graph, each opening its form through FormFocus. The graph item creates a new dialog,
 * and with it a new chart window, on every click. The totals opener reuses an open totals list or
 * creates one, then focuses it.
 */
#include "reports/ui/Install.h"
#include "core/ui/modFrmCtrl.h"
#include "reports/ui/FrmGraph1.h"
#include "reports/ui/PaylistSeams.h"
#include "reports/ui/frmPaylist.h"
#include "reports/ui/frmPaylist2.h"
#include "reports/ui/frmPaylist3.h"
#include "reports/ui/frmTotalList.h"
#include "shell/frmMain.h"

namespace kw::reports {

void install()
{
    SetMainMenuAction(QStringLiteral("mnuPays_List"), [](frmMain&) { FormFocus<frmPaylist>(); });
    SetMainMenuAction(QStringLiteral("mnuPays_List2"), [](frmMain&) { FormFocus<frmPaylist2>(); });
    SetMainMenuAction(QStringLiteral("mnuPays_List3"), [](frmMain&) { FormFocus<frmPaylist3>(); });
    SetMainMenuAction(QStringLiteral("mnuPays_Total"), [](frmMain&) { FormFocus<frmTotalList>(); });
    SetMainMenuAction(QStringLiteral("mnuGraph"), [](frmMain&) {
        auto* dialog = new FrmGraph1;
        dialog->show();
    });
    SetTotalsOpener([] {
        auto* w = kw::ui::FindForm<frmTotalList>();
        if (!w) w = new frmTotalList;
        FormFocus(w);
    });
}

} // namespace kw::reports
