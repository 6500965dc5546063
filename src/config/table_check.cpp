// Cross-table checks of the design data: everything the game indexes or waits for must be there.
#include "config/table_check.h"

#include <fmt/format.h>

#include <set>
#include <string>
#include <vector>

#include "config/table_set.h"

namespace snackboard {
namespace {

// Highest level a piece can reach; levels above it could never be made.
constexpr int kTopPieceLevel = 9;

class Problems {
public:
    void Add(std::string_view file, int line, int cell, const std::string& message) {
        lines.push_back(fmt::format("{}:{}:{}: {}", file, line, cell, message));
    }
    void Add(const ParseError& error) { lines.push_back(error.ToString()); }

    std::vector<std::string> lines;
};

template <typename Record>
int LineOf(const ParseResult<Record>& result, size_t index) {
    return index < result.recordLines.size() ? result.recordLines[index] : 0;
}

// Cell (from 1) of a field of food level `level` in the food line.
int FoodCell(int level, int offset) {
    return 2 + 5 * level + offset;
}

void CheckFoods(const TableSet& t, Problems& p) {
    const auto& foods = t.foods.records;
    if (foods.empty()) {
        p.Add(kFoodInfoFile, 0, 0, "no food records; the game needs food type 0 from level 0");
        return;
    }
    int expectedLevel = 0;
    bool gapReported = false;
    std::set<int> reportedLines;
    for (size_t i = 0; i < foods.size(); ++i) {
        const FoodInfo& food = foods[i];
        int line = LineOf(t.foods, i);
        if (food.type != 0) {
            if (reportedLines.insert(line).second) {
                p.Add(
                    kFoodInfoFile, line, 0,
                    fmt::format(
                        "food type {}: only one food line (type 0) is used, and more records raise "
                        "maxLevel past its levels",
                        food.type));
            }
            continue;
        }
        if (food.level != expectedLevel && !gapReported) {
            p.Add(kFoodInfoFile, line, FoodCell(expectedLevel, 0),
                  fmt::format(
                      "level {} of food type 0 is missing; levels must run from 0 without gaps",
                      expectedLevel));
            gapReported = true;
        }
        expectedLevel = food.level + 1;
        if (food.level > kTopPieceLevel) {
            p.Add(kFoodInfoFile, line, FoodCell(food.level, 0),
                  fmt::format(
                      "level {}: pieces stop at level {}, so two top pieces would merge into one",
                      food.level, kTopPieceLevel));
        }
        if (food.coins < 0)
            p.Add(kFoodInfoFile, line, FoodCell(food.level, 0), "coins must not be negative");
        if (food.exp < 0)
            p.Add(kFoodInfoFile, line, FoodCell(food.level, 1), "exp must not be negative");
        if (food.chewType < 1 || food.chewType > 5) {
            p.Add(kFoodInfoFile, line, FoodCell(food.level, 4),
                  fmt::format("chewType {} has no eating animation (1 to 5)", food.chewType));
        }
    }
    if (foods.size() < 2 || foods[1].type != 0 || foods[1].level != 1) {
        p.Add(kFoodInfoFile, 0, 0,
              "the tutorial asks for food type 0 at level 1, which the table lacks");
    }
}

void CheckRequests(const TableSet& t, Problems& p) {
    const auto& rows = t.requests.records;
    int foodTop = t.foods.Ok() ? static_cast<int>(t.foods.records.size()) - 1 : -1;
    if (t.levels.Ok() && rows.size() < t.levels.records.size()) {
        p.Add(kRequestInfoFile, 0, 0,
              fmt::format("{} request rows for {} player levels; every player level needs a row",
                          rows.size(), t.levels.records.size()));
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const RequestInfo& r = rows[i];
        int line = LineOf(t.requests, i);
        if (r.reqCountLow < 1) p.Add(kRequestInfoFile, line, 2, "reqCountLow must be at least 1");
        if (r.reqCountLow > r.reqCountHigh)
            p.Add(kRequestInfoFile, line, 3, "reqCountHigh is below reqCountLow");
        if (r.reqLevelLow > r.reqLevelHigh)
            p.Add(kRequestInfoFile, line, 5, "reqLevelHigh is below reqLevelLow");
        if (r.reqLevelLow < r.foodLevel) {
            p.Add(kRequestInfoFile, line, 4,
                  fmt::format("reqLevelLow {} is below the kitchen level {}; such foods can no "
                              "longer be made",
                              r.reqLevelLow, r.foodLevel));
        }
        if (i == 0 && r.foodLevel != 0) {
            p.Add(kRequestInfoFile, line, 7,
                  "foodLevel of level 0 must be 0: the tutorial merges two kitchen pieces "
                  "into its level-1 request");
        }
        if (foodTop < 0) continue;
        if (r.reqLevelLow < 0 || r.reqLevelHigh > foodTop) {
            p.Add(kRequestInfoFile, line, r.reqLevelLow < 0 ? 4 : 5,
                  fmt::format("request levels {} to {} are not all in the food table (0 to {})",
                              r.reqLevelLow, r.reqLevelHigh, foodTop));
        }
        if (r.foodLevel < 0 || r.foodLevel > foodTop) {
            p.Add(kRequestInfoFile, line, 7,
                  fmt::format("foodLevel {} is not in the food table (0 to {})", r.foodLevel,
                              foodTop));
        }
    }
}

void CheckLevels(const TableSet& t, Problems& p) {
    const auto& rows = t.levels.records;
    if (rows.empty()) {
        p.Add(kPlayerLevelInfoFile, 0, 0, "no player levels; the game needs at least level 0");
        return;
    }
    std::set<int> guestIds;
    std::set<int> generalIds;
    for (const GuestInfo& guest : t.guests.records) {
        guestIds.insert(guest.id);
        if (guest.type == 0) generalIds.insert(guest.id);
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        int line = LineOf(t.levels, i);
        if (rows[i].levelupExp <= 0)
            p.Add(kPlayerLevelInfoFile, line, 2, "levelupExp must be above 0");
        if (!t.guests.Ok()) continue;
        for (int id : rows[i].unlockClientID) {
            if (guestIds.count(id) == 0) {
                p.Add(kPlayerLevelInfoFile, line, 0,
                      fmt::format("unlocks guest {}, which the guest table lacks (an empty id cell "
                                  "counts as 0)",
                                  id));
            }
        }
    }
    if (t.guests.Ok()) {
        bool general = false;
        for (int id : rows[0].unlockClientID) general = general || generalIds.count(id) > 0;
        if (!general) {
            p.Add(kPlayerLevelInfoFile, LineOf(t.levels, 0), 0,
                  "level 0 unlocks no general guest; the guest rotation would be empty");
        }
    }
}

void CheckKitchens(const TableSet& t, Problems& p) {
    if (t.kitchens.records.empty()) {
        p.Add(kKitchenInfoFile, 0, 0, "no kitchen row; the purchase bar uses the first one");
        return;
    }
    if (t.kitchens.records[0].cdTime < 0)
        p.Add(kKitchenInfoFile, LineOf(t.kitchens, 0), 6, "cdTime must not be negative");
}

void CheckCheckers(const TableSet& t, Problems& p) {
    const auto& cells = t.checkers.records;
    int foodTop = t.foods.Ok() ? static_cast<int>(t.foods.records.size()) - 1 : -1;
    int levelTop = t.levels.Ok() ? static_cast<int>(t.levels.records.size()) - 1 : -1;
    for (size_t n = 0; n < cells.size(); ++n) {
        int line = LineOf(t.checkers, n);
        if (n < 2 && cells[n].isLocked) {
            p.Add(
                kCheckerInfoFile, line, 0,
                fmt::format(
                    "cell {} must be open: the tutorial puts its two pieces on cells 0 and 1", n));
        }
        if (foodTop >= 0 && (cells[n].spawnFoodId < 0 || cells[n].spawnFoodId > foodTop)) {
            p.Add(kCheckerInfoFile, line, 0,
                  fmt::format("spawnFoodId {} of cell {} is not in the food table (0 to {})",
                              cells[n].spawnFoodId, n, foodTop));
        }
        if (levelTop >= 0 && cells[n].isLocked && cells[n].unlockLevel > levelTop) {
            p.Add(kCheckerInfoFile, line, 0,
                  fmt::format("cell {} unlocks at level {}, beyond the last player level {}", n,
                              cells[n].unlockLevel, levelTop));
        }
    }
}

void CheckGuests(const TableSet& t, Problems& p) {
    const auto& guests = t.guests.records;
    if (guests.empty()) {
        p.Add(kGuestInfoFile, 0, 0, "no guests");
        return;
    }
    std::set<int> ids;
    for (size_t i = 0; i < guests.size(); ++i) {
        int line = LineOf(t.guests, i);
        if (!ids.insert(guests[i].id).second) {
            p.Add(kGuestInfoFile, line, 1, fmt::format("guest id {} is used twice", guests[i].id));
        }
        if (guests[i].path.empty()) p.Add(kGuestInfoFile, line, 2, "path is empty");
        if (guests[i].type != 0 && guests[i].type != 1) {
            p.Add(kGuestInfoFile, line, 4,
                  fmt::format("type {} is neither general (0) nor special (1)", guests[i].type));
        }
    }
}

}  // namespace

int RunTablesCheck(const std::string& dir, std::ostream& out) {
    return CheckTables(TableSet::ReadFolder(dir), out);
}

int CheckTables(const TableSet& t, std::ostream& out) {
    Problems p;
    for (const std::optional<ParseError>* error :
         {&t.requests.error, &t.foods.error, &t.levels.error, &t.kitchens.error, &t.checkers.error,
          &t.guests.error}) {
        if (*error) p.Add(**error);
    }
    if (t.foods.Ok()) CheckFoods(t, p);
    if (t.requests.Ok()) CheckRequests(t, p);
    if (t.levels.Ok()) CheckLevels(t, p);
    if (t.kitchens.Ok()) CheckKitchens(t, p);
    if (t.checkers.Ok()) CheckCheckers(t, p);
    if (t.guests.Ok()) CheckGuests(t, p);

    for (const std::string& line : p.lines) out << line << '\n';
    if (!p.lines.empty()) return 1;

    int special = 0;
    for (const GuestInfo& guest : t.guests.records) special += guest.type == 1 ? 1 : 0;
    out << fmt::format(
        "tables ok: {} foods (maxLevel {}), {} request rows, {} player levels, {} kitchen rows, "
        "{} cells, {} guests ({} general, {} special)\n",
        t.foods.records.size(), t.maxLevel, t.requests.records.size(), t.levels.records.size(),
        t.kitchens.records.size(), t.checkers.records.size(), t.guests.records.size(),
        t.guests.records.size() - static_cast<size_t>(special), special);
    return 0;
}

}  // namespace snackboard
