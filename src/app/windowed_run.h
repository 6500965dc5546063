// Windowed mode: the desktop front end.
#pragma once

#include "scene/front_end.h"
#include "scene/run_options.h"

namespace snackboard {

int RunWindowed(const RunOptions& options, const WindowHooks& hooks);

}  // namespace snackboard
