// Counters, the experience bar, the screen refresh, rewards and their flights on the real scene.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "core/economy_rules.h"
#include "core/game_root.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/memory_key_value_store.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "engine/ui_animation.h"
#include "engine/world.h"
#include "guests/guest_root.h"
#include "kitchen/request_bar.h"
#include "pieces/audio_manager.h"
#include "pieces/checker.h"
#include "pieces/food_item.h"
#include "pieces/image_progress_bar.h"
#include "pieces/level_up_banner.h"
#include "support/running_game.h"
#include "util/store_keys.h"

namespace snackboard {
namespace {

using testing::RunningGame;

// Drives a whole running game and checks how the coin, experience and level counters reach the
// screen. Tests write the store directly to set a starting point, call GameRoot to change it, then
// step simulated time and read back labels, bar, banner, recorded sounds and sent events. The
// store holds the new value at once, while labels and bar catch up over the following frames, so
// how far a test steps decides what it may expect. Tests that need other values in place at
// start-up build their own RunningGame and fill its store before Start.
class EconomyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before Start, which takes the tutorial flags from this key. Without it the
        // game starts with isGameReady, isOpenMerge and isOpenClick false, as EconomyDefaults
        // checks.
        game.tw.Store().SetInt("tutorial_show", 1);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on with a
        // null root.
        ASSERT_TRUE(game.Start());
        root = game.root;
    }
    // Adds 1 for a play that matches both clip and channel and 0 otherwise. A play of the same
    // clip on another channel, such as kOverlay, is not counted.
    int EffectPlays(const std::string& clip) {
        int n = 0;
        for (const auto& p : game.tw.Audio().Plays()) n += p.clip == clip && p.channel == AudioManager::kEffect;
        return n;
    }
    RunningGame game;
    GameRoot* root = nullptr;
};

// Uses plain TEST and its own game because the fixture would store the tutorial key. The stored
// level counts from 0 and is shown one higher, so the default level 0 reads 1, and 0/10 is no
// experience out of the first level's width of 10.
TEST(EconomyDefaults, AnEmptyStoreShowsFiveHundredCoinsLevelOneAndNoExperience) {
    RunningGame game;
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(game.root->coinTxt->GetText(), "500");
    EXPECT_EQ(game.root->playerLevelTxt->GetText(), "1");
    EXPECT_EQ(game.root->expUpdateTxt->GetText(), "0/10");
    EXPECT_FALSE(game.root->isGameReady || game.root->isOpenMerge || game.root->isOpenClick);
}

// The counters repeat their last read while the store is unwritten: through random writes,
// deletes, wipes and a replaced store, each get still gives what the store itself holds.
TEST_F(EconomyTest, CountersAlwaysMatchTheStoreThroughRandomChanges) {
    World& world = game.tw.GetWorld();
    const std::vector<IntKey> counters = {keys::kCoin, keys::kExp, keys::kPlayerLevel};
    // The fixed seed repeats the same sequence on each run with the same standard library, so the
    // step number in a failure message can be reproduced.
    std::mt19937 random(99);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    for (int step = 0; step < 600; ++step) {
        // Fetched again in each step because case 6 swaps the shared pointer. A reference kept
        // from an earlier step could point into a store that has been destroyed.
        KeyValueStore& store = *world.services.store;
        const IntKey key = counters[static_cast<size_t>(pick(3))];
        switch (pick(8)) {
            case 0: store.SetInt(key.name, pick(1000)); break;
            case 1: store.DeleteKey(key.name); break;
            // Text under a number's key: the counter has to agree with whatever GetInt makes of
            // it, default or not.
            case 2: store.SetString(key.name, "not a number"); break;
            // A write to an unrelated key changes the store but must leave the three counters as
            // they were.
            case 3: store.SetInt("merged_other", pick(10)); break;
            case 4: root->SetCoin(pick(1000)); break;
            case 5:
                // The second draw keeps wipes rare: 1/8 times 1/10 per step gives about 7 in 600
                // steps, so values have time to build up in between.
                if (pick(10) == 0) store.DeleteAll();
                break;
            case 6:
                if (pick(20) == 0) {
                    auto fresh = std::make_shared<MemoryKeyValueStore>();
                    // The new store holds just this one key, so the other two counters must drop
                    // to their defaults instead of repeating what the replaced store held.
                    fresh->SetInt(key.name, pick(1000));
                    world.services.store = fresh;
                }
                break;
            default: break;  // reads only
        }
        // Frames run in about a quarter of the steps, so the reads below are checked both straight
        // after a change and after the game has had a frame to react.
        if (pick(4) == 0) game.tw.StepFrames(1);
        // Not the reference from the top of the loop: after case 6 that one belongs to the
        // replaced store.
        const KeyValueStore& now = *world.services.store;
        ASSERT_EQ(root->Coin(), now.GetInt(keys::kCoin.name, keys::kCoin.defaultValue)) << "step " << step;
        ASSERT_EQ(root->Exp(), now.GetInt(keys::kExp.name, keys::kExp.defaultValue)) << "step " << step;
        ASSERT_EQ(root->PlayerLevel(), now.GetInt(keys::kPlayerLevel.name, keys::kPlayerLevel.defaultValue))
            << "step " << step;
    }
}

