// What the table checks find: errors the game cannot run on, and warnings it survives.
#pragma once

#include <string>
#include <vector>

#include "config/parse_result.h"

namespace snackboard {

enum class ProblemSeverity { Error, Warning };

struct TableProblem {
    ProblemSeverity severity = ProblemSeverity::Error;
    ParseError where;
    // Found by comparing with another table (a guest food the food table lacks); the table named
    // in `where` is the one blamed.
    bool acrossTables = false;
    // A value the game plays on (a negative price is cut to 0, too many requests to the bar's
    // six): a copy is refused for it, but the packaged copy, the last one there is, is played.
    bool clampedInPlay = false;

    bool IsError() const { return severity == ProblemSeverity::Error; }
    // "file:line:cell: message", with "warning: " before the message of a warning.
    std::string ToString() const;
};

class TableProblems {
public:
    void Error(std::string_view file, int line, int cell, std::string message);
    void Warning(std::string_view file, int line, int cell, std::string message);
    // An error the game survives by clamping (see TableProblem::clampedInPlay).
    void ClampedError(std::string_view file, int line, int cell, std::string message);
    void Add(TableProblem problem) { items.push_back(std::move(problem)); }
    void Append(const TableProblems& more);

    const std::vector<TableProblem>& Items() const { return items; }
    bool Empty() const { return items.empty(); }
    bool HasError() const;
    int ErrorCount() const;
    int WarningCount() const;
    // The first error, or nullptr.
    const TableProblem* FirstError() const;

private:
    std::vector<TableProblem> items;
};

}  // namespace snackboard
