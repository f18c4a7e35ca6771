#pragma once
// A lock file that never waits for what lies in its place. The lock is a plain file under a fixed
// name, opened without waiting and without following a link, checked to be a plain file, and then
// locked with flock() without waiting. Whatever else lies there (a named pipe, a link to a device
// or to anywhere else, a folder) is refused at once and named (NotAFile, with its kind), where a
// read of it could wait for a writer for good or never reach its end.
//
// The file holds its holder's process id, process name and host, one a line, as QLockFile writes
// them, so copies of the program that read lock files that way see it as held. A lock of this host
// whose holder is gone is free: its flock() went with its process. A file that names another host
// is held (that computer can't be asked from here) unless takeOver() is called.
#include <QString>
#include <sys/types.h>

namespace kw::os {

class LockFile {
public:
    enum class Error {
        None,       // held by this object, or nothing tried yet
        Held,       // another process holds it (here, or on the host the file names)
        NotAFile,   // something that is no plain file lies in its place: see foundKind()
        CantMake    // the file can't be made or opened: see systemError()
    };

    explicit LockFile(QString path);
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    // Takes the lock, trying again until timeoutMs (0: once) while another process holds it.
    bool tryLock(int timeoutMs = 0);
    // Takes a lock that the file gives to another host (the user says no copy runs there).
    bool takeOver();
    // Lets go and removes the file.
    void unlock();

    bool isLocked() const { return m_fd >= 0; }
    Error error() const { return m_error; }
    int systemError() const { return m_errno; }
    // The file type (S_IFIFO, S_IFLNK, S_IFDIR, ...) of what lay in the lock's place (NotAFile).
    mode_t foundType() const { return m_found; }
    // Where a link in the lock's place leads; empty for anything else.
    QString linkTarget() const { return m_linkTarget; }
    QString path() const { return m_path; }
    // The holder written in the file when it was found held; false when the file named none.
    bool holder(qint64* pid, QString* host, QString* app) const;

private:
    enum class Step { Taken, Busy, Retry, Failed };
    Step attempt(bool takeForeign);

    QString m_path;
    int m_fd = -1;
    Error m_error = Error::None;
    int m_errno = 0;
    mode_t m_found = 0;
    QString m_linkTarget;
    qint64 m_holderPid = 0;
    QString m_holderHost;
    QString m_holderApp;
};

// The kind of a file type, in the clerk's words: "이름 있는 파이프", "링크", "폴더", "장치 파일",
// "소켓", or "파일이 아닌 것".
QString fileKindName(mode_t type);
// The same followed by its subject particle ("링크가", "장치 파일이").
QString fileKindSubject(mode_t type);

} // namespace kw::os
