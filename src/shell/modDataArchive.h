#pragma once
// The data backup tool's work: a data folder packed into one dated zip archive, and an archive
// restored into a data folder. Used by the backup program (데이터압축) that the program hands its
// backups to, and by the program's start-up, which finishes a restore that was cut off; no widgets.
//
// The program's own files in a data folder (IsDataFileName): its databases, the region address files
// and the settings backups. The backup packs only these, and the restore takes only these from an
// archive: anything else an archive holds is left out and named (ArchiveResult::leftOut), whatever
// its number, at the cost of reading the archive's directory only. The work of either grows in step
// with the files it handles: each folder is listed a fixed number of times, never once per file.
//
// Backup: every own file of the data folder goes into the archive (never a journal of a database);
// a database is copied through SQLite's online backup first, so a database that is open (also in
// another program) is taken as one consistent state. The archive is written under a temporary name
// and renamed only when it is complete: a failed or cancelled backup leaves no archive behind.
// Archives, the backup folder and the database snapshots are for the owner only (0600 / 0700);
// what a killed backup left in the backup folder is removed by the next backup.
//
// Restore: the archive's own files (and their journals, for the checks) are unpacked into a
// staging folder beside the data folder and checked (its main database must be this program's
// and hold every table and only the schema the program makes, with every column the program uses
// or the upgrade of its version adds; the program's indexes that its version had and the file
// lacks are made again in the staged copy; its tax database must hold only its own schema, every
// column of it; no journal may hold a write). The
// archive's tax database replaces the data folder's only when it is not older (TaxDBFileVersion):
// the program's statutory tables never go back to an earlier version. One that replaces it must
// hold every statutory table, with rows (CheckTaxDatabase). From its start the restore
// closes the data folder to programs that start (DataFolderLock.h) and, before the swap, waits for every program that holds the folder to end
// (within the busy time-out, else it refuses). The current databases are then locked exclusively for
// the whole swap; a program that keeps them busy longer than the busy time-out stops the restore with
// the data folder untouched. The swap is recorded first in a marker file beside the data folder
// that names the staging and aside folders; each current file (with any journal of it) moves into
// the aside folder and the archive's file takes its place; the marker goes last. A swap cut off
// half-way (the machine off, the tool killed) is finished from the marker by the next start of the
// program or of the backup program (RecoverDataFolder), so the data folder is always either all
// old or all new. Staging and aside copies are for the owner only. Before its first marker the swap
// takes room on the disk beside the data folder, which its undo and its end free before they write
// their marker: a disk that fills up meanwhile can't keep a swap from ending. A full disk or a write
// error is reported as such, never as a damaged archive.
#include "platform/zip/ZipArchive.h"
#include <QString>
#include <QStringList>
#include <functional>

