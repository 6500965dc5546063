// Reading and describing boxed Java values.
#include "engine/java_value.h"

#include <fmt/format.h>

#include <ostream>

namespace snackboard {

// Answers what a boxed value holds by asking which alternative of its variant is active. Kind and
// Describe switch on the variant index, so their case numbers follow the order of the types in
// Storage. The readers probe with get_if and give the fallback, or a null object, instead of
// throwing on a mismatch. Describe builds its text through those readers, and streaming a
// JavaValue prints that text.
JavaType JavaValue::Kind() const {
    switch (storage.index()) {
        case 1: return JavaType::Boolean;
        case 2: return JavaType::Int;
        case 3: return JavaType::Long;
        case 4: return JavaType::Double;
        case 5: return JavaType::String;
        default: return JavaType::Object;
    }
}

bool JavaValue::AsBool(bool fallback) const {
    const bool* v = std::get_if<bool>(&storage);
    return v ? *v : fallback;
}

int32_t JavaValue::AsInt(int32_t fallback) const {
    const int32_t* v = std::get_if<int32_t>(&storage);
    return v ? *v : fallback;
}

int64_t JavaValue::AsLong(int64_t fallback) const {
    if (const int64_t* v = std::get_if<int64_t>(&storage)) return *v;
    // An int always fits in 64 bits, so it widens here. The reverse is not offered: AsInt gives
    // its fallback for a stored long, even one as small as 3L.
    if (const int32_t* v = std::get_if<int32_t>(&storage)) return *v;
    return fallback;
}

double JavaValue::AsDouble(double fallback) const {
    const double* v = std::get_if<double>(&storage);
    return v ? *v : fallback;
}

std::string JavaValue::AsString(const std::string& fallback) const {
    const std::string* v = std::get_if<std::string>(&storage);
    return v ? *v : fallback;
}

JavaObject JavaValue::AsObject() const {
    const JavaObject* v = std::get_if<JavaObject>(&storage);
    return v ? *v : JavaObject();
}

std::string JavaValue::Describe() const {
    switch (storage.index()) {
        case 1: return AsBool() ? "true" : "false";
        case 2: return std::to_string(AsInt());
        case 3: return std::to_string(AsLong()) + "L";
        case 4: return fmt::format("{}", AsDouble());
        case 5: return fmt::format("\"{}\"", AsString());
        case 6: {
            JavaObject object = AsObject();
            return fmt::format("{}#{}", object.ClassName().empty() ? "object" : object.ClassName(), object.Id());
        }
        default: return "null";
    }
}

std::ostream& operator<<(std::ostream& out, const JavaValue& value) { return out << value.Describe(); }

std::ostream& operator<<(std::ostream& out, JavaType type) {
    static constexpr const char* kNames[] = {"Void", "Boolean", "Int", "Long", "Double", "String", "Object"};
    // The enum value is the index into kNames, so the names must stay in the order JavaType
    // declares them.
    return out << kNames[static_cast<int>(type)];
}

}  // namespace snackboard
