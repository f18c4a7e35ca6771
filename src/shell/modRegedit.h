#pragma once
// The settings backup at the end of every run: the settings of the program, its grid print set-up,
// the settings shared with the maker's other programs and the SMS sender's, dumped as text and
// kept in <program folder>/DBS/환경설정_<YYYYMMDD_HHMM>.mdb (a one-line text file: the dump
// hex-encoded and then Base64-encoded). A new file is written only when the settings differ from
// the newest file; with five or more files the oldest one is deleted first.
//
// Passwords and tokens (any key whose name holds "pwd", "passwd", "password" or "token") are left
// out of the dump, and the files are readable by their owner only.
#include <QString>

// The dump of the applications named in apps (separated by ";"): for each application that exists
// a line "&<TAB>name", for each of its sections "#<TAB>section", for each value "key<TAB>value";
// every line begins with CR LF.
QString RegLogWrite(const QString& apps);
// The whole backup; extraApps (separated by ";") come before the standard four.
void RegBackUP(const QString& extraApps = QString());

// The decoded first line of a backup file ("" when it can't be read).
QString ReadRegBackupLine(const QString& path);
// Appends the encoded dump and CR LF to the file.
bool WriteRegBackupFile(const QString& path, const QString& dump);
// The ordering key of a backup file name: the twelve characters from the sixth on, after removing
// every "_", read as a number.
double RegBackupFileKey(const QString& fileName);
// Whether a setting's key is a secret that the backup leaves out.
bool IsSecretSettingKey(const QString& key);
