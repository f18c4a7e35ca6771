#pragma once
// Copy of the data folder aside before the main database's schema is upgraded.
#include <QPixmap>
#include <QString>

// Copies the data folder dbFolder (no trailing separator) into
// <program drive>/KWSoft/OldDB/<yyyymmdd_hhmmss>/<folder name>. True when the copy succeeded;
// after a failed or cancelled copy the user is told "이전버전DB백업이 취소 되었습니다." and the
// result is False. The start-up hands it to CheckDBPatch through g_fnAutoCopyOldVerDB.
bool AutoCopyOldVerDB(QString& dbFolder);

// ---- Backup hand-off -------------------------------------------------------------------------
// Backups, restores and the data A/S request are done by the backup program 데이터압축 in the
// program folder; the program hands it the data folder ("Backup"/"DB경로"/"경로") and ends.

// True once the backup program was started in this run; then no further backup or restore starts
// and the exit question is not asked.
extern bool g_bBackupStarted;

// The backup program's path: <program folder>/데이터압축.
QString BackupToolPath();
// mode 0 local backup, 1 server backup (" SERVERUP"), 2 data A/S (" AS"). noAsk skips the question;
// keepForm: the one window left open (others are unloaded), "" unloads none; dbPath: written for the
// backup program when not empty. True when the backup program was started.
bool ExecBackUp(long mode, bool noAsk, const QString& keepForm, const QString& dbPath);
// mode 1: restore (" UNZIP"). True when the backup program was started.
bool ExecRestore(long mode, const QString& keepForm, const QString& dbPath);
// The restore (" UNZIP") without the question and without unloading windows, for a start whose
// data folder the program can't use (the start has asked): dbPath is written for the backup
// program, so that it restores that folder. True when the backup program was started.
bool ExecRestoreNoAsk(const QString& dbPath);
// The question at the end of the program (frmMsgBackUp) and the backup it asks for. False: the
// program must not close.
bool ExecBackUpAuto(const QString& keepForm, const QString& dbPath, const QPixmap* picture = nullptr);
