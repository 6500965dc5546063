// What every table parser promises whatever the text: records match their lines, failures say where.
#pragma once

#include "config/parse_result.h"
#include "fuzz_input.h"

namespace snackboard::fuzz {

// Checks one parse result, complete or cut short by an error, for any record type. The table fuzz
// targets call it before they look at the records.
template <typename Record>
void CheckParseResult(const ParseResult<Record>& result, std::string_view file) {
    Expect(result.records.size() == result.recordLines.size(), "one line number per record");
    int previous = 0;
    for (int line : result.recordLines) {
        // Equal lines pass: 1, 4, 4 is fine, 4, 3 is not.
        Expect(line >= 1 && line >= previous, "record lines count from 1 and never go back");
        previous = line;
    }
    if (result.error) {
        Expect(result.error->file == file, "a failure names its file");
        Expect(result.error->line >= 0 && result.error->cell >= 0, "a failure has a place");
        Expect(!result.error->reason.empty(), "a failure has a reason");
        Expect(result.error->line == 0 || result.error->line >= previous, "a failure comes after the records kept");
        Expect(!result.error->ToString().empty(), "a failure prints");
    }
}

}  // namespace snackboard::fuzz
