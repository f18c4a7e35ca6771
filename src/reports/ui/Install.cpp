#include "reports/ui/Install.h"
#include "core/ui/modFrmCtrl.h"
#include "reports/ui/frmPaylist.h"
#include "shell/frmMain.h"

namespace kw::reports {

void install()
{
    SetMainMenuAction(QStringLiteral("mnuPays_List"), [](frmMain&) { FormFocus<frmPaylist>(); });
}

} // namespace kw::reports
