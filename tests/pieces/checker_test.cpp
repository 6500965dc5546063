// A board cell: its prompts by level, and buying it through its button on the real scene.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <random>

#include "core/game_root.h"
#include "engine/box_area.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/text.h"
#include "engine/ui_animation.h"
#include "pieces/checker.h"
#include "pieces/food_item.h"
#include "support/running_game.h"

namespace snackboard {
namespace {

using testing::RunningGame;

// Runs one locked cell of the real scene through its two prompts and its purchase. Start stores
// coins and player level before the game starts, then takes cell (1, 1). Purchases are made by
// tapping the button's position, and their effects are read from the cell, the board, the coins,
// the sounds, the sent events and the saved file.
class CheckerTest : public ::testing::Test {
protected:
    // Returns void because the ASSERT macros need that; a failure in here ends only this helper.
    void Start(int coins, int level) {
        game.tw.Store().SetInt("tutorial_show", 1);
        game.tw.Store().SetInt("merged_coin", coins);
        game.tw.Store().SetInt("merged_player_level", level);
        ASSERT_TRUE(game.Start());
        cell = game.root->checkerItems[1][1].Get();  // 100 coins from level 1 (shown 2), spawns level 1
        ASSERT_NE(cell, nullptr);
    }
    void TapUnlock() { game.tw.Tap(cell->unlockButton->Owner()->Position().XY()); }

    RunningGame game;
    Checker* cell = nullptr;
};

TEST_F(CheckerTest, BelowTheLevelOnlyTheLevelPromptShowsAndTheButtonCannotBeReached) {
    // Coins are plentiful, so the level alone keeps the cell shut.
    Start(5000, 0);
    EXPECT_TRUE(cell->unlockLevel->ActiveSelf());
    EXPECT_FALSE(cell->unlockCoin->ActiveSelf());
    // Shown levels start at 1 while stored ones start at 0, so a stored unlock level of 1 reads
    // Lv2.
    EXPECT_EQ(cell->unlockLevelTxt->GetText(), "Lv2解锁");
    EXPECT_FALSE(cell->collider->Enabled());
    TapUnlock();
    EXPECT_TRUE(cell->info->isLocked);
    EXPECT_EQ(game.root->Coin(), 5000);
}

TEST_F(CheckerTest, BuyingWithExactlyThePriceOpensTheCellAndPopsItsPiece) {
    // Price and coins are both 100, so the purchase must go through and leave 0.
    Start(100, 1);
    EXPECT_TRUE(cell->unlockCoin->ActiveSelf());
    EXPECT_EQ(cell->unlockCoinTxt->GetText(), "100金币");
    TapUnlock();
    EXPECT_FALSE(cell->info->isLocked);
    EXPECT_EQ(game.root->Coin(), 0);
    // The prompts change in the same frame; the counter rolls down over the next second.
    EXPECT_FALSE(cell->unlockCoin->ActiveSelf());
    EXPECT_FALSE(cell->lockImg->Owner()->ActiveSelf());
    EXPECT_TRUE(cell->collider->Enabled());
    FoodItem* piece = game.root->foodItems[1][1].Get();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->info.type, 0);
    EXPECT_EQ(piece->info.level, cell->info->spawnFoodId);
    // A piece from a bought cell pops up in place instead of flying in from the kitchen.
    EXPECT_TRUE(piece->animator->IsPlaying("Popup"));
    EXPECT_EQ(game.PlaysOf("unlock"), 1);
    EXPECT_TRUE(game.SentEventWith(R"([{"usegold_num":100}])"));
    EXPECT_TRUE(game.SentEventWith(R"([{"room_num":1}])"));
    EXPECT_TRUE(game.SentEventWith(R"(["use_gold",{"way2":1}])"));
    EXPECT_TRUE(game.SentEventWith(R"(["unlock_room",{"roomID":"1_1"}])"));
    // Just past the one second the counter needs to roll down; earlier it could still show a
    // number in between.
    game.tw.StepSeconds(1.1);
    EXPECT_EQ(game.root->coinTxt->GetText(), "0");
    const std::string saved = game.SavedFile();
    // The saved cell keeps its level, price and piece level; only the lock changes.
    EXPECT_NE(saved.find(R"({"isLocked":false,"unlockLevel":1,"unlockCoin":100,"spawnFoodId":1})"), std::string::npos);
    EXPECT_NE(saved.find(R"("row":1,"col":1)"), std::string::npos);
}

TEST_F(CheckerTest, OneCoinShortDoesNothingAtAll) {
    Start(99, 1);
    // Counted right before the tap, so sounds and events from the start are left out.
    const size_t plays = game.tw.Audio().Plays().size();
    const size_t events = game.events.size();
    TapUnlock();
    EXPECT_TRUE(cell->info->isLocked);
    EXPECT_EQ(game.root->Coin(), 99);
    EXPECT_FALSE(game.root->foodItems[1][1]);
    EXPECT_EQ(game.tw.Audio().Plays().size(), plays);
    EXPECT_EQ(game.events.size(), events);
}

// The prompts keep their last text while their numbers stay: through price and level changes and
// labels written by something else, every refresh must leave the texts a fresh format gives.
TEST_F(CheckerTest, PromptTextsFollowEveryChangeOfPriceLevelAndLabel) {
    Start(5000, 0);
    // A fixed seed repeats the same 200 rounds on each run, so the round printed by a failure can
    // be reached again.
    std::mt19937 random(9);
    for (int round = 0; round < 200; ++round) {
        // Prices run from 0 to 150 in steps of 50 and levels from 0 to 2, so values often repeat.
        // Overwriting a label while its number stays catches a refresh that compares numbers only,
        // and the default case refreshes with nothing changed.
        switch (random() % 5) {
            case 0: cell->info->unlockCoin = static_cast<int>(random() % 4) * 50; break;
            case 1: cell->info->unlockLevel = static_cast<int>(random() % 3); break;
            case 2: cell->unlockCoinTxt->SetText("?"); break;
            case 3: cell->unlockLevelTxt->SetText(random() % 2 ? "" : "Lv1解锁"); break;
            default: break;
        }
        cell->Refresh();
        ASSERT_EQ(cell->unlockCoinTxt->GetText(), fmt::format("{}金币", cell->info->unlockCoin)) << round;
        ASSERT_EQ(cell->unlockLevelTxt->GetText(), fmt::format("Lv{}解锁", cell->info->unlockLevel + 1)) << round;
    }
}

}  // namespace
}  // namespace snackboard
