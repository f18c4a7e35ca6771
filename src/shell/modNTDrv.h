#pragma once
// Maps the server's shared program folder to a drive letter and removes such a mapping.
#include <QString>

// The drive used ("H:"), or "" after the failure message. With no drive the first free letter from
// H: to Z: is taken; with force a letter still held by an old mapping is freed and tried once more.
QString ConnectNetDrive(const QString& uncPath, const QString& drive, bool force);
// One attempt to map uncPath to the drive; reports nothing.
bool AddNetDrive(const QString& drive, const QString& uncPath, const QString& password = QString(),
                 const QString& user = QString());
// Removes the mapping of the drive; reports nothing.
bool CancelNetDrive(const QString& drive);
