#pragma once
// Drive letters of the network client. A letter ("H:") maps to a folder that is reachable on this
// computer (a mounted share); the mappings are kept per user in the settings store, so they last
// beyond the program like persistent network connections. Paths that begin with a mapped letter
// ("H:\DBS") resolve to the folder through kw::os::nativePath once install() ran.
#include <QString>

namespace kw::netdrive {

// Drive types as the platform numbers them for a drive root.
enum DriveType { DriveUnknown = 0, DriveNoRootDir = 1, DriveRemote = 4 };

// Type of a letter's root ("H:", "H:\" or "h"): DriveRemote when mapped, DriveNoRootDir when free.
int driveType(const QString& drive);
// Maps the letter to the share. Fails when the letter is already mapped or the share is not a
// reachable folder ("\\server\share" and "/mnt/x" are both taken as folder paths).
bool addConnection(const QString& drive, const QString& share);
// Removes the letter's mapping; false when it had none.
bool cancelConnection(const QString& drive);
// Folder of a mapped letter, "" when the letter is free.
QString mappedFolder(const QString& drive);
// "H:\DBS" -> "<folder of H:>/DBS"; a path of a free letter or without a letter comes back unchanged.
QString resolveDrivePath(const QString& path);
// Makes kw::os::nativePath resolve mapped letters.
void install();

} // namespace kw::netdrive
