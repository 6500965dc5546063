// `tables check`: parses a folder of tables and checks what the game relies on across them.
#pragma once

#include <ostream>
#include <string>

namespace snackboard {

// Prints every problem as "file:line:cell: message" (0 where no line or cell applies) and
// returns 1 if there is any; otherwise prints a one-line summary and returns 0.
int RunTablesCheck(const std::string& dir, std::ostream& out);

struct TableSet;
// The same checks on tables already parsed.
int CheckTables(const TableSet& tables, std::ostream& out);

}  // namespace snackboard
