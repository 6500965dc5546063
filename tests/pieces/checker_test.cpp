// A board cell: its prompts by level, and buying it through its button on the real scene.
#include "pieces/checker.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <random>

#include "core/game_root.h"
#include "engine/box_area.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/text.h"
#include "engine/ui_animation.h"
#include "pieces/food_item.h"
#include "support/running_game.h"

namespace snackboard {
namespace {

using testing::RunningGame;

// Runs one locked cell of the real board through its prompts, purchase and refresh. Tests pick
// their own coins and level, so there is no SetUp: each calls Start first, and cell stays null
// until then. The last-but-two case table builds its own games instead.
class CheckerTest : public ::testing::Test {
protected:
    // Coins and level are stored before the game starts, so it comes up with them. The level
    // counts from zero: a stored 1 meets the prompt that reads Lv2.
    void Start(int coins, int level) {
        game.tw.Store().SetInt("tutorial_show", 1);
        game.tw.Store().SetInt("merged_coin", coins);
        game.tw.Store().SetInt("merged_player_level", level);
        ASSERT_TRUE(game.Start());
        cell = game.root->checkerItems[1][1].Get();  // 100 coins from level 1 (shown 2), spawns level 1
        ASSERT_NE(cell, nullptr);
    }
    // Taps the button's place on the scene rather than calling its handler, so a button that is
    // hidden or covered does not react.
    void TapUnlock() { game.tw.Tap(cell->unlockButton->Owner()->Position().XY()); }

