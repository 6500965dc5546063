// The board's part of the script runner: counters, flags, pieces and cells in a dump; cells and buttons as targets.
#include <fmt/format.h>

#include <string>

#include "core/game_root.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/text.h"
#include "engine/world.h"
#include "pieces/checker.h"
#include "pieces/food_item.h"
#include "script/script_cell_text.h"
#include "script/script_hooks.h"

namespace snackboard {

namespace {

// An unset reference reads as an empty text, so a dump works without every label wired.
std::string TextOf(const Ref<Text>& text) { return text ? text->GetText() : std::string(); }

// "R,C" to a board position, when it is one.
std::optional<std::pair<int, int>> ParseCell(const std::string& text) {
    // SplitCellText lets only digits through, so there is no sign to handle and the range test
    // below needs upper bounds only.
    auto digits = SplitCellText(text);
    if (!digits) return std::nullopt;
    // Two digits keep each number at 99 or less, so std::stoi cannot throw for overflow. The
    // length is what counts: "007,1" is refused although 7 might be a valid row.
    if (digits->first.size() > 2 || digits->second.size() > 2) return std::nullopt;
    int r = std::stoi(std::string(digits->first));
    int c = std::stoi(std::string(digits->second));
    if (r >= GameRoot::rows || c >= GameRoot::columns) return std::nullopt;
    return std::make_pair(r, c);
}

// Writes the counters, the labels as the player reads them, the input flags, and then two lists.
// Pieces holds occupied cells only, while cells has an entry for each element of checkerInfoList.
void DumpBoard(const ScriptContext& context, Json& line) {
    GameRoot& root = context.root;
    line["time"] = context.world.time.now;
    line["coin"] = root.Coin();
    line["exp"] = root.Exp();
    line["level"] = root.PlayerLevel();
    line["coinText"] = TextOf(root.coinTxt);
    line["levelText"] = TextOf(root.playerLevelTxt);
    line["expText"] = TextOf(root.expUpdateTxt);
    line["isGameReady"] = root.isGameReady;
    line["isOpenMerge"] = root.isOpenMerge;
    line["isOpenClick"] = root.isOpenClick;
    line["tutorialState"] = root.tutorialState;
    Json pieces = Json::array();
    for (int r = 0; r < GameRoot::rows; ++r) {
        for (int c = 0; c < GameRoot::columns; ++c) {
            if (FoodItem* food = root.foodItems[r][c].Get()) {
                // One piece is [row, column, type, level], listed row by row from the top index. A
                // type 3, level 2 piece in row 0, column 1 appears as [0,1,3,2].
                pieces.push_back(Json::array({r, c, food->info.type, food->info.level}));
            }
        }
    }
    line["pieces"] = std::move(pieces);
    Json cells = Json::array();
    for (const auto& info : root.checkerInfoList) {
        Json cell = Json::object();
        // A null entry is written with defaults instead of being skipped, so a position in the
        // dump stays the position in checkerInfoList.
        cell["isLocked"] = info ? info->isLocked : false;
        cell["unlockLevel"] = info ? info->unlockLevel : 0;
        cell["unlockCoin"] = info ? info->unlockCoin : 0;
        cell["spawnFoodId"] = info ? info->spawnFoodId : 0;
        cells.push_back(std::move(cell));
    }
    line["cells"] = std::move(cells);
}

// The hand on the board: what is held, the bin's label, the idle clock.
void DumpDrag(const ScriptContext& context, Json& line) {
    GameRoot& root = context.root;
    // The dragged piece counts only while isDragging is set, so a reference left over from an
    // earlier drag is not reported as held.
    FoodItem* held = root.isDragging ? root.draggingFood.Get() : nullptr;
    line["held"] = held ? Json::array({held->row, held->col}) : Json();
    // Keeps a hidden label apart from a shown one with no text: the first gives an empty Json
    // value, the second an empty string.
    const bool labelShown = root.recycleCoin && root.recycleCoin->ActiveInHierarchy();
    line["recycleLabel"] = labelShown ? Json(TextOf(root.recycleCoinText)) : Json();
    line["lastOprationTime"] = root.lastOprationTime;
}

// Builds a resolver that finds its object by path each time it is called, so hooks can be added
// before the object exists. The lambda owns both strings, as it outlives this call, and it ignores
// the target text.
ScriptHooks::TargetResolver ObjectAt(std::string path, std::string what) {
    return [path = std::move(path), what = std::move(what)](const ScriptContext& context, const std::string&) {
        return OnScreen(context, context.world.Find(path), what);
    };
}

}  // namespace

// A section of its own, so a runner can add the board's part without the drag's, or the reverse.
void AddDragScriptHooks(ScriptHooks& hooks) { hooks.AddDumpSection("drag", DumpDrag); }

void AddBoardScriptHooks(ScriptHooks& hooks) {
    hooks.AddDumpSection("board", DumpBoard);

    // The first function tests only the shape of the text and the second tests the range. A text
    // such as "99,99" is thus still taken as a cell and answered with "no board cell 99,99".
    hooks.AddPatternTarget(
        [](std::string_view text) { return SplitCellText(text).has_value(); },
        [](const ScriptContext& context, const std::string& text) {
            auto cell = ParseCell(text);
            if (!cell) return TargetPoint::Fail(fmt::format("no board cell {}", text));
            // Containers lie in one flat list, row after row, unlike the two-dimensional
            // foodItems. On a board five columns wide, cell 2,1 would be index 2 * 5 + 1 = 11.
            // ParseCell has already kept both numbers inside the board.
            const auto& container = context.root.foodContainers[cell->first * GameRoot::columns + cell->second];
            return OnScreen(context, container.Get(), fmt::format("cell {},{}", cell->first, cell->second));
        });
    // Reads its text as a cell and aims at the unlock button there, not at the cell's container.
    hooks.AddTarget(
        "unlock",
        [](const ScriptContext& context, const std::string& text) {
            auto cell = ParseCell(text);
            if (!cell) return TargetPoint::Fail(fmt::format("no board cell {}", text));
            Checker* checker = context.root.checkerItems[cell->first][cell->second].Get();
            const std::string what = fmt::format("unlock {},{}", cell->first, cell->second);
            // Both the checker and its button must exist before Owner is called. Their absence is
            // reported like a button that is not on screen.
            if (!checker || !checker->unlockButton)
                return TargetPoint::Fail(fmt::format("target {} is not on screen", what));
            return OnScreen(context, checker->unlockButton->Owner(), what);
        },
        true);
    // These names are what scripts write, and the paths are the layout's. Moving an object in the
    // layout breaks its target until the path here follows.
    hooks.AddTarget("bin", ObjectAt("BottomBar/RecycleBin", "bin"));
    hooks.AddTarget("purchase", ObjectAt("BottomBar/PurchaseBar/PurchaseButton", "purchase"));
    hooks.AddTarget("settings", ObjectAt("TopBar/SettingsButton", "settings"));
    hooks.AddTarget("privacy", ObjectAt("SettingsPanel/Panel/PrivacyButton", "privacy"));
    hooks.AddTarget("terms", ObjectAt("SettingsPanel/Panel/TermsButton", "terms"));
    hooks.AddTarget("reset", ObjectAt("DebugStrip/ResetButton", "reset"));
    hooks.AddTarget("debug", ObjectAt("DebugStrip/DebugButton", "debug"));
}

}  // namespace snackboard
