// RunningGame: scene, data folder, packaged tables and an analytics recorder for scenario tests.
#include "support/running_game.h"

#include <filesystem>
#include <fstream>

#include "config/food_info.h"
#include "engine/file_system.h"
#include "engine/folders.h"
#include "engine/game_object.h"
#include "engine/resource_registry.h"
#include "scene/scene_builder.h"
#include "sdk/bridge_registry.h"
#include "sdk/tga_event.h"

namespace snackboard::testing {

namespace {
// Drives the real game scene from a temporary data folder and records its analytics calls. The
// constructor points the world's services at the folders and registers a bridge that appends each
// call to the events list. Build then creates the scene, and Start steps frames until start-up
// reaches Running. The query methods read the scene, the save file, the recorded events or the
// audio log. The bridge registry and the maximum level are global, so one game at a time should be
// alive.
const std::string kAssets = SNACKBOARD_ASSETS_DIR;
}

RunningGame::RunningGame(uint64_t seed) : tw(seed) {
    // This value is static and outlives a game, so it is reset here and again in the destructor to
    // keep one test from shaping the next.
    FoodInfo::maxLevel = FoodInfo::initialMaxLevel;
    tw.GetWorld().services.folders->persistentDataPath = dir.Path();
    tw.GetWorld().services.folders->streamingAssetsPath = kAssets;
    tw.Audio().SetAcceptAnyClip(true);
    BridgeClass bridge;
    for (const char* op : {"SetThinkTrackEvent", "SetThinkUserAdd", "SetThinkUserOnce", "SetThinkUser"}) {
        // The handler captures this, so it must be unregistered before the object goes.
        bridge.Define(op, [this, op](const BridgeArgs& args) {
            events.push_back({op, nlohmann::ordered_json(args).dump()});
        });
    }
    BridgeRegistry::Global().Register(TGAEvent::kBridgeClass, bridge);
}

RunningGame::~RunningGame() {
    BridgeRegistry::Global().Unregister(TGAEvent::kBridgeClass);
    // Runs in the destructor body, while the data folder member still exists; members are
    // destroyed only afterwards.
    if (root) root->FlushSavedGame();
    FoodInfo::maxLevel = FoodInfo::initialMaxLevel;
}

void RunningGame::Build() {
    // Makes repeated calls harmless, so Start and UseTables can both call Build and a test may do
    // so earlier.
    if (root) return;
    tw.GetWorld().services.resources->LoadSpriteFolder(kAssets + "/sprites");
    root = BuildScene(tw.GetWorld(), kAssets, settings);
    if (!root) return;
    // Set after the scene is built but before any frame is stepped through Start, so start-up
    // reads the frozen tables.
    root->packagedFolder = SNACKBOARD_TEST_TABLES_DIR;
    root->cacheFolder = dir.Path() + "/download/";
}

bool RunningGame::Start(int maxFrames) {
    Build();
    if (!root) return false;
    return tw.RunUntil([this] { return root->startupState == StartupState::Running; }, maxFrames);
}

void RunningGame::UseTables(const std::map<std::string, std::string>& replaced) {
    Build();
    if (!root) return;
    const std::string tables = dir / "test-tables";
    std::filesystem::create_directories(tables);
    for (const auto& entry : std::filesystem::directory_iterator(SNACKBOARD_TEST_TABLES_DIR)) {
        std::filesystem::copy_file(entry.path(), tables + "/" + entry.path().filename().string(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // Written after the copies, so these texts win; a name with no frozen counterpart adds a file.
    // Each temporary stream closes at the end of its statement, leaving the file complete.
    for (const auto& [name, text] : replaced) std::ofstream(tables + "/" + name, std::ios::binary) << text;
    root->packagedFolder = tables;
}

Vec2 RunningGame::At(const std::string& path) const {
    GameObject* object = tw.Find(path);
    // A missing object gives a default Vec2, not a failure, so a mistyped path shows up only as a
    // wrong position.
    return object ? object->Position().XY() : Vec2{};
}

Vec2 RunningGame::Cell(int row, int col) const {
    // Cells are stored row by row: row 2, column 3 is index 2 * columns + 3. The scene must be
    // built and the indices in range, as neither is checked.
    return root->foodContainers[row * GameRoot::columns + col]->Position().XY();
}

std::string RunningGame::SavedFile() {
    // Pushes pending state out first, so the read does not return an older save.
    if (root) root->FlushSavedGame();
    ReadResult read = FileSystem::ReadFile(SavedPath());
    return read.ok ? read.bytes : std::string();
}

void RunningGame::WriteSavedFile(const std::string& text) const {
    std::ofstream(SavedPath(), std::ios::binary) << text;
}

int RunningGame::CountEvent(const std::string& name) const {
    int n = 0;
    for (const SentEvent& e : events) {
        // A match at position 0 makes this a prefix test. The closing quote is part of it, so
        // "level" does not count an event named "level_up".
        if (e.operation == "SetThinkTrackEvent" && e.args.rfind("[\"" + name + "\"", 0) == 0) ++n;
    }
    return n;
}

bool RunningGame::SentEventWith(const std::string& fragment) const {
    for (const SentEvent& e : events) {
        // Searches the compact JSON text, so a fragment must be written without spaces, as in
        // "level":3.
        if (e.args.find(fragment) != std::string::npos) return true;
    }
    return false;
}

int RunningGame::PlaysOf(const std::string& clip) const {
    int n = 0;
    for (const auto& play : const_cast<TestWorld&>(tw).Audio().Plays()) n += play.clip == clip ? 1 : 0;
    return n;
}

}  // namespace snackboard::testing
