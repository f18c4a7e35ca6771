#include "pay/ui/Install.h"
#include "core/ui/modFrmCtrl.h"
#include "controls/HCText.h"
#include "pay/ui/frmGejung.h"
#include "pay/ui/frmPay.h"
#include "pay/ui/frmTaxInCome.h"
#include "reports/ui/PaylistSeams.h"
#include "shell/frmMain.h"
#include <QPointer>
#include <QRadioButton>
#include <memory>

namespace kw::pay {

void install()
{
    // 계정등록: the register lists every account and opens modally.
    SetMainMenuAction(QStringLiteral("mnuBasic_Gejung"), [](frmMain& form) {
        auto* reg = new frmGejung;
        reg->optGejung[2]->setChecked(true);
        reg->Refresh_Sheet(QString());
        ShowModalForm(reg, &form);
        delete reg;
    });
    // 소득세액표: a window of its own, brought forward when already open.
    SetMainMenuAction(QStringLiteral("mnuPays_InComeTax"), [](frmMain&) { FormFocus<frmTaxInCome>(); });
    // 급여계산: the pay entry window for a new month, beside the main window. There is one: while it
    // is open the command brings it to the front with what is typed in it. The main window owns it,
    // so that it stays in front of the main window (also while the main window opens its lists and
    // registers) and goes with it.
    SetMainMenuAction(QStringLiteral("mnuPays_Count"), [](frmMain& form) {
        if (auto* open = kw::ui::FindForm<frmPay>(); open && open->isVisible()) {
            FormFocus(open);
            return;
        }
        // A window whose start fails (its error goes to the box of the menu's click) is not kept.
        auto made = std::make_unique<frmPay>(&form);
        made->SetFormMode(1, &form, 0);
        frmPay* pay = made.release();
        pay->show();
        pay->raise();
        pay->activateWindow();
    });
    // The pay record list adds and edits records in the pay entry window, modally.
    kw::reports::SetPayEntryOpener([](const kw::reports::PayEntryCall& call) {
        auto made = std::make_unique<frmPay>();
        if (call.mode == 2) made->htField[0]->setText(call.staffName);
        made->SetFormMode(call.mode, call.caller, call.payCode);
        QPointer<frmPay> pay = made.release();
        ShowModalForm(pay, call.caller);
        if (pay) pay->deleteLater();
    });
}

} // namespace kw::pay
