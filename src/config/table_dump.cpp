// JSON view of parsed tables, fields named and ordered as the records declare them.
#include "config/table_dump.h"

#include <nlohmann/json.hpp>

#include "config/table_set.h"

namespace snackboard {
namespace {

using Json = nlohmann::ordered_json;

// Turns parsed tables into JSON lines for reading or comparing. RunTablesDump reads the folder
// once and passes each table to PrintTable, which picks the ToJson overload for the record type
// and writes one object. Since the ordered JSON type keeps insertion order, the order of the
// initialisers below is the order of the output.
Json ToJson(const RequestInfo& r) {
    return Json{{"playerLevel", r.playerLevel}, {"reqCountLow", r.reqCountLow},   {"reqCountHigh", r.reqCountHigh},
                {"reqLevelLow", r.reqLevelLow}, {"reqLevelHigh", r.reqLevelHigh}, {"reqLimit", r.reqLimit},
                {"foodLevel", r.foodLevel}};
}

Json ToJson(const FoodInfo& f) {
    return Json{{"type", f.type}, {"level", f.level}, {"coins", f.coins},     {"exp", f.exp},          {"name", f.name},
                {"row", f.row},   {"col", f.col},     {"chewNum", f.chewNum}, {"chewType", f.chewType}};
}

Json ToJson(const PlayerLevelInfo& l) {
    return Json{
        {"levelupExp", l.levelupExp}, {"unlockKitchenID", l.unlockKitchenID}, {"unlockClientID", l.unlockClientID}};
}

Json ToJson(const KitchenInfo& k) {
    return Json{{"name", k.name},
                {"isLocked", k.isLocked},
                {"unlockLevel", k.unlockLevel},
                {"consumeCoins", k.consumeCoins},
                {"cdTime", k.cdTime},
                {"unlockFood", k.unlockFood}};
}

Json ToJson(const CheckerInfo& c) {
    return Json{{"isLocked", c.isLocked},
                {"unlockLevel", c.unlockLevel},
                {"unlockCoin", c.unlockCoin},
                {"spawnFoodId", c.spawnFoodId}};
}

// Foods are shortened to [type, level] pairs, the same two numbers a guest key names. Foods 3_0
// and 3_1 print as [[3,0],[3,1]], and an empty list prints as [] rather than null.
Json FoodKeys(const std::vector<FoodInfo>& foods) {
    Json keys = Json::array();
    for (const FoodInfo& food : foods) keys.push_back(Json::array({food.type, food.level}));
    return keys;
}

Json ToJson(const GuestInfo& g) {
    return Json{{"id", g.id},
                {"path", g.path},
                {"cd", g.cd},
                {"type", g.type},
                {"time", g.time},
                {"addition", g.addition},
                {"likeFood", FoodKeys(g.likeFood)},
                {"hateFood", FoodKeys(g.hateFood)},
                {"pepperyFood", FoodKeys(g.pepperyFood)},
                {"icyFood", FoodKeys(g.icyFood)},
                {"belchFood", FoodKeys(g.belchFood)}};
}

// Table text is outside input; a name that is not UTF-8 is shown with replacement characters.
void PrintLine(const Json& json, std::ostream& out) {
    // An indent of -1 keeps the object on a single line, which the one-object-per-line format
    // relies on. The library's default error handler would throw on invalid UTF-8.
    out << json.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
}

// The ToJson overloads must stay above this template: they sit in an unnamed namespace, where
// argument-dependent look-up at instantiation would not find one declared later.
template <typename Record>
bool PrintTable(std::string_view name, const ParseResult<Record>& result, std::ostream& out) {
    // Starting from an explicit array makes a table without records print [] instead of null.
    Json records = Json::array();
    for (const Record& record : result.records) records.push_back(ToJson(record));
    Json table{{"table", name}, {"records", std::move(records)}};
    // The records read before the failure are printed too, so the output shows how far the parser
    // got.
    if (result.error) {
        table["error"] =
            Json{{"line", result.error->line}, {"cell", result.error->cell}, {"reason", result.error->reason}};
    }
    PrintLine(table, out);
    return result.Ok();
}

}  // namespace

int RunTablesDump(const std::string& dir, std::ostream& out) {
    TableSet t = TableSet::ReadFolder(dir);
    bool ok = PrintTable(kRequestInfoFile, t.requests, out);
    // The call stands left of `&& ok` so that it runs even after an earlier table failed; swapped
    // round, the short circuit would drop the remaining tables from the output.
    ok = PrintTable(kFoodInfoFile, t.foods, out) && ok;
    ok = PrintTable(kPlayerLevelInfoFile, t.levels, out) && ok;
    ok = PrintTable(kCheckerInfoFile, t.checkers, out) && ok;
    ok = PrintTable(kGuestInfoFile, t.guests, out) && ok;
    ok = PrintTable(kKitchenInfoFile, t.kitchens, out) && ok;
    PrintLine(Json{{"maxLevel", t.maxLevel}}, out);
    return ok ? 0 : 1;
}

}  // namespace snackboard
