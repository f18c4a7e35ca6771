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
    // 급여계산: the pay entry window for a new month, beside the main window.
    SetMainMenuAction(QStringLiteral("mnuPays_Count"), [](frmMain& form) {
        auto* pay = new frmPay;
        pay->SetFormMode(1, &form, 0);
        pay->show();
        pay->raise();
        pay->activateWindow();
    });
    // The pay record list adds and edits records in the pay entry window, modally.
    kw::reports::SetPayEntryOpener([](const kw::reports::PayEntryCall& call) {
        QPointer<frmPay> pay = new frmPay;
        if (call.mode == 2) pay->htField[0]->setText(call.staffName);
        pay->SetFormMode(call.mode, call.caller, call.payCode);
        ShowModalForm(pay, call.caller);
        if (pay) pay->deleteLater();
    });
}

} // namespace kw::pay
