// Compact JSON writing with the replace handler, so no text can make the writer throw.
#include "sdk/sdk_json.h"

namespace snackboard {

std::string CompactJson(const SdkJson& value) {
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string ListJson(const SdkJson& list) {
    if (list.is_null() || list.empty()) return {};
    return CompactJson(list);
}

}  // namespace snackboard
