#pragma once
// Who uses a data folder. Every program that works in a data folder holds a shared lock on the lock
// file inside it from its start to its end; a restore takes that lock exclusively, so it sees a
// program that only has the databases open (not only one in the middle of a transaction), here and
// on other computers whose share passes file locks.
//
// The lock file holds two byte-range locks (open-file-description locks, so that two holds of one
// process count as two users): the gate, which a restore holds exclusively from its start to its
// end and a starting program takes shared for a moment only (a start during a restore is refused),
// and the use, which every program holds shared while it runs and the restore takes exclusively,
// waiting for the programs to end as it waits for a transaction. A file system without locks (a
// share mounted without them) gives no lock at all: the program and the restore then go on without.
// Qt Core and POSIX only: the test helper that plays another program links this file too.
#include <QString>

namespace kw::backup {

// The lock file's name inside the data folder. It holds no data: a backup leaves it out and a
// restore never replaces it.
QString DataFolderLockName();

// A program's hold on its data folder.
class DataFolderUse {
public:
    enum class Result {
        Held,        // the program holds the folder until release()
        Restoring,   // a restore waits for or works in the folder; nothing is held
        NoLocks      // the lock file can't be made or its file system has no locks; nothing is held
    };
    DataFolderUse() = default;
    DataFolderUse(const DataFolderUse&) = delete;
    DataFolderUse& operator=(const DataFolderUse&) = delete;
    ~DataFolderUse() { release(); }
    Result take(const QString& dataFolder);
    void release();
    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// The restore's hold on the data folder it replaces.
class DataFolderRestoreHold {
public:
    enum class Result {
        Held,      // taken
        Busy,      // another restore, or a program that did not end within the time-out
        NoLocks,   // the file system has no locks: the restore goes on with the databases' own locks
        Failed     // the lock file can't be opened for the restore; *why says why
    };
    DataFolderRestoreHold() = default;
    DataFolderRestoreHold(const DataFolderRestoreHold&) = delete;
    DataFolderRestoreHold& operator=(const DataFolderRestoreHold&) = delete;
    ~DataFolderRestoreHold() { release(); }
    // Closes the gate: from now on a program that starts on the folder is told that a restore runs.
    Result closeGate(const QString& dataFolder, int timeoutMs, QString* why);
    // Waits up to timeoutMs for every program on the folder to let go, then holds the folder alone.
    Result takeUse(int timeoutMs);
    void release();

private:
    int m_fd = -1;
    bool m_noLocks = false;
};

} // namespace kw::backup
