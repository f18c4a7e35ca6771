// The program's lock files never wait for what lies in their place, see a lock of a process that
// is gone as free, and are read as held by QLockFile (and the other way round).
#include "ChildRun.h"
#include "platform/os/LockFile.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using kw::os::LockFile;

namespace {

// Runs `work` in a child process that an alarm ends when it waits for good: its exit code, or -1
// when the alarm (or anything else) ended it.
int inChild(const std::function<int()>& work)
{
    const ChildRun run = runInChild([&](QByteArray&) { return work(); }, 10);
    return run.ended ? run.exitCode : -1;
}

mode_t typeAt(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

// The id of a process of this host that has ended.
qint64 deadProcess()
{
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

// A named pipe would keep an open or a read waiting for a writer for good; a link to a device
// reads without end: each is refused at once, named by its kind, and left where it is.
TEST(LockFileTest, WhatIsNoPlainFileInTheLocksPlaceIsNamedAtOnceAndLeftAlone)
{
    struct Case {
        const char* what;
        std::function<void(const QString& path, const QString& dir)> make;
        mode_t type;
    } cases[] = {
        {"a named pipe", [](const QString& p, const QString&) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); }, S_IFIFO},
        {"a link to /dev/zero", [](const QString& p, const QString&) { ASSERT_TRUE(QFile::link("/dev/zero", p)); }, S_IFLNK},
        {"a link to a named pipe",
         [](const QString& p, const QString& dir) {
             ASSERT_EQ(::mkfifo(QFile::encodeName(dir + "/pipe").constData(), 0600), 0);
             ASSERT_TRUE(QFile::link(dir + "/pipe", p));
         },
         S_IFLNK},
        {"a link to nothing", [](const QString& p, const QString& dir) { ASSERT_TRUE(QFile::link(dir + "/gone", p)); }, S_IFLNK},
        {"a folder", [](const QString& p, const QString&) { ASSERT_TRUE(QDir().mkdir(p)); }, S_IFDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath("x.lock");
        ASSERT_NO_FATAL_FAILURE(c.make(path, dir.path()));
        EXPECT_EQ(inChild([&] {
                      LockFile lock(path);
                      if (lock.tryLock(300)) return 1;
                      if (lock.error() != LockFile::Error::NotAFile) return 2;
                      return lock.foundType() == c.type ? 0 : 3;
                  }),
                  0);
        EXPECT_EQ(typeAt(path), c.type);
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("gone")));
    }
}

// A lock is held while its process runs and free once it is gone, even though its file stays; what
// lies beside the file (the removal lock QLockFile once made there) is never looked at. A file that
// names no holder is free too.
TEST(LockFileTest, ALockIsHeldWhileItsProcessRunsAndFreeOnceItIsGone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("x.lock");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        LockFile lock(path);
        const char ok = lock.tryLock(0) ? 'y' : 'n';
        (void)!::write(ready[1], &ok, 1);
        for (;;) ::pause();
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    {
        LockFile second(path);
        EXPECT_FALSE(second.tryLock(100));
        EXPECT_EQ(second.error(), LockFile::Error::Held);
        qint64 pid = 0;
        QString host, app;
        ASSERT_TRUE(second.holder(&pid, &host, &app));
        EXPECT_EQ(pid, holder);
        EXPECT_EQ(host, QSysInfo::machineHostName());
        QLockFile qt(path);   // a copy that reads lock files as QLockFile does
        EXPECT_FALSE(qt.tryLock(0));
    }
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ASSERT_TRUE(QFileInfo::exists(path));

    for (const auto& [what, beside] : {std::pair{"a named pipe", 'p'}, std::pair{"a link to /dev/zero", 'l'}, std::pair{"nothing", '-'}}) {
        SCOPED_TRACE(what);
        const QString rmlock = path + ".rmlock";
        QFile::remove(rmlock);
        if (beside == 'p') ASSERT_EQ(::mkfifo(QFile::encodeName(rmlock).constData(), 0600), 0);
        if (beside == 'l') ASSERT_TRUE(QFile::link("/dev/zero", rmlock));
        ASSERT_NO_FATAL_FAILURE(writeFile(path, QByteArray::number(deadProcess()) + "\nkwpay\n" + QSysInfo::machineHostName().toUtf8() + "\n"));
        EXPECT_EQ(inChild([&] { return LockFile(path).tryLock(0) ? 0 : 1; }), 0);
    }
    for (const QByteArray& text : {QByteArray(), QByteArray("x\n")}) {
        ASSERT_NO_FATAL_FAILURE(writeFile(path, text));
        LockFile lock(path);
        EXPECT_TRUE(lock.tryLock(0));
    }

    // Taken, the file names this process for QLockFile; a lock QLockFile holds is held here.
    {
        LockFile mine(path);
        ASSERT_TRUE(mine.tryLock(0));
        QLockFile qt(path);
        EXPECT_FALSE(qt.tryLock(0));
        qint64 pid = 0;
        QString host, app;
        ASSERT_TRUE(qt.getLockInfo(&pid, &host, &app));
        EXPECT_EQ(pid, QCoreApplication::applicationPid());
    }
    EXPECT_FALSE(QFileInfo::exists(path));
    QLockFile qt(path);
    ASSERT_TRUE(qt.tryLock(0));
    LockFile lock(path);
    EXPECT_FALSE(lock.tryLock(0));
    EXPECT_EQ(lock.error(), LockFile::Error::Held);
}
