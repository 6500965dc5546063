// Deriving and checking JNI signatures.
#include "engine/java_signature.h"

#include "engine/log.h"

namespace snackboard {
namespace {

// Reads one field descriptor at text[pos], moving pos past it; nullopt when malformed.
// "V" is taken only when allowVoid (a return type).
std::optional<std::string_view> NextDescriptor(std::string_view text, size_t& pos, bool allowVoid) {
    size_t start = pos;
    while (pos < text.size() && text[pos] == '[') ++pos;
    bool isArray = pos > start;
    if (pos >= text.size()) return std::nullopt;
    char c = text[pos];
    if (c == 'L') {
        size_t end = text.find(';', pos);
        if (end == std::string_view::npos || end == pos + 1) return std::nullopt;
        pos = end + 1;
    } else if (std::string_view("ZBCSIJFD").find(c) != std::string_view::npos || (c == 'V' && allowVoid && !isArray)) {
        ++pos;
    } else {
        return std::nullopt;
    }
    return text.substr(start, pos - start);
}

// Whether a value of this kind can be handed to a parameter, or taken from a result, of this descriptor.
bool KindFits(JavaType kind, std::string_view descriptor) {
    char c = descriptor[0];
    switch (kind) {
        case JavaType::Void: return c == 'V';
        case JavaType::Boolean: return c == 'Z';
        case JavaType::Int: return c == 'I' || c == 'B' || c == 'C' || c == 'S';
        case JavaType::Long: return c == 'J';
        case JavaType::Double: return c == 'D' || c == 'F';
        case JavaType::String:
            return descriptor == "Ljava/lang/String;" || descriptor == "Ljava/lang/Object;" ||
                   descriptor == "Ljava/lang/CharSequence;";
        case JavaType::Object: return c == 'L' || c == '[';
    }
    return false;
}

}  // namespace

std::string JavaTypeDescriptor(JavaType type) {
    switch (type) {
        case JavaType::Void: return "V";
        case JavaType::Boolean: return "Z";
        case JavaType::Int: return "I";
        case JavaType::Long: return "J";
        case JavaType::Double: return "D";
        case JavaType::String: return "Ljava/lang/String;";
        case JavaType::Object: return "Ljava/lang/Object;";
    }
    return "V";
}

std::string JavaArgumentDescriptor(const JavaValue& value) {
    if (value.Kind() != JavaType::Object || value.IsNull()) return JavaTypeDescriptor(value.Kind());
    std::string name = value.AsObject().ClassName();
    if (name.empty()) return JavaTypeDescriptor(JavaType::Object);
    for (char& c : name) {
        if (c == '.') c = '/';
    }
    return "L" + name + ";";
}

std::string DeriveJavaSignature(const std::vector<JavaValue>& args, JavaType returnType) {
    std::string signature = "(";
    for (const JavaValue& arg : args) signature += JavaArgumentDescriptor(arg);
    signature += ")";
    signature += JavaTypeDescriptor(returnType);
    return signature;
}

std::optional<std::string> ResolveJavaSignature(const std::vector<JavaValue>& args, JavaType returnType,
                                                const std::string& signature, std::string_view what) {
    if (signature.empty()) return DeriveJavaSignature(args, returnType);
    std::string_view text = signature;
    if (text.empty() || text[0] != '(') {
        Log::Error("java bridge: {}: malformed signature \"{}\"", what, signature);
        return std::nullopt;
    }
    size_t pos = 1;
    size_t index = 0;
    while (pos < text.size() && text[pos] != ')') {
        auto descriptor = NextDescriptor(text, pos, false);
        if (!descriptor) {
            Log::Error("java bridge: {}: malformed signature \"{}\"", what, signature);
            return std::nullopt;
        }
        if (index >= args.size()) {
            Log::Error("java bridge: {}: signature \"{}\" takes more than the {} arguments given", what, signature,
                       args.size());
            return std::nullopt;
        }
        const JavaValue& arg = args[index];
        // Null goes to any reference parameter.
        bool fits =
            arg.IsNull() ? (*descriptor)[0] == 'L' || (*descriptor)[0] == '[' : KindFits(arg.Kind(), *descriptor);
        if (!fits) {
            Log::Error("java bridge: {}: argument {} is {}, signature \"{}\" wants {}", what, index + 1,
                       JavaTypeDescriptor(arg.Kind()), signature, *descriptor);
            return std::nullopt;
        }
        ++index;
    }
    if (pos >= text.size()) {
        Log::Error("java bridge: {}: malformed signature \"{}\"", what, signature);
        return std::nullopt;
    }
    if (index != args.size()) {
        Log::Error("java bridge: {}: signature \"{}\" takes {} arguments, {} given", what, signature, index,
                   args.size());
        return std::nullopt;
    }
    ++pos;
    auto result = NextDescriptor(text, pos, true);
    if (!result || pos != text.size()) {
        Log::Error("java bridge: {}: malformed signature \"{}\"", what, signature);
        return std::nullopt;
    }
    // Void discards whatever the method returns.
    if (returnType != JavaType::Void && !KindFits(returnType, *result)) {
        Log::Error("java bridge: {}: signature \"{}\" does not return {}", what, signature,
                   JavaTypeDescriptor(returnType));
        return std::nullopt;
    }
    return signature;
}

std::optional<std::string> ResolveJavaFieldDescriptor(JavaType type, const std::string& descriptor,
                                                      std::string_view what) {
    if (type == JavaType::Void) {
        Log::Error("java bridge: {}: a field cannot be void", what);
        return std::nullopt;
    }
    if (descriptor.empty()) return JavaTypeDescriptor(type);
    size_t pos = 0;
    auto parsed = NextDescriptor(descriptor, pos, false);
    if (!parsed || pos != descriptor.size() || !KindFits(type, *parsed)) {
        Log::Error("java bridge: {}: field descriptor \"{}\" does not hold {}", what, descriptor,
                   JavaTypeDescriptor(type));
        return std::nullopt;
    }
    return descriptor;
}

}  // namespace snackboard
