// Table rules: what the start-up refuses (errors) and what it only reports (warnings).
#include "config/table_rules.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <unordered_set>

namespace snackboard {
namespace {

// Highest level a piece can reach; levels above it could never be made.
constexpr int kTopPieceLevel = 9;

// Cell (from 1) of a field of food level `level` in the food line.
int FoodCell(int level, int offset) { return 2 + 5 * level + offset; }

}  // namespace

// Walks the records in file order and expects type 0 to count up from level 0. The early return on
// a missing or foreign first record keeps one basic mistake from setting off a string of follow-up
// findings, and lets the end of the function read foods[0] and beyond with only a size test.
TableProblems CheckFoodTable(TableRows<FoodInfo> t) {
    TableProblems p;
    const auto& foods = t.records;
    if (foods.empty() || foods[0].type != 0) {
        p.Error(kFoodInfoFile, 0, 0, "no food records of type 0; the game needs food type 0 from level 0");
        return p;
    }
    int expectedLevel = 0;
    bool gapReported = false;
    // LineOf gives 0 for a record without a known line, so the start value must be something else,
    // or the first such warning would be swallowed.
    int reportedLine = -1;
    for (size_t i = 0; i < foods.size(); ++i) {
        const FoodInfo& food = foods[i];
        int line = t.LineOf(i);
        if (food.type != 0) {
            // Records come line by line, so one report per line needs only the last line.
            if (line != reportedLine) {
                reportedLine = line;
                p.Warning(kFoodInfoFile, line, 0,
                          fmt::format("food type {}: only one food line (type 0) is used, and more records "
                                      "raise maxLevel past its levels",
                                      food.type));
            }
            // Records of other types skip the remaining tests and leave expectedLevel alone, so
            // they neither fill nor open a gap in type 0.
            continue;
        }
        // Only the first gap is reported. With levels 0, 1, 3 the record of level 3 meets an
        // expected 2, and the warning points at cell 2 + 5 * 2 + 0 = 12, where level 2 should have
        // begun.
        if (food.level != expectedLevel && !gapReported) {
            std::string message =
                fmt::format("level {} of food type 0 is missing; levels must run from 0 without gaps", expectedLevel);
            // Without level 0 nothing the kitchen makes has a record.
            if (expectedLevel == 0) {
                p.Error(kFoodInfoFile, line, FoodCell(0, 0), std::move(message));
            } else {
                p.Warning(kFoodInfoFile, line, FoodCell(expectedLevel, 0), std::move(message));
            }
            gapReported = true;
        }
        expectedLevel = food.level + 1;
        // Level 9 itself passes; 10 is the first level to be reported.
        if (food.level > kTopPieceLevel) {
            p.Warning(
                kFoodInfoFile, line, FoodCell(food.level, 0),
                fmt::format("level {}: merges stop at level {}, so no merge makes it and equal pieces there stay apart",
                            food.level, kTopPieceLevel));
        }
        // A negative worth would make a sale or a reward take coins away.
        if (food.coins < 0) p.ClampedError(kFoodInfoFile, line, FoodCell(food.level, 0), "coins must not be negative");
        // The offset picks the field within a level's five cells: exp of level 2 is blamed on cell
        // 2 + 10 + 1 = 13, its chewType on cell 16.
        if (food.exp < 0) p.ClampedError(kFoodInfoFile, line, FoodCell(food.level, 1), "exp must not be negative");
        if (food.chewType < 1 || food.chewType > 5) {
            p.Warning(kFoodInfoFile, line, FoodCell(food.level, 4),
                      fmt::format("chewType {} has no eating animation (1 to 5)", food.chewType));
        }
    }
    // Looks at the second record by its position, not by a search, so a level 1 that stands later
    // in the table warns as well. The size test must come first, as a table of one record has no
    // foods[1].
    if (foods.size() < 2 || foods[1].type != 0 || foods[1].level != 1) {
        p.Warning(kFoodInfoFile, 0, 0, "the tutorial asks for food type 0 at level 1, which the table lacks");
    }
    return p;
}

// Tests each row by itself; whether its levels exist in the food table is left to
// CheckAcrossTables. The tests do not exclude one another, so a single row can give several
// findings.
TableProblems CheckRequestTable(TableRows<RequestInfo> t) {
    TableProblems p;
    const auto& rows = t.records;
    if (rows.empty()) {
        p.Error(kRequestInfoFile, 0, 0, "no request rows; every player level needs one");
        return p;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const RequestInfo& r = rows[i];
        int line = t.LineOf(i);
        if (r.reqCountLow < 1) p.Warning(kRequestInfoFile, line, 2, "reqCountLow must be at least 1");
        if (r.reqCountLow > r.reqCountHigh) p.Warning(kRequestInfoFile, line, 3, "reqCountHigh is below reqCountLow");
        // A count equal to kMaxRequestCount passes. This is the one finding on a filled row that
        // is an error, and it is marked as clamped because the bar can still show its full number
        // of foods.
        if (r.reqCountHigh > kMaxRequestCount) {
            p.ClampedError(kRequestInfoFile, line, 3,
                           fmt::format("reqCountHigh {} is above the {} foods the request bar shows", r.reqCountHigh,
                                       kMaxRequestCount));
        }
        if (r.reqLevelLow > r.reqLevelHigh) p.Warning(kRequestInfoFile, line, 5, "reqLevelHigh is below reqLevelLow");
        // Equal levels pass: a lowest request of 2 with kitchen level 2 is fine, while 1 with
        // kitchen level 2 warns.
        if (r.reqLevelLow < r.foodLevel) {
            p.Warning(kRequestInfoFile, line, 4,
                      fmt::format("reqLevelLow {} is below the kitchen level {}; such foods can no longer be made",
                                  r.reqLevelLow, r.foodLevel));
        }
        // Applies to the first row alone, since the row index is the player level.
        if (i == 0 && r.foodLevel != 0) {
            p.Warning(kRequestInfoFile, line, 7,
                      "foodLevel of level 0 must be 0: the tutorial merges two kitchen pieces into its level-1 "
                      "request");
        }
    }
    return p;
}

// An empty table is an error, because level 0 must exist. A threshold of 0 or less is only a
// warning, so the table is still accepted with it.
TableProblems CheckLevelTable(TableRows<PlayerLevelInfo> t) {
    TableProblems p;
    if (t.records.empty()) {
        p.Error(kPlayerLevelInfoFile, 0, 0, "no player levels; the game needs at least level 0");
        return p;
    }
    for (size_t i = 0; i < t.records.size(); ++i) {
        if (t.records[i].levelupExp <= 0) p.Warning(kPlayerLevelInfoFile, t.LineOf(i), 2, "levelupExp must be above 0");
    }
    return p;
}

TableProblems CheckKitchenTable(TableRows<KitchenInfo> t) {
    TableProblems p;
    if (t.records.empty()) {
        p.Error(kKitchenInfoFile, 0, 0, "no kitchen row; the purchase bar uses the first one");
        return p;
    }
    // Every row is tested, not just the first, so a negative value in a later row is an error too.
    // Zero passes for both the waiting time and the price.
    for (size_t i = 0; i < t.records.size(); ++i) {
        const KitchenInfo& kitchen = t.records[i];
        if (kitchen.cdTime < 0) p.ClampedError(kKitchenInfoFile, t.LineOf(i), 6, "cdTime must not be negative");
        if (kitchen.consumeCoins < 0)
            p.ClampedError(kKitchenInfoFile, t.LineOf(i), 5, "consumeCoins must not be negative");
    }
    return p;
}

TableProblems CheckCheckerTable(TableRows<CheckerInfo> t) {
    TableProblems p;
    // The parser already refuses any count but twelve; a list handed over from elsewhere may not.
    if (t.records.size() != static_cast<size_t>(kCheckerCount)) {
        // Returns at once, because the open-cell warning further down states its count out of
        // kCheckerCount and would be wrong for a list of another length.
        p.Error(kCheckerInfoFile, 0, 0,
                fmt::format("{} cells found, the board needs exactly {}", t.records.size(), kCheckerCount));
        return p;
    }
    for (size_t n = 0; n < t.records.size(); ++n) {
        // A negative price would pay the player for the cell.
        if (t.records[n].unlockCoin < 0) {
            // Cells are numbered from 0 by their place in the list, so the order of the records
            // matters. The cell position stays 0, and the message names the board cell instead.
            p.ClampedError(kCheckerInfoFile, t.LineOf(n), 0,
                           fmt::format("unlockCoin of cell {} must not be negative", n));
        }
    }
    // The tutorial's two pieces land in the lowest open cells, wherever those are.
    const auto open =
        std::count_if(t.records.begin(), t.records.end(), [](const CheckerInfo& c) { return !c.isLocked; });
    // Two open cells are enough; with one, the text reads "1 of 12 cells open". It is a warning
    // because the tutorial is skipped and the game goes on.
    if (open < 2) {
        p.Warning(kCheckerInfoFile, 0, 0,
                  fmt::format("{} of {} cells open: a first start has no room for the tutorial's two pieces "
                              "and skips it",
                              open, kCheckerCount));
    }
    return p;
}

// Takes the whole parse result, not just rows and lines, because the food keys that matched
// nothing are kept in its findings and have to be passed on from here.
TableProblems CheckGuestTable(const ParseResult<GuestInfo>& result) {
    TableProblems p;
    TableRows<GuestInfo> t(result);
    const auto& guests = t.records;
    if (guests.empty()) {
        p.Error(kGuestInfoFile, 0, 0, "no guests");
        return p;
    }
    std::unordered_set<int> ids;
    ids.reserve(guests.size());
    for (size_t i = 0; i < guests.size(); ++i) {
        int line = t.LineOf(i);
        // The insert fails when the id is already in the set, so the later line is blamed. Ids 4,
        // 7, 4 give one error on the third guest, and each further 4 gives another.
        if (!ids.insert(guests[i].id).second) {
            p.Error(kGuestInfoFile, line, 1, fmt::format("guest id {} is used twice", guests[i].id));
        }
        if (guests[i].path.empty()) p.Warning(kGuestInfoFile, line, 2, "path is empty");
        if (guests[i].cd < 0) p.ClampedError(kGuestInfoFile, line, 3, "cd must not be negative");
        if (guests[i].type != 0 && guests[i].type != 1) {
            p.Warning(kGuestInfoFile, line, 4,
                      fmt::format("type {} is neither general (0) nor special (1)", guests[i].type));
        }
    }
    // A key that names no food has no effect in the game: worth a look, not worth the table.
    for (const ParseError& finding : result.findings) {
        // The last value sets acrossTables, as the finding came from comparing with the food
        // table; clampedInPlay keeps its default of false. The position is the one the parser
        // recorded.
        p.Add({ProblemSeverity::Warning, finding, true});
    }
    return p;
}

// Compares by index and id, so it relies on record order: the row at index n belongs to player
// level n. An empty table does not stop it; the checks on single tables report that case.
TableProblems CheckAcrossTables(const AcceptedTables& t, const std::vector<std::string>* guestTemplates) {
    TableProblems p;
    // The cast comes before the subtraction, so an empty table gives -1 instead of a wrapped
    // unsigned number. Ten food records give levels 0 to 9, which holds only if they run without
    // gaps.
    int foodTop = static_cast<int>(t.foods.records.size()) - 1;
    int levelTop = static_cast<int>(t.levels.records.size()) - 1;

    // Both are indexed by the player level: a mismatch is a half-edited pair.
    if (t.requests.records.size() != t.levels.records.size()) {
        p.Error(kRequestInfoFile, 0, 0,
                fmt::format("{} request rows for {} player levels; the two tables must have one row per level",
                            t.requests.records.size(), t.levels.records.size()));
    }
    for (size_t i = 0; i < t.requests.records.size(); ++i) {
        const RequestInfo& r = t.requests.records[i];
        int line = t.requests.LineOf(i);
        // Only the outer ends are tested here; a low end above the high end is already warned
        // about by CheckRequestTable. With foodTop 9, levels 3 to 12 blame cell 5. If both ends
        // are out of range, cell 4 is blamed.
        if (r.reqLevelLow < 0 || r.reqLevelHigh > foodTop) {
            p.Error(kRequestInfoFile, line, r.reqLevelLow < 0 ? 4 : 5,
                    fmt::format("request levels {} to {} are not all in the food table (0 to {})", r.reqLevelLow,
                                r.reqLevelHigh, foodTop));
        }
        if (r.foodLevel < 0 || r.foodLevel > foodTop) {
            p.Warning(kRequestInfoFile, line, 7,
                      fmt::format("foodLevel {} is not in the food table (0 to {})", r.foodLevel, foodTop));
        }
    }

    std::unordered_set<int> guestIds;
    std::unordered_set<int> generalIds;
    for (const GuestInfo& guest : t.guests.records) {
        guestIds.insert(guest.id);
        // Type 0 guests are kept in a second set for the level 0 test below, which asks for a
        // general guest and not just a known one.
        if (guest.type == 0) generalIds.insert(guest.id);
    }
    for (size_t i = 0; i < t.levels.records.size(); ++i) {
        for (int id : t.levels.records[i].unlockClientID) {
            if (guestIds.count(id) == 0) {
                p.Warning(
                    kPlayerLevelInfoFile, t.levels.LineOf(i), 0,
                    fmt::format("unlocks guest {}, which the guest table lacks (an empty id cell counts as 0)", id));
            }
        }
    }
    // The guard is needed before reading records[0]. An id that is unknown or belongs to a special
    // guest does not count, and an empty unlock list warns as well.
    if (!t.levels.records.empty()) {
        bool general = false;
        for (int id : t.levels.records[0].unlockClientID) general = general || generalIds.count(id) > 0;
        if (!general) {
            p.Warning(kPlayerLevelInfoFile, t.levels.LineOf(0), 0,
                      "level 0 unlocks no general guest; the guest rotation would be empty");
        }
    }

    for (size_t n = 0; n < t.checkers.records.size(); ++n) {
        const CheckerInfo& cell = t.checkers.records[n];
        int line = t.checkers.LineOf(n);
        if (cell.spawnFoodId < 0 || cell.spawnFoodId > foodTop) {
            p.Warning(kCheckerInfoFile, line, 0,
                      fmt::format("spawnFoodId {} of cell {} is not in the food table (0 to {})", cell.spawnFoodId, n,
                                  foodTop));
        }
        // The unlock level matters only while a cell is locked, so open cells may hold any number.
        // With a last level of 20, a cell at 20 passes and one at 21 is an error, as no player
        // level would reach it.
        if (cell.isLocked && cell.unlockLevel > levelTop) {
            p.Error(kCheckerInfoFile, line, 0,
                    fmt::format("cell {} unlocks at level {}, beyond the last player level {}", n, cell.unlockLevel,
                                levelTop));
        }
    }
    // A null list skips the path check, while an empty list means that no template exists and so
    // ends in the error below. An empty guest table is skipped, since otherwise it would also
    // count as having no resolved path.
    if (guestTemplates && !t.guests.records.empty()) {
        std::unordered_set<std::string> known(guestTemplates->begin(), guestTemplates->end());
        int resolved = 0;
        for (size_t i = 0; i < t.guests.records.size(); ++i) {
            const GuestInfo& guest = t.guests.records[i];
            // Paths must match exactly, letter case included.
            if (known.count(guest.path) > 0) {
                ++resolved;
                continue;
            }
            p.Warning(
                kGuestInfoFile, t.guests.LineOf(i), 2,
                fmt::format("guest {}: no guest template at \"{}\"; this guest never comes", guest.id, guest.path));
        }
        // One guest with a template is enough to avoid the error; the others keep their own
        // warnings.
        if (resolved == 0) {
            p.Error(kGuestInfoFile, 0, 2, "no guest's path names a guest template; no guest would ever come");
        }
    }
    return p;
}

}  // namespace snackboard
