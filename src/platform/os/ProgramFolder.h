#pragma once
// The program folder (the folder of the executable) and the "program drive" (the user's home).
#include <QString>
#include <functional>

namespace kw::os {

// Folder of the executable without a trailing separator, unless a test set another one.
QString programFolder();
void setProgramFolder(const QString& folder);   // empty: back to the executable's folder

// The folder holding the writable parts of the program folder (DBS/, FormIni/, log/, ExpExcel/, config.ini):
// the program folder itself when it can be written, otherwise "kwpay" in the user's data folder
// ($XDG_DATA_HOME, by default ~/.local/share), as for a program installed system-wide.
QString programDataFolder();
// The data folder the program uses unless the clerk chose another one: "DBS" below programDataFolder().
QString defaultDataFolder();
// Name of that folder below the user's data folder.
inline constexpr const char* kUserDataFolderName = "kwpay";

// Fills a user's data folder that is not the program folder from the program folder's templates: copies
// every file of DBS/ and FormIni/ and config.ini that is not there yet (a file present is never
// overwritten; a copy is written under a temporary name and renamed when whole) and makes log/ and
// ExpExcel/. True when all of it is in place; otherwise *failedPath names what could not be made.
bool seedProgramDataFolder(QString* failedPath = nullptr);

// True when the file or folder exists and can be written. A file or folder whose permissions let
// nobody write counts as read-only for the superuser too, as a read-only mark does on other systems.
bool isWritable(const QString& path);

// Stands for the drive root the program keeps its own folders on ("<drive>\KWSoft\..."): the home folder.
QString programDrive();
void setProgramDrive(const QString& folder);

// Joins path pieces with '/', treating '\' in the pieces as a separator too.
QString joinPath(const QString& a, const QString& b);
// Turns Windows separators into '/', and resolves "DBS" case-insensitively against an existing folder.
QString nativePath(const QString& path);

// Drive-letter paths ("H:\DBS") of mapped network folders: the network-drive layer installs a
// function that turns such a path into its folder; nativePath applies it first. Empty: none.
void setDriveMapper(std::function<QString(const QString& path)> mapper);

} // namespace kw::os
