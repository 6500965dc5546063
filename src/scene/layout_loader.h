// Turns the designer's layout file (assets/scene/layout.json) into scene objects and templates.
#pragma once

#include <string>

#include "engine/json_fields.h"

namespace snackboard {

class GameObject;
class World;

class LayoutLoader {
public:
    explicit LayoutLoader(World& target) : world(target) {}

    // Builds the "scene" list as root objects and registers every "templates" entry by its path.
    // A broken file or node logs what and where, and builds what it can.
    bool LoadFile(const std::string& path);
    bool Load(const Json& layout, const std::string& where);

    // One node (and its children) under parent; null when the node is not an object.
    GameObject* BuildNode(const Json& node, GameObject* parent, const std::string& where);

private:
    void Apply(const Json& node, GameObject& object, const std::string& here);

    World& world;
};

}  // namespace snackboard
