// JNI calls: references, method lookup by exact or compatible signature, exceptions turned into errors.
#include "platform/jni/jni_java_bridge.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/java_player.h"
#include "engine/java_signature.h"
#include "engine/log.h"
#include "platform/jni/jni_text.h"

namespace snackboard {
namespace {

constexpr jint kJniVersion = JNI_VERSION_1_6;
// The static bit of Java's Modifier flags, as getModifiers() returns them for methods and fields.
constexpr jint kStaticModifier = 0x0008;

// Gives the calling thread's JNIEnv, attaching the thread to the JVM when it is not attached yet.
// A JNIEnv belongs to one thread, so it is asked for anew and not stored. `attached` is written
// only when this call did the attaching; callers start it at false. Null means the JVM cannot be
// reached from here.
JNIEnv* EnvOf(JavaVM* vm, bool* attached = nullptr) {
    JNIEnv* env = nullptr;
    jint got = vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion);
    if (got == JNI_OK) return env;
    if (got != JNI_EDETACHED) return nullptr;
#ifdef __ANDROID__
    // Android's jni.h declares this parameter as JNIEnv**, the JDK's as void**, hence the two
    // spellings.
    if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK) return nullptr;
#else
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
#endif
    if (attached) *attached = true;
    return env;
}

// One Java reference owned by the bridge's objects: a global reference, freed with the last copy.
class JniHandle : public JavaHandle {
public:
    // Takes over `globalRef`, which must be a global reference: the handle may be used and dropped
    // on a different thread, where a local one means nothing. It keeps the JavaVM and not the
    // bridge, so a JavaObject may outlive the bridge that made it.
    JniHandle(JavaVM* javaVm, jobject globalRef, uint64_t handleId, std::string ofClass)
        : JavaHandle(handleId, std::move(ofClass)), vm(javaVm), global(globalRef) {}
    ~JniHandle() override {
        bool attached = false;
        JNIEnv* env = EnvOf(vm, &attached);
        // With no JVM to reach, the reference is left alone; a destructor has nobody to report to.
        if (!env) return;
        env->DeleteGlobalRef(global);
        // A thread that was not Java's a moment ago goes back to not being Java's.
        if (attached) vm->DetachCurrentThread();
    }
    jobject Get() const { return global; }

private:
    JavaVM* vm;
    jobject global;
};

// Gives the reference inside a handle, still owned by that handle. The cast fails for a null
// handle as well as for one from another kind of bridge, and both end in the exception, so callers
// get a usable reference or none.
jobject RefOf(const JavaHandle* handle) {
    auto* jni = dynamic_cast<const JniHandle*>(handle);
    if (!jni) throw std::runtime_error("the reference does not come from this JNI bridge");
    return jni->Get();
}

// Every call gets its own local frame; what it hands back is made global before the frame goes.
class LocalFrame {
public:
    // A failed PushLocalFrame leaves an OutOfMemoryError pending, so it is cleared before the C++
    // exception goes out. The destructor does not run after a throwing constructor, so no frame is
    // popped that was never pushed.
    LocalFrame(JNIEnv* jni, jint capacity) : env(jni), pushed(jni->PushLocalFrame(capacity) == 0) {
        if (!pushed) {
            env->ExceptionClear();
            throw std::runtime_error("no room for local references");
        }
    }
    ~LocalFrame() {
        // Frees the local references made since the push, also when an exception leaves the call.
        // The null argument means that no local reference is carried out of the frame.
        if (pushed) env->PopLocalFrame(nullptr);
    }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;

private:
    JNIEnv* env;
    bool pushed;
};

// "int" -> "I", "java.lang.String" -> "Ljava/lang/String;", "[I" stays, dots become slashes.
std::string DescriptorOfClassName(const std::string& name) {
    // Class.getName() gives primitives as plain words, which must be caught first: "int" would
    // otherwise turn into "Lint;".
    static const std::pair<const char*, const char*> kPrimitives[] = {
        {"void", "V"}, {"boolean", "Z"}, {"byte", "B"},  {"char", "C"},   {"short", "S"},
        {"int", "I"},  {"long", "J"},    {"float", "F"}, {"double", "D"},
    };
    for (const auto& [java, descriptor] : kPrimitives) {
        if (name == java) return descriptor;
    }
    std::string slashed = name;
    for (char& c : slashed) {
        if (c == '.') c = '/';
    }
    // Array names already have descriptor form apart from the dots: "[Ljava.lang.String;" needs
    // nothing but its slashes.
    return slashed[0] == '[' ? slashed : "L" + slashed + ";";
}

