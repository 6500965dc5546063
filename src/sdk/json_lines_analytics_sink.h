// The desktop analytics sink: one JSON line per event or property in analytics.jsonl, and a trail for dumps.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>

#include "engine/line_appender.h"
#include "engine/wall_clock.h"
#include "sdk/analytics_sink.h"

namespace snackboard {

class JsonLinesAnalyticsSink : public AnalyticsSink {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    // Entries kept for TakeRecent; older ones are dropped past this many.
    static constexpr size_t kTrailLimit = 10000;

    // An empty path keeps only the trail. trailLimit 0 keeps no trail: only a script reads it, and
    // hours of play would otherwise hold the newest kTrailLimit entries in memory for nobody.
    JsonLinesAnalyticsSink(std::string path, std::shared_ptr<WallClock> clock, size_t trailLimit = kTrailLimit);

    // {"time":"2026-12-24T15:16:45.123Z","operation":...,"name":...,"properties":...}
    void Record(const std::string& operation, const std::string& name, const SdkJson& properties) override;

    // [[operation, name, properties], ...] recorded since the previous call, oldest first.
    SdkJson TakeRecent();

private:
    std::unique_ptr<LineAppender> file;
    std::shared_ptr<WallClock> clock;
    size_t trailLimit;
    std::deque<SdkJson> trail;
    bool trailOverflowReported = false;
};

// UTC with milliseconds, e.g. "2026-12-24T15:16:45.123Z".
std::string FormatUtcMillis(std::chrono::system_clock::time_point time);

}  // namespace snackboard
