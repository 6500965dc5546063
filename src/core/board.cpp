// GameRoot's board: coordinates, pieces and cells on the grid, and the saved game on disk.
#include <fmt/format.h>

#include <set>
#include <utility>

#include "core/game_files.h"
#include "core/game_root.h"
#include "core/saved_game_check.h"
#include "engine/async_file_writer.h"
#include "engine/date_time_format.h"
#include "engine/file_system.h"
#include "engine/folders.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/wall_clock.h"
#include "engine/world.h"
#include "pieces/checker.h"
#include "pieces/food_item.h"

namespace snackboard {

// Cells are numbered row by row, the inverse of i * columns + j. With 7 columns, index 16 is row
// 2, column 2.
std::pair<int, int> GameRoot::GetCoordFromIndex(int index) { return {index / columns, index % columns}; }

std::pair<int, int> GameRoot::GetFoodCoord(const FoodItem& food) { return {food.row, food.col}; }

// Puts a new piece into the cell's container and enters it in foodItems. Returns null, after
// logging, when it cannot. The caller must choose a free cell: an entry already in foodItems is
// replaced without a check.
FoodItem* GameRoot::CreateFoodItem(int i, int j, int type, int level) {
    if (i < 0 || i >= rows || j < 0 || j >= columns) {
        Log::Warning("board: no cell at row {} column {} for a new piece", i, j);
        return nullptr;
    }
    if (!foodItemPrefab || !foodContainers[i * columns + j]) {
        Log::Error("board: the piece template or the container of cell {}_{} is missing", i, j);
        return nullptr;
    }
    GameObject* object = GetWorld().Instantiate(*foodItemPrefab, foodContainers[i * columns + j].Get());
    // The name must match the cell and be unique on the board: OtherPieceAt tells the held piece
    // from the others by name, and FlyToChecker and SwapFoodItem keep the names in step with the
    // cells.
    object->SetName(fmt::format("{}_{}", i, j));
    object->SetLocalPosition({0, 0, 0});
    object->SetLocalScale(Vec3::One());
    auto* food = object->GetComponent<FoodItem>();
    if (!food) {
        Log::Error("board: the piece template has no FoodItem");
        // Removes the half-made object, which would otherwise stay in the container with no entry
        // in foodItems.
        GetWorld().Destroy(object);
        return nullptr;
    }
    food->Init(this, type, level);
    food->row = i;
    food->col = j;
    food->ResetSortingOrder();
    foodItems[i][j] = food;
    return food;
}

// Lists the unlocked cells without a piece, row by row. A cell without a record in checkerInfoList
// is left out.
std::vector<Vec2Int> GameRoot::GetEmptyCheckerList() const {
    std::vector<Vec2Int> free;
    // Both bounds are needed: the list may be shorter than the grid, and an index past the grid
    // would read outside foodItems.
    for (size_t n = 0; n < checkerInfoList.size() && n < static_cast<size_t>(rows) * static_cast<size_t>(columns);
         ++n) {
        const auto& info = checkerInfoList[n];
        auto [r, c] = GetCoordFromIndex(static_cast<int>(n));
        if (info && !info->isLocked && !foodItems[r][c]) free.push_back({r, c});
    }
    return free;
}

// An empty result means there is no data folder; ReadSavedGame takes it as no saved game.
std::string GameRoot::SavedGamePath() const {
    const auto& folders = GetWorld().services.folders;
    if (!folders || folders->persistentDataPath.empty()) return {};
    return FileSystem::Join(folders->persistentDataPath, files::kSavedGame);
}

GameRoot::SavedInfo GameRoot::CurrentSavedInfo() const {
    SavedInfo saved;
    saved.foodInfo.reserve(rows * columns);
    saved.checkerInfo.reserve(rows * columns);
    FillSavedInfo(saved);
    return saved;
}

// Rebuilds both lists from the live board. clear() keeps their capacity, so refilling the same
// SavedInfo seldom allocates.
void GameRoot::FillSavedInfo(SavedInfo& saved) const {
    saved.foodInfo.clear();
    saved.checkerInfo.clear();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            FoodItem* food = foodItems[r][c].Get();
            if (!food) continue;
            // Moves and swaps change only the piece's own row and col, so its info is brought up
            // to date here, just before it is copied.
            food->info.row = food->row;
            food->info.col = food->col;
            saved.foodInfo.push_back(food->info);
        }
    }
    // The order is part of the saved format: InitChecker takes record n as the cell with index n,
    // so this must go row by row.
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            Checker* cell = checkerItems[r][c].Get();
            if (cell && cell->info) saved.checkerInfo.push_back(*cell->info);
        }
    }
}

std::string GameRoot::SavedGameText() const { return SavedGameJson(CurrentSavedInfo()); }

