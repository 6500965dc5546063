// `tables check` and `tables dump` on the packaged tables and on broken copies of them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "config/food_info.h"
#include "config/table_check.h"
#include "config/table_dump.h"
#include "scene/guest_templates.h"

namespace snackboard {
namespace {

namespace fs = std::filesystem;

// A single test, the strict one, reads these files. The others work on the frozen copy, so a
// retune of the packaged tables can upset that one test and no more.
const std::string kPackaged = std::string(SNACKBOARD_ASSETS_DIR) + "/tables";
// The guest templates the game builds from the packaged rigs.
const std::vector<std::string> kTemplates = [] {
    std::vector<std::string> paths;
    // Each entry is the template prefix followed by a rig name. The check receives this list by
    // address, and a guest path that is not in it, such as guests/lynx in a case below, draws a
    // warning.
    for (const std::string& rig : GuestRigNames(std::string(SNACKBOARD_ASSETS_DIR) + "/rigs"))
        paths.push_back(std::string(kGuestTemplatePrefix) + rig);
    return paths;
}();
// The cases edit known texts and read known values: a frozen copy, so a retune moves no case.
const std::string kFrozen = SNACKBOARD_TEST_TABLES_DIR;

// Binary mode keeps the line endings as they are on disk, which matters because many edits search
// for a text containing a newline. A file that cannot be opened gives an empty string and no
// error.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is a temporary, so it is closed at the end of the statement and whoever reads the
// file next finds all of it. Truncating drops the tail of a longer old text.
void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Changes the first match alone, so a pattern needs enough neighbouring text to be unique; a
// leading newline pins it to the start of a row. A missing pattern fails the test, but ASSERT_NE
// returns from this function only: the caller goes on with unchanged text. The macro also needs a
// void function, hence the result through the reference.
void Replace(std::string& text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// A private copy of the packaged tables that a test may break.
class TableTools : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together keep tests that run in parallel processes out
        // of each other's folder.
        dir = fs::temp_directory_path() / ("snackboard_tables_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed may have left a folder of the same name, and copy_file throws when
        // its target already exists.
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const auto& entry : fs::directory_iterator(kFrozen))
            fs::copy_file(entry.path(), dir / entry.path().filename());
    }
    // Runs after a failed assertion too. maxLevel is static, so a value set by one test would
    // otherwise carry over into the next test of the same process.
    void TearDown() override {
        fs::remove_all(dir);
        FoodInfo::maxLevel = FoodInfo::initialMaxLevel;
    }
    // Takes the whole file through memory, so an edit may replace, append or cut text freely.
    // Since it writes to the private copy, the frozen tables stay as they are.
    void Edit(const std::string& file, const std::function<void(std::string&)>& edit) {
        std::string text = ReadText(dir / file);
        edit(text);
        WriteText(dir / file, text);
    }
    // Runs the check without strict mode on the private copy and returns all it printed, so that a
    // caller can search for one line among several. A wrong exit code is recorded with that
    // output, and the test goes on.
    std::string Check(int expectedCode) {
        std::ostringstream out;
        EXPECT_EQ(RunTablesCheck(dir.string(), out, false, &kTemplates), expectedCode) << out.str();
        return out.str();
    }

