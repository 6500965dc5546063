// One simulated player from a fresh data folder to the end of its game time, or to what stopped it.
#include "sim/sim_player.h"

#include <fmt/format.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <set>

#include "config/food_info.h"
#include "core/game_root.h"
#include "engine/date_time_format.h"
#include "engine/file_system.h"
#include "engine/fixed_wall_clock.h"
#include "engine/json_fields.h"
#include "engine/key_value_store.h"
#include "engine/null_audio_backend.h"
#include "engine/random_source.h"
#include "engine/world.h"
#include "scene/game_session.h"
#include "sdk/analytics.h"
#include "sim/board_view.h"
#include "sim/bot.h"
#include "sim/game_driver.h"
#include "sim/invariant_checker.h"
#include "sim/sim_counters.h"

namespace snackboard {

namespace {

namespace fs = std::filesystem;

// Game time a bot waits when it has nothing to do.
constexpr double kIdleSeconds = 0.5;
// Frames the start-up may take (tables, splash) before the player counts as failed.
constexpr int kStartupFrames = 60 * 120;
// Every player starts on the same calendar day, so what the game dates repeats.
constexpr const char* kSimLocalTime = "2025-01-01 12:00:00";

// Ends a run from inside a frame: the frame observer throws it up through the driver and the bot
// to the catch in RunPlayer, where its text becomes the failure. The final check of the saved game
// uses it too.
struct Stop {
    std::string what;
};

// A data folder of its own: the one asked for, or a fresh temporary one removed at the end.
class PlayerFolder {
public:
    PlayerFolder(const SimOptions& options, int index, uint64_t seed) {
        if (!options.dataDir.empty()) {
            path = fs::path(options.dataDir) / fmt::format("player-{}", index);
            std::error_code ec;
            fs::remove_all(path, ec);  // each run starts as a first launch
        } else {
            // mkdtemp: a folder nobody else can have made or guessed. In memory where the system has
            // such a folder: the game syncs every save, and a disk would set the pace.
            std::error_code ec;
            const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
            std::string pattern = (base / fmt::format("snackboard-sim-{}-XXXXXX", seed)).string();
            // mkdtemp replaces the X characters in the buffer itself, so afterwards pattern holds
            // the real path.
            if (::mkdtemp(pattern.data())) {
                path = pattern;
                temporary = true;
            } else {
                path = fs::temp_directory_path() / fmt::format("snackboard-sim-{}-{}", seed, index);
            }
        }
        std::error_code ec;
        // Needed for a folder under dataDir, which was just removed; it changes nothing where
        // mkdtemp has already made one.
        fs::create_directories(path, ec);
    }
    ~PlayerFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (temporary) fs::remove_all(path, ec);
    }
    fs::path path;
    // Set only when mkdtemp made the folder. It decides the removal above and is passed to the
    // session as throwawayData.
    bool temporary = false;
};

int OpenCells(const GameRoot& root) {
    int open = 0;
    // An empty record counts as not open.
    for (const auto& cell : root.checkerInfoList) open += cell && !cell->isLocked ? 1 : 0;
    return open;
}

int PiecesOnBoard(const GameRoot& root) {
    int count = 0;
    for (const auto& row : root.foodItems) {
        for (const auto& food : row) count += food ? 1 : 0;
    }
    return count;
}

// Why a player that serves nobody is stuck, in the words a designer would look for.
std::string StallReason(const GameRoot& root, double minutes) {
    // Reads a fresh view, since the one the bot acted on may be many frames old. The first cause
    // that fits is returned, so open requests are named only when the board itself is not the
    // obstacle.
    BoardView view = BoardView::Read(root);
    std::string why = fmt::format("no guest served for {:.0f} game minutes", minutes);
    if (OpenCells(root) == 0) return why + ": the board has no open cell";
    if (view.freeCells.empty() && !view.binOpen) return why + ": the board is full and nothing can free a cell";
    if (!view.openRequests.empty()) {
        why += ": open requests";
        for (const auto& [type, level] : view.openRequests) why += fmt::format(" (type {} level {})", type, level);
    }
    return why;
}

}  // namespace