// The parameter descriptors and the return descriptor of a well-formed signature.
void SplitSignature(const std::string& signature, std::vector<std::string>& parameters, std::string& result) {
    // Starts behind the '('. For "(I[Ljava/lang/String;)V" the first step gives "I", the second
    // skips '[' and runs to the ';' for "[Ljava/lang/String;", then ')' is stepped over and "V" is
    // the result. There are no bounds checks, so the signature must already have been accepted by
    // JNI.
    size_t pos = 1;
    auto next = [&] {
        size_t start = pos;
        while (signature[pos] == '[') ++pos;
        if (signature[pos] == 'L') pos = signature.find(';', pos);
        ++pos;
        return signature.substr(start, pos - start);
    };
    while (signature[pos] != ')') parameters.push_back(next());
    ++pos;
    result = next();
}

bool IsReference(const std::string& descriptor) { return descriptor[0] == 'L' || descriptor[0] == '['; }

// Whether a result of this descriptor can be given back as `kind`.
bool ResultFits(JavaType kind, const std::string& d) {
    // Narrower Java types fit where the wider C++ value holds them without loss: short, byte and
    // char as Int, float as Double. Nothing goes the other way, and boxed types are not unwrapped,
    // so a method returning java.lang.Integer does not fit Int. Void fits all results because the
    // value is thrown away.
    switch (kind) {
        case JavaType::Void: return true;
        case JavaType::Boolean: return d == "Z";
        case JavaType::Int: return d == "I" || d == "S" || d == "B" || d == "C";
        case JavaType::Long: return d == "J";
        case JavaType::Double: return d == "D" || d == "F";
        case JavaType::String:
        case JavaType::Object: return IsReference(d);
    }
    return false;
}

}  // namespace

// Class and method ids of java.lang and java.lang.reflect, looked up once.
struct JniJavaBridge::Reflection {
    // Global references, freed by Release(). They also keep the classes loaded, which the method
    // ids below need to stay valid.
    jclass objectClass = nullptr, stringClass = nullptr, classClass = nullptr, methodClass = nullptr,
           fieldClass = nullptr, loaderClass = nullptr;
    jmethodID getClass = nullptr, toString = nullptr, className = nullptr, getMethods = nullptr, getField = nullptr,
              methodName = nullptr, parameterTypes = nullptr, returnType = nullptr, methodModifiers = nullptr,
              fieldType = nullptr, fieldModifiers = nullptr, loadClass = nullptr;

    bool Load(JNIEnv* env) {
        // FindClass gives a local reference, good only until the native call returns, so a global
        // one is made and the local one dropped.
        auto global = [env](const char* name) {
            jclass local = env->FindClass(name);
            if (!local) return jclass(nullptr);
            auto made = static_cast<jclass>(env->NewGlobalRef(local));
            env->DeleteLocalRef(local);
            return made;
        };
        objectClass = global("java/lang/Object");
        stringClass = global("java/lang/String");
        classClass = global("java/lang/Class");
        methodClass = global("java/lang/reflect/Method");
        fieldClass = global("java/lang/reflect/Field");
        loaderClass = global("java/lang/ClassLoader");
        // GetMethodID must not be given a null class, so a missing one ends the loading here and
        // leaves the ids null.
        if (!objectClass || !stringClass || !classClass || !methodClass || !fieldClass || !loaderClass) return false;
        getClass = env->GetMethodID(objectClass, "getClass", "()Ljava/lang/Class;");
        toString = env->GetMethodID(objectClass, "toString", "()Ljava/lang/String;");
        className = env->GetMethodID(classClass, "getName", "()Ljava/lang/String;");
        getMethods = env->GetMethodID(classClass, "getMethods", "()[Ljava/lang/reflect/Method;");
        getField = env->GetMethodID(classClass, "getField", "(Ljava/lang/String;)Ljava/lang/reflect/Field;");
        methodName = env->GetMethodID(methodClass, "getName", "()Ljava/lang/String;");
        parameterTypes = env->GetMethodID(methodClass, "getParameterTypes", "()[Ljava/lang/Class;");
        returnType = env->GetMethodID(methodClass, "getReturnType", "()Ljava/lang/Class;");
        methodModifiers = env->GetMethodID(methodClass, "getModifiers", "()I");
        fieldType = env->GetMethodID(fieldClass, "getType", "()Ljava/lang/Class;");
        fieldModifiers = env->GetMethodID(fieldClass, "getModifiers", "()I");
        // Looked up last; FindClass() tests this id to learn whether loading got this far.
        loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
        return !env->ExceptionCheck();
    }

