#pragma once
// How the pay record list opens the e-mail window without linking it: it calls OpenEmailWindow with
// its ticked records; the online subsystem's install() registers the opener.
#include <QString>
#include <functional>

class QObject;

namespace kw::online {

// payCodes: items "paylist.code,staff.code" joined by ";". Returns m_bMailOK: true when at least one
// mail went out (the list then re-runs its query).
using EmailOpener = std::function<bool(QObject* owner, const QString& payCodes)>;
void SetEmailOpener(EmailOpener opener);
bool HasEmailOpener();
// False also when no opener is registered.
bool OpenEmailWindow(QObject* owner, const QString& payCodes);

} // namespace kw::online
