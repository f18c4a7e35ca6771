#pragma once
// A piece of work run in a child process, for the tests of code that could wait for good (a named
// pipe, a link to a device): an alarm ends a child that hangs, so the test fails instead of waiting.

#include <QByteArray>
#include <functional>
#include <sys/resource.h>

struct ChildRun {
    bool ended = false;   // the child exited by itself (no alarm or other signal ended it)
    int exitCode = -1;    // its exit code when it ended by itself
    int signal = 0;       // the signal that ended it otherwise (SIGALRM: it waited for good)
    QByteArray said;      // what the work wrote into `said`, passed back through a pipe
};

// Forks; the child sets an alarm of `alarmSeconds` (and, when `memoryLimit` is not 0, limits its
// address space to that many bytes, so reading without end fails instead of filling the memory),
// runs `work`, sends what it put into `said` back and exits with the code `work` returned.
ChildRun runInChild(const std::function<int(QByteArray& said)>& work, unsigned alarmSeconds = 20, rlim_t memoryLimit = 0);
