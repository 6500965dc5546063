// Fuzz target: the checks of `tables check` on six tables at once, given as one text split at "====" lines in
// the order request, food, player level, kitchen, checker, guest.
#include <cstddef>
#include <cstdint>

#include "config/table_check.h"
#include "config/table_set.h"
#include "fuzz_input.h"
#include "table_invariants.h"

using namespace snackboard;
using namespace snackboard::fuzz;

// Splits the input into six texts, parses them as one TableSet and checks each table's result,
// then runs the checks across the set. The problem list must agree with its own counts, and a
// table that failed to parse must show up in it as an error.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuietLogs();
    // The parts are indexed up to 5 without a size check, so SplitParts has to return six even for
    // text with fewer separators.
    std::vector<std::string_view> parts = SplitParts(AsText(data, size), 6);
    TableSet tables = TableSet::FromTexts(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]);
    // maxLevel is shared by the whole process; a change here would carry over into the next input.
    Expect(FoodInfo::maxLevel == FoodInfo::initialMaxLevel, "reading tables leaves the game's maxLevel alone");
    CheckParseResult(tables.requests, kRequestInfoFile);
    CheckParseResult(tables.foods, kFoodInfoFile);
    CheckParseResult(tables.levels, kPlayerLevelInfoFile);
    CheckParseResult(tables.kitchens, kKitchenInfoFile);
    CheckParseResult(tables.checkers, kCheckerInfoFile);
    CheckParseResult(tables.guests, kGuestInfoFile);

    TableProblems problems = CheckTableSet(tables);
    bool parsed = tables.requests.Ok() && tables.foods.Ok() && tables.levels.Ok() && tables.kitchens.Ok() &&
                  tables.checkers.Ok() && tables.guests.Ok();
    // One direction only: tables that all parsed may still have errors.
    Expect(parsed || problems.HasError(), "a table that did not parse is an error");
    Expect(problems.ErrorCount() + problems.WarningCount() == static_cast<int>(problems.Items().size()),
           "every problem is an error or a warning");
    Expect((problems.FirstError() != nullptr) == problems.HasError(), "the first error is there when any is");
    for (const TableProblem& problem : problems.Items()) {
        Expect(!problem.ToString().empty(), "every problem prints");
    }
    return 0;
}
