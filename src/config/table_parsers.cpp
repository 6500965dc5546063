// Table parsers: file layouts of the six design tables, read line by line with strict integers.
#include "config/table_parsers.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "config/table_text.h"
#include "engine/log.h"
#include "engine/log_text.h"

namespace snackboard {

// Turns the text of six table files into records, stopping a table at its first bad line and
// saying which cell was at fault. Each public parser gives ParseLines a lambda for its layout;
// ParseLines splits the text, runs the lambda on a CellReader per line and gathers records with
// their line numbers. The guest parser also needs the parsed food table, so foods have to be read
// first, and it reports well-formed keys without a matching food as findings rather than errors. A
// successful food parse also sets the shared FoodInfo::maxLevel.
std::string ParseError::ToString() const { return fmt::format("{}:{}:{}: {}", file, line, cell, reason); }

namespace {

// Reads the cells of one line, remembering the first failure with its place.
class CellReader {
public:
    // Keeps a view of the name and a reference to the row, so both must outlive the reader.
    CellReader(std::string_view fileName, const TableLine& row) : file(fileName), line(row) {}

    size_t Size() const { return line.cells.size(); }
    bool Has(size_t index) const { return index < line.cells.size(); }
    // Not bounds-checked: callers first make sure the index exists, through Has, Require or a loop
    // bounded by Size.
    const std::string& Cell(size_t index) const { return line.cells[index]; }

    // On failure `out` is left as it was and `error` is set, so a false result can be passed
    // straight up.
    bool Int(size_t index, std::string_view field, int& out) {
        if (!Require(index, field)) return false;
        std::optional<int> value = ParseTableInt(line.cells[index]);
        if (!value) {
            return Fail(index, fmt::format("{}: not an integer: \"{}\"", field, ShownText(line.cells[index])));
        }
        out = *value;
        return true;
    }

    bool Text(size_t index, std::string_view field, std::string& out) {
        if (!Require(index, field)) return false;
        out = line.cells[index];
        return true;
    }

    bool Require(size_t index, std::string_view field) {
        if (Has(index)) return true;
        return Fail(index, fmt::format("{}: missing cell", field));
    }

    // The place of a cell of this line, for findings that do not stop the parser.
    ParseError At(size_t index, std::string reason) const {
        // Indexes count from 0 in the code but from 1 in reports, so index 6 is shown as cell 7.
        return ParseError{std::string(file), line.number, static_cast<int>(index) + 1, std::move(reason)};
    }

    // Always returns false, so that a check can record its error and fail in one statement.
    bool Fail(size_t index, std::string reason) {
        if (!ofWhat.empty()) {
            // The record's place goes in before the first colon: "coins: missing cell" within
            // level 3 becomes "coins of level 3: missing cell". A reason without a colon gets it
            // at the end.
            size_t colon = reason.find(':');
            reason.insert(colon == std::string::npos ? reason.size() : colon,
                          fmt::format(" of {} {}", ofWhat, ofNumber));
        }
        error = ParseError{std::string(file), line.number, static_cast<int>(index) + 1, std::move(reason)};
        return false;
    }

    // Which record of the line the next fields belong to ("level", 3 reads "coins of level 3");
    // the text is only built on failure, since nearly every line parses.
    void Within(std::string_view what, int number) {
        // Only a view is kept, so `what` must outlive the reader; the callers pass string
        // literals.
        ofWhat = what;
        ofNumber = number;
    }

