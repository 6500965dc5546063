// Scene wiring of the kitchen's purchase bar, the request bar and its slot template.
#include "scene/kitchen_wiring.h"

#include <string>

#include "core/game_root.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/text.h"
#include "engine/world.h"
#include "kitchen/purchase_bar.h"
#include "kitchen/request_bar.h"
#include "kitchen/request_item.h"
#include "pieces/speech_bubble.h"
#include "scene/scene_lookup.h"

namespace snackboard {

namespace {

// Sets the component up on the stored template rather than on a placed object, so it needs neither
// bar to exist. It does need the layout loaded first, because that is what registers
// prefabs/request_item.
void WireRequestSlot(World& world) {
    GameObject* slot = world.FindTemplate("prefabs/request_item");
    if (!slot) {
        Log::Warning("scene: no template prefabs/request_item");
        return;
    }
    auto* item = slot->AddComponent<RequestItem>();
    item->foodImg = SceneComponent<Image>(slot, "FoodImg");
    item->checkImg = SceneComponent<Image>(slot, "Tick");
    item->levelText = SceneComponent<Text>(slot, "LevelBadge/LevelText");
}

}  // namespace

// Needs a non-null root and a loaded layout. The slot, the request bar and the purchase bar are
// separate steps: a missing request bar only logs, and the purchase bar is still wired.
void WireKitchen(World& world, GameRoot* root) {
    WireRequestSlot(world);

    if (GameObject* barObject = world.Find("Counter/Canvas/RequestBar")) {
        root->requestBar = barObject->AddComponent<RequestBar>();
    } else {
        Log::Warning("scene: no object Counter/Canvas/RequestBar");
    }

    GameObject* kitchen = world.Find("BottomBar/PurchaseBar");
    if (!kitchen) {
        Log::Warning("scene: no object BottomBar/PurchaseBar");
        return;
    }
    auto* bar = kitchen->AddComponent<PurchaseBar>();
    // Paths here start at the kitchen object, so "PurchaseButton/FoodIcon" means
    // BottomBar/PurchaseBar/PurchaseButton/FoodIcon in the layout. Renaming a node there breaks
    // the link here.
    bar->foodIcon = SceneComponent<Image>(kitchen, "PurchaseButton/FoodIcon");
    bar->foodProgress = SceneComponent<Image>(kitchen, "PurchaseButton/FoodProgress");
    bar->foodCoinText = SceneComponent<Text>(kitchen, "FoodCoinLabel/FoodCoinText");
    bar->tutorialIcon = SceneComponent<Image>(kitchen, "TutorialIcon");
    bar->tutorialText = SceneComponent<Text>(kitchen, "TutorialIcon/TutorialText");
    bar->button = kitchen->Find("PurchaseButton");
    if (GameObject* bubble = kitchen->Find("FullBubble")) {
        auto* full = bubble->AddComponent<SpeechBubble>();
        full->label = SceneComponent<Text>(bubble, "Label");
        bar->fullBubble = full;
    } else {
        Log::Warning("scene: no object BottomBar/PurchaseBar/FullBubble");
    }
    root->purchaseBar = bar;
    if (auto* button = SceneComponent<Button>(kitchen, "PurchaseButton")) {
        // The listener stays with the button after this function returns, so it holds a Ref and
        // tests it on each press; a press once the bar is gone does nothing.
        Ref<PurchaseBar> barRef(bar);
        button->AddListener([barRef] {
            if (barRef) barRef->OnClickPurchaseBtn();
        });
    }
}

}  // namespace snackboard
