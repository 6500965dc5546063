// AndroidManager: the host activity that many SDK calls pass first, and its application context.
#pragma once

#include "engine/java_value.h"

namespace Lumakit {

class AndroidManager {
public:
    // Read once, on first use, from the engine's Java player class; null without Java.
    static snackboard::JavaObject GetCurrentlyActivity();
    // The activity's "getApplicationContext"(); null without an activity.
    static snackboard::JavaObject GetContext();
};

}  // namespace Lumakit
