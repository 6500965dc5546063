// A food piece's level-up and marks, and the picture look-up by name.
#include "pieces/food_item.h"

#include <gtest/gtest.h>

#include <regex>

#include "core/game_root.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/sprite.h"
#include "engine/ui_animation.h"
#include "pieces/res_mgr.h"
#include "support/running_game.h"

namespace snackboard {
namespace {

using testing::RunningGame;

TEST(FoodItem, LevelUpTakesTheNextLevelsValuesAndStopsAtNine) {
    RunningGame game;
    game.tw.Store().SetInt("tutorial_show", 1);
    ASSERT_TRUE(game.Start());
    // Pairs of level before and after: 8 to 9 is the last real step, and 9 stays 9 while still
    // playing the popup.
    const std::pair<int, int> cases[] = {{0, 1}, {3, 4}, {8, 9}, {9, 9}};
    int col = 0;
    for (auto [from, to] : cases) {
        // Each case uses its own column, so no piece is created on a cell already taken by an
        // earlier one.
        FoodItem* food = game.root->CreateFoodItem(0, col++, 0, from);
        food->DoLevelUp();
        EXPECT_EQ(food->info.level, to) << from;
        EXPECT_EQ(food->foodImg->GetSprite(), ResMgr::Instance()->LoadSprite(0, to)) << from;
        EXPECT_EQ(food->info.coins, game.root->foodInfoList[to].coins) << from;
        EXPECT_TRUE(food->animator->IsPlaying("Popup"));
        EXPECT_EQ(food->SortingOrder(), 1);
    }
}

TEST(FoodItem, FullLevelMarkFollowsTheFoodTablesTopLevel) {
    RunningGame game;
    game.tw.Store().SetInt("tutorial_show", 1);
    ASSERT_TRUE(game.Start());
    ASSERT_EQ(FoodInfo::maxLevel, 9);
    FoodItem* top = game.root->CreateFoodItem(0, 0, 0, 9);
    FoodItem* below = game.root->CreateFoodItem(0, 1, 0, 8);
    EXPECT_TRUE(top->fullLevelIcon->Owner()->ActiveSelf());
    EXPECT_FALSE(below->fullLevelIcon->Owner()->ActiveSelf());
    // maxLevel is static and shared by all pieces, so the existing level 9 piece sees the change
    // at its next Refresh and no longer counts as full.
    FoodInfo::maxLevel = FoodInfo::initialMaxLevel;  // as before any food table is read
    top->Refresh();
    EXPECT_FALSE(top->fullLevelIcon->Owner()->ActiveSelf());
}

TEST(ResMgr, FindsPicturesByTheirWholeNameInListOrder) {
    auto named = [](const char* name) {
        Sprite s;
        s.name = name;
        s.pixelWidth = s.pixelHeight = 4;
        return s;
    };
    // a and b share a name, so only their addresses tell which was found. d differs from food0_4
    // by its capital letter alone.
    Sprite a = named("food0_3"), b = named("food0_3"), c = named("food1_2_4"), d = named("Food0_4"),
           e = named("food0_30");
    ResMgr res;
    // The order matters: e, food0_30, stands before a, so a look-up by prefix would return it for
    // food0_3. Of the two equal names, a comes first and wins.
    res.spriteList = {&d, &e, &a, &b};
    res.eatSpriteList = {&c};
    EXPECT_EQ(res.LoadSprite(0, 3), &a);
    EXPECT_EQ(res.LoadSprite(0, 4), nullptr) << "names compare case-sensitively";
    EXPECT_EQ(res.LoadSprite(0, 30), &e);
    EXPECT_EQ(res.LoadEatSprite(1, 2, 4), &c);
    EXPECT_EQ(res.LoadEatSprite(1, 2, 5), nullptr);
    // food1_2_4 is in the other list and has a third number, so it must not answer for food1_2.
    EXPECT_EQ(res.LoadSprite(1, 2), nullptr);
}

TEST(ResMgr, FoodNamesAreReadAsTheirPatternSays) {
    // The regular expressions serve as the reference for FoodNameNumbers: 2 must mean exactly a
    // board name and 3 exactly an eaten one, and a name matching neither must give some other
    // value.
    const std::regex board("food[0-9]+_[0-9]+");
    const std::regex eaten("food[0-9]+_[0-9]+_[0-9]+");
    // Among the near misses are a plus sign, which common number parsers accept, a digit outside
    // ASCII, and four numbers in a row.
    for (const char* name :
         {"food0_3", "food12_30", "food1_2_4", "food0_0_0_0", "food", "food_", "food0", "food0_", "food_3", "food0__3",
          "food0_3_", "Food0_3", "xfood0_3", "food0_3x", "food0-3", "food+1_2", "food٣_1", "", "f"}) {
        const int numbers = ResMgr::FoodNameNumbers(name);
        EXPECT_EQ(numbers == 2, std::regex_match(name, board)) << name;
        EXPECT_EQ(numbers == 3, std::regex_match(name, eaten)) << name;
    }
}

TEST(ResMgr, TheScenesListsHoldEveryFoodPictureOfThePackage) {
    RunningGame game;
    // Build without Start is enough here, as the lists are filled with the scene.
    game.Build();
    ResMgr* res = ResMgr::Instance();
    ASSERT_NE(res, nullptr);
    for (int level = 0; level <= 9; ++level) EXPECT_NE(res->LoadSprite(0, level), nullptr) << level;
    // rfind with position 0 can match only at the start, so this is a test for the prefix.
    for (const Sprite* s : res->spriteList) EXPECT_EQ(s->name.rfind("food", 0), 0u);
    EXPECT_FALSE(res->eatSpriteList.empty());
}

}  // namespace
}  // namespace snackboard
