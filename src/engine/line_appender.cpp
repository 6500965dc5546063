// Appending through stdio in "a" mode: every write lands at the end, even with two writers.
#include "engine/line_appender.h"

#include <cerrno>
#include <cstring>

#include "engine/log.h"

namespace snackboard {

LineAppender::~LineAppender() {
    if (file) std::fclose(file);
}

bool LineAppender::Append(std::string_view line) {
    if (failed) return false;
    if (!file) {
        file = std::fopen(path.c_str(), "a");
        if (!file) {
            failed = true;
            Log::Error("cannot open {} for appending: {}; its lines are dropped", path, std::strerror(errno));
            return false;
        }
    }
    bool ok = std::fwrite(line.data(), 1, line.size(), file) == line.size() && std::fputc('\n', file) != EOF &&
              std::fflush(file) == 0;
    if (!ok) {
        failed = true;
        Log::Error("cannot write {}: {}; its further lines are dropped", path, std::strerror(errno));
    }
    return ok;
}

}  // namespace snackboard
