/*
 * Forks a child that runs the work under an alarm and an optional address-space limit, and sends
 * its text back through a pipe. The parent reads the pipe to its end, then reaps the child and
 * records whether it exited or was ended by a signal.
 */
#include "ChildRun.h"

#include <sys/wait.h>
#include <unistd.h>

ChildRun runInChild(const std::function<int(QByteArray& said)>& work, unsigned alarmSeconds, rlim_t memoryLimit)
{
    int out[2];
    // Pipe or fork failure returns a default ChildRun: ended false, exitCode -1.
    if (::pipe(out) != 0) return {};
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(out[0]);
        ::close(out[1]);
        return {};
    }
    if (child == 0) {
        ::close(out[0]);
        ::alarm(alarmSeconds);
        if (memoryLimit != 0) {
            const rlimit memory{memoryLimit, memoryLimit};
            ::setrlimit(RLIMIT_AS, &memory);
        }
        QByteArray said;
        const int code = work(said);
        // Writes can be partial; an error stops the loop so the child still exits with the work's
        // code.
        for (qsizetype done = 0; done < said.size();) {
            const ssize_t n = ::write(out[1], said.constData() + done, size_t(said.size() - done));
            if (n <= 0) break;
            done += n;
        }
        ::_exit(code);
    }
    ::close(out[1]);
    ChildRun run;
    char buffer[4096];
    // Reading to end of file before waitpid keeps a child whose output fills the pipe from
    // blocking forever.
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) run.said.append(buffer, n);
    ::close(out[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return run;
    run.ended = WIFEXITED(status);
    if (run.ended) run.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    return run;
}
