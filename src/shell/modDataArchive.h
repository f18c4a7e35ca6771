#pragma once
// The data backup tool's work: a data folder packed into one dated zip archive, and an archive
// restored into a data folder. Used by the backup program (데이터압축) that the program hands its
// backups to; no widgets here.
//
// Backup: every file of the data folder goes into the archive; a database is copied through
// SQLite's online backup first, so a database that is open (also in another program) is taken as
// one consistent state. The archive is written under a temporary name and renamed only when it is
// complete: a failed or cancelled backup leaves no archive behind.
//
// Restore: the archive is unpacked into a staging folder beside the data folder; every database in
// it must open and pass the integrity check; only then are the data folder's files replaced. The
// files replaced are moved aside into a folder next to the data folder first and put back if the
// replacement fails; that folder is removed when the restore has finished.
#include <QString>
#include <QStringList>
#include <functional>

namespace kw::backup {

// Progress: step done of steps; return false to cancel.
using Progress = std::function<bool(int done, int total)>;

struct ArchiveResult {
    bool ok = false;
    bool cancelled = false;
    QString archive;        // the archive written (backup) or read (restore)
    QString error;          // why it failed, for the message box
    QStringList files;      // the files packed or restored (names within the data folder)
};

// Archive name for a backup made at `stamp` ("yyyyMMdd_HHmmss"): "KW급여관리_<stamp>.zip".
QString ArchiveFileName(const QString& stamp, const QString& prefix = QString());

// Packs dataFolder into targetFolder/<ArchiveFileName(stamp, prefix)>.
ArchiveResult BackupDataFolder(const QString& dataFolder, const QString& targetFolder, const QString& stamp,
                               const QString& prefix = QString(), const Progress& progress = {});

// Replaces the files of dataFolder by the archive's. Entries must be plain file names (no folders).
ArchiveResult RestoreDataFolder(const QString& archive, const QString& dataFolder, const Progress& progress = {});

// True when the file is a database that opens and passes PRAGMA integrity_check; *why otherwise.
bool CheckDatabaseFile(const QString& path, QString* why = nullptr);
// Copies a database through the online backup (the source may be open elsewhere).
bool CopyDatabase(const QString& source, const QString& target, QString* why = nullptr);

} // namespace kw::backup
