// Scene wiring (interim: camera, splash and the game controller).
#include "app/scene_builder.h"

#include "core/game_root.h"
#include "engine/camera.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/text.h"
#include "engine/ui_event_system.h"
#include "engine/world.h"

namespace snackboard {

// Creates the camera, the event system and a splash with a progress bar and label, then attaches
// GameRoot and hands it the splash parts through its fields. The splash comes first because the
// root needs pointers to its finished pieces.
GameRoot* BuildScene(World& world) {
    world.CreateObject("Main Camera")->AddComponent<Camera>();
    world.CreateObject("EventSystem")->AddComponent<UiEventSystem>();
    GameObject* splash = world.CreateObject("Splash");
    GameObject* bar = world.CreateObject("ProgressBar", splash);
    RectTransform::Of(*bar).SetSize({6, 0.4f});
    auto* progressImg = bar->AddComponent<Image>();
    GameObject* label = world.CreateObject("ProgressText", splash);
    RectTransform::Of(*label).SetSize({3, 0.6f});
    auto* progressText = label->AddComponent<Text>();

    GameObject* rootObject = world.CreateObject("GameRoot");
    auto* root = rootObject->AddComponent<GameRoot>();
    // These are set after AddComponent has returned, so code that runs while GameRoot is being
    // added can't rely on them.
    root->splash = splash;
    root->progressImg = progressImg;
    root->progressText = progressText;
    return root;
}

}  // namespace snackboard
