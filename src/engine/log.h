// Engine log: leveled lines with time to stderr through spdlog, plus a capture sink for tests.
#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace snackboard {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
public:
    static void Write(LogLevel level, std::string_view line);
    // Whether a line of this level is kept: checked before formatting, so a line that is off
    // costs no formatting.
    static bool Enabled(LogLevel level);

    template <typename... Args>
    static void Debug(fmt::format_string<Args...> f, Args&&... args) {
        if (!Enabled(LogLevel::Debug)) return;
        Write(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Info(fmt::format_string<Args...> f, Args&&... args) {
        if (!Enabled(LogLevel::Info)) return;
        Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Warning(fmt::format_string<Args...> f, Args&&... args) {
        if (!Enabled(LogLevel::Warning)) return;
        Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Error(fmt::format_string<Args...> f, Args&&... args) {
        if (!Enabled(LogLevel::Error)) return;
        Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
    }

    // Lines below this level are dropped (stderr and captures alike).
    static void SetMinimumLevel(LogLevel level);
    // Silences stderr while captures still record (tests keep their output quiet).
    static void SetQuiet(bool quiet);
};

struct LogLine {
    LogLevel level;
    std::string text;
};

// Records every line written while it lives; nests, so each test can own one.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines; }
    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    int Count(std::string_view fragment) const;
    void Clear() { lines.clear(); }

private:
    friend class Log;
    std::vector<LogLine> lines;
};

}  // namespace snackboard
