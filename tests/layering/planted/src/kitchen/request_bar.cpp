// Planted: the kitchen beside the guests, and core below its own GameRoot.
#include "guests/guest_root.h"
#include "core/economy_rules.h"
