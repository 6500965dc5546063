// A bot of the simulator playing in the window, handed to the window loop as its driver.
#pragma once

#include <string>

#include "scene/front_end.h"

namespace snackboard {

// Plays through the same input queue as a finger, one window frame per gesture frame, until the
// window closes: long runs of real play for measuring. Empty for a name no bot has.
decltype(WindowHooks::driver) WindowBotDriver(const std::string& name);

}  // namespace snackboard
