// JNI bridge on a real JVM: kinds in and out, compatible lookup, references across collections, failures.
#include "platform/jni/jni_java_bridge.h"

#include <gtest/gtest.h>

#include "engine/java_player.h"
#include "platform/jni/jni_text.h"
#include "test_jvm.h"

namespace snackboard {
namespace {

using testing::ErrorLines;
using testing::TestJvm;

// Puts a JniJavaBridge on a real JVM and calls the Java class Probe through it. Results are
// compared as JavaValue, while failures show as a null value plus an error line, so tests of
// working calls also require the log to be free of errors.
class JniJavaBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_JVM();
        bridge = std::make_unique<JniJavaBridge>(TestJvm());
        auto found = bridge->FindClass("com.snackboard.standin.Probe");
        ASSERT_TRUE(found);
        probe.emplace(*found);
    }
    // Runs even when SetUp skipped or failed, so it must not touch the bridge. Wrong use of JNI
    // fails the test here although the results may have been right.
    void TearDown() override { EXPECT_EQ(testing::TakeJniWarnings(), "") << "JNI used wrongly"; }

    std::unique_ptr<JniJavaBridge> bridge;
    std::optional<JavaClassRef> probe;
};

// Each row is one static call, with the Java method chosen by name, argument kinds and wanted
// result.
TEST_F(JniJavaBridgeTest, ValuesOfEveryKindGoInAndComeBack) {
    struct Case {
        const char* method;
        std::vector<JavaValue> args;
        JavaType returnType;
        JavaValue expected;
    };
    // Mixes Chinese, an emoji that takes two UTF-16 units, quotes and a backslash, so a loss in
    // either direction of the conversion shows.
    const std::string text = "收入 😀 \"quoted\" \\ end";
    const Case cases[] = {
        {"add", {2, 40}, JavaType::Int, 42},
        {"twice", {int64_t{1} << 40}, JavaType::Long, int64_t{1} << 41},
        {"half", {3.0}, JavaType::Double, 1.5},  // double to a float parameter and back
        {"narrow", {-12}, JavaType::Int, -12},   // int to short
        {"not", {true}, JavaType::Boolean, false},
        {"echo", {text}, JavaType::String, text},
        {"echo", {""}, JavaType::String, ""},
        {"nothing", {}, JavaType::String, nullptr},
        {"pick", {"x"}, JavaType::String, "string"},  // the exact overload first
        {"nameOf", {nullptr}, JavaType::String, "none"},
    };
    LogCapture log;
    for (const Case& c : cases) {
        EXPECT_EQ(bridge->CallStatic(*probe, c.method, c.args, c.returnType), c.expected) << c.method;
    }
    EXPECT_EQ(ErrorLines(log), std::vector<std::string>{});
}

TEST_F(JniJavaBridgeTest, ObjectsHoldGlobalReferencesAcrossCollections) {
    LogCapture log;
    JavaObject made = bridge->CallStatic(*probe, "make", {"first"}, JavaType::Object).AsObject();
    ASSERT_TRUE(made);
    EXPECT_EQ(made.ClassName(), "com.snackboard.standin.Probe");
    auto system = bridge->FindClass("java.lang.System");
    ASSERT_TRUE(system);
    // Asks for a collection several times while only the bridge's reference is held by the native
    // side; the object must still answer afterwards.
    for (int i = 0; i < 3; ++i) bridge->CallStatic(*system, "gc");
    EXPECT_EQ(bridge->Call(made, "describe", {}, JavaType::String).AsString(), "probe first");
    EXPECT_EQ(bridge->CallStatic(*probe, "nameOf", {made}, JavaType::String).AsString(), "first");
    // The same method name gave "string" for a text argument, so the overload follows the kind of
    // the argument.
    EXPECT_EQ(bridge->CallStatic(*probe, "pick", {made}, JavaType::String).AsString(), "object");
    // An Integer handed back where an object is wanted stays an object.
    EXPECT_EQ(bridge->CallStatic(*probe, "number", {}, JavaType::Object).AsObject().ClassName(), "java.lang.Integer");
    // Many calls from a thread that never returns to Java: each frees its own local references.
    for (int i = 0; i < 5000; ++i) bridge->CallStatic(*probe, "make", {"many"}, JavaType::Object);
    EXPECT_EQ(ErrorLines(log), std::vector<std::string>{});
}