namespace kw::backup {

// Progress: step done of steps; return false to cancel.
using Progress = std::function<bool(int done, int total)>;

// True for the name of a file the program keeps in a data folder (names compare without case):
// dbMain.mdb, dbTaxList.mdb, the region address files (dbPost_<region>.mdb) and the settings
// backups ("환경설정*.mdb"). A journal of one of them (-journal, -wal, -shm) is no own file.
bool IsDataFileName(const QString& name);

// Test seam: called with the folder each time a backup, a restore or the finishing of a cut-off
// restore lists the entries of a folder. Empty: nothing is called.
void SetFolderListingSeam(std::function<void(const QString& folder)> seam);

// Test seam for the files a restore writes (the unpacked archive, the swap's marker and room): the
// unpacker's own seam, called before each write; a non-zero result is the errno of that write.
using WriteFault = kw::zip::WriteFault;

struct ArchiveResult {
    bool ok = false;
    bool cancelled = false;
    QString archive;        // the archive written (backup) or read (restore)
    QString error;          // why it failed, for the message box
    QStringList files;      // the files packed or restored (names within the data folder)
    // A restore that failed: true when the data folder holds its old data (refused before the
    // swap, or the swap undone); false when the swap stopped half-way and waits for the next start.
    bool folderUntouched = false;
    // A restore that failed after its last rename: the data folder holds the archive's data, whole,
    // but the swap's end could not be written; the next start writes it.
    bool endPending = false;
    // A restore that succeeded: files of the archive the data folder kept its own, newer copy of
    // (the statutory tax file).
    QStringList kept;
    // A restore: the entries of the archive that are no file of the program, left out (in the
    // archive's order).
    QStringList leftOut;
};

struct RestoreOptions {
    // How long the restore waits for other programs to let go of the current databases.
    int busyTimeoutMs = 30000;
    // Test seam: called after each step of the swap (1: the marker written, then each rename);
    // returning true stops the restore there as a crash would, leaving marker and folders behind.
    std::function<bool(int step)> stopAfterStep;
    WriteFault writeFault;
};

// Archive name for a backup made at `stamp` ("yyyyMMdd_HHmmss"): "KW급여관리_<stamp>.zip".
QString ArchiveFileName(const QString& stamp, const QString& prefix = QString());

// Packs dataFolder into targetFolder/<ArchiveFileName(stamp, prefix)>.
ArchiveResult BackupDataFolder(const QString& dataFolder, const QString& targetFolder, const QString& stamp,
                               const QString& prefix = QString(), const Progress& progress = {});

// Replaces the files of dataFolder by the archive's own files (IsDataFileName; the others are left
// out). `progress` follows the unpacking, the checks and the swap file by file; a cancel before the
// swap leaves the folder as it was, a cancel during the swap undoes it (folderUntouched).
ArchiveResult RestoreDataFolder(const QString& archive, const QString& dataFolder, const Progress& progress = {});
ArchiveResult RestoreDataFolder(const QString& archive, const QString& dataFolder, const Progress& progress,
                                const RestoreOptions& options);

// What RecoverDataFolder found and did.
enum class Recovery {
    Nothing,    // no restore was cut off
    Finished,   // a swap was cut off and has been finished: the data folder holds the archive's data
    Undone,     // a swap was cut off while being undone and has been undone: the old data is back
    Cleared,    // a restore stopped before it changed anything; its work folders were removed
    Busy,       // another program is restoring into the folder right now
    Failed      // a cut-off swap could not be finished nor undone; the folder must not be used
};
struct RecoveryResult {
    Recovery what = Recovery::Nothing;
    QString dataFolder;
    QString error;
    // Failed only: the swap's renames are all done and the data folder is whole with the archive's
    // data; only the swap's end could not be written (a full disk).
    bool dataWhole = false;
    // Failed only: no file lies in the place of the restore's record (a restore writes only a
    // file there); error names what lies there and what to do.
    bool recordNotAFile = false;
    // The message for the clerk (empty for Nothing).
    QString message() const;
};

// Finishes (or undoes) a restore of dataFolder that was cut off, and removes what an interrupted
// restore left beside the folder. Run before anything opens the folder's databases. `progress` is
// called only when a swap is to be finished or undone: first with 0 done, then once per file of the
// swap; its answer is not heeded (a cut-off swap always ends whole, one way or the other).
RecoveryResult RecoverDataFolder(const QString& dataFolder, const Progress& progress = {});

// The marker file of a swap in progress, beside the data folder.
QString SwapMarkerPath(const QString& dataFolder);

// The main database's check: a database with every table the program opens, nothing in its schema
// the program does not make (OwnSchema.h), a schema version the program can read or upgrade, and
// every column the program uses, but those the upgrade of that version adds, and the rows the
// installed empty database brings that the program never makes again (the company record, the
// reserved code 1 of the employees, code tables and pay accounts, the statutory deductions'
// accounts, the user fields' captions and the cash type "현금"). *why says what is wrong otherwise.
bool CheckMainDatabase(const QString& path, QString* why = nullptr);
// The tax database's check: every table of the program's tax file, only the program's schema,
// every column of it, and rows in the income-tax and national-pension tables.
bool CheckTaxDatabase(const QString& path, QString* why = nullptr);

// True when the file is a database that opens and passes PRAGMA integrity_check; *why otherwise.
// The checks only read, but a journal that a writer cut off left beside the file is played back
// into it first, as the program's own open does: it is never taken for damage.
bool CheckDatabaseFile(const QString& path, QString* why = nullptr);
// Copies a database through the online backup (the source may be open elsewhere).
bool CopyDatabase(const QString& source, const QString& target, QString* why = nullptr);

} // namespace kw::backup
