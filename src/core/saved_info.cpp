// The saved game's JSON: written member by member in a fixed order, read back by member name.
#include "core/saved_info.h"

#include <fmt/format.h>

#include "engine/json_fields.h"

namespace snackboard {

std::string SavedGameJson(const SavedInfo& saved) {
    Json foods = Json::array();
    for (const FoodInfo& f : saved.foodInfo) {
        Json o = Json::object();
        o["type"] = f.type;
        o["level"] = f.level;
        o["coins"] = f.coins;
        o["exp"] = f.exp;
        o["name"] = f.name;
        o["row"] = f.row;
        o["col"] = f.col;
        o["chewNum"] = f.chewNum;
        o["chewType"] = f.chewType;
        foods.push_back(std::move(o));
    }
    Json cells = Json::array();
    for (const CheckerInfo& c : saved.checkerInfo) {
        Json o = Json::object();
        o["isLocked"] = c.isLocked;
        o["unlockLevel"] = c.unlockLevel;
        o["unlockCoin"] = c.unlockCoin;
        o["spawnFoodId"] = c.spawnFoodId;
        cells.push_back(std::move(o));
    }
    Json root = Json::object();
    root["foodInfo"] = std::move(foods);
    root["checkerInfo"] = std::move(cells);
    return DumpJson(root);
}

bool SameSavedText(const SavedInfo& a, const SavedInfo& b) {
    if (a.foodInfo.size() != b.foodInfo.size() || a.checkerInfo.size() != b.checkerInfo.size()) return false;
    for (size_t i = 0; i < a.foodInfo.size(); ++i) {
        const FoodInfo& x = a.foodInfo[i];
        const FoodInfo& y = b.foodInfo[i];
        if (x.type != y.type || x.level != y.level || x.coins != y.coins || x.exp != y.exp || x.row != y.row ||
            x.col != y.col || x.chewNum != y.chewNum || x.chewType != y.chewType || x.name != y.name) {
            return false;
        }
    }
    for (size_t i = 0; i < a.checkerInfo.size(); ++i) {
        const CheckerInfo& x = a.checkerInfo[i];
        const CheckerInfo& y = b.checkerInfo[i];
        if (x.isLocked != y.isLocked || x.unlockLevel != y.unlockLevel || x.unlockCoin != y.unlockCoin ||
            x.spawnFoodId != y.spawnFoodId) {
            return false;
        }
    }
    return true;
}

SavedGameRead ReadSavedGameJson(std::string_view text, std::string_view where) {
    SavedGameRead read;
    std::optional<Json> parsed = ParseJson(text, where);
    if (!parsed) {
        read.error = "not valid JSON";
        return read;
    }
    if (!parsed->is_object()) {
        read.error = "not a JSON object";
        return read;
    }
    const Json& root = *parsed;
    for (const char* list : {"foodInfo", "checkerInfo"}) {
        auto it = root.find(list);
        if (it != root.end() && !it->is_array()) {
            read.error = fmt::format("\"{}\" is not an array", list);
            return read;
        }
    }
    if (auto it = root.find("foodInfo"); it != root.end()) {
        int index = 0;
        for (const Json& o : *it) {
            std::string at = fmt::format("{} foodInfo[{}]", where, index++);
            FoodInfo f;
            if (!o.is_object()) {
                json_detail::WarnNotObject(at, "", o);
                // Kept as a record that no board position accepts, so the board skips it with a reason.
                f.row = -1;
                read.saved.foodInfo.push_back(f);
                continue;
            }
            ReadField(o, "type", f.type, at);
            ReadField(o, "level", f.level, at);
            ReadField(o, "coins", f.coins, at);
            ReadField(o, "exp", f.exp, at);
            ReadField(o, "name", f.name, at);
            ReadField(o, "row", f.row, at);
            ReadField(o, "col", f.col, at);
            ReadField(o, "chewNum", f.chewNum, at);
            ReadField(o, "chewType", f.chewType, at);
            read.saved.foodInfo.push_back(std::move(f));
        }
    }
    if (auto it = root.find("checkerInfo"); it != root.end()) {
        int index = 0;
        for (const Json& o : *it) {
            std::string at = fmt::format("{} checkerInfo[{}]", where, index++);
            CheckerInfo c;
            if (o.is_object()) {
                ReadField(o, "isLocked", c.isLocked, at);
                ReadField(o, "unlockLevel", c.unlockLevel, at);
                ReadField(o, "unlockCoin", c.unlockCoin, at);
                ReadField(o, "spawnFoodId", c.spawnFoodId, at);
            } else {
                json_detail::WarnNotObject(at, "", o);
                read.unreadableCells.push_back(read.saved.checkerInfo.size());
            }
            read.saved.checkerInfo.push_back(c);
        }
    }
    read.ok = true;
    return read;
}

}  // namespace snackboard