TEST_F(JniJavaBridgeTest, StaticFieldsByKindAndByDeclaredType) {
    LogCapture log;
    EXPECT_EQ(bridge->GetStaticField(*probe, "LIMIT", JavaType::Int), JavaValue(7));
    EXPECT_EQ(bridge->GetStaticField(*probe, "label", JavaType::String), JavaValue("probe"));
    EXPECT_EQ(bridge->GetStaticField(*probe, "shared", JavaType::Object).AsObject().ClassName(),
              "com.snackboard.standin.Probe");
    auto player = bridge->FindClass(kJavaPlayerClass);
    ASSERT_TRUE(player);
    // Declared as android.app.Activity, holding the game's subclass.
    JavaObject activity = bridge->GetStaticField(*player, kJavaPlayerActivityField, JavaType::Object).AsObject();
    EXPECT_EQ(activity.ClassName(), "com.snackboard.engine.GameActivity");
    EXPECT_EQ(bridge->GetStaticField(*player, kJavaPlayerActivityField, JavaType::Object, "Landroid/app/Activity;")
                  .AsObject()
                  .ClassName(),
              "com.snackboard.engine.GameActivity");
    EXPECT_EQ(ErrorLines(log), std::vector<std::string>{});
}

TEST_F(JniJavaBridgeTest, WrappedReferenceOutlivesTheCallersLocalOne) {
    // What a front end does with the activity SDL hands out as a local reference.
    JNIEnv* env = bridge->Env();
    ASSERT_NE(env, nullptr);
    // The frame owns the local references made below, and popping it ends them all, so Wrap must
    // have taken a reference of its own before that.
    env->PushLocalFrame(4);
    // Raw JNI wants slashes in class names, where the bridge's FindClass takes dots.
    jclass player = env->FindClass("com/snackboard/engine/GamePlayer");
    ASSERT_NE(player, nullptr);
    jfieldID field = env->GetStaticFieldID(player, "currentActivity", "Landroid/app/Activity;");
    JavaObject activity = bridge->Wrap(env->GetStaticObjectField(player, field));
    env->PopLocalFrame(nullptr);
    ASSERT_TRUE(activity);
    EXPECT_EQ(activity.ClassName(), "com.snackboard.engine.GameActivity");
    EXPECT_EQ(bridge->Call(activity, "getApplicationContext", {}, JavaType::Object).AsObject().ClassName(),
              "android.app.Application");
    // Wrapping null gives a null object rather than an error, so callers can pass on what JNI
    // returned and test the result.
    EXPECT_TRUE(bridge->Wrap(nullptr).IsNull());
}

