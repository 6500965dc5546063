// The Java bridge that the native SDK bridges call through, bound once per run by the session.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/java_bridge.h"

namespace snackboard {

class SdkJava {
public:
    // Every Bind starts a new generation: class state looked up through an older bridge is looked up again.
    static void Bind(std::shared_ptr<JavaBridge> bridge);
    // The bound bridge; one that finds nothing when none is bound.
    static JavaBridge& Bridge();
    static uint64_t Generation();
};

}  // namespace snackboard
