// RunningGame: the real scene on a TestWorld with a data folder, run through its start-up, with the events it sends.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "config/game_settings.h"
#include "core/game_root.h"
#include "engine/log.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace snackboard::testing {

struct SentEvent {
    std::string operation;  // the analytics bridge operation
    std::string args;       // its arguments as compact JSON
};

class RunningGame {
public:
    explicit RunningGame(uint64_t seed = 1);
    ~RunningGame();
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;

    // Builds the scene; keys set on Store() before Start() shape the start-up.
    void Build();
    // Builds if needed and steps until the game runs; false when it does not within the frames.
    bool Start(int maxFrames = 600);
    // Plays a copy of the frozen tables with these files (name, text) replaced; before Start().
    void UseTables(const std::map<std::string, std::string>& replaced);

    TestWorld tw;
    TempDir dir;
    GameSettings settings;
    GameRoot* root = nullptr;
    std::vector<SentEvent> events;

    Vec2 At(const std::string& path) const;
    Vec2 Cell(int row, int col) const;
    // The saved-game file as on disk once every pending write has landed; empty when absent.
    std::string SavedFile();
    std::string SavedPath() const { return dir / "saved_game"; }
    void WriteSavedFile(const std::string& text) const;
    // Events of one name ("SetThinkTrackEvent" payloads whose first argument is `name`).
    int CountEvent(const std::string& name) const;
    bool SentEventWith(const std::string& fragment) const;
    int PlaysOf(const std::string& clip) const;
};

}  // namespace snackboard::testing
