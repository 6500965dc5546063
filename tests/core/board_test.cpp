// The board on the real scene: coordinates, free cells, building from the cell table or the saved game, and the saved
// file.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <thread>

#include "core/game_root.h"
#include "engine/file_system.h"
#include "engine/folders.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/text.h"
#include "pieces/checker.h"
#include "pieces/food_item.h"
#include "support/running_game.h"
#include "support/temp_dir.h"

namespace snackboard {
namespace {

using testing::RunningGame;

// Twelve cells as the packaged cell table has them, with `open` indices bought.
std::string Cells(std::initializer_list<int> open = {}) {
    // Gives the twelve records without the surrounding brackets, so callers can cut, edit or
    // extend the list before wrapping it. Tests compare it byte for byte with the saved file, so
    // field order, spacing and these numbers must match what the game writes for the packaged
    // table.
    const int unlockLevel[12] = {0, 0, 0, 0, 0, 1, 2, 4, 6, 9, 12, 16};
    const int unlockCoin[12] = {0, 0, 0, 0, 0, 100, 250, 600, 1200, 2500, 5000, 10000};
    const int spawn[12] = {0, 0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4};
    std::string text;
    for (int n = 0; n < 12; ++n) {
        bool locked = n >= 5;
        // Listing a cell clears its lock: with open = {5}, cell 5 gets true && false. Cells 0 to 4
        // are open already, so listing them changes nothing.
        for (int o : open) locked = locked && o != n;
        // The doubled braces print as single ones, a bool prints as true or false, and the comma
        // goes before each record but the first.
        text += fmt::format(R"({}{{"isLocked":{},"unlockLevel":{},"unlockCoin":{},"spawnFoodId":{}}})", n ? "," : "",
                            locked, unlockLevel[n], unlockCoin[n], spawn[n]);
    }
    return text;
}

// Lists each piece as row, column, type and level. Going through the board by row and column makes
// the result independent of the order in which the pieces were created; empty cells are skipped.
std::vector<std::array<int, 4>> Pieces(GameRoot& root) {
    std::vector<std::array<int, 4>> pieces;
    for (int r = 0; r < GameRoot::rows; ++r)
        for (int c = 0; c < GameRoot::columns; ++c)
            if (FoodItem* f = root.foodItems[r][c].Get()) pieces.push_back({r, c, f->info.type, f->info.level});
    return pieces;
}

TEST(BoardCoordinates, IndexToRowAndColumn) {
    // With four columns, the row is index / 4 and the column index % 4. The cases take both ends
    // of the board and the step from 3 to 4, where a new row begins.
    const std::pair<int, std::pair<int, int>> cases[] = {
        {0, {0, 0}}, {3, {0, 3}}, {4, {1, 0}}, {5, {1, 1}}, {11, {2, 3}}};
    for (auto [index, coord] : cases) EXPECT_EQ(GameRoot::GetCoordFromIndex(index), coord) << index;
}

TEST(Board, FreshStartBuildsTheCellTableAndSavesAtOnce) {
    RunningGame game;
    ASSERT_TRUE(game.Start());
    GameRoot& root = *game.root;
    for (int n = 0; n < 12; ++n) {
        Checker* cell = root.checkerItems[n / 4][n % 4].Get();
        ASSERT_NE(cell, nullptr);
        // Compares the pointers, not the values: two equal copies would fail here. Because the
        // record is shared, unlocking a cell through either side is seen by the other.
        EXPECT_EQ(cell->info, root.checkerInfoList[n]) << "cell and list share one record";
        EXPECT_EQ(cell->row * 4 + cell->col, n);
    }
    // Nothing in this test asks for a save after Start(), so the file must come from the start
    // itself.
    EXPECT_EQ(game.SavedFile(), R"({"foodInfo":[],"checkerInfo":[)" + Cells() + "]}");
}

// A player's saved game goes to disk without anyone waiting for it; one in a folder removed after
// the run (the simulator's) waits for the flush, and is then the newest text.
TEST(Board, SavedGameReachesTheDiskByItselfUnlessTheFolderIsThrownAway) {
    for (bool throwaway : {false, true}) {
        SCOPED_TRACE(throwaway ? "throwaway folder" : "player's folder");
        RunningGame game;
        // Set before Start(), so that even the first save of the run follows the rule for this
        // kind of folder.
        game.tw.GetWorld().services.folders->throwawayData = throwaway;
        game.tw.Store().SetInt("tutorial_show", 1);
        ASSERT_TRUE(game.Start());
        game.root->CreateFoodItem(1, 2, 0, 3);
        game.root->UpdateUI();
        // Taken before the wait, as the text that the file has to reach.
        const std::string newest = game.root->LastSavedText();
        const std::string path = game.root->SavedGamePath();
        if (throwaway) {
            // Read the path directly here: SavedFile() below is what gets the text written, so
            // calling it earlier would spoil this check.
            EXPECT_FALSE(FileSystem::Exists(path));
        } else {
            // Polling ends as soon as the text has arrived, so a normal run is quick; the 30
            // seconds are there for a busy machine. No flush is called in this branch, as that
            // would hide a save that does not get to disk by itself.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (FileSystem::ReadFile(path).bytes != newest && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            // The loop can also end at the deadline, so the content is compared once more.
            EXPECT_EQ(FileSystem::ReadFile(path).bytes, newest);
        }
        EXPECT_EQ(game.SavedFile(), newest);
    }
}

// The data folder can change during a run (a test, a moved profile): the next save goes to the new
// folder, and the old one keeps the text it had.
TEST(Board, SavesFollowTheDataFolderWhenItChanges) {
    RunningGame game;
    game.tw.Store().SetInt("tutorial_show", 1);
    ASSERT_TRUE(game.Start());
    Folders& folders = *game.tw.GetWorld().services.folders;
    const std::string first = game.root->SavedGamePath();
    testing::TempDir others[2];
    std::vector<std::pair<std::string, std::string>> expected;  // path, newest text there
    // Steps 0 and 1 save to the first folder, 2 and 3 to the second, 4 and 5 to the third. Two
    // saves for each folder show that the newer text replaces the older one.
    for (int step = 0; step < 6; ++step) {
        if (step == 2) folders.persistentDataPath = others[0].Path();
        // The slash at the end covers a data path that already has its separator.
        if (step == 4) folders.persistentDataPath = others[1].Path() + "/";
        // The cell and the level both move on with the step, so each save differs from the one
        // before and a stale file cannot pass for the newest.
        game.root->CreateFoodItem(step / 4, step % 4, 0, step);
        game.root->UpdateUI();
        const std::string path = game.root->SavedGamePath();
        EXPECT_EQ(path, FileSystem::Join(folders.persistentDataPath, "saved_game"));
        // A new path opens an entry and the same path updates the last one, so six steps leave
        // three entries, each with the final text for its folder.
        if (expected.empty() || expected.back().first != path) expected.emplace_back(path, "");
        expected.back().second = game.root->LastSavedText();
        // Flushed before the next step may change the folder, so that each text is on disk under
        // the path it was recorded with.
        ASSERT_TRUE(game.root->FlushSavedGame());
    }
    ASSERT_EQ(expected.size(), 3u);
    EXPECT_EQ(expected.front().first, first);
    // Checked after the last step, so a later save that still wrote to an earlier folder would
    // show up here.
    for (const auto& [path, text] : expected) EXPECT_EQ(FileSystem::ReadFile(path).bytes, text) << path;
}

TEST(Board, EmptyCellListSkipsLockedCellsAndCellsWithAPiece) {
    RunningGame game;
    game.tw.Store().SetInt("tutorial_show", 1);
    ASSERT_TRUE(game.Start());
    GameRoot& root = *game.root;
    root.CreateFoodItem(0, 1, 0, 0);
    // Cells 0 to 4 are open, and 0_1 has a piece. In these vectors x is the row and y the column,
    // so {1, 0} is cell 4. The order is compared too: row by row, then by column.
    std::vector<Vec2Int> expected = {{0, 0}, {0, 2}, {0, 3}, {1, 0}};
    EXPECT_EQ(root.GetEmptyCheckerList(), expected);
    for (Vec2Int free : expected) root.CreateFoodItem(free.x, free.y, 0, 0);
    EXPECT_TRUE(root.GetEmptyCheckerList().empty());
    // A destroyed piece frees its cell at once.
    game.tw.GetWorld().Destroy(root.foodItems[0][2]->Owner());
    EXPECT_EQ(root.GetEmptyCheckerList(), (std::vector<Vec2Int>{{0, 2}}));
}

TEST(Board, NewPieceIsNamedByItsCellAndDrawsAtItsRow) {
    RunningGame game;
    game.tw.Store().SetInt("tutorial_show", 1);
    ASSERT_TRUE(game.Start());
    FoodItem* food = game.root->CreateFoodItem(1, 0, 0, 2);
    ASSERT_NE(food, nullptr);
    EXPECT_EQ(food->Owner()->Name(), "1_0");
    // Containers are indexed like cells: row 1, column 0 is 1 * 4 + 0 = 4.
    EXPECT_EQ(food->Owner()->Parent(), game.root->foodContainers[4].Get());
    EXPECT_EQ(food->SortingOrder(), 2);
    EXPECT_EQ(food->info.name, "Donut");
    // The board has rows 0 to 2. A position outside it gives a null pointer, so callers with a
    // computed position must check the result.
    EXPECT_EQ(game.root->CreateFoodItem(3, 0, 0, 0), nullptr);
}

TEST(Board, SavedGameComesBackWithTableValuesBoughtCellsAndTableNames) {
    RunningGame game;
    game.tw.Store().SetInt("tutorial_show", 1);
    // Stale coins and chew values, a record without "name", three bought cells.
    game.WriteSavedFile(
        R"({"foodInfo":[{"type":0,"level":2,"coins":999,"exp":999,"name":"Old","row":0,"col":1,"chewNum":9,"chewType":9},)"
        R"({"type":0,"level":4,"row":1,"col":2}],"checkerInfo":[)" +
        Cells({5, 6, 7}) + "]}");
    ASSERT_TRUE(game.Start());
    GameRoot& root = *game.root;
    // Type, level, row and column are what the saved record decides. The checks below show that
    // the other values come from the food table, so a retune also reaches pieces saved earlier.
    EXPECT_EQ(Pieces(root), (std::vector<std::array<int, 4>>{{0, 1, 0, 2}, {1, 2, 0, 4}}));
    const FoodInfo& donut = root.foodItems[0][1]->info;
    EXPECT_EQ(donut.coins, 24);
    EXPECT_EQ(donut.exp, 7);
    EXPECT_EQ(donut.chewNum, 2);
    EXPECT_EQ(root.foodItems[1][2]->info.name, "Cupcake");
    for (int n : {5, 6, 7}) EXPECT_FALSE(root.checkerInfoList[n]->isLocked) << n;
    EXPECT_TRUE(root.checkerInfoList[8]->isLocked);
    // Cell 5 is row 1, column 1. Its lock picture must be hidden as well, because the record alone
    // does not show that the player sees the cell as open.
    EXPECT_FALSE(root.checkerItems[1][1]->lockImg->Owner()->ActiveSelf());
}

TEST(Board, WithoutTheTutorialFlagSavedPiecesAreDroppedButCellsKept) {
    RunningGame game;
    // The same kind of file as in the test above, but tutorial_show is not set in the store. That
    // flag decides whether saved pieces are restored; bought cells come back either way.
    game.WriteSavedFile(R"({"foodInfo":[{"type":0,"level":2,"row":0,"col":1}],"checkerInfo":[)" + Cells({5}) + "]}");
    ASSERT_TRUE(game.Start());
    EXPECT_TRUE(Pieces(*game.root).empty());
    EXPECT_FALSE(game.root->checkerInfoList[5]->isLocked);
    // The start also writes the file anew, so the dropped piece is gone from disk as well.
    EXPECT_EQ(game.SavedFile(), R"({"foodInfo":[],"checkerInfo":[)" + Cells({5}) + "]}");
}

TEST(Board, SavedFileIsByteExactForAKnownBoard) {
    RunningGame game;
    game.tw.Store().SetInt("tutorial_show", 1);
    ASSERT_TRUE(game.Start());
    // The last cell is filled before the first, while the expected text has 0_0 in front: pieces
    // are saved in board order, not in order of creation.
    game.root->CreateFoodItem(2, 3, 0, 9);
    game.root->CreateFoodItem(0, 0, 0, 0);
    // UpdateUI() is what saves here; the two pieces were created without a save of their own being
    // asked for.
    game.root->UpdateUI();
    EXPECT_EQ(
        game.SavedFile(),
        R"({"foodInfo":[{"type":0,"level":0,"coins":4,"exp":1,"name":"Candy","row":0,"col":0,"chewNum":1,"chewType":1},)"
        R"({"type":0,"level":9,"coins":8000,"exp":1750,"name":"Wedding Cake","row":2,"col":3,"chewNum":4,"chewType":5}],)"
        R"("checkerInfo":[)" +
            Cells() + "]}");
}

TEST(Board, UnreadableSavedGameIsMovedAsideAndTheTableBuildsTheBoard) {
    // Four ways to be unreadable: JSON that breaks off, text that is not JSON, valid JSON that is
    // not an object, and an object whose cell list is a number.
    for (const char* text : {"{\"foodInfo\":[{\"type\":0", "not json at all", "[1,2,3]", R"({"checkerInfo":7})"}) {
        RunningGame game;
        game.tw.Store().SetInt("tutorial_show", 1);
        game.WriteSavedFile(text);
        // Has to exist before Start(), since the warnings are logged while the saved game is being
        // read.
        LogCapture log;
        ASSERT_TRUE(game.Start());
        EXPECT_TRUE(Pieces(*game.root).empty()) << text;
        EXPECT_TRUE(game.root->checkerInfoList[5]->isLocked);
        std::vector<std::string> aside;
        for (const auto& entry : std::filesystem::directory_iterator(game.dir.Path())) {
            // The name goes on after this prefix, so the folder is searched instead of asking for
            // one fixed path.
            if (entry.path().filename().string().rfind("saved_game.unreadable-", 0) == 0) aside.push_back(entry.path());
        }
        // ASSERT, because aside[0] is read next and would be out of range for an empty list.
        ASSERT_EQ(aside.size(), 1u) << text;
        // The old text must survive unchanged, so that a player's game could still be recovered by
        // hand.
        EXPECT_EQ(FileSystem::ReadFile(aside[0]).bytes, text);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, game.SavedPath())) << text;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, aside[0])) << text;
        // The board from the table is saved in its place.
        EXPECT_EQ(game.SavedFile(), R"({"foodInfo":[],"checkerInfo":[)" + Cells() + "]}");
    }
}

