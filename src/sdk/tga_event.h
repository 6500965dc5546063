// TGAEvent: the game's one door to analytics; resolves "Lumakit.Analytics" by name at every call.
#pragma once

#include <string>
#include <variant>

namespace snackboard {

using TrackValue = std::variant<int, std::string>;

// Holds no state: each method builds its arguments afresh and makes one bridge call. Custom events
// pass a name and a dictionary or null, user properties pass a dictionary alone, and
// LogAdjustEvent passes plain text.
class TGAEvent {
public:
    static constexpr const char* kBridgeClass = "Lumakit.Analytics";

    static void LogCustomEvent(const std::string& eventName);
    static void LogCustomEvent(const std::string& eventName, const std::string& key, const TrackValue& value);
    static void LogCustomEvent(const std::string& eventName, const std::string& key1, const TrackValue& value1,
                               const std::string& key2, const TrackValue& value2);
    static void TrackSetUserAddProperty(const std::string& userProperty, int addNum);
    static void TrackSetUserOnceProperty(const std::string& userProperty, int index);
    // Takes a TrackValue, so a property may be text here, while the two setters above accept whole
    // numbers only.
    static void TrackUserUpdateProperty(const std::string& propertyName, const TrackValue& value);
    static void LogAdjustEvent(const std::string& eventTrack);
};

}  // namespace snackboard
