// Fuzz target: the level table parser on any text.
#include <cstddef>
#include <cstdint>
#include <set>

#include "config/table_parsers.h"
#include "config/table_rules.h"
#include "fuzz_input.h"
#include "table_invariants.h"

using namespace snackboard;
using namespace snackboard::fuzz;

// Runs the level table parser on arbitrary text, checks the general parse result and then each
// record, and applies the acceptance rules only when the result is Ok.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuietLogs();
    auto result = ParseLevelTable(AsText(data, size));
    CheckParseResult(result, kPlayerLevelInfoFile);
    for (const PlayerLevelInfo& level : result.records) {
        // A set drops duplicates, so the ids 3, 5, 3 give a set of two against a list of three,
        // and the check fails.
        std::set<int> ids(level.unlockClientID.begin(), level.unlockClientID.end());
        Expect(ids.size() == level.unlockClientID.size(), "unlocked guest ids are never repeated");
    }
    // The start-up's acceptance rules run on whatever parsed.
    if (result.Ok()) {
        TableProblems problems = CheckLevelTable(result);
        for (const TableProblem& problem : problems.Items())
            Expect(!problem.ToString().empty(), "every problem prints");
    }
    return 0;
}