TEST_F(EconomyTest, CountersReadTheStoreOnEveryGet) {
    game.tw.Store().SetInt("merged_coin", 77);
    game.tw.Store().SetInt("merged_exp", 12);
    game.tw.Store().SetInt("merged_player_level", 1);
    EXPECT_EQ(root->Coin(), 77);
    EXPECT_EQ(root->Exp(), 12);
    EXPECT_EQ(root->PlayerLevel(), 1);
    // A direct store write does not go through SetCoin or SetExp, so the labels are brought up to
    // date by this refresh. With widths 10 and 20, a total of 12 is 2 into stored level 1, hence
    // 2/20 under a badge of 2.
    root->UpdateUI();
    EXPECT_EQ(root->coinTxt->GetText(), "77");
    EXPECT_EQ(root->playerLevelTxt->GetText(), "2");
    EXPECT_EQ(root->expUpdateTxt->GetText(), "2/20");
}

// The roll goes down from the default 500 to 400. At 0.5 seconds the label must lie strictly
// between the two, and at 1.1 seconds it is past the end of the one-second roll.
TEST_F(EconomyTest, CoinLabelRollsToTheNewCountOverOneSecondWhileTheStoreChangesAtOnce) {
    root->SetCoin(400);
    EXPECT_EQ(game.tw.Store().GetInt("merged_coin"), 400);
    game.tw.StepSeconds(0.5);
    int halfway = std::stoi(root->coinTxt->GetText());
    EXPECT_LT(halfway, 500);
    EXPECT_GT(halfway, 400);
    game.tw.StepSeconds(0.6);
    EXPECT_EQ(root->coinTxt->GetText(), "400");
}

// The counters read at a glance: grouped coins, shortened past seven digits, and "MAX" over a full
// bar at the last level instead of experience past the level's width.
TEST(EconomyCounters, CoinsAreGroupedAndTheLastLevelReadsMaxOverAFullBar) {
    RunningGame game;
    game.tw.Store().SetInt("tutorial_show", 1);
    game.tw.Store().SetInt("merged_coin", 1234567);
    // Stored levels count from 0, so 24 is shown as 25.
    game.tw.Store().SetInt("merged_player_level", 24);
    game.tw.Store().SetInt("merged_exp", 123640);
    ASSERT_TRUE(game.Start());
    GameRoot* root = game.root;
    EXPECT_EQ(root->coinTxt->GetText(), "1,234,567");
    EXPECT_EQ(root->playerLevelTxt->GetText(), "25");
    EXPECT_EQ(root->expUpdateTxt->GetText(), "MAX");
    EXPECT_FLOAT_EQ(root->expProgressBar->Progress(), 1.0f);

    root->SetExp(123700);  // more experience at the top: the bar stays full
    // Eight digits is one more than the grouped form takes: 12,345,678 is 12.345678 million, shown
    // rounded to two decimals as 12.35m.
    root->SetCoin(12345678);
    // Longer than the one-second roll, so the coin label has reached its end value before it is
    // read.
    game.tw.StepSeconds(1.1);
    root->UpdateUI();
    EXPECT_FLOAT_EQ(root->expProgressBar->Progress(), 1.0f);
    EXPECT_EQ(root->expUpdateTxt->GetText(), "MAX");
    EXPECT_EQ(root->coinTxt->GetText(), "12.35m");

    game.tw.Store().SetInt("merged_player_level", 23);  // one level below still counts
    game.tw.Store().SetInt("merged_exp", 30000);
    root->UpdateUI();
    EXPECT_NE(root->expUpdateTxt->GetText(), "MAX");
}