TEST_F(JniJavaBridgeTest, WhatDoesNotResolveOrThrowsGivesNullAndAnErrorLine) {
    struct Case {
        const char* label;
        const char* method;
        std::vector<JavaValue> args;
        JavaType returnType;
        const char* signature;
        const char* logged;
    };
    // The rows fail at different points: no such name, a text where add wants an int, a result
    // kind echo does not return, a signature that does not fit its String parameter, and an
    // exception thrown in Java, whose message must reach the log.
    const Case cases[] = {
        {"missing method", "noSuchMethod", {}, JavaType::Void, "", "noSuchMethod"},
        {"wrong argument kind", "add", {"2", 3}, JavaType::Int, "", "add"},
        {"wrong result kind", "echo", {"x"}, JavaType::Boolean, "", "echo"},
        {"explicit signature that does not exist", "echo", {"x"}, JavaType::Void, "(Ljava/lang/Object;)V", "echo"},
        {"Java exception", "fail", {}, JavaType::Void, "", "boom"},
    };
    for (const Case& c : cases) {
        // A new capture for each row, so that an earlier row's error line cannot satisfy this one.
        LogCapture log;
        EXPECT_TRUE(bridge->CallStatic(*probe, c.method, c.args, c.returnType, c.signature).IsNull()) << c.label;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << c.label;
        // The bridge is fine afterwards: no exception was left pending.
        EXPECT_EQ(bridge->CallStatic(*probe, "add", {1, 1}, JavaType::Int), JavaValue(2)) << c.label;
    }
    LogCapture log;
    EXPECT_EQ(bridge->CallStatic(*probe, "echo", {"x"}, JavaType::String, "(Ljava/lang/String;)Ljava/lang/String;"),
              JavaValue("x"));
    EXPECT_FALSE(bridge->FindClass("com.example.Missing"));
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "com.example.Missing"));  // a missing SDK is quiet
    EXPECT_TRUE(bridge->GetStaticField(*probe, "label", JavaType::Int).IsNull());
    EXPECT_TRUE(bridge->GetStaticField(*probe, "absent", JavaType::Object).IsNull());
    // One line for label read as an int and one for the absent field. The missing class adds none,
    // and neither does the call with a matching signature.
    EXPECT_EQ(ErrorLines(log).size(), 2u);
}

TEST_F(JniJavaBridgeTest, MessagesFromJavaThreadsQueueUntilTheBridgeIsGone) {
    // The queue is shared, so the test can still drain it after the bridge has been destroyed.
    auto queue = std::make_shared<JavaMessageQueue>();
    ASSERT_TRUE(bridge->ConnectMessages(queue));
    bridge->CallStatic(*probe, "sendFromThread", {"AdsManager", "Callback", "REWARD_COMPLETE"});
    bridge->CallStatic(*probe, "sendFromThread", {nullptr, "Callback", nullptr});  // nulls read as empty texts
    // Drained without waiting, so sendFromThread must not return before its thread has delivered
    // the message. The order of sending is kept.
    std::vector<JavaMessage> got = queue->Drain();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].objectName, "AdsManager");
    EXPECT_EQ(got[0].method, "Callback");
    EXPECT_EQ(got[0].text, "REWARD_COMPLETE");
    EXPECT_EQ(got[1].objectName, "");
    EXPECT_EQ(got[1].text, "");

    // Java may still call after the native side has let go: the message is dropped, nothing breaks.
    bridge.reset();
    // This second bridge serves only to make Java send again. It is not connected to the queue, so
    // a message found there could only have come through the old connection.
    JniJavaBridge later(TestJvm());
    auto cls = later.FindClass("com.snackboard.standin.Probe");
    ASSERT_TRUE(cls);
    later.CallStatic(*cls, "sendFromThread", {"AdsManager", "Callback", "late"});
    EXPECT_TRUE(queue->Drain().empty());
}

TEST(JniText, Utf8AndUtf16RoundTripAndBadInputIsReplaced) {
    for (std::string text : {"", "plain", "收入", "😀 emoji", "mixed ü 字 😀"}) {
        EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(text)), text);
    }
    // Bad UTF-8 gives one U+FFFD per byte in these cases: one for the lone byte, two for the
    // cut-off sequence and the overlong form, three for the encoded surrogate.
    EXPECT_EQ(Utf8ToUtf16("\xff"), u"\uFFFD");
    EXPECT_EQ(Utf8ToUtf16("a\xe6\x94"), u"a\uFFFD\uFFFD");          // cut short
    EXPECT_EQ(Utf8ToUtf16("\xc0\xaf"), u"\uFFFD\uFFFD");            // overlong
    EXPECT_EQ(Utf8ToUtf16("\xed\xa0\x80"), u"\uFFFD\uFFFD\uFFFD");  // a surrogate
    // The other direction: half a surrogate pair has no UTF-8 form and becomes U+FFFD, which is
    // the bytes EF BF BD.
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace snackboard
