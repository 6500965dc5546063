// The bots' hand on a game whose frames are run by someone else (the window): every gesture frame goes through it.
#include "sim/game_driver.h"

#include <gtest/gtest.h>

#include "core/game_root.h"
#include "engine/log.h"
#include "engine/random_source.h"
#include "engine/world.h"
#include "scene/game_session.h"
#include "sim/board_view.h"
#include "sim/bot.h"
#include "support/temp_dir.h"

namespace snackboard {
namespace {

struct Stopped {};

class GameDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        options.headless = true;
        options.seed = 3;
        options.folders.dataDir = dir.Path("data");
        options.folders.cacheDir = dir.Path("cache");
        options.folders.assetsDir = SNACKBOARD_ASSETS_DIR;
        options.settings.values["config_url"] = "";
    }
    void TearDown() override { Log::SetQuiet(false); }

    testing::TempDir dir;
    RunOptions options;
};

TEST_F(GameDriverTest, AnOuterFrameRunsEveryGestureFrameAndCanStopABotMidGesture) {
    GameSession session(options);
    World& world = session.GetWorld();
    GameRoot* root = session.Root();
    ASSERT_NE(root, nullptr);
    for (int i = 0; i < 60 * 30 && root->startupState != StartupState::Running; ++i) world.StepFrames(1);
    ASSERT_EQ(root->startupState, StartupState::Running);

    // The outer frame steps the world by a real-time delta of its own, as a window does.
    int outerFrames = 0;
    int limit = 1 << 30;
    GameDriver driver(world, *root, [&] {
        if (outerFrames == limit) throw Stopped{};
        ++outerFrames;
        world.Step(1.0 / 30);
    });
    const int64_t before = world.time.frameCount;
    ASSERT_TRUE(driver.Tap("purchase"));
    EXPECT_EQ(outerFrames, 2);
    EXPECT_EQ(driver.FrameCount(), 2);
    EXPECT_EQ(world.time.frameCount - before, 2);  // the world stepped only through the outer frame

    driver.Seconds(1);
    EXPECT_EQ(outerFrames, 2 + 60);

    // The greedy bot plays through it until the outer frame says stop, even in the middle of a drag.
    std::unique_ptr<Bot> bot = MakeBot("greedy");
    RandomSource random(5);
    limit = outerFrames + 400;
    auto play = [&] {
        for (;;) {
            if (bot->Play(BoardView::Read(*root), driver, random) == BotAction::None) driver.Seconds(0.5);
        }
    };
    EXPECT_THROW(play(), Stopped);
    EXPECT_EQ(outerFrames, limit);
    EXPECT_EQ(world.time.frameCount - before, limit);
}

}  // namespace
}  // namespace snackboard