TEST(Board, BadPieceRecordsAreSkippedWithAWarningAndTheRestRestored) {
    struct Case {
        const char* record;
        const char* warning;
    };
    // Each bad record stands between two good ones, at 0_0 and 2_3, so a reader that stopped at
    // the first bad record would lose the second good piece. The bare 17 is valid JSON but no
    // record, and the duplicate on 0_0 has level 5, so the surviving level 1 shows that the first
    // piece wins.
    const Case cases[] = {
        {R"({"type":0,"level":1,"row":3,"col":0})", "off the board"},
        {R"({"type":0,"level":1,"row":0,"col":-1})", "off the board"},
        {R"({"type":4,"level":1,"row":0,"col":2})", "not in the food table"},
        {R"({"type":0,"level":10,"row":0,"col":2})", "not in the food table"},
        {R"({"type":0,"level":5,"row":0,"col":0})", "a second piece on 0_0"},
        {R"(17)", "off the board"},
        // Under a lock it could never move, and buying the cell would put a second piece there.
        {R"({"type":0,"level":1,"row":1,"col":1})", "cell 1_1 is locked"},
        // Neither rounded nor read as 0: nobody knows where such a piece was.
        {R"({"type":0,"level":1,"row":1.5,"col":2})", "not an integer; the piece is skipped"},
        {R"({"type":0,"level":"2","row":0,"col":2})", "not an integer; the piece is skipped"},
        {R"({"type":null,"level":2,"row":0,"col":2})", "not an integer; the piece is skipped"},
    };
    for (const Case& c : cases) {
        RunningGame game;
        game.tw.Store().SetInt("tutorial_show", 1);
        game.WriteSavedFile(std::string(R"({"foodInfo":[{"type":0,"level":1,"row":0,"col":0},)") + c.record +
                            R"(,{"type":0,"level":3,"row":2,"col":3}],"checkerInfo":[)" + Cells({11}) + "]}");
        LogCapture log;
        ASSERT_TRUE(game.Start());
        EXPECT_EQ(Pieces(*game.root), (std::vector<std::array<int, 4>>{{0, 0, 0, 1}, {2, 3, 0, 3}})) << c.record;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning)) << c.record;
    }
}

