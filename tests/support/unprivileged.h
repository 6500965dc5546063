// Runs a piece of a test in a child process that file permissions bind, even when the tests run
// as root (root writes through any permission bits, so a read-only folder would not be one).
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace snackboard::testing {

inline constexpr uid_t kNobody = 65534;

// The child's exit status (its return value, 0..255), or -1 when it did not exit normally.
inline int RunUnprivileged(const std::function<int()>& body) {
    pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            ::_exit(255);
        }
        ::_exit(body() & 0xff);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace snackboard::testing
