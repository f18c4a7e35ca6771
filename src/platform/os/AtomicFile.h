#pragma once
// A file written whole or not at all, for every file the program makes for the user (a PDF, a
// workbook, a text export and its log). The bytes go to a new temporary file in the target's own
// folder; commit() writes out what is still buffered, syncs the file to the disk, closes it and only
// then gives it the final name, by a rename within that folder. So the final name shows either the
// whole new file or what stood there before, never a part of a file: a disk that fills up half-way
// leaves no broken file behind.
//
// Any failure on the way (making the temporary file, a write, the sync, the close, the rename)
// removes the temporary file and keeps the system's error number of the first failure, so the
// caller can say why (a full disk is told apart from the rest: errorText()). A file that was never
// committed is removed when the object goes.
//
// A file that is there is replaced only when the user may write it (a read-only file fails with
// EACCES and keeps its bytes and permissions); the file that replaces it is open to nobody who could
// not read or write the file before: it keeps its permissions, its owner and group where the user
// may give them and its access list (a group that can't be kept loses its rights). A name that is a
// link, or a chain of links, is written at the end of the chain, each link followed as the system
// follows it: the temporary file is made beside that file and takes its name, and every link stays
// as it was.
//
// A library that writes a file under a name of its own choosing (the workbook writer) writes to
// tempPath() and reports its own failure through fail(); commit() then gives the name as above.
#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace kw::os {

class AtomicFile : public QIODevice {
public:
    // newFileMode: the permissions of a file made new (less the user's umask), e.g. 0600 for a
    // private file; a file that replaces another keeps that file's permissions.
    explicit AtomicFile(const QString& path, unsigned newFileMode = 0666);
    ~AtomicFile() override;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    QString path() const { return m_path; }          // the final name
    QString tempPath() const { return m_temp; }      // the temporary file while open, else ""

    // Makes the temporary file beside the final name (the device opens write-only, whatever the mode).
    bool open(OpenMode mode = WriteOnly) override;
    // Gives the written file its final name; false, with error(), when anything failed on the way.
    bool commit();
    // Drops the temporary file; nothing is named. close() does the same on a file not committed.
    void discard();
    void close() override { discard(); }
    // A failure of an outside writer of tempPath() (its errno; 0 counts as an input/output error):
    // the next commit() discards the file.
    void fail(int error);

    int error() const { return m_error; }            // errno of the first failure; 0 when none
    // The failure in words for a message box, naming the file: see writeErrorText().
    QString errorText() const;

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override;

private:
    bool flushBuffer();
    void setError(int error);
    QString m_path, m_target, m_temp;   // the name given, the file it names (at the end of its links), the temporary file
    unsigned m_newFileMode;
    QByteArray m_buffer;
    int m_fd = -1;
    int m_error = 0;
};

// True for the error numbers of a full disk (no space left, or the user's quota used up).
bool isDiskFull(int error);

// A write failure in words for a message box: "디스크 공간이 부족하여 파일을 쓸 수 없습니다." for a
// full disk, "파일을 쓸 수 없습니다." with the system's text in brackets otherwise; then the file.
QString writeErrorText(int error, const QString& path);

// The file a name stands for when it is opened, every link of a chain followed from the real folder
// it lives in (up to the system's limit of 40); the name itself when its links can't be followed.
QString fileAtEndOfLinks(const QString& path);

// Writes `bytes` as the whole file `path` through an AtomicFile; "" when done, else its errorText().
QString writeWholeFile(const QString& path, const QByteArray& bytes);

} // namespace kw::os
