// What a table parser hands back: the records it read, and where and why it stopped if it did.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace snackboard {

struct ParseError {
    std::string file;
    int line = 0;  // line of the file from 1 (blank lines counted); 0 for the file as a whole
    int cell = 0;  // cell of the line from 1; 0 for the line as a whole
    std::string reason;

    // "file:line:cell: reason", the form every table problem is reported in.
    std::string ToString() const;
};

template <typename Record>
struct ParseResult {
    // Every record of the lines before a failure; a failing line contributes none.
    std::vector<Record> records;
    std::vector<int> recordLines;  // line of the file each record came from
    std::optional<ParseError> error;
    // Things read past without stopping, such as a guest food key that names no food; whether
    // they matter is for the table checks to say.
    std::vector<ParseError> findings;

    bool Ok() const { return !error.has_value(); }
};

}  // namespace snackboard