TEST_F(EconomyTest, ExperienceWithinALevelFillsWithoutTheLevelUpSound) {
    // Written past SetExp so that nothing animates yet; it only fixes where the bar starts. The
    // fill then runs from 2 of 10 to 6 of 10, which is the 0.6 expected below.
    game.tw.Store().SetInt("merged_exp", 2);
    root->SetExp(6);
    game.tw.StepSeconds(1.1);
    EXPECT_FLOAT_EQ(root->expProgressBar->Progress(), 0.6f);
    EXPECT_EQ(EffectPlays("levelup"), 0);
    EXPECT_EQ(game.tw.Store().GetInt("merged_exp"), 6);
}

TEST_F(EconomyTest, CrossingALevelWrapsTheBarAndCelebratesOnceWhenTheBarIsFull) {
    // 5 of 10 is half the bar; 12 is 2 of 20 into level 1: the bar fills up, then restarts.
    game.tw.Store().SetInt("merged_exp", 5);
    root->SetExp(12);
    root->SetPlayerLevel(1);
    root->UpdateUI();
    // First segment: (1 - 0.5) / (0.1 + 1 - 0.5) of a second, about 50 frames; the labels count
    // up with it in the old level and the banner waits for the bar to be full.
    int frames = 0;
    float last = 0.5f;
    // The limit ends the loop if the bar never wraps. It is far above the expected 50 frames, so
    // the EXPECT_NEAR on frames then fails instead of the test hanging.
    for (; frames < 120; ++frames) {
        game.tw.StepFrames(1);
        const float now = root->expProgressBar->Progress();
        // Within a segment the bar only grows, so a smaller value marks the restart in the new
        // level. The break comes before the increment, so frames leaves out the wrapping frame
        // itself.
        if (now < last) break;  // wrapped
        last = now;
        // At exactly 1 the labels may already have turned to the new level, so the old level's
        // texts are checked only below a full bar. A bar at 0.72 must read 7/10, since the label
        // rounds to the nearest whole point.
        if (now < 1) {
            EXPECT_EQ(root->playerLevelTxt->GetText(), "1") << "frame " << frames;
            EXPECT_EQ(root->expUpdateTxt->GetText(), fmt::format("{}/10", std::lround(now * 10))) << "frame " << frames;
            EXPECT_FALSE(root->levelUpBanner->IsShown()) << "frame " << frames;
        }
    }
    EXPECT_GT(last, 0.99f);
    // 0.5 / 0.6 of a second at 60 frames per second is 50 frames; two frames either way allow for
    // rounding at the ends.
    EXPECT_NEAR(frames, 0.5 / 0.6 * 60, 2);
    EXPECT_TRUE(root->levelUpBanner->IsShown());
    EXPECT_EQ(root->levelUpBanner->ShownLevel(), 2);
    EXPECT_EQ(root->playerLevelTxt->GetText(), "2") << "the badge turns with the bar";
    game.tw.StepSeconds(0.3);
    // The second segment stops at 2 of 20, which is 0.1.
    EXPECT_FLOAT_EQ(root->expProgressBar->Progress(), 0.1f);
    EXPECT_EQ(root->expUpdateTxt->GetText(), "2/20");
    int heard = 0;
    for (const auto& p : game.tw.Audio().Plays()) {
        if (p.clip == "levelup") {
            ++heard;
            EXPECT_EQ(p.channel, AudioManager::kOverlay) << "beside the reward's sound, not over it";
        }
    }
    EXPECT_EQ(heard, 1);
    game.tw.StepSeconds(3);
    EXPECT_FALSE(root->levelUpBanner->IsShown()) << "it goes by itself";
}

