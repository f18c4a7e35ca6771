#include "office/ui/Install.h"
#include "core/ui/modmain.h"
#include "core/ui/modFrmCtrl.h"
#include "office/ui/FrmTool_SCED.h"
#include "office/ui/frmCashbook.h"
#include "office/CashBook.h"
#include "office/ui/OfficeUi.h"
#include "shell/frmMain.h"
#include "shell/frmOption.h"

namespace kw::office {

void install()
{
    SetMainMenuAction(QStringLiteral("mnuCashbook"), [](frmMain&) { FormFocus<frmCashbook>(); });
    SetMainMenuAction(QStringLiteral("mnuSchedule"), [](frmMain&) { FormFocus<FrmTool_SCED>(); });
    // More amount decimals can take a cash book past what it counts exactly: the options window asks.
    SetAmountDecimalsCheck(QStringLiteral("cashbook"), [](int decimals) {
        try {
            return CashBookPastExactAt(MainDb(), decimals);
        } catch (const std::exception& e) {
            ReportDbFailure(e);
            return QString();
        }
    });
}

} // namespace kw::office
