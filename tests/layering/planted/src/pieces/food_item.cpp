// A planted back-arrow: a piece reaching into the guests, and the allowed way up to GameRoot.
#include "guests/guest_controller.h"
#include "core/game_root.h"
#include "engine/world.h"
#include "pieces/food_item.h"
