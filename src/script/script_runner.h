// Headless script runs: the whole game on the virtual clock, driven one command per line.
#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "scene/run_options.h"

namespace snackboard {

// Runs options.scriptPath ("-" reads `in`) against a fresh session. Dumps go to `out`, one JSON
// line each, flushed at once; errors go to `err` as "script:LINE: message".
// Returns 0 at quit or the end of the script, 1 when the start-up fails, 2 on a script error.
int RunScript(const RunOptions& options, std::ostream& out, std::ostream& err);
int RunScript(const RunOptions& options, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace snackboard
