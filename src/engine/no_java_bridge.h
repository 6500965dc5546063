// The bridge where there is no Java (desktop, tests): no class is found, every call gives null.
#pragma once

#include "engine/java_bridge.h"

namespace snackboard {

class NoJavaBridge : public JavaBridge {
public:
    std::optional<JavaClassRef> FindClass(const std::string&) override { return std::nullopt; }

protected:
    JavaValue DoCallStatic(const JavaClassRef&, const std::string&, const std::vector<JavaValue>&, JavaType,
                           const std::string&) override {
        return {};
    }
    JavaValue DoCall(const JavaObject&, const std::string&, const std::vector<JavaValue>&, JavaType,
                     const std::string&) override {
        return {};
    }
    JavaValue DoGetStaticField(const JavaClassRef&, const std::string&, JavaType, const std::string&) override {
        return {};
    }
};

}  // namespace snackboard
