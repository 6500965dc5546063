// The saved game's text: exact bytes for a known board, and a reader that takes what it can.
#include "core/saved_info.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/json_fields.h"
#include "engine/log.h"

namespace snackboard {
namespace {

// The arguments follow the order in which the fields appear in the saved text, so a call can be
// read against the expected JSON.
FoodInfo Food(int type, int level, int coins, int exp, std::string name, int row, int col, int chewNum, int chewType) {
    FoodInfo f;
    f.type = type;
    f.level = level;
    f.coins = coins;
    f.exp = exp;
    f.name = std::move(name);
    f.row = row;
    f.col = col;
    f.chewNum = chewNum;
    f.chewType = chewType;
    return f;
}

TEST(SavedGameJson, KnownBoardGivesTheExactCompactText) {
    SavedInfo saved;
    saved.foodInfo = {Food(0, 1, 10, 3, "Cookie", 0, 2, 1, 2), Food(0, 3, 56, 16, "松饼", 2, 3, 2, 4)};
    saved.checkerInfo = {{false, 0, 0, 0}, {true, 1, 100, 1}};
    EXPECT_EQ(
        SavedGameJson(saved),
        R"({"foodInfo":[{"type":0,"level":1,"coins":10,"exp":3,"name":"Cookie","row":0,"col":2,"chewNum":1,"chewType":2},)"
        R"({"type":0,"level":3,"coins":56,"exp":16,"name":"松饼","row":2,"col":3,"chewNum":2,"chewType":4}],)"
        R"("checkerInfo":[{"isLocked":false,"unlockLevel":0,"unlockCoin":0,"spawnFoodId":0},)"
        R"({"isLocked":true,"unlockLevel":1,"unlockCoin":100,"spawnFoodId":1}]})");
    // Empty lists are still written out, as [].
    EXPECT_EQ(SavedGameJson(SavedInfo{}), R"({"foodInfo":[],"checkerInfo":[]})");
}

// The JSON library's compact text of the saved game: what the hand-written text must match.
std::string LibraryText(const SavedInfo& saved) {
    // Made an array explicitly so that a board without pieces gives [] here too.
    Json foods = Json::array();
    for (const FoodInfo& f : saved.foodInfo) {
        foods.push_back({{"type", f.type},
                         {"level", f.level},
                         {"coins", f.coins},
                         {"exp", f.exp},
                         {"name", f.name},
                         {"row", f.row},
                         {"col", f.col},
                         {"chewNum", f.chewNum},
                         {"chewType", f.chewType}});
    }
    Json cells = Json::array();
    for (const CheckerInfo& c : saved.checkerInfo) {
        cells.push_back({{"isLocked", c.isLocked},
                         {"unlockLevel", c.unlockLevel},
                         {"unlockCoin", c.unlockCoin},
                         {"spawnFoodId", c.spawnFoodId}});
    }
    // Foods go in before cells, the same order as the hand-written text; since whole strings are
    // compared, the order of members matters as much as their values.
    Json root = Json::object();
    root["foodInfo"] = std::move(foods);
    root["checkerInfo"] = std::move(cells);
    return DumpJson(root);
}

// The text is written by hand; the JSON library's compact dump of the same document is the
// reference, down to escapes and replaced broken UTF-8.
TEST(SavedGameJson, MatchesTheJsonLibraryForAwkwardValues) {
    // The names cover what a hand-written escaper can get wrong: quotes, backslashes, control
    // bytes, bytes that are never valid UTF-8, and a three-byte character cut after two bytes. The
    // name with a zero byte is given its length, or it would end at that byte.
    const std::vector<std::string> names = {"",
                                            "Cookie",
                                            "松饼",
                                            "quote \" and \\ slash",
                                            "tab\tnew\nline\x01",
                                            std::string("nul\0in", 6),
                                            "del\x7f",
                                            "broken \xff\xfe utf-8",
                                            "cut \xe6\x9d",
                                            "/slash/ & <tag>"};
    // The smallest int is written as a subtraction because 2147483648 does not fit an int before
    // the minus sign is applied.
    const std::vector<int> numbers = {0, -1, 7, 2147483647, -2147483647 - 1};
    SavedInfo saved;
    for (size_t i = 0; i < names.size(); ++i) {
        // Ten names share five numbers, so each number is used twice. ~n equals -n - 1 and stays
        // in range for both extremes, where -n would overflow for the smallest int.
        const int n = numbers[i % numbers.size()];
        saved.foodInfo.push_back(Food(n, ~n, n, n / 3, names[i], static_cast<int>(i), ~n, n, 1));
        saved.checkerInfo.push_back({i % 2 == 0, n, ~n, n});
    }
    EXPECT_EQ(SavedGameJson(saved), LibraryText(saved));
}

// The text is written into room reserved up front: boards of every size, with the widest numbers
// and long or escaped names, must come out whole, one after another.
TEST(SavedGameJson, RandomBoardsOfAnySizeMatchTheJsonLibrary) {
    // The fixed seed makes a failing round come back on the next run.
    std::mt19937 random(7);
    // Gives 0 to n - 1, so n must be at least 1.
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    // Values on both sides of a change in digit count, and the two widest ints. The pick(9) below
    // must follow the length of this list.
    const std::vector<int> wide = {0, 9, 10, 99, 100, -1, 2147483647, -2147483647 - 1, 1000000};
    // Half the numbers come from the list, the other half lie between -100 and 199.
    auto number = [&] { return pick(2) ? wide[static_cast<size_t>(pick(9))] : pick(300) - 100; };
    // A name of 300 letters tests plain length, and 40 line ends test growth by escaping, where
    // each byte takes at least two in the text. The pick(7) below must follow the length of this
    // list.
    const std::vector<std::string> names = {"",        "Cake Slice", std::string(300, 'x'), "松饼",
                                            "q\"uote", "\x01\x1f",   std::string(40, '\n')};
    for (int round = 0; round < 60; ++round) {
        SavedInfo saved;
        // Round 0 has no pieces, the rounds up to 49 have at most 12, and the last ten have up to
        // 399. Small boards after other small boards and then large ones would show text left over
        // or room reserved too small.
        const int foods = round == 0 ? 0 : pick(round < 50 ? 13 : 400);
        const int cells = pick(round < 50 ? 13 : 400);
        for (int i = 0; i < foods; ++i) {
            saved.foodInfo.push_back(Food(number(), number(), number(), number(), names[static_cast<size_t>(pick(7))],
                                          number(), number(), number(), number()));
        }
        for (int i = 0; i < cells; ++i) saved.checkerInfo.push_back({pick(2) == 0, number(), number(), number()});
        ASSERT_EQ(SavedGameJson(saved), LibraryText(saved)) << "round " << round;
    }
}

TEST(SavedGameJson, ReadsBackWhatItWrote) {
    SavedInfo saved;
    saved.foodInfo = {Food(2, 5, 300, 80, "Pudding \"x\"", 1, 1, 3, 1)};
    saved.checkerInfo = {{true, 4, 600, 2}};
    // The name holds quotes, so the reader has to undo the escapes the writer put in.
    SavedGameRead read = ReadSavedGameJson(SavedGameJson(saved), "test");
    ASSERT_TRUE(read.ok) << read.error;
    // Comparing the texts covers every saved field at once, since each field changes the text.
    EXPECT_EQ(SavedGameJson(read.saved), SavedGameJson(saved));
}

// A save reuses the last text when SameSavedText holds, so it must hold exactly when the texts match.
TEST(SavedGameJson, SameSavedTextHoldsExactlyWhenTheTextsMatch) {
    SavedInfo base;
    base.foodInfo = {Food(0, 1, 10, 3, "Cookie", 0, 2, 1, 2), Food(1, 2, 20, 5, "Tea", 1, 0, 2, 1)};
    base.checkerInfo = {{false, 0, 0, 0}, {true, 1, 100, 1}};
    std::vector<SavedInfo> changed;
    // One copy of the base for each field of a piece: the eight ints in turn, then the name.
    for (int field = 0; field < 9; ++field) {
        SavedInfo s = base;
        // The second piece is changed, so a comparison that looked only at the first would be
        // caught.
        FoodInfo& f = s.foodInfo[1];
        // The pointers go into this round's copy, so the base stays as it was for the next field.
        int* ints[] = {&f.type, &f.level, &f.coins, &f.exp, &f.row, &f.col, &f.chewNum, &f.chewType};
        if (field < 8) {
            ++*ints[field];
        } else {
            f.name += "!";
        }
        changed.push_back(s);
    }
    // The same for the four fields of a cell, one change per copy.
    for (int field = 0; field < 4; ++field) {
        SavedInfo s = base;
        CheckerInfo& c = s.checkerInfo[0];
        if (field == 0) c.isLocked = !c.isLocked;
        if (field == 1) ++c.unlockLevel;
        if (field == 2) ++c.unlockCoin;
        if (field == 3) ++c.spawnFoodId;
        changed.push_back(s);
    }
    // A shortened list agrees with the base in all the entries it still has, so only a comparison
    // of the lengths can tell the two apart.
    SavedInfo fewer = base;
    fewer.foodInfo.pop_back();
    changed.push_back(fewer);
    // Starts again from the base, so that only the list of cells is short this time.
    fewer = base;
    fewer.checkerInfo.pop_back();
    changed.push_back(fewer);

    EXPECT_TRUE(SameSavedText(base, base));
    for (size_t i = 0; i < changed.size(); ++i) {
        EXPECT_FALSE(SameSavedText(base, changed[i])) << "change " << i;
        // Shows that the change really reaches the text; a field that was not written would make
        // the check above ask for too much.
        EXPECT_NE(SavedGameJson(base), SavedGameJson(changed[i])) << "change " << i;
    }
}

// The lists and their members come in another order than the writer uses, so the reader has to go
// by name.
TEST(SavedGameJson, MembersByNameMissingOnesKeepNewRecordValuesUnknownOnesIgnored) {
    LogCapture log;
    SavedGameRead read =
        ReadSavedGameJson(R"({"extra":[1],"checkerInfo":[{"spawnFoodId":3,"isLocked":true,"colour":"red"}],)"
                          R"("foodInfo":[{"level":4,"row":2,"col":1,"type":0,"unknown":{"a":1}}]})",
                          "test");
    ASSERT_TRUE(read.ok) << read.error;
    ASSERT_EQ(read.saved.foodInfo.size(), 1u);
    const FoodInfo& f = read.saved.foodInfo[0];
    // Missing members are compared with a newly made record, so the test still holds if the
    // defaults change.
    const FoodInfo fresh;
    EXPECT_EQ(f.level, 4);
    EXPECT_EQ(f.row, 2);
    EXPECT_EQ(f.col, 1);
    EXPECT_EQ(f.name, fresh.name);
    EXPECT_EQ(f.coins, fresh.coins);
    EXPECT_EQ(f.chewNum, fresh.chewNum);
    ASSERT_EQ(read.saved.checkerInfo.size(), 1u);
    EXPECT_TRUE(read.saved.checkerInfo[0].isLocked);
    EXPECT_EQ(read.saved.checkerInfo[0].spawnFoodId, 3);
    EXPECT_EQ(read.saved.checkerInfo[0].unlockCoin, 0);
    // Neither an unknown member nor a missing one is worth a warning.
    EXPECT_TRUE(log.Lines().empty());
}

TEST(SavedGameJson, WrongTypesAreLoggedAndLeaveTheDefault) {
    LogCapture log;
    // Each list holds one entry that is not an object, 7 among the pieces and 3 among the cells,
    // and type is given as a string. The read still succeeds.
    SavedGameRead read = ReadSavedGameJson(R"({"foodInfo":[{"type":"zero","level":2},7],"checkerInfo":[3,{}]})", "f");
    ASSERT_TRUE(read.ok);
    // The unreadable entry keeps its place as a record instead of being dropped.
    ASSERT_EQ(read.saved.foodInfo.size(), 2u);
    EXPECT_EQ(read.saved.foodInfo[0].type, FoodInfo{}.type);
    EXPECT_EQ(read.saved.foodInfo[0].level, 2);
    EXPECT_EQ(read.saved.foodInfo[1].row, -1);  // not an object: no board position takes it
    // Only the 3 at index 0 is reported. The empty object at index 1 is readable and simply takes
    // the defaults.
    EXPECT_EQ(read.unreadableCells, std::vector<size_t>{0});
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "type"));
}

TEST(SavedGameJson, TextsThatAreNotASavedGameFail) {
    LogCapture log;
    // Four kinds of failure: broken JSON, valid JSON that is not an object, a list member of the
    // wrong type, and a good object with more text after it.
    for (const char* text :
         {"", "{", "[]", "null", "42", R"({"foodInfo":{}})", R"({"checkerInfo":"x"})", "{\"foodInfo\":[]} trailing"}) {
        SavedGameRead read = ReadSavedGameJson(text, "f");
        EXPECT_FALSE(read.ok) << text;
        EXPECT_FALSE(read.error.empty()) << text;
    }
    // An object without either list is an empty board, not an error.
    EXPECT_TRUE(ReadSavedGameJson("{}", "f").ok);
}

}  // namespace
}  // namespace snackboard
