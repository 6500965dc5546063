// One run of the game: the world, its services, the scene and the deployment settings.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "config/game_settings.h"
#include "engine/folders.h"
#include "engine/world.h"
#include "scene/run_options.h"

namespace snackboard {

class GameRoot;
class JsonLinesAnalyticsSink;

class GameSession {
public:
    // Resolves folders and settings, opens the store, builds the scene. Never throws. Settings
    // the caller has already read (the window reads them to show the splash first) are used as they are.
    explicit GameSession(const RunOptions& options, std::optional<GameSettings> readSettings = std::nullopt);
    ~GameSession();

    World& GetWorld() { return *world; }
    GameRoot* Root() const { return root; }
    const Folders& GetFolders() const { return folders; }
    const GameSettings& Settings() const { return settings; }
    uint64_t Seed() const { return seed; }
    // What the game sent to analytics this session (also appended to analytics.jsonl); kept in
    // memory only for a script's run.
    JsonLinesAnalyticsSink& AnalyticsTrail() { return *analyticsSink; }
    // Saves the store; called on a clean exit.
    void Shutdown();

private:
    Folders folders;
    GameSettings settings;
    uint64_t seed = 1;
    std::shared_ptr<JsonLinesAnalyticsSink> analyticsSink;
    std::unique_ptr<World> world;
    GameRoot* root = nullptr;
};

}  // namespace snackboard
