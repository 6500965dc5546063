// JNI type signatures: derived from boxed arguments, or checked when given by the caller.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/java_value.h"

namespace snackboard {

// Descriptor of a kind: "V", "Z", "I", "J", "D", "Ljava/lang/String;", "Ljava/lang/Object;".
std::string JavaTypeDescriptor(JavaType type);

// Descriptor of one argument: its kind, or for an object "L<its class>;" when the bridge knows
// the class, else "Ljava/lang/Object;". Null is "Ljava/lang/Object;".
std::string JavaArgumentDescriptor(const JavaValue& value);

// "(" + each argument's descriptor + ")" + the return kind's descriptor, e.g. "(Ljava/lang/String;I)V".
std::string DeriveJavaSignature(const std::vector<JavaValue>& args, JavaType returnType);

// The signature a call uses: derived when `signature` is empty; otherwise `signature` itself, when
// it is well formed, lists as many parameters as there are arguments, each taking its argument's
// kind, and returns `returnType` (any return type when that is Void: the result is dropped). A bad one gives nullopt
// and an error line naming `what`.
std::optional<std::string> ResolveJavaSignature(const std::vector<JavaValue>& args, JavaType returnType,
                                                const std::string& signature, std::string_view what);

// A field's descriptor: derived from `type` when `descriptor` is empty, else checked against it.
std::optional<std::string> ResolveJavaFieldDescriptor(JavaType type, const std::string& descriptor,
                                                      std::string_view what);

}  // namespace snackboard
