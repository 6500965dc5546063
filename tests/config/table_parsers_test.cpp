// The six table layouts: what each file yields, and where a broken file stops.
#include "config/table_parsers.h"

#include <gtest/gtest.h>

#include "engine/log.h"

namespace snackboard {
namespace {

using Keys = std::vector<std::pair<int, int>>;

// Reduces foods to (type, level) pairs in their given order, so one comparison checks both which
// foods are present and how they are sorted.
Keys KeysOf(const std::vector<FoodInfo>& foods) {
    Keys keys;
    for (const FoodInfo& food : foods) keys.emplace_back(food.type, food.level);
    return keys;
}

// Lines and cells count from 1; 0 and 0 mark an error that belongs to the whole file. File, line
// and cell must match exactly, the reason just has to contain the given part. The ASSERT protects
// the dereferences after it.
void ExpectError(const std::optional<ParseError>& error, std::string_view file, int line, int cell,
                 std::string_view reasonPart) {
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->file, file);
    EXPECT_EQ(error->line, line);
    EXPECT_EQ(error->cell, cell);
    EXPECT_NE(error->reason.find(reasonPart), std::string::npos) << error->reason;
}

// FoodInfo::maxLevel is process-wide; every test starts and ends with a fresh run's value.
class TableParsers : public ::testing::Test {
protected:
    void SetUp() override { FoodInfo::maxLevel = FoodInfo::initialMaxLevel; }
    void TearDown() override { FoodInfo::maxLevel = FoodInfo::initialMaxLevel; }
};

TEST_F(TableParsers, RequestRowsWithExtraCellsAndCrLf) {
    // Covers what a row may get away with: an eighth cell, a blank line, spaces around a number
    // and a leading plus sign.
    auto result = ParseRequestTable("level,a,b,c,d,e,f\r\n0,1,2,3,4,5,6,extra\r\n\r\n 1 ,2,2,1,3,9,+1\r\n");
    ASSERT_TRUE(result.Ok());
    ASSERT_EQ(result.records.size(), 2u);
    const RequestInfo& r = result.records[0];
    EXPECT_EQ((std::vector<int>{r.playerLevel, r.reqCountLow, r.reqCountHigh, r.reqLevelLow, r.reqLevelHigh, r.reqLimit,
                                r.foodLevel}),
              (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(result.records[1].playerLevel, 1);
    EXPECT_EQ(result.records[1].foodLevel, 1);
    EXPECT_EQ(result.recordLines, (std::vector<int>{2, 4}));
}

TEST_F(TableParsers, HeaderOnlyTablesAreEmptyAndOk) {
    EXPECT_TRUE(ParseRequestTable("h\n").Ok());
    EXPECT_TRUE(ParseRequestTable("").records.empty());
    EXPECT_TRUE(ParseLevelTable("h").records.empty());
    EXPECT_TRUE(ParseKitchenTable("h\r\n").Ok());
    EXPECT_TRUE(ParseGuestTable("h", {}).Ok());
    auto foods = ParseFoodTable("h\n");
    EXPECT_TRUE(foods.Ok());
    EXPECT_TRUE(foods.records.empty());
    // An empty food table is a success, so it does set maxLevel: with no level at all the value
    // becomes -1 instead of staying at 10.
    EXPECT_EQ(FoodInfo::maxLevel, -1);
}

TEST_F(TableParsers, FailureNamesLineCellAndFieldAndKeepsEarlierLines) {
    auto bad = ParseRequestTable("h\n0,1,1,1,2,2,0\n\n1,1,2,1,2,x,0\n2,1,2,1,2,2,0\n");
    EXPECT_EQ(bad.records.size(), 1u);
    ExpectError(bad.error, "request_info.csv", 4, 6, "reqLimit: not an integer: \"x\"");

    // The row ends after six cells, so the error points at cell 7, where the missing value should
    // have stood.
    auto missing = ParseRequestTable("h\n0,1,1,1,2,2\n");
    EXPECT_TRUE(missing.records.empty());
    ExpectError(missing.error, "request_info.csv", 2, 7, "foodLevel: missing cell");
    EXPECT_EQ(missing.error->ToString(), "request_info.csv:2:7: foodLevel: missing cell");
}

TEST_F(TableParsers, FoodLineOfTenGroupsSetsMaxLevel) {
    std::string line = "sweets";
    // One leading cell, then five cells for each group: coins, exp, name, chewNum and chewType.
    // The position of a group in the line is its level.
    for (int g = 0; g < 10; ++g) line += ",10,1,Food " + std::to_string(g) + ",1,1";
    EXPECT_EQ(FoodInfo::maxLevel, 10);
    auto result = ParseFoodTable("header\n" + line + "\n");
    ASSERT_TRUE(result.Ok());
    ASSERT_EQ(result.records.size(), 10u);
    for (int g = 0; g < 10; ++g) {
        EXPECT_EQ(result.records[g].type, 0);
        EXPECT_EQ(result.records[g].level, g);
    }
    EXPECT_EQ(result.records[9].name, "Food 9");
    // maxLevel is the highest level found, not the number of levels: ten groups give 9. The check
    // before the parse shows that the value was 10 until then.
    EXPECT_EQ(FoodInfo::maxLevel, 9);
}

TEST_F(TableParsers, FoodGroupsFieldsSkippedLevelsAndTypeNumbers) {
    auto result = ParseFoodTable(
        "h\n"
        "x,4,1,\"Candy\",1,2,,,,,,24,7, Donut ,2,3,\n"  // level 1 empty, trailing empty group
        "lonely\n"                                      // uses up type 1
        "y,5,6,Z,7,8\n");
    ASSERT_TRUE(result.Ok());
    // An empty group still uses up its level, so Donut is level 2 and not 1. A line without groups
    // still uses up its type, so the last line is type 2.
    EXPECT_EQ(KeysOf(result.records), (Keys{{0, 0}, {0, 2}, {2, 0}}));
    const FoodInfo& candy = result.records[0];
    EXPECT_EQ(candy.coins, 4);
    EXPECT_EQ(candy.exp, 1);
    EXPECT_EQ(candy.name, "Candy");
    EXPECT_EQ(candy.chewNum, 1);
    EXPECT_EQ(candy.chewType, 2);
    // Quotes around a name are removed, as with Candy, but spaces are part of it.
    EXPECT_EQ(result.records[1].name, " Donut ");
    EXPECT_EQ(FoodInfo::maxLevel, 2);
}

TEST_F(TableParsers, BrokenFoodTableLeavesMaxLevel) {
    // The second food line stops after chewNum, its fifth cell, so chewType is missing at cell 6.
    // The first line's record is kept, yet maxLevel stays at 10 because the table as a whole
    // failed.
    auto shortGroup = ParseFoodTable("h\nx,4,1,Candy,1,1\ny,4,1,Candy,1\n");
    EXPECT_EQ(shortGroup.records.size(), 1u);
    ExpectError(shortGroup.error, "food_info.csv", 3, 6, "chewType of level 0: missing cell");
    EXPECT_EQ(FoodInfo::maxLevel, 10);

    // The earlier groups of a failing line are dropped with it.
    auto badCoins = ParseFoodTable("h\nx,4,1,Candy,1,1,ten,3,Cookie,1,2\n");
    EXPECT_TRUE(badCoins.records.empty());
    // Group g starts at cell 2 + 5 * g, so the coins of level 1 are in cell 7.
    ExpectError(badCoins.error, "food_info.csv", 2, 7, "coins of level 1");
    EXPECT_EQ(FoodInfo::maxLevel, 10);
}

TEST_F(TableParsers, LevelIdsAreLenientAndUnique) {
    auto result = ParseLevelTable("h\n0,10,1,5,,\n1,20,2,3,3,x,4\n2,30,1\n");
    ASSERT_TRUE(result.Ok());
    ASSERT_EQ(result.records.size(), 3u);
    EXPECT_EQ(result.records[0].levelupExp, 10);
    // The cells from the fourth on are the IDs. Here they are 5 and two empty ones; an empty cell
    // reads as 0 and the second 0 is dropped as a duplicate.
    EXPECT_EQ(result.records[0].unlockClientID, (std::vector<int>{5, 0}));
    EXPECT_EQ(result.records[1].unlockKitchenID, 2);
    // From 3, 3, x and 4 the repeated 3 is dropped and "x" becomes 0, leaving 3, 0, 4 in order of
    // first appearance.
    EXPECT_EQ(result.records[1].unlockClientID, (std::vector<int>{3, 0, 4}));
    EXPECT_TRUE(result.records[2].unlockClientID.empty());

    // The leniency stops at the ID list: a bad or missing value in the columns before it is an
    // error.
    ExpectError(ParseLevelTable("h\n0,lots,1,5\n").error, "player_level_info.csv", 2, 2, "levelupExp");
    ExpectError(ParseLevelTable("h\n0,10\n").error, "player_level_info.csv", 2, 3, "unlockKitchenID: missing");
}

TEST_F(TableParsers, KitchenRows) {
    // The lock cell is a number, not a flag: 2 locks the kitchen, while 0 and -1 both leave it
    // open.
    auto result = ParseKitchenTable("h\n1,Snack Kitchen,2,3,4,5,6,extra\n2,B,0,0,0,1,0\n3,C,-1,0,0,1,0\n");
    ASSERT_TRUE(result.Ok());
    ASSERT_EQ(result.records.size(), 3u);
    const KitchenInfo& k = result.records[0];
    EXPECT_EQ(k.name, "Snack Kitchen");
    EXPECT_TRUE(k.isLocked);
    EXPECT_EQ(k.unlockLevel, 3);
    EXPECT_EQ(k.consumeCoins, 4);
    EXPECT_EQ(k.cdTime, 5);
    EXPECT_EQ(k.unlockFood, 6);
    EXPECT_FALSE(result.records[1].isLocked);
    EXPECT_FALSE(result.records[2].isLocked);

    // A lock cell that is not a number is an error here, whereas the checker table reads it as
    // unlocked.
    ExpectError(ParseKitchenTable("h\n1,K,no,0,0,5,0\n").error, "kitchen_info.csv", 2, 3, "isLocked");
    ExpectError(ParseKitchenTable("h\n1,K,0,0,0\n").error, "kitchen_info.csv", 2, 6, "cdTime: missing");
}

TEST_F(TableParsers, CheckerGroupsRunAcrossLines) {
    // No header; 5 + 7 groups, one empty group skipped; lock cells 2 and "x".
    auto result = ParseCheckerTable(
        "0,0,0,0,0,0,0,0,2,1,100,1,x,2,200,1,1,3,300,2\n"
        "1,4,400,2,,,,,1,5,500,3,1,6,600,3,1,7,700,3,1,8,800,4,1,9,900,4,1,10,1000,5\n");
    ASSERT_TRUE(result.Ok()) << result.error->ToString();
    ASSERT_EQ(result.records.size(), 12u);
    EXPECT_FALSE(result.records[0].isLocked);
    EXPECT_TRUE(result.records[2].isLocked);   // lock cell 2
    EXPECT_FALSE(result.records[3].isLocked);  // lock cell "x"
    EXPECT_EQ(result.records[3].unlockCoin, 200);
    EXPECT_EQ(result.records[5].unlockLevel, 4);  // first record of line 2
    EXPECT_EQ(result.records[6].unlockLevel, 5);  // after the skipped group
    EXPECT_EQ(result.records[11].spawnFoodId, 5);
    EXPECT_EQ(result.recordLines[4], 1);
    EXPECT_EQ(result.recordLines[5], 2);
}

TEST_F(TableParsers, CheckerFailures) {
    // The count can be judged only after the last line, so the error names no line or cell and the
    // records read so far are kept.
    auto tooFew = ParseCheckerTable("0,0,0,0\n1,1,100,1\n");
    EXPECT_EQ(tooFew.records.size(), 2u);
    ExpectError(tooFew.error, "checker_info.csv", 0, 0, "2 cells found, the board needs exactly 12");

    std::string thirteen;
    for (int i = 0; i < 13; ++i) thirteen += "0,0,0,0\n";
    ExpectError(ParseCheckerTable(thirteen).error, "checker_info.csv", 0, 0, "13 cells");

    // The second group starts at cell 5 and lacks its fourth value, cell 8. The complete first
    // group is dropped too, because it is on the same line. "cell 1" in the reason is the board
    // cell, counted from 0.
    auto shortGroup = ParseCheckerTable("0,0,0,0,1,1,100\n");
    EXPECT_TRUE(shortGroup.records.empty());
    ExpectError(shortGroup.error, "checker_info.csv", 1, 8, "spawnFoodId of cell 1: missing cell");

    ExpectError(ParseCheckerTable("0,0,0,0\n1,one,100,1\n").error, "checker_info.csv", 2, 2, "unlockLevel of cell 1");
}

class GuestTable : public TableParsers {
protected:
    void SetUp() override {
        // The base call has to come first: parsing the foods then sets maxLevel to 3, which a
        // later reset would undo.
        TableParsers::SetUp();
        // One type with four levels, A to D, whose coins run from 1 to 4. The guest rows refer to
        // these foods as 0_0 to 0_3.
        foods = ParseFoodTable("h\nx,1,1,A,1,1,2,2,B,1,1,3,3,C,1,1,4,4,D,1,1\n").records;
    }
    std::vector<FoodInfo> foods;
};

TEST_F(GuestTable, FieldsAndListsInFoodTableOrder) {
    // The five cells after the addition are the like, hate, peppery, icy and belch lists, with
    // keys split by "|". The name at the end of the first row is an extra cell and is ignored.
    auto result = ParseGuestTable(
        "h\n"
        "7,guests/owl,180,1,60,50,0_3|0_0,0_3|0_1,0_9|1_0,,0_2,Professor Hoot\n"
        "8, guests/pig ,0,0,0,0,,,,,\n",
        foods);
    ASSERT_TRUE(result.Ok()) << result.error->ToString();
    ASSERT_EQ(result.records.size(), 2u);
    const GuestInfo& owl = result.records[0];
    EXPECT_EQ(owl.id, 7);
    EXPECT_EQ(owl.path, "guests/owl");
    EXPECT_EQ(owl.cd, 180);
    EXPECT_EQ(owl.type, 1);
    EXPECT_EQ(owl.time, 60);
    EXPECT_EQ(owl.addition, 50);
    EXPECT_EQ(KeysOf(owl.likeFood), (Keys{{0, 0}, {0, 3}}));  // table order, not cell order
    EXPECT_EQ(KeysOf(owl.hateFood), (Keys{{0, 1}}));          // 0_3 is already liked
    EXPECT_TRUE(owl.pepperyFood.empty());                     // keys of foods the table lacks
    EXPECT_TRUE(owl.icyFood.empty());
    EXPECT_EQ(KeysOf(owl.belchFood), (Keys{{0, 2}}));
    // The lists hold full food records taken from the food table, not just the keys.
    EXPECT_EQ(owl.likeFood[1].name, "D");
    EXPECT_EQ(owl.likeFood[1].coins, 4);

    EXPECT_EQ(result.records[1].path, " guests/pig ");
    EXPECT_TRUE(result.records[1].likeFood.empty());
}

TEST_F(GuestTable, FailuresNameTheCell) {
    // Empty list cells are fine, but they must exist: the second row has four where five are
    // needed, so it ends at cell 10.
    auto shortLine = ParseGuestTable("h\n1,guests/bear,0,0,0,0,,,,,\n2,guests/cat,0,0,0,0,,,,\n", foods);
    EXPECT_EQ(shortLine.records.size(), 1u);
    ExpectError(shortLine.error, "guest_info.csv", 3, 11, "belchFood: missing cell");

    ExpectError(ParseGuestTable("h\nbear,guests/bear,0,0,0,0,,,,,\n", foods).error, "guest_info.csv", 2, 1, "id");
    ExpectError(ParseGuestTable("h\n1,guests/bear,0,0,0,0,0_1,x_2,,,\n", foods).error, "guest_info.csv", 2, 8,
                "hateFood: malformed food key in \"x_2\"");
    ExpectError(ParseGuestTable("h\n1,guests/bear,0,0,0,0,,,0_,,\n", foods).error, "guest_info.csv", 2, 9,
                "pepperyFood");
    // The bar at the end leaves an empty key behind it, which counts as malformed although the key
    // before it is good.
    ExpectError(ParseGuestTable("h\n1,guests/bear,0,0,0,0,0_1|,,,,\n", foods).error, "guest_info.csv", 2, 7,
                "likeFood");
}

TEST(GetGuestFood, Keys) {
    FoodInfo item;
    item.type = 0;
    item.level = 2;
    struct Case {
        std::string_view info;
        std::optional<bool> named;
    };
    // Keys are read from left to right until one matches. The type part is read first and the
    // level part only if the type fits, so "1_x" is a plain no for a type 0 food while "0_x" is
    // malformed. Parts after the level are ignored, as in "0_2_9". An empty list is a no, but an
    // empty key next to a bar is malformed.
    const Case cases[] = {
        {"", false},           {"0_2", true},          {"0_1|0_2", true},
        {" 0 _ 2 ", true},     {"0_2_9", true},        {"0_1", false},
        {"1_2", false},        {"1", false},           {"1_x", false},  // another type's level part is never read
        {"0_2|junk", true},                                             // keys after a match are never read
        {"x_2", std::nullopt}, {"0", std::nullopt},    {"0_", std::nullopt},
        {"0_x", std::nullopt}, {"0_1|", std::nullopt}, {"|0_2", std::nullopt},
    };
    // Comparing optionals keeps the malformed result, nullopt, apart from false.
    for (const Case& c : cases) EXPECT_EQ(getGuestFood(item, c.info), c.named) << '"' << c.info << '"';
}

TEST(LogParseFailure, OneErrorLineWithThePlace) {
    LogCapture capture;
    LogParseFailure(ParseError{"food_info.csv", 3, 7, "coins of level 1: not an integer: \"ten\""});
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "food_info.csv:3:7: coins of level 1"));
}

}  // namespace
}  // namespace snackboard
