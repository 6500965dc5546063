// Java bridge: signatures, the stand-in's registry and call records, the bridge without Java.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/java_signature.h"
#include "engine/log.h"
#include "engine/no_java_bridge.h"
#include "engine/stand_in_java_bridge.h"

namespace snackboard {
namespace {

TEST(JavaSignature, DerivedFromArgumentKinds) {
    StandInJavaBridge bridge;
    JavaObject activity = bridge.NewObject("com.example.GameActivity");
    struct Case {
        std::vector<JavaValue> args;
        JavaType returnType;
        const char* signature;
    };
    // An int gives I, an int64_t J and a double D, so the C++ type of the argument picks the Java
    // one. An object gives its own class; nullptr and an empty JavaObject have none and fall back
    // to java/lang/Object. An object result is also written as java/lang/Object, because the
    // caller states only its kind.
    const Case cases[] = {
        {{}, JavaType::Void, "()V"},
        {{"name", 3}, JavaType::Void, "(Ljava/lang/String;I)V"},
        {{true, 2.5}, JavaType::Boolean, "(ZD)Z"},
        {{int64_t{7}}, JavaType::String, "(J)Ljava/lang/String;"},
        {{activity, false}, JavaType::Void, "(Lcom/example/GameActivity;Z)V"},
        {{nullptr}, JavaType::Object, "(Ljava/lang/Object;)Ljava/lang/Object;"},
        {{std::string("x"), JavaObject()}, JavaType::Long, "(Ljava/lang/String;Ljava/lang/Object;)J"},
    };
    for (const Case& c : cases) EXPECT_EQ(DeriveJavaSignature(c.args, c.returnType), c.signature);
}

TEST(JavaSignature, ExplicitSignatureIsCheckedAgainstTheCall) {
    struct Case {
        std::vector<JavaValue> args;
        JavaType returnType;
        const char* signature;
        bool ok;
    };
    // A null fits any class, and a double may go to a float parameter, but an int does not fit an
    // int array. The rows from "V" on are malformed in turn: no parentheses, no return type, text
    // after the return type, an empty class name, a class name without its semicolon.
    const Case cases[] = {
        {{"a", 1}, JavaType::Void, "(Ljava/lang/String;I)V", true},
        {{nullptr, true}, JavaType::Boolean, "(Landroid/app/Activity;Z)Z", true},
        {{2.0}, JavaType::Void, "(F)Z", true},  // Void drops any result
        {{1}, JavaType::Object, "([I)[Ljava/lang/String;", false},
        {{"a"}, JavaType::Void, "(I)V", false},
        {{"a"}, JavaType::Void, "()V", false},
        {{}, JavaType::Void, "(I)V", false},
        {{}, JavaType::Boolean, "()V", false},
        {{}, JavaType::String, "()I", false},
        {{}, JavaType::Void, "V", false},
        {{}, JavaType::Void, "()", false},
        {{}, JavaType::Void, "()VV", false},
        {{nullptr}, JavaType::Void, "(L;)V", false},
        {{nullptr}, JavaType::Void, "(Ljava/lang/Object)V", false},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        // "T.m" is the label of the call. A refused signature must log an error that contains it,
        // so that the faulty call can be found.
        auto resolved = ResolveJavaSignature(c.args, c.returnType, c.signature, "T.m");
        EXPECT_EQ(resolved.has_value(), c.ok) << c.signature;
        if (!c.ok) {
            EXPECT_TRUE(capture.Contains(LogLevel::Error, "T.m")) << c.signature;
        }
    }
}

class StandInJavaBridgeTest : public ::testing::Test {
protected:
    // ads has to exist before its methods are defined, since they are attached to that one object.
    // No object of com.example.Player is made: setting a static field is enough for FindClass to
    // know the class.
    StandInJavaBridgeTest() {
        ads = bridge.NewObject("com.moxel.ads.AdsManager");
        // Captures the fixture, so ads is read when the method is called and the test gets back
        // the very same object.
        bridge.DefineStaticMethod("com.moxel.ads.AdsManager", "instance",
                                  [this](const auto&) { return JavaValue(ads); });
        bridge.DefineMethod(ads, "hasRewardVideo", [](const auto&) { return JavaValue(true); });
        bridge.DefineMethod(ads, "getRealCountry", [](const auto&) { return JavaValue("CN"); });
        activity = bridge.NewObject("com.example.GameActivity");
        bridge.SetStaticField("com.example.Player", "currentActivity", activity);
    }

