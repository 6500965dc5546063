// The designer's table check: the start-up's own rules over a folder, errors and warnings apart.
#include "config/table_check.h"

#include <fmt/format.h>

#include "config/table_rules.h"

namespace snackboard {

// Collects parse failures and rule violations for six parsed tables into one problem list, then
// prints that list with a summary and an exit code. A table that failed to parse contributes its
// parse error and skips its own rules, while the others are still checked, so one run shows as
// much as possible.
TableProblems CheckTableSet(const TableSet& t, const std::vector<std::string>* guestTemplates) {
    TableProblems p;
    bool allParsed = true;
    for (const std::optional<ParseError>* error :
         {&t.requests.error, &t.foods.error, &t.levels.error, &t.kitchens.error, &t.checkers.error, &t.guests.error}) {
        if (*error) {
            p.Add({ProblemSeverity::Error, **error});
            allParsed = false;
        }
    }
    if (t.foods.Ok()) p.Append(CheckFoodTable(t.foods));
    if (t.requests.Ok()) p.Append(CheckRequestTable(t.requests));
    if (t.levels.Ok()) p.Append(CheckLevelTable(t.levels));
    if (t.kitchens.Ok()) p.Append(CheckKitchenTable(t.kitchens));
    if (t.checkers.Ok()) p.Append(CheckCheckerTable(t.checkers));
    if (t.guests.Ok()) p.Append(CheckGuestTable(t.guests));
    // A failed table holds just the records before its bad line. Checking references against it
    // would report ids as missing that merely come later in the file.
    if (allParsed) {
        p.Append(CheckAcrossTables({t.requests, t.foods, t.levels, t.kitchens, t.checkers, t.guests}, guestTemplates));
    }
    return p;
}

int RunTablesCheck(const std::string& dir, std::ostream& out, bool strict,
                   const std::vector<std::string>* guestTemplates) {
    TableSet t = TableSet::ReadFolder(dir);
    TableProblems problems = CheckTableSet(t, guestTemplates);
    for (const TableProblem& problem : problems.Items()) out << problem.ToString() << '\n';

    int errors = problems.ErrorCount();
    int warnings = problems.WarningCount();
    // With 0 errors and 2 warnings, a strict run returns 1 and marks the summary "(strict)"; a
    // normal run goes on to "tables ok with 2 warnings".
    if (errors > 0 || (strict && warnings > 0)) {
        out << fmt::format("tables not ok: {} errors, {} warnings{}\n", errors, warnings,
                           errors == 0 ? " (strict)" : "");
        return 1;
    }
    int special = 0;
    // Guests of a type other than 1 end up in the general count, which is the total minus this
    // one.
    for (const GuestInfo& guest : t.guests.records) special += guest.type == 1 ? 1 : 0;
    out << fmt::format(
        "tables ok{}: {} foods (maxLevel {}), {} request rows, {} player levels, {} kitchen rows, "
        "{} cells, {} guests ({} general, {} special)\n",
        warnings > 0 ? fmt::format(" with {} warnings", warnings) : "", t.foods.records.size(), t.maxLevel,
        t.requests.records.size(), t.levels.records.size(), t.kitchens.records.size(), t.checkers.records.size(),
        t.guests.records.size(), t.guests.records.size() - static_cast<size_t>(special), special);
    return 0;
}

}  // namespace snackboard
