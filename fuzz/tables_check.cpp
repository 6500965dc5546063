// Fuzz target: `tables check` on six tables at once, given as one text split at "====" lines in
// the order request, food, player level, kitchen, checker, guest.
#include <cstddef>
#include <cstdint>
#include <sstream>

#include "config/table_check.h"
#include "config/table_dump.h"
#include "config/table_set.h"
#include "fuzz_input.h"
#include "table_invariants.h"

using namespace snackboard;
using namespace snackboard::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuietLogs();
    std::vector<std::string_view> parts = SplitParts(AsText(data, size), 6);
    TableSet tables = TableSet::FromTexts(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]);
    Expect(FoodInfo::maxLevel == FoodInfo::initialMaxLevel, "reading tables leaves the game's maxLevel alone");
    CheckParseResult(tables.requests, kRequestInfoFile);
    CheckParseResult(tables.foods, kFoodInfoFile);
    CheckParseResult(tables.levels, kPlayerLevelInfoFile);
    CheckParseResult(tables.kitchens, kKitchenInfoFile);
    CheckParseResult(tables.checkers, kCheckerInfoFile);
    CheckParseResult(tables.guests, kGuestInfoFile);

    std::ostringstream out;
    int status = CheckTables(tables, out);
    Expect(status == 0 || status == 1, "the check answers 0 or 1");
    std::string report = out.str();
    Expect(!report.empty() && report.back() == '\n', "the check always prints whole lines");
    Expect((status == 0) == (report.rfind("tables ok:", 0) == 0), "a summary exactly when nothing is wrong");
    return 0;
}
