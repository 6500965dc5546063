// Fuzz target: the request table parser on any text.
#include <cstddef>
#include <cstdint>

#include "config/table_parsers.h"
#include "config/table_rules.h"
#include "fuzz_input.h"
#include "table_invariants.h"

using namespace snackboard;
using namespace snackboard::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuietLogs();
    auto result = ParseRequestTable(AsText(data, size));
    CheckParseResult(result, kRequestInfoFile);
    // The start-up's acceptance rules run on whatever parsed.
    if (result.Ok()) {
        TableProblems problems = CheckRequestTable(result);
        for (const TableProblem& problem : problems.Items())
            Expect(!problem.ToString().empty(), "every problem prints");
    }
    return 0;
}
