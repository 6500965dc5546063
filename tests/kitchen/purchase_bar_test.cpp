// The kitchen: cool-down pieces, purchases and their price, the flight onto the board, the tutorial's two pieces and
// pointer.
#include "kitchen/purchase_bar.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/saved_info.h"
#include "engine/box_area.h"
#include "engine/image.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/text.h"
#include "kitchen/kitchen_fixture.h"
#include "pieces/checker.h"
#include "pieces/speech_bubble.h"

namespace snackboard {
namespace {

using testing::KitchenTest;

// Plays the kitchen in the real scene and checks what lands on the board, what it costs and what
// the player sees and hears. Pieces come from the cool-down or from a press on the button, and
// both end up in root->foodItems, so the tests count and locate pieces there. Start has to run
// first, with true for normal play and false for the tutorial. Tests about purchases or a single
// flight set cdTime to 1000, so that no cool-down piece mixes in. Time moves only when a test
// steps frames, which makes half-finished flights and shakes observable.
constexpr Color kRed = PurchaseBar::kPriceRed;

class PurchaseBarTest : public KitchenTest {
protected:
    // Writes the stored coins only. The price text and its colour follow at the next Refresh or
    // UpdateUI.
    void SetCoins(int coins) { tw.Store().SetInt("merged_coin", coins); }
    Vec2 ButtonAt() { return tw.Find("BottomBar/PurchaseBar/PurchaseButton")->Position().XY(); }
    void PressButton() { tw.Tap(ButtonAt()); }
    // Steps single frames until at least one more fixed step has run.
    void StepOneFixedStep() {
        // A frame need not contain a fixed step, so the step counter decides when to stop, not a
        // number of frames.
        int64_t before = W().physics.StepCount();
        while (W().physics.StepCount() == before) tw.StepFrames(1);
    }
    // The const_cast lets a const helper reach the audio log, which is only read here. Each
    // comparison adds 1 for a click and 0 for another clip.
    int Clicks() const {
        int n = 0;
        for (const auto& play : const_cast<PurchaseBarTest*>(this)->tw.Audio().Plays()) n += play.clip == "ui_click";
        return n;
    }
    Vec3 CellPosition(Vec2Int cell) { return root->checkerItems[cell.x][cell.y]->Owner()->Position(); }
};

TEST_F(PurchaseBarTest, TheSceneWiresTheKitchenAndTheRequestSlotTemplate) {
    Start(true);
    EXPECT_TRUE(kitchen->foodIcon && kitchen->foodProgress && kitchen->foodCoinText);
    EXPECT_TRUE(kitchen->tutorialIcon && kitchen->tutorialText);
    EXPECT_EQ(kitchen->game.Get(), root);
    EXPECT_TRUE(kitchen->isInited);
    EXPECT_EQ(requests->game.Get(), root);
    // The slots' parent holds nothing but slots, so a new draw destroys only slots.
    EXPECT_EQ(requests->Owner()->ChildCount(), requests->requestList.size());
    auto* slot = W().FindTemplate("prefabs/request_item")->GetComponent<RequestItem>();
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(slot->foodImg && slot->checkImg);
    // The tutorial's count rides on the pointer and hides with it.
    EXPECT_EQ(kitchen->tutorialText->Owner()->Parent(), kitchen->tutorialIcon->Owner());
}

TEST_F(PurchaseBarTest, ZeroCoolDownSpawnsAtEveryFixedStepWhileCellsAreFree) {
    Start(true);
    // With no wait, each fixed step yields one piece until the cells run out: after 3 steps there
    // are 3 pieces.
    kitchen->info.cdTime = 0;
    const int free = static_cast<int>(root->GetEmptyCheckerList().size());
    ASSERT_GE(free, 4);
    int64_t steps0 = W().physics.StepCount();
    while (PieceCount() < free) {
        tw.StepFrames(1);
        // The expected count comes from the physics steps, since a frame may run none or several
        // of them. min() caps it once the board is full.
        int steps = static_cast<int>(W().physics.StepCount() - steps0);
        ASSERT_EQ(PieceCount(), std::min(steps, free));
    }
    // One more step on the full board adds no piece, stops the cool-down and, as the event count
    // below shows, records nothing.
    StepOneFixedStep();
    EXPECT_EQ(PieceCount(), free);
    EXPECT_FALSE(kitchen->isCountingDown);
    EXPECT_EQ(EventCount("get_food"), free);
    // Way 0 marks a piece from the cool-down; a bought piece is recorded with way 1.
    EXPECT_EQ(events.back().properties, (nlohmann::ordered_json{{"foodID", 0}, {"way", 0}}));
}

TEST_F(PurchaseBarTest, TheFillShowsTheCoolDownAndAFullBoardStopsItUntilACellFrees) {
    Start(true);
    ASSERT_EQ(kitchen->info.cdTime, 5);
    // Half of the 5 second cool-down, hence a fill of about 0.5.
    tw.StepSeconds(2.5);
    EXPECT_NEAR(kitchen->foodProgress->fillAmount, 0.5f, 0.02f);
    // The pieces are created directly, so the running cool-down isn't touched and ends later with
    // no free cell to use.
    FillBoard();
    const int full = PieceCount();

    // 2.5 + 3.0 = 5.5 seconds, past the 5 of the cool-down.
    tw.StepSeconds(3.0);
    EXPECT_FALSE(kitchen->isCountingDown);
    EXPECT_EQ(PieceCount(), full);
    // The fill stays just short of 1 when the kitchen stops. Finding exactly the same value ten
    // seconds later shows that nothing writes it any more.
    float stoppedAt = kitchen->foodProgress->fillAmount;
    EXPECT_LT(stoppedAt, 1.0f);
    EXPECT_GT(stoppedAt, 0.98f);
    tw.StepSeconds(10);
    EXPECT_EQ(kitchen->foodProgress->fillAmount, stoppedAt);

    FreeCell(0, 2);  // a sale, a merge or a feed: each ends in a refresh
    EXPECT_TRUE(kitchen->isCountingDown);
    // The wait had already run out, so the freed cell is filled at the next fixed step and not
    // after another 5 seconds. (0, 2) is the only free cell, so the place of the new piece is
    // certain.
    StepOneFixedStep();
    EXPECT_EQ(PieceCount(), full);
    EXPECT_TRUE(root->foodItems[0][2]);
    EXPECT_EQ(tw.Audio().Plays().back().clip, "food_get");
}

TEST_F(PurchaseBarTest, ThePriceIsHalfTheFoodsCoinsAndRedWhenCoinsAreShort) {
    Start(true);
    struct Case {
        int coins;
        int price;
    };
    // The halving drops the remainder: 15 gives 7, and 1 gives 0, which makes the food free.
    for (Case c : {Case{15, 7}, Case{16, 8}, Case{1, 0}, Case{4, 2}}) {
        root->foodInfoList[0].coins = c.coins;
        // One coin below, exactly at and one above the price. Having exactly the price counts as
        // enough, so the text is white there.
        for (int have : {c.price - 1, c.price, c.price + 1}) {
            // A price of 0 would ask for -1 coins, so that case starts at 0.
            if (have < 0) continue;
            SetCoins(have);
            kitchen->Refresh();
            EXPECT_EQ(kitchen->foodCoinText->GetText(), std::to_string(c.price));
            EXPECT_EQ(kitchen->foodCoinText->color, have < c.price ? kRed : Color::White()) << c.coins << " " << have;
        }
    }
}

TEST_F(PurchaseBarTest, APressWithExactlyThePriceBuysAndOneCoinLessDoesNothing) {
    Start(true);
    kitchen->info.cdTime = 1000;
    root->foodInfoList[0].coins = 15;
    // The price is 15 / 2 = 7, so 6 coins are one short.
    SetCoins(6);
    root->UpdateUI();
    float startTime = kitchen->startTime;
    PressButton();
    EXPECT_EQ(PieceCount(), 0);
    EXPECT_EQ(root->Coin(), 6);
    EXPECT_EQ(Clicks(), 0);
    EXPECT_EQ(EventCount("get_food"), 0);

    // Nothing is refreshed explicitly between setting the coins and pressing, so the purchase has
    // to go by the stored amount and not by the red price drawn for 6 coins.
    SetCoins(7);
    PressButton();
    EXPECT_EQ(PieceCount(), 1);
    EXPECT_EQ(root->Coin(), 0);
    EXPECT_EQ(Clicks(), 1);
    EXPECT_EQ(kitchen->startTime, startTime);  // the cool-down is left alone
    ASSERT_EQ(EventCount("get_food"), 1);
    ASSERT_EQ(EventCount("use_gold"), 1);
    // The order matters: the piece is recorded first and the payment second, so they are the last
    // two events.
    EXPECT_EQ(events[events.size() - 2].properties, (nlohmann::ordered_json{{"foodID", 0}, {"way", 1}}));
    EXPECT_EQ(events.back().properties, (nlohmann::ordered_json{{"way2", 0}}));
    ASSERT_EQ(userAdds.size(), 1u);
    // The user total grows by the coins spent, not by the number of purchases.
    EXPECT_EQ(userAdds[0], (nlohmann::ordered_json{{"usegold_num", 7}}));
    EXPECT_EQ(kitchen->foodCoinText->color, kRed);  // 0 coins left
}

TEST_F(PurchaseBarTest, APressOnAFullBoardChargesNothing) {
    Start(true);
    kitchen->info.cdTime = 1000;
    FillBoard();
    PressButton();
    // A new game starts with 500 coins, and all of them are still there.
    EXPECT_EQ(root->Coin(), 500);
    EXPECT_EQ(Clicks(), 0);
}

// A refused press is answered: the button shakes with a soft "no", and the reason shows.
TEST_F(PurchaseBarTest, ARefusedPressShakesTheButtonAndShowsWhy) {
    struct Case {
        const char* what;
        int coins;
        bool fullBoard;
        bool bubble;  // "full" over the button; otherwise the price blinks
    };
    // The third case fixes the priority: when both reasons apply, the lack of coins is shown and
    // the bubble about the full board stays away.
    const Case cases[] = {{"a full board", 500, true, true},
                          {"too few coins", 0, false, false},
                          {"too few coins on a full board", 0, true, false}};
    Start(true);
    kitchen->info.cdTime = 1000;
    for (const Case& c : cases) {
        // The cases share one scene, so the board is emptied before each. The comma keeps both
        // actions under the if: the object is destroyed and its slot is cleared, as a slot left
        // set would still count as occupied.
        for (auto& row : root->foodItems)
            for (auto& piece : row)
                if (piece) W().Destroy(piece->Owner()), piece.Reset();
        if (c.fullBoard) FillBoard();
        SetCoins(c.coins);
        root->UpdateUI();
        // The resting colour is read after the refresh and before the press. It differs between
        // the cases, as the price is red when coins are short.
        const bool red = kitchen->IsPriceRed();
        const Color rest = kitchen->foodCoinText->color;
        GameObject* button = tw.Find("BottomBar/PurchaseBar/PurchaseButton");
        const Vec3 at = button->LocalPosition();
        const size_t plays = tw.Audio().Plays().size();
        PressButton();
        // Exactly one more sound, and it is the refusal, so no click was played along with it.
        ASSERT_EQ(tw.Audio().Plays().size(), plays + 1) << c.what;
        EXPECT_EQ(tw.Audio().Plays().back().clip, "nope") << c.what;
        EXPECT_EQ(root->Coin(), c.coins) << c.what;
        // Short enough to catch the shake and the blink while they run.
        tw.StepSeconds(0.08);
        EXPECT_NE(button->LocalPosition(), at) << c.what << ": the button shakes";
        EXPECT_EQ(kitchen->fullBubble->IsShown(), c.bubble) << c.what;
        if (!c.bubble) {
            EXPECT_NE(kitchen->foodCoinText->color, rest) << c.what << ": the price blinks";
        }
        // The blink changes the text's colour, but IsPriceRed keeps giving the answer from before
        // the press.
        EXPECT_EQ(kitchen->IsPriceRed(), red) << c.what << ": the dump's colour stays the resting one";
        // Long enough for the shake, the blink and the bubble to end, which also lets the next
        // case start from rest.
        tw.StepSeconds(2);
        EXPECT_EQ(button->LocalPosition(), at) << c.what;
        EXPECT_EQ(kitchen->foodCoinText->color, rest) << c.what;
        EXPECT_FALSE(kitchen->fullBubble->IsShown()) << c.what << ": the bubble goes by itself";
    }
}

TEST_F(PurchaseBarTest, APieceFliesFromTheKitchenAlongItsCurveAndIsGrabbableOnlyOnceLanded) {
    Start(true);
    kitchen->info.cdTime = 1000;
    // Starts at -1, a level no food has, so the 0 below has to come from the spawn.
    int level = -1;
    ASSERT_TRUE(kitchen->SpawnOneFood(level));
    EXPECT_EQ(level, 0);
    ASSERT_EQ(PieceCount(), 1);
    FoodItem* piece = nullptr;
    Vec2Int cell;
    // The spawn reports the level but not the cell, so the board is searched. Only one piece
    // exists, so the match is unambiguous.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            if (root->foodItems[r][c]) piece = root->foodItems[r][c].Get(), cell = {r, c};
    ASSERT_NE(piece, nullptr);

    // Saved with the piece at once, flight or not.
    SavedGameRead saved = ReadSavedGameJson(root->LastSavedText(), "test");
    // No frame has been stepped yet, so the save already names the target cell while the piece is
    // still at the kitchen.
    ASSERT_TRUE(saved.ok);
    ASSERT_EQ(saved.saved.foodInfo.size(), 1u);
    EXPECT_EQ(saved.saved.foodInfo[0].row, cell.x);
    EXPECT_EQ(saved.saved.foodInfo[0].col, cell.y);

    GameObject& object = piece->gameObject();
    Vec3 start = kitchen->foodIcon->Owner()->Position();
    Vec3 end = CellPosition(cell);
    // The bulge is the midpoint moved 2 up and 1 sideways, to the left for a target right of the
    // centre and otherwise to the right. From (0, -4) to (2, 0) the midpoint is (1, -2) and the
    // bulge (0, 0).
    Vec3 bulge{(start.x + end.x) / 2 + (end.x > 0 ? -1.0f : 1.0f), (start.y + end.y) / 2 + 2, 0};
    EXPECT_NEAR(object.Position().x, start.x, 1e-4);
    EXPECT_NEAR(object.Position().y, start.y, 1e-4);
    EXPECT_NEAR(object.LocalScale().x, 0.3f, 1e-4);
    EXPECT_EQ(piece->SortingOrder(), 10);
    // A press finds pieces through this query, so a flying piece has to be missing from it even at
    // its own position.
    EXPECT_EQ(W().physics.OverlapPoint(object.Position().XY(), "FoodItem"), nullptr);

    float nearest = 1e9f;
    for (int frame = 0; frame < 44; ++frame) {
        tw.StepFrames(1);
        Vec3 p = object.Position();
        // Positions are sampled once a frame, so the closest sample may miss the bulge by a
        // little; hence the tolerance of 0.15 below.
        nearest = std::min(nearest, std::hypot(p.x - bulge.x, p.y - bulge.y));
        // The flight ends somewhere in the last few frames, so the checks for a piece still in the
        // air stop before them.
        if (frame < 38) {
            ASSERT_EQ(W().physics.OverlapPoint(end.XY(), "FoodItem"), nullptr) << frame;
            ASSERT_EQ(piece->SortingOrder(), 10) << frame;
        }
    }
    EXPECT_LT(nearest, 0.15f);  // the curve passes through its bulge point
    EXPECT_NEAR(object.Position().x, end.x, 1e-3);
    EXPECT_NEAR(object.Position().y, end.y, 1e-3);
    EXPECT_NEAR(object.LocalScale().x, 1.0f, 1e-4);
    // A landed piece is sorted by its row: row 0 gives 1 and row 2 gives 3. The 10 used in flight
    // keeps it above them all.
    EXPECT_EQ(piece->SortingOrder(), cell.x + 1);
    tw.StepFrames(2);  // a physics step sees the area again
    BoxArea* found = W().physics.OverlapPoint(end.XY(), "FoodItem");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Owner(), &object);
}

TEST_F(PurchaseBarTest, APressOnAFlyingPieceTakesNothingAndAPressOnceLandedPicksItUp) {
    Start(true);
    kitchen->info.cdTime = 1000;
    int level = -1;
    ASSERT_TRUE(kitchen->SpawnOneFood(level));
    Vec2Int cell;
    FoodItem* piece = nullptr;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            if (root->foodItems[r][c]) piece = root->foodItems[r][c].Get(), cell = {r, c};
    ASSERT_NE(piece, nullptr);
    tw.StepFrames(20);  // about half way
    Vec2 midFlight = piece->Owner()->Position().XY();
    tw.Press(midFlight);
    // The press is on the piece's own position, so it can only fail because the piece can't be
    // grabbed yet.
    EXPECT_FALSE(root->isDragging);
    tw.Release(midFlight);

    LandAll();
    // The piece's area comes back at landing, but the query finds it only after a physics step.
    tw.StepFrames(2);
    Vec2 landed = CellPosition(cell).XY();
    tw.Press(landed);
    EXPECT_TRUE(root->isDragging);
    EXPECT_EQ(root->draggingFood.Get(), piece);
    tw.Release(landed);
}

TEST_F(PurchaseBarTest, TheTutorialMakesTwoFreePiecesInTheLowestCellsThenOpensTheMerge) {
    Start(false);
    ASSERT_FALSE(root->isGameReady);
    std::vector<Vec2Int> freeCells = root->GetEmptyCheckerList();
    // Three free cells are needed, so that the refused third press below can't be explained by a
    // full board.
    ASSERT_GE(freeCells.size(), 3u);
    PressButton();  // closed until the first guest has walked in
    EXPECT_EQ(PieceCount(), 0);

    // Opens the button and shows the pointer, as the first guest's arrival does.
    root->OpenClick();
    GameObject* pointer = kitchen->tutorialIcon->Owner();
    EXPECT_TRUE(pointer->ActiveSelf());
    PressButton();
    EXPECT_TRUE(root->foodItems[freeCells[0].x][freeCells[0].y]);
    EXPECT_EQ(kitchen->tutorialText->GetText(), "x1");
    EXPECT_EQ(root->Coin(), 500);
    PressButton();
    EXPECT_TRUE(root->foodItems[freeCells[1].x][freeCells[1].y]);
    EXPECT_FALSE(pointer->ActiveSelf());
    // Both tutorial pieces are out, so this press gives neither a piece nor a click.
    PressButton();
    EXPECT_EQ(PieceCount(), 2);
    EXPECT_EQ(Clicks(), 2);
    EXPECT_EQ(root->Coin(), 500);
    EXPECT_EQ(EventCount("get_food"), 0);
    EXPECT_EQ(EventCount("use_gold"), 0);
    // The second press alone isn't enough: the merge opens once both pieces have landed, which
    // itemAnimEnd counts.
    EXPECT_FALSE(root->isOpenMerge);

    LandAll();
    EXPECT_EQ(kitchen->itemAnimEnd, 2);
    EXPECT_TRUE(root->isOpenMerge);
    EXPECT_EQ(root->tutorialState, 1);
    // The pointer stays hidden and every loop ends at its rest position (the first guest's
    // walk-in may start one more, which ends at its first arrival).
    Vec3 rest = kitchen->lastPosition;
    tw.StepSeconds(4);
    EXPECT_FALSE(pointer->ActiveSelf());
    EXPECT_NEAR(pointer->Position().x, rest.x, 1e-4);
    EXPECT_NEAR(pointer->Position().y, rest.y, 1e-4);
}

TEST_F(PurchaseBarTest, ThePointerLoopsFromItsRestPositionWhileTheTutorialWaitsForPresses) {
    Start(false);
    root->OpenClick();
    GameObject* pointer = kitchen->tutorialIcon->Owner();
    Vec3 rest = pointer->Position();
    tw.StepSeconds(0.4);
    // At 0.4 seconds the pointer is about a quarter unit left of and above its rest position. The
    // tolerance allows for the frame it's caught in.
    EXPECT_NEAR(pointer->Position().x, rest.x - 0.25f, 0.05f);
    EXPECT_NEAR(pointer->Position().y, rest.y + 0.25f, 0.05f);
    root->OpenClick();  // another walk-in mid-move must not start a second loop from here
    // Whole loops only, so the pointer should be back at its start after each one.
    for (int loop = 0; loop < 3; ++loop) tw.StepSeconds(PurchaseBar::kPointerSeconds);
    EXPECT_TRUE(pointer->ActiveSelf());
    EXPECT_NEAR(kitchen->lastPosition.x, rest.x, 1e-4);  // no drift from loop to loop
    EXPECT_NEAR(kitchen->lastPosition.y, rest.y, 1e-4);
}

TEST_F(PurchaseBarTest, NoFreePieceDuringTheTutorialAndTheFirstComesRightAfterIt) {
    Start(false);
    // Several times the 5 second cool-down, and still no piece while the tutorial runs.
    tw.StepSeconds(30);
    EXPECT_EQ(PieceCount(), 0);
    root->isGameReady = true;  // what finishing the tutorial does
    // One fixed step is enough, so no further cool-down is waited for.
    StepOneFixedStep();
    EXPECT_EQ(PieceCount(), 1);
}

TEST_F(PurchaseBarTest, TheKitchenLevelFollowsThePlayerAndStaysInsideTheFoodTable) {
    Start(true);
    tw.Store().SetInt("merged_player_level", 5);  // packaged row 5 makes level 1
    kitchen->Refresh();
    EXPECT_EQ(kitchen->GetFoodLevel(), 1);
    EXPECT_EQ(kitchen->foodCoinText->GetText(), std::to_string(root->foodInfoList[1].coins / 2));
    ASSERT_NE(kitchen->foodIcon->GetSprite(), nullptr);
    EXPECT_EQ(kitchen->foodIcon->GetSprite()->name, "food0_1");

    // Capturing has to begin before the first refresh with the bad row, as the warning comes only
    // once.
    LogCapture log;
    RequestInfo beyond;
    beyond.reqCountLow = beyond.reqCountHigh = 1;
    beyond.foodLevel = 40;
    // The player is still at level 5 while the table now has a single row, so that row is used for
    // every level. Its food level of 40 is then cut to the last food.
    root->requestInfoList = {beyond};
    const int last = static_cast<int>(root->foodInfoList.size()) - 1;
    for (int i = 0; i < 3; ++i) {
        kitchen->Refresh();
        EXPECT_EQ(kitchen->GetFoodLevel(), last);
        EXPECT_EQ(kitchen->Price(), root->foodInfoList[last].coins / 2);
    }
    // Three refreshes, each reading the level and the price, leave a single warning.
    EXPECT_EQ(log.Count("beyond the food table"), 1);
    int level = -1;
    ASSERT_TRUE(kitchen->SpawnOneFood(level));
    // The spawned piece gets the same limited level as the icon and the price.
    EXPECT_EQ(level, last);
}

}  // namespace
}  // namespace snackboard
