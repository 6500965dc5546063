// SimOptions: what `snackboard simulate` was asked for.
#pragma once

#include <cstdint>
#include <string>

namespace snackboard {

struct SimOptions {
    double hours = 1;  // game time per player
    int players = 1;   // seeds seed, seed + 1, ...
    uint64_t seed = 1;
    std::string bot = "greedy";
    std::string tablesDir;  // the six tables in place of the packaged ones, when set
    std::string outDir = "simulation";
    std::string dataDir;    // one folder per player under it; a fresh temporary one each when empty
    std::string assetsDir;  // the packaged data; the usual resolution when empty
    bool check = true;      // invariants after every frame
    // Game time a person takes per gesture, so the times to each level are a person's times:
    // a drag (find the piece, reach it, carry it to its target) and a tap on a button. How they
    // were chosen: docs/BALANCE.md.
    double thinkSeconds = 2.0;
    double tapSeconds = 0.8;
    int threads = 0;  // 0: one per core, at most one per player
    // A player that serves no guest for this long is stopped and reported as stuck.
    double stallMinutes = 30;
    bool plot = true;  // draw progress.png with tools/plot_progress.py
    bool progressBar = true;
    // Markdown file whose checkpoint table the run is measured against; none when empty.
    std::string targetsFile;
};

}  // namespace snackboard