    void Release(JNIEnv* env) {
        for (jclass c : {objectClass, stringClass, classClass, methodClass, fieldClass, loaderClass}) {
            if (c) env->DeleteGlobalRef(c);
        }
    }

    // Clears a pending exception and gives its description; nullopt when none is pending.
    std::optional<std::string> TakeException(JNIEnv* env) const {
        if (!env->ExceptionCheck()) return std::nullopt;
        jthrowable thrown = env->ExceptionOccurred();
        // Must come before toString(): JNI allows hardly any call while an exception is pending.
        env->ExceptionClear();
        // The id comes from Object, but the call is virtual, so the exception's own toString()
        // answers, such as "java.lang.IllegalStateException: closed".
        auto text = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        std::string description = "a Java exception";
        // toString() is Java code too and may throw. That second exception is dropped and the
        // general text stays, so this method itself leaves nothing pending.
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
        } else if (text) {
            description = JavaStringToUtf8(env, text);
            env->DeleteLocalRef(text);
        }
        env->DeleteLocalRef(thrown);
        return description;
    }

    // Turns a pending Java exception into a C++ one with the same description. Java's side is
    // clean by then, so the catching code may go on using JNI.
    void ThrowIfPending(JNIEnv* env) const {
        if (auto thrown = TakeException(env)) throw std::runtime_error(*thrown);
    }

    // Calls that check for an exception at once, as JNI requires before the next call.
    template <class... Args>
    jobject Object(JNIEnv* env, jobject target, jmethodID method, Args... args) const {
        jobject result = env->CallObjectMethod(target, method, args...);
        ThrowIfPending(env);
        return result;
    }
    jint Int(JNIEnv* env, jobject target, jmethodID method) const {
        jint result = env->CallIntMethod(target, method);
        ThrowIfPending(env);
        return result;
    }
    std::string Text(JNIEnv* env, jobject target, jmethodID method) const {
        // Object() has already thrown if the Java call failed, so the conversion does not run with
        // an exception pending.
        auto text = static_cast<jstring>(Object(env, target, method));
        std::string utf8 = JavaStringToUtf8(env, text);
        if (text) env->DeleteLocalRef(text);
        return utf8;
    }
};

namespace {

// Guards messageTarget, which the bridge sets on its own thread and Java reads on the sending one.
// The target is global because Java calls a plain function that carries no bridge pointer, and
// weak so that it does not keep a queue alive.
std::mutex messageMutex;
std::weak_ptr<JavaMessageQueue> messageTarget;

// Runs on whatever Java thread sends; only copies the texts into the queue.
void JNICALL SendMessageNative(JNIEnv* env, jclass, jstring objectName, jstring methodName, jstring message) {
    std::shared_ptr<JavaMessageQueue> queue;
    {
        std::lock_guard lock(messageMutex);
        // The lock is held just long enough to take a shared pointer. That pointer keeps the queue
        // alive through Post() even if the bridge is destroyed meanwhile, and a slow Post() does
        // not hold up other senders. A message without a queue is dropped.
        queue = messageTarget.lock();
    }
    if (!queue) return;
    queue->Post(JavaStringToUtf8(env, objectName), JavaStringToUtf8(env, methodName), JavaStringToUtf8(env, message));
}

}  // namespace

JniJavaBridge::JniJavaBridge(JavaVM* javaVm, jobject loader) : vm(javaVm), reflection(std::make_unique<Reflection>()) {
    JNIEnv* env = Env();
    if (!env) {
        Log::Error("java bridge: this thread cannot reach the JVM");
        return;
    }
    if (!reflection->Load(env)) {
        // A failed Load() may leave its exception pending, which would spoil the next JNI call.
        env->ExceptionClear();
        Log::Error("java bridge: java.lang reflection is not available");
    }
    // The caller's reference may be a local one, so the bridge keeps a global one of its own.
    if (loader) classLoader = env->NewGlobalRef(loader);
}

JniJavaBridge::~JniJavaBridge() {
    {
        std::lock_guard lock(messageMutex);
        // Another bridge may have connected its queue since; the target is cleared only if it is
        // still this bridge's.
        if (messageTarget.lock() == messages) messageTarget.reset();
    }
    // Drops the cached class handles. A class still held by a JavaClassRef elsewhere keeps its
    // reference until that copy goes too.
    classes.clear();
    if (JNIEnv* env = Env()) {
        if (classLoader) env->DeleteGlobalRef(classLoader);
        reflection->Release(env);
    }
}