TEST(Board, SavedCellValuesOutsideTheTablesTakeTheTablesValueWithAWarning) {
    struct Case {
        const char* what;
        const char* from;  // a fragment of the saved cells
        const char* to;
        int cell;
        CheckerInfo expected;  // as the cell table has it
        const char* warning;
    };
    // Each fragment fits one cell: the comma after 100 keeps it from matching 10000, and 250 with
    // its comma does not match 2500. The upper limits in the warnings are the last index of a
    // table: 9 for ten food levels, 24 for 25 player levels. A negative price would add coins when
    // subtracted.
    const Case cases[] = {
        {"a negative price",
         R"("unlockCoin":100,)",
         R"("unlockCoin":-99150,)",
         5,
         {true, 1, 100, 1},
         "unlockCoin -99150 is outside 0..2147483647; the cell table's 100 is taken"},
        {"a spawned level below the food table",
         R"("unlockCoin":250,"spawnFoodId":1)",
         R"("unlockCoin":250,"spawnFoodId":-1)",
         6,
         {true, 2, 250, 1},
         "spawnFoodId -1 is outside 0..9"},
        {"a spawned level past the food table",
         R"("unlockCoin":250,"spawnFoodId":1)",
         R"("unlockCoin":250,"spawnFoodId":999)",
         6,
         {true, 2, 250, 1},
         "spawnFoodId 999 is outside 0..9"},
        {"an unlock level past the level table",
         R"("unlockLevel":4,)",
         R"("unlockLevel":2147483647,)",
         7,
         {true, 4, 600, 2},
         "unlockLevel 2147483647 is outside 0..24"},
        {"a negative unlock level",
         R"("unlockLevel":4,)",
         R"("unlockLevel":-3,)",
         7,
         {true, 4, 600, 2},
         "unlockLevel -3 is outside 0..24"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string cells = Cells();
        const size_t at = cells.find(c.from);
        ASSERT_NE(at, std::string::npos);
        cells.replace(at, std::string(c.from).size(), c.to);
        RunningGame game;
        game.tw.Store().SetInt("tutorial_show", 1);
        game.tw.Store().SetInt("merged_coin", 777);
        game.WriteSavedFile(R"({"foodInfo":[],"checkerInfo":[)" + cells + "]}");
        LogCapture log;
        ASSERT_TRUE(game.Start());
        const CheckerInfo& cell = *game.root->checkerInfoList[static_cast<size_t>(c.cell)];
        EXPECT_EQ(cell.isLocked, c.expected.isLocked);
        EXPECT_EQ(cell.unlockLevel, c.expected.unlockLevel);
        EXPECT_EQ(cell.unlockCoin, c.expected.unlockCoin);
        EXPECT_EQ(cell.spawnFoodId, c.expected.spawnFoodId);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning));
        // The table's value also goes back into the file, so the next start would find nothing
        // left to correct.
        EXPECT_EQ(game.SavedFile(), R"({"foodInfo":[],"checkerInfo":[)" + Cells() + "]}") << "mended as saved";
        // Bought at the table's price, with the table's piece.
        game.tw.Store().SetInt("merged_coin", 5000);
        Checker* checker = game.root->checkerItems[c.cell / 4][c.cell % 4].Get();
        checker->OnClickCheckBtn();
        // The correction has to reach the purchase too: for cell 5 this means 5000 - 100 = 4900,
        // and not a sum based on the saved price of -99150.
        EXPECT_EQ(game.root->Coin(), 5000 - c.expected.unlockCoin);
        ASSERT_NE(game.root->foodItems[c.cell / 4][c.cell % 4].Get(), nullptr);
        // For type 0, spawnFoodId is the level of the piece that appears on the bought cell.
        EXPECT_EQ(game.root->foodItems[c.cell / 4][c.cell % 4]->info.level, c.expected.spawnFoodId);
    }
}

