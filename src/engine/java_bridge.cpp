// The checks every bridge shares: signatures before the call, null objects, exceptions after.
#include "engine/java_bridge.h"

#include <exception>

#include "engine/java_signature.h"
#include "engine/log.h"

namespace snackboard {
namespace {

// Runs the body and turns whatever it throws into an error line and a default JavaValue, so a
// failed bridge call does not unwind into the game code.
template <class Body>
JavaValue Guarded(const std::string& what, Body&& body) {
    try {
        return body();
    } catch (const std::exception& e) {
        Log::Error("java bridge: {} failed: {}", what, e.what());
    } catch (...) {
        Log::Error("java bridge: {} failed", what);
    }
    return {};
}

}  // namespace

// The signature is settled first; when that fails, DoCallStatic is never reached and the caller
// gets a default value. The label in what names the call in the log lines.
JavaValue JavaBridge::CallStatic(const JavaClassRef& cls, const std::string& method, const std::vector<JavaValue>& args,
                                 JavaType returnType, const std::string& signature) {
    std::string what = cls.Name() + "." + method;
    auto resolved = ResolveJavaSignature(args, returnType, signature, what);
    if (!resolved) return {};
    // The lambda may capture by reference because Guarded runs it before returning, while the
    // locals are still alive.
    return Guarded(what, [&] { return DoCallStatic(cls, method, args, returnType, *resolved); });
}

JavaValue JavaBridge::Call(const JavaObject& object, const std::string& method, const std::vector<JavaValue>& args,
                           JavaType returnType, const std::string& signature) {
    // An object can lack a class name, so the label falls back to "object", as in "object.show".
    std::string what = (object.ClassName().empty() ? std::string("object") : object.ClassName()) + "." + method;
    // Checked before the signature, so a null object costs one warning and nothing is resolved.
    if (object.IsNull()) {
        Log::Warning("java bridge: {} called on a null object; skipped", what);
        return {};
    }
    auto resolved = ResolveJavaSignature(args, returnType, signature, what);
    if (!resolved) return {};
    return Guarded(what, [&] { return DoCall(object, method, args, returnType, *resolved); });
}

// Same path as the calls, but a field has no arguments, so its descriptor is resolved from the
// type and the given text alone.
JavaValue JavaBridge::GetStaticField(const JavaClassRef& cls, const std::string& field, JavaType type,
                                     const std::string& descriptor) {
    std::string what = cls.Name() + "." + field;
    auto resolved = ResolveJavaFieldDescriptor(type, descriptor, what);
    if (!resolved) return {};
    return Guarded(what, [&] { return DoGetStaticField(cls, field, type, *resolved); });
}

}  // namespace snackboard
