// AnimState: what a guest at the counter is doing, as its state routine sees it.
#pragma once

#include <cstdint>

namespace snackboard {

enum class AnimState : int32_t {
    None = -1,  // only the first prevState, so the first state always plays
    Idle = 0,
    Hungry = 1,
    Dislike = 2,
    Eating = 3,
    Swallow = 4,
    Impatient = 5,
};

// "Idle", "Eating", ...; "None" for anything unknown.
const char* AnimStateName(AnimState state);

}  // namespace snackboard
