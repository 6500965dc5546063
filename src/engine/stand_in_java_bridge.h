// An in-process Java stand-in: classes, static methods and fields, objects with methods; records every call.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/java_bridge.h"

namespace snackboard {

enum class JavaCallKind { Static, Instance, StaticField };

struct JavaCallRecord {
    JavaCallKind kind = JavaCallKind::Static;
    std::string className;
    uint64_t objectId = 0;  // 0 for static calls and fields
    std::string member;     // method or field name
    std::vector<JavaValue> args;
    std::string signature;  // as used: derived or the caller's
};

// A stand-in method body; it may throw to play a Java exception. Methods are found by name only,
// so one body serves every overload and can look at its arguments.
using StandInMethod = std::function<JavaValue(const std::vector<JavaValue>& args)>;

// Main thread only, like the real bridge. Calls to members nobody defined are recorded, logged
// and give null, as a missing Java method would.
class StandInJavaBridge : public JavaBridge {
public:
    std::optional<JavaClassRef> FindClass(const std::string& name) override;

    void DefineClass(const std::string& className);
    void DefineStaticMethod(const std::string& className, const std::string& method, StandInMethod body);
    void SetStaticField(const std::string& className, const std::string& field, JavaValue value);
    // A new object of the class (defined if needed); give it methods with DefineMethod.
    JavaObject NewObject(const std::string& className);
    void DefineMethod(const JavaObject& object, const std::string& method, StandInMethod body);

    const std::vector<JavaCallRecord>& Calls() const { return calls; }
    std::vector<JavaCallRecord> CallsTo(const std::string& member) const;
    void ClearCalls() { calls.clear(); }

protected:
    JavaValue DoCallStatic(const JavaClassRef& cls, const std::string& method, const std::vector<JavaValue>& args,
                           JavaType returnType, const std::string& signature) override;
    JavaValue DoCall(const JavaObject& object, const std::string& method, const std::vector<JavaValue>& args,
                     JavaType returnType, const std::string& signature) override;
    JavaValue DoGetStaticField(const JavaClassRef& cls, const std::string& field, JavaType type,
                               const std::string& descriptor) override;

private:
    struct ClassEntry {
        std::shared_ptr<const JavaHandle> handle;
        std::map<std::string, StandInMethod> staticMethods;
        std::map<std::string, JavaValue> staticFields;
    };
    struct ObjectEntry {
        std::shared_ptr<const JavaHandle> handle;
        std::map<std::string, StandInMethod> methods;
    };

    ClassEntry& Class(const std::string& className);
    JavaValue Run(const StandInMethod& body, const std::vector<JavaValue>& args, JavaType returnType,
                  const std::string& what);

    std::map<std::string, ClassEntry> classes;
    std::map<uint64_t, ObjectEntry> objects;
    std::vector<JavaCallRecord> calls;
    uint64_t nextId = 1;
};

}  // namespace snackboard
