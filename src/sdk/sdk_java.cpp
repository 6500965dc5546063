// One binding per world, else the one bound with no world; the bridges are static classes, like the SDK they front.
#include "sdk/sdk_java.h"

#include <atomic>

#include "engine/java_player.h"
#include "engine/no_java_bridge.h"
#include "engine/world_context.h"

namespace snackboard {
namespace {

constexpr uint64_t kUnboundGeneration = 1;

struct Binding {
    std::shared_ptr<JavaBridge> bridge;
    uint64_t generation = kUnboundGeneration;
};

// A world that binds nothing of its own plays through what a test or tool bound before it.
const Binding* InEffect() {
    if (const Binding* own = WorldContext::Current().Find<Binding>()) return own;
    return WorldContext::Detached().Find<Binding>();
}

JavaBridge& NoBridge() {
    static NoJavaBridge none;
    return none;
}

}  // namespace

void SdkJava::Bind(std::shared_ptr<JavaBridge> bridge) {
    // Drawn for the whole process, so a cache read through one world's bridge never matches another's.
    static std::atomic<uint64_t> nextGeneration{kUnboundGeneration + 1};
    Binding& b = WorldContext::Current().Get<Binding>();
    b.bridge = bridge ? std::move(bridge) : std::make_shared<NoJavaBridge>();
    b.generation = nextGeneration.fetch_add(1, std::memory_order_relaxed);
}

JavaBridge& SdkJava::Bridge() {
    const Binding* b = InEffect();
    return b ? *b->bridge : NoBridge();
}

uint64_t SdkJava::Generation() {
    const Binding* b = InEffect();
    return b ? b->generation : kUnboundGeneration;
}

JavaObject SdkJava::Instance(const char* javaClass) {
    JavaBridge& java = Bridge();
    auto cls = java.FindClass(javaClass);
    if (!cls) return {};
    return java.CallStatic(*cls, "instance", {}, JavaType::Object).AsObject();
}

JavaObject SdkJava::PlayerActivity() {
    JavaBridge& java = Bridge();
    auto player = java.FindClass(kJavaPlayerClass);
    if (!player) return {};
    return java.GetStaticField(*player, kJavaPlayerActivityField, JavaType::Object).AsObject();
}

}  // namespace snackboard