    StandInJavaBridge bridge;
    JavaObject ads;
    JavaObject activity;
};

TEST_F(StandInJavaBridgeTest, RecordsEveryCallWithItsSignature) {
    auto cls = bridge.FindClass("com.moxel.ads.AdsManager");
    ASSERT_TRUE(cls);
    JavaObject instance = bridge.CallStatic(*cls, "instance", {}, JavaType::Object).AsObject();
    EXPECT_EQ(instance, ads);
    auto player = bridge.FindClass("com.example.Player");
    ASSERT_TRUE(player);
    EXPECT_EQ(bridge.GetStaticField(*player, "currentActivity").AsObject(), activity);
    EXPECT_TRUE(bridge.Call(instance, "hasRewardVideo", {activity}, JavaType::Boolean).AsBool());
    EXPECT_EQ(bridge.Call(instance, "getRealCountry", {}, JavaType::String).AsString(), "CN");
    // showInterstitial is not defined on ads, yet the call is recorded. The explicit signature is
    // needed to name android/app/Activity; a derived one would name the argument's own class,
    // com/example/GameActivity.
    bridge.Call(instance, "showInterstitial", {activity, "level_end"}, JavaType::Void,
                "(Landroid/app/Activity;Ljava/lang/String;)V");

    const auto& calls = bridge.Calls();
    // Two static accesses and three instance calls. The FindClass lookups leave no record.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].kind, JavaCallKind::Static);
    EXPECT_EQ(calls[0].className, "com.moxel.ads.AdsManager");
    EXPECT_EQ(calls[0].member, "instance");
    EXPECT_EQ(calls[0].signature, "()Ljava/lang/Object;");
    EXPECT_EQ(calls[1].kind, JavaCallKind::StaticField);
    // A field's signature is the bare type, without parentheses. No kind was passed to
    // GetStaticField, so it counts as Object.
    EXPECT_EQ(calls[1].signature, "Ljava/lang/Object;");
    EXPECT_EQ(calls[2].kind, JavaCallKind::Instance);
    EXPECT_EQ(calls[2].objectId, ads.Id());
    EXPECT_EQ(calls[2].args, std::vector<JavaValue>{activity});
    // Derived, as no signature was passed: the class of activity, then Z for the Boolean result.
    EXPECT_EQ(calls[2].signature, "(Lcom/example/GameActivity;)Z");
    EXPECT_EQ(calls[3].signature, "()Ljava/lang/String;");
    EXPECT_EQ(calls[4].args, (std::vector<JavaValue>{activity, "level_end"}));
    EXPECT_EQ(calls[4].signature, "(Landroid/app/Activity;Ljava/lang/String;)V");
    EXPECT_EQ(bridge.CallsTo("showInterstitial").size(), 1u);
}

TEST_F(StandInJavaBridgeTest, FailuresGiveNullAndALine) {
    LogCapture capture;
    // The result tests as false instead of throwing, so callers must check it before they
    // dereference it.
    EXPECT_FALSE(bridge.FindClass("com.example.Missing"));

    // Undefined method: recorded, like a call into a real object that lacks it.
    EXPECT_TRUE(bridge.Call(ads, "loadSplash", {activity, true}).IsNull());
    EXPECT_EQ(bridge.CallsTo("loadSplash").size(), 1u);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "no method com.moxel.ads.AdsManager.loadSplash"));

    // A Java exception stops at the bridge.
    bridge.DefineMethod(ads, "initAds",
                        [](const auto&) -> JavaValue { throw std::runtime_error("NullPointerException"); });
    EXPECT_TRUE(bridge.Call(ads, "initAds", {activity}).IsNull());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "NullPointerException"));

    // A result of the wrong kind is not passed off as the asked one.
    EXPECT_TRUE(bridge.Call(ads, "getRealCountry", {}, JavaType::Boolean).IsNull());
    // The method did run and returned a string. The line shows the value as described and the
    // wanted type as its signature letter, and the caller gets null, not a converted value.
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "gave \"CN\" where Z was wanted"));

    // A bad signature never reaches the object.
    size_t before = bridge.Calls().size();
    // "(Z)Z" asks for a boolean where an object is passed. Unlike the undefined method above, this
    // call fails before it is recorded, so the count stays as it was.
    EXPECT_TRUE(bridge.Call(ads, "hasRewardVideo", {activity}, JavaType::Boolean, "(Z)Z").IsNull());
    EXPECT_EQ(bridge.Calls().size(), before);

    EXPECT_TRUE(bridge.Call(JavaObject(), "hasRewardVideo").IsNull());
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "called on a null object"));

    auto player = bridge.FindClass("com.example.Player");
    ASSERT_TRUE(player);
    // The field does hold an object, but a String was asked for, so the kind check applies to
    // fields as well as to calls.
    EXPECT_TRUE(bridge.GetStaticField(*player, "currentActivity", JavaType::String).IsNull());
    EXPECT_TRUE(bridge.GetStaticField(*player, "missing").IsNull());
}

TEST(NoJavaBridge, FindsNothingAndCallsGiveNull) {
    NoJavaBridge bridge;
    EXPECT_FALSE(bridge.FindClass("com.moxel.ads.AdsManager"));
    // Built by hand because this bridge's FindClass gives no class to call on. It lets the test
    // show that calls and field reads give null even when a caller holds a class reference.
    JavaClassRef madeUp("com.moxel.ads.AdsManager", nullptr);
    EXPECT_TRUE(bridge.CallStatic(madeUp, "instance", {}, JavaType::Object).IsNull());
    EXPECT_TRUE(bridge.GetStaticField(madeUp, "currentActivity").IsNull());
    // Supplies an object that is not null, so the null result below cannot be put down to a null
    // target.
    StandInJavaBridge other;
    EXPECT_TRUE(bridge.Call(other.NewObject("x.Y"), "getDistinctId", {}, JavaType::String).IsNull());
}

TEST(JavaValue, BoxesAndReadsBack) {
    EXPECT_TRUE(JavaValue().IsNull());
    EXPECT_TRUE(JavaValue(JavaObject()).IsNull());
    // A string literal is a pointer, and C++ prefers converting a pointer to bool over building a
    // std::string. Without a constructor for C strings, "text" would be boxed as true.
    EXPECT_EQ(JavaValue("text").Kind(), JavaType::String);  // not a boolean
    EXPECT_EQ(JavaValue(3).AsLong(), 3);
    // Reading as the wrong kind gives the fallback; the number is not turned into "3".
    EXPECT_EQ(JavaValue(3).AsString("none"), "none");
    // The L suffix tells a long from an int in log lines.
    EXPECT_EQ(JavaValue(int64_t{5}).Describe(), "5L");
    EXPECT_EQ(JavaValue(2.5).AsDouble(), 2.5);
}

}  // namespace
}  // namespace snackboard
