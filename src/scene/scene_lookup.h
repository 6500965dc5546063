// Scene look-ups by object path for the wiring: what is missing is logged and left null.
#pragma once

#include <string_view>

#include "engine/game_object.h"

namespace snackboard {

class World;

// The object at a path in the scene, or under one object (a template, a panel); null and a
// warning naming the path when it is not there.
GameObject* SceneObject(World& world, std::string_view path);
GameObject* SceneObject(GameObject* root, std::string_view path);

void WarnMissingComponent(std::string_view path);

// The component the wiring expects on the object at a path; null and a warning when either is missing.
template <typename T, typename From>
T* SceneComponent(From&& from, std::string_view path) {
    GameObject* object = SceneObject(from, path);
    if (!object) return nullptr;
    T* component = object->GetComponent<T>();
    if (!component) WarnMissingComponent(path);
    return component;
}

}  // namespace snackboard
