// Text across JNI as UTF-16, so characters outside the basic plane survive (modified UTF-8 would mangle them).
#pragma once

#include <jni.h>

#include <string>
#include <string_view>

namespace snackboard {

// Bytes that are not valid UTF-8 become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// A new local String; null when the JVM could not make one (an exception is then pending).
jstring NewJavaString(JNIEnv* env, std::string_view text);
// The empty text for null.
std::string JavaStringToUtf8(JNIEnv* env, jstring text);

}  // namespace snackboard
