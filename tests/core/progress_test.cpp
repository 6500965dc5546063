// Progress in the store: coins and board reach it in one commit, the counter and owed rewards come back at start.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/game_root.h"
#include "engine/log.h"
#include "engine/memory_key_value_store.h"
#include "guests/guest_controller.h"
#include "guests/guest_root.h"
#include "kitchen/purchase_bar.h"
#include "kitchen/request_bar.h"
#include "kitchen/request_item.h"
#include "pieces/checker.h"
#include "pieces/food_item.h"
#include "support/running_game.h"

namespace snackboard {
namespace {

using testing::RunningGame;

// What each commit made durable: the coins and the saved game's text together.
class RecordingStore : public MemoryKeyValueStore {
public:
    // Coins and board are kept as a pair so that a commit holding the new value of one and the old
    // value of the other can be told apart.
    struct Commit {
        int coin;
        std::string board;
    };
    std::vector<Commit> commits;
    // The values are read at the moment of the commit, so anything set after it shows up only in
    // the next entry. Coins never set are recorded as the key's default.
    bool Save() override {
        commits.push_back({GetInt(keys::kCoin.name, keys::kCoin.defaultValue), GetString(keys::kSavedGame)});
        return true;
    }
};

// Each change runs in a fresh game, and every commit it causes must equal the state before or the
// state after it as a whole. With 5000 coins and board A before, and fewer coins and board B
// after, a commit of fewer coins with board A fails.
TEST(Progress, EveryChangeOfCoinsAndBoardIsCommittedAsOneMoment) {
    struct Case {
        const char* what;
        std::function<void(GameRoot&)> change;
    };
    const Case cases[] = {
        {"a cell bought", [](GameRoot& root) { root.checkerItems[1][1]->OnClickCheckBtn(); }},
        {"a kitchen piece bought", [](GameRoot& root) { root.purchaseBar->OnClickPurchaseBtn(); }},
        {"a piece sold",
         [](GameRoot& root) {
             // The sale's own steps, as the release over the bin runs them.
             FoodItem* food = root.foodItems[0][0].Get();
             // The value is read from the piece's info here, before the piece's object is
             // destroyed below.
             root.SetCoin(root.Coin() + GameRoot::RecycleValue(food->info));
             // The cell lets go of the piece before the object is destroyed, so the board no
             // longer refers to it when the UI is updated.
             root.foodItems[0][0].Reset();
             root.GetWorld().Destroy(food->Owner());
             root.UpdateUI();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunningGame game;
        auto store = std::make_shared<RecordingStore>();
        // The store is swapped before the start, so the start's own saves are recorded too and
        // give the baseline below.
        game.tw.GetWorld().services.store = store;
        store->SetInt("tutorial_show", 1);
        // Level and coins are set high enough for both purchases to go through; the checks for a
        // changed coin count and board depend on that.
        store->SetInt("merged_player_level", 5);
        store->SetInt("merged_coin", 5000);
        ASSERT_TRUE(game.Start());
        // This is the piece that the sale case takes from cell 0, 0; the other cases get it as
        // well, so all start from the same board.
        game.root->CreateFoodItem(0, 0, 0, 3);
        game.root->UpdateUI();
        // The baseline is the last commit after the new piece is on the board. The list is then
        // cleared so that only commits caused by the change are judged.
        const RecordingStore::Commit before = store->commits.back();
        store->commits.clear();
        c.change(*game.root);
        // Two frames leave room for a save that is made in a later frame than the change itself.
        game.tw.StepFrames(2);
        const RecordingStore::Commit after{game.root->Coin(), game.root->LastSavedText()};
        // Both halves must differ, or a mixed commit would look like a whole one and the loop
        // below would prove nothing.
        ASSERT_NE(after.coin, before.coin);
        ASSERT_NE(after.board, before.board);
        ASSERT_FALSE(store->commits.empty());
        for (const auto& commit : store->commits) {
            const bool old = commit.coin == before.coin && commit.board == before.board;
            const bool now = commit.coin == after.coin && commit.board == after.board;
            EXPECT_TRUE(old || now) << "a commit with coins " << commit.coin << " and a board of neither moment";
        }
        // The loop also accepts commits that hold only the old state, so the last one is checked
        // to carry the new state.
        EXPECT_EQ(store->commits.back().coin, after.coin);
        EXPECT_EQ(store->commits.back().board, after.board);
    }
}

// The counter is the guest, its requests and the queue of special guests. It is restored as a
// whole or not at all: one part that does not fit drops the others too.
TEST(Progress, AStoredCounterComesBackUnlessItNoLongerFitsTheTables) {
    struct Case {
        const char* what;
        int guest;
        const char* requests;
        const char* queue;
        const char* warning;  // "" when the counter comes back
    };
    // Each request is written as [type, level, 0 or 1], the last being whether it is finished. The
    // first case has one finished and one open request and queues guest 101 twice, so both the
    // flags and the repeated entry must survive. Each other case breaks one part and leaves the
    // rest readable.
    const Case cases[] = {
        {"an order under way", 3, "[[0,2,1],[0,3,0]]", "[101,101]", ""},
        {"a guest the table lacks", 999, "[[0,2,0]]", "[]", "guest 999 is not in the guest table"},
        {"a food the table lacks", 3, "[[0,2,0],[0,99,0]]", "[]", "food 0_99"},
        {"a queued guest the table lacks", 3, "[[0,2,0]]", "[101,777]", "queued guest 777"},
        {"requests that do not read", 3, "[[0,2]]", "[]", "not [type, level, 0 or 1]"},
    };
    // Without a stored counter: the guest and the order a start draws.
    RunningGame plain;
    plain.tw.Store().SetInt("tutorial_show", 1);
    ASSERT_TRUE(plain.Start());
    // Comparing later starts with this guest relies on a start without a counter drawing the same
    // guest each time.
    const int drawnGuest = plain.root->mGuestRoot->curGuest->mGuestInfo.id;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunningGame game;
        game.tw.Store().SetInt("tutorial_show", 1);
        game.tw.Store().SetInt(keys::kCounterGuest, c.guest);
        game.tw.Store().SetString(keys::kCounterRequests, c.requests);
        game.tw.Store().SetString(keys::kSpecialGuestQueue, c.queue);
        // The capture begins before the start, because the warnings are written while the counter
        // is read.
        LogCapture log;
        ASSERT_TRUE(game.Start());
        GuestRoot& guests = *game.root->mGuestRoot;
        std::vector<int> queue;
        for (const GuestInfo* g : guests.mSpecialGuest) queue.push_back(g->id);
        if (*c.warning) {
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "no longer fits the tables")) << c.warning;
            EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning));
            EXPECT_EQ(guests.curGuest->mGuestInfo.id, drawnGuest) << "the scheduler starts as without one";
            // In the case with guest 777 the queue also names 101, which is in the table, and even
            // that entry must be gone.
            EXPECT_TRUE(queue.empty());
            for (const auto& item : game.root->requestBar->requestList) EXPECT_FALSE(item->isFinished);
        } else {
            EXPECT_EQ(guests.curGuest->mGuestInfo.id, c.guest);
            EXPECT_EQ(queue, (std::vector<int>{101, 101}));
            // Writing the restored requests out again must give the stored text, which checks
            // type, level, flag and order at once.
            EXPECT_EQ(RequestsText(game.root->CurrentCounter().requests), c.requests);
        }
        // Whatever came back is what the store holds from the first save on.
        EXPECT_EQ(game.tw.Store().GetString(keys::kCounterRequests),
                  RequestsText(game.root->CurrentCounter().requests));
    }
}

