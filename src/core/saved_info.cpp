// The saved game's JSON: written member by member in a fixed order, read back by member name.
#include "core/saved_info.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstring>
#include <string_view>

#include "engine/json_fields.h"

namespace snackboard {

namespace {

bool PlainText(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char ch) { return ch >= 0x20 && ch < 0x7f && ch != '"' && ch != '\\'; });
}

// Writes into room reserved beforehand: the board saves after almost every move, and growing the
// text append by append cost more than the rest of a save.
class BoundedWriter {
public:
    explicit BoundedWriter(char* start) : at(start) {}
    template <size_t N>
    void Put(const char (&literal)[N]) {
        std::memcpy(at, literal, N - 1);
        at += N - 1;
    }
    void Put(std::string_view text) {
        std::memcpy(at, text.data(), text.size());
        at += text.size();
    }
    void Put(char ch) { *at++ = ch; }
    void PutInt(int value) {
        // Board numbers are mostly one or two digits.
        if (value >= 0 && value < 100) {
            if (value >= 10) *at++ = static_cast<char>('0' + value / 10);
            *at++ = static_cast<char>('0' + value % 10);
            return;
        }
        at = std::to_chars(at, at + kIntChars, value).ptr;
    }
    char* End() const { return at; }

    static constexpr size_t kIntChars = 11;  // "-2147483648"

private:
    char* at;
};

// The fixed text around one record, with room for every number.
constexpr size_t kFoodRoom =
    sizeof R"({"type":,"level":,"coins":,"exp":,"name":"","row":,"col":,"chewNum":,"chewType":},)" +
    8 * BoundedWriter::kIntChars;
constexpr size_t kCellRoom =
    sizeof R"({"isLocked":false,"unlockLevel":,"unlockCoin":,"spawnFoodId":},)" + 3 * BoundedWriter::kIntChars;

}  // namespace

// Written by hand, byte for byte what the JSON library's compact dump of the same document gives
// (a test compares the two). Plain printable ASCII names are written as they stand; anything else
// (quotes, control characters, UTF-8, broken UTF-8) goes through the JSON library, so the bytes
// are the library's.
std::string SavedGameJson(const SavedInfo& saved) {
    std::vector<std::string> escaped;  // the library's text of each name that is not plain, else empty
    size_t room = sizeof R"({"foodInfo":[],"checkerInfo":[]})" + saved.checkerInfo.size() * kCellRoom;
    for (size_t i = 0; i < saved.foodInfo.size(); ++i) {
        const std::string& name = saved.foodInfo[i].name;
        if (PlainText(name)) {
            room += kFoodRoom + name.size();
            continue;
        }
        escaped.resize(saved.foodInfo.size());
        escaped[i] = DumpJson(Json(name));
        room += kFoodRoom + escaped[i].size();
    }
    // A scratch buffer per thread, grown only when a save needs more room than any before it.
    thread_local std::string scratch;
    if (scratch.size() < room) scratch.resize(room);
    BoundedWriter w(scratch.data());
    w.Put(R"({"foodInfo":[)");
    for (size_t i = 0; i < saved.foodInfo.size(); ++i) {
        const FoodInfo& f = saved.foodInfo[i];
        if (i) w.Put(',');
        w.Put(R"({"type":)");
        w.PutInt(f.type);
        w.Put(R"(,"level":)");
        w.PutInt(f.level);
        w.Put(R"(,"coins":)");
        w.PutInt(f.coins);
        w.Put(R"(,"exp":)");
        w.PutInt(f.exp);
        w.Put(R"(,"name":)");
        if (i < escaped.size() && !escaped[i].empty()) {
            w.Put(escaped[i]);
        } else {
            w.Put('"');
            w.Put(f.name);
            w.Put('"');
        }
        w.Put(R"(,"row":)");
        w.PutInt(f.row);
        w.Put(R"(,"col":)");
        w.PutInt(f.col);
        w.Put(R"(,"chewNum":)");
        w.PutInt(f.chewNum);
        w.Put(R"(,"chewType":)");
        w.PutInt(f.chewType);
        w.Put('}');
    }
    w.Put(R"(],"checkerInfo":[)");
    for (size_t i = 0; i < saved.checkerInfo.size(); ++i) {
        const CheckerInfo& c = saved.checkerInfo[i];
        if (i) w.Put(',');
        if (c.isLocked) {
            w.Put(R"({"isLocked":true)");
        } else {
            w.Put(R"({"isLocked":false)");
        }
        w.Put(R"(,"unlockLevel":)");
        w.PutInt(c.unlockLevel);
        w.Put(R"(,"unlockCoin":)");
        w.PutInt(c.unlockCoin);
        w.Put(R"(,"spawnFoodId":)");
        w.PutInt(c.spawnFoodId);
        w.Put('}');
    }
    w.Put("]}");
    const size_t used = static_cast<size_t>(w.End() - scratch.data());
    assert(used <= room);  // the room above covers the widest numbers
    return std::string(scratch.data(), used);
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
            bool placed = true;
            for (auto [name, field] : {std::pair{"type", &f.type}, std::pair{"level", &f.level}}) {
                placed = (ReadField(o, name, *field, at) || !o.contains(name)) && placed;
            }
            ReadField(o, "coins", f.coins, at);
            ReadField(o, "exp", f.exp, at);
            ReadField(o, "name", f.name, at);
            for (auto [name, field] : {std::pair{"row", &f.row}, std::pair{"col", &f.col}}) {
                placed = (ReadField(o, name, *field, at) || !o.contains(name)) && placed;
            }
            if (!placed) read.unreadablePieces.push_back(read.saved.foodInfo.size());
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
