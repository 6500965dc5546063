// `tables check`: parses a folder of tables and applies the rules the start-up applies.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "config/table_problem.h"
#include "config/table_set.h"

namespace snackboard {

// Every rule over a parsed folder: parse failures, each table alone, then across the six when all
// of them parsed. `guestTemplates`, when given, are the guest template paths the game offers.
TableProblems CheckTableSet(const TableSet& tables, const std::vector<std::string>* guestTemplates = nullptr);

// Prints every problem as "file:line:cell: message" (0 where no line or cell applies; warnings
// say "warning: " before the message), then a summary. Returns 1 when there is an error, or with
// `strict` when there is any problem at all; otherwise 0.
int RunTablesCheck(const std::string& dir, std::ostream& out, bool strict = false,
                   const std::vector<std::string>* guestTemplates = nullptr);

}  // namespace snackboard
