// Table problems: their one-line form and the counts a caller decides on.
#include "config/table_problem.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/log_text.h"

namespace snackboard {

// Keeps what the table checks find in one list, in the order it was added, and counts or searches
// that list anew for each question, so no tally has to be kept in step with it. Text is built only
// on request; a line or cell of 0 is printed as it stands.
std::string TableProblem::ToString() const {
    // One problem a line, whatever bytes of the table a message quotes.
    return EscapeControlBytes(
        fmt::format("{}:{}:{}: {}{}", where.file, where.line, where.cell, IsError() ? "" : "warning: ", where.reason));
}

void TableProblems::Error(std::string_view file, int line, int cell, std::string message) {
    items.push_back({ProblemSeverity::Error, ParseError{std::string(file), line, cell, std::move(message)}});
}

void TableProblems::Warning(std::string_view file, int line, int cell, std::string message) {
    items.push_back({ProblemSeverity::Warning, ParseError{std::string(file), line, cell, std::move(message)}});
}

void TableProblems::ClampedError(std::string_view file, int line, int cell, std::string message) {
    // The two flags go by the field order of TableProblem: acrossTables false, then clampedInPlay
    // true. Swapping those fields would swap their meaning here without a compile error.
    items.push_back(
        {ProblemSeverity::Error, ParseError{std::string(file), line, cell, std::move(message)}, false, true});
}

void TableProblems::Append(const TableProblems& more) {
    items.insert(items.end(), more.items.begin(), more.items.end());
}

bool TableProblems::HasError() const { return FirstError() != nullptr; }

int TableProblems::ErrorCount() const {
    return static_cast<int>(
        std::count_if(items.begin(), items.end(), [](const TableProblem& p) { return p.IsError(); }));
}

// Whatever is not an error counts as a warning, so a further severity would be counted here too.
int TableProblems::WarningCount() const { return static_cast<int>(items.size()) - ErrorCount(); }

const TableProblem* TableProblems::FirstError() const {
    auto it = std::find_if(items.begin(), items.end(), [](const TableProblem& p) { return p.IsError(); });
    // The pointer leads into the list, so adding more problems can invalidate it.
    return it == items.end() ? nullptr : &*it;
}

}  // namespace snackboard