TEST(Board, ACellListOfTheWrongLengthIsCompletedFromTheTableOrCut) {
    std::string cells = Cells({5, 11});
    // Eleven records: the twelfth (locked in the table) comes from the table.
    std::string eleven = cells.substr(0, cells.rfind(",{"));
    RunningGame shortGame;
    shortGame.WriteSavedFile(R"({"foodInfo":[],"checkerInfo":[)" + eleven + "]}");
    LogCapture log;
    ASSERT_TRUE(shortGame.Start());
    ASSERT_EQ(shortGame.root->checkerInfoList.size(), 12u);
    EXPECT_FALSE(shortGame.root->checkerInfoList[5]->isLocked);
    EXPECT_TRUE(shortGame.root->checkerInfoList[11]->isLocked);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "11 cell records instead of 12"));

    RunningGame longGame;
    // The thirteenth record has no cell on the board. It is cut and the twelve before it stay,
    // including the bought cell 11, which the saved file then confirms byte for byte.
    longGame.WriteSavedFile(R"({"foodInfo":[],"checkerInfo":[)" + cells + R"(,{"isLocked":false}]})");
    ASSERT_TRUE(longGame.Start());
    ASSERT_EQ(longGame.root->checkerInfoList.size(), 12u);
    EXPECT_FALSE(longGame.root->checkerInfoList[11]->isLocked);
    EXPECT_EQ(longGame.SavedFile(), R"({"foodInfo":[],"checkerInfo":[)" + cells + "]}");
}