JNIEnv* JniJavaBridge::Env() const { return EnvOf(vm); }

// Makes a JavaObject from a local reference, which stays the caller's and goes with its
// LocalFrame. Java null becomes an empty JavaObject. The class name is read from the object
// itself, so it is the runtime class and not the declared type; ResolveMethod() uses it as part of
// its cache key.
JavaObject JniJavaBridge::WrapLocal(JNIEnv* env, jobject local) {
    if (!local) return {};
    jobject global = env->NewGlobalRef(local);
    if (!global) throw std::runtime_error("no room for a global reference");
    std::string name;
    try {
        if (auto cls = static_cast<jclass>(reflection->Object(env, local, reflection->getClass))) {
            name = reflection->Text(env, cls, reflection->className);
            env->DeleteLocalRef(cls);
        }
    } catch (const std::exception&) {
        name.clear();  // only the derived signatures miss it; the reference itself is fine
    }
    return JavaObject(std::make_shared<JniHandle>(vm, global, nextId++, std::move(name)));
}

JavaObject JniJavaBridge::Wrap(jobject object) {
    JNIEnv* env = Env();
    if (!env || !object) return {};
    try {
        // WrapLocal() leaves its failures as exceptions; here they become a log line and an empty
        // object, because Wrap() is called outside the calls that report errors by throwing.
        LocalFrame frame(env, 8);
        return WrapLocal(env, object);
    } catch (const std::exception& e) {
        Log::Error("java bridge: cannot keep a reference: {}", e.what());
        return {};
    }
}

std::optional<JavaClassRef> JniJavaBridge::FindClass(const std::string& name) {
    // Classes found once are answered without touching the JVM. Misses are not remembered, so a
    // missing class is looked up again on the next request.
    auto cached = classes.find(name);
    if (cached != classes.end()) return JavaClassRef(name, cached->second);
    JNIEnv* env = Env();
    if (!env || !reflection->loadClass) return std::nullopt;
    try {
        LocalFrame frame(env, 8);
        jobject found = nullptr;
        // On a thread attached from native code, JNI's own FindClass sees the system classes and
        // not the app's, so the app's loader is preferred. loadClass() takes the dotted name,
        // JNI's FindClass the one with slashes: "java.lang.String" against "java/lang/String".
        if (classLoader) {
            jstring text = NewJavaString(env, name);
            if (text) found = env->CallObjectMethod(classLoader, reflection->loadClass, text);
        } else {
            std::string slashed = name;
            for (char& c : slashed) {
                if (c == '.') c = '/';
            }
            found = env->FindClass(slashed.c_str());
        }
        // A missing class arrives as a pending exception, and TakeException() clears it as it
        // tests for it. It stands first so that it runs even when `found` is null.
        if (auto thrown = reflection->TakeException(env); thrown || !found) {
            // The SDK bridges treat a missing class as "no SDK here" and go quiet; say so only when asked.
            Log::Debug("java bridge: no class {}", name);
            return std::nullopt;
        }
        // The local reference dies with the frame, so the cache and the returned JavaClassRef
        // share a handle to a global one.
        jobject global = env->NewGlobalRef(found);
        auto handle = std::make_shared<const JniHandle>(vm, global, nextId++, name);
        classes.emplace(name, handle);
        return JavaClassRef(name, handle);
    } catch (const std::exception& e) {
        Log::Error("java bridge: looking up {} failed: {}", name, e.what());
        return std::nullopt;
    }
}

// Binds the player class's native method to SendMessageNative and makes `queue` the receiver.
// False when the class, the JVM or the queue is missing, or when Java refuses the binding; the
// earlier queue then stays connected.
bool JniJavaBridge::ConnectMessages(std::shared_ptr<JavaMessageQueue> queue) {
    auto player = FindClass(kJavaPlayerClass);
    JNIEnv* env = Env();
    if (!player || !env || !queue) return false;
    static const std::string kSignature = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
    // The JDK's header declares these fields as plain char*, which is why the const is cast away.
    JNINativeMethod native{const_cast<char*>(kJavaPlayerSendMessage), const_cast<char*>(kSignature.c_str()),
                           reinterpret_cast<void*>(&SendMessageNative)};
    env->RegisterNatives(static_cast<jclass>(RefOf(player->Handle())), &native, 1);
    // A class without a matching native method makes RegisterNatives raise NoSuchMethodError,
    // which is caught here and not through the return code.
    if (auto thrown = reflection->TakeException(env)) {
        Log::Error("java bridge: {}.{} cannot take messages: {}", kJavaPlayerClass, kJavaPlayerSendMessage, *thrown);
        return false;
    }
    // The bridge holds the strong reference and the global target a weak one, so the queue lives
    // at least as long as the bridge keeps it.
    messages = std::move(queue);
    std::lock_guard lock(messageMutex);
    messageTarget = messages;
    return true;
}

