// A text file that grows by whole lines: opened on the first line, kept open, flushed after each line.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace snackboard {

class LineAppender {
public:
    explicit LineAppender(std::string filePath) : path(std::move(filePath)) {}
    ~LineAppender();
    LineAppender(const LineAppender&) = delete;
    LineAppender& operator=(const LineAppender&) = delete;

    // Writes `line` and a newline. A file that cannot be opened or written is reported once and
    // then skipped, so a full disk never floods the log or stalls the caller.
    bool Append(std::string_view line);
    const std::string& Path() const { return path; }

private:
    std::string path;
    std::FILE* file = nullptr;
    bool failed = false;
};

}  // namespace snackboard
