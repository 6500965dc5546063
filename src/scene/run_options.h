// What the command line asked for: folders, settings overrides, seed and the run mode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "config/game_settings.h"
#include "engine/folders.h"

namespace snackboard {

struct RunOptions {
    bool headless = false;
    FolderOverrides folders;
    SettingsOverrides settings;
    std::optional<uint64_t> seed;
    // Screenshot mode: write the frame at game time atSeconds to screenshotPath.
    std::string screenshotPath;
    double atSeconds = 0;
    bool quitAfter = false;
    // Headless runs stop after this much game time even if the start-up never ends. Frames spent
    // waiting for a download do not count: the virtual clock runs far ahead of real time, and a
    // download's own time-outs are in real time.
    double maxSeconds = 120;
    // Shows the debug strip (reset and saved-game buttons); never on in a normal run.
    bool debug = false;
    // Headless script: one command per line from this file, "-" for standard input.
    std::string scriptPath;
    // Window: one of the simulator's bots plays ("greedy", "random"); empty for a person.
    std::string bot;
    // The data folder is removed when the run ends (the simulator's temporary players): the store
    // skips the syncs that make a save survive a power cut.
    bool throwawayData = false;
};

}  // namespace snackboard
