#include "online/ui/Install.h"
#include "core/ui/modFrmCtrl.h"
#include "online/modServerAddressUtil.h"
#include "online/ui/frmEmailLogin.h"
#include "online/ui/frmSMS.h"
#include "reports/ui/PaylistSeams.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include <QPointer>

namespace kw::online {

void install()
{
    // The start-up refreshes the server directory, loads it and looks up the hosts it needs.
    setServerDirectory({[](const QString& user) { return FetchServerAddressList(user); },
                        [] { ReadServerAddressFile(); },
                        [](const QString& name) { return GetServerAddress(name); }});
    // The pay record list's e-mail button: the ticked records go to the e-mail window, shown modally;
    // true when at least one mail went out (the list then re-runs its query).
    kw::reports::SetEmailOpener([](QWidget* caller, const QString& payCodes) {
        auto* form = new frmEmailLogin(caller);
        QPointer<frmEmailLogin> guard(form);
        form->setPay_Code(payCodes);
        ShowModalForm(form, caller);
        const bool ok = guard ? guard->mailOK() : false;
        delete guard.data();
        return ok;
    });
    SetMainMenuAction(QStringLiteral("mnuSMS"), [](frmMain&) { FormFocus<frmSMS>(); });
}

} // namespace kw::online
