// JSON lines for designers: one self-contained object per line, so a crash never leaves a broken file.
#include "sdk/json_lines_analytics_sink.h"

#include <fmt/format.h>

#include <ctime>

#include "engine/log.h"

namespace snackboard {

// Records analytics operations in two places: as JSON lines in a file and as entries of a bounded
// in-memory trail. Record feeds both, and each can be off on its own, the file by an empty path
// and the trail by a limit of 0. TakeRecent hands the trail over and empties it. Only the file
// lines carry a time, made by FormatUtcMillis.
std::string FormatUtcMillis(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(time.time_since_epoch()).count();
    std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    int millis = static_cast<int>(ms % 1000);
    // Division truncates toward zero, so times before 1970 need a borrow: -1 ms gives second 0 and
    // -1, corrected to second -1 and 999.
    if (millis < 0) {
        millis += 1000;
        --seconds;
    }
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                       utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
}

JsonLinesAnalyticsSink::JsonLinesAnalyticsSink(std::string path, std::shared_ptr<WallClock> wallClock, size_t limit)
    : file(path.empty() ? nullptr : std::make_unique<LineAppender>(std::move(path))),
      clock(std::move(wallClock)),
      trailLimit(limit) {}

void JsonLinesAnalyticsSink::Record(const std::string& operation, const std::string& name, const SdkJson& properties) {
    if (file) {
        SdkJson line = SdkJson::object();
        // Without a clock the member stays, as an empty text.
        line["time"] = clock ? FormatUtcMillis(clock->Now()) : std::string();
        line["operation"] = operation;
        line["name"] = name;
        line["properties"] = properties;
        file->Append(CompactJson(line));
    }
    if (trailLimit == 0) return;
    // Dropping before adding keeps the trail within its limit.
    if (trail.size() >= trailLimit) {
        if (!trailOverflowReported) {
            Log::Warning("analytics trail: more than {} entries without a dump; dropping the oldest", trailLimit);
            trailOverflowReported = true;
        }
        trail.pop_front();
    }
    trail.push_back(SdkJson::array({operation, name, properties}));
}

SdkJson JsonLinesAnalyticsSink::TakeRecent() {
    SdkJson taken = SdkJson::array();
    for (SdkJson& entry : trail) taken.push_back(std::move(entry));
    trail.clear();
    // Allows one new warning for the next stretch between dumps.
    trailOverflowReported = false;
    return taken;
}

}  // namespace snackboard
