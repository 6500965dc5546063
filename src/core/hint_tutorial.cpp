// GameRoot's guides: the idle hint that shakes a pair, and the steps that open the game to a new player.
#include "core/game_root.h"
#include "engine/world.h"
#include "kitchen/purchase_bar.h"
#include "pieces/food_item.h"

namespace snackboard {

void GameRoot::OpenClick() {
    isOpenClick = true;
    if (purchaseBar) purchaseBar->PlayTutorialAnim();
}

void GameRoot::OpenMerge() {
    if (isOpenMerge) return;
    isOpenMerge = true;
    tutorialState = 1;
}

void GameRoot::CheckHint() {}

int GameRoot::GetHintLevel() const { return -1; }

void GameRoot::PlayHintAnimation() {}

void GameRoot::UpdateAnimState() {}

}  // namespace snackboard
