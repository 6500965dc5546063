// The Java bridge over JNI, the one an Android build uses: calls by name and compatible types, global references.
#pragma once

#include <jni.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/java_bridge.h"
#include "engine/java_message_queue.h"

namespace snackboard {

// Calls come from the main thread. A method is found by its exact signature when the caller gave
// one; with a derived signature it is found the way reflection does, among the public methods of
// that name whose parameters accept the arguments (a subclass for a class, String for Object,
// double for float, int for short), and the result is cached per call shape. Every call runs in its
// own local reference frame, so a main thread that never returns to Java leaks no local references.
// A Java exception is cleared and reported as an error line; the call then gives null.
class JniJavaBridge : public JavaBridge {
public:
    // `vm` must outlive the bridge and every object it handed out. `classLoader`, when given, finds
    // the game's classes: on Android a thread attached from native code sees only system classes
    // through FindClass, so pass the activity's class loader there.
    explicit JniJavaBridge(JavaVM* vm, jobject classLoader = nullptr);
    ~JniJavaBridge() override;

    std::optional<JavaClassRef> FindClass(const std::string& name) override;

    // Registers the player class's static native sendMessage(String, String, String), so a message
    // from any Java thread goes into `queue` and reaches its scene object at the next frame. False
    // when the class or its native method is missing.
    bool ConnectMessages(std::shared_ptr<JavaMessageQueue> queue);

    // A JavaObject holding its own global reference to `object` (a local or global reference that
    // stays the caller's), e.g. the activity SDL hands out. Null for null.
    JavaObject Wrap(jobject object);

    // The calling thread's JNI environment, attaching the thread when needed; null if that fails.
    JNIEnv* Env() const;

protected:
    JavaValue DoCallStatic(const JavaClassRef& cls, const std::string& method, const std::vector<JavaValue>& args,
                           JavaType returnType, const std::string& signature) override;
    JavaValue DoCall(const JavaObject& object, const std::string& method, const std::vector<JavaValue>& args,
                     JavaType returnType, const std::string& signature) override;
    JavaValue DoGetStaticField(const JavaClassRef& cls, const std::string& field, JavaType type,
                               const std::string& descriptor) override;

private:
    struct Member {
        jmethodID method = nullptr;
        jfieldID field = nullptr;
        std::vector<std::string> parameters;  // descriptors
        std::string result;                   // descriptor of the return or field type
    };
    struct Reflection;

    JavaValue Invoke(JNIEnv* env, jclass cls, jobject target, const std::string& className, const std::string& method,
                     const std::vector<JavaValue>& args, JavaType returnType, const std::string& signature);
    const Member& ResolveMethod(JNIEnv* env, jclass cls, const std::string& className, bool isStatic,
                                const std::string& name, const std::vector<JavaValue>& args, JavaType returnType,
                                const std::string& signature);
    std::optional<Member> FindCompatibleMethod(JNIEnv* env, jclass cls, bool isStatic, const std::string& name,
                                               const std::vector<JavaValue>& args, JavaType returnType);
    JavaValue Box(JNIEnv* env, jobject object, JavaType returnType);
    JavaObject WrapLocal(JNIEnv* env, jobject local);

    JavaVM* vm;
    jobject classLoader = nullptr;  // global
    std::shared_ptr<JavaMessageQueue> messages;
    std::unique_ptr<Reflection> reflection;
    std::map<std::string, std::shared_ptr<const JavaHandle>> classes;
    std::map<std::string, Member> members;
    Member uncached;  // the last lookup that could not be cached
    std::atomic<uint64_t> nextId{1};
};

}  // namespace snackboard
