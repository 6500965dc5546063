// A stand-in Java side for the SDK bridge tests: the SDK classes, the player's activity, and a readable call list.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/java_player.h"
#include "engine/stand_in_java_bridge.h"
#include "sdk/sdk_java.h"

namespace snackboard::testing {

class SdkTestJava {
public:
    SdkTestJava() {
        bridge = std::make_shared<StandInJavaBridge>();
        activity = bridge->NewObject("com.snackboard.engine.GameActivity");
        context = bridge->NewObject("android.app.Application");
        bridge->DefineMethod(activity, "getApplicationContext", [this](const auto&) { return JavaValue(context); });
        bridge->SetStaticField(kJavaPlayerClass, kJavaPlayerActivityField, activity);
        ads = Singleton("com.moxel.ads.AdsManager");
        analytics = Singleton("com.moxel.analytics.Analytics");
        thinking = Singleton("com.moxel.analytics.thinking.ThinkingManager");
        bridge->DefineClass("com.moxel.analytics.AdjustAdImpressionData");
        SdkJava::Bind(bridge);
    }
    ~SdkTestJava() { SdkJava::Bind(nullptr); }

    // Every call on an SDK object, as "method(arg, arg)" with texts quoted; the activity and the
    // context read as activity and context.
    std::vector<std::string> SdkCalls() const {
        std::vector<std::string> out;
        for (const JavaCallRecord& c : bridge->Calls()) {
            if (c.kind != JavaCallKind::Instance || c.objectId == activity.Id()) continue;
            std::string line = c.member + "(";
            for (size_t i = 0; i < c.args.size(); ++i) {
                if (i) line += ", ";
                const JavaValue& v = c.args[i];
                if (v.Kind() == JavaType::Object && v.AsObject() == activity)
                    line += "activity";
                else if (v.Kind() == JavaType::Object && v.AsObject() == context)
                    line += "context";
                else
                    line += v.Describe();
            }
            out.push_back(line + ")");
        }
        return out;
    }

    std::shared_ptr<StandInJavaBridge> bridge;
    JavaObject activity, context, ads, analytics, thinking;

private:
    JavaObject Singleton(const std::string& cls) {
        JavaObject object = bridge->NewObject(cls);
        bridge->DefineStaticMethod(cls, "instance", [object](const auto&) { return JavaValue(object); });
        return object;
    }
};

}  // namespace snackboard::testing
