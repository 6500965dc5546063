// Coins, experience and prices at the ends of an int: every sale, reward and purchase stays in 0 to 2147483647.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "core/game_root.h"
#include "engine/box_area.h"
#include "engine/game_object.h"
#include "engine/key_value_store.h"
#include "engine/text.h"
#include "engine/world.h"
#include "kitchen/purchase_bar.h"
#include "kitchen/request_bar.h"
#include "pieces/checker.h"
#include "pieces/food_item.h"
#include "support/running_game.h"
#include "util/number_text.h"

namespace snackboard {
namespace {

using testing::RunningGame;

// Prices, stored totals and an unlock level are set to this value, so that one more coin, point or
// level no longer fits in an int.
constexpr int kMax = std::numeric_limits<int>::max();
// It has no positive counterpart in an int: its negation is 2147483648, one above kMax. A price of
// kMin therefore breaks code that flips the sign or subtracts it from the purse.
constexpr int kMin = std::numeric_limits<int>::min();

// The bin finds the piece through the physics, so the pointer waits there for a fixed step. The
// second DragTo lets the drag notice the contact before the release.
void SellToTheBin(RunningGame& game, int row, int col) {
    const Vec2 bin = game.root->recycleCollider->Owner()->Position().XY();
    game.tw.Press(game.Cell(row, col));
    game.tw.DragTo(bin);
    game.tw.HoldUntilFixedStep();
    game.tw.DragTo(bin);
    game.tw.Release(bin);
}

// The request bar asks for two foods of level 2, each worth what the case says.
void TwoRequestsWorth(GameRoot& root, int coins, int exp) {
    // The worth is changed before ResetBar at the end, so the new requests are made from the
    // changed entry.
    root.foodInfoList[2].coins = coins;
    root.foodInfoList[2].exp = exp;
    RequestInfo row;
    // Equal low and high bounds leave nothing to chance: two requests, both of level 2.
    row.reqCountLow = row.reqCountHigh = 2;
    row.reqLevelLow = row.reqLevelHigh = 2;
    row.reqLimit = 99;
    // The same row stands at each index, so the player's level, which follows from the stored
    // experience, cannot change what is asked.
    root.requestInfoList.assign(root.levelInfoList.size(), row);
    root.requestBar->ResetBar();
}

// Pays out without feeding a guest, then lets 1.6 seconds pass so that a payment made after the
// call has arrived too.
void Reward(RunningGame& game) {
    game.root->DoFinishRequest();
    game.tw.StepSeconds(1.6);
}

TEST(BoundedEconomy, SalesRewardsAndPurchasesStayBetweenZeroAndTheLargestInt) {
    struct Case {
        const char* what;
        int coins;  // stored before
        int exp;
        std::function<void(RunningGame&)> act;
        int coinsAfter;
        int expAfter;
    };
    const Case cases[] = {
        {"a piece worth the most an int holds sold into a full purse", kMax, 0,
         [](RunningGame& g) {
             // The bin pays about half, here some 1073741823 coins, on top of a purse that is
             // already full.
             g.root->foodInfoList[3].coins = kMax;
             g.root->CreateFoodItem(0, 0, 0, 3);
             SellToTheBin(g, 0, 0);
         },
         kMax, 0},
        {"a piece of negative worth sells for nothing", 700, 0,
         [](RunningGame& g) {
             // Half of -900 would take the purse from 700 to 250 if it were paid as it stands.
             g.root->foodInfoList[3].coins = -900;
             g.root->CreateFoodItem(0, 0, 0, 3);
             SellToTheBin(g, 0, 0);
         },
         700, 0},
        {"a reward one short of the largest experience", 10, kMax - 1,
         [](RunningGame& g) {
             // Coins go from 10 to 10 + 2 * 5 = 20. Experience would pass the end by 5, since kMax
             // - 1 + 2 * 3 is kMax + 5, and stops at kMax.
             TwoRequestsWorth(*g.root, 5, 3);
             Reward(g);
         },
         20, kMax},
        {"two foods of two billion coins each", 500, 0,
         [](RunningGame& g) {
             // The two worths alone make 4000000000, so the sum overflows an int even before the
             // stored 500 is added.
             TwoRequestsWorth(*g.root, 2000000000, 1);
             Reward(g);
         },
         kMax, 2},
        {"foods of negative worth take nothing away", 500, 40,
         [](RunningGame& g) {
             // Added as they are, they would leave 500 - 600 = -100 coins and 40 - 60 = -20
             // experience.
             TwoRequestsWorth(*g.root, -300, -30);
             Reward(g);
         },
         500, 40},
        {"a cell priced at the smallest int is free, not a payment", 777, 0,
         [](RunningGame& g) {
             // Index 5 is the cell at row 1, column 1, as 1 * 4 + 1 = 5. The unlock level of 0
             // leaves the price as the only condition in play.
             g.root->checkerInfoList[5]->unlockCoin = kMin;
             g.root->checkerInfoList[5]->unlockLevel = 0;
             g.root->UpdateUI();
             EXPECT_EQ(g.root->checkerItems[1][1]->unlockCoinTxt->GetText(), "0金币");
             g.root->checkerItems[1][1]->OnClickCheckBtn();
             EXPECT_FALSE(g.root->checkerInfoList[5]->isLocked);
         },
         777, 0},
        {"a kitchen food of negative worth is free, not a payment", 1500000000, 0,
         [](RunningGame& g) {
             // Subtracting this price would give 3647483647, beyond an int.
             g.root->foodInfoList[0].coins = -2147483647;
             g.root->purchaseBar->OnClickPurchaseBtn();
         },
         1500000000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunningGame game;
        // The store is filled before Start, so the game comes up with these totals and past the
        // tutorial.
        game.tw.Store().SetInt("tutorial_show", 1);
        game.tw.Store().SetInt("merged_coin", c.coins);
        game.tw.Store().SetInt("merged_exp", c.exp);
        ASSERT_TRUE(game.Start());
        if (game.root->purchaseBar) game.root->purchaseBar->SetEnabled(false);
        c.act(game);
        game.tw.StepSeconds(1.1);
        EXPECT_EQ(game.root->Coin(), c.coinsAfter);
        EXPECT_EQ(game.root->Exp(), c.expAfter);
        // The expected text comes from the same formatter the counter uses, so the check is about
        // the number and not its notation.
        EXPECT_EQ(game.root->coinTxt->GetText(), CoinCounterText(c.coinsAfter)) << "the label shows what is stored";
    }
}

TEST(BoundedEconomy, ACellUnlockingAtTheLargestLevelShowsItWithoutWrapping) {
    RunningGame game;
    game.tw.Store().SetInt("tutorial_show", 1);
    ASSERT_TRUE(game.Start());
    // The label shows the stored level plus one, here 2147483648, which needs a type wider than
    // int. Index 11 is row 2, column 3.
    game.root->checkerInfoList[11]->unlockLevel = kMax;
    game.root->UpdateUI();
    EXPECT_EQ(game.root->checkerItems[2][3]->unlockLevelTxt->GetText(), "Lv2147483648解锁");
}

}  // namespace
}  // namespace snackboard
