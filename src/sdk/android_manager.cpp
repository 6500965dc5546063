// The activity is read from the player class's static field the first time anyone asks for it.
#include "sdk/android_manager.h"

#include "engine/world_context.h"
#include "sdk/sdk_java.h"

namespace Lumakit {

using snackboard::JavaObject;
using snackboard::JavaType;
using snackboard::SdkJava;

namespace {
// Each world's own, like the bridge it was read through.
struct HostActivity {
    JavaObject currentlyActivity;
    uint64_t readForGeneration = 0;
};
}  // namespace

JavaObject AndroidManager::GetCurrentlyActivity() {
    HostActivity& host = snackboard::WorldContext::Current().Get<HostActivity>();
    if (host.readForGeneration != SdkJava::Generation()) {
        host.readForGeneration = SdkJava::Generation();
        host.currentlyActivity = SdkJava::PlayerActivity();
    }
    return host.currentlyActivity;
}

JavaObject AndroidManager::GetContext() {
    JavaObject activity = GetCurrentlyActivity();
    if (!activity) return {};
    return SdkJava::Bridge().Call(activity, "getApplicationContext", {}, JavaType::Object).AsObject();
}

}  // namespace Lumakit
