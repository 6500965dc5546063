// The saved game's JSON: written member by member in a fixed order, read back by member name.
#include "core/saved_info.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <string_view>

#include "engine/json_fields.h"

namespace snackboard {

namespace {

void AppendInt(std::string& out, int value) {
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// Plain printable ASCII is written as it stands; anything else (quotes, control characters,
// UTF-8, broken UTF-8) goes through the JSON library, so the bytes are the library's.
void AppendString(std::string& out, const std::string& text) {
    const bool plain = std::all_of(text.begin(), text.end(), [](char ch) {
        return ch >= 0x20 && ch < 0x7f && ch != '"' && ch != '\\';
    });
    if (!plain) {
        out += DumpJson(Json(text));
        return;
    }
    out += '"';
    out += text;
    out += '"';
}

}  // namespace

// Written by hand, byte for byte what the JSON library's compact dump of the same document gives
// (a test compares the two): the board saves after almost every move.
std::string SavedGameJson(const SavedInfo& saved) {
    std::string out;
    out.reserve(64 + saved.foodInfo.size() * 112 + saved.checkerInfo.size() * 72);
    // Each member with the separator and quoted name before it.
    auto member = [&out](std::string_view lead, int value) {
        out += lead;
        AppendInt(out, value);
    };
    out += "{\"foodInfo\":[";
    for (size_t i = 0; i < saved.foodInfo.size(); ++i) {
        const FoodInfo& f = saved.foodInfo[i];
        if (i) out += ',';
        member("{\"type\":", f.type);
        member(",\"level\":", f.level);
        member(",\"coins\":", f.coins);
        member(",\"exp\":", f.exp);
        out += ",\"name\":";
        AppendString(out, f.name);
        member(",\"row\":", f.row);
        member(",\"col\":", f.col);
        member(",\"chewNum\":", f.chewNum);
        member(",\"chewType\":", f.chewType);
        out += '}';
    }
    out += "],\"checkerInfo\":[";
    for (size_t i = 0; i < saved.checkerInfo.size(); ++i) {
        const CheckerInfo& c = saved.checkerInfo[i];
        if (i) out += ',';
        out += c.isLocked ? "{\"isLocked\":true" : "{\"isLocked\":false";
        member(",\"unlockLevel\":", c.unlockLevel);
        member(",\"unlockCoin\":", c.unlockCoin);
        member(",\"spawnFoodId\":", c.spawnFoodId);
        out += '}';
    }
    out += "]}";
    return out;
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
