// The rules the game's tables must keep: each table alone, then the six together.
#pragma once

#include <string>
#include <vector>

#include "config/table_parsers.h"
#include "config/table_problem.h"

namespace snackboard {

// The records of one table and the file line each came from.
template <typename Record>
struct TableRows {
    const std::vector<Record>& records;
    const std::vector<int>& lines;

    TableRows(const std::vector<Record>& r, const std::vector<int>& l) : records(r), lines(l) {}
    TableRows(const ParseResult<Record>& result) : records(result.records), lines(result.recordLines) {}  // NOLINT
    int LineOf(size_t index) const { return index < lines.size() ? lines[index] : 0; }
};

// Each table on its own. Errors are what the game cannot run on; everything else is a warning
// that later code clamps around. A guest table is checked against the food table it was parsed
// with: a guest food key that names no food is a warning blamed on the guest table.
TableProblems CheckFoodTable(TableRows<FoodInfo> foods);
TableProblems CheckRequestTable(TableRows<RequestInfo> requests);
TableProblems CheckLevelTable(TableRows<PlayerLevelInfo> levels);
TableProblems CheckKitchenTable(TableRows<KitchenInfo> kitchens);
TableProblems CheckCheckerTable(TableRows<CheckerInfo> checkers);
TableProblems CheckGuestTable(const ParseResult<GuestInfo>& guests);

struct AcceptedTables {
    TableRows<RequestInfo> requests;
    TableRows<FoodInfo> foods;
    TableRows<PlayerLevelInfo> levels;
    TableRows<KitchenInfo> kitchens;
    TableRows<CheckerInfo> checkers;
    TableRows<GuestInfo> guests;
};

// What only shows once all six are in; every finding blames one table. With `guestTemplates`
// (the template paths the scene offers), guest paths are checked against them too.
TableProblems CheckAcrossTables(const AcceptedTables& t, const std::vector<std::string>* guestTemplates = nullptr);

}  // namespace snackboard
