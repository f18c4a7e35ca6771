/*
 * Runs an Xvfb server and openbox on it as child processes that end with the test program, and
 * stops them again. start makes a temporary folder, launches Xvfb and reads the display number it
 * writes down a pipe, then writes openbox's settings into the folder and launches openbox with a
 * start-up command that creates a ready file, waiting for that file. Any failure stops what was
 * started, removes the folder and reports the end of the failing program's log. s_running lets the
 * static holdWindowManager send SIGSTOP or SIGCONT to the current openbox; stop lets it go before
 * ending it.
 */
#include "desktop/VirtualDesktop.h"
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace kwtest {
namespace {

// openbox as a plain desktop: new windows take the focus, the focus does not follow the mouse, and
// Alt+F4 closes the active window as on the clerks' desktops.
const char kOpenboxRc[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <desktops><number>1</number></desktops>
  <keyboard><keybind key="A-F4"><action name="Close"/></keybind></keyboard>
</openbox_config>
)";

// Starts a program with extra environment entries ("NAME=value"), its output into `log`, and `fd`
// (when not -1) passed on as descriptor 3. The program ends when the test program does, even when
// the test program dies first.
pid_t spawn(const QStringList& args, const QStringList& env, const QString& log, int fd)
{
    // Arguments and environment are built before fork so the child only makes system calls. An
    // inherited entry whose name matches an entry in env is dropped and the env entry appended
    // instead: DISPLAY=:1 replaces the inherited DISPLAY. The QByteArray vectors own the bytes
    // that argv and envp point into.
    std::vector<QByteArray> argStore, envStore;
    for (const QString& a : args) argStore.push_back(a.toLocal8Bit());
    for (char** e = environ; *e; ++e) {
        const QByteArray entry(*e);
        bool replaced = false;
        for (const QString& x : env)
            if (entry.startsWith(x.section(u'=', 0, 0).toLocal8Bit() + '=')) replaced = true;
        if (!replaced) envStore.push_back(entry);
    }
    for (const QString& x : env) envStore.push_back(x.toLocal8Bit());
    std::vector<char*> argv, envp;
    for (QByteArray& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (QByteArray& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);
    const QByteArray logPath = log.toLocal8Bit();
    const pid_t parent = getpid();

    const pid_t pid = fork();
    if (pid != 0) return pid;   // the parent, or -1
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent died between fork and prctl, no death signal would ever come, so the child
    // exits instead of running orphaned.
    if (getppid() != parent) _exit(127);
    // When the log can't be opened, the child keeps the parent's output.
    const int out = open(logPath.constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
    }
    // dup2 does not carry O_CLOEXEC to descriptor 3, so the pipe's write end survives exec there
    // while its original descriptors close.
    if (fd >= 0) dup2(fd, 3);
    execvpe(argv[0], argv.data(), envp.data());
    // Reached only when exec failed; 127 is the exit status then.
    _exit(127);
}

void endProcess(pid_t& pid)
{
    // Setting pid to -1 at the end makes a second call return here.
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    // The process gets five seconds after SIGTERM, polled every 10 ms, before SIGKILL; either way
    // it is reaped.
    QDeadlineTimer deadline(5000);
    while (waitpid(pid, nullptr, WNOHANG) == 0) {
        if (deadline.hasExpired()) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            break;
        }
        QThread::msleep(10);
    }
    pid = -1;
}

// A child is reaped here, so after this returns true the pid must not be waited on again.
bool exited(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == pid; }

QString tail(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    const QByteArray all = f.readAll();
    // Only the last 1500 bytes are shown, enough for the error without the whole log.
    return QString::fromLocal8Bit(all.right(1500));
}

} // namespace

VirtualDesktop* VirtualDesktop::s_running = nullptr;

bool VirtualDesktop::holdWindowManager(bool hold)
{
    // False when no desktop is running, it has no openbox, or kill fails.
    return s_running && s_running->m_wm > 0 && kill(s_running->m_wm, hold ? SIGSTOP : SIGCONT) == 0;
}

bool VirtualDesktop::start(QString* error, const QString& size)
{
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        stop();
        return false;
    };
    char dirTemplate[] = "/tmp/kw-desktop-XXXXXX";
    if (!mkdtemp(dirTemplate)) return fail(QStringLiteral("no temporary folder: %1").arg(QString::fromLocal8Bit(strerror(errno))));
    m_dir = QString::fromLocal8Bit(dirTemplate);

    // Xvfb picks a free display and writes its number to descriptor 3 once it takes connections.
    int pipeFd[2];
    // O_CLOEXEC keeps both pipe ends out of openbox and out of Xvfb except as descriptor 3.
    if (pipe2(pipeFd, O_CLOEXEC) != 0) return fail(QStringLiteral("no pipe"));
    const QString xvfbLog = m_dir + QStringLiteral("/xvfb.log");
    m_xvfb = spawn({QStringLiteral("Xvfb"), QStringLiteral("-displayfd"), QStringLiteral("3"), QStringLiteral("-screen"),
                    QStringLiteral("0"), size + QStringLiteral("x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")},
                   {}, xvfbLog, pipeFd[1]);
    // With the parent's write end closed, Xvfb's exit gives end-of-file on the read, which ends
    // the loop at once instead of after the whole minute.
    close(pipeFd[1]);
    QByteArray number;
    QDeadlineTimer deadline(60000);   // a guard against a hang: a loaded machine may take seconds
    while (!number.endsWith('\n') && !deadline.hasExpired()) {
        pollfd p{pipeFd[0], POLLIN, 0};
        // Polling in 50 ms steps keeps the deadline checked while nothing arrives. A reply "1\n"
        // becomes the display ":1".
        if (poll(&p, 1, 50) <= 0) continue;
        char buf[16];
        const ssize_t n = read(pipeFd[0], buf, sizeof buf);
        if (n <= 0) break;
        number.append(buf, int(n));
    }
    close(pipeFd[0]);
    // m_xvfb not above 0 means fork failed; a failed exec closes the pipe without a newline.
    if (m_xvfb <= 0 || !number.endsWith('\n'))
        return fail(QStringLiteral("Xvfb did not start (is the xvfb package installed?)\n") + tail(xvfbLog));
    m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());

    // openbox runs its start-up command once it manages the screen: that command leaves the mark.
    QFile rc(m_dir + QStringLiteral("/rc.xml"));
    if (!rc.open(QIODevice::WriteOnly) || rc.write(kOpenboxRc) < 0) return fail(QStringLiteral("can't write openbox settings"));
    rc.close();
    const QString ready = m_dir + QStringLiteral("/ready");
    const QString wmLog = m_dir + QStringLiteral("/openbox.log");
    m_wm = spawn({QStringLiteral("openbox"), QStringLiteral("--sm-disable"), QStringLiteral("--config-file"), rc.fileName(),
                  QStringLiteral("--startup"), QStringLiteral("touch ") + ready},
                 {QStringLiteral("DISPLAY=") + m_display, QStringLiteral("XDG_CONFIG_HOME=") + m_dir,
                  QStringLiteral("XDG_CACHE_HOME=") + m_dir},
                 wmLog, -1);
    deadline = QDeadlineTimer(60000);
    while (!QFileInfo::exists(ready) && !deadline.hasExpired() && m_wm > 0 && !exited(m_wm)) QThread::msleep(20);
    if (!QFileInfo::exists(ready)) {
        // Cleared because exited() may already have reaped openbox, so stop must not signal or
        // wait on that pid.
        m_wm = -1;
        return fail(QStringLiteral("openbox did not start (is the openbox package installed?)\n") + tail(wmLog));
    }
    s_running = this;
    return true;
}

void VirtualDesktop::stop()
{
    if (s_running == this) {
        // A stopped openbox would leave SIGTERM pending, so endProcess would wait the full five
        // seconds and then kill it; it is let go first.
        holdWindowManager(false);
        s_running = nullptr;
    }
    endProcess(m_wm);
    endProcess(m_xvfb);
    // Clearing the folder and display leaves nothing for a second call to remove.
    if (!m_dir.isEmpty()) QDir(m_dir).removeRecursively();
    m_dir.clear();
    m_display.clear();
}

} // namespace kwtest