// The second try when no method has exactly the derived signature. It walks the class's public
// methods, inherited ones included, and takes the first with the right name, staticness, parameter
// count and types that fit. An Int argument derives "(I)V", for example, and this finds
// setLevel(short) with the parameter "S". Overloads are not ranked: the first that fits wins.
std::optional<JniJavaBridge::Member> JniJavaBridge::FindCompatibleMethod(JNIEnv* env, jclass cls, bool isStatic,
                                                                         const std::string& name,
                                                                         const std::vector<JavaValue>& args,
                                                                         JavaType returnType) {
    const Reflection& r = *reflection;
    auto methods = static_cast<jobjectArray>(r.Object(env, cls, r.getMethods));
    if (!methods) return std::nullopt;
    jsize count = env->GetArrayLength(methods);
    for (jsize i = 0; i < count; ++i) {
        jobject method = env->GetObjectArrayElement(methods, i);
        bool sameName = r.Text(env, method, r.methodName) == name;
        if (!sameName || ((r.Int(env, method, r.methodModifiers) & kStaticModifier) != 0) != isStatic) {
            // Local references are freed on each pass: a class may have hundreds of methods, while
            // the caller's frame reserved room for 16 beyond the arguments.
            env->DeleteLocalRef(method);
            continue;
        }
        auto types = static_cast<jobjectArray>(r.Object(env, method, r.parameterTypes));
        auto result = static_cast<jclass>(r.Object(env, method, r.returnType));
        Member member;
        // The real descriptors are kept, not the derived ones, because Invoke() picks the JNI call
        // and the jvalue field by them.
        member.result = DescriptorOfClassName(r.Text(env, result, r.className));
        // For a String result the declared type must be one a String can be assigned to, so Object
        // and CharSequence pass too. Box() then checks the object that really comes back.
        bool fits = env->GetArrayLength(types) == static_cast<jsize>(args.size()) &&
                    ResultFits(returnType, member.result) &&
                    (returnType != JavaType::String || env->IsAssignableFrom(r.stringClass, result));
        // Stops at the first parameter that does not fit. The half-filled member is then dropped
        // with this pass.
        for (size_t k = 0; fits && k < args.size(); ++k) {
            auto type = static_cast<jclass>(env->GetObjectArrayElement(types, static_cast<jsize>(k)));
            std::string d = DescriptorOfClassName(r.Text(env, type, r.className));
            const JavaValue& arg = args[k];
            // Null has no type to compare: it fits any class or array parameter and no primitive
            // one. It is tested before Kind() for that reason.
            if (arg.IsNull()) {
                fits = IsReference(d);
            } else {
                switch (arg.Kind()) {
                    case JavaType::Boolean: fits = d == "Z"; break;
                    case JavaType::Int: fits = d == "I" || d == "S" || d == "B" || d == "C"; break;
                    // An Int is not widened to long, nor a Long narrowed to int; the caller has to
                    // pass the kind the method takes.
                    case JavaType::Long: fits = d == "J"; break;
                    case JavaType::Double: fits = d == "D" || d == "F"; break;
                    case JavaType::String: fits = IsReference(d) && env->IsAssignableFrom(r.stringClass, type); break;
                    default: fits = IsReference(d) && env->IsInstanceOf(RefOf(arg.AsObject().Handle()), type); break;
                }
            }
            member.parameters.push_back(d);
            env->DeleteLocalRef(type);
        }
        env->DeleteLocalRef(types);
        env->DeleteLocalRef(result);
        if (fits) {
            // Turns the reflected Method into the same kind of id that GetMethodID gives, so
            // Invoke() need not know which way it was found.
            member.method = env->FromReflectedMethod(method);
            env->DeleteLocalRef(method);
            r.ThrowIfPending(env);
            return member;
        }
        env->DeleteLocalRef(method);
    }
    return std::nullopt;
}

