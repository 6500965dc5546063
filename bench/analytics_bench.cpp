// Cost of one tracked event on the frame: facade to bridge, JSON text, and the desktop's analytics.jsonl line.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/fixed_wall_clock.h"
#include "engine/stand_in_java_bridge.h"
#include "sdk/analytics.h"
#include "sdk/bridge_registry.h"
#include "sdk/json_lines_analytics_sink.h"
#include "sdk/sdk_bridges.h"
#include "sdk/sdk_java.h"
#include "sdk/tga_event.h"

namespace {
namespace fs = std::filesystem;
using namespace snackboard;

struct BenchFolder {
    BenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "analytics_bench_XXXXXX").string();
        path = ::mkdtemp(pattern.data()) ? pattern : std::string(".");
    }
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string path;
};

// No native bridge registered: the facade's lookup and dictionary only.
void BM_EventWithoutBridge(benchmark::State& state) {
    BridgeRegistry::Global().Unregister("Lumakit.Analytics");
    for (auto _ : state) TGAEvent::LogCustomEvent("get_food", "foodID", 3, "way", 0);
}
BENCHMARK(BM_EventWithoutBridge);

// The desktop: the bridge, no Java, one appended and flushed line per event.
void BM_EventToJsonLines(benchmark::State& state) {
    BenchFolder folder;
    SdkJava::Bind(nullptr);
    auto sink =
        std::make_shared<JsonLinesAnalyticsSink>(folder.path + "/analytics.jsonl", std::make_shared<FixedWallClock>());
    Lumakit::Analytics::SetSink(sink);
    RegisterSdkBridges();
    for (auto _ : state) {
        TGAEvent::LogCustomEvent("get_food", "foodID", 3, "way", 0);
        if (state.iterations() % 1000 == 0) sink->TakeRecent();  // as the dumps would
    }
    Lumakit::Analytics::SetSink(nullptr);
    BridgeRegistry::Global().Unregister("Lumakit.Analytics");
}
BENCHMARK(BM_EventToJsonLines);

// Through a Java bridge (the recording stand-in, so this is the game side's share of a JNI call).
void BM_EventToJavaStandIn(benchmark::State& state) {
    auto java = std::make_shared<StandInJavaBridge>();
    JavaObject analytics = java->NewObject(Lumakit::Analytics::kJavaClass);
    java->DefineStaticMethod(Lumakit::Analytics::kJavaClass, "instance",
                             [analytics](const auto&) { return JavaValue(analytics); });
    java->DefineMethod(analytics, "logThinkingDataEvent", [](const auto&) { return JavaValue(); });
    SdkJava::Bind(java);
    RegisterSdkBridges();
    for (auto _ : state) {
        TGAEvent::LogCustomEvent("get_food", "foodID", 3, "way", 0);
        if (java->Calls().size() > 10000) java->ClearCalls();
    }
    SdkJava::Bind(nullptr);
    BridgeRegistry::Global().Unregister("Lumakit.Analytics");
}
BENCHMARK(BM_EventToJavaStandIn);

}  // namespace

BENCHMARK_MAIN();
