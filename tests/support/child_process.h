// Runs a piece of the test in a forked child (own limits, own user), collecting its output.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace snackboard::testing {

struct ChildResult {
    int exitCode = -1;      // the child's exit status, -1 if it did not exit normally
    int signal = 0;         // the signal that ended it, 0 if none
    bool timedOut = false;  // killed by the parent at the time limit
    std::string output;     // stdout and stderr, interleaved
};

// `body` runs in the child with stdout and stderr on a pipe and engine log lines printed; its
// return value is the exit status. The parent waits at most `limit`, then kills the child.
ChildResult RunInChild(const std::function<int()>& body, std::chrono::milliseconds limit);

}  // namespace snackboard::testing
