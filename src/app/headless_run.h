// Headless mode: the start-up on the virtual clock, then a report of what it reached.
#pragma once

#include <ostream>

#include "scene/run_options.h"

namespace snackboard {

// Prints, per table, where its text came from and its record count, then the tutorial flags.
// Returns 0 when the start-up reached the running game, 1 when it stopped on an error.
int RunHeadless(const RunOptions& options, std::ostream& out);

}  // namespace snackboard
