// The idle hint (which pair shakes, when, and when it stays quiet) and the tutorial's steps on the real scene.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "core/game_root.h"
#include "engine/box_area.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/text.h"
#include "engine/ui_animation.h"
#include "guests/guest_controller.h"
#include "guests/guest_root.h"
#include "kitchen/purchase_bar.h"
#include "pieces/food_item.h"
#include "support/running_game.h"

namespace snackboard {
namespace {

using testing::RunningGame;

// "guide_step" ids in the order they were sent.
std::vector<int> GuideSteps(const RunningGame& game) {
    std::vector<int> ids;
    for (const auto& e : game.events) {
        if (e.operation != "SetThinkTrackEvent") continue;
        // The arguments are a JSON array with the event name first and an object after it. The
        // `at` calls throw when that shape is missing, so a malformed guide event fails the test
        // instead of dropping out of the list.
        auto args = nlohmann::json::parse(e.args);
        if (args.at(0) == "guide_step") ids.push_back(args.at(1).at("guideID").get<int>());
    }
    return ids;
}

// Walks the board row by row, so the result is in cell order. It reads the animator and not
// `isHintAnimPlaying`, because the two differ: a shake is over within a second while the flag
// stays on for about five.
std::vector<FoodItem*> Shaking(GameRoot& root) {
    std::vector<FoodItem*> out;
    for (auto& row : root.foodItems)
        for (auto& slot : row)
            if (slot && slot->animator && slot->animator->IsPlaying("Shake")) out.push_back(slot.Get());
    return out;
}

// A started game past the tutorial, with an empty board and the idle clock at now.
struct ReadyBoard {
    RunningGame game;
    // Borrowed from `game`, so it is valid only as long as this struct lives.
    GameRoot* root = nullptr;
    explicit ReadyBoard(uint64_t seed = 1) : game(seed) {
        // The key has to be in the store before Start, which derives the three open flags from it.
        // Set later, the board would begin in the tutorial.
        game.tw.Store().SetInt("tutorial_show", 1);
        EXPECT_TRUE(game.Start());
        root = game.root;
        Idle();
    }
    double Now() { return game.tw.GetWorld().time.now; }
    // The idle clock is a float while world time is a double, hence the cast here and in the tests
    // that compare the two.
    void Idle() { root->lastOprationTime = static_cast<float>(Now()); }
    // Pieces of type 0 at these levels, in cell order from cell 0.
    void Put(std::initializer_list<int> levels) {
        // Cells count along rows of four: the fifth level (n = 4) goes to row 1, column 0. A
        // failed ASSERT leaves only this helper, and the calling test runs on with the failure
        // recorded.
        int n = 0;
        for (int level : levels) {
            ASSERT_NE(root->CreateFoodItem(n / 4, n % 4, 0, level), nullptr);
            ++n;
        }
    }
};

TEST(HintTutorial, StartFlagsFollowTheStoredTutorialKey) {
    struct Case {
        std::optional<int> stored;
        bool open;
    };
    // A missing key and a stored 0 both mean a first start; 1 and 7 both count as done, so the
    // value is not compared with exactly 1.
    const Case cases[] = {{std::nullopt, false}, {0, false}, {1, true}, {7, true}};
    for (const Case& c : cases) {
        RunningGame game;
        if (c.stored) game.tw.Store().SetInt("tutorial_show", *c.stored);
        ASSERT_TRUE(game.Start());
        EXPECT_EQ(game.root->isGameReady, c.open) << c.stored.value_or(-1);
        EXPECT_EQ(game.root->isOpenMerge, c.open);
        EXPECT_EQ(game.root->isOpenClick, c.open);
        // The state is 0 in every case, so it cannot tell a finished tutorial from one that has
        // not reached its merge step. `isGameReady` makes that difference.
        EXPECT_EQ(game.root->tutorialState, 0);
    }
}

TEST(IdleHint, TheLowestLevelWithTwoPiecesThatCouldMergeIsTheHintLevel) {
    struct Case {
        std::vector<int> levels;
        int expected;
        std::vector<int> types = {};  // per piece; type 0 where missing
    };
    // A pair needs the same level and the same type, and the lowest such level wins. In {3, 1, 5,
    // 3, 1} both 3 and 1 occur twice, so the answer is 1. In {2, 4, 2, 4} with types {0, 0, 1, 0}
    // the level-2 pieces are of types 0 and 1, which leaves the two level-4 pieces of type 0.
    const Case cases[] = {
        {{}, -1},
        {{0}, -1},
        {{0, 1, 2, 3}, -1},
        {{2, 2, 3, 3}, 2},
        {{3, 1, 5, 3, 1}, 1},
        {{4, 0, 4, 0, 0}, 0},
        {{9, 9}, -1},                     // the top level cannot merge
        {{9, 9, 6, 6}, 6},                // so the pair below it is shown
        {{4, 4}, -1, {0, 3}},             // two types of one level cannot merge
        {{2, 4, 2, 4}, 4, {0, 0, 1, 0}},  // the level-2 pieces differ in type
        {{5, 5, 5}, 5, {1, 0, 1}},        // a pair of type 1 among them
    };
    for (const Case& c : cases) {
        // Each case gets a new game, so no shake, hint flag or piece carries over from the case
        // before.
        ReadyBoard board;
        for (size_t n = 0; n < c.levels.size(); ++n) {
            const int type = n < c.types.size() ? c.types[n] : 0;
            board.root->CreateFoodItem(static_cast<int>(n / 4), n % 4, type, c.levels[n]);
        }
        EXPECT_EQ(board.root->GetHintLevel(), c.expected) << ::testing::PrintToString(c.levels);
        board.root->PlayHintAnimation();
        // Read without stepping the world, since the shake starts inside the call and is short.
        std::vector<FoodItem*> shaking = Shaking(*board.root);
        ASSERT_EQ(shaking.size(), c.expected < 0 ? 0u : 2u) << ::testing::PrintToString(c.levels);
        if (c.expected >= 0) {
            // Matters for {5, 5, 5} with types {1, 0, 1}: picking any two pieces of the hint level
            // could choose the type-0 piece, which has no partner.
            EXPECT_EQ(shaking[0]->info.type, shaking[1]->info.type);
            EXPECT_EQ(shaking[0]->info.level, c.expected);
            EXPECT_EQ(shaking[1]->info.level, c.expected);
        }
    }
}

TEST(IdleHint, LevelsPastTheTablesTopAreNotLookedAt) {
    ReadyBoard board;
    board.root->CreateFoodItem(0, 0, 3, 4);
    board.root->CreateFoodItem(0, 1, 3, 4);  // a type the table lacks still has its level
    EXPECT_EQ(board.root->GetHintLevel(), 4);
    // With the top lowered to the level of these two pieces, the unchanged board goes from a hint
    // level of 4 to none.
    FoodInfo::maxLevel = 4;
    EXPECT_EQ(board.root->GetHintLevel(), -1) << "pieces at the top cannot merge";
}

TEST(IdleHint, ShakesTwoDifferentPiecesOfTheLowestPairAndEndsFiveSecondsLater) {
    for (uint64_t seed : {1, 2, 3, 4, 5}) {
        ReadyBoard board(seed);
        // Level 2 stands in cells 1, 3 and 4 and level 3 in cells 0 and 2. Three candidates for
        // two shaking pieces leave the choice open, so the checks below hold for whichever two are
        // taken, under each seed.
        board.Put({3, 2, 3, 2, 2, 0});
        // Moves time past the value ReadyBoard stored, so the clock check below can pass only if
        // PlayHintAnimation itself resets the idle clock.
        board.game.tw.StepSeconds(1);
        board.root->PlayHintAnimation();
        EXPECT_TRUE(board.root->isHintAnimPlaying);
        EXPECT_EQ(board.root->lastHintLevel, 2);
        EXPECT_FLOAT_EQ(board.root->lastOprationTime, static_cast<float>(board.Now()));
        std::vector<FoodItem*> shaking = Shaking(*board.root);
        ASSERT_EQ(shaking.size(), 2u) << seed;
        EXPECT_NE(shaking[0], shaking[1]);
        for (FoodItem* f : shaking) EXPECT_EQ(f->info.level, 2);
        // 4.9 and then 0.2 seconds bracket the end of the hint: still on just before five seconds,
        // off at 5.1.
        board.game.tw.StepSeconds(4.9);
        EXPECT_TRUE(board.root->isHintAnimPlaying);
        board.Idle();  // the player acts, so no idle hint follows at once
        board.game.tw.StepSeconds(0.2);
        EXPECT_FALSE(board.root->isHintAnimPlaying);
    }
}

TEST(IdleHint, WithoutAPairNothingShakesAndThePairAPurchaseMakesIsShownAfterTheNextIdleSpell) {
    ReadyBoard board;
    board.Put({0, 1, 2});
    board.root->PlayHintAnimation();
    EXPECT_FALSE(board.root->isHintAnimPlaying) << "nothing to show: the hint is off again";
    EXPECT_EQ(board.root->lastHintLevel, -1);
    EXPECT_TRUE(Shaking(*board.root).empty());
    // A pair appears without a merge (the kitchen's piece); the next idle hint shows it.
    board.root->CreateFoodItem(1, 0, 0, 2);
    // No time has passed since ReadyBoard set the idle clock, so the limit of 5.1 below is the
    // five idle seconds plus a few frames.
    const double pairAt = board.Now();
    ASSERT_TRUE(board.game.tw.RunUntil([&] { return !Shaking(*board.root).empty(); }, 6 * 60));
    EXPECT_LE(board.Now() - pairAt, 5.1);
    std::vector<FoodItem*> shaking = Shaking(*board.root);
    ASSERT_EQ(shaking.size(), 2u);
    EXPECT_EQ(shaking[0]->info.level, shaking[1]->info.level);  // level 2, or the kitchen's level 0 by now
}

TEST(IdleHint, ComesAfterMoreThanFiveIdleSecondsThenAboutEveryFive) {
    ReadyBoard board;
    board.Put({1, 1});
    const double idleFrom = board.Now();
    std::vector<double> starts;
    // A hint resets the idle clock when it starts, and nobody plays here, so each change of this
    // value marks one hint.
    float last = board.root->lastOprationTime;
    // Single frames give every start a time exact to one frame. In 22 seconds, starts fall near 5,
    // 10, 15 and 20; a fifth would come only after 25.
    for (int frame = 0; frame < 60 * 22; ++frame) {
        board.game.tw.StepFrames(1);
        if (board.root->lastOprationTime != last) {
            last = board.root->lastOprationTime;
            starts.push_back(board.Now() - idleFrom);
        }
    }
    ASSERT_EQ(starts.size(), 4u) << ::testing::PrintToString(starts);
    EXPECT_GT(starts[0], 5.0);
    EXPECT_LT(starts[0], 5.1);
    // The gaps get a wider upper limit than the first start, 5.2 against 5.1, but may not be
    // shorter than five seconds.
    for (size_t i = 1; i < starts.size(); ++i) {
        EXPECT_GE(starts[i] - starts[i - 1], 5.0);
        EXPECT_LT(starts[i] - starts[i - 1], 5.2);
    }
}

TEST(IdleHint, TheCallByNameAfterAMergeRunsEvenWhileAHintIsOn) {
    ReadyBoard board;
    board.Put({2, 2});
    board.root->PlayHintAnimation();
    board.game.tw.StepSeconds(1);
    // Proves the first shake has ended, so the pieces counted at the end can only come from the
    // call made by name.
    ASSERT_TRUE(Shaking(*board.root).empty());
    board.root->Invoke("PlayHintAnimation", 1);
    // Only about two seconds after the first hint: its five seconds are not over, and the idle
    // time is too short for Update to start another. The delayed call is the one thing left that
    // can shake the pieces.
    board.game.tw.StepSeconds(1.05);
    EXPECT_EQ(Shaking(*board.root).size(), 2u);
}

TEST(IdleHint, UpdateAnimStateRestartsTheShakeOfEveryPieceOfTheHintLevel) {
    ReadyBoard board;
    // Three pieces of level 1 separate the two calls: PlayHintAnimation shakes two of them,
    // UpdateAnimState all three.
    board.Put({1, 1, 1, 2});
    board.root->UpdateAnimState();
    EXPECT_TRUE(Shaking(*board.root).empty()) << "no hint on";
    board.root->PlayHintAnimation();
    // Lets the shake of the first pair run out, so the three found below were all started by
    // UpdateAnimState.
    board.game.tw.StepSeconds(1);
    board.root->UpdateAnimState();
    std::vector<FoodItem*> shaking = Shaking(*board.root);
    EXPECT_EQ(shaking.size(), 3u);
    for (FoodItem* f : shaking) EXPECT_EQ(f->info.level, 1);
    // The hint ends 5.1 seconds after its start (1 + 4.1). Resetting the clock here leaves only
    // 4.1 idle seconds by then, so no new hint turns the flag on again before the check.
    board.Idle();
    board.game.tw.StepSeconds(4.1);
    ASSERT_FALSE(board.root->isHintAnimPlaying);
    board.root->UpdateAnimState();
    EXPECT_TRUE(Shaking(*board.root).empty()) << "the hint is over";
}

TEST(IdleHint, NeverRunsWhileTheBoardIsClosed) {
    // No tutorial key is stored, so the board stays closed. The two level-3 pieces below would
    // make a valid hint, and 12 seconds hold two full idle spells, so silence can only come from
    // the closed board.
    RunningGame game;
    ASSERT_TRUE(game.Start());
    game.root->CreateFoodItem(0, 2, 0, 3);
    game.root->CreateFoodItem(0, 3, 0, 3);
    game.tw.StepSeconds(12);
    EXPECT_FALSE(game.root->isHintAnimPlaying);
    EXPECT_TRUE(Shaking(*game.root).empty());
}

// ---- The tutorial's steps, driven without the drag ----

struct FirstStart {
    RunningGame game;
    GameRoot* root = nullptr;
    PurchaseBar* kitchen = nullptr;
    FirstStart() {
        EXPECT_TRUE(game.Start());
        root = game.root;
        kitchen = root->purchaseBar.Get();
    }
    bool WalkedIn() {
        return game.tw.RunUntil([this] { return root->isOpenClick; }, 600);
    }
    void Buy() { kitchen->OnClickPurchaseBtn(); }
    bool Landed() {
        return game.tw.RunUntil([this] { return root->isOpenMerge; }, 120);
    }
    // Null before the first guest is there. Looked up on each call and not kept, as the root's
    // current guest is what counts.
    GuestController* Guest() { return root->mGuestRoot->curGuest.Get(); }
};

TEST(Tutorial, ThePointerWaitsForTheFirstGuestAndTheBoardForBothPieces) {
    FirstStart first;
    GameObject* pointer = first.kitchen->tutorialIcon->Owner();
    EXPECT_FALSE(first.root->isOpenClick);
    EXPECT_FALSE(pointer->ActiveSelf());
    first.Buy();
    // Five cells are open at the start, and a press that had worked would have taken one of them.
    EXPECT_TRUE(first.root->GetEmptyCheckerList().size() == 5u) << "the button is closed during the walk-in";
    ASSERT_TRUE(first.WalkedIn());
    ASSERT_NE(first.Guest(), nullptr);
    EXPECT_TRUE(pointer->ActiveSelf());
    EXPECT_EQ(first.kitchen->tutorialText->GetText(), "x2");
    first.Buy();
    first.Buy();
    // The merge opens on landing, not on purchase, so neither the flag nor guide step 0 may show
    // yet.
    EXPECT_FALSE(first.root->isOpenMerge) << "both pieces still fly";
    EXPECT_TRUE(GuideSteps(first.game).empty());
    ASSERT_TRUE(first.Landed());
    EXPECT_EQ(first.root->tutorialState, 1);
    EXPECT_EQ(GuideSteps(first.game), std::vector<int>{0});
}

TEST(Tutorial, TheMergeGhostGlidesFromTheSecondPieceOntoTheFirstWhileTheStepLasts) {
    FirstStart first;
    ASSERT_TRUE(first.WalkedIn());
    first.Buy();
    first.Buy();
    ASSERT_TRUE(first.Landed());
    // The first purchase lands in cell 0 and the second in cell 1; the later piece is the one that
    // moves.
    FoodItem* mover = first.root->foodItems[0][1].Get();
    FoodItem* target = first.root->foodItems[0][0].Get();
    ASSERT_TRUE(mover && target);
    EXPECT_TRUE(mover->IsGhostGliding());
    EXPECT_FALSE(target->IsGhostGliding());
    GameObject* ghost = mover->tutorialImg->Owner();
    EXPECT_TRUE(ghost->ActiveSelf());
    // Near the end of each glide the ghost is over the first piece; it starts again from its own.
    for (int loop = 0; loop < 3; ++loop) {
        // One pass lasts a second plus one frame, so the sampling point shifts by a frame each
        // time round. The tolerance of 0.15 leaves room for that.
        first.game.tw.StepSeconds(0.95);
        EXPECT_NEAR(ghost->Position().x, target->Owner()->Position().x, 0.15f) << loop;
        EXPECT_NEAR(ghost->Position().y, target->Owner()->Position().y, 0.15f) << loop;
        first.game.tw.StepSeconds(0.05);
        first.game.tw.StepFrames(1);
        EXPECT_TRUE(mover->IsGhostGliding());
    }
    // A second call is no second step.
    first.root->OpenMerge();
    EXPECT_EQ(GuideSteps(first.game), std::vector<int>{0});
    // Moving past the step takes the ghost away at once, not at the end of its glide.
    first.root->TutorialMergeDone(nullptr);
    EXPECT_FALSE(mover->IsGhostGliding());
    EXPECT_FALSE(ghost->ActiveSelf());
    // Longer than one whole glide, so a loop that was still running would have shown the ghost
    // again by now.
    first.game.tw.StepSeconds(1.1);
    EXPECT_FALSE(ghost->ActiveSelf());
}

// The ghosts and their hand step aside while the player holds a piece, come back at the release
// while their step lasts, and the feed's ghost is gone the moment the guest takes the piece.
TEST(Tutorial, GhostsHideWhileAPieceIsHeldAndGoWithTheirStep) {
    FirstStart first;
    ASSERT_TRUE(first.WalkedIn());
    first.Buy();
    first.Buy();
    ASSERT_TRUE(first.Landed());
    FoodItem* mover = first.root->foodItems[0][1].Get();
    GameObject* ghost = mover->tutorialImg->Owner();
    testing::TestWorld& tw = first.game.tw;
    // This holds the target in cell 0, not the piece that owns the ghost. Holding either piece has
    // to hide it.
    tw.Press(first.game.Cell(0, 0));
    tw.StepFrames(1);
    EXPECT_FALSE(ghost->ActiveSelf()) << "hidden while held";
    tw.StepSeconds(1.2);  // a new glide starts while held: still unseen
    // Gliding and being visible are separate: the loop keeps running under a hidden ghost, which
    // is why it can come back at the release.
    EXPECT_TRUE(mover->IsGhostGliding());
    EXPECT_FALSE(ghost->ActiveSelf());
    tw.Release(first.game.Cell(0, 0));
    tw.StepFrames(2);
    EXPECT_TRUE(ghost->ActiveSelf()) << "back once the piece is let go";

    tw.Drag(first.game.Cell(0, 1), first.game.Cell(0, 0));
    ASSERT_EQ(first.root->tutorialState, 2);
    // A Ref and not a raw pointer, because the guest takes this piece below and the test must be
    // able to ask whether it still exists before reading it.
    Ref<FoodItem> cookie(first.root->foodItems[0][0].Get());
    ASSERT_TRUE(cookie);
    ASSERT_TRUE(cookie->IsGhostGliding());
    // The guest has to finish its current act before the piece is dropped on its mouth.
    ASSERT_TRUE(tw.RunUntil([&] { return !first.Guest()->isActing; }, 120));
    tw.Drag(first.game.Cell(0, 0), first.Guest()->mouseCollider->WorldRect().Center());
    ASSERT_TRUE(first.root->isGameReady);
    ASSERT_TRUE(cookie);  // being eaten
    EXPECT_FALSE(cookie->IsGhostGliding());
    EXPECT_FALSE(cookie->tutorialImg->Owner()->ActiveSelf()) << "no ghost over the eating guest";
}

TEST(Tutorial, WithTheFirstCellTakenTheGhostRunsBetweenTheTutorialPiecesWhereverTheyLanded) {
    FirstStart first;
    // A piece the tutorial did not make stands in cell 0: the tutorial's land in cells 1 and 2.
    ASSERT_NE(first.root->CreateFoodItem(0, 0, 0, 3), nullptr);
    ASSERT_TRUE(first.WalkedIn());
    first.Buy();
    first.Buy();
    ASSERT_TRUE(first.Landed());
    // The pair comes as mover first, target second. The piece in cell 0 belongs to neither, though
    // it stands in the lowest cell.
    auto [mover, target] = first.root->TutorialMergePair();
    EXPECT_EQ(mover, first.root->foodItems[0][2].Get());
    EXPECT_EQ(target, first.root->foodItems[0][1].Get());
    ASSERT_NE(mover, nullptr);
    EXPECT_TRUE(mover->IsGhostGliding());
    EXPECT_FALSE(first.root->foodItems[0][0]->IsGhostGliding());
    first.game.tw.StepSeconds(0.95);
    EXPECT_NEAR(mover->tutorialImg->Owner()->Position().x, target->Owner()->Position().x, 0.15f);
}

// A cell table with the cells of `open` (indices) unlocked and the rest locked at level 9.
std::string CellTable(std::initializer_list<int> open) {
    std::string text;
    for (int n = 0; n < 12; ++n) {
        // Each cell gives four fields, and a line holds four cells. For {2, 3, 4} the first line
        // is two locked groups followed by two open ones, the second one open group and three
        // locked.
        bool isOpen = std::find(open.begin(), open.end(), n) != open.end();
        text += isOpen ? "0,0,0,0" : "1,9,5000,1";
        text += n % 4 == 3 ? "\n" : ",";
    }
    return text;
}

std::string SavedCells(std::initializer_list<int> open) {
    std::string text;
    for (int n = 0; n < 12; ++n) {
        bool isOpen = std::find(open.begin(), open.end(), n) != open.end();
        // Doubled braces are literal braces to fmt. The text is a bare list of objects, so the
        // caller adds the square brackets around it.
        text += fmt::format(R"({}{{"isLocked":{},"unlockLevel":9,"unlockCoin":5000,"spawnFoodId":1}})", n ? "," : "",
                            !isOpen);
    }
    return text;
}

TEST(Tutorial, WithCellsZeroAndOneLockedThePiecesLandInTheLowestOpenCellsAndTheStepsGoOn) {
    RunningGame game;
    // Tables must be replaced before Start reads them. With cells 2, 3 and 4 open, the pieces land
    // in 2 and 3, so the piece in 3 glides onto the one in 2.
    game.UseTables({{"checker_info.csv", CellTable({2, 3, 4})}});
    ASSERT_TRUE(game.Start());
    GameRoot& root = *game.root;
    ASSERT_FALSE(root.isGameReady);
    ASSERT_TRUE(game.tw.RunUntil([&] { return root.isOpenClick; }, 600));
    root.purchaseBar->OnClickPurchaseBtn();
    root.purchaseBar->OnClickPurchaseBtn();
    ASSERT_TRUE(game.tw.RunUntil([&] { return root.isOpenMerge; }, 120));
    auto [mover, target] = root.TutorialMergePair();
    EXPECT_EQ(mover, root.foodItems[0][3].Get());
    EXPECT_EQ(target, root.foodItems[0][2].Get());
    ASSERT_NE(mover, nullptr);
    EXPECT_TRUE(mover->IsGhostGliding());
    game.tw.Drag(game.Cell(0, 3), game.Cell(0, 2));
    EXPECT_EQ(root.tutorialState, 2);
    EXPECT_EQ(GuideSteps(game), (std::vector<int>{0, 1}));
}

TEST(Tutorial, WithFewerThanTwoFreeOpenCellsAFirstStartCompletesTheTutorialWithAWarning) {
    struct Case {
        const char* what;
        std::string cellTable;
        std::string savedGame;                    // empty: none
        std::vector<std::pair<int, int>> pieces;  // on the board once the game runs
    };
    // In the last case the table opens cells 0 to 3, but the saved cells win and leave only cell
    // 6. The saved piece stands at row 1, column 2, which is that cell (1 * 4 + 2), so nothing is
    // free.
    const Case cases[] = {
        {"one open cell in the table", CellTable({5}), "", {}},
        {"no open cell in the table", CellTable({}), "", {}},
        {"saved cells leave one open",
         CellTable({0, 1, 2, 3}),
         R"({"foodInfo":[{"type":0,"level":3,"row":1,"col":2}],"checkerInfo":[)" + SavedCells({6}) + "]}",
         {{1, 2}}},
    };
    for (const Case& c : cases) {
        RunningGame game;
        game.UseTables({{"checker_info.csv", c.cellTable}});
        if (!c.savedGame.empty()) game.WriteSavedFile(c.savedGame);
        // Created before Start, since the warning is logged while the game starts.
        LogCapture log;
        ASSERT_TRUE(game.Start()) << c.what;
        GameRoot& root = *game.root;
        EXPECT_TRUE(root.isGameReady && root.isOpenMerge && root.isOpenClick) << c.what;
        EXPECT_EQ(root.tutorialState, 0) << c.what;
        EXPECT_EQ(game.tw.Store().GetInt("tutorial_show", 0), 1) << c.what;
        EXPECT_EQ(log.Count("the tutorial is skipped"), 1) << c.what;
        std::vector<std::pair<int, int>> pieces;
        for (int r = 0; r < GameRoot::rows; ++r)
            for (int col = 0; col < GameRoot::columns; ++col)
                if (root.foodItems[r][col]) pieces.push_back({r, col});
        EXPECT_EQ(pieces, c.pieces) << c.what << ": the saved pieces come back";
        // The game plays on as after a tutorial: no pointer, no guide steps, the kitchen bakes.
        game.tw.StepSeconds(8);
        EXPECT_FALSE(root.purchaseBar->tutorialIcon->Owner()->ActiveSelf()) << c.what;
        EXPECT_TRUE(GuideSteps(game).empty()) << c.what;
        // Holds for each case in its own way: the kitchen fills the one open cell, there is no
        // open cell at all, or the saved piece already occupies it.
        EXPECT_TRUE(root.GetEmptyCheckerList().empty()) << c.what << ": the free cell got a piece";
    }
}

TEST(Tutorial, TheMergeStepOpensTheBoardEvenWithoutAPairToShow) {
    FirstStart first;
    // Called before the guest has walked in and with an empty board, so there are no tutorial
    // pieces to glide.
    first.root->OpenMerge();
    EXPECT_TRUE(first.root->isOpenMerge);
    EXPECT_EQ(first.root->tutorialState, 1);
    EXPECT_EQ(GuideSteps(first.game), std::vector<int>{0});
}

TEST(Tutorial, TheFeedStepStartsOnlyFromTheMergeStepAndPointsAtTheGuestsMouth) {
    FirstStart first;
    ASSERT_TRUE(first.WalkedIn());
    FoodItem* piece = first.root->CreateFoodItem(0, 0, 0, 1);
    // In state 0 the call is ignored: no ghost, no guide step. Only state 1, which OpenMerge sets,
    // lets it go on to 2.
    first.root->TutorialMergeDone(piece);
    EXPECT_EQ(first.root->tutorialState, 0) << "not in the merge step yet";
    EXPECT_FALSE(piece->IsGhostGliding());

    first.root->OpenMerge();
    first.root->TutorialMergeDone(piece);
    EXPECT_EQ(first.root->tutorialState, 2);
    EXPECT_EQ(GuideSteps(first.game), (std::vector<int>{0, 1}));
    first.root->TutorialMergeDone(piece);
    EXPECT_EQ(GuideSteps(first.game), (std::vector<int>{0, 1})) << "once";
    ASSERT_TRUE(piece->IsGhostGliding());

    // The glide ends where the guest takes food: inside its mouth area, on the mouth.
    GameObject* ghost = piece->tutorialImg->Owner();
    // Just short of the one-second glide; a little later the ghost would be back at its own piece.
    first.game.tw.StepSeconds(0.98);
    Rect mouth = first.Guest()->mouseCollider->WorldRect();
    EXPECT_NEAR(ghost->Position().x, mouth.Center().x, 0.1f);
    EXPECT_NEAR(ghost->Position().y, mouth.Center().y, 0.1f);
    EXPECT_TRUE(mouth.Contains(ghost->Position().XY()));
}

TEST(Tutorial, TheFeedEndsTheTutorialOnlyInTheFeedStepAndStoresItsKey) {
    FirstStart first;
    ASSERT_TRUE(first.WalkedIn());
    // Returns true only in state 2. The calls here walk through 0, 1 and 2, and the successful one
    // goes back to 0, so a repeat is refused like the very first.
    EXPECT_FALSE(first.root->TutorialFeedDone()) << "before the merge step";
    first.root->OpenMerge();
    EXPECT_FALSE(first.root->TutorialFeedDone()) << "in the merge step";
    first.root->TutorialMergeDone(nullptr);
    EXPECT_TRUE(first.root->TutorialFeedDone());
    EXPECT_TRUE(first.root->isGameReady);
    EXPECT_EQ(first.root->tutorialState, 0);
    EXPECT_EQ(first.game.tw.Store().GetInt("tutorial_show", 0), 1);
    EXPECT_EQ(GuideSteps(first.game), (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(first.root->TutorialFeedDone()) << "once";
    // A late merge report after the end finds state 0 and sends nothing, so the tutorial cannot
    // begin again.
    first.root->TutorialMergeDone(nullptr);
    EXPECT_EQ(GuideSteps(first.game), (std::vector<int>{0, 1, 2}));
}

TEST(Tutorial, PlayedByHandItSendsEachGuideStepOnceInOrderAndTheNextStartRestoresTheBoard) {
    // Outlives the block below, which destroys the first game before the second is built; only
    // this text passes between them.
    std::string savedGame;
    {
        FirstStart first;
        ASSERT_TRUE(first.WalkedIn());
        // Taps on the real button and real drags replace the direct calls of the other tests, so
        // input handling is covered as well.
        const Vec2 button = first.game.At("BottomBar/PurchaseBar/PurchaseButton");
        first.game.tw.Tap(button);
        first.game.tw.Tap(button);
        ASSERT_TRUE(first.Landed());
        first.game.tw.Drag(first.game.Cell(0, 1), first.game.Cell(0, 0));
        ASSERT_EQ(first.root->tutorialState, 2);
        ASSERT_TRUE(first.game.tw.RunUntil([&] { return !first.Guest()->isActing; }, 120));
        first.game.tw.Drag(first.game.Cell(0, 0), first.Guest()->mouseCollider->WorldRect().Center());
        EXPECT_TRUE(first.root->isGameReady);
        EXPECT_EQ(GuideSteps(first.game), (std::vector<int>{0, 1, 2}));
        EXPECT_TRUE(first.game.SentEventWith(R"(["sale_food",{"foodID":1}])"));
        // The reward pays and saves; the kitchen starts making pieces for the board.
        ASSERT_TRUE(first.game.tw.RunUntil([&] { return first.root->Coin() > 500; }, 600));
        // Some cell is free but fewer than five are, so at least one piece stands on the board and
        // there is something to restore.
        ASSERT_TRUE(first.game.tw.RunUntil(
            [&] { return !first.root->GetEmptyCheckerList().empty() && first.root->GetEmptyCheckerList().size() < 5; },
            600));
        EXPECT_EQ(first.game.tw.Store().GetInt("tutorial_show", 0), 1);
        EXPECT_EQ(GuideSteps(first.game), (std::vector<int>{0, 1, 2})) << "once each";
        savedGame = first.game.SavedFile();
    }
    // The opening brace after the bracket demands at least one saved piece; an empty list would
    // not match.
    ASSERT_NE(savedGame.find(R"("foodInfo":[{)"), std::string::npos) << savedGame;

    RunningGame next;
    // The new game has its own store, so the key the first game wrote must be set again by hand.
    // Without it the tutorial would start over.
    next.tw.Store().SetInt("tutorial_show", 1);
    next.WriteSavedFile(savedGame);
    ASSERT_TRUE(next.Start());
    EXPECT_TRUE(next.root->isGameReady && next.root->isOpenMerge && next.root->isOpenClick);
    int pieces = 0;
    for (auto& row : next.root->foodItems)
        for (auto& slot : row) pieces += slot ? 1 : 0;
    EXPECT_GT(pieces, 0) << "the saved pieces come back";
    next.tw.StepSeconds(4);  // the guest walks in; nothing of the tutorial opens again
    EXPECT_FALSE(next.root->purchaseBar->tutorialIcon->Owner()->ActiveSelf());
    EXPECT_TRUE(GuideSteps(next).empty());
}

}  // namespace
}  // namespace snackboard