    RunningGame game;
    Checker* cell = nullptr;
};

TEST_F(CheckerTest, BelowTheLevelOnlyTheLevelPromptShowsAndTheButtonCannotBeReached) {
    // Plenty of coins but level 0 against a needed 1: the level is tested before the price, and
    // the money stays untouched.
    Start(5000, 0);
    EXPECT_TRUE(cell->unlockLevel->ActiveSelf());
    EXPECT_FALSE(cell->unlockCoin->ActiveSelf());
    EXPECT_EQ(cell->unlockLevelTxt->GetText(), "Lv2解锁");
    EXPECT_FALSE(cell->collider->Enabled());
    TapUnlock();
    EXPECT_TRUE(cell->info->isLocked);
    EXPECT_EQ(game.root->Coin(), 5000);
}

TEST_F(CheckerTest, BuyingWithExactlyThePriceOpensTheCellAndPopsItsPiece) {
    // The boundary case: 100 coins against a price of 100 must buy and leave 0, so the comparison
    // is "at least", not "more than".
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
    // The new piece stands at the same row and column as the cell, and its level comes from the
    // cell's spawnFoodId.
    FoodItem* piece = game.root->foodItems[1][1].Get();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->info.type, 0);
    EXPECT_EQ(piece->info.level, cell->info->spawnFoodId);
    EXPECT_TRUE(piece->animator->IsPlaying("Popup"));
    EXPECT_EQ(game.PlaysOf("unlock"), 1);
    EXPECT_TRUE(game.SentEventWith(R"([{"usegold_num":100}])"));
    EXPECT_TRUE(game.SentEventWith(R"([{"room_num":1}])"));
    EXPECT_TRUE(game.SentEventWith(R"(["use_gold",{"way2":1}])"));
    EXPECT_TRUE(game.SentEventWith(R"(["unlock_room",{"roomID":"1_1"}])"));
    // Just past the one-second roll. Coin() was already 0 right after the tap; only the label lags
    // behind.
    game.tw.StepSeconds(1.1);
    EXPECT_EQ(game.root->coinTxt->GetText(), "0");
    const std::string saved = game.SavedFile();
    // The save is searched as plain text, so the order of the fields counts. The unlockLevel in it
    // is the zero-based 1, not the 2 shown on the prompt.
    EXPECT_NE(saved.find(R"({"isLocked":false,"unlockLevel":1,"unlockCoin":100,"spawnFoodId":1})"), std::string::npos);
    EXPECT_NE(saved.find(R"("row":1,"col":1)"), std::string::npos);
}

TEST_F(CheckerTest, OneCoinShortBuysNothingAndOnlySaysNo) {
    Start(99, 1);
    // Sounds and events from starting up are counted first, so the checks below see only what the
    // tap adds: one sound and no event.
    const size_t plays = game.tw.Audio().Plays().size();
    const size_t events = game.events.size();
    const Vec3 rest = cell->unlockCoin->LocalPosition();
    TapUnlock();
    EXPECT_TRUE(cell->info->isLocked);
    EXPECT_EQ(game.root->Coin(), 99);
    EXPECT_FALSE(game.root->foodItems[1][1]);
    ASSERT_EQ(game.tw.Audio().Plays().size(), plays + 1);
    EXPECT_EQ(game.tw.Audio().Plays().back().clip, "nope");
    EXPECT_EQ(game.events.size(), events);
    // The price shakes and blinks red, then rests where it was in its short-of-coins colour.
    game.tw.StepSeconds(0.1);
    EXPECT_NE(cell->unlockCoin->LocalPosition(), rest);
    EXPECT_NE(cell->unlockCoinTxt->color, Checker::kPriceShort);
    game.tw.StepSeconds(0.7);
    EXPECT_EQ(cell->unlockCoin->LocalPosition(), rest);
    EXPECT_EQ(cell->unlockCoinTxt->color, Checker::kPriceShort);
}

// A cell whose level is reached says whether the coins suffice: green and glowing, or darker.
TEST_F(CheckerTest, APriceTheCoinsCoverGlowsGreenAndOneTheyDoNotIsDarker) {
    struct Case {
        int coins, level;
        bool priceShown, forSale;
    };
    // In order: level too low despite the coins, one coin short, exactly enough, and more than
    // enough. The price appears once the level is reached, whether or not it can be paid.
    const Case cases[] = {{5000, 0, false, false}, {99, 1, true, false}, {100, 1, true, true}, {5000, 1, true, true}};
    for (const Case& c : cases) {
        RunningGame run;
        run.tw.Store().SetInt("tutorial_show", 1);
        run.tw.Store().SetInt("merged_coin", c.coins);
        run.tw.Store().SetInt("merged_player_level", c.level);
        ASSERT_TRUE(run.Start());
        Checker* target = run.root->checkerItems[1][1].Get();
        EXPECT_EQ(target->unlockCoin->ActiveSelf(), c.priceShown) << c.coins << " " << c.level;
        EXPECT_EQ(target->IsForSale(), c.forSale) << c.coins << " " << c.level;
        EXPECT_EQ(target->saleGlow->Owner()->ActiveSelf(), c.forSale) << c.coins << " " << c.level;
        if (c.priceShown) {
            EXPECT_EQ(target->unlockCoinTxt->color, c.forSale ? Checker::kPriceForSale : Checker::kPriceShort);
        }
        if (c.forSale) {
            // The bounce needs time to grow, so the scale is read 0.3 s in, when it must have
            // passed 1.05.
            run.tw.StepSeconds(0.3);
            EXPECT_GT(target->unlockCoin->LocalScale().x, 1.05f) << "the price bounces";
        }
    }
    // Brightness tells the two apart as well as hue.
    auto luma = [](Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
    EXPECT_GT(luma(Checker::kPriceForSale) - luma(Checker::kPriceShort), 0.2f);
}

TEST_F(CheckerTest, SpendingBelowThePriceTakesTheCellOffSale) {
    Start(150, 1);
    ASSERT_TRUE(cell->IsForSale());
    // 60 is below the price of 100. Once UpdateUI has run, the cell must be off sale without a
    // frame having passed.
    game.root->SetCoin(60);
    game.root->UpdateUI();
    EXPECT_FALSE(cell->IsForSale());
    EXPECT_FALSE(cell->saleGlow->Owner()->ActiveSelf());
    game.tw.StepSeconds(2);
    EXPECT_EQ(cell->unlockCoin->LocalScale(), Vec3::One()) << "the bounce stops at rest";
}

// The prompts keep their last text while their numbers stay: through price and level changes and
// labels written by something else, every refresh must leave the texts a fresh format gives.
TEST_F(CheckerTest, PromptTextsFollowEveryChangeOfPriceLevelAndLabel) {
    Start(5000, 0);
    // The fixed seed gives the same sequence on each run, so a failing round number can be
    // reproduced.
    std::mt19937 random(9);
    for (int round = 0; round < 200; ++round) {
        switch (random() % 5) {
            // Prices are 0, 50, 100 or 150 and levels 0 to 2, so the same number often comes up
            // again and the kept text may be reused.
            case 0: cell->info->unlockCoin = static_cast<int>(random() % 4) * 50; break;
            case 1: cell->info->unlockLevel = static_cast<int>(random() % 3); break;
            // Overwrites the label while the number stays the same. A refresh that compared only
            // numbers would leave the "?" standing.
            case 2: cell->unlockCoinTxt->SetText("?"); break;
            // "Lv1解锁" is the right text for unlockLevel 0 and wrong for 1 and 2, so a plausible
            // label must be checked as well as an obviously foreign one.
            case 3: cell->unlockLevelTxt->SetText(random() % 2 ? "" : "Lv1解锁"); break;
            // Refreshes with nothing changed, which must leave both texts as they are.
            default: break;
        }
        cell->Refresh();
        ASSERT_EQ(cell->unlockCoinTxt->GetText(), fmt::format("{}金币", cell->info->unlockCoin)) << round;
        ASSERT_EQ(cell->unlockLevelTxt->GetText(), fmt::format("Lv{}解锁", cell->info->unlockLevel + 1)) << round;
    }
}

}  // namespace
}  // namespace snackboard