// However the bar's animations overlap with refreshes and with each other, the labels end on the stored values.
TEST_F(EconomyTest, OverlappingBarAnimationsLandTheLabelsOnTheStoredValues) {
    game.tw.Store().SetInt("merged_exp", 5);
    root->SetExp(12);
    root->SetPlayerLevel(1);
    // Ten frames is well inside the first segment of about 50, so both the refresh and the next
    // SetExp meet a bar that is still filling in the old level.
    game.tw.StepFrames(10);
    root->UpdateUI();
    EXPECT_EQ(root->playerLevelTxt->GetText(), "1") << "a refresh mid-fill leaves the labels to the bar";
    // Raises the target while the first animation still runs. The end is then 14 - 10 = 4 into a
    // level of width 20, not the 2/20 the first call was heading for.
    root->SetExp(14);
    game.tw.StepFrames(20);
    root->UpdateUI();
    game.tw.StepSeconds(1.2);
    EXPECT_EQ(root->playerLevelTxt->GetText(), "2");
    EXPECT_EQ(root->expUpdateTxt->GetText(), "4/20");
    root->SetExp(20);  // within the level: the label counts up with the bar
    game.tw.StepSeconds(0.5);
    const std::string midway = root->expUpdateTxt->GetText();
    EXPECT_NE(midway, "4/20");
    EXPECT_NE(midway, "10/20");
    game.tw.StepSeconds(0.6);
    EXPECT_EQ(root->expUpdateTxt->GetText(), "10/20");
}

// What the banner lists is what the new level brings: its guests' faces and the cells whose price now shows.
TEST_F(EconomyTest, TheLevelUpBannerShowsTheNewGuestAndTheCellNowForSale) {
    // One row per level-up: the total before and after, and what the banner must then list. 5 to
    // 12 crosses the first threshold at 10; 15 to 31 crosses the second at 10 + 20 = 30.
    struct Case {
        int fromExp, toExp;  // the fixture's levels are 10, 20, 35, ... wide
        int level;           // as shown
        bool face;
        bool cell;
    };
    // Level 1 (shown 2) brings no guest and cell 1,1; level 2 brings the rabbit and cell 1,2.
    const Case cases[] = {{5, 12, 2, false, true}, {15, 31, 3, true, true}};
    for (const Case& c : cases) {
        game.tw.Store().SetInt("merged_exp", c.fromExp);
        // SetPlayerLevel is not called, so the banner's level has to follow from the experience
        // total rather than from the stored level.
        root->SetExp(c.toExp);
        game.tw.StepSeconds(1.05);
        ASSERT_TRUE(root->levelUpBanner->IsShown()) << c.level;
        EXPECT_EQ(root->levelUpBanner->ShownLevel(), c.level);
        EXPECT_EQ(root->levelUpBanner->guestRow->ActiveSelf(), c.face) << c.level;
        // The face sprite is checked only when the level brings a guest; otherwise the row is
        // hidden and its sprite does not matter.
        if (c.face) {
            EXPECT_EQ(root->levelUpBanner->guestFace->GetSprite()->name, "guest_rabbit_face");
        }
        EXPECT_EQ(root->levelUpBanner->cellRow->ActiveSelf(), c.cell) << c.level;
        EXPECT_EQ(root->levelUpBanner->badgeLevel->GetText(), std::to_string(c.level));
        // Lets this banner go away by itself, so the next case cannot pass on a banner left over
        // from this one.
        game.tw.StepSeconds(3);
    }
}

TEST(RewardBurst, TheBurstGrowsWithTheAmountAndNeverShowsFewerThanTheCountedIcons) {
    const std::pair<int, int> coins[] = {{0, 0},   {-5, 0},  {5, 3},     {10, 4},      {25, 5},         {50, 6},
                                         {100, 7}, {300, 8}, {1000, 10}, {100000, 14}, {2147483647, 14}};
    for (auto [amount, icons] : coins) {
        EXPECT_EQ(BurstIconCount(amount, GameRoot::kCoinBurstUnit, GameRoot::kCoinBurstCap), icons) << amount;
        // Zero and negative amounts are left out of the comparison: the banded count falls back to
        // 5 icons there, while the burst shows none.
        if (amount > 0) {
            EXPECT_GE(icons, GameRoot::GetFlyCoinCount(amount)) << amount;
        }
    }
    EXPECT_EQ(BurstIconCount(3, GameRoot::kExpBurstUnit, GameRoot::kExpBurstCap), 3);
    EXPECT_EQ(BurstIconCount(50, GameRoot::kExpBurstUnit, GameRoot::kExpBurstCap), 7);
}

