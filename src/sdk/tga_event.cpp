// Event facade: debug line, then a fresh ordered dictionary handed to the bridge operation if present.
#include "sdk/tga_event.h"

#include <fmt/format.h>

#include "sdk/bridge_registry.h"
#include "util/fun.h"

namespace snackboard {

namespace {

using Json = nlohmann::ordered_json;

// The readable form of a value for the debug line. The int 5 and the string "5" look alike here;
// ToJson is where the difference is kept.
std::string Text(const TrackValue& v) {
    return std::holds_alternative<int>(v) ? std::to_string(std::get<int>(v)) : std::get<std::string>(v);
}

// Keeps the value's type on its way to the bridge: the int 5 becomes a JSON number, the string "5"
// a JSON string. The test comes first because std::get throws when asked for the alternative that
// is not held.
Json ToJson(const TrackValue& v) {
    return std::holds_alternative<int>(v) ? Json(std::get<int>(v)) : Json(std::get<std::string>(v));
}

// The names live as long as the program: an event sent after a purchase or a merge would
// otherwise build them (longer than a short string holds) and copy its dictionary into the list.
const std::string& BridgeClassName() {
    static const std::string name = TGAEvent::kBridgeClass;
    return name;
}

// These texts go to Call as they stand, so a changed spelling asks the bridge for a different
// operation.
const std::string kTrackEvent = "SetThinkTrackEvent";
const std::string kUserAdd = "SetThinkUserAdd";
const std::string kUserOnce = "SetThinkUserOnce";
const std::string kUser = "SetThinkUser";
const std::string kAdjustEvent = "LogAdjustEvent";

void Send(const std::string& operation, Json first) {
    BridgeArgs args;
    args.push_back(std::move(first));
    BridgeRegistry::Global().Call(BridgeClassName(), operation, args);
}

// The order of the arguments is part of the call: the event name first, its properties second.
void Send(const std::string& operation, Json first, Json second) {
    BridgeArgs args;
    args.reserve(2);
    args.push_back(std::move(first));
    args.push_back(std::move(second));
    BridgeRegistry::Global().Call(BridgeClassName(), operation, args);
}

}  // namespace

void TGAEvent::LogCustomEvent(const std::string& eventName) {
    Fun::LogFormat("LogCustomEvent {}", eventName);
    // An event without properties still passes two arguments, the second a JSON null, so
    // kTrackEvent gets the same argument count from all three overloads.
    Send(kTrackEvent, Json(eventName), Json(nullptr));
}

void TGAEvent::LogCustomEvent(const std::string& eventName, const std::string& key, const TrackValue& value) {
    Fun::LogFormat("LogCustomEvent {},{},{}", eventName, key, Text(value));
    Json dict = Json::object();
    dict[key] = ToJson(value);
    Send(kTrackEvent, Json(eventName), std::move(dict));
}

void TGAEvent::LogCustomEvent(const std::string& eventName, const std::string& key1, const TrackValue& value1,
                              const std::string& key2, const TrackValue& value2) {
    Fun::LogFormat("LogCustomEvent {},{},{},{},{}", eventName, key1, Text(value1), key2, Text(value2));
    Json dict = Json::object();
    dict[key1] = ToJson(value1);
    // Equal keys do not make two entries: with key1 == key2 this assignment replaces value1, and
    // the dictionary goes out with value2 alone.
    dict[key2] = ToJson(value2);
    Send(kTrackEvent, Json(eventName), std::move(dict));
}

void TGAEvent::TrackSetUserAddProperty(const std::string& userProperty, int addNum) {
    Fun::LogFormat("TrackSetUserAddProperty {},{}", userProperty, addNum);
    Json dict = Json::object();
    dict[userProperty] = addNum;
    Send(kUserAdd, std::move(dict));
}

void TGAEvent::TrackSetUserOnceProperty(const std::string& userProperty, int index) {
    Fun::LogFormat("TrackSetUserOnceProperty {},{}", userProperty, index);
    Json dict = Json::object();
    dict[userProperty] = index;
    Send(kUserOnce, std::move(dict));
}

void TGAEvent::TrackUserUpdateProperty(const std::string& propertyName, const TrackValue& value) {
    Fun::LogFormat("TrackUserUpdateProperty {},{}", propertyName, Text(value));
    Json dict = Json::object();
    dict[propertyName] = ToJson(value);
    Send(kUser, std::move(dict));
}

// Sends the bare string as the single argument, with no dictionary around it, and unlike the other
// events passes nothing to the debug log.
void TGAEvent::LogAdjustEvent(const std::string& eventTrack) { Send(kAdjustEvent, Json(eventTrack)); }

}  // namespace snackboard
