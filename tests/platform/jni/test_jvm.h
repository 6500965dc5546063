// One JVM for the whole test binary, started through the invocation API with the SDK stand-ins on its class path.
#pragma once

#include <jni.h>

#include <string>
#include <vector>

#include "engine/log.h"

namespace snackboard::testing {

// Started on first use; null when no JVM could be started, and WhyNoJvm says why.
JavaVM* TestJvm();
const std::string& WhyNoJvm();

// What -Xcheck:jni reported about JNI misuse since the last call ("WARNING in native method: ..."),
// empty when the bridge used JNI correctly.
std::string TakeJniWarnings();

// The error lines a capture holds, for a failure message: a method or signature that did not
// resolve shows up here.
std::vector<std::string> ErrorLines(const LogCapture& capture);

}  // namespace snackboard::testing

#define SKIP_WITHOUT_JVM()                                                                        \
    do {                                                                                          \
        if (!::snackboard::testing::TestJvm()) GTEST_SKIP() << ::snackboard::testing::WhyNoJvm(); \
    } while (false)
