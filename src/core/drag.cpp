// GameRoot's hand on the board: pick up, drag and drop a piece; merge, swap, move, recycle, fly back.
#include "core/economy_rules.h"
#include "core/game_root.h"
#include "engine/game_object.h"
#include "engine/kinematic_body.h"
#include "engine/world.h"
#include "pieces/food_item.h"

namespace snackboard {

int GameRoot::RecycleValue(const FoodInfo& info) { return RecycleValueOf(info.coins); }

void GameRoot::Update() {
    if (!isOpenMerge) return;
    CheckHint();
}

void GameRoot::DoMergeFood(FoodItem* src, FoodItem* dest) {
    (void)src;
    (void)dest;
}

void GameRoot::SwapFoodItem(FoodItem* f1, FoodItem* f2) {
    (void)f1;
    (void)f2;
}

void GameRoot::FlyBack(KinematicBody* rb) {
    if (!rb) return;
    Ref<FoodItem> food(rb->Owner()->GetComponent<FoodItem>());
    GetWorld().tweens.LocalMove(rb->Owner(), {0, 0, 0}, 0.3f).OnComplete([food] {
        if (food) food->ResetSortingOrder();
    });
}

}  // namespace snackboard
