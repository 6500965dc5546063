// Line and cell splitting and the integer rules shared by the six table parsers.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace snackboard {

struct TableLine {
    int number = 0;                  // line of the file from 1, blank lines counted
    std::vector<std::string> cells;  // double quotes removed, split at every comma, not trimmed
};

// Splits at CR and LF and drops empty pieces. A leading UTF-8 byte-order mark is ignored, since
// spreadsheet exports add one that would otherwise stick to the first cell.
std::vector<TableLine> SplitTableText(std::string_view text);

// A decimal 32-bit signed integer with an optional sign and blanks around it; nothing else.
std::optional<int> ParseTableInt(std::string_view cell);

// Like ParseTableInt, but anything that is not an integer counts as 0.
int ParseLenientInt(std::string_view cell);

// Splits at every separator, keeping empty pieces ("a|" gives "a" and "").
std::vector<std::string_view> SplitAt(std::string_view text, char separator);

}  // namespace snackboard
