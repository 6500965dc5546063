// fork, a pipe for the output, a deadline and SIGKILL.
#include "support/child_process.h"

#include <poll.h>
#include <signal.h>
#include <spdlog/spdlog.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "engine/log.h"

namespace snackboard::testing {

// Forks a child whose stdout and stderr feed one pipe, and gathers that output until the pipe
// closes or the time limit passes. The child runs the body, flushes its logs and leaves through
// _exit, so it never returns into the caller's code. The parent then reaps it and decodes the wait
// status into the result. If the pipe or the fork fails, the default result comes back, with exit
// code -1 and no signal.
ChildResult RunInChild(const std::function<int()>& body, std::chrono::milliseconds limit) {
    ChildResult result;
    int fds[2];
    if (::pipe(fds) != 0) return result;
    // Text still buffered here would be copied into the child by fork and come out a second time.
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return result;
    }
    if (pid == 0) {
        ::close(fds[0]);
        ::dup2(fds[1], STDOUT_FILENO);
        ::dup2(fds[1], STDERR_FILENO);
        ::close(fds[1]);
        Log::SetQuiet(false);
        int code = body();
        // _exit skips stdio's own flush at exit, so whatever the loggers and streams still hold
        // has to go out here.
        spdlog::apply_all([](const std::shared_ptr<spdlog::logger>& l) { l->flush(); });
        std::fflush(stdout);
        std::fflush(stderr);
        ::_exit(code);
    }
    ::close(fds[1]);
    auto deadline = std::chrono::steady_clock::now() + limit;
    char buffer[4096];
    while (true) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            result.timedOut = true;
            ::kill(pid, SIGKILL);
            break;
        }
        pollfd waiting{fds[0], POLLIN, 0};
        int ready = ::poll(&waiting, 1, static_cast<int>(std::min<long long>(left.count(), 100)));
        if (ready <= 0) continue;
        ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        // End of file arrives once no process holds the write end, which is why the parent closes
        // its own copy before this loop.
        if (n <= 0) break;
        result.output.append(buffer, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    return result;
}

}  // namespace snackboard::testing
