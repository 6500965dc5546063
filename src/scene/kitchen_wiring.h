// Scene wiring of the kitchen's purchase bar, the request bar and its slot template.
#pragma once

namespace snackboard {

class World;
class GameRoot;

// Attaches RequestBar, PurchaseBar and the slot's RequestItem, sets their references and binds
// the purchase button. Missing objects are logged and skipped.
void WireKitchen(World& world, GameRoot* root);

}  // namespace snackboard
