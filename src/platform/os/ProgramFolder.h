#pragma once
// The program folder (the folder of the executable) and the "program drive" (the user's home).
#include <QString>
#include <functional>

namespace kw::os {

// Folder of the executable without a trailing separator, unless a test set another one.
QString programFolder();
void setProgramFolder(const QString& folder);   // empty: back to the executable's folder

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
