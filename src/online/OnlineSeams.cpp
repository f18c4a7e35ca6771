/*
 * Holds one registered e-mail opener; OpenEmailWindow forwards to it and returns false while none
 * is set.
 */
#include "online/OnlineSeams.h"

namespace kw::online {
namespace {
EmailOpener g_opener;
}

void SetEmailOpener(EmailOpener opener) { g_opener = std::move(opener); }
bool HasEmailOpener() { return bool(g_opener); }
bool OpenEmailWindow(QObject* owner, const QString& payCodes) { return g_opener ? g_opener(owner, payCodes) : false; }

} // namespace kw::online
