// Boxed values and references that cross the Java bridge: null, boolean, int, long, double, String, object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace snackboard {

// Kinds of Java value. Int stands for the small integral kinds too (byte, char, short), Double for float.
enum class JavaType { Void, Boolean, Int, Long, Double, String, Object };

// What a bridge keeps for one Java reference. A JNI bridge derives from it to own a global reference
// and deletes that reference in its destructor; the stand-in bridge only needs the number.
class JavaHandle {
public:
    JavaHandle(uint64_t handleId, std::string ofClass) : id(handleId), className(std::move(ofClass)) {}
    virtual ~JavaHandle() = default;
    JavaHandle(const JavaHandle&) = delete;
    JavaHandle& operator=(const JavaHandle&) = delete;

    uint64_t Id() const { return id; }
    // Dotted Java name ("android.app.Activity"), or empty when the bridge does not know it.
    const std::string& ClassName() const { return className; }

private:
    uint64_t id;
    std::string className;
};

// A reference to a Java object. Copies share the reference; the last copy releases it.
class JavaObject {
public:
    JavaObject() = default;
    explicit JavaObject(std::shared_ptr<const JavaHandle> held) : handle(std::move(held)) {}

    bool IsNull() const { return handle == nullptr; }
    explicit operator bool() const { return handle != nullptr; }
    uint64_t Id() const { return handle ? handle->Id() : 0; }
    std::string ClassName() const { return handle ? handle->ClassName() : std::string(); }
    const JavaHandle* Handle() const { return handle.get(); }

    // The same reference, not Java's equals().
    friend bool operator==(const JavaObject& a, const JavaObject& b) { return a.handle == b.handle; }

private:
    std::shared_ptr<const JavaHandle> handle;
};

// A Java class found by its dotted name.
class JavaClassRef {
public:
    JavaClassRef(std::string className, std::shared_ptr<const JavaHandle> held)
        : name(std::move(className)), handle(std::move(held)) {}

    const std::string& Name() const { return name; }
    const JavaHandle* Handle() const { return handle.get(); }

private:
    std::string name;
    std::shared_ptr<const JavaHandle> handle;
};

class JavaValue {
public:
    using Storage = std::variant<std::monostate, bool, int32_t, int64_t, double, std::string, JavaObject>;

    JavaValue() = default;
    JavaValue(std::nullptr_t) {}
    JavaValue(bool value) : storage(value) {}
    JavaValue(int32_t value) : storage(value) {}
    JavaValue(int64_t value) : storage(value) {}
    JavaValue(double value) : storage(value) {}
    JavaValue(std::string value) : storage(std::move(value)) {}
    JavaValue(std::string_view value) : storage(std::string(value)) {}
    // Without this a string literal would become a boolean.
    JavaValue(const char* value) : storage(value ? Storage(std::string(value)) : Storage()) {}
    // A null object is stored as plain null so there is one null.
    JavaValue(JavaObject value) : storage(value.IsNull() ? Storage() : Storage(std::move(value))) {}

    bool IsNull() const { return std::holds_alternative<std::monostate>(storage); }
    // Object for null (a null reference) and for objects.
    JavaType Kind() const;
    const Storage& Get() const { return storage; }

    // The value when it is of that kind, otherwise the fallback. AsLong also takes an int.
    bool AsBool(bool fallback = false) const;
    int32_t AsInt(int32_t fallback = 0) const;
    int64_t AsLong(int64_t fallback = 0) const;
    double AsDouble(double fallback = 0) const;
    std::string AsString(const std::string& fallback = {}) const;
    JavaObject AsObject() const;

    // For logs and test output: null, true, 3, 3L, 2.5, "text", com.example.Thing#4.
    std::string Describe() const;

    friend bool operator==(const JavaValue& a, const JavaValue& b) { return a.storage == b.storage; }

private:
    Storage storage;
};

std::ostream& operator<<(std::ostream& out, const JavaValue& value);
std::ostream& operator<<(std::ostream& out, JavaType type);

}  // namespace snackboard
