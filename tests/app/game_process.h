// GameProcess: the real game binary run headless on a script, killed at a moment or at a dump, with its dumps.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "engine/json_fields.h"

namespace snackboard::testing {

struct GameRun {
    std::vector<Json> dumps;  // whole lines only: a line cut by a kill is not a state anyone saw
    int exitCode = -1;
    bool killed = false;
    std::string errors;
    std::chrono::milliseconds firstDump{0};  // when the first output arrived
};

// A packaged-data folder under `folder` that links to this tree's assets but plays the frozen test
// tables. Returns its path.
std::string FrozenTablesAssets(const std::string& folder);

// The game on the script file `script`, SIGKILLed after `killAfter` unless it ends first.
GameRun RunGame(const std::string& script, const std::string& data, const std::string& assets,
                std::chrono::milliseconds killAfter);

// The game driven line by line over standard input. With killAtDump n > 0 the lines are sent up to
// the n-th "dump" and the game is SIGKILLed as soon as that dump arrives, while it waits for the
// next line; with 0 every line is sent and the game ends by itself.
GameRun DriveGame(const std::vector<std::string>& lines, const std::string& data, const std::string& assets,
                  int killAtDump = 0);

// A player past the tutorial at level 20 with 100000 coins: the opening "set" lines, and a saved
// board whose row 0 holds the foods `order` asks for (type 0, these levels; one more piece on 1,0),
// cells 0 to 4 open and the rest locked as the cell table has them.
std::vector<std::string> OrderOpening();
std::string OrderBoard(const std::vector<int>& order);

}  // namespace snackboard::testing
