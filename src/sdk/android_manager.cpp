// The activity is read from the player class's static field the first time anyone asks for it.
#include "sdk/android_manager.h"

#include "sdk/sdk_java.h"

namespace Lumakit {

using snackboard::JavaObject;
using snackboard::JavaType;
using snackboard::SdkJava;

thread_local JavaObject AndroidManager::currentlyActivity;
thread_local uint64_t AndroidManager::readForGeneration = 0;

JavaObject AndroidManager::GetCurrentlyActivity() {
    if (readForGeneration != SdkJava::Generation()) {
        readForGeneration = SdkJava::Generation();
        currentlyActivity = SdkJava::PlayerActivity();
    }
    return currentlyActivity;
}

JavaObject AndroidManager::GetContext() {
    JavaObject activity = GetCurrentlyActivity();
    if (!activity) return {};
    return SdkJava::Bridge().Call(activity, "getApplicationContext", {}, JavaType::Object).AsObject();
}

}  // namespace Lumakit
