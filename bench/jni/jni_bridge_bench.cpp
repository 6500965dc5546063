// Cost of a Java call through the JNI bridge on a real JVM: cached lookups, texts both ways, an SDK event.
#include <benchmark/benchmark.h>
#include <jni.h>

#include <memory>
#include <string>

#include "engine/log.h"
#include "platform/jni/jni_java_bridge.h"
#include "sdk/analytics.h"
#include "sdk/sdk_java.h"

// The JVM handles its own SIGSEGV; matters only in a sanitizer build.
extern "C" const char* __asan_default_options() { return "handle_segv=0:detect_leaks=0:allow_user_segv_handler=1"; }

namespace {
using namespace snackboard;

JavaVM* Jvm() {
    static JavaVM* vm = [] {
        std::string classPath = std::string("-Djava.class.path=") + SNACKBOARD_STAND_IN_JAR;
        JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr},
                                  {const_cast<char*>("-Xrs"), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        JavaVM* made = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&made, reinterpret_cast<void**>(&env), &args) != JNI_OK) made = nullptr;
        return made;
    }();
    return vm;
}

std::shared_ptr<JniJavaBridge> Bridge(benchmark::State& state) {
    if (!Jvm()) {
        state.SkipWithError("no JVM could be started");
        return nullptr;
    }
    Log::SetQuiet(true);
    return std::make_shared<JniJavaBridge>(Jvm());
}

void BM_StaticIntCall(benchmark::State& state) {
    auto bridge = Bridge(state);
    if (!bridge) return;
    auto probe = bridge->FindClass("com.snackboard.standin.Probe");
    for (auto _ : state) benchmark::DoNotOptimize(bridge->CallStatic(*probe, "add", {2, 3}, JavaType::Int));
}
BENCHMARK(BM_StaticIntCall);

void BM_TextRoundTrip(benchmark::State& state) {
    auto bridge = Bridge(state);
    if (!bridge) return;
    auto probe = bridge->FindClass("com.snackboard.standin.Probe");
    const std::string text = R"({"foodID":3,"way":0,"note":"收入"})";
    for (auto _ : state) benchmark::DoNotOptimize(bridge->CallStatic(*probe, "echo", {text}, JavaType::String));
}
BENCHMARK(BM_TextRoundTrip);

// One game event into the analytics stand-in, which records it (so this includes Java's own work).
void BM_AnalyticsEvent(benchmark::State& state) {
    auto bridge = Bridge(state);
    if (!bridge) return;
    SdkJava::Bind(bridge);
    auto recorder = bridge->FindClass("com.snackboard.standin.Recorder");
    nlohmann::ordered_json dict = {{"foodID", 3}, {"way", 0}};
    int64_t n = 0;
    for (auto _ : state) {
        Lumakit::Analytics::SetThinkTrackEvent("get_food", dict);
        if (++n % 1000 == 0) bridge->CallStatic(*recorder, "take", {}, JavaType::String);
    }
    SdkJava::Bind(nullptr);
}
BENCHMARK(BM_AnalyticsEvent);

}  // namespace

BENCHMARK_MAIN();
