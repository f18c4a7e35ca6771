#include "pay/ui/Install.h"
#include "core/ui/modFrmCtrl.h"
#include "pay/ui/frmGejung.h"
#include "pay/ui/frmTaxInCome.h"
#include "shell/frmMain.h"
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
}

} // namespace kw::pay
