// PurchaseBar: the kitchen's cool-down, purchases, flights onto the board and the tutorial pointer.
#include "kitchen/purchase_bar.h"

#include "core/game_root.h"

namespace snackboard {

void PurchaseBar::VisitRefs(RefRemapper& remap) {
    remap(foodIcon)(foodProgress)(foodCoinText)(tutorialIcon)(tutorialText)(game);
}

void PurchaseBar::Init(GameRoot* _game) {
    game = _game;
    isInited = true;
}

void PurchaseBar::Refresh() {}

void PurchaseBar::FixedUpdate() {}

bool PurchaseBar::SpawnOneFood(int&) { return false; }

int PurchaseBar::GetFoodLevel() const { return 0; }

int PurchaseBar::Price() const { return 0; }

bool PurchaseBar::CanAfford() const { return true; }

void PurchaseBar::OnClickPurchaseBtn() {}

void PurchaseBar::PlayTutorialAnim() {}

void PurchaseBar::Land(FoodItem*) {}

}  // namespace snackboard
