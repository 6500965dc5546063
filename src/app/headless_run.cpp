// Headless mode: virtual frames as fast as they go, with a short nap while downloads are under way.
#include "app/headless_run.h"

#include <fmt/format.h>

#include <chrono>
#include <thread>

#include "core/game_files.h"
#include "core/game_root.h"
#include "engine/web_service.h"
#include "scene/game_session.h"

namespace snackboard {

namespace {

// Runs the game without a window until the start-up has settled or the idle time is used up, then
// prints where each table came from, how many records it has and how the start-up ended.
// RecordCount() maps a table's file name to the matching list in GameRoot, and gives 0 for a name
// it does not know. The exit status is 0 only when the game reached its running state.
size_t RecordCount(const GameRoot& root, std::string_view table) {
    if (table == kRequestInfoFile) return root.requestInfoList.size();
    if (table == kFoodInfoFile) return root.foodInfoList.size();
    if (table == kPlayerLevelInfoFile) return root.levelInfoList.size();
    if (table == kCheckerInfoFile) return root.checkerInfoList.size();
    if (table == kGuestInfoFile) return root.guestInfoList.size();
    if (table == kKitchenInfoFile) return root.kitchenInfoList.size();
    return 0;
}

}  // namespace

int RunHeadless(const RunOptions& options, std::ostream& out) {
    GameSession session(options);
    World& world = session.GetWorld();
    GameRoot* root = session.Root();
    if (!root) {
        out << "start-up: the scene could not be built\n";
        return 1;
    }
    // The limit is in frames of game time: 10 seconds at 60 frames a second would allow 600.
    const int maxFrames = static_cast<int>(options.maxSeconds * world.time.targetFrameRate);
    // The loop header has no increment because only frames without an active download count. With
    // a limit of 600, a download spanning 5000 frames uses up none of it.
    for (int idleFrames = 0; idleFrames < maxFrames;) {
        if (root->startupState == StartupState::Running || root->startupState == StartupState::Failed) break;
        world.StepFrames(1);
        // Every download ends by its own time-out, so waiting on one cannot run forever.
        if (world.services.web->ActiveCount() > 0) {
            // Virtual frames take almost no real time, so without the nap the loop would spin
            // through huge numbers of them while the network works.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } else {
            ++idleFrames;
        }
    }
    for (std::string_view table : files::kTables) {
        auto it = root->tableSources.find(std::string(table));
        // A table with no entry is reported as None, so each table gets its line even when the
        // start-up stopped early.
        TableSource source = it == root->tableSources.end() ? TableSource::None : it->second;
        out << fmt::format("table {}: {}, {} records\n", table, TableSourceName(source), RecordCount(*root, table));
    }
    out << fmt::format("tutorial: isGameReady={} isOpenMerge={} isOpenClick={}\n", root->isGameReady, root->isOpenMerge,
                       root->isOpenClick);
    int status = 0;
    switch (root->startupState) {
        case StartupState::Running:
            out << fmt::format("start-up: running after {} frames (seed {})\n", world.time.frameCount, session.Seed());
            break;
        case StartupState::Failed:
            out << fmt::format("start-up: stopped, the table {} could not be loaded\n", root->loadError);
            status = 1;
            break;
        default:
            out << fmt::format(
                "start-up: still waiting after {} frames ({} s of game time without a download "
                "under way)\n",
                world.time.frameCount, options.maxSeconds);
            status = 1;
            break;
    }
    // The explicit call is needed because the session's destructor does not write the saved game
    // or the store. It also runs after a failed start-up, and does not change the status.
    session.Shutdown();
    return status;
}

}  // namespace snackboard