// Finds the method id and its real parameter and result types: first in the cache, then by the
// exact signature, then by FindCompatibleMethod(). The key joins class, "::" or "." for static or
// instance, name and signature, such as "java.lang.String.length()I". Failures are not cached.
// Throws when nothing fits.
const JniJavaBridge::Member& JniJavaBridge::ResolveMethod(JNIEnv* env, jclass cls, const std::string& className,
                                                          bool isStatic, const std::string& name,
                                                          const std::vector<JavaValue>& args, JavaType returnType,
                                                          const std::string& signature) {
    // An object whose class name could not be read shares no cache entry with anything.
    std::string key = className.empty() ? std::string() : className + (isStatic ? "::" : ".") + name + signature;
    auto cached = key.empty() ? members.end() : members.find(key);
    if (cached != members.end()) return cached->second;

    Member member;
    // The two lookups are separate in JNI: an instance method is not found as a static one, nor
    // the other way round.
    member.method = isStatic ? env->GetStaticMethodID(cls, name.c_str(), signature.c_str())
                             : env->GetMethodID(cls, name.c_str(), signature.c_str());
    if (member.method) {
        SplitSignature(signature, member.parameters, member.result);
    } else {
        // The failed lookup left NoSuchMethodError pending. It must be taken before the reflection
        // calls below, and its text goes into the final message.
        std::string missing = reflection->TakeException(env).value_or("no such method");
        // Only a signature we derived may be widened to compatible types; one the caller wrote is exact.
        bool derived = signature == DeriveJavaSignature(args, returnType);
        std::optional<Member> found;
        if (derived) found = FindCompatibleMethod(env, cls, isStatic, name, args, returnType);
        if (!found) {
            throw std::runtime_error(
                fmt::format("no {}method {}{} ({})", isStatic ? "static " : "", name, signature, missing));
        }
        member = std::move(*found);
    }
    if (key.empty()) {
        // One slot serves all lookups without a key, so the returned reference holds only until
        // the next such lookup.
        uncached = std::move(member);
        return uncached;
    }
    return members.emplace(key, std::move(member)).first->second;
}

// Turns a returned reference into a JavaValue: null into an empty value, a String into UTF-8 text,
// and the rest into a JavaObject with its own global reference.
JavaValue JniJavaBridge::Box(JNIEnv* env, jobject object, JavaType returnType) {
    if (!object) return {};
    if (returnType == JavaType::String) {
        // The declared type may be as wide as Object, so the actual object is checked before the
        // cast to jstring; reading another object as a string would be undefined in JNI.
        if (!env->IsInstanceOf(object, reflection->stringClass)) {
            throw std::runtime_error("the result is not a String");
        }
        return JavaStringToUtf8(env, static_cast<jstring>(object));
    }
    return WrapLocal(env, object);
}