TEST_F(EconomyTest, FlyingIconsStartOnScreenAndEachLandingPopsTheCounterIcon) {
    for (GameObject* target : {root->coinIcon.Get(), root->expIcon.Get()}) {
        GameObject* prefab = target == root->coinIcon.Get() ? root->coinPrefab.Get() : root->expPrefab.Get();
        const size_t before = root->canvas->ChildCount();
        // The returned 1.4 is a time in seconds. It stays the same for 0 icons, as the last check
        // of this test shows.
        EXPECT_FLOAT_EQ(root->DoExpCoinFlyAnimation(prefab, target, 5), 1.4f);
        ASSERT_EQ(root->canvas->ChildCount(), before + 5);
        // Early enough that all five icons are still in flight, so their positions can be read.
        game.tw.StepSeconds(0.35);
        Camera* camera = Camera::Main(game.tw.GetWorld());
        const Vec2 view = camera->ViewSize();
        // New icons are appended to the canvas, so they sit at the five indexes from the old child
        // count on.
        for (size_t i = before; i < before + 5; ++i) {
            Vec3 p = root->canvas->Child(i)->Position();
            // ViewSize spans the whole view, so half of it is the reach from the centre. The extra
            // 0.3 keeps an icon's middle away from the side edges.
            EXPECT_LE(std::abs(p.x), view.x / 2 - 0.3f) << target->Name() << " icon " << i - before;
            EXPECT_LE(std::abs(p.y), view.y / 2) << target->Name();
        }
        auto* pop = target->GetComponent<UiAnimation>();
        ASSERT_NE(pop, nullptr);
        EXPECT_FALSE(pop->IsPlaying("Popup"));
        game.tw.StepSeconds(1.1);
        // 1.45 seconds have passed by now, just after the flight time, so either the last pop
        // still plays or the icons are already gone.
        EXPECT_TRUE(pop->IsPlaying("Popup") || root->canvas->ChildCount() == before);
        game.tw.StepFrames(1);
        EXPECT_EQ(root->canvas->ChildCount(), before) << "every icon is gone after its flight";
        EXPECT_TRUE(target->ActiveSelf());
    }
    EXPECT_FLOAT_EQ(root->DoExpCoinFlyAnimation(root->coinPrefab.Get(), root->coinIcon.Get(), 0), 1.4f);
}

TEST_F(EconomyTest, RewardSoundsTheWinAtOneFifthOfASecondAndPaysAfterTheFlights) {
    // One point below the first threshold of 10, so even a single point of experience from the
    // reward raises the level.
    game.tw.Store().SetInt("merged_exp", 9);
    game.tw.Store().SetInt("level_num", 0);
    ASSERT_TRUE(root->requestBar);
    // Read before the request is finished, so the expected payment does not depend on what
    // finishing does to the bar.
    auto [barCoin, barExp] = root->requestBar->GetBarCoinAndExp();
    const int paid = root->mGuestRoot ? root->mGuestRoot->getCoinAdditionResult(barCoin, barExp) : barCoin;
    const int coinsBefore = root->Coin();
    root->DoFinishRequest();
    // The steps add up to 0.15, 0.25, 1.25 and 1.45 seconds. The win sound must fall between the
    // first two and the payment between the last two.
    game.tw.StepSeconds(0.15);
    EXPECT_EQ(EffectPlays("gold_win"), 0);
    game.tw.StepSeconds(0.1);
    EXPECT_EQ(EffectPlays("gold_win"), 1);
    game.tw.StepSeconds(1.0);
    EXPECT_EQ(EffectPlays("gold_get"), 0);
    EXPECT_EQ(root->Coin(), coinsBefore) << "nothing is paid before the icons arrive";
    game.tw.StepSeconds(0.2);
    EXPECT_EQ(EffectPlays("gold_get"), 1);
    EXPECT_EQ(root->Coin(), coinsBefore + paid);
    EXPECT_EQ(root->Exp(), 9 + barExp);
    const int level = root->GetPlayerLevelFromExp(9 + barExp);
    EXPECT_EQ(root->PlayerLevel(), level);
    EXPECT_TRUE(game.SentEventWith(fmt::format(R"({{"level_num":{}}})", level)));
    EXPECT_TRUE(game.SentEventWith(fmt::format(R"({{"getgold_num":{}}})", paid)));
    EXPECT_TRUE(game.SentEventWith(R"({"complete_num":1})"));
    EXPECT_TRUE(game.SentEventWith(R"(["get_gold",{"way1":0}])"));
}

