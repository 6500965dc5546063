// One binding per thread that runs a world; the bridges are static classes, like the SDK they front.
#include "sdk/sdk_java.h"

#include "engine/java_player.h"
#include "engine/no_java_bridge.h"

namespace snackboard {
namespace {

// Holds each thread's Java bridge with a generation counter, and finds SDK objects through that
// bridge. Bind swaps the bridge and raises the counter, which callers compare with their stored
// value to notice stale objects.
struct Binding {
    std::shared_ptr<JavaBridge> bridge = std::make_shared<NoJavaBridge>();
    // Starts above the 0 that callers' cached state begins with, so their first comparison differs
    // and triggers a lookup.
    uint64_t generation = 1;
};

Binding& Current() {
    static thread_local Binding binding;
    return binding;
}

}  // namespace

void SdkJava::Bind(std::shared_ptr<JavaBridge> bridge) {
    Binding& b = Current();
    b.bridge = bridge ? std::move(bridge) : std::make_shared<NoJavaBridge>();
    ++b.generation;
}

JavaBridge& SdkJava::Bridge() { return *Current().bridge; }

uint64_t SdkJava::Generation() { return Current().generation; }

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
