// Fuzz target: the whole game on fuzzed tables, a fuzzed saved game and fuzzed stored values, with
// the greedy bot playing a few hundred frames and the simulator's invariants checked after each.
// The input is one text split at "====" lines: the six tables in the order request, food, player
// level, kitchen, checker, guest; then the saved game; then stored values, one "key value" a line.
#include <stdlib.h>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "config/food_info.h"
#include "config/table_parsers.h"
#include "config/table_text.h"
#include "core/game_files.h"
#include "core/game_root.h"
#include "engine/date_time_format.h"
#include "engine/file_system.h"
#include "engine/fixed_wall_clock.h"
#include "engine/key_value_store.h"
#include "engine/random_source.h"
#include "engine/world.h"
#include "fuzz_input.h"
#include "scene/game_session.h"
#include "sim/board_view.h"
#include "sim/bot.h"
#include "sim/game_driver.h"
#include "sim/invariant_checker.h"
#include "util/store_keys.h"

using namespace snackboard;
using namespace snackboard::fuzz;

namespace {

namespace fs = std::filesystem;

// The start-up reads six local files and counts a 100-frame splash; far fewer frames than this.
constexpr int kStartupFrames = 600;
// Ten seconds of play: the tutorial's first steps, or a few merges, buys and sales past it.
constexpr int kPlayFrames = 600;

// The keys a stored value may set: the counters and flags the start-up and the economy read.
constexpr const char* kStoredKeys[] = {
    keys::kCoin.name,       keys::kExp.name,          keys::kPlayerLevel.name, keys::kLevelNum.name,
    keys::kMaxFoodNum.name, keys::kTutorialShow.name, keys::kSoundOn.name,
};

// One folder for the whole run, emptied before each input.
const fs::path& WorkFolder() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "snackboard-fuzz-play-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) Broken("no temporary folder");
        return fs::path(pattern);
    }();
    return folder;
}

void Fresh(const fs::path& folder) {
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
}

void Write(const fs::path& path, std::string_view text) {
    if (!FileSystem::WriteFileAtomic(path.string(), text).ok) Broken("cannot write an input file");
}

void SetStoredValues(KeyValueStore& store, std::string_view text) {
    for (std::string_view line : SplitAt(text, '\n')) {
        const size_t space = line.find(' ');
        if (space == std::string_view::npos) continue;
        const std::string_view key = line.substr(0, space);
        const std::string_view digits = line.substr(space + 1);
        int value = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (error != std::errc() || end != digits.data() + digits.size()) continue;
        for (const char* known : kStoredKeys) {
            if (key == known) store.SetInt(known, value);
        }
    }
}

struct Stop {
    std::string what;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuietLogs();
    const std::vector<std::string_view> parts = SplitParts(AsText(data, size), 8);
    const fs::path tables = WorkFolder() / "tables";
    const fs::path game = WorkFolder() / "game";
    Fresh(tables);
    Fresh(game);
    const std::string_view names[] = {kRequestInfoFile, kFoodInfoFile,    kPlayerLevelInfoFile,
                                      kKitchenInfoFile, kCheckerInfoFile, kGuestInfoFile};
    for (size_t i = 0; i < 6; ++i) Write(tables / std::string(names[i]), parts[i]);
    if (!parts[6].empty()) Write(game / files::kSavedGame, parts[6]);

    RunOptions options;
    options.headless = true;
    options.seed = 1;
    options.folders.dataDir = game.string();
    options.folders.cacheDir = (game / "cache").string();
    options.throwawayData = true;
    options.settings.values["config_url"] = "";
    {
        GameSession session(options);
        GameRoot* root = session.Root();
        Expect(root != nullptr, "the packaged scene builds");
        World& world = session.GetWorld();
        world.services.clock = std::make_shared<FixedWallClock>(*ParseLocalDateTime("2025-01-01 12:00:00"));
        root->packagedFolder = tables.string();
        SetStoredValues(*world.services.store, parts[7]);

        GameDriver driver(world, *root);
        for (int frame = 0; frame < kStartupFrames; ++frame) {
            if (root->startupState == StartupState::Running || root->startupState == StartupState::Failed) break;
            driver.Frame();
        }
        // Tables the game refuses end the start-up on the splash: that is their sound outcome.
        Expect(root->startupState == StartupState::Failed || root->startupState == StartupState::Running,
               "the start-up ends");
        if (root->startupState == StartupState::Running) {
            InvariantChecker checker;
            std::unique_ptr<Bot> bot = MakeBot("greedy");
            RandomSource botRandom(7);
            const int64_t end = driver.FrameCount() + kPlayFrames;
            driver.OnFrame([&] {
                if (auto broken = checker.Check(world, *root, driver.ReleasedThisFrame())) throw Stop{*broken};
            });
            try {
                while (driver.FrameCount() < end) {
                    if (bot->Play(BoardView::Read(*root), driver, botRandom) == BotAction::None) driver.Frames(30);
                }
            } catch (const Stop& stop) {
                std::fprintf(stderr, "fuzz: invariant broken: %s\n", stop.what.c_str());
                Broken("the game keeps the simulator's invariants");
            }
            driver.OnFrame({});
            Expect(root->FlushSavedGame(), "the saved game is written");
            const std::string saved = root->SavedGamePath();
            if (!saved.empty() && FileSystem::Exists(saved)) {
                Expect(FileSystem::ReadFile(saved).bytes == root->LastSavedText(), "the file on disk is the last save");
            }
        }
        session.Shutdown();
    }
    FoodInfo::maxLevel = FoodInfo::initialMaxLevel;
    return 0;
}
