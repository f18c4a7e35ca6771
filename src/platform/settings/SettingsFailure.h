#pragma once
// Failures of the settings files: the per-user store and the private INI files. A file that is
// there but cannot be read, or a change that cannot be written, is never passed over in silence:
// the layer calls the installed handler (the shell shows a message) and the call returns its
// failure. Without a handler the failure is only returned.
#include <QString>
#include <functional>

namespace kw::settings {

struct SettingsFailure {
    QString file;      // the file that could not be read or written
    bool writing;      // false: reading
    QString reason;    // the system's reason, for the message
};
using SettingsFailureHandler = std::function<void(const SettingsFailure&)>;
void setSettingsFailureHandler(SettingsFailureHandler handler);
// Calls the handler (used by the store and the INI functions).
void reportSettingsFailure(const SettingsFailure& failure);

} // namespace kw::settings
