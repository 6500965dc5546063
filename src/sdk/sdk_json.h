// Compact JSON texts that the SDK bridges hand to Java: dictionaries, lists, and the text null.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace snackboard {

// Dictionaries keep their insertion order, so members are written in the order they were added.
using SdkJson = nlohmann::ordered_json;

// No white space; a missing dictionary (JSON null) is the text null. Text that is not valid UTF-8
// (attribution fields come from outside) is written with replacement characters instead of throwing.
std::string CompactJson(const SdkJson& value);

// A list argument: its JSON array text when it has at least one element, the empty text when it is
// missing or empty.
std::string ListJson(const SdkJson& list);

}  // namespace snackboard