    std::optional<ParseError> error;

private:
    std::string_view file;
    const TableLine& line;
    std::string_view ofWhat;
    int ofNumber = 0;
};

// A well-formed guest food key for which the food table has no record.
ParseError UnknownFood(const CellReader& cells, size_t index, std::string_view list, std::string_view key) {
    return cells.At(index, fmt::format("{}: \"{}\" names no food of {}", list, ShownText(key), kFoodInfoFile));
}

// Runs `parseLine(reader, dataIndex, out)` over every data line. A line's records are kept only
// when the whole line parsed; the first failing line ends the table.
template <typename Record, typename ParseLine>
ParseResult<Record> ParseLines(std::string_view file, std::string_view text, bool hasHeader, ParseLine parseLine) {
    ParseResult<Record> result;
    std::vector<TableLine> lines = SplitTableText(text);
    for (size_t i = hasHeader ? 1 : 0; i < lines.size(); ++i) {
        CellReader reader(file, lines[i]);
        // Records collect here first, so a line that fails in its third group does not leave its
        // first two in the result.
        std::vector<Record> lineRecords;
        if (!parseLine(reader, i - (hasHeader ? 1 : 0), lineRecords)) {
            result.error = std::move(reader.error);
            return result;
        }
        for (Record& record : lineRecords) {
            result.records.push_back(std::move(record));
            // Kept in step with `records`, one entry per record, so a line holding three records
            // adds its number three times.
            result.recordLines.push_back(lines[i].number);
        }
    }
    return result;
}

}  // namespace

ParseResult<RequestInfo> ParseRequestTable(std::string_view text) {
    return ParseLines<RequestInfo>(
        kRequestInfoFile, text, true, [](CellReader& cells, size_t, std::vector<RequestInfo>& out) {
            RequestInfo info;
            // The && chain stops at the first bad cell, so the error names the leftmost one and no
            // later cell overwrites it.
            bool ok = cells.Int(0, "playerLevel", info.playerLevel) && cells.Int(1, "reqCountLow", info.reqCountLow) &&
                      cells.Int(2, "reqCountHigh", info.reqCountHigh) &&
                      cells.Int(3, "reqLevelLow", info.reqLevelLow) &&
                      cells.Int(4, "reqLevelHigh", info.reqLevelHigh) && cells.Int(5, "reqLimit", info.reqLimit) &&
                      cells.Int(6, "foodLevel", info.foodLevel);
            if (ok) out.push_back(info);
            return ok;
        });
}

ParseResult<FoodInfo> ParseFoodTable(std::string_view text) {
    ParseResult<FoodInfo> result = ParseLines<FoodInfo>(
        kFoodInfoFile, text, true, [](CellReader& cells, size_t dataIndex, std::vector<FoodInfo>& out) {
            // Cell 0 is a label; a line without food cells still uses up its
            // type number.
            for (size_t g = 0; 1 + 5 * g < cells.Size(); ++g) {
                // Each level takes five cells after the label: level 0 starts at cell 1, level 1
                // at cell 6, level 2 at cell 11.
                size_t first = 1 + 5 * g;
                // An empty first cell skips the group but not its number: if only cell 6 is empty,
                // the line gives levels 0 and 2, and no level 1.
                if (cells.Cell(first).empty()) continue;
                int level = static_cast<int>(g);
                cells.Within("level", level);
                FoodInfo food;
                // The type is the line's position among the data lines, so inserting or reordering
                // lines changes the types that guest keys refer to.
                food.type = static_cast<int>(dataIndex);
                food.level = level;
                bool ok = cells.Int(first, "coins", food.coins) && cells.Int(first + 1, "exp", food.exp) &&
                          cells.Text(first + 2, "name", food.name) && cells.Int(first + 3, "chewNum", food.chewNum) &&
                          cells.Int(first + 4, "chewType", food.chewType);
                if (!ok) return false;
                out.push_back(std::move(food));
            }
            return true;
        });
    // This is the number of food records over all types minus one, not the highest `level` of a
    // record: 40 records give 39, and a table without records gives -1. A failed parse leaves the
    // earlier value in place.
    if (result.Ok()) FoodInfo::maxLevel = static_cast<int>(result.records.size()) - 1;
    return result;
}

ParseResult<PlayerLevelInfo> ParseLevelTable(std::string_view text) {
    return ParseLines<PlayerLevelInfo>(kPlayerLevelInfoFile, text, true,
                                       [](CellReader& cells, size_t, std::vector<PlayerLevelInfo>& out) {
                                           PlayerLevelInfo info;
                                           // Reading starts at cell 1; cell 0 is neither read nor
                                           // checked.
                                           if (!cells.Int(1, "levelupExp", info.levelupExp) ||
                                               !cells.Int(2, "unlockKitchenID", info.unlockKitchenID)) {
                                               return false;
                                           }
                                           // Ids are read leniently: an empty or non-numeric cell counts as guest 0.
                                           std::unordered_set<int> seen;
                                           for (size_t i = 3; i < cells.Size(); ++i) {
                                               int id = ParseLenientInt(cells.Cell(i));
                                               // Keeps the first appearance of each id in file
                                               // order: the cells "7", "", "7", "x" give 7 and 0.
                                               if (seen.insert(id).second) info.unlockClientID.push_back(id);
                                           }
                                           out.push_back(std::move(info));
                                           return true;
                                       });
}

ParseResult<KitchenInfo> ParseKitchenTable(std::string_view text) {
    return ParseLines<KitchenInfo>(
        kKitchenInfoFile, text, true, [](CellReader& cells, size_t, std::vector<KitchenInfo>& out) {
            KitchenInfo info;
            // Read as a strict integer, so a word here fails the line. Any value above 0 then
            // means locked, while 0 and negative numbers mean open.
            int locked = 0;
            bool ok = cells.Text(1, "name", info.name) && cells.Int(2, "isLocked", locked) &&
                      cells.Int(3, "unlockLevel", info.unlockLevel) &&
                      cells.Int(4, "consumeCoins", info.consumeCoins) && cells.Int(5, "cdTime", info.cdTime) &&
                      cells.Int(6, "unlockFood", info.unlockFood);
            info.isLocked = locked > 0;
            if (ok) out.push_back(std::move(info));
            return ok;
        });
}

ParseResult<CheckerInfo> ParseCheckerTable(std::string_view text) {
    // Lives outside the lambda because board cells are numbered through the whole file, not per
    // line.
    int cellIndex = 0;  // board cell of the next group, across lines
    ParseResult<CheckerInfo> result = ParseLines<CheckerInfo>(
        kCheckerInfoFile, text, false, [&cellIndex](CellReader& cells, size_t, std::vector<CheckerInfo>& out) {
            for (size_t g = 0; 4 * g < cells.Size(); ++g) {
                size_t first = 4 * g;
                // Unlike in the food table, a skipped group uses up no number: the next filled
                // group takes the next board cell.
                if (cells.Cell(first).empty()) continue;
                // `out` holds this line's cells so far. After a first line of four cells, the
                // third filled group of the second line is reported as cell 6.
                cells.Within("cell", cellIndex + static_cast<int>(out.size()));
                CheckerInfo info;
                // The lock flag is read leniently, so text that is not a number does not stop the
                // table here, whereas the three cells after it must be integers.
                info.isLocked = ParseLenientInt(cells.Cell(first)) > 0;
                bool ok = cells.Int(first + 1, "unlockLevel", info.unlockLevel) &&
                          cells.Int(first + 2, "unlockCoin", info.unlockCoin) &&
                          cells.Int(first + 3, "spawnFoodId", info.spawnFoodId);
                if (!ok) return false;
                out.push_back(info);
            }
            cellIndex += static_cast<int>(out.size());
            return true;
        });
    // The board has exactly twelve places; any other count leaves cells without a record or
    // records without a place.
    if (result.Ok() && result.records.size() != static_cast<size_t>(kCheckerCount)) {
        // Line and cell are 0 because the count concerns the whole file. The records stay in the
        // result, so callers must look at Ok() before using them as a board.
        result.error =
            ParseError{std::string(kCheckerInfoFile), 0, 0,
                       fmt::format("{} cells found, the board needs exactly {}", result.records.size(), kCheckerCount)};
    }
    return result;
}

namespace {

// The food table by type and level, so each guest key is one look-up rather than a scan.
class FoodIndex {
public:
    // Stores positions in `foods`, not copies, so a result of Find is only meaningful for the same
    // unchanged vector.
    explicit FoodIndex(const std::vector<FoodInfo>& foods) {
        byKey.reserve(foods.size());
        for (size_t i = 0; i < foods.size(); ++i) {
            byKey.emplace(Key(foods[i].type, foods[i].level), i);  // the first record wins
            types.insert(foods[i].type);
        }
    }
    bool Empty() const { return byKey.empty(); }
    // Lets the guest parser tell a type that does not exist from a known type that lacks the
    // wanted level.
    bool HasType(int type) const { return types.count(type) > 0; }
    std::optional<size_t> Find(int type, int level) const {
        auto it = byKey.find(Key(type, level));
        if (it == byKey.end()) return std::nullopt;
        return it->second;
    }

private:
    static int64_t Key(int type, int level) {
        // Type fills the upper 32 bits and level the lower: type 2, level 3 gives 2 * 4294967296 +
        // 3 = 8589934595. The unsigned cast stops a negative level from spreading its sign bits
        // over the type.
        return (static_cast<int64_t>(type) << 32) | static_cast<uint32_t>(level);
    }
    std::unordered_map<int64_t, size_t> byKey;
    std::unordered_set<int> types;
};

}  // namespace

ParseResult<GuestInfo> ParseGuestTable(std::string_view text, const std::vector<FoodInfo>& foodTable) {
    FoodIndex index(foodTable);
    // Kept outside the line lambda, so findings from earlier lines, and from a failing line
    // itself, survive when the table stops early.
    std::vector<ParseError> findings;
    ParseResult<GuestInfo> result =
        ParseLines<GuestInfo>(kGuestInfoFile, text, true, [&](CellReader& cells, size_t, std::vector<GuestInfo>& out) {
            static constexpr std::array<std::string_view, 5> listNames = {"likeFood", "hateFood", "pepperyFood",
                                                                          "icyFood", "belchFood"};
            GuestInfo info;
            bool ok = cells.Int(0, "id", info.id) && cells.Text(1, "path", info.path) && cells.Int(2, "cd", info.cd) &&
                      cells.Int(3, "type", info.type) && cells.Int(4, "time", info.time) &&
                      cells.Int(5, "addition", info.addition);
            // All five list cells must exist, though they may be empty. This is also what makes
            // the unchecked Cell(6 + k) below valid, since cells 6 to 10 are then known to be
            // there.
            for (size_t k = 0; ok && k < listNames.size(); ++k) ok = cells.Require(6 + k, listNames[k]);
            if (!ok) return false;

            // Which list each named food goes to: the first list that names it, so a like wins
            // over a hate. Keys are only ever tried against foods, so with no food table there
            // is nothing to try them on.
            std::vector<std::pair<size_t, size_t>> named;  // food index, list
            for (size_t k = 0; k < listNames.size() && !index.Empty(); ++k) {
                const std::string& cell = cells.Cell(6 + k);
                if (cell.empty()) continue;
                for (std::string_view key : SplitAt(cell, '|')) {
                    size_t underscore = key.find('_');
                    // For a key without an underscore, substr takes the whole key, so "3" still
                    // gives type 3.
                    std::optional<int> type = ParseTableInt(key.substr(0, underscore));
                    std::optional<int> level;
                    if (type && index.HasType(*type)) {
                        if (underscore != std::string_view::npos) {
                            std::string_view rest = key.substr(underscore + 1);
                            // Anything after a second underscore is ignored: "3_2_9" reads as type
                            // 3, level 2.
                            level = ParseTableInt(rest.substr(0, rest.find('_')));
                        }
                        // Clearing the type sends a known type with a missing or unreadable level
                        // to the malformed-key failure below. Past that failure both values are
                        // set, so they can be dereferenced.
                        if (!level) type.reset();
                    } else if (type) {
                        // Another type's level part is never read.
                        findings.push_back(UnknownFood(cells, 6 + k, listNames[k], key));
                        continue;
                    }
                    if (!type) {
                        return cells.Fail(
                            6 + k, fmt::format("{}: malformed food key in \"{}\"", listNames[k], ShownText(cell)));
                    }
                    std::optional<size_t> food = index.Find(*type, *level);
                    if (!food) {
                        findings.push_back(UnknownFood(cells, 6 + k, listNames[k], key));
                        continue;
                    }
                    // The food's position comes first in the pair, so sorting orders by food table
                    // row and then by list.
                    named.emplace_back(*food, k);
                }
            }
            // Table order within each list, each food once.
            std::sort(named.begin(), named.end());
            std::array<std::vector<FoodInfo>*, 5> lists = {&info.likeFood, &info.hateFood, &info.pepperyFood,
                                                           &info.icyFood, &info.belchFood};
            for (size_t i = 0; i < named.size(); ++i) {
                // If food 4 is in both likeFood and hateFood, the sorted pairs are (4,0) and
                // (4,1); the second is skipped and the food stays a like. This also removes a key
                // repeated within one list.
                if (i > 0 && named[i].first == named[i - 1].first) continue;
                lists[named[i].second]->push_back(foodTable[named[i].first]);
            }
            out.push_back(std::move(info));
            return true;
        });
    // Attached on failure as well, so findings can come along with an error.
    result.findings = std::move(findings);
    return result;
}

// Tests one food against a list of "type_level" keys split by '|'. The result is true on a match,
// false when no key fits, and empty when a malformed key is met first. For food type 3, level 2,
// "1_0|3_2" gives true and "3_x" gives no value. Keys after a match are not examined, so a bad one
// there goes unnoticed.
std::optional<bool> getGuestFood(const FoodInfo& item, std::string_view info) {
    if (info.empty()) return false;
    // Walks the keys in place: this runs for every guest, food and list at start-up.
    for (size_t start = 0; start <= info.size();) {
        // Without a further bar the key runs to the end of the text; `start` then becomes size +
        // 1, which ends the loop.
        size_t bar = std::min(info.find('|', start), info.size());
        std::string_view key = info.substr(start, bar - start);
        start = bar + 1;
        size_t underscore = key.find('_');
        std::optional<int> type = ParseTableInt(key.substr(0, underscore));
        if (!type) return std::nullopt;
        // The level part of another type's key is not looked at, so "9_x" is passed over for a
        // food of type 3, much as the guest parser treats types it does not know.
        if (*type != item.type) continue;
        if (underscore == std::string_view::npos) return std::nullopt;
        std::string_view rest = key.substr(underscore + 1);
        std::optional<int> level = ParseTableInt(rest.substr(0, rest.find('_')));
        if (!level) return std::nullopt;
        if (*level == item.level) return true;
    }
    return false;
}

void LogParseFailure(const ParseError& error) { Log::Error("table not loaded: {}", error.ToString()); }

}  // namespace snackboard
