// The Android bridge: Java classes by name, static and instance calls with boxed arguments, static fields.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/java_value.h"

namespace snackboard {

// Calls are made on the main thread and are synchronous.
//
// Return kind: `returnType` says what the caller wants back and how the result is boxed (Void for
// nothing). Every failure gives null: a missing class, method or field, a bad signature, a Java
// exception; the caller treats null as "did nothing" and no exception leaves the bridge.
//
// Signatures: empty means derived from the arguments' kinds and `returnType` (see java_signature.h),
// e.g. ("x", 3) with Void gives "(Ljava/lang/String;I)V". A derived signature names the actual
// class of an object argument and Object for an object result, which a declared Java method rarely
// matches exactly; a JNI implementation therefore finds the method by compatible parameter types, as
// reflection does, and uses an explicit signature as is. An explicit signature is checked against
// the arguments before the call; with Void it may return anything.
//
// References: objects handed back hold a reference of their own (a JNI implementation turns the
// call's local reference into a global one at once and frees it when the last JavaObject copy goes),
// so they stay valid across frames.
class JavaBridge {
public:
    virtual ~JavaBridge() = default;

    // Dotted class name, e.g. "com.moxel.ads.AdsManager".
    virtual std::optional<JavaClassRef> FindClass(const std::string& name) = 0;

    JavaValue CallStatic(const JavaClassRef& cls, const std::string& method, const std::vector<JavaValue>& args = {},
                         JavaType returnType = JavaType::Void, const std::string& signature = "");
    JavaValue Call(const JavaObject& object, const std::string& method, const std::vector<JavaValue>& args = {},
                   JavaType returnType = JavaType::Void, const std::string& signature = "");
    // `descriptor` is the field's type, e.g. "Landroid/app/Activity;"; derived from `type` when empty.
    JavaValue GetStaticField(const JavaClassRef& cls, const std::string& field, JavaType type = JavaType::Object,
                             const std::string& descriptor = "");

protected:
    // Implementations get a checked signature and may throw to report a Java exception.
    virtual JavaValue DoCallStatic(const JavaClassRef& cls, const std::string& method,
                                   const std::vector<JavaValue>& args, JavaType returnType,
                                   const std::string& signature) = 0;
    virtual JavaValue DoCall(const JavaObject& object, const std::string& method, const std::vector<JavaValue>& args,
                             JavaType returnType, const std::string& signature) = 0;
    virtual JavaValue DoGetStaticField(const JavaClassRef& cls, const std::string& field, JavaType type,
                                       const std::string& descriptor) = 0;
};

}  // namespace snackboard
