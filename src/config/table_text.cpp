// Splitting table text into lines and cells, and reading integer cells.
#include "config/table_text.h"

#include <charconv>

namespace snackboard {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// Quotes go before the split, so they do not protect a comma: "1,2",3 in quotes becomes the three
// cells 1, 2 and 3.
TableLine MakeLine(int number, std::string_view piece) {
    std::string unquoted;
    unquoted.reserve(piece.size());
    for (char c : piece) {
        if (c != '"') unquoted.push_back(c);
    }
    TableLine line;
    line.number = number;
    // SplitAt returns views into the local unquoted, so each cell is copied into its own string
    // before that text goes away.
    for (std::string_view cell : SplitAt(unquoted, ',')) line.cells.emplace_back(cell);
    return line;
}

}  // namespace

std::vector<TableLine> SplitTableText(std::string_view text) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (text.substr(0, bom.size()) == bom) text.remove_prefix(bom.size());

    std::vector<TableLine> lines;
    int number = 1;
    size_t start = 0;
    // Runs one step past the last character, so a final line without a line break is still added.
    for (size_t i = 0; i <= text.size(); ++i) {
        bool end = i == text.size();
        if (!end && text[i] != '\r' && text[i] != '\n') continue;
        // Between the CR and LF of one break i equals start, so no piece is added there.
        if (i > start) lines.push_back(MakeLine(number, text.substr(start, i - start)));
        // CR LF is one line break; a lone CR or LF is one too.
        if (!end && !(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) ++number;
        start = i + 1;
    }
    return lines;
}

std::optional<int> ParseTableInt(std::string_view cell) {
    while (!cell.empty() && IsBlank(cell.front())) cell.remove_prefix(1);
    while (!cell.empty() && IsBlank(cell.back())) cell.remove_suffix(1);
    // std::from_chars takes a minus but no plus, so a plus is cut off here. After a plus, digitsAt
    // stays 0 and the next character must be a digit, which refuses "+-5".
    bool plus = !cell.empty() && cell.front() == '+';
    if (plus) cell.remove_prefix(1);
    size_t digitsAt = !plus && !cell.empty() && cell.front() == '-' ? 1 : 0;
    if (cell.size() <= digitsAt || cell[digitsAt] < '0' || cell[digitsAt] > '9') return std::nullopt;

    int value = 0;
    auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
    // An overflow such as 2147483648 sets error; "12x" stops early, so end falls short of the
    // cell's end.
    if (error != std::errc() || end != cell.data() + cell.size()) return std::nullopt;
    return value;
}

int ParseLenientInt(std::string_view cell) { return ParseTableInt(cell).value_or(0); }

// The pieces are views into text and last only as long as its buffer. Empty text gives one empty
// piece, never an empty list.
std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

}  // namespace snackboard