// Works in a fixed order: refresh the text if the board changed, commit the counters, then hand
// the text to the file writer. A failure to commit ends the call before the file is touched.
void GameRoot::SaveGameState() {
    // While a batch is open nothing is collected or written; the flag only notes that a save was
    // asked for.
    if (saveBatchDepth > 0) {
        saveHeldBack = true;
        return;
    }
    // Most saves follow moves that leave the saved fields as they were; the text is then the same bytes.
    // Filled in place: a save after almost every move should not allocate the board's lists anew.
    FillSavedInfo(nextSavedInfo);
    // The first save has no earlier text to reuse, so it builds one even if the lists happen to
    // match the empty lastSavedInfo.
    if (saveCount == 0 || !SameSavedText(nextSavedInfo, lastSavedInfo)) {
        lastSavedText = SavedGameJson(nextSavedInfo);
        // Swapped instead of copied: both keep their buffers, and the old lists now in
        // nextSavedInfo are cleared by the next fill.
        std::swap(lastSavedInfo, nextSavedInfo);
    }
    // Counted before the commit, since lastSavedText is already valid. If the commit fails, the
    // next call can reuse the text and tries the commit again.
    ++saveCount;
    // The file follows the store: a board the store could not take would go with counters it
    // does not have (a read-only store keeps both in memory for the run).
    if (!CommitProgress()) return;
    const auto& folders = GetWorld().services.folders;
    // A world without a data folder keeps its saved game in memory.
    if (!folders || folders->persistentDataPath.empty()) return;
    // The file's path is joined again only when the data folder changed.
    if (!saveWriter || saveWriterFolder != folders->persistentDataPath) {
        saveWriterFolder = folders->persistentDataPath;
        const std::string path = SavedGamePath();
        // A changed folder that still joins to the same path keeps its writer.
        if (!saveWriter || saveWriter->Path() != path) {
            // A folder removed after the run needs only the last text, written when flushed.
            saveWriter = std::make_shared<AsyncFileWriter>(
                path, folders->throwawayData ? AsyncFileWriter::Timing::AtFlush : AsyncFileWriter::Timing::AtOnce);
        }
    }
    // Sent even when the text is unchanged, so a writer just made for another folder also gets the
    // full board.
    saveWriter->Write(lastSavedText);
}

// Without a writer no text has been handed over, so there is nothing to wait for and the result is
// true.
bool GameRoot::FlushSavedGame() { return saveWriter ? saveWriter->Flush() : true; }

// Gives only the saved lists and drops the notes on unreadable records. It has the side effects of
// ReadSavedGame, which may move the file aside.
std::optional<GameRoot::SavedInfo> GameRoot::LoadGameState() {
    std::optional<SavedGameRead> read = ReadSavedGame();
    if (!read) return std::nullopt;
    return std::move(read->saved);
}

namespace {

// "20261224-153000" from the local date and time: safe in a file name.
std::string FileStamp(TimePoint now) {
    std::string stamp;
    // Digits stay, the space becomes a hyphen and the rest is dropped; a colon, for one, is not
    // allowed in Windows file names.
    for (char ch : FormatLocalDateTime(now)) {
        if (ch >= '0' && ch <= '9') stamp += ch;
        if (ch == ' ') stamp += '-';
    }
    return stamp;
}

}  // namespace

// Returns nothing both for a missing file and for one that cannot be read. Only the second is
// logged and moved aside, which also keeps the next save from overwriting it.
std::optional<SavedGameRead> GameRoot::ReadSavedGame() {
    // A write still on its way would make the disk look older than the game.
    FlushSavedGame();
    const std::string path = SavedGamePath();
    if (path.empty() || !FileSystem::Exists(path)) return std::nullopt;
    ReadResult file = FileSystem::ReadRegularFile(path, files::kSavedGameMaxBytes);
    std::string problem;
    if (file.ok) {
        SavedGameRead read = ReadSavedGameJson(file.bytes, path);
        if (read.ok) return read;
        problem = read.error;
    } else {
        problem = file.error;
    }
    // Keep the unreadable file for a bug report; the board then comes from the cell table.
    MoveResult moved = FileSystem::MoveAside(path, "unreadable-" + FileStamp(GetWorld().services.clock->Now()));
    if (moved.ok) {
        Log::Warning("saved game {} cannot be read ({}); moved it to {} and built the board from the cell table", path,
                     problem, moved.newPath);
    } else {
        Log::Warning("saved game {} cannot be read ({}) nor moved aside ({}); built the board from the cell table",
                     path, problem, moved.error);
    }
    return std::nullopt;
}

