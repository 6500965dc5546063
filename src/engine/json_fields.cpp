// JSON parse with a depth guard, safe compact output, and the conversions behind ReadField.
#include "engine/json_fields.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/log.h"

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
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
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

struct TextPlace {
    size_t line = 1;
    size_t column = 1;
};

// Line and column (from 1) of the byte the parser stopped at; `byte` counts from 1.
TextPlace PlaceOf(std::string_view text, size_t byte) {
    size_t at = std::min(byte > 0 ? byte - 1 : 0, text.size());
    TextPlace place;
    size_t lineStart = 0;
    for (size_t i = 0; i < at; ++i) {
        if (text[i] == '\n') {
            ++place.line;
            lineStart = i + 1;
        }
    }
    // Columns count bytes, so a multi-byte UTF-8 character earlier on the line adds more than one.
    place.column = at - lineStart + 1;
    return place;
}

// The parser's own words, without its place (given separately) and without the text it last read,
// which may be a password or a key.
std::string ReasonWithoutText(std::string_view message) {
    // The place ends at the first ": " after ", column ", so the search for the colon starts
    // there. A message without that pattern keeps its beginning.
    size_t column = message.find(", column ");
    if (column != std::string_view::npos) {
        size_t colon = message.find(": ", column);
        if (colon != std::string_view::npos) message.remove_prefix(colon + 2);
    }
    // The cut removes everything from "; last read" onward, including any hint about what was
    // expected. When the phrase is absent, find gives npos and substr keeps the whole message.
    message = message.substr(0, message.find("; last read"));
    return std::string(message);
}

}  // namespace

std::optional<Json> ParseJson(std::string_view text, std::string_view where) {
    // The raw text is scanned first, so a document that is too deep is turned away before any Json
    // value is built from it.
    if (NestingDepth(text) > kMaxJsonDepth) {
        Log::Warning("{}: JSON nests deeper than {} levels; ignored", where, kMaxJsonDepth);
        return std::nullopt;
    }
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        TextPlace place = PlaceOf(text, e.byte);
        Log::Warning("{}: not valid JSON at line {}, column {} ({})", where, place.line, place.column,
                     ReasonWithoutText(e.what()));
    } catch (const Json::exception&) {
        // Some failures are not parse_error: a number too large for a double, such as 1e999,
        // throws out_of_range. That type carries no byte position, so only the source is named.
        Log::Warning("{}: not valid JSON", where);
    }
    return std::nullopt;
}

std::optional<UnorderedJson> ParseUnorderedJson(std::string_view text, std::string_view where) {
    if (NestingDepth(text) > kMaxJsonDepth) {
        Log::Warning("{}: JSON nests deeper than {} levels; ignored", where, kMaxJsonDepth);
        return std::nullopt;
    }
    try {
        return UnorderedJson::parse(text.begin(), text.end());
    } catch (const UnorderedJson::exception& e) {
        Log::Warning("{}: not valid JSON ({})", where, e.what());
    }
    return std::nullopt;
}

std::string DumpJson(const Json& value, bool asciiOnly) {
    // An indent of -1 selects the single-line form. The library's default error handler is strict
    // and would throw on invalid UTF-8.
    return value.dump(-1, ' ', asciiOnly, Json::error_handler_t::replace);
}

namespace json_detail {

bool Convert(const Json& value, bool& out) {
    // There is no truthiness here: 0, 1 and "true" are all refused.
    if (!value.is_boolean()) return false;
    out = value.get<bool>();
    return true;
}

bool Convert(const Json& value, int32_t& out) {
    int64_t wide = 0;
    // Reading through the 64-bit overload first settles signedness and kind, so only the range is
    // left to check. 3000000000 passes there but exceeds 2147483647, so it is refused and out
    // keeps its value.
    if (!Convert(value, wide)) return false;
    if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max()) return false;
    out = static_cast<int32_t>(wide);
    return true;
}

bool Convert(const Json& value, int64_t& out) {
    // The parser stores non-negative integers as unsigned, and is_number_integer is true for those
    // too, so this case must come first. Otherwise 9223372036854775808 would skip the range check
    // and turn negative in the conversion.
    if (value.is_number_unsigned()) {
        auto u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
        out = static_cast<int64_t>(u);
        return true;
    }
    // A number written with a fraction is a float to the library, so 3.0 is refused although it is
    // whole.
    if (!value.is_number_integer()) return false;
    out = value.get<int64_t>();
    return true;
}

bool Convert(const Json& value, double& out) {
    // Integers are taken as well, so 3 reads as 3.0; beyond 2^53 they may be rounded.
    if (!value.is_number()) return false;
    double d = value.get<double>();
    if (!std::isfinite(d)) return false;
    out = d;
    return true;
}

bool Convert(const Json& value, float& out) {
    double d = 0;
    if (!Convert(value, d)) return false;
    // The range is checked before the cast because converting a double beyond float's range is
    // undefined. 1e39 is a finite double but is refused here.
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
    // Any kind is accepted, null included, so a Json field fails to read only when the member is
    // missing or the parent is not an object.
    out = value;
    return true;
}

// The pointer only selects the overload by type and is not read; ReadField passes a typed null.
const char* Expected(const bool*) { return "boolean"; }
const char* Expected(const int32_t*) { return "32-bit integer"; }
const char* Expected(const int64_t*) { return "64-bit integer"; }
const char* Expected(const float*) { return "number"; }
const char* Expected(const double*) { return "number"; }
const char* Expected(const std::string*) { return "string"; }
const char* Expected(const Json*) { return "any value"; }

void WarnWrongMember(std::string_view where, std::string_view name, const Json& value, const char* expected) {
    // The value itself stays out of the log: answers from services may carry personal data.
    Log::Warning("{}: member \"{}\" is {}, expected {}; keeping the default", where, name, value.type_name(), expected);
}

// Here the parent value itself has the wrong kind, so name is the member that was being looked
// for, not one that was found.
void WarnNotObject(std::string_view where, std::string_view name, const Json& value) {
    Log::Warning("{}: expected a JSON object holding \"{}\", found {}", where, name, value.type_name());
}

}  // namespace json_detail
}  // namespace snackboard
