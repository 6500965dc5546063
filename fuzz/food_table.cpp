// Fuzz target: the food table parser on any text.
#include <cstddef>
#include <cstdint>

#include "config/table_parsers.h"
#include "config/table_rules.h"
#include "fuzz_input.h"
#include "table_invariants.h"

using namespace snackboard;
using namespace snackboard::fuzz;

// Parsing also sets the static FoodInfo::maxLevel, so each input is checked for its records and
// for that side effect.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuietLogs();
    auto result = ParseFoodTable(AsText(data, size));
    CheckParseResult(result, kFoodInfoFile);
    if (result.Ok()) {
        // maxLevel is the last record's index: 12 records must give 11.
        Expect(FoodInfo::maxLevel == static_cast<int>(result.records.size()) - 1, "maxLevel follows the table");
    } else {
        Expect(FoodInfo::maxLevel == FoodInfo::initialMaxLevel, "a failed table leaves maxLevel alone");
    }
    for (const FoodInfo& food : result.records)
        Expect(food.type >= 0 && food.level >= 0, "types and levels count from 0");
    // The static outlives this call, and the fuzzer runs many inputs in one process. Without the
    // reset, a good table would make the next failing one break the check above.
    FoodInfo::maxLevel = FoodInfo::initialMaxLevel;
    // The start-up's acceptance rules run on whatever parsed.
    if (result.Ok()) {
        TableProblems problems = CheckFoodTable(result);
        for (const TableProblem& problem : problems.Items())
            Expect(!problem.ToString().empty(), "every problem prints");
    }
    return 0;
}
