// Starting the test JVM: the stand-ins' class path and strict JNI checks.
#include "test_jvm.h"

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <mutex>

// The JVM uses SIGSEGV itself (implicit null checks) and keeps its heap until exit.
extern "C" const char* __asan_default_options() { return "handle_segv=0:detect_leaks=0:allow_user_segv_handler=1"; }

namespace snackboard::testing {
namespace {

std::mutex jvmOutputMutex;
std::string jniWarnings;

// Everything the JVM prints comes through here, so the checker's warnings can fail a test.
jint JNICALL JvmPrint(FILE* stream, const char* format, va_list args) {
    char buffer[2048];
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    std::string text(buffer, n < 0 ? 0 : std::min<size_t>(static_cast<size_t>(n), sizeof buffer - 1));
    {
        std::lock_guard lock(jvmOutputMutex);
        if (text.find("WARNING in native method") != std::string::npos) jniWarnings += text;
    }
    return std::fputs(text.c_str(), stream) < 0 ? -1 : n;
}

struct Started {
    JavaVM* vm = nullptr;
    std::string why;
};

Started Start() {
    Started s;
    std::string jar = SNACKBOARD_STAND_IN_JAR;
    if (!std::filesystem::exists(jar)) {
        s.why = "JNI bridge tests skipped: the Java stand-ins " + jar + " were not built";
        return s;
    }
    std::string classPath = "-Djava.class.path=" + jar;
    JavaVMOption options[] = {
        {const_cast<char*>(classPath.c_str()), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {const_cast<char*>("-Xrs"), nullptr},
        {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&JvmPrint)},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(std::size(options));
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    jint made = JNI_CreateJavaVM(&s.vm, reinterpret_cast<void**>(&env), &args);
    if (made != JNI_OK) {
        s.vm = nullptr;
        s.why =
            "JNI bridge tests skipped: no JVM could be started (JNI_CreateJavaVM gave " + std::to_string(made) + ")";
        return s;
    }
    // The activity starts the way the Android one does: it sets itself on the player class.
    jclass host = env->FindClass("com/snackboard/standin/Host");
    jmethodID launch = host ? env->GetStaticMethodID(host, "launch", "()V") : nullptr;
    if (launch) env->CallStaticVoidMethod(host, launch);
    // Without it the activity tests fail, which is what they are for; the JVM itself is fine.
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
    }
    if (host) env->DeleteLocalRef(host);
    return s;
}

const Started& Once() {
    static Started started = Start();
    return started;
}

}  // namespace

JavaVM* TestJvm() { return Once().vm; }
const std::string& WhyNoJvm() { return Once().why; }

std::string TakeJniWarnings() {
    std::lock_guard lock(jvmOutputMutex);
    std::string taken;
    taken.swap(jniWarnings);
    return taken;
}

std::vector<std::string> ErrorLines(const LogCapture& capture) {
    std::vector<std::string> lines;
    for (const LogLine& line : capture.Lines()) {
        if (line.level == LogLevel::Error) lines.push_back(line.text);
    }
    return lines;
}

}  // namespace snackboard::testing
