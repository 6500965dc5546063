// Engine log backend: spdlog to stderr, fan-out to live captures.
#include "engine/log.h"

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <mutex>

#include "engine/log_text.h"

namespace snackboard {
namespace {

// Takes each line through one locked path: level check, escaping and cutting, then a copy to each
// registered capture and, unless quiet, to stderr. Captures add themselves on construction and
// remove themselves on destruction, so the list holds bare pointers to live objects. Everything
// shares one state object, created on first use.
struct LogState {
    std::mutex mutex;
    std::vector<LogCapture*> captures;
    // Read without the lock by Enabled(), on every log call.
    std::atomic<LogLevel> minimum{LogLevel::Debug};
    bool quiet = false;
    std::shared_ptr<spdlog::logger> logger;
};

LogState& State() {
    static LogState state;
    return state;
}

// Built on the first line bound for stderr, so a quiet run makes no logger. The caller holds the
// state mutex, which guards this creation.
spdlog::logger& Logger(LogState& state) {
    if (!state.logger) {
        state.logger =
            std::make_shared<spdlog::logger>("snackboard", std::make_shared<spdlog::sinks::stderr_sink_mt>());
        state.logger->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        // spdlog loggers start at info, which would drop debug lines that passed the engine's own
        // level.
        state.logger->set_level(spdlog::level::debug);
    }
    return *state.logger;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return spdlog::level::debug;
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warning: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // Tested again under the lock: Write can be called directly, and the minimum may have risen
    // since Enabled was asked.
    if (level < state.minimum) return;
    // One line a line, readable in any terminal, whatever text from outside it carries.
    std::string shown;
    if (line.size() > kLogLineMaxBytes || HasControlBytes(line)) {
        shown = ShownText(line, kLogLineMaxBytes);
        // The parameter is only a view, so its new text sits in a string declared outside this
        // block and lives through both outputs.
        line = shown;
    }
    for (LogCapture* capture : state.captures) capture->lines.push_back({level, std::string(line)});
    // The text goes in as an argument, so braces in it are not parsed as a format.
    if (!state.quiet) Logger(state).log(ToSpd(level), "{}", line);
}

bool Log::Enabled(LogLevel level) { return level >= State().minimum.load(std::memory_order_relaxed); }

void Log::SetMinimumLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().minimum.store(level, std::memory_order_relaxed);
}

void Log::SetQuiet(bool quiet) {
    std::lock_guard lock(State().mutex);
    State().quiet = quiet;
}

LogCapture::LogCapture() {
    std::lock_guard lock(State().mutex);
    State().captures.push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(State().mutex);
    auto& list = State().captures;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    return std::any_of(lines.begin(), lines.end(), [&](const LogLine& l) {
        return l.level == level && l.text.find(fragment) != std::string::npos;
    });
}

// Counts matching lines, not occurrences: a line holding the fragment twice adds one, and an empty
// fragment matches every line.
int LogCapture::Count(std::string_view fragment) const {
    return static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; }));
}

}  // namespace snackboard
