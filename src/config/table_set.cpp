// Reading a folder of tables through the engine's file access and the game's parsers.
#include "config/table_set.h"

#include "engine/file_system.h"

namespace snackboard {
namespace {

// Turns six table texts, read from a folder or handed in, into one TableSet. An unreadable file
// becomes a result with an error and no records, so the other tables are still parsed. Both entry
// points parse food before guests, whose food lists depend on it, and borrow the shared
// FoodInfo::maxLevel: reset it, parse, copy it into the set, then put the old value back.
struct FileText {
    std::string text;
    std::optional<ParseError> error;
};

FileText Read(const std::string& dir, std::string_view name) {
    ReadResult read = FileSystem::ReadRegularFile(FileSystem::Join(dir, std::string(name)), kMaxTableFileBytes);
    if (read.ok) return {std::move(read.bytes), std::nullopt};
    return {"", ParseError{std::string(name), 0, 0, read.error}};
}

template <typename Record, typename Parse>
ParseResult<Record> ReadAndParse(const std::string& dir, std::string_view name, Parse parse) {
    FileText file = Read(dir, name);
    if (file.error) {
        ParseResult<Record> result;
        result.error = std::move(file.error);
        return result;
    }
    // The parser gets a view of file.text, which is destroyed on return, so a record must not keep
    // views into it.
    return parse(file.text);
}

}  // namespace

TableSet TableSet::ReadFolder(const std::string& dir) {
    int previousMaxLevel = FoodInfo::maxLevel;
    // Without this reset, a food table that fails to parse would leave the set with the maximum of
    // an earlier one.
    FoodInfo::maxLevel = FoodInfo::initialMaxLevel;

    TableSet set;
    set.requests = ReadAndParse<RequestInfo>(dir, kRequestInfoFile, ParseRequestTable);
    set.foods = ReadAndParse<FoodInfo>(dir, kFoodInfoFile, ParseFoodTable);
    set.levels = ReadAndParse<PlayerLevelInfo>(dir, kPlayerLevelInfoFile, ParseLevelTable);
    set.kitchens = ReadAndParse<KitchenInfo>(dir, kKitchenInfoFile, ParseKitchenTable);
    set.checkers = ReadAndParse<CheckerInfo>(dir, kCheckerInfoFile, ParseCheckerTable);
    set.guests = ReadAndParse<GuestInfo>(
        dir, kGuestInfoFile, [&set](std::string_view text) { return ParseGuestTable(text, set.foods.records); });
    // Must come after the food table is parsed and before the old value is restored.
    set.maxLevel = FoodInfo::maxLevel;

    FoodInfo::maxLevel = previousMaxLevel;
    return set;
}

TableSet TableSet::FromTexts(std::string_view requestText, std::string_view foodText, std::string_view levelText,
                             std::string_view kitchenText, std::string_view checkerText, std::string_view guestText) {
    // Saved so that reading a set does not change the level limit in use.
    int previousMaxLevel = FoodInfo::maxLevel;
    FoodInfo::maxLevel = FoodInfo::initialMaxLevel;

    TableSet set;
    set.requests = ParseRequestTable(requestText);
    set.foods = ParseFoodTable(foodText);
    set.levels = ParseLevelTable(levelText);
    set.kitchens = ParseKitchenTable(kitchenText);
    set.checkers = ParseCheckerTable(checkerText);
    set.guests = ParseGuestTable(guestText, set.foods.records);
    set.maxLevel = FoodInfo::maxLevel;

    FoodInfo::maxLevel = previousMaxLevel;
    return set;
}

}  // namespace snackboard
