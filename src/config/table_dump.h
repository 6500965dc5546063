// `tables dump`: prints a folder's tables as the game parses them, one JSON object per line.
#pragma once

#include <ostream>
#include <string>

namespace snackboard {

// One line per table, {"table": name, "records": [...]} plus "error" when it did not parse, then
// {"maxLevel": N}. Returns 1 when a table failed, else 0.
int RunTablesDump(const std::string& dir, std::ostream& out);

}  // namespace snackboard
