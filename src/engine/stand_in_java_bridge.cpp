// Stand-in Java: registry lookups, call records, and result kinds checked like a typed JNI call.
#include "engine/stand_in_java_bridge.h"

#include "engine/java_signature.h"
#include "engine/log.h"

namespace snackboard {
namespace {

// Whether a stand-in's result is something a Java method of that return kind could give.
bool ResultFits(const JavaValue& value, JavaType returnType) {
    // Java widens int to long, so an Int passes where a Long is wanted, but a Long where an Int is
    // wanted reaches the default and fails. String and Object results may be null; the kinds left
    // to the default may not.
    switch (returnType) {
        case JavaType::Void: return true;
        case JavaType::Long: return value.Kind() == JavaType::Long || value.Kind() == JavaType::Int;
        case JavaType::String: return value.IsNull() || value.Kind() == JavaType::String;
        case JavaType::Object:
            return value.IsNull() || value.Kind() == JavaType::Object || value.Kind() == JavaType::String;
        default: return value.Kind() == returnType && !value.IsNull();
    }
}

}  // namespace

// Finds the entry or makes an empty one with its own handle. The reference stays good while other
// classes are added, since a std::map does not move its elements. Handle numbers come from nextId,
// which NewObject draws on too, so a class and an object of one bridge do not share a number.
StandInJavaBridge::ClassEntry& StandInJavaBridge::Class(const std::string& className) {
    auto it = classes.find(className);
    if (it == classes.end()) {
        ClassEntry entry;
        entry.handle = std::make_shared<const JavaHandle>(nextId++, className);
        it = classes.emplace(className, std::move(entry)).first;
    }
    return it->second;
}

void StandInJavaBridge::DefineClass(const std::string& className) { Class(className); }

void StandInJavaBridge::DefineStaticMethod(const std::string& className, const std::string& method,
                                           StandInMethod body) {
    // Defining the same name again replaces the earlier body, whatever arguments it was meant for.
    Class(className).staticMethods[method] = std::move(body);
}

void StandInJavaBridge::SetStaticField(const std::string& className, const std::string& field, JavaValue value) {
    // The value's kind is not checked here; DoGetStaticField checks it against the type each read
    // asks for.
    Class(className).staticFields[field] = std::move(value);
}

JavaObject StandInJavaBridge::NewObject(const std::string& className) {
    // Called for its side effect: the class is registered, so FindClass succeeds for the class of
    // any object made here.
    Class(className);
    ObjectEntry entry;
    entry.handle = std::make_shared<const JavaHandle>(nextId++, className);
    // The object is built before the entry is moved into the map, because the move leaves
    // entry.handle empty.
    JavaObject object(entry.handle);
    objects.emplace(object.Id(), std::move(entry));
    return object;
}

void StandInJavaBridge::DefineMethod(const JavaObject& object, const std::string& method, StandInMethod body) {
    auto it = objects.find(object.Id());
    // The number alone does not identify an object: every bridge counts from 1, so another
    // bridge's object may carry the same one. The handle's address has to match as well.
    if (it == objects.end() || it->second.handle.get() != object.Handle()) {
        Log::Error("java stand-in: cannot define {} on an object this bridge did not make", method);
        return;
    }
    it->second.methods[method] = std::move(body);
}

std::optional<JavaClassRef> StandInJavaBridge::FindClass(const std::string& name) {
    auto it = classes.find(name);
    // A lookup neither creates the class nor leaves a call record.
    if (it == classes.end()) return std::nullopt;
    return JavaClassRef(name, it->second.handle);
}

std::vector<JavaCallRecord> StandInJavaBridge::CallsTo(const std::string& member) const {
    std::vector<JavaCallRecord> found;
    for (const JavaCallRecord& call : calls) {
        // Matches on the member name alone, so static calls, instance calls and field reads of
        // that name from all classes come back together, in call order.
        if (call.member == member) found.push_back(call);
    }
    return found;
}

JavaValue StandInJavaBridge::Run(const StandInMethod& body, const std::vector<JavaValue>& args, JavaType returnType,
                                 const std::string& what) {
    // A copy: the body may define more members and so move the one it came from.
    StandInMethod copy = body;
    JavaValue result = copy(args);
    if (returnType == JavaType::Void) return {};
    // A result of the wrong kind is logged and replaced by an empty value, so the caller does not
    // see it. An exception from the body passes straight through.
    if (!ResultFits(result, returnType)) {
        Log::Error("java stand-in: {} gave {} where {} was wanted", what, result.Describe(),
                   JavaTypeDescriptor(returnType));
        return {};
    }
    return result;
}

JavaValue StandInJavaBridge::DoCallStatic(const JavaClassRef& cls, const std::string& method,
                                          const std::vector<JavaValue>& args, JavaType returnType,
                                          const std::string& signature) {
    // Recorded before any lookup, so calls to an unknown class or method still show up, and calls
    // made by the body itself come after this one.
    calls.push_back({JavaCallKind::Static, cls.Name(), 0, method, args, signature});
    std::string what = cls.Name() + "." + method + signature;
    auto it = classes.find(cls.Name());
    // The class is looked up by name; the handle inside cls is not compared.
    if (it == classes.end()) {
        Log::Error("java stand-in: no class {}", cls.Name());
        return {};
    }
    auto found = it->second.staticMethods.find(method);
    if (found == it->second.staticMethods.end()) {
        Log::Warning("java stand-in: no static method {}", what);
        return {};
    }
    return Run(found->second, args, returnType, what);
}

JavaValue StandInJavaBridge::DoCall(const JavaObject& object, const std::string& method,
                                    const std::vector<JavaValue>& args, JavaType returnType,
                                    const std::string& signature) {
    std::string what = object.ClassName() + "." + method + signature;
    auto it = objects.find(object.Id());
    // The same identity test as in DefineMethod. It comes before the record, so a call on a
    // foreign object is logged but does not appear in Calls().
    if (it == objects.end() || it->second.handle.get() != object.Handle()) {
        Log::Error("java stand-in: {} called on an object this bridge did not make", what);
        return {};
    }
    calls.push_back({JavaCallKind::Instance, object.ClassName(), object.Id(), method, args, signature});
    auto found = it->second.methods.find(method);
    if (found == it->second.methods.end()) {
        Log::Warning("java stand-in: no method {}", what);
        return {};
    }
    return Run(found->second, args, returnType, what);
}

JavaValue StandInJavaBridge::DoGetStaticField(const JavaClassRef& cls, const std::string& field, JavaType type,
                                              const std::string& descriptor) {
    // A field read shares the list with the calls: no arguments, object number 0, and the type
    // descriptor in place of a signature.
    calls.push_back({JavaCallKind::StaticField, cls.Name(), 0, field, {}, descriptor});
    std::string what = cls.Name() + "." + field;
    auto it = classes.find(cls.Name());
    if (it == classes.end()) {
        Log::Error("java stand-in: no class {}", cls.Name());
        return {};
    }
    auto found = it->second.staticFields.find(field);
    if (found == it->second.staticFields.end()) {
        Log::Warning("java stand-in: no static field {}", what);
        return {};
    }
    if (!ResultFits(found->second, type)) {
        Log::Error("java stand-in: field {} holds {}, not the kind asked for", what, found->second.Describe());
        return {};
    }
    return found->second;
}

}  // namespace snackboard