TEST(Board, ResetKeepsTheBoardAndItsFileAndShowsTheDefaults) {
    RunningGame game;
    game.tw.Store().SetInt("tutorial_show", 1);
    // Values other than the defaults, so that the 500 coins and level 1 shown after the reset
    // cannot be left over from before.
    game.tw.Store().SetInt("merged_coin", 1234);
    game.tw.Store().SetInt("merged_player_level", 3);
    ASSERT_TRUE(game.Start());
    game.root->CreateFoodItem(0, 0, 0, 2);
    game.root->UpdateUI();
    const std::string before = game.SavedFile();
    game.root->OnClickResetBtn();
    EXPECT_EQ(game.root->coinTxt->GetText(), "500");
    // The label counts from 1 and the stored level from 0, so the default level 0 reads as 1.
    EXPECT_EQ(game.root->playerLevelTxt->GetText(), "1");
    // With the flag gone, the next start would drop the saved pieces, although the board and its
    // file are untouched now.
    EXPECT_FALSE(game.tw.Store().HasKey("tutorial_show"));
    EXPECT_EQ(Pieces(*game.root).size(), 1u);
    EXPECT_EQ(game.SavedFile(), before);
}

TEST(Board, DebugButtonChangesNothing) {
    RunningGame game;
    game.tw.Store().SetInt("tutorial_show", 1);
    ASSERT_TRUE(game.Start());
    game.root->CreateFoodItem(0, 2, 0, 1);
    game.root->UpdateUI();
    const std::string file = game.SavedFile();
    // The file alone would not reveal a save that wrote the same text again; the counter does.
    const int saves = game.root->SaveCount();
    const std::string coins = game.root->coinTxt->GetText();
    game.root->OnClickDebugBtn();
    EXPECT_EQ(game.SavedFile(), file);
    EXPECT_EQ(game.root->SaveCount(), saves);
    EXPECT_EQ(game.root->coinTxt->GetText(), coins);
    EXPECT_EQ(Pieces(*game.root).size(), 1u);
}

TEST(Board, AStoredLevelBeyondTheTableShowsTheLastLevelAndIsLoggedOnce) {
    RunningGame game;
    game.tw.Store().SetInt("tutorial_show", 1);
    game.tw.Store().SetInt("merged_player_level", 99);
    LogCapture log;
    ASSERT_TRUE(game.Start());
    const int rows = static_cast<int>(game.root->levelInfoList.size());
    // The last index is rows - 1 and the label adds 1, so the number shown equals the row count:
    // 25 rows give 25, not 100.
    EXPECT_EQ(game.root->playerLevelTxt->GetText(), std::to_string(rows));
    // A further refresh meets the same bad level, and the count of 1 below shows that it does not
    // log the warning again.
    game.root->UpdateUI();
    EXPECT_EQ(log.Count("outside the level table"), 1);
    EXPECT_EQ(game.tw.Store().GetInt("merged_player_level"), 99) << "the stored value is left alone";
}

}  // namespace
}  // namespace snackboard