// The common end of static and instance calls: resolve the method, convert the arguments, call,
// check for a Java exception, convert the result. It runs inside the caller's LocalFrame, which
// frees the strings made for the arguments. A null target means a static call.
JavaValue JniJavaBridge::Invoke(JNIEnv* env, jclass cls, jobject target, const std::string& className,
                                const std::string& method, const std::vector<JavaValue>& args, JavaType returnType,
                                const std::string& signature) {
    bool isStatic = target == nullptr;
    const Member& m = ResolveMethod(env, cls, className, isStatic, method, args, returnType, signature);

    std::vector<jvalue> values(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        const JavaValue& a = args[i];
        jvalue& v = values[i];
        // jvalue is a union that JNI reads by the method's real parameter type, so the field is
        // chosen by descriptor and not by the argument's kind. Narrow types are cut to size
        // without a check: an Int of 300 for a byte parameter arrives as 44.
        switch (m.parameters[i][0]) {
            case 'Z': v.z = a.AsBool() ? JNI_TRUE : JNI_FALSE; break;
            case 'B': v.b = static_cast<jbyte>(a.AsInt()); break;
            case 'C': v.c = static_cast<jchar>(a.AsInt()); break;
            case 'S': v.s = static_cast<jshort>(a.AsInt()); break;
            case 'I': v.i = a.AsInt(); break;
            case 'J': v.j = a.AsLong(); break;
            case 'F': v.f = static_cast<jfloat>(a.AsDouble()); break;
            case 'D': v.d = a.AsDouble(); break;
            default:
                if (a.IsNull()) {
                    v.l = nullptr;
                } else if (a.Kind() == JavaType::String) {
                    v.l = NewJavaString(env, a.AsString());
                    // Checked for each string, since the next JNI call must not run with an
                    // out-of-memory error pending.
                    reflection->ThrowIfPending(env);
                } else {
                    // Borrowed from the handle inside the argument, which outlives the call, so
                    // nothing is freed for it.
                    v.l = RefOf(a.AsObject().Handle());
                }
        }
    }

    const jvalue* in = values.data();
    jmethodID id = m.method;
    JavaValue result;
    // JNI has one call function per return type, and it must match the method's own type, not the
    // kind asked for. A boolean method called for Void still goes through the boolean function,
    // and its value is dropped at the end.
    switch (m.result[0]) {
        case 'V': isStatic ? env->CallStaticVoidMethodA(cls, id, in) : env->CallVoidMethodA(target, id, in); break;
        case 'Z': {
            jboolean z =
                isStatic ? env->CallStaticBooleanMethodA(cls, id, in) : env->CallBooleanMethodA(target, id, in);
            result = JavaValue(z == JNI_TRUE);
            break;
        }
        case 'B':
            result = JavaValue(static_cast<int32_t>(isStatic ? env->CallStaticByteMethodA(cls, id, in)
                                                             : env->CallByteMethodA(target, id, in)));
            break;
        case 'C':
            // A Java char is unsigned, so it becomes 0 to 65535: 'A' gives 65. Byte and short keep
            // their sign.
            result = JavaValue(static_cast<int32_t>(isStatic ? env->CallStaticCharMethodA(cls, id, in)
                                                             : env->CallCharMethodA(target, id, in)));
            break;
        case 'S':
            result = JavaValue(static_cast<int32_t>(isStatic ? env->CallStaticShortMethodA(cls, id, in)
                                                             : env->CallShortMethodA(target, id, in)));
            break;
        case 'I':
            result = JavaValue(static_cast<int32_t>(isStatic ? env->CallStaticIntMethodA(cls, id, in)
                                                             : env->CallIntMethodA(target, id, in)));
            break;
        case 'J':
            result = JavaValue(static_cast<int64_t>(isStatic ? env->CallStaticLongMethodA(cls, id, in)
                                                             : env->CallLongMethodA(target, id, in)));
            break;
        case 'F':
            result = JavaValue(static_cast<double>(isStatic ? env->CallStaticFloatMethodA(cls, id, in)
                                                            : env->CallFloatMethodA(target, id, in)));
            break;
        case 'D':
            result = JavaValue(static_cast<double>(isStatic ? env->CallStaticDoubleMethodA(cls, id, in)
                                                            : env->CallDoubleMethodA(target, id, in)));
            break;
        default: {
            jobject object =
                isStatic ? env->CallStaticObjectMethodA(cls, id, in) : env->CallObjectMethodA(target, id, in);
            // Checked here and not after the switch, because Box() makes further JNI calls that
            // must not run with an exception pending.
            reflection->ThrowIfPending(env);
            if (returnType != JavaType::Void) result = Box(env, object, returnType);
            return result;
        }
    }
    // After a Java exception the value in `result` means nothing, so this throws before it can be
    // returned.
    reflection->ThrowIfPending(env);
    return returnType == JavaType::Void ? JavaValue() : result;
}

JavaValue JniJavaBridge::DoCallStatic(const JavaClassRef& cls, const std::string& method,
                                      const std::vector<JavaValue>& args, JavaType returnType,
                                      const std::string& signature) {
    JNIEnv* env = Env();
    if (!env) throw std::runtime_error("this thread cannot reach the JVM");
    auto jcls = static_cast<jclass>(RefOf(cls.Handle()));
    // Room for one local reference per argument, as each may become a new Java string, and 16 for
    // the lookup and the result: 3 arguments reserve 19. Invoke() wraps an object result globally
    // before the frame goes.
    LocalFrame frame(env, static_cast<jint>(args.size()) + 16);
    return Invoke(env, jcls, nullptr, cls.Name(), method, args, returnType, signature);
}

JavaValue JniJavaBridge::DoCall(const JavaObject& object, const std::string& method, const std::vector<JavaValue>& args,
                                JavaType returnType, const std::string& signature) {
    JNIEnv* env = Env();
    if (!env) throw std::runtime_error("this thread cannot reach the JVM");
    jobject target = RefOf(object.Handle());
    LocalFrame frame(env, static_cast<jint>(args.size()) + 16);
    // The runtime class of the object, so methods its declared type does not show can be found
    // too. It matches object.ClassName(), which was read from the same object when it was wrapped.
    jclass cls = env->GetObjectClass(target);
    return Invoke(env, cls, target, object.ClassName(), method, args, returnType, signature);
}

