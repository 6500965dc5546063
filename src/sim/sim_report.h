// The simulator's outputs: progress.csv, summary.json and the plot drawn by tools/plot_progress.py.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "engine/json_fields.h"
#include "sim/sim_player.h"

namespace snackboard {

// One header line, then one line per player per game minute, players in order.
void WriteProgressCsv(const std::vector<PlayerRun>& runs, std::ostream& out);

// Per level: game time to reach it (median, 10th and 90th percentile over the players that
// reached it, and how many did); per player and overall: coins and guests per hour.
Json BuildSummary(const std::vector<PlayerRun>& runs, double hours, const std::string& bot, uint64_t seed);

// The value at fraction q (0 to 1) of the sorted values, interpolated between neighbours.
double Percentile(std::vector<double> values, double q);

// Where tools/plot_progress.py is: beside the assets' parent folder (the source tree or the install).
std::string FindPlotScript(const std::string& assetsDir);

// Runs the plot script on outDir/progress.csv; a message for standard error when it cannot.
// Returns true when progress.png was drawn.
bool DrawPlot(const std::string& script, const std::string& outDir, std::string& message);

}  // namespace snackboard
