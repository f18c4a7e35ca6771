#include "online/ui/Install.h"
#include "core/ui/modFrmCtrl.h"
#include "online/OnlineSeams.h"
#include "online/modServerAddressUtil.h"
#include "online/ui/frmEmailLogin.h"
#include "online/ui/frmSMS.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include <QPointer>

namespace kw::online {

void install()
{
    setServerDirectory({[](const QString& user) { return FetchServerAddressList(user); },
                        [] { ReadServerAddressFile(); },
                        [](const QString& name) { return GetServerAddress(name); }});
    SetEmailOpener([](QObject* owner, const QString& payCodes) {
        QWidget* ownerWidget = qobject_cast<QWidget*>(owner);
        auto* form = new frmEmailLogin(ownerWidget);
        QPointer<frmEmailLogin> guard(form);
        form->setPay_Code(payCodes);
        ShowModalForm(form, ownerWidget);
        const bool ok = guard ? guard->mailOK() : false;
        delete guard.data();
        return ok;
    });
    SetMainMenuAction(QStringLiteral("mnuSMS"), [](frmMain&) { FormFocus<frmSMS>(); });
}

} // namespace kw::online