// Reads a static field. The lookup mirrors ResolveMethod(): cache, exact descriptor, then
// reflection for a derived descriptor. The id and type are cached, but the value is read from Java
// on each call.
JavaValue JniJavaBridge::DoGetStaticField(const JavaClassRef& cls, const std::string& field, JavaType type,
                                          const std::string& descriptor) {
    JNIEnv* env = Env();
    if (!env) throw std::runtime_error("this thread cannot reach the JVM");
    auto jcls = static_cast<jclass>(RefOf(cls.Handle()));
    LocalFrame frame(env, 16);
    const Reflection& r = *reflection;

    // Methods and fields share the `members` map; the "field:" prefix keeps their keys apart. The
    // key holds the descriptor asked for, while the entry holds the one found: a Double request
    // for a float field is stored under "D" with the result "F".
    std::string key = "field:" + cls.Name() + "::" + field + ":" + descriptor;
    auto cached = members.find(key);
    if (cached == members.end()) {
        Member member;
        member.result = descriptor;
        member.field = env->GetStaticFieldID(jcls, field.c_str(), descriptor.c_str());
        if (!member.field) {
            // Clears the pending NoSuchFieldError so that the reflection calls below may run, and
            // keeps its text for the message.
            std::string missing = r.TakeException(env).value_or("no such field");
            // A descriptor derived from the kind may stand for any field of a fitting type.
            if (descriptor != JavaTypeDescriptor(type)) {
                throw std::runtime_error(fmt::format("no static field {} {} ({})", descriptor, field, missing));
            }
            jstring name = NewJavaString(env, field);
            // getField() sees public fields, inherited ones included.
            jobject reflected = name ? env->CallObjectMethod(jcls, r.getField, name) : nullptr;
            if (r.TakeException(env) || !reflected) {
                throw std::runtime_error(fmt::format("no static field {} ({})", field, missing));
            }
            bool isStatic = (r.Int(env, reflected, r.fieldModifiers) & kStaticModifier) != 0;
            auto fieldClass = static_cast<jclass>(r.Object(env, reflected, r.fieldType));
            member.result = DescriptorOfClassName(r.Text(env, fieldClass, r.className));
            // getField() returns instance fields as well, so staticness is checked here. The type
            // rules are those for method results, with the wider String rule again backed by the
            // check in Box().
            if (!isStatic || !ResultFits(type, member.result) ||
                (type == JavaType::String && !env->IsAssignableFrom(r.stringClass, fieldClass))) {
                throw std::runtime_error(fmt::format("field {} is not a static field of a fitting type", field));
            }
            member.field = env->FromReflectedField(reflected);
            r.ThrowIfPending(env);
        }
        // Reached only with a usable id; the failures above throw first, so no broken entry is
        // cached.
        cached = members.emplace(key, std::move(member)).first;
    }

    const Member& m = cached->second;
    JavaValue result;
    // Chosen by the field's real type, as JNI has one getter per type; a float field goes through
    // the float getter and is widened to double afterwards.
    switch (m.result[0]) {
        case 'Z': result = JavaValue(env->GetStaticBooleanField(jcls, m.field) == JNI_TRUE); break;
        case 'B': result = JavaValue(static_cast<int32_t>(env->GetStaticByteField(jcls, m.field))); break;
        case 'C': result = JavaValue(static_cast<int32_t>(env->GetStaticCharField(jcls, m.field))); break;
        case 'S': result = JavaValue(static_cast<int32_t>(env->GetStaticShortField(jcls, m.field))); break;
        case 'I': result = JavaValue(static_cast<int32_t>(env->GetStaticIntField(jcls, m.field))); break;
        case 'J': result = JavaValue(static_cast<int64_t>(env->GetStaticLongField(jcls, m.field))); break;
        case 'F': result = JavaValue(static_cast<double>(env->GetStaticFloatField(jcls, m.field))); break;
        case 'D': result = JavaValue(static_cast<double>(env->GetStaticDoubleField(jcls, m.field))); break;
        default: result = Box(env, env->GetStaticObjectField(jcls, m.field), type); break;
    }
    r.ThrowIfPending(env);
    return result;
}

}  // namespace snackboard
