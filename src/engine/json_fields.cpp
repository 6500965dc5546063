// JSON parse with a depth guard, safe compact output, and the conversions behind ReadField.
#include "engine/json_fields.h"

#include "engine/log.h"

#include <cmath>
#include <limits>

namespace snackboard {
namespace {

// Deepest bracket nesting outside strings; stops counting once past the limit.
int NestingDepth(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            if (deepest > kMaxJsonDepth) break;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

std::optional<Json> ParseJson(std::string_view text, std::string_view where) {
    if (NestingDepth(text) > kMaxJsonDepth) {
        Log::Warning("{}: JSON nests deeper than {} levels; ignored", where, kMaxJsonDepth);
        return std::nullopt;
    }
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        Log::Warning("{}: not valid JSON ({})", where, e.what());
    }
    return std::nullopt;
}

std::string DumpJson(const Json& value, bool asciiOnly) {
    return value.dump(-1, ' ', asciiOnly, Json::error_handler_t::replace);
}

namespace json_detail {

bool Convert(const Json& value, bool& out) {
    if (!value.is_boolean()) return false;
    out = value.get<bool>();
    return true;
}

bool Convert(const Json& value, int32_t& out) {
    int64_t wide = 0;
    if (!Convert(value, wide)) return false;
    if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max()) return false;
    out = static_cast<int32_t>(wide);
    return true;
}

bool Convert(const Json& value, int64_t& out) {
    if (value.is_number_unsigned()) {
        auto u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
        out = static_cast<int64_t>(u);
        return true;
    }
    if (!value.is_number_integer()) return false;
    out = value.get<int64_t>();
    return true;
}

bool Convert(const Json& value, double& out) {
    if (!value.is_number()) return false;
    double d = value.get<double>();
    if (!std::isfinite(d)) return false;
    out = d;
    return true;
}

bool Convert(const Json& value, float& out) {
    double d = 0;
    if (!Convert(value, d)) return false;
    if (std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

bool Convert(const Json& value, std::string& out) {
    if (!value.is_string()) return false;
    out = value.get<std::string>();
    return true;
}

bool Convert(const Json& value, Json& out) {
    out = value;
    return true;
}

const char* Expected(const bool*) { return "boolean"; }
const char* Expected(const int32_t*) { return "32-bit integer"; }
const char* Expected(const int64_t*) { return "64-bit integer"; }
const char* Expected(const float*) { return "number"; }
const char* Expected(const double*) { return "number"; }
const char* Expected(const std::string*) { return "string"; }
const char* Expected(const Json*) { return "any value"; }

void WarnWrongMember(std::string_view where, std::string_view name, const Json& value, const char* expected) {
    // The value itself stays out of the log: answers from services may carry personal data.
    Log::Warning("{}: member \"{}\" is {}, expected {}; keeping the default", where, name, value.type_name(),
                 expected);
}

void WarnNotObject(std::string_view where, std::string_view name, const Json& value) {
    Log::Warning("{}: expected a JSON object holding \"{}\", found {}", where, name, value.type_name());
}

}  // namespace json_detail
}  // namespace snackboard
