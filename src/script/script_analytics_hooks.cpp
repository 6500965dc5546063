// The analytics part of the script runner: what the game sent to analytics since the last dump.
#include "script/script_hooks.h"
#include "sdk/analytics.h"
#include "sdk/json_lines_analytics_sink.h"

namespace snackboard {

void AddAnalyticsScriptHooks(ScriptHooks& hooks) {
    // [operation, name, properties] per call, oldest first; taken, so the next dump starts afresh.
    hooks.AddDumpSection("events", [](const ScriptContext&, Json& line) {
        auto sink = std::dynamic_pointer_cast<JsonLinesAnalyticsSink>(Lumakit::Analytics::GetSink());
        line["events"] = sink ? sink->TakeRecent() : Json::array();
    });
}

}  // namespace snackboard
