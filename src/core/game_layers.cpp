// GameLayers: a layer's index never changes once added, so each mask is read once.
#include "core/game_layers.h"

namespace snackboard {

void GameLayers::Register() {
    LayerMask::AddLayer(kFoodItem);
    LayerMask::AddLayer(kChecker);
}

LayerMask GameLayers::FoodItems() {
    static const LayerMask mask = [] {
        Register();
        return LayerMask::Layer(LayerMask::NameToLayer(kFoodItem));
    }();
    return mask;
}

LayerMask GameLayers::Checkers() {
    static const LayerMask mask = [] {
        Register();
        return LayerMask::Layer(LayerMask::NameToLayer(kChecker));
    }();
    return mask;
}

}  // namespace snackboard
