#include "office/ui/Install.h"
#include "core/ui/modmain.h"
#include "core/ui/modFrmCtrl.h"
#include "office/ui/FrmTool_SCED.h"
#include "office/ui/frmCashbook.h"
#include "shell/frmMain.h"

namespace kw::office {

void install()
{
    SetMainMenuAction(QStringLiteral("mnuCashbook"), [](frmMain&) { FormFocus<frmCashbook>(); });
    SetMainMenuAction(QStringLiteral("mnuSchedule"), [](frmMain&) { FormFocus<FrmTool_SCED>(); });
}

} // namespace kw::office