TEST(Progress, ARewardOwedFromTheLastRunIsPaidOnceAtStart) {
    RunningGame game;
    game.tw.Store().SetInt("tutorial_show", 1);
    // Each pair is coins, then experience: 120 + 5 adds 125 to the 500 coins of a new game, and 30
    // + 1 gives 31 experience.
    game.tw.Store().SetString(keys::kOwedRewards, "[[120,30],[5,1]]");
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(game.root->Coin(), 500 + 125);
    EXPECT_EQ(game.root->Exp(), 31);
    EXPECT_EQ(game.root->PlayerLevel(), 2) << "the level follows the experience paid";
    EXPECT_FALSE(game.tw.Store().HasKey(keys::kOwedRewards));
    // One event for each owed pair, not one for the sum.
    EXPECT_EQ(game.CountEvent("get_gold"), 2);
    // More time passes to show that the same rewards are not paid a second time.
    game.tw.StepSeconds(3);
    EXPECT_EQ(game.root->Coin(), 625);
}

TEST(Progress, FeedingTheLastRequestOwesTheRewardUntilItIsPaid) {
    RunningGame game;
    game.tw.Store().SetInt("tutorial_show", 1);
    ASSERT_TRUE(game.Start());
    game.tw.StepSeconds(3);  // the guest walks in
    GameRoot& root = *game.root;
    RequestBar& bar = *root.requestBar;
    std::vector<FoodItem*> pieces;
    // One piece per request is placed along row 0, each at the level its request asks for, before
    // any is fed.
    for (size_t i = 0; i < bar.requestList.size(); ++i) {
        pieces.push_back(root.CreateFoodItem(0, static_cast<int>(i), 0, bar.requestList[i]->info.level));
    }
    // Read before the feeding starts, while the bar still holds the requests this reward belongs
    // to.
    const OwedReward expected = root.BarReward();
    const int coin = root.Coin();
    for (FoodItem* piece : pieces) {
        root.DoEatAction(piece);
        if (piece != pieces.back()) {
            EXPECT_TRUE(root.OwedRewards().empty());
            // The guest must finish with one piece before the next is fed. There is no wait after
            // the last piece, so the checks below see the reward while it is owed and not yet
            // paid.
            game.tw.RunUntil([&] { return !root.mGuestRoot->curGuest->isActing; }, 600);
        }
    }
    // No frame has been stepped since the last feed, so the debt must be recorded, and stored, by
    // the feed itself.
    ASSERT_EQ(root.OwedRewards(), std::vector<OwedReward>{expected});
    EXPECT_EQ(game.tw.Store().GetString(keys::kOwedRewards), RewardsText({expected})) << "committed with the feed";
    // The coins are the signal for the payment; by the time they change, the debt must be gone
    // from both memory and store.
    ASSERT_TRUE(game.tw.RunUntil([&] { return root.Coin() != coin; }, 1200));
    EXPECT_EQ(root.Coin(), coin + expected.first);
    EXPECT_TRUE(root.OwedRewards().empty());
    EXPECT_FALSE(game.tw.Store().HasKey(keys::kOwedRewards)) << "no longer owed, in the same commit as the pay";
}

}  // namespace
}  // namespace snackboard
