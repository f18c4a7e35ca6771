#pragma once
// Unpacking of zip archives over libzip.
#include <QString>
#include <QtGlobal>
#include <QStringList>
#include <functional>

namespace kw::zip {

// Limits against archives that unpack far beyond what they weigh (the backup archives, workbooks).
constexpr quint64 kMaxEntryBytes = quint64(2) * 1024 * 1024 * 1024;   // one entry unpacked
constexpr quint64 kMaxTotalBytes = quint64(4) * 1024 * 1024 * 1024;   // all entries unpacked
constexpr quint64 kRatioCheckedFrom = 1024 * 1024;                     // smaller entries pass
constexpr quint64 kMaxRatio = 200;                                     // unpacked : packed
// True when an entry of `size` bytes unpacked and `packed` bytes packed stays within the limits,
// `total` being the unpacked bytes of every entry so far, this one included.
bool WithinUnpackLimits(quint64 size, quint64 packed, quint64 total);

// True when an entry name stays inside the folder it is unpacked into: not empty, not absolute
// ("/x", "\x", "C:x"), and no part is "..". Backslashes count as separators.
bool IsSafeEntryName(const QString& name);

// Unpacks every entry of the archive into `folder` (which must exist), replacing files of the same
// name. All or nothing: the names are checked first and an archive with an unsafe name is refused
// before anything is written; the entries are then unpacked to temporary files next to their
// targets, and only when every entry was read whole and intact do they replace their targets.
// On failure nothing under `folder` has changed (new sub-folders may remain) and *error says why.
// *written receives the paths of the files written. When allowedNames is not empty, an archive
// holding any other file (names compare without case) is refused as a whole.
bool ExtractAll(const QString& zipPath, const QString& folder, QString* error = nullptr,
                QStringList* written = nullptr, const QStringList& allowedNames = {});

// A check of one unpacked file before it replaces its target: the temporary file's path, the
// target's path; false (with *why) refuses the whole archive.
using StagedCheck = std::function<bool(const QString& staged, const QString& target, QString* why)>;

// What stopped an unpack, so that a caller can tell a damaged archive from a full disk.
enum class Failure {
    None,
    Archive,    // the archive can't be opened or read, or an entry is damaged
    Refused,    // the archive is readable but refused: a name, a size limit, the caller's check
    Write,      // a file could not be written or put in place
    DiskFull,   // a file could not be written because the disk (or the user's quota) is full
    Cancelled   // the caller's progress asked to stop
};

// Test seam for the writes of unpacked files: called before each write with the file's path and the
// bytes about to be written; a non-zero result is taken as the errno of that write (ENOSPC: the disk
// is full). Empty: every write goes to the disk.
using WriteFault = std::function<int(const QString& path, qint64 bytes)>;

// Writes all bytes to the open file descriptor, asking the seam first (path: the file's, for the
// seam); 0, or the errno of the write that failed. The restore's own files are written so too.
int WriteAll(int fd, const QString& path, const char* data, qint64 size, const WriteFault& fault);
// True for an errno that means the disk (or the user's quota) is full.
bool IsDiskFull(int error);
// The system's words for an errno.
QString SystemErrorText(int error);

// As above; folder entries must be allowed names too, entries are limited in size and
// compression ratio, and every unpacked file passes `check` before any target is replaced.
// *failure says what stopped a failed unpack.
bool ExtractAll(const QString& zipPath, const QString& folder, QString* error, QStringList* written,
                const QStringList& allowedNames, const StagedCheck& check, Failure* failure = nullptr,
                const WriteFault& writeFault = {});

// What an unpack takes of an archive and how it reports its work.
struct UnpackOptions {
    QStringList allowedNames;   // as ExtractAll's
    StagedCheck check;          // as ExtractAll's
    WriteFault writeFault;      // as ExtractAll's
    // When set, only the entries it takes (by their name, a backslash read as "/") are unpacked: the others
    // are neither checked nor read, and their names go to *leftOut. An archive's size or number of
    // other entries then costs only the reading of its directory.
    std::function<bool(const QString& name)> take;
    // Called before each entry taken is unpacked and once after the last (done of total); false stops
    // the unpack with nothing replaced (Failure::Cancelled).
    std::function<bool(qint64 done, qint64 total)> progress;
};

// ExtractAll with the options above; *leftOut receives the names `take` did not take.
bool Unpack(const QString& zipPath, const QString& folder, const UnpackOptions& options, QString* error = nullptr,
            QStringList* written = nullptr, QStringList* leftOut = nullptr, Failure* failure = nullptr);

} // namespace kw::zip
