// Log levels: a line below the minimum is neither kept nor formatted.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/log.h"

namespace {

// Counts how often the log formats it.
struct Costly {
    int* formats;
};

}  // namespace

template <>
struct fmt::formatter<Costly> : fmt::formatter<int> {
    auto format(const Costly& c, format_context& ctx) const {
        ++*c.formats;
        return fmt::formatter<int>::format(*c.formats, ctx);
    }
};

namespace snackboard {
namespace {

TEST(LogLevel, ALineBelowTheMinimumCostsNoFormattingAndAboveItIsKept) {
    struct Case {
        LogLevel minimum;
        int formatsWanted;  // of the four lines, Debug to Error
    };
    const Case cases[] = {{LogLevel::Debug, 4}, {LogLevel::Info, 3}, {LogLevel::Warning, 2}, {LogLevel::Error, 1}};
    for (const Case& c : cases) {
        LogCapture log;
        int formats = 0;
        Log::SetMinimumLevel(c.minimum);
        Log::Debug("debug {}", Costly{&formats});
        Log::Info("info {}", Costly{&formats});
        Log::Warning("warning {}", Costly{&formats});
        Log::Error("error {}", Costly{&formats});
        Log::SetMinimumLevel(LogLevel::Debug);
        EXPECT_EQ(formats, c.formatsWanted) << static_cast<int>(c.minimum);
        ASSERT_EQ(log.Lines().size(), static_cast<size_t>(c.formatsWanted));
        EXPECT_EQ(log.Lines().front().level, c.minimum);
        EXPECT_EQ(log.Lines().back().text, fmt::format("error {}", c.formatsWanted));
    }
}

}  // namespace
}  // namespace snackboard
