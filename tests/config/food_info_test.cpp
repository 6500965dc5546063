// The food record's binding to the food table: Init, Refresh and Clone.
#include "config/food_info.h"

#include <gtest/gtest.h>

namespace snackboard {
namespace {

// Builds one table row from its values. The place and the table binding keep their defaults, so
// the result counts as unbound until Init is called on it.
FoodInfo Food(int type, int level, int coins, int exp, std::string name, int chewNum, int chewType) {
    FoodInfo food;
    food.type = type;
    food.level = level;
    food.coins = coins;
    food.exp = exp;
    food.name = std::move(name);
    food.chewNum = chewNum;
    food.chewType = chewType;
    return food;
}

TEST(FoodInfo, NewRecordDefaults) {
    FoodInfo food;
    EXPECT_EQ(food.type, -1);
    EXPECT_EQ(food.level, 0);
    EXPECT_EQ(food.coins, 0);
    EXPECT_EQ(food.name, "");
    EXPECT_EQ(food.chewNum, 1);
    EXPECT_EQ(food.chewType, 1);
}

TEST(FoodInfo, InitFillsFromTheTableAndKeepsPlace) {
    std::vector<FoodInfo> table = {Food(0, 0, 4, 1, "Candy", 1, 1), Food(0, 1, 10, 3, "Cookie", 1, 2),
                                   Food(0, 1, 99, 99, "Second", 9, 9)};
    FoodInfo piece;
    piece.row = 2;
    piece.col = 3;
    // Two rows match type 0, level 1, with 10 and 99 coins, so the coins show which one was taken.
    piece.Init(&table, 0, 1);
    EXPECT_EQ(piece.coins, 10);  // the first match wins
    EXPECT_EQ(piece.exp, 3);
    EXPECT_EQ(piece.name, "Cookie");
    EXPECT_EQ(piece.chewType, 2);
    // The place was set before Init, so these two checks show that filling from the table leaves
    // it alone.
    EXPECT_EQ(piece.row, 2);
    EXPECT_EQ(piece.col, 3);

    // A level-up reads the table the record was bound to.
    piece.level = 0;
    piece.Refresh();
    EXPECT_EQ(piece.name, "Candy");
}

TEST(FoodInfo, RefreshWithoutAMatchChangesNothing) {
    std::vector<FoodInfo> table = {Food(0, 0, 4, 1, "Candy", 1, 1)};
    FoodInfo piece;
    piece.Init(&table, 0, 0);
    // No row has level 5. Refresh neither clears the old values nor rolls the level back, so coins
    // and name still describe level 0.
    piece.level = 5;
    piece.Refresh();
    EXPECT_EQ(piece.level, 5);
    EXPECT_EQ(piece.coins, 4);
    EXPECT_EQ(piece.name, "Candy");

    // This record never went through Init, so Refresh has no table to search and must cope with
    // that.
    FoodInfo unbound = Food(0, 0, 7, 7, "Mine", 2, 3);
    unbound.Refresh();
    EXPECT_EQ(unbound.coins, 7);
}

TEST(FoodInfo, CloneCopiesFoodButNotPlaceOrTable) {
    std::vector<FoodInfo> table = {Food(0, 2, 24, 7, "Donut", 2, 3)};
    FoodInfo piece;
    piece.row = 1;
    piece.col = 2;
    piece.Init(&table, 0, 2);
    FoodInfo clone = piece.Clone();
    EXPECT_EQ(clone.type, 0);
    EXPECT_EQ(clone.level, 2);
    EXPECT_EQ(clone.coins, 24);
    EXPECT_EQ(clone.exp, 7);
    EXPECT_EQ(clone.name, "Donut");
    EXPECT_EQ(clone.chewNum, 2);
    EXPECT_EQ(clone.chewType, 3);
    EXPECT_EQ(clone.row, 0);
    EXPECT_EQ(clone.col, 0);

    // Unbound: a table change does not reach the clone.
    table[0].coins = 1000;
    // A clone still bound to the table would find type 0, level 2 again and pick up the 1000 coins
    // here.
    clone.Refresh();
    EXPECT_EQ(clone.coins, 24);
}

}  // namespace
}  // namespace snackboard