TEST_F(EconomyTest, LevelNumIsSentAfterEveryReward) {
    game.tw.Store().SetInt("merged_exp", 0);
    for (int i = 0; i < 2; ++i) {
        root->StartRoutine(root->DoFinishRequestRoutine());
        // Longer than the whole reward, so the first routine has paid and sent its events before
        // the second starts.
        game.tw.StepSeconds(1.5);
    }
    int sent = 0;
    for (const auto& e : game.events) sent += e.args.find("\"level_num\"") != std::string::npos;
    EXPECT_EQ(sent, 2);
}

TEST_F(EconomyTest, HighestPieceLevelIsReportedWhenItIsNotBelowTheStoredOne) {
    game.tw.Store().SetInt("maxfood_num", 3);
    // The last argument is the piece's level. The board's highest is 2, below the stored 3, so
    // nothing may be sent; the level 3 piece added later equals the stored value, which is enough.
    root->CreateFoodItem(0, 0, 0, 2);
    root->TrackMaxFoodLevel();
    EXPECT_FALSE(game.SentEventWith("maxfood_num"));
    root->CreateFoodItem(0, 1, 0, 3);
    root->TrackMaxFoodLevel();
    root->TrackMaxFoodLevel();
    int sent = 0;
    for (const auto& e : game.events) sent += e.args == R"([{"maxfood_num":3}])";
    EXPECT_EQ(sent, 2) << "an unchanged maximum is sent again";
}

TEST_F(EconomyTest, DropOnAnEmptyCellMovesThePieceThereAndSavesTheMoveAtOnce) {
    FoodItem* food = root->CreateFoodItem(0, 0, 0, 1);
    root->UpdateUI();
    // Taken after a refresh with the piece still in column 0, so the difference found later comes
    // from the move.
    const std::string saved = game.SavedFile();
    root->FlyToChecker(food, root->checkerItems[0][2]->Owner());
    // Slots, object name and parent are checked before any frame is stepped: the move is complete
    // on the board at once, and only the slide to the cell's middle takes time.
    EXPECT_EQ(root->foodItems[0][2].Get(), food);
    EXPECT_FALSE(root->foodItems[0][0]);
    EXPECT_EQ(food->Owner()->Name(), "0_2");
    EXPECT_EQ(food->Owner()->Parent(), root->foodContainers[2].Get());
    game.tw.StepSeconds(0.15);
    EXPECT_EQ(food->Owner()->LocalPosition(), Vec3(0, 0, 0));
    EXPECT_EQ(game.PlaysOf("food_down"), 1);
    EXPECT_NE(game.SavedFile(), saved);
    EXPECT_NE(game.SavedFile().find(R"("row":0,"col":2)"), std::string::npos) << "no refresh needed";

    // Onto an occupied cell: back home, nothing changes.
    FoodItem* other = root->CreateFoodItem(1, 0, 0, 4);
    root->FlyToChecker(other, root->checkerItems[0][2]->Owner());
    EXPECT_EQ(root->foodItems[1][0].Get(), other);
    EXPECT_EQ(root->foodItems[0][2].Get(), food);
}

TEST_F(EconomyTest, FeedingLogsTheLevelAndTakesThePieceOffTheBoard) {
    FoodItem* food = root->CreateFoodItem(1, 3, 0, 4);
    root->DoEatAction(food);
    // No frame has run since DoEatAction, so the slot must be emptied within the call itself.
    EXPECT_FALSE(root->foodItems[1][3]);
    EXPECT_TRUE(game.SentEventWith(R"(["sale_food",{"foodID":4}])"));
}

}  // namespace
}  // namespace snackboard
