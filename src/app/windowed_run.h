// Windowed mode: the desktop front end.
#pragma once

#include "app/run_options.h"

namespace snackboard {

int RunWindowed(const RunOptions& options);

}  // namespace snackboard
