// The cell text reader: spaces, digits, a comma, digits, spaces.
#include "script/script_cell_text.h"

namespace snackboard {

namespace {

// What the pattern's \s and \d match in the C locale.
bool IsSpace(char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r'; }
bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

}  // namespace

std::optional<std::pair<std::string_view, std::string_view>> SplitCellText(std::string_view text) {
    size_t at = 0;
    auto skipSpaces = [&] {
        while (at < text.size() && IsSpace(text[at])) ++at;
    };
    auto digits = [&]() -> std::string_view {
        const size_t start = at;
        while (at < text.size() && IsDigit(text[at])) ++at;
        return text.substr(start, at - start);
    };
    skipSpaces();
    const std::string_view row = digits();
    if (row.empty()) return std::nullopt;
    skipSpaces();
    if (at == text.size() || text[at] != ',') return std::nullopt;
    ++at;
    skipSpaces();
    const std::string_view column = digits();
    if (column.empty()) return std::nullopt;
    skipSpaces();
    if (at != text.size()) return std::nullopt;
    return std::make_pair(row, column);
}

}  // namespace snackboard
