// JSON for records and saved data: ordered objects, compact safe output, forgiving field reads.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace snackboard {

// Members keep the order they were written in, so files and event payloads read the same every run.
using Json = nlohmann::ordered_json;

// Parses one JSON document. Bad text (syntax, trailing garbage, nesting deeper than kMaxJsonDepth)
// logs one warning naming `where` and gives nullopt; nothing is thrown.
std::optional<Json> ParseJson(std::string_view text, std::string_view where);

// The same for large documents read once, where member order does not matter (rigs): members
// sorted by key, and several times faster to build than the ordered kind.
using UnorderedJson = nlohmann::json;
std::optional<UnorderedJson> ParseUnorderedJson(std::string_view text, std::string_view where);

// Deep documents crash recursive copies and writes, and no data of ours nests this far.
inline constexpr int kMaxJsonDepth = 256;

// Compact text (no white space). Invalid UTF-8 in strings becomes U+FFFD instead of throwing.
// With asciiOnly, every character outside printable ASCII (32..126) is written as a \u escape with
// four lower-case hex digits (a surrogate pair above U+FFFF); quote, backslash, \b \f \n \r \t keep
// their two-character escapes.
std::string DumpJson(const Json& value, bool asciiOnly = false);

namespace json_detail {

// Each converts when the value has the right kind and fits; otherwise leaves `out` alone.
bool Convert(const Json& value, bool& out);
bool Convert(const Json& value, int32_t& out);
bool Convert(const Json& value, int64_t& out);
bool Convert(const Json& value, float& out);
bool Convert(const Json& value, double& out);
bool Convert(const Json& value, std::string& out);
bool Convert(const Json& value, Json& out);

template <class T>
bool Convert(const Json& value, std::vector<T>& out) {
    if (!value.is_array()) return false;
    std::vector<T> items;
    items.reserve(value.size());
    for (const Json& element : value) {
        T item{};
        if (!Convert(element, item)) return false;
        items.push_back(std::move(item));
    }
    out = std::move(items);
    return true;
}

const char* Expected(const bool*);
const char* Expected(const int32_t*);
const char* Expected(const int64_t*);
const char* Expected(const float*);
const char* Expected(const double*);
const char* Expected(const std::string*);
const char* Expected(const Json*);
template <class T>
const char* Expected(const std::vector<T>*) {
    return "array";
}

void WarnWrongMember(std::string_view where, std::string_view name, const Json& value, const char* expected);
void WarnNotObject(std::string_view where, std::string_view name, const Json& value);

}  // namespace json_detail

// Reads obj[name] into field. A missing member leaves the field (its default) quietly; a member of
// the wrong type or out of range leaves it too, with a warning naming `where` and the member.
// An array is taken only when every element converts. Returns whether the field was set.
template <class T>
bool ReadField(const Json& obj, std::string_view name, T& field, std::string_view where) {
    if (!obj.is_object()) {
        json_detail::WarnNotObject(where, name, obj);
        return false;
    }
    auto it = obj.find(std::string(name));
    if (it == obj.end()) return false;
    T value{};
    if (!json_detail::Convert(*it, value)) {
        json_detail::WarnWrongMember(where, name, *it, json_detail::Expected(static_cast<const T*>(nullptr)));
        return false;
    }
    field = std::move(value);
    return true;
}

}  // namespace snackboard
