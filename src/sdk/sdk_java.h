// The Java bridge that the native SDK bridges call through, bound once per run by the session.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/java_bridge.h"

namespace snackboard {

class SdkJava {
public:
    // Binds the current world's bridge (with no world current: the one every world that binds
    // none of its own uses). Every Bind starts a new generation: class state looked up through an
    // older bridge is looked up again.
    static void Bind(std::shared_ptr<JavaBridge> bridge);
    // The bound bridge; one that finds nothing when none is bound.
    static JavaBridge& Bridge();
    static uint64_t Generation();

    // The object the SDK class `javaClass` hands out from its static "instance"(); empty when the
    // class is missing.
    static JavaObject Instance(const char* javaClass);
    // The host activity, from the engine's player class; empty when that class is missing.
    static JavaObject PlayerActivity();
};

}  // namespace snackboard