// Builds the board in three steps: settle the cell records, create the cells, then place the saved
// pieces. The pieces come last because each is checked against the settled records.
void GameRoot::InitChecker() {
    std::optional<SavedGameRead> read = SavedGameFromStore();
    // The file is read only when the store has no saved game, so otherwise it is neither opened
    // nor moved aside.
    if (!read) read = ReadSavedGame();
    std::vector<FoodInfo> restore;
    std::set<size_t> unreadablePieces;
    // Without a saved game checkerInfoList stays as it was loaded and restore stays empty.
    if (read) {
        const auto& saved = read->saved.checkerInfo;
        const size_t cells = static_cast<size_t>(rows) * static_cast<size_t>(columns);
        if (saved.size() != cells) {
            Log::Warning(
                "saved game {}: {} cell records instead of {}; {}", SavedGamePath(), saved.size(), cells,
                saved.size() < cells ? "the missing cells come from the cell table" : "the extra ones are ignored");
        }
        std::set<size_t> unreadable(read->unreadableCells.begin(), read->unreadableCells.end());
        std::vector<std::shared_ptr<CheckerInfo>> cellsNow;
        // These are the highest valid indices, not counts: 40 rows give 39, and an empty table
        // gives -1.
        const SavedCellLimits limits{static_cast<int>(foodInfoList.size()) - 1,
                                     static_cast<int>(levelInfoList.size()) - 1};
        // Each cell prefers its saved record and falls back to the table. With 63 cells, a full
        // table and 60 readable records, cells 0 to 59 come from the save and 60 to 62 from the
        // table.
        for (size_t n = 0; n < cells; ++n) {
            if (n < saved.size() && !unreadable.count(n)) {
                auto cell = std::make_shared<CheckerInfo>(saved[n]);
                // The table's record for the same cell goes along for the mending, or null where
                // the table is too short.
                MendSavedCell(*cell, n < checkerInfoList.size() ? checkerInfoList[n].get() : nullptr, limits,
                              fmt::format("saved game {} checkerInfo[{}]", SavedGamePath(), n));
                cellsNow.push_back(std::move(cell));
            } else if (n < checkerInfoList.size()) {
                // Only unreadable records are named one by one; missing ones were covered by the
                // single warning on the count.
                if (unreadable.count(n)) Log::Warning("saved game: cell {} is taken from the cell table", n);
                cellsNow.push_back(checkerInfoList[n]);
            }
        }
        checkerInfoList = std::move(cellsNow);
        restore = std::move(read->saved.foodInfo);
        // These numbers are places in foodInfo, so restore must keep its order until the loop
        // below has matched them by index.
        unreadablePieces.insert(read->unreadablePieces.begin(), read->unreadablePieces.end());
    }

    // A missing template does not end the method: pieces hang in foodContainers, not in the cells,
    // and can still be restored.
    if (!checkerPrefab) {
        Log::Error("board: no cell template in the scene");
    } else {
        for (size_t n = 0; n < checkerInfoList.size() && n < foodContainers.size(); ++n) {
            if (!foodContainers[n] || !checkerInfoList[n]) continue;
            GameObject* cell = GetWorld().Instantiate(*checkerPrefab, foodContainers[n].Get());
            cell->SetLocalPosition({0, 0, 0});
            auto* checker = cell->GetComponent<Checker>();
            if (!checker) {
                Log::Error("board: the cell template has no Checker");
                continue;
            }
            auto [r, c] = GetCoordFromIndex(static_cast<int>(n));
            checker->row = r;
            checker->col = c;
            checker->Init(this, checkerInfoList[n]);
            // From here on UpdateUI refreshes the cell and FillSavedInfo saves it; both find cells
            // only through checkerItems.
            checkerItems[r][c] = checker;
        }
    }

    // Before the restore: a tutorial that skips itself brings the saved pieces back.
    SkipTutorialWithoutRoom();
    if (isGameReady) {
        // One flag per cell, numbered like checkerInfoList, so the check of a later record can see
        // which cells earlier ones filled.
        std::vector<bool> taken(static_cast<size_t>(rows) * static_cast<size_t>(columns), false);
        for (size_t index = 0; index < restore.size(); ++index) {
            const FoodInfo& f = restore[index];
            std::optional<std::string> skip =
                WhyPieceIsSkipped(f, unreadablePieces.count(index) > 0, foodInfoList, checkerInfoList, taken);
            if (skip) {
                Log::Warning("saved game {} foodInfo[{}]: {}; the piece is skipped", SavedGamePath(), index, *skip);
            } else if (CreateFoodItem(f.row, f.col, f.type, f.level)) {
                // Set only once the piece exists: a record that was skipped or failed leaves its
                // cell open for a later one.
                taken[static_cast<size_t>(f.row) * static_cast<size_t>(columns) + static_cast<size_t>(f.col)] = true;
            }
        }
    }
    // Counts as a touch, as a press does in Update, so idle time starts from the finished board.
    lastOprationTime = static_cast<float>(GetWorld().time.now);
}

}  // namespace snackboard
