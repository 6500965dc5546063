// Bridge registry: a map of class names to named operations.
#include "sdk/bridge_registry.h"

namespace snackboard {

// Resolves a class name and then an operation name through two maps at call time, with a null
// pointer for a missing entry. Call chains both lookups before it runs the body.
const BridgeOperation* BridgeClass::Find(const std::string& operation) const {
    auto it = operations.find(operation);
    return it == operations.end() ? nullptr : &it->second;
}

BridgeRegistry& BridgeRegistry::Global() {
    // One registry per thread: a class registered on one thread is not found from another.
    static thread_local BridgeRegistry registry;
    return registry;
}

void BridgeRegistry::Register(const std::string& qualifiedName, BridgeClass bridge) {
    // Registering a name again replaces the whole class, including operations the new one lacks.
    classes[qualifiedName] = std::move(bridge);
}

void BridgeRegistry::Unregister(const std::string& qualifiedName) { classes.erase(qualifiedName); }

const BridgeClass* BridgeRegistry::Find(const std::string& qualifiedName) const {
    auto it = classes.find(qualifiedName);
    return it == classes.end() ? nullptr : &it->second;
}

bool BridgeRegistry::Call(const std::string& qualifiedName, const std::string& operation,
                          const BridgeArgs& args) const {
    const BridgeClass* bridge = Find(qualifiedName);
    if (!bridge) return false;
    const BridgeOperation* body = bridge->Find(operation);
    // An operation defined with an empty function would throw when invoked, so it counts as
    // absent.
    if (!body || !*body) return false;
    (*body)(args);
    return true;
}

}  // namespace snackboard
