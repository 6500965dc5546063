// The script runner's "R,C" cell text, read by hand: the simulator names a cell in every move.
#pragma once

#include <optional>
#include <string_view>
#include <utility>

namespace snackboard {

// The pattern the cell text follows; the hand-written reader below matches exactly what it does.
inline constexpr const char* kCellTextPattern = R"(\s*(\d+)\s*,\s*(\d+)\s*)";

// The row and column digits of a text that is wholly the pattern, else nothing.
std::optional<std::pair<std::string_view, std::string_view>> SplitCellText(std::string_view text);

}  // namespace snackboard
