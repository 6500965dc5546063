// Where the analytics bridge also writes what the game sends, so a desktop session can be followed.
#pragma once

#include <string>

#include "sdk/sdk_json.h"

namespace snackboard {

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    // `name` is the event name, or the property names joined by ","; `properties` the dictionary (or null).
    virtual void Record(const std::string& operation, const std::string& name, const SdkJson& properties) = 0;
};

}  // namespace snackboard
