// `snackboard simulate`: many players of the real game on the virtual clock, with reports for designers.
#pragma once

#include <ostream>

#include "sim/sim_options.h"

namespace snackboard {

// Runs every player (several at once, one world per thread), writes progress.csv, summary.json
// and progress.png into options.outDir. The closing figures go to `out`; the progress bar,
// failures and messages to `err`. Returns 0, 1 when a player broke an invariant or got stuck,
// 2 on bad options or an output folder that cannot be written.
int RunSimulate(const SimOptions& options, std::ostream& out, std::ostream& err);

}  // namespace snackboard
