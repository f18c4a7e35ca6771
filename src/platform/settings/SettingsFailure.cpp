/*
 * Holds one process-wide failure handler and passes each reported failure to it; with no handler
 * installed, a report does nothing.
 */
#include "platform/settings/SettingsFailure.h"

namespace kw::settings {
namespace {
SettingsFailureHandler g_handler;
}

void setSettingsFailureHandler(SettingsFailureHandler handler) { g_handler = std::move(handler); }

void reportSettingsFailure(const SettingsFailure& failure)
{
    if (g_handler) g_handler(failure);
}

} // namespace kw::settings
