// The invariant checker on a real game whose state a test breaks on purpose.
#include "sim/invariant_checker.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/game_object.h"
#include "engine/key_value_store.h"
#include "engine/world.h"
#include "pieces/food_item.h"
#include "support/running_game.h"

namespace snackboard {
namespace {

// Breaks a running game in one chosen way and expects the checker's message to name that fault.
// The fixture starts a game with two pieces on the board and a matching save, from which the
// checker must find nothing wrong. The table of breakages then edits grid slots, piece fields,
// scene parents or the store directly, each in a new game. The last two tests turn to the saved
// text: how it is compared with the board, and when that comparison has to be left out.
struct Breakage {
    const char* name;
    std::function<void(GameRoot&)> breakIt;
    const char* expected;  // a fragment of the message
};

class InvariantCheckerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Written before Start, so the value is already in the store when start-up runs.
        game.tw.Store().SetInt("tutorial_show", 1);
        ASSERT_TRUE(game.Start());
        root = game.root;
        ASSERT_NE(root->CreateFoodItem(0, 0, 0, 1), nullptr);
        ASSERT_NE(root->CreateFoodItem(0, 2, 0, 2), nullptr);
        // Brings the save level with the two pieces just created; without it the saved text would
        // lag behind the board.
        root->SaveGameState();
    }
    testing::RunningGame game;
    GameRoot* root = nullptr;
};

TEST_F(InvariantCheckerTest, ASoundGamePassesEveryCheck) {
    InvariantChecker checker;
    EXPECT_EQ(checker.Check(game.tw.GetWorld(), *root), std::nullopt);
    game.tw.StepSeconds(5);
    EXPECT_EQ(checker.Check(game.tw.GetWorld(), *root), std::nullopt);
}

TEST_F(InvariantCheckerTest, EachBrokenStateIsNamed) {
    const std::vector<Breakage> cases = {
        {"row disagrees with the slot", [](GameRoot& r) { r.foodItems[0][0]->row = 2; }, "says it is at 2,0"},
        {"name disagrees with the slot", [](GameRoot& r) { r.foodItems[0][2]->Owner()->SetName("0_3"); },
         "is named \"0_3\""},
        {"piece on a locked cell", [](GameRoot& r) { r.checkerInfoList[2]->isLocked = true; }, "locked cell 0,2"},
        {"piece the grid lost", [](GameRoot& r) { r.foodItems[0][2].Reset(); },
         "the grid does not hold (\"0_2\") lies at 0,2"},
        {"one piece in two slots",
         [](GameRoot& r) {
             // Takes the pointer before the slot is cleared. The piece is then moved to 0,1
             // completely, with column, name and parent in agreement, and put into 0,3 as well, so
             // the double entry is the fault to be found rather than a stale field.
             FoodItem* food = r.foodItems[0][0].Get();
             r.foodItems[0][0].Reset();
             food->row = 0;
             food->col = 1;
             r.foodItems[0][1] = food;
             food->Owner()->SetName("0_1");
             food->Owner()->SetParent(r.foodContainers[1].Get());
             r.foodItems[0][3] = food;
         },
         "one piece is in grid slots 0,1 and 0,3"},
        {"piece outside its container",
         [](GameRoot& r) { r.foodItems[0][2]->Owner()->SetParent(r.foodContainers[3].Get()); },
         "not in that cell's container"},
        // The setters keep the counters in range, so only a store written behind their back breaks them.
        {"negative coins", [](GameRoot& r) { r.GetWorld().services.store->SetInt("merged_coin", -3); },
         "coins are negative: -3"},
        {"negative experience", [](GameRoot& r) { r.GetWorld().services.store->SetInt("merged_exp", -1); },
         "experience is negative"},
        {"level past the table", [](GameRoot& r) { r.SetPlayerLevel(500); }, "beyond the level table"},
        {"negative level", [](GameRoot& r) { r.SetPlayerLevel(-1); }, "level is negative"},
    };
    for (const Breakage& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game for each case, because the damage is never undone and would show up in the
        // next one.
        testing::RunningGame fresh;
        fresh.tw.Store().SetInt("tutorial_show", 1);
        ASSERT_TRUE(fresh.Start());
        ASSERT_NE(fresh.root->CreateFoodItem(0, 0, 0, 1), nullptr);
        ASSERT_NE(fresh.root->CreateFoodItem(0, 2, 0, 2), nullptr);
        fresh.root->SaveGameState();
        InvariantChecker checker;
        // Proves the game sound first, so a message after breakIt can be put down to the breakage.
        ASSERT_EQ(checker.Check(fresh.tw.GetWorld(), *fresh.root), std::nullopt);
        c.breakIt(*fresh.root);
        auto broken = checker.Check(fresh.tw.GetWorld(), *fresh.root);
        ASSERT_TRUE(broken.has_value());
        EXPECT_NE(broken->find(c.expected), std::string::npos) << *broken;
    }
}

TEST_F(InvariantCheckerTest, ASavedGameThatDiffersFromTheBoardIsCaught) {
    const std::string good = root->LastSavedText();
    EXPECT_EQ(InvariantChecker::CompareSavedText(*root, good), std::nullopt);

    std::string otherLevel = good;
    // The piece at 0,0 has level 1, so the first match is the level 2 piece at 0,2; 9 is the
    // length of the matched text.
    otherLevel.replace(otherLevel.find("\"level\":2"), 9, "\"level\":3");
    auto broken = InvariantChecker::CompareSavedText(*root, otherLevel);
    ASSERT_TRUE(broken.has_value());
    EXPECT_NE(broken->find("level 3 at 0,2"), std::string::npos) << *broken;

    // Changes the board this time and keeps the good text, so the save still says locked.
    root->checkerInfoList[5]->isLocked = false;  // bought since the save
    broken = InvariantChecker::CompareSavedText(*root, good);
    ASSERT_TRUE(broken.has_value());
    EXPECT_NE(broken->find("cell 5 locked"), std::string::npos) << *broken;

    // Text that cannot be parsed must come back as a message like the other differences, not as an
    // exception.
    broken = InvariantChecker::CompareSavedText(*root, "not json");
    ASSERT_TRUE(broken.has_value());
    EXPECT_NE(broken->find("does not read back"), std::string::npos) << *broken;
}

TEST_F(InvariantCheckerTest, ASaveIsComparedOnlyOnAFrameWithoutARelease) {
    InvariantChecker checker;
    ASSERT_EQ(checker.Check(game.tw.GetWorld(), *root), std::nullopt);
    // A swap right after a save, within one frame: the save is older than the board, which is fine.
    root->SaveGameState();
    FoodItem* a = root->foodItems[0][0].Get();
    root->foodItems[0][0].Reset();
    a->Owner()->SetParent(root->foodContainers[1].Get());
    // The row stays 0, so with the new column, name, parent and slot the moved piece is consistent
    // and just the save is out of date.
    a->col = 1;
    a->Owner()->SetName("0_1");
    root->foodItems[0][1] = a;
    // The last argument tells the checker that a release happened in this frame. The save still
    // has the piece at 0,0, which would otherwise count as a difference.
    EXPECT_EQ(checker.Check(game.tw.GetWorld(), *root, true), std::nullopt);
}

}  // namespace
}  // namespace snackboard
