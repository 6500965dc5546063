// SimPlayer: one simulated player: a whole game on the virtual clock, a bot, the checker, a row per game minute.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sim/sim_options.h"

namespace snackboard {

struct ProgressRow {
    int player = 0;
    int minute = 0;
    int level = 0;  // as stored, from 0
    int exp = 0;
    int coins = 0;
    int pieces = 0;
    int openCells = 0;
    int served = 0;
    int bought = 0;
    int merged = 0;
    int recycled = 0;
    int64_t earned = 0;
    int64_t spent = 0;
    int topFood = -1;   // the highest piece level seen on the board so far
    int guestsMet = 0;  // different guests that came to the counter so far
};

struct PlayerRun {
    int player = 0;
    uint64_t seed = 0;
    std::vector<ProgressRow> rows;
    // Game seconds at which each level was first reached; index = level, level 0 at 0.
    std::vector<double> levelReachedAt;
    // What the tables hold, for measuring against them: player levels, board cells, guests, the
    // top food level.
    int tableLevels = 0;
    int tableCells = 0;
    int tableGuests = 0;
    int tableTopFood = 0;
    double gameSeconds = 0;
    double wallSeconds = 0;
    bool ok = true;
    // Why the player stopped early: seed, game time, what broke, and the state as one JSON line.
    std::string failure;
};

// Plays player `index` (seed options.seed + index) for options.hours of game time. `progress`
// gets the game seconds played so far, now and then. Never throws.
PlayerRun RunPlayer(const SimOptions& options, int index, const std::function<void(double)>& progress = {});

}  // namespace snackboard
