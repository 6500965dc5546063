// Scene look-ups by object path, with one wording for what is missing.
#include "scene/scene_lookup.h"

#include "engine/log.h"
#include "engine/world.h"

namespace snackboard {

GameObject* SceneObject(World& world, std::string_view path) {
    GameObject* object = world.Find(path);
    if (!object) Log::Warning("scene: no object {}", path);
    return object;
}

GameObject* SceneObject(GameObject* root, std::string_view path) {
    GameObject* object = root ? root->Find(path) : nullptr;
    if (!object) Log::Warning("scene: no object {}/{}", root ? root->Name() : "?", path);
    return object;
}

void WarnMissingComponent(std::string_view path) {
    Log::Warning("scene: {} lacks the component the game expects there", path);
}

}  // namespace snackboard
