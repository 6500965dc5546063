// Named bridge classes resolved at call time, so the game builds and plays without any native bridge.
#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace snackboard {

// Arguments of a bridge operation: texts, numbers, dictionaries (JSON objects) or null.
using BridgeArgs = std::vector<nlohmann::ordered_json>;
using BridgeOperation = std::function<void(const BridgeArgs&)>;

class BridgeClass {
public:
    void Define(const std::string& operation, BridgeOperation body) { operations[operation] = std::move(body); }
    const BridgeOperation* Find(const std::string& operation) const;

private:
    std::map<std::string, BridgeOperation> operations;
};

class BridgeRegistry {
public:
    // The registry the game's static facades resolve through: the current world's, which also
    // finds what was registered with no world current.
    static BridgeRegistry& Global();

    void Register(const std::string& qualifiedName, BridgeClass bridge);
    void Unregister(const std::string& qualifiedName);
    const BridgeClass* Find(const std::string& qualifiedName) const;
    // Calls the operation when both the class and the operation exist; false otherwise.
    bool Call(const std::string& qualifiedName, const std::string& operation, const BridgeArgs& args) const;

private:
    std::map<std::string, BridgeClass> classes;
};

}  // namespace snackboard