    fs::path dir;
};

TEST_F(TableTools, PackagedTablesPassEvenStrictlyAndLeaveMaxLevelAlone) {
    // A value that differs from the 9 of the packaged food table: if the check loaded the table
    // and left its result behind, the last expectation would see 9 instead of 5.
    FoodInfo::maxLevel = 5;
    std::ostringstream out;
    // Strict mode turns a warning into exit code 1, so 0 here means the packaged tables raise
    // neither errors nor warnings.
    EXPECT_EQ(RunTablesCheck(kPackaged, out, true, &kTemplates), 0) << out.str();
    // The numbers hang together: levels 0 to 9 make 10 foods, request rows and player levels must
    // be equal in number, and 6 general plus 2 special guests make 8. Adding a row to a packaged
    // table means updating this text.
    EXPECT_EQ(out.str(),
              "tables ok: 10 foods (maxLevel 9), 25 request rows, 25 player levels, 1 kitchen "
              "rows, 12 cells, "
              "8 guests (6 general, 2 special)\n");
    EXPECT_EQ(FoodInfo::maxLevel, 5);
}

// Each case breaks one file, looks for one problem line and puts the file back, so cases do not
// build on each other and their order does not matter.
TEST_F(TableTools, CheckReportsEachBrokenRuleAsErrorOrWarning) {
    struct Case {
        std::string file;
        std::function<void(std::string&)> edit;
        std::string expected;  // one whole problem line
        bool error;            // the game cannot run on it: exit 1 even without --strict
    };
    const std::vector<Case> cases = {
        {"kitchen_info.csv", [](std::string& t) { t = "id,name\n"; }, "kitchen_info.csv:0:0: no kitchen row", true},
        {"food_info.csv", [](std::string& t) { t = "food\n"; },
         "food_info.csv:0:0: no food records of type 0; the game needs food type 0 from level 0", true},
        {"food_info.csv", [](std::string& t) { Replace(t, ",4,1,Candy,", ",,1,Candy,"); },
         "food_info.csv:2:2: level 0 of food type 0 is missing", true},
        // A gap alone is a warning; here the requests still ask for the top level, which the
        // records (indexed by level) no longer reach: an error.
        {"food_info.csv", [](std::string& t) { Replace(t, ",10,3,Cookie,", ",,3,Cookie,"); },
         "food_info.csv:2:7: warning: level 1 of food type 0 is missing", true},
        {"food_info.csv", [](std::string& t) { Replace(t, ",10,3,Cookie,", ",,3,Cookie,"); },
         "request_info.csv:24:5: request levels 6 to 9 are not all in the food table (0 to 8)", true},
        // Negative worth would make a sale or a reward take coins away.
        {"food_info.csv", [](std::string& t) { Replace(t, ",4,1,Candy,", ",-4,1,Candy,"); },
         "food_info.csv:2:2: coins must not be negative", true},
        {"food_info.csv", [](std::string& t) { Replace(t, ",10,3,Cookie,", ",10,-3,Cookie,"); },
         "food_info.csv:2:8: exp must not be negative", true},
        {"food_info.csv", [](std::string& t) { t += "more,1,1,Extra,1,1\n"; },
         "food_info.csv:3:0: warning: food type 1", false},
        {"food_info.csv", [](std::string& t) { Replace(t, "Muffin,2,4", "Muffin,2,6"); },
         "food_info.csv:2:21: warning: chewType 6 has no eating animation (1 to 5)", false},
        {"food_info.csv", [](std::string& t) { Replace(t, "Wedding Cake,4,5\n", "Wedding Cake,4,5,9,9,Extra,1,1\n"); },
         "food_info.csv:2:52: warning: level 10: merges stop at level 9, so no merge makes it and equal pieces there "
         "stay apart",
         false},
        {"request_info.csv", [](std::string& t) { t.erase(t.find("\n") + 1); }, "request_info.csv:0:0: no request rows",
         true},
        {"request_info.csv", [](std::string& t) { t.erase(t.find("24,4,4,7,9,34,4")); },
         "request_info.csv:0:0: 24 request rows for 25 player levels; the two tables must have one row per level",
         true},
        {"request_info.csv", [](std::string& t) { t += "25,4,4,7,9,34,4\n"; },
         "request_info.csv:0:0: 26 request rows for 25 player levels", true},
        {"request_info.csv", [](std::string& t) { Replace(t, "\n3,2,2,1,3,5,0", "\n3,2,2,1,12,5,0"); },
         "request_info.csv:5:5: request levels 1 to 12 are not all in the food table (0 to 9)", true},
        {"request_info.csv", [](std::string& t) { Replace(t, "\n3,2,2,1,3,5,0", "\n3,2,2,-1,3,5,0"); },
         "request_info.csv:5:4: request levels -1 to 3 are not all in the food table (0 to 9)", true},
        {"request_info.csv", [](std::string& t) { Replace(t, "\n3,2,2,1,3,5,0", "\n3,2,100000,1,3,5,0"); },
         "request_info.csv:5:3: reqCountHigh 100000 is above the 6 foods the request bar shows", true},
        {"request_info.csv", [](std::string& t) { Replace(t, "\n3,2,2,1,3,5,0", "\n3,6,6,1,3,5,2"); },
         "request_info.csv:5:4: warning: reqLevelLow 1 is below the kitchen level 2", false},  // six still fit
        {"request_info.csv", [](std::string& t) { Replace(t, "\n3,2,2,1,3,5,0", "\n3,2,2,3,1,5,0"); },
         "request_info.csv:5:5: warning: reqLevelHigh is below reqLevelLow", false},
        {"request_info.csv", [](std::string& t) { Replace(t, "\n0,1,1,1,2,2,0", "\n0,1,1,1,2,2,1"); },
         "request_info.csv:2:7: warning: foodLevel of level 0 must be 0", false},
        {"request_info.csv", [](std::string& t) { Replace(t, "\n5,2,3,2,4,8,1", "\n5,2,3,2,4,8,3"); },
         "request_info.csv:7:4: warning: reqLevelLow 2 is below the kitchen level 3", false},
        {"player_level_info.csv", [](std::string& t) { t.erase(t.find("\n") + 1); },
         "player_level_info.csv:0:0: no player levels", true},
        {"player_level_info.csv", [](std::string& t) { Replace(t, "\n2,35,1,3", "\n2,35,1,3,"); },
         "player_level_info.csv:4:0: warning: unlocks guest 0, which the guest table lacks", false},
        {"player_level_info.csv", [](std::string& t) { Replace(t, "\n0,10,1,1,2", "\n0,10,1,101"); },
         "player_level_info.csv:2:0: warning: level 0 unlocks no general guest", false},
        {"player_level_info.csv", [](std::string& t) { Replace(t, "\n1,20,1", "\n1,0,1"); },
         "player_level_info.csv:3:2: warning: levelupExp must be above 0", false},
        {"checker_info.csv",
         [](std::string& t) {
             // A cell takes four values, the first being its lock flag, and a line holds four
             // cells. The edit locks cells 0, 1 and 2 and, past the newline, cell 4. Cell 3 stays
             // open, and cells 5 to 11 were locked before: 1 of 12 is left.
             Replace(t, "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n0,", "1,0,0,0,1,0,0,0,1,0,0,0,0,0,0,0\n1,");
         },
         "checker_info.csv:0:0: warning: 1 of 12 cells open: a first start has no room for the tutorial's two pieces",
         false},
        {"checker_info.csv", [](std::string& t) { Replace(t, "1,1,100,1", "1,1,-100,1"); },
         "checker_info.csv:2:0: unlockCoin of cell 5 must not be negative", true},
        {"checker_info.csv", [](std::string& t) { Replace(t, "1,6,1200,2", "1,2147483647,1200,2"); },
         "checker_info.csv:3:0: cell 8 unlocks at level 2147483647, beyond the last player level 24", true},
        {"kitchen_info.csv", [](std::string& t) { Replace(t, "0,0,0,5,0", "0,0,0,-5,0"); },
         "kitchen_info.csv:2:6: cdTime must not be negative", true},
        {"kitchen_info.csv", [](std::string& t) { Replace(t, "0,0,0,5,0", "0,0,-1,5,0"); },
         "kitchen_info.csv:2:5: consumeCoins must not be negative", true},
        {"checker_info.csv", [](std::string& t) { t += "0,0,0,0\n"; },
         "checker_info.csv:0:0: 13 cells found, the board needs exactly 12", true},
        {"guest_info.csv", [](std::string& t) { t.erase(t.find("\n") + 1); }, "guest_info.csv:0:0: no guests", true},
        {"guest_info.csv", [](std::string& t) { Replace(t, "\n2,guests/cat", "\n1,guests/cat"); },
         "guest_info.csv:3:1: guest id 1 is used twice", true},
        {"guest_info.csv", [](std::string& t) { Replace(t, "0_2|0_5", "0_2|0_12"); },
         "guest_info.csv:3:7: warning: likeFood: \"0_12\" names no food of food_info.csv", false},
        {"guest_info.csv", [](std::string& t) { Replace(t, "101,guests/owl,180,", "101,guests/owl,-180,"); },
         "guest_info.csv:8:3: cd must not be negative", true},
        {"guest_info.csv", [](std::string& t) { Replace(t, "\n2,guests/cat", "\n2,guests/lynx"); },
         "guest_info.csv:3:2: warning: guest 2: no guest template at \"guests/lynx\"", false},
        // ", " between cells: every path starts with a blank and names no template.
        {"guest_info.csv",
         [](std::string& t) {
             // All eight guests must lose their template, because a single bad path is just a
             // warning, as the lynx case shows. The inserted blank makes the text one longer, so
             // at + 2 is the first letter of the path just changed and the search goes on from
             // there.
             for (size_t at = t.find(",guests/"); at != std::string::npos; at = t.find(",guests/", at + 2))
                 t.replace(at, 1, ", ");
         },
         "guest_info.csv:0:2: no guest's path names a guest template; no guest would ever come", true},
        {"guest_info.csv", [](std::string& t) { Replace(t, "0_2|0_5", "0_2|0_5|"); },
         "guest_info.csv:3:7: likeFood: malformed food key in \"0_2|0_5|\"", true},
    };
    for (const Case& c : cases) {
        // Kept so that the file can be restored at the end of the round; the next case expects
        // unbroken tables.
        std::string original = ReadText(dir / c.file);
        Edit(c.file, c.edit);
        std::string out = Check(c.error ? 1 : 0);
        // Searches the whole output, because one edit can raise several problems: the gap at food
        // level 1 gives a warning in the food table and an error in the request table.
        EXPECT_NE(out.find(c.expected), std::string::npos) << "expected: " << c.expected << "\ngot:\n" << out;
        // Compares two truths: the summary must be missing exactly when the case is an error.
        EXPECT_EQ(out.find("tables ok") == std::string::npos, c.error) << out;
        if (!c.error) {
            EXPECT_NE(out.find("tables ok with "), std::string::npos) << out;
            std::ostringstream strict;
            // The same files once more in strict mode, where a mere warning has to fail the run.
            EXPECT_EQ(RunTablesCheck(dir.string(), strict, true, &kTemplates), 1) << c.expected;
            EXPECT_NE(strict.str().find("(strict)"), std::string::npos) << strict.str();
        }
        WriteText(dir / c.file, original);
    }
}

TEST_F(TableTools, CheckReportsAMissingFile) {
    fs::remove(dir / "guest_info.csv");
    std::string out = Check(1);
    // rfind with position 0 can match at the very start alone, so this asks that the missing file
    // is the first thing reported.
    EXPECT_EQ(out.rfind("guest_info.csv:0:0: cannot read ", 0), 0u) << out;
}

TEST_F(TableTools, DumpPrintsEveryTableThenMaxLevel) {
    std::ostringstream out;
    ASSERT_EQ(RunTablesDump(kFrozen, out), 0);
    std::vector<nlohmann::ordered_json> lines;
    std::istringstream in(out.str());
    // Every output line has to be a JSON document of its own; parse throws on a broken one, which
    // fails the test. The ordered type keeps keys in printed order, so the dump() comparisons
    // below also fix the order of the fields.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::ordered_json::parse(line));
    ASSERT_EQ(lines.size(), 7u);
    std::vector<std::string> tables;
    // The first six lines are tables and the seventh is maxLevel, which has no "table" key. The
    // order checked here is what the indices into lines rely on further down.
    for (size_t i = 0; i < 6; ++i) tables.push_back(lines[i]["table"]);
    EXPECT_EQ(tables, (std::vector<std::string>{"request_info.csv", "food_info.csv", "player_level_info.csv",
                                                "checker_info.csv", "guest_info.csv", "kitchen_info.csv"}));

    EXPECT_EQ(lines[1]["records"][1].dump(),
              R"({"type":0,"level":1,"coins":10,"exp":3,"name":"Cookie","row":0,"col":0,"chewNum":1,"chewType":2})");
    EXPECT_EQ(
        lines[0]["records"][0].dump(),
        R"({"playerLevel":0,"reqCountLow":1,"reqCountHigh":1,"reqLevelLow":1,"reqLevelHigh":2,"reqLimit":2,"foodLevel":0})");
    EXPECT_EQ(lines[2]["records"][0].dump(), R"({"levelupExp":10,"unlockKitchenID":1,"unlockClientID":[1,2]})");
    // Record 5 is the first locked cell of the table, written there as 1,1,100,1, so each of its
    // four fields has a value other than 0 or false.
    EXPECT_EQ(lines[3]["records"][5].dump(), R"({"isLocked":true,"unlockLevel":1,"unlockCoin":100,"spawnFoodId":1})");
    // Food keys are dumped as pairs of type and level: a key like 0_7 becomes [0,7].
    EXPECT_EQ(lines[4]["records"][0].dump(),
              R"({"id":1,"path":"guests/bear","cd":0,"type":0,"time":0,"addition":0,"likeFood":[[0,1],[0,7]],)"
              R"("hateFood":[[0,4]],"pepperyFood":[[0,6]],"icyFood":[[0,5]],"belchFood":[[0,9]]})");
    EXPECT_EQ(
        lines[5]["records"][0].dump(),
        R"({"name":"Snack Kitchen","isLocked":false,"unlockLevel":0,"consumeCoins":0,"cdTime":5,"unlockFood":0})");
    EXPECT_EQ(lines[6].dump(), R"({"maxLevel":9})");
}

TEST_F(TableTools, DumpShowsRecordsBeforeAFailureAndTheError) {
    Edit("request_info.csv", [](std::string& t) { Replace(t, "\n2,1,2,1,3,4,0", "\n2,1,2,1,3,four,0"); });
    Edit("food_info.csv", [](std::string& t) { t += "bad,1\n"; });
    // The byte 0xFF cannot occur in UTF-8, and the JSON library's dump() throws on it unless told
    // to handle it otherwise.
    Edit("kitchen_info.csv", [](std::string& t) { Replace(t, "Snack Kitchen", "Snack \xFF Kitchen"); });
    std::ostringstream out;
    EXPECT_EQ(RunTablesDump(dir.string(), out), 1);
    std::istringstream in(out.str());
    std::vector<nlohmann::ordered_json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::ordered_json::parse(line));
    // Two tables fail and the exit code is 1, yet all seven lines are there: a failure in one
    // table does not stop the dump of the next.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0]["records"].size(), 2u);
    EXPECT_EQ(lines[0]["error"].dump(), R"({"line":4,"cell":6,"reason":"reqLimit: not an integer: \"four\""})");
    EXPECT_EQ(lines[1]["records"].size(), 10u);
    EXPECT_EQ(lines[1]["error"]["line"], 3);
    EXPECT_FALSE(lines[5].contains("error"));          // a name that is not UTF-8 still prints
    EXPECT_EQ(lines[6].dump(), R"({"maxLevel":10})");  // the food table never finished
}

}  // namespace
}  // namespace snackboard