PlayerRun RunPlayer(const SimOptions& options, int index, const std::function<void(double)>& progress) {
    const auto wallStart = std::chrono::steady_clock::now();
    PlayerRun run;
    run.player = index;
    // Seed 5 with index 2 gives 7, the same seed as player 0 of a run started with 7, so one
    // player can be repeated alone.
    run.seed = options.seed + static_cast<uint64_t>(index);
    // Declared before the session so that it is destroyed after it: the folder must outlive
    // whatever still writes there.
    PlayerFolder folder(options, index, run.seed);

    RunOptions runOptions;
    runOptions.headless = true;
    runOptions.seed = run.seed;
    runOptions.folders.dataDir = folder.path.string();
    runOptions.folders.cacheDir = (folder.path / "cache").string();
    runOptions.throwawayData = folder.temporary;
    if (!options.assetsDir.empty()) runOptions.folders.assetsDir = options.assetsDir;
    runOptions.settings.values["config_url"] = "";  // the packaged tables (or --tables), never a host

    GameSession session(runOptions);
    World& world = session.GetWorld();
    GameRoot* rootPointer = session.Root();
    // Every way out goes through here. An empty text leaves run.ok as it was; otherwise the text
    // is prefixed with player, seed and game time, which is still the initial value if play never
    // began.
    auto finish = [&](std::string failure) {
        if (!failure.empty()) {
            run.ok = false;
            run.failure = fmt::format("player {} seed {} at {:.1f} s of game time: {}", index, run.seed,
                                      run.gameSeconds, failure);
        }
        run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        return run;
    };
    if (!rootPointer) return finish("the scene could not be built");
    GameRoot& root = *rootPointer;
    // Pinned before the first driver frame, so the start-up frames already see the fixed date.
    if (auto pinned = ParseLocalDateTime(kSimLocalTime))
        world.services.clock = std::make_shared<FixedWallClock>(*pinned);
    auto counters = std::make_shared<SimCounters>();
    Lumakit::Analytics::SetSink(counters);
    // Has to be set before the start-up frames below, which load the tables.
    if (!options.tablesDir.empty()) root.packagedFolder = options.tablesDir;

    std::unique_ptr<Bot> bot = MakeBot(options.bot);
    if (!bot) return finish(fmt::format("no bot named \"{}\"", options.bot));
    // A source separate from the game's, so the bot's draws do not shift the game's own. It
    // depends on the run's seed alone and so repeats with it; the unsigned product simply wraps.
    RandomSource botRandom(run.seed * 0x9E3779B97F4A7C15ull + 17);
    GameDriver driver(world, root);

    // Leaves early on success or failure; running out after 7200 frames is told apart by the state
    // tests that follow.
    for (int frame = 0; frame < kStartupFrames; ++frame) {
        if (root.startupState == StartupState::Running || root.startupState == StartupState::Failed) break;
        driver.Frame();
    }
    if (root.startupState == StartupState::Failed) {
        return finish(fmt::format("the start-up stopped: the table {} could not be loaded", root.loadError));
    }
    if (root.startupState != StartupState::Running) return finish("the start-up did not finish");

    run.tableLevels = static_cast<int>(root.levelInfoList.size());
    run.tableCells = static_cast<int>(root.checkerInfoList.size());
    run.tableGuests = static_cast<int>(root.guestInfoList.size());
    run.tableTopFood = FoodInfo::maxLevel;
    int topFood = -1;
    std::set<int> guestsMet;

    // Game time spent on the start-up is subtracted, so it does not count towards the hours asked
    // for.
    const double start = world.time.now;
    const double end = options.hours * 3600.0;
    // Null with any other audio backend, in which case merges are not counted: they are known only
    // by their sound.
    auto* audio = dynamic_cast<NullAudioBackend*>(world.services.audio.get());
    InvariantChecker checker;
    int merged = 0;
    // Starts at 0, so the first observed frame writes a row for minute 0. A full hour gives 61
    // rows, minutes 0 to 60, and a frame that crosses several marks writes one row for each.
    int nextMinute = 0;
    int lastServed = 0;
    double lastServedAt = 0;
    double lastProgress = -1e9;
    bool done = false;
    // The level is read only after a write to the store, where it lives.
    bool levelRead = false;
    uint64_t levelRevision = 0;
    // Also the last index to fill in run.levelReachedAt: a jump from level 2 to 4 in one frame
    // gives entries 3 and 4 the same time.
    int level = 0;

    // The piece and cell counts are taken live, but topFood and guestsMet are refreshed only
    // between turns, so a row written during a gesture carries them from the last view.
    auto sample = [&](int minute) {
        ProgressRow row;
        row.player = index;
        row.minute = minute;
        row.level = root.PlayerLevel();
        row.exp = root.Exp();
        row.coins = root.Coin();
        row.pieces = PiecesOnBoard(root);
        row.openCells = OpenCells(root);
        row.served = counters->served;
        row.bought = counters->bought;
        row.merged = merged;
        row.recycled = counters->recycled;
        row.earned = counters->earned;
        row.spent = counters->spent;
        row.topFood = topFood;
        row.guestsMet = static_cast<int>(guestsMet.size());
        run.rows.push_back(row);
    };

    // Runs inside every frame, including those within a bot's gesture. Totals and rows are updated
    // before the checks that may throw, so the frame that stops a player is still in its results.
    driver.OnFrame([&] {
        const double played = world.time.now - start;
        run.gameSeconds = played;
        if (audio) {
            for (const AudioPlayRecord& play : audio->Plays()) merged += play.clip == "food_merge" ? 1 : 0;
            audio->ClearPlays();  // hours of sounds would otherwise pile up
        }
        const uint64_t revision = world.services.store->Revision();
        if (!levelRead || revision != levelRevision) {
            level = root.PlayerLevel();
            levelRead = true;
            levelRevision = revision;
        }
        while (level >= 0 && static_cast<int>(run.levelReachedAt.size()) <= level) run.levelReachedAt.push_back(played);
        while (played >= nextMinute * 60.0 && nextMinute * 60.0 <= end) sample(nextMinute++);
        // Only raises a flag: the loop below looks at it between turns, so the current gesture and
        // its pause are played out, with their frames still checked.
        if (played >= end) done = true;
        if (options.check) {
            if (auto broken = checker.Check(world, root, driver.ReleasedThisFrame())) throw Stop{*broken};
        }
        // Comes before the stall test, so a guest served in this very frame restarts the count.
        if (counters->served != lastServed) {
            lastServed = counters->served;
            lastServedAt = played;
        }
        // Zero turns the test off. The default of 30 allows 1800 s, and the first guest gets the
        // same allowance because lastServedAt starts at 0.
        if (options.stallMinutes > 0 && played - lastServedAt > options.stallMinutes * 60.0) {
            throw Stop{StallReason(root, options.stallMinutes)};
        }
        if (progress && played - lastProgress >= 30) {
            lastProgress = played;
            progress(played);
        }
    });

    std::string failure;
    try {
        while (!done) {
            const BoardView view = BoardView::Read(root);
            for (const PieceView& piece : view.pieces) topFood = std::max(topFood, piece.level);
            if (view.guestId != 0) guestsMet.insert(view.guestId);
            const BotAction action = bot->Play(view, driver, botRandom);
            // The wait is what moves the game on: a bot that did nothing may have run no frame,
            // and without it the same view would come back for ever.
            if (action == BotAction::None) {
                driver.Seconds(kIdleSeconds);
            } else {
                const bool tap = action == BotAction::Purchase || action == BotAction::BuyCell;
                // Added after the gesture, on top of the frames the gesture itself took.
                const double pause = tap ? options.tapSeconds : options.thinkSeconds;
                if (pause > 0) driver.Seconds(pause);
            }
        }
        if (options.check) {
            // The file on disk, once every write has landed, is the last text saved.
            if (!root.FlushSavedGame()) throw Stop{"the saved game could not be written"};
            const std::string saved = root.SavedGamePath();
            // With no path or no file there is nothing to compare, and the run passes.
            if (!saved.empty() && FileSystem::Exists(saved)) {
                ReadResult onDisk = FileSystem::ReadFile(saved);
                if (!onDisk.ok || onDisk.bytes != root.LastSavedText())
                    throw Stop{"the saved game on disk is not the last one saved"};
            }
        }
    } catch (const Stop& stop) {
        // The state is dumped here because the session is still up; Shutdown comes below.
        failure = fmt::format("{}\nstate: {}", stop.what, DumpJson(driver.Hooks().Dump({world, root})));
    }
    // The observer can throw Stop and refers to locals of this function, so it is taken off once
    // the try block is behind.
    driver.OnFrame({});
    // The last report may be up to 30 s of game time old, so the final figure is sent once more.
    if (progress) progress(run.gameSeconds);
    session.Shutdown();
    Lumakit::Analytics::SetSink(nullptr);
    return finish(failure);
}

}  // namespace snackboard
