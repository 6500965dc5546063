// The simulator's invariants: what must hold after any frame of any game, whatever the tables say.
#include "sim/invariant_checker.h"

#include <fmt/format.h>

#include <array>

#include "core/game_root.h"
#include "core/saved_info.h"
#include "engine/box_area.h"
#include "engine/game_object.h"
#include "engine/key_value_store.h"
#include "engine/world.h"
#include "guests/guest_root.h"
#include "pieces/food_item.h"

namespace snackboard {

namespace {

bool OnBoard(const FoodItem& food) {
    // A piece handed to a guest stays in its cell's container until eaten, without its area.
    return food.Owner()->GetComponent<BoxArea>() != nullptr && food.Owner()->IsAlive();
}

// "R_C" of every slot, made once: the check runs every frame.
const std::string& SlotName(int r, int c) {
    static const std::array<std::string, GameRoot::rows* GameRoot::columns> names = [] {
        std::array<std::string, GameRoot::rows * GameRoot::columns> all;
        for (int i = 0; i < GameRoot::rows * GameRoot::columns; ++i) {
            all[static_cast<size_t>(i)] = fmt::format("{}_{}", i / GameRoot::columns, i % GameRoot::columns);
        }
        return all;
    }();
    return names[static_cast<size_t>(r) * GameRoot::columns + static_cast<size_t>(c)];
}

// The first board fault in slot order; a piece held in two slots is not looked for here.
std::optional<std::string> FirstBoardFault(const GameRoot& root, size_t& faultSlot, bool& beforeTwinCheck) {
    for (int r = 0; r < GameRoot::rows; ++r) {
        for (int c = 0; c < GameRoot::columns; ++c) {
            const size_t index = static_cast<size_t>(r) * GameRoot::columns + static_cast<size_t>(c);
            faultSlot = index;
            beforeTwinCheck = true;
            const FoodItem* food = root.foodItems[r][c].Get();
            if (food) {
                if (food->row != r || food->col != c) {
                    return fmt::format("the piece in grid slot {},{} says it is at {},{}", r, c, food->row, food->col);
                }
                if (food->Owner()->Name() != SlotName(r, c)) {
                    return fmt::format("the piece in grid slot {},{} is named \"{}\"", r, c, food->Owner()->Name());
                }
                if (food->Owner()->Parent() != root.foodContainers[index].Get()) {
                    return fmt::format("the piece in grid slot {},{} is not in that cell's container", r, c);
                }
            }
            beforeTwinCheck = false;
            if (index >= root.checkerInfoList.size() || !root.checkerInfoList[index]) {
                return fmt::format("the board has no cell record at {},{}", r, c);
            }
            if (food && root.checkerInfoList[index]->isLocked)
                return fmt::format("a piece lies on the locked cell {},{}", r, c);
            // Anything else resting in this cell must be the grid's piece: two pieces on one position otherwise.
            GameObject* container = root.foodContainers[index].Get();
            // The cell and the grid's piece are all a container normally holds; look closer only past that.
            if (container && container->Children().size() > (food ? 2u : 1u)) {
                for (const auto& child : container->Children()) {
                    const FoodItem* other = child->GetComponent<FoodItem>();
                    if (other && other != food && OnBoard(*other)) {
                        return fmt::format("a piece the grid does not hold (\"{}\") lies at {},{}", child->Name(), r,
                                           c);
                    }
                }
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> InvariantChecker::CheckBoard(const GameRoot& root) {
    size_t faultSlot = 0;
    bool beforeTwinCheck = false;
    std::optional<std::string> fault = FirstBoardFault(root, faultSlot, beforeTwinCheck);
    // A piece in two slots cannot agree with both, so it always shows as a fault too; only then are
    // the slots paired up. Slot by slot, the pairing is checked after the piece's own fields and
    // before the cell's, so a pairing at or before the fault is the first thing wrong.
    if (!fault) return std::nullopt;
    constexpr size_t kSlots = GameRoot::rows * GameRoot::columns;
    const size_t last = beforeTwinCheck ? faultSlot : faultSlot + 1;
    for (size_t i = 0; i < last; ++i) {
        const FoodItem* food = root.foodItems[i / GameRoot::columns][i % GameRoot::columns].Get();
        if (!food) continue;
        for (size_t j = i + 1; j < kSlots; ++j) {
            if (root.foodItems[j / GameRoot::columns][j % GameRoot::columns].Get() == food) {
                return fmt::format("one piece is in grid slots {},{} and {},{}", i / GameRoot::columns,
                                   i % GameRoot::columns, j / GameRoot::columns, j % GameRoot::columns);
            }
        }
    }
    return fault;
}

std::optional<std::string> InvariantChecker::CheckCounters(const GameRoot& root) {
    if (root.Coin() < 0) return fmt::format("coins are negative: {}", root.Coin());
    if (root.Exp() < 0) return fmt::format("experience is negative: {}", root.Exp());
    const int level = root.PlayerLevel();
    if (level < 0) return fmt::format("the player level is negative: {}", level);
    const int top = static_cast<int>(root.levelInfoList.size()) - 1;
    if (level > top) return fmt::format("the player level {} is beyond the level table's last level {}", level, top);
    return std::nullopt;
}

std::optional<std::string> InvariantChecker::CompareSavedText(const GameRoot& root, const std::string& text) {
    return CompareSavedRead(root, ReadSavedGameJson(text, "the saved game"));
}

std::optional<std::string> InvariantChecker::CompareSavedRead(const GameRoot& root, const SavedGameRead& read) {
    if (!read.ok) return fmt::format("the saved game does not read back: {}", read.error);
    size_t next = 0;
    for (int r = 0; r < GameRoot::rows; ++r) {
        for (int c = 0; c < GameRoot::columns; ++c) {
            const FoodItem* food = root.foodItems[r][c].Get();
            if (!food) continue;
            if (next >= read.saved.foodInfo.size()) return fmt::format("the saved game lacks the piece at {},{}", r, c);
            const FoodInfo& saved = read.saved.foodInfo[next++];
            if (saved.row != r || saved.col != c || saved.type != food->info.type || saved.level != food->info.level) {
                return fmt::format(
                    "the saved game has type {} level {} at {},{} where the board has type {} level {} at {},{}",
                    saved.type, saved.level, saved.row, saved.col, food->info.type, food->info.level, r, c);
            }
        }
    }
    if (next != read.saved.foodInfo.size()) {
        return fmt::format("the saved game has {} pieces, the board {}", read.saved.foodInfo.size(), next);
    }
    if (read.saved.checkerInfo.size() != root.checkerInfoList.size()) {
        return fmt::format("the saved game has {} cells, the board {}", read.saved.checkerInfo.size(),
                           root.checkerInfoList.size());
    }
    for (size_t i = 0; i < root.checkerInfoList.size(); ++i) {
        const CheckerInfo* cell = root.checkerInfoList[i].get();
        if (cell && read.saved.checkerInfo[i].isLocked != cell->isLocked) {
            return fmt::format("the saved game has cell {} {} where the board has it {}", i,
                               read.saved.checkerInfo[i].isLocked ? "locked" : "open",
                               cell->isLocked ? "locked" : "open");
        }
    }
    return std::nullopt;
}

std::optional<std::string> InvariantChecker::Check(const World& world, const GameRoot& root, bool releasedThisFrame) {
    if (auto broken = CheckBoard(root)) return broken;
    // The counters live in the store: while nothing was written they are as checked last time.
    const uint64_t revision = world.services.store ? world.services.store->Revision() : 0;
    if (!countersChecked || revision != countersRevision) {
        if (auto broken = CheckCounters(root)) return broken;
        countersChecked = true;
        countersRevision = revision;
    }
    if (root.SaveCount() != seenSaves) {
        seenSaves = root.SaveCount();
        if (!releasedThisFrame) {
            const std::string& text = root.LastSavedText();
            if (!hasReadBack || text != readText) {
                readBack = ReadSavedGameJson(text, "the saved game");
                readText = text;
                hasReadBack = true;
            }
            if (auto broken = CompareSavedRead(root, readBack)) return broken;
        }
    }
    const double now = world.time.now;
    const GuestRoot* guests = root.mGuestRoot.Get();
    if (!guestClockStarted || (guests && (guests->curGuest || guests->isEntering))) {
        guestClockStarted = true;
        lastGuestSeen = now;
    } else if (now - lastGuestSeen > kGuestGapSeconds) {
        return fmt::format("the guest cycle stalled: no guest at the counter or walking in for {:.0f} s",
                           now - lastGuestSeen);
    }
    return std::nullopt;
}

}  // namespace snackboard
